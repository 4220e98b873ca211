#pragma once
// "Define Thread Settings": the skein settings of a floss range. The floss
// width is typed directly or found as the width at which a number of strands
// fills one square of a fabric count; either entry updates the other.
//
//   TSkeinSettingsForm form(owner);
//   form.Skein = skein;
//   form.ShowSkeinData();
//   if (platform::ShowModal(form) == platform::mrOk) form.StoreSkeinData(skein);
#include "common/Stitchstructures.h"
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSkeinSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSkeinSettingsForm(QWidget* owner);

    skeindata Skein;

    void ShowSkeinData();
    // Reads the controls into Skein, copies it into `record` and returns it.
    skeindata& StoreSkeinData(skeindata& record);

    // The strand and count choices (list positions) whose width fits `widthmm`
    // best; false when the width is not above 0.
    static bool BestIndirectEntry(double widthmm, int& strandIndex, int& countIndex);
    // Unit factors to mm by list position; -1 (nothing chosen) gives 1.
    static double LengthFactor(int unitIndex);   // SkeinLengthUnits: mm, cm, metres, inches, feet, yards
    static double SizeFactor(int unitIndex);     // StitchSizeUnits, WidthUnits: mm, cm, inches

    // Handlers, named as the form's events.
    void StitchNameChange();
    void SkeinNameChange();
    void CountIndividuallyClick();
    void FixedSizeClick();
    void IndirectEntryChange();
    void DirectWidthClick();

    QLabel *StitchNameCaption = nullptr, *SkeinNameCaption = nullptr, *SkeinLengthCaption = nullptr,
           *StitchSizeCaption = nullptr, *SkeinStrandsCaption = nullptr, *FlossWidthHeading = nullptr,
           *DirectEntryCaption = nullptr, *IndirectEntryCaption = nullptr, *CountSquareCaption = nullptr,
           *DisplayStyleCaption = nullptr, *FillCaption = nullptr;
    QLineEdit *StitchName = nullptr, *StitchSize = nullptr, *SkeinName = nullptr, *SkeinLength = nullptr,
              *SkeinStrands = nullptr, *DirectWidth = nullptr;
    QGroupBox *CountIndividually = nullptr, *FixedSize = nullptr;
    QButtonGroup *CountIndividuallyItems = nullptr, *FixedSizeItems = nullptr;
    QCheckBox* Blendable = nullptr;
    QComboBox *SkeinLengthUnits = nullptr, *StitchSizeUnits = nullptr, *WidthUnits = nullptr, *StrandsChoice = nullptr,
              *FabricCountChoice = nullptr, *DisplayStyle = nullptr;
    QPushButton *OKButton = nullptr, *HelpButton = nullptr, *CancelButton = nullptr;

private:
    // Chooses item `index` of a radio group; choosing a new item runs its handler.
    static void SetItemIndex(QButtonGroup* group, int index);
};
