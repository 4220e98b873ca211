// The main window's refreshes: each change of the chart reaches the key, the
// symbol strip and the pages in this one order, so the pages are always laid
// out last, on the cell size and key the strip was drawn with.
#include "app/StitchForm.h"
#include "platform/Cursors.h"
#include "platform/FitToText.h"
#include "symbols/SymbolStrip.h"
#include <QCoreApplication>

void TPlanForm::AfterPictureChanged()
{
    BuildUsedThreadList();
    AfterCountsChanged();
}

void TPlanForm::AfterStitchesChanged()
{
    RecountStitches();
    AfterCountsChanged();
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
    TellOfSymbolShortage();
}

void TPlanForm::TellOfSymbolShortage()
{
    if (!SymbolShortageToTell)
        return;
    SymbolShortageToTell = false;
    // The message stands over the window: the window shows the new chart
    // beside its controls, grown and drawn, before it asks.
    platform::GrowWindowToContent(this);
    if (isVisible()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        repaint();
    }
    WarnOfTooManyColours(NumberofSymbols);
}

void TPlanForm::AfterLayoutChanged()
{
    UpdatePageLayout();
}
