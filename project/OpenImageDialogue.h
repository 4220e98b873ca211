#pragma once
// "Open Chart Image": the open dialogue with a fabric colour swatch and a
// floss range choice below the lists. Choosing a range reads its threads at
// once, so that the fabric colour dialog offers them. It neither restores nor
// stores the last file of the plain open dialogue.
//
//   TOpenImageDialogueForm dialogue(owner);
//   dialogue.setWindowTitle(...); dialogue.SetFilter(...);
//   dialogue.UserSelectsFabricColour = ...; dialogue.SelectedFabric = ...;
//   dialogue.ColourSpace = ...; dialogue.RangeThreads = ...;
//   dialogue.ShowFabricAndRange();
//   if (platform::ShowModal(dialogue) == platform::mrOk) ... SelectedFile(), SelectedFabric, CurrentRange
#include "project/OpenDialogue.h"
#include "common/Stitchstructures.h"
#include <string>
#include <vector>

class ColourSwatch;

class TOpenImageDialogueForm : public TOpenDialogueForm {
    Q_OBJECT
public:
    explicit TOpenImageDialogueForm(QWidget* owner);
    ~TOpenImageDialogueForm() override;

    // The floss ranges of the settings file and the current one.
    void FormCreate();
    // Shows the swatch and the range list; the fabric colour then counts as
    // chosen by the user.
    void ShowFabricAndRange();
    void FabricColourMouseUp();
    void ThreadComboBoxChange();
    void FormDestroy();

    int32_t CurrentRange = 0;   // the range whose threads RangeThreads holds
    bool UserSelectsFabricColour = false;
    DMCColourData SelectedFabric;
    int32_t ColourSpace = 11;
    std::vector<DMCColourData> RangeThreads;
    std::vector<std::string> RangeFiles;   // base paths without ".csv", in list order

    ColourSwatch* FabricColour = nullptr;
    QComboBox* ThreadComboBox = nullptr;
};
