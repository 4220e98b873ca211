#pragma once
#include <vector>
// "Default Settings": the settings every new chart starts from, read from the
// settings file when the dialog opens and all written back on OK. Lists show a
// stored text by selecting the entry with that text (any case); a text that
// is not listed leaves the list without a selection, and OK then writes an
// empty text, -1 (dither method) or 0 (blend preference).
#include "common/Stitchstructures.h"
#include <QDialog>
#include <QString>
#include <functional>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;
namespace platform {
class NumberBox;
}

class TDefaultSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TDefaultSettingsForm(QWidget* owner);

    // Fills the controls from the settings file.
    void FormCreate();
    // Writes every control to the settings file, then closes with OK. A write
    // the file refuses raises platform::IniWriteError and the dialog stays open.
    void OKButtonClick();
    // The factory values into the controls; nothing is written.
    void ResetButtonClick();
    // The margins and their units, edited in the margins dialog.
    void MarginsButtonClick();
    void ContentsPageClick();
    void MergeColoursClick();

    // Only the margins and DisplayUnits are used.
    printout Printout;
    // Why margins leave too little of a paper they are used on; the margins
    // dialog asks it at OK. Without it only the largest paper bounds them.
    std::function<QString(const printout&)> MarginProblem;

    // "Chart Creation Settings"
    QComboBox *ThreadSortMethod = nullptr, *ThreadNumberComboBox = nullptr, *HolesComboBox = nullptr;
    QComboBox *StitchCount = nullptr, *FabricComboBox = nullptr, *StitchTypeComboBox = nullptr, *PlanCount = nullptr;
    QCheckBox *ShowBackground = nullptr, *SimpleKey = nullptr, *MultiplesofTenCheckBox = nullptr;
    QCheckBox *WizardCheckBox = nullptr, *UseSystemDialogueBoxes = nullptr;
    // "Printout Settings"
    QCheckBox *FrontSheet = nullptr, *ContentsPage = nullptr, *XRefImage = nullptr, *ColourChart = nullptr;
    QCheckBox *MonochromeChart = nullptr, *BackStitches = nullptr, *LabelBackStitchesCheckBox = nullptr;
    QCheckBox *DetailedKey = nullptr, *MonochromeKey = nullptr, *StitchInfo = nullptr, *FabricDetails = nullptr;
    QCheckBox* Mockup = nullptr;
    QComboBox *TitleFont = nullptr, *TitleSize = nullptr, *ImageFont = nullptr, *ImageFontSize = nullptr;
    QComboBox *ChartCopyright = nullptr, *ChartCopyrightFontSize = nullptr, *ChartFont = nullptr;
    QComboBox* ChartFontSize = nullptr;
    QPushButton* MarginsButton = nullptr;
    // "Image Conversion Settings"
    platform::NumberBox* ColourSpaceUpDown = nullptr;   // colour space divisions
    QCheckBox *Dithering = nullptr, *MergeColours = nullptr, *BlendCheckBox = nullptr, *AutoUpdate = nullptr;
    QGroupBox *DitherMethodGroup = nullptr, *BlendPreferenceGroup = nullptr;
    QButtonGroup *DitherButtons = nullptr, *PreferenceButtons = nullptr;
    platform::NumberBox* MergeCountUpDown = nullptr;   // colours with fewer stitches than this merge
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
    QToolButton* ResetButton = nullptr;

    void setVisible(bool visible) override;

private:
    QBoxLayout* columns_ = nullptr;   // the settings side by side, or one above the other
    QWidget* page_ = nullptr;
    // The stitching sentence's parts and the rows they stand in: two rows, or
    // three where one column of settings is still wider than the screen.
    std::vector<QWidget*> stitchingParts_;
    std::vector<QBoxLayout*> stitchingRows_;
    void LayStitchingSentence(bool narrow);
};
