#pragma once
// "Increase or Decrease Image Size": a new width and height for the chart
// picture, the old picture placed centred or at a chosen position (typed,
// stepped or dragged in the preview), and the colour of the new area. The
// caller fills SourcePicture, BackgroundColour and PickerColours, calls
// InitialiseFromImage, shows the dialog and on OK reads the preview of
// PreviewPicture, the width and height and OldImageX, OldImageY.
#include "app/PictureBox.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include <QDialog>
#include <vector>

class ColourSwatch;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

class TIncreaseSizeForm : public QDialog {
    Q_OBJECT
public:
    explicit TIncreaseSizeForm(QWidget* owner);

    void InitialiseFromImage();
    void DrawPreview();
    // A click on the arrows of any of the four number boxes; typed numbers
    // reach the preview only with the next redraw.
    void NumberArrowsMouseUp();
    void CentreClick();
    void PreviewPictureMouseDown(int x, int y);
    void PreviewPictureMouseMove(int x, int y);
    void PreviewPictureMouseUp();
    void BackgroundSwatchMouseDown(int x, int y);
    void OKButtonClick();

    platform::Bitmap SourcePicture;
    // The most pixels the new picture may have (never fewer than the
    // picture's own), set before InitialiseFromImage. A width and height of
    // more stay as typed: the preview is not drawn, and OK says why it
    // refuses them.
    int64_t LargestPixels = platform::LargestFullSizeChartPixels;
    // What the chart keeps beside its picture that holds the room, as a
    // refusal names it ("the original picture of …"), for a chart no larger
    // than the picture and for a larger one; empty: nothing named.
    QString KeptBeside, KeptBesideLarger;
    int32_t BackgroundColour = 0xFFFFFF;
    int32_t OldImageX = 0, OldImageY = 0;
    std::vector<DMCColourData> PickerColours;
    bool Dragging = false;
    int32_t LastX = 0, LastY = 0;

    PictureBox* PreviewPicture = nullptr;
    QWidget* SettingsPanel = nullptr;
    QLabel *WidthLabel = nullptr, *HeightLabel = nullptr, *NewImageLabel = nullptr, *OldImageLabel = nullptr;
    QLabel *OldXLabel = nullptr, *OldYLabel = nullptr, *BackgroundColourLabel = nullptr;
    QSpinBox *WidthUpDown = nullptr, *HeightUpDown = nullptr, *TopLeftXUpDown = nullptr, *TopLeftYUpDown = nullptr;
    ColourSwatch* BackgroundSwatch = nullptr;
    QCheckBox *CentreX = nullptr, *CentreY = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void EnablePlacement(QSpinBox* box, bool enabled);
    // Why the width and height the boxes show make too large a chart; empty when they do not.
    QString SizeRefusal() const;
};
