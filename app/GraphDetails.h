#pragma once
// "Chart Complexity Graph": the complexity graph with a few lines of text
// below it; its picture's pop-up menu copies the graph to the clipboard.
#include "app/PictureBox.h"
#include <QDialog>
#include <QStringList>
#include <utility>
#include <vector>

class QPlainTextEdit;

class TGraphDetailsForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphDetailsForm(QWidget* owner);
    void CopyGraphClick();
    // Adds lines below those already in the text box, an empty first line
    // included (an empty text box would swallow it).
    void AddLines(const QStringList& lines);
    // Draws the complexity graph of `points` at the screen's own resolution
    // (at 150 % too: its texts and lines as sharp as the window's) and shows
    // it. A graph whose data give no scale shows what it drew when `whatever`
    // is set, and leaves the picture as it was otherwise; returns whether the
    // graph drew whole.
    bool ShowGraph(const std::vector<std::pair<double, double>>& points, bool whatever);

    PictureBox* GraphPicture = nullptr;
    QPlainTextEdit* SummaryText = nullptr;

private:
    bool hasLines_ = false;
};
