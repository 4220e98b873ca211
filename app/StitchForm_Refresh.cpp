// The main window's refreshes: each change of the chart reaches the key, the
// symbol strip and the pages in this one order, so the pages are always laid
// out last, on the cell size and key the strip was drawn with.
#include "app/StitchForm.h"
#include "platform/Cursors.h"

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
}

void TPlanForm::AfterLayoutChanged()
{
    UpdatePageLayout();
}
