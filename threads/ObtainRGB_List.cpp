// The range editor's colour list: adding, editing, recolouring, moving and
// deleting entries, and undoing those steps.
#include "threads/ColourEntry.h"
#include "threads/ObtainRGB.h"
#include "threads/TextHelpers.h"
#include "threads/ThreadColourDelegate.h"
#include "threads/ThreadTextBoxes.h"
#include "platform/Ansi.h"
#include "platform/AnsiField.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/StatusText.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

namespace {

// Edits the colour list. Colours is the data and the list widget only a picture of it, row for
// row, so a widget row serves directly as an index into Colours. An edit passes Colours and
// UndoJournal to a helper, then sets ListChanged and calls RefreshColourList, which rebuilds the
// widget and clears the selection. For that reason the selected row must be read before the
// refresh.
int32_t ChannelOf(const QLineEdit* edit)
{
    // Text that is no number gives 255 and numbers are held to the channel's range: "300" becomes
    // 255 and "-5" becomes 0.
    return std::clamp(platform::StrToIntDef(platform::ToAnsi(edit->text()), 255), 0, 255);
}

} // namespace

void TObtainRGBForm::RefreshColourList(bool keepTop, int topShift)
{
    // Read before clear(), which empties the list and with it loses the scroll position.
    const int top = ColourList->verticalScrollBar()->value();
    CountLabel->SetText("Number of Colours = " + QString::number(Colours.size()));
    ColourList->clear();
    for (const DMCColourData& c : Colours) {
        auto* item = new QListWidgetItem(RangeColourItemText(c));
        item->setData(ThreadColourDelegate::ColourRole, c.Colour);
        item->setData(ThreadColourDelegate::DarkRole, c.Dark);
        item->setToolTip(item->text());
        ColourList->addItem(item);
    }
    PlaceColourList();
    // NoUpdate makes the last row current without selecting it.
    if (!Colours.empty())
        ColourList->setCurrentRow(int(Colours.size()) - 1, QItemSelectionModel::NoUpdate);
    ColourList->clearSelection();
    // The shift makes up for rows that went away: from position 10 with 3 deleted the view returns
    // to 7, and from position 2 it stops at 0. Without keepTop the end of the list is shown, where
    // a loaded or added range is followed.
    if (keepTop)
        ColourList->verticalScrollBar()->setValue(std::max(0, top - topShift));
    else
        ColourList->scrollToBottom();
}

int TObtainRGBForm::FirstSelected() const
{
    for (int i = 0; i < ColourList->count(); ++i)
        if (ColourList->item(i)->isSelected())
            return i;
    return -1;
}

void TObtainRGBForm::AddButtonClick()
{
    // Number and name are both checked before anything is touched, so a refused entry leaves the
    // list and the edits as they are.
    if (ThreadNumberRefused(ColourNumber->text()))
        return;
    const std::string number = platform::StoredText(ColourNumber->text().trimmed());
    const std::string name = platform::StoredText(ColourName->text().trimmed());
    if (name.empty()) {
        platform::MessageBox("Colour Name required", "Error", platform::MB_OKCANCEL);
        return;
    }
    bool replaced = false;
    AddRangeColour(Colours, UndoJournal, number, name, CurrentRed(), CurrentGreen(), CurrentBlue(), replaced);
    ListChanged = true;
    RefreshColourList();
    // Must follow RefreshColourList, which sets the count label afresh and would wipe this
    // addition.
    if (replaced)
        CountLabel->SetText(CountLabel->Text() + ". Entry for " + platform::TextFromStored(number) + " replaced.");
    SetColourEdits(255, 255, 255);
}

void TObtainRGBForm::ColourNumberChange(QLineEdit* sender)
{
    // A comma would split the thread's line in the range file.
    BlankCommas(sender);
}

