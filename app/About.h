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
    QPushButton* okButton_ = nullptr;
};
