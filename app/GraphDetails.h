#pragma once
// "Chart Complexity Graph": the complexity graph with a few lines of text
// below it; its picture's pop-up menu copies the graph to the clipboard.
#include "PictureBox.h"
#include <QDialog>

class QPlainTextEdit;

class TGraphDetailsForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphDetailsForm(QWidget* owner);
    void Copy1Click();

    PictureBox* Image1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
};
