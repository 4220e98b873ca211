#pragma once
// "Select Fabric Colour Using One Method Below": the fabric colour chosen from
// the fabric colour file, from the caller's threads, as the thread nearest to
// an entered colour, as a new colour (optionally added to the fabric file), or
// the caller's own colour kept. Every way ends the dialog with OK and leaves
// the chosen record in SelectedColour.
//
//   TFabricSelectionForm form(owner);
//   form.Threads = threads; form.SelectedColour = fabric; form.ColourDivisions = divisions;
//   form.LoadFabricColours();
//   if (platform::ShowModal(form) == platform::mrOk) fabric = form.SelectedColour;
#include "common/Stitchstructures.h"
#include <QDialog>
#include <vector>

class ColourSwatch;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFabricSelectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TFabricSelectionForm(QWidget* owner);

    // Reads the fabric file, fills both lists and sets the starting state.
    void LoadFabricColours();

    std::vector<DMCColourData> Threads;   // the caller's threads
    std::vector<DMCColourData> Fabrics;   // the fabric file's colours, each snapped to its nearest thread
    int32_t FabricIndex = 0;
    int32_t NearestThreadIndex = 0;
    int32_t ThreadIndex = 0;
    DMCColourData SelectedColour;         // the caller's fabric on entry; the choice after OK
    int32_t ColourDivisions = 11;         // quantises an entered colour before the nearest thread is sought

    // Handlers, named as the form's events.
    void FabricListBoxDblClick();
    void ThreadListBoxDblClick();
    void SearchColourChange();
    void NewColourChange();
    void SearchSwatchMouseUp();
    void NewColourSwatchMouseUp();
    void CurrentFabricSwatchMouseUp();
    void UseColourButtonClick();
    void UseThreadButtonClick();
    void DMCButtonClick();
    void UseNewColourButtonClick();
    void AddColourButtonClick();
    void HelpButtonClick();

    QListWidget *FabricListBox = nullptr, *ThreadListBox = nullptr;
    ColourSwatch *FabricSwatch = nullptr, *NewColourSwatch = nullptr, *SearchSwatch = nullptr,
                 *NearestThreadSwatch = nullptr, *CurrentFabricSwatch = nullptr, *ThreadSwatch = nullptr;
    QLineEdit *Red = nullptr, *Green = nullptr, *Blue = nullptr;
    QLineEdit *NewRed = nullptr, *NewGreen = nullptr, *NewBlue = nullptr, *ColourNumber = nullptr,
              *ColourName = nullptr;
    QPushButton *UseColourButton = nullptr, *UseThreadButton = nullptr, *DMCButton = nullptr,
                *UseNewColourButton = nullptr, *AddColourButton = nullptr, *CancelButton = nullptr,
                *HelpButton = nullptr;
    QLabel *ActualCaption = nullptr, *NearestCaption = nullptr;   // under the search's two swatches

private:
    void fillList(QListWidget* list, const std::vector<DMCColourData>& colours);
    void showListChoice(QListWidget* list, const std::vector<DMCColourData>& colours, ColourSwatch* swatch,
                        QPushButton* button, int32_t& index);
    void CentreCaptionsUnderSwatches();
    void WidenListsToTheirLines();
    void DeepenListsToTheirRows();
    void takeNewColour();
    int32_t channel(const QLineEdit* edit) const;
    int32_t divisions() const { return ColourDivisions < 1 ? 1 : ColourDivisions; }
};
