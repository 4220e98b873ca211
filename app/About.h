#pragma once
// The About box: a picture and a description of the program and its versions.
#include <QDialog>

class QPlainTextEdit;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);
    QPlainTextEdit* DescriptionText = nullptr;
};
