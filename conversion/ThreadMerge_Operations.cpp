// The merge dialog's operations: the merge suggestion, merging, replacing by
// a range thread, by the thread nearest to a typed colour or by a blend, and
// undo.
#include "conversion/ThreadMerge.h"
#include "conversion/KeyThreadModel.h"
#include "threads/ColourSwatch.h"
#include "threads/ThreadColourCombo.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/NameDirection.h"
#include "platform/NumberBox.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// For a plain widget an empty hint clears both the tip and the status text, which the swatches and
// the blend button rely on when they have nothing to show.
void SetHint(QWidget* w, const QString& hint)
{
    // A colour list keeps its whole entry in the tip where the list cuts it.
    if (auto* combo = qobject_cast<ThreadColourCombo*>(w))
        combo->SetExplanation(hint);
    else
        w->setToolTip(hint);
    w->setStatusTip(hint);
}

QString Rgb(const DMCColourData& t)
{
    return QString(" R:%1 G:%2 B:%3").arg(t.Red).arg(t.Green).arg(t.Blue);
}

// Text that does not read as a number gives 255, and a number past an end gives that end: "300"
// counts as 255, "-5" as 0, an empty box as 255.
int32_t EditValue(const QLineEdit* edit)
{
    return std::clamp(platform::StrToIntDef(platform::ToAnsi(edit->text()), 255), 0, 255);
}

} // namespace

// A row of a key colour combo is an index into UsedThreads, so the two must keep the same order
// and length. Returns -1 when no row is selected.
int32_t TThreadMergeForm::SelectedKeyColour(const QComboBox* combo) const
{
    const int i = combo->currentIndex();
    return i >= 0 && size_t(i) < UsedThreads.size() ? UsedThreads[size_t(i)].Colour : -1;
}

// Both key colour handlers pass through here. The hint goes to whichever combo was changed, but
// only a change of MergeColour1 moves the other two combos, so a second colour chosen by hand is
// not overwritten by the suggestion.
void TThreadMergeForm::MergeColour2Change(QComboBox* sender)
{
    const int s = sender->currentIndex();
    // A suggestion of 0 or more must imply that s is a valid row, because s then indexes
    // UsedThreads without a check of its own.
    const int32_t suggestion = SuggestMergeColour(s);
    if (suggestion >= 0) {
        const DMCColourData& t = UsedThreads[size_t(suggestion)];
        SetHint(sender, "Suggested Merge Colour = " + KeyThreadModel::EntryText(RangeTitle, t));
        if (sender == MergeColour1) {
            MergeColour2->setCurrentIndex(suggestion);
            // With 120 stitches in the first colour and 300 in the suggested one, the suggestion
            // is kept; with 300 in each, s is kept.
            const DMCColourData& first = UsedThreads[size_t(s)];
            // The colour with more stitches survives; on equal counts the first.
            ReplacementColour->setCurrentIndex(first.Count < t.Count ? suggestion : s);
        }
    }
    // The button's caption is part of the find's state: FindActive alone does not tell whether the
    // merge find or the replace find is running. A change to the "Stop" caption has to be made in
    // these tests too.
    if (FindMergeButton->text() == "Stop" && FindActive)
        ReplacementColourChange();
}

void TThreadMergeForm::MergeColour1Change(QComboBox* sender)
{
    // A colour chosen by hand as the second colour is the survivor.
    ReplacementColour->setCurrentIndex(MergeColour2->currentIndex());
    MergeColour2Change(sender);
    if (FindMergeButton->text() == "Stop" && FindActive)
        ReplacementColourChange();
}

void TThreadMergeForm::OperationDone()
{
    // The find looks its colour up by combo row, and a row may stand for another colour once the
    // combos are refilled, so it ends first.
    StopFind();
    DrawModifiedView();
    UpdateUndoButton();
    FillColourCombos();
}

void TThreadMergeForm::MergeButtonClick()
{
    // The rows are passed on unchecked, -1 included where nothing is selected; when Merge returns
    // false the dialog stays as it was.
    if (Merge(MergeColour1->currentIndex(), MergeColour2->currentIndex(), ReplacementColour->currentIndex()))
        OperationDone();
}

