#pragma once
// "Create New Image": the width and height of a blank chart with the fabric
// colour and the floss range it is drawn in. The fabric swatch opens the
// fabric colour dialog on the chosen range's threads; choosing a range reads
// its threads at once.
//
//   TNewImageForm form(owner);
//   form.UserSelectsFabricColour = ...; form.SelectedFabric = ...;
//   form.ColourSpace = ...; form.RangeThreads = ...;
//   form.ShowFabricAndRange();
//   if (platform::ShowModal(form) == platform::mrOk) ... form.CurrentRange, form.SelectedFabric
#include "common/Stitchstructures.h"
#include <QDialog>
#include <string>
#include <vector>

class ColourSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TNewImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewImageForm(QWidget* owner);

    // The largest side a new chart may have: a mistyped size must not ask for
    // more memory than a chart can sensibly use.
    static constexpr int LargestSide = 5000;

    // The floss ranges and the current one from the settings file.
    void FormCreate();
    // Shows the fabric swatch and the range list; the fabric colour then
    // counts as chosen by the user.
    void ShowFabricAndRange();
    void FabricColourMouseUp();
    void ThreadComboBoxChange();
    void TouchingCheckBoxClick();
    // A size typed past the largest shows as the largest, and the user is told.
    void ImageSizeChange(QLineEdit* size);

    int32_t CurrentRange = 0;
    bool UserSelectsFabricColour = false;
    DMCColourData SelectedFabric;
    int32_t ColourSpace = 11;
    std::vector<DMCColourData> RangeThreads;
    std::vector<std::string> RangeFiles;   // base paths without ".csv", in list order

    QLabel *PictureSizeLabel = nullptr, *WidthLabel = nullptr, *HeightLabel = nullptr;
    QLabel *FabricColourLabel = nullptr, *FlossRangeLabel = nullptr;
    QLineEdit *ImageWidth = nullptr, *ImageHeight = nullptr;
    ColourSwatch* FabricColour = nullptr;
    QComboBox* ThreadComboBox = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
    QCheckBox *TouchingCheckBox = nullptr, *UpwardsCheckBox = nullptr, *LeftwardsCheckBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
