// The main window's refreshes: each change of the chart reaches the key, the
// symbol strip and the pages in this one order, so the pages are always laid
// out last, on the cell size and key the strip was drawn with.
#include "app/StitchForm.h"
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/FitToText.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include "symbols/SymbolStrip.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <utility>

void TPlanForm::AfterPictureChanged()
{
    BuildUsedThreadList();
    // The new key is ordered as an opened chart's key is, by what each entry
    // takes with its back stitches: a resize or an edit keeps the reference
    // numbers that the back stitches decided.
    AddBackStitchLengths();
    OrderKey();
    ShowKeyList();
    AfterKeyChanged();
    platform::SetBusy(false);
}

void TPlanForm::AfterStitchesChanged()
{
    RecountStitches();
    AfterCountsChanged();
}

void TPlanForm::ShowChartNameInTitle()
{
    setWindowTitle(platform::LeftToRightTitle(QFileInfo(platform::QPath(ChartFileName)).fileName()));
}

QString TPlanForm::TitleAsName() const
{
    return platform::NameOfLeftToRightTitle(windowTitle());
}

void TPlanForm::AfterCountsChanged()
{
    AddBackStitchLengths();
    NumberKeyEntries();
    ShowKeyList();
    AfterKeyChanged();
    platform::SetBusy(false);
}

void TPlanForm::AfterKeyChanged()
{
    RedrawSymbolStrip();
    AfterLayoutChanged();
    TellAfterLayout();
}

void TPlanForm::TellAfterLayout()
{
    if (!SymbolShortageToTell && MessagesAfterLayout.empty())
        return;
    ShowLaidOut();
    const std::vector<MessageAfterLayout> messages = std::exchange(MessagesAfterLayout, {});
    for (const MessageAfterLayout& message : messages)
        platform::MessageBox(message.Text, message.Caption, message.Flags);
    if (SymbolShortageToTell) {
        SymbolShortageToTell = false;
        WarnOfTooManyColours(NumberofSymbols);
    }
}

void TPlanForm::ShowLaidOut()
{
    // Laid out for a message, the chart shown is not changed.
    GrowToChart(chartFirst_);
    if (isVisible()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        repaint();
    }
}

void TPlanForm::GrowToChart(bool arrived)
{
    chartFirst_ = arrived;
    GrownToChart = QSize(ChartPicture().Width(), ChartPicture().Height());
    GrowToContent();
    KeepControlsInSight(true);
}

void TPlanForm::GrowToContent()
{
    if (!platform::GrowsToContent(this))
        return;
    keyTakesAll_ = true;
    FormResize();
    platform::GrowWindowToContent(this);
    keyTakesAll_ = false;
    // Where the screen had too little room, the key gives back what the
    // view cannot show.
    FormResize();
}

void TPlanForm::AfterLayoutChanged()
{
    UpdatePageLayout();
    // A new key (a conversion keeps the chart's size) may need more width
    // than the window has: it grows for it as for a new chart.
    if (QSize(ChartPicture().Width(), ChartPicture().Height()) != GrownToChart)
        GrowToChart();
    else if (keyLacking_ > 0 || keyDownLacking_ > 0)
        GrowToContent();
}
