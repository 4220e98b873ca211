#pragma once
// "Select Background": a borderless pop-up showing colours as small squares,
// fifteen to a row; it names the colour under the mouse and closes on the
// first mouse release after the one that opened it, taking the colour
// released over.
//
//   TBackgroundColourForm picker(owner);
//   picker.Colours = colours; picker.DrawSwatches(); picker.move(...);
//   platform::ShowModal(picker);
//   if (picker.Picked) colour = picker.ChosenColour;
#include "common/Stitchstructures.h"
#include <QDialog>
#include <vector>

class PictureView;
class QLabel;
class QFrame;

class TBackgroundColourForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackgroundColourForm(QWidget* owner);

    // Sizes the window to Colours and draws their squares.
    void DrawSwatches();

    void SwatchPictureMouseMove(int x, int y);
    void SwatchPictureMouseUp(int x, int y);

    bool IgnoreNextRelease = true;
    std::vector<DMCColourData> Colours;
    int32_t ChosenColour = 0;
    // A square was picked. A release outside every square leaves ChosenColour
    // as it was, so callers keep their colour when this stays false.
    bool Picked = false;

    PictureView* SwatchPicture = nullptr;
    QFrame* NamePanel = nullptr;
    QLabel* ColourNameLabel = nullptr;

private:
    // The entry under a point of the picture, or -1.
    int entryAt(int x, int y) const;
    int PanelHeightForNames() const;
};
