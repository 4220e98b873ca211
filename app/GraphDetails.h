#pragma once
// "Chart Complexity Graph": the complexity graph with a few lines of text
// below it; its picture's pop-up menu copies the graph to the clipboard.
#include "app/PictureBox.h"
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

class TGraphDetailsForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphDetailsForm(QWidget* owner);
    void CopyGraphClick();
    // Adds lines below those already in the text box, an empty first line
    // included (an empty text box would swallow it).
    void AddLines(const QStringList& lines);

    PictureBox* GraphPicture = nullptr;
    QPlainTextEdit* SummaryText = nullptr;

private:
    bool hasLines_ = false;
};
