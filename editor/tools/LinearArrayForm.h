#pragma once
// "Linear Array for Copying Block": how many copies of a block to make across
// and down, and whether they touch each other (then upwards or to the left).
// Laid out as the editor's new-picture form, whose two size edits become the
// two counts.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LinearArrayForm : public QDialog {
    Q_OBJECT
public:
    explicit LinearArrayForm(QWidget* owner);

    // Enables "Copy Upwards" and "Copy Left" exactly while the copies touch.
    void TouchingCheckBoxClick();

    QLabel *CopiesCaption = nullptr, *HorizontalCaption = nullptr, *VerticalCaption = nullptr;
    QLineEdit *ImageWidth = nullptr, *ImageHeight = nullptr;
    QCheckBox *TouchingCheckBox = nullptr, *UpwardsCheckBox = nullptr, *LeftwardsCheckBox = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
};
