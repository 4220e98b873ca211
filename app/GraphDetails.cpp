#include "app/GraphDetails.h"
#include "document/Graph.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include <QAction>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

TGraphDetailsForm::TGraphDetailsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Chart Complexity Graph");
    setFixedSize(940, 620);
    // The graph and its summary scroll where the screen is too small for them.
    QWidget* page = platform::ScrollingPage(this);
    GraphPicture = new PictureBox(page);
    GraphPicture->AutoSize = false;
    // The graph is drawn with the screen's pixels: it fills its box exactly.
    GraphPicture->Stretch = true;
    GraphPicture->setGeometry(0, 0, 940, 620 - 89);
    GraphPicture->Picture = platform::Bitmap(940, 620 - 89);
    GraphPicture->PictureChanged();
    GraphPicture->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction("Copy Graph", GraphPicture);
    GraphPicture->addAction(copy);
    connect(copy, &QAction::triggered, this, &TGraphDetailsForm::CopyGraphClick);
    SummaryText = new QPlainTextEdit(page);
    SummaryText->setGeometry(0, 620 - 89, 940, 89);
}

void TGraphDetailsForm::AddLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    QTextCursor cursor(SummaryText->document());
    cursor.movePosition(QTextCursor::End);
    if (hasLines_)
        cursor.insertBlock();
    cursor.insertText(lines.join('\n'));
    hasLines_ = true;
}

void TGraphDetailsForm::CopyGraphClick()
{
    if (GraphPicture->Picture.Empty() || !platform::ClipboardSetBitmap(GraphPicture->Picture))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

bool TGraphDetailsForm::ShowGraph(const std::vector<std::pair<double, double>>& points, bool whatever)
{
    const qreal ratio = GraphPicture->devicePixelRatioF();
    TGraphObject graph(this);
    graph.SetSize(int(std::lround(GraphPicture->width() * ratio)), int(std::lround(GraphPicture->height() * ratio)));
    StyleComplexityGraph(graph, ratio);
    double peak = 0;
    for (const auto& [x, y] : points) {
        graph.AddPoint(x, y);
        peak = std::max(peak, y);
    }
    // The axis reaches a tenth past the peak, so the line's highest point
    // stands clear of the plot's top edge, below the axis's end.
    graph.YAxisReach = peak * 1.1;
    const bool drawn = graph.Draw();
    if (drawn || whatever) {
        GraphPicture->Picture = graph.Bitmap;
        GraphPicture->PictureChanged();
    }
    return drawn;
}
