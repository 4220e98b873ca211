#pragma once
// "What Would you like to do?": the opening wizard. Each choice button sets
// Choice to its tag and closes the window; closing it otherwise leaves 3
// ("Straight to Program"). The caller reads Choice and the check box.
#include <QDialog>

class QCheckBox;
class QToolButton;

class TWizardForm : public QDialog {
    Q_OBJECT
public:
    explicit TWizardForm(QWidget* owner);

    // Choice := 3.
    void FormCreate();
    // The click of the five choice buttons: Choice := the button's tag.
    void ChoiceClick(int tag);
    // Help: opens the help's first page and leaves the wizard open.
    void HelpButtonClick();
    // Without a picture on the clipboard there is nothing to paste: the
    // "Paste an Image" button goes and the window closes up the gap.
    void HidePasteChoice();

    int Choice = 3;

    QToolButton *NewChartButton = nullptr, *OpenImageButton = nullptr, *OpenProjectButton = nullptr,
                *StraightToProgramButton = nullptr, *PasteImageButton = nullptr, *HelpButton = nullptr;
    QCheckBox* ShowOnStartupCheckBox = nullptr;

private:
    // The controls anchored to the bottom edge keep their distance from it.
    void placeBottomControls();
};