void TObtainRGBForm::ColourListDblClick()
{
    const int index = FirstSelected();
    if (index < 0)
        return;
    // The index is taken first, because FirstSelected reads the very selection cleared here.
    ColourList->clearSelection();
    const DMCColourData& entry = Colours[size_t(index)];
    TColourEntryForm form(this);
    // A longer text of a range file of old is shown whole, and kept unless shortened.
    const QString number = platform::TextFromStored(entry.Number);
    // The limit is set before the text goes in, and is given the present length in code points;
    // QString's own size() would count a character outside the basic plane as two.
    platform::LimitToStoredField(form.ColourNumber, ThreadTextLength, number.toUcs4().size());
    form.ColourNumber->setText(number);
    const QString name = platform::TextFromStored(entry.Name);
    platform::LimitToStoredField(form.ColourName, ThreadTextLength, name.toUcs4().size());
    form.ColourName->setText(name);
    form.Red->setText(QString::number(entry.Red));
    form.Green->setText(QString::number(entry.Green));
    form.Blue->setText(QString::number(entry.Blue));
    form.LastWindowRed = CurrentRed();
    form.LastWindowGreen = CurrentGreen();
    form.LastWindowBlue = CurrentBlue();
    form.AttachPopupMenu();
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    // Edits go into a copy, and ChangeRangeColour gets the old list, the journal and the new entry
    // together so the step can be undone.
    DMCColourData changed = entry;
    // Taken as typed, but a comma becomes a blank so the range file keeps its fields.
    changed.Number = platform::StoredText(form.ColourNumber->text().replace(',', ' '));
    changed.Name = platform::StoredText(form.ColourName->text().replace(',', ' '));
    SetRangeColourRGB(changed, ChannelOf(form.Red), ChannelOf(form.Green), ChannelOf(form.Blue));
    ChangeRangeColour(Colours, UndoJournal, index, changed);
    ListChanged = true;
    RefreshColourList(true);
}

void TObtainRGBForm::ColourListMenuPopup()
{
    const int selected = int(ColourList->selectedItems().size());
    ListUndoItem->setEnabled(!UndoJournal.empty());
    // These act on one entry, so a multiple selection disables them; deleting takes any number
    // from one up.
    for (QAction* single : {MoveUpItem, MoveDownItem, EditColourDataItem, SetAsCurrentColourItem})
        single->setEnabled(selected == 1);
    DeleteItem->setEnabled(selected >= 1);
}

void TObtainRGBForm::SetAsCurrentColourClick()
{
    const int index = FirstSelected();
    if (index < 0)
        return;
    ColourList->clearSelection();
    DMCColourData changed = Colours[size_t(index)];
    // Only the colour is replaced, with the one in the window's three edits; number and name are
    // not assigned here.
    SetRangeColourRGB(changed, CurrentRed(), CurrentGreen(), CurrentBlue());
    ChangeRangeColour(Colours, UndoJournal, index, changed);
    ListChanged = true;
    RefreshColourList(true);
}

void TObtainRGBForm::MoveUpClick()
{
    const int p = FirstSelected();
    // Covers both no selection (-1) and the top entry (0), which has nowhere to go.
    if (p <= 0)
        return;
    MoveRangeColour(Colours, UndoJournal, p, p - 1);
    ListChanged = true;
    RefreshColourList(true);
}

void TObtainRGBForm::MoveDownClick()
{
    const int p = FirstSelected();
    // With 5 entries, position 4 is the last and cannot move down.
    if (p < 0 || p >= int(Colours.size()) - 1)
        return;
    MoveRangeColour(Colours, UndoJournal, p, p + 1);
    ListChanged = true;
    RefreshColourList(true);
}

void TObtainRGBForm::DeleteClick()
{
    // One flag for each entry of Colours, so the whole selection is removed in a single call.
    std::vector<bool> selected(Colours.size(), false);
    for (int i = 0; i < ColourList->count() && i < int(Colours.size()); ++i)
        selected[size_t(i)] = ColourList->item(i)->isSelected();
    const int deleted = DeleteRangeColours(Colours, UndoJournal, selected);
    // With nothing deleted, the scroll position, the selection and the changed flag are left
    // alone.
    if (deleted == 0)
        return;
    ListChanged = true;
    RefreshColourList(true, deleted);
}

void TObtainRGBForm::UndoClick()
{
    if (!UndoRangeColourStep(Colours, UndoJournal))
        return;
    // An undo counts as a change too, even when it brings back the list as last saved, so leaving
    // will still ask.
    ListChanged = true;
    RefreshColourList(true);
}