void TThreadMergeForm::UndoButtonClick()
{
    if (!Undo())
        return;
    DrawModifiedView();
    UpdateUndoButton();
    FillColourCombos();
}

// Common path of the three replace buttons. `with` refers to an entry inside RangeThreads or
// RangeBlends, so those lists must not be resized while the replacement still reads it.
void TThreadMergeForm::ReplaceSelected(const DMCColourData& with, bool blend)
{
    platform::BusyCursor busy;
    if (ReplaceColour(SubstituteColour->currentIndex(), with, blend))
        OperationDone();
}

void TThreadMergeForm::ReplaceButtonClick()
{
    const int i = ReplacementColour2->currentIndex();
    if (i >= 0 && size_t(i) < RangeThreads.size())
        ReplaceSelected(RangeThreads[size_t(i)], false);
}

void TThreadMergeForm::UseDMCButtonClick()
{
    // NearestThread is the result of the last EnterColour call, made in RedEditChange; a negative
    // value means there is no nearest thread and the click does nothing.
    if (NearestThread >= 0 && size_t(NearestThread) < RangeThreads.size())
        ReplaceSelected(RangeThreads[size_t(NearestThread)], false);
}

void TThreadMergeForm::BlendReplaceButtonClick()
{
    const int i = TweedPallette->currentIndex();
    // Two lookups lead to the blend: the row picks an entry of ClosestBlends, whose Index picks
    // the one in RangeBlends. Row 2 with an Index of 17 uses RangeBlends[17], not RangeBlends[2].
    if (i >= 0 && size_t(i) < ClosestBlends.size())
        ReplaceSelected(RangeBlends[size_t(ClosestBlends[size_t(i)].Index)].Blend, true);
}

void TThreadMergeForm::UpdateButtonHints()
{
    const int s = SubstituteColour->currentIndex();
    if (s < 0 || size_t(s) >= UsedThreads.size())
        return;
    const QString title = platform::TitleBeforeNumber(RangeTitle);
    const QString substituted = title + platform::Isolated(platform::TextFromStored(UsedThreads[size_t(s)].Number));
    const QString replace = "Replace " + substituted;
    SetHint(FindReplaceButton, "Find " + substituted);
    const int r = ReplacementColour2->currentIndex();
    if (r >= 0 && size_t(r) < RangeThreads.size())
        SetHint(ReplaceButton, replace + " with " + title + platform::Isolated(platform::TextFromStored(RangeThreads[size_t(r)].Number)));
    if (NearestThread >= 0 && size_t(NearestThread) < RangeThreads.size())
        SetHint(UseDMCButton,
                replace + " with " + title + platform::Isolated(platform::TextFromStored(RangeThreads[size_t(NearestThread)].Number)));
    const int b = TweedPallette->currentIndex();
    if (b >= 0 && size_t(b) < ClosestBlends.size())
        SetHint(BlendReplaceButton,
                replace + " with Blend " +
                    platform::TextFromStored(RangeBlends[size_t(ClosestBlends[size_t(b)].Index)].Blend.Number));
    else
        SetHint(BlendReplaceButton, QString());
}

void TThreadMergeForm::SubstituteColourChange()
{
    if (FindReplaceButton->text() == "Stop" && FindActive) {
        // The flash pictures are prepared anew before the inversion, so that stitches of the
        // colour chosen before do not stay inverted.
        PrepareFlashPictures();
        InvertFoundPixels(SelectedKeyColour(SubstituteColour));
    }
    UpdateButtonHints();
}

