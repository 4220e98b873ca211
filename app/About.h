#pragma once
// The About box: a picture and a description of the program and its versions.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);
    QPlainTextEdit* DescriptionText = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    // The height the description takes in its text box at that width.
    int DescriptionHeight(int width) const;

    QPushButton* okButton_ = nullptr;
};