bool TThreadMergeForm::TakeTypedColour(QLineEdit* edit)
{
    // While typed, a number past either end counts as that end and no
    // number as 255; once complete the box shows it, and the user is told.
    bool read = false;
    const qlonglong typed = edit->text().trimmed().toLongLong(&read);
    if (read && typed >= 0 && typed <= 255)
        return false;
    const char* what = edit == RedEdit ? "red" : edit == GreenEdit ? "green" : "blue";
    // The replacement number comes from EditValue, the same reading RedEditChange uses, so the box
    // ends up agreeing with the swatch.
    platform::TellNumberTaken(edit, what, true, "0", "255", QString::number(EditValue(edit)));
    return true;
}

// Serves all three boxes, since each change reads the whole colour again.
void TThreadMergeForm::RedEditChange()
{
    const int32_t red = EditValue(RedEdit), green = EditValue(GreenEdit), blue = EditValue(BlueEdit);
    // Red sits in the lowest byte: 255, 128, 0 gives 255 + 256 * 128 = 33023.
    RgbSwatch->SetColour(red + 256 * green + 65536 * blue);
    SetHint(RgbSwatch, QString("Entered Colour R:%1 G:%2 B:%3").arg(red).arg(green).arg(blue));
    // Has to run before the lines below, which read the NearestThread and ClosestBlends it sets
    // for this colour.
    EnterColour(red, green, blue);
    if (NearestThread >= 0) {
        const DMCColourData& t = RangeThreads[size_t(NearestThread)];
        NearestDMCSwatch->SetColour(t.Colour);
        SetHint(NearestDMCSwatch, platform::Isolated(RangeTitle) + " " + platform::Isolated(platform::TextFromStored(t.Number)) + Rgb(t));
    } else {
        NearestDMCSwatch->SetColour(0xFFFFFF);
        SetHint(NearestDMCSwatch, QString());
    }

    // Rows are added in the order of ClosestBlends, because the other methods use the row as an
    // index into it.
    TweedPallette->clear();
    for (const nearestcolour& c : ClosestBlends) {
        const DMCColourData& b = RangeBlends[size_t(c.Index)].Blend;
        TweedPallette->addItem(platform::Isolated(platform::TextFromStored(b.Number)) + Rgb(b));
        TweedPallette->setItemData(TweedPallette->count() - 1, b.Colour, ThreadColourDelegate::ColourRole);
        TweedPallette->setItemData(TweedPallette->count() - 1, b.Dark, ThreadColourDelegate::DarkRole);
    }
    if (TweedPallette->count() > 0)
        TweedPallette->setCurrentIndex(0);
    ShowBlendComponents();
    EnableOperations();
}

void TThreadMergeForm::TweedPalletteChange()
{
    ShowBlendComponents();
}

void TThreadMergeForm::ShowBlendComponents()
{
    ColourSwatch* swatches[2] = {FirstBlendSwatch, SecondBlendSwatch};
    // Both swatches start out white and without a hint, so nothing of the previous blend remains
    // if no blend is selected, it has no pairs, or a component is out of range.
    for (ColourSwatch* s : swatches) {
        s->SetColour(0xFFFFFF);
        SetHint(s, QString());
    }
    const int i = TweedPallette->currentIndex();
    if (i >= 0 && size_t(i) < ClosestBlends.size()) {
        const TweedColourData& blend = RangeBlends[size_t(ClosestBlends[size_t(i)].Index)];
        if (!blend.Pairs.empty()) {
            // Only the first pair is shown. Its x and y are indexes into RangeThreads: (4, 31)
            // puts thread 4 in the first swatch and thread 31 in the second.
            const int threads[2] = {blend.Pairs[0].x(), blend.Pairs[0].y()};
            for (int k = 0; k < 2; ++k) {
                if (threads[k] < 0 || size_t(threads[k]) >= RangeThreads.size())
                    continue;
                const DMCColourData& t = RangeThreads[size_t(threads[k])];
                swatches[k]->SetColour(t.Colour);
                SetHint(swatches[k],
                        platform::Isolated(platform::TextFromStored(t.Number)) + " " + platform::TextFromStored(t.Name) + Rgb(t));
            }
        }
    }
    // Runs even with no blend selected, since RedEditChange relies on this call to bring the
    // nearest thread's button hint up to date.
    UpdateButtonHints();
}
