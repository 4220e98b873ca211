/*
 * Lets the user take registered ranges off a list held in memory and writes that list to the
 * settings file only on OK, so Cancel leaves the file as it was. A double click moves a range from
 * Ranges to Removed, and Undo puts the last one back at its old row. List rows, Ranges and Index
 * share one numbering, and the settings number is the row plus 3, so each change renumbers the
 * rows after it, shifts CurrentRange where needed and refills the list.
 */
#include "threads/DeleteThreadRange.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/PathText.h"
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

TDeleteThreadRangeForm::TDeleteThreadRangeForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("De-Register Thread Range");
    setFixedSize(440, 400);

    NoteText = new QPlainTextEdit(this);
    NoteText->setGeometry(8, 8, 424, 170);
    NoteText->setReadOnly(true);
    NoteText->setFrameShape(QFrame::NoFrame);
    NoteText->setLineWrapMode(QPlainTextEdit::NoWrap);
    NoteText->setBackgroundRole(QPalette::Button);
    NoteText->viewport()->setBackgroundRole(QPalette::Button);
    NoteText->setPlainText("Note:\n"
                           "This only removes access to the thread range and doesn't delete the \n"
                           "thread definition files. Double click on range to de-register it.\n"
                           "\n"
                           "List of Thread Definitions:\n"
                           "\n"
                           "\n"
                           "DMC Cotton Floss  (Can't De-Register)\n"
                           "DMC Monochrome Floss  (Can't De-Register)\n"
                           "Anchor Floss  (Can't De-Register)");

    RangeList = new QListWidget(this);
    RangeList->setGeometry(8, 184, 424, 160);
    RangeList->setToolTip("Double Click to De-Register");

    UndoButton = new QToolButton(this);
    UndoButton->setGeometry(8, 356, 32, 32);
    UndoButton->setAutoRaise(true);
    UndoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    UndoButton->setToolTip("Undo");
    UndoButton->setEnabled(false);

    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(256, 360, 80, 25);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(350, 360, 80, 25);

    connect(RangeList, &QListWidget::itemDoubleClicked, this, &TDeleteThreadRangeForm::RangeListDblClick);
    connect(RangeList, &QListWidget::itemClicked, this, &TDeleteThreadRangeForm::RangeListClick);
    connect(UndoButton, &QToolButton::clicked, this, &TDeleteThreadRangeForm::UndoButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TDeleteThreadRangeForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });

    // Comes last because it fills RangeList, which has to exist by then.
    FormCreate();
}

void TDeleteThreadRangeForm::FormCreate()
{
    const platform::IniFile ini(platform::SettingsFilePath());
    CurrentRange = ReadCurrentRange(ini);
    Ranges = ReadRegisteredRanges(ini);
    FillRangeList();
}

// Rebuilds the rows in the order of Ranges, since the double click uses the row as an index into
// it. With CurrentRange 5 the third row is marked; a value below 3 marks none, as it stands for no
// range in this list.
void TDeleteThreadRangeForm::FillRangeList()
{
    RangeList->clear();
    for (size_t p = 0; p < Ranges.size(); ++p) {
        QString text = platform::QPath(platform::PathFromStored(Ranges[p].Title));
        if (int32_t(p) + 3 == CurrentRange)
            text += "  (Current - Can't Delete)";
        RangeList->addItem(text);
    }
}

void TDeleteThreadRangeForm::RangeListDblClick()
{
    const int s = RangeList->currentRow();
    // A double click on the current range changes nothing, so CurrentRange can't be left pointing
    // at a removed entry.
    if (s >= 0 && s + 3 != CurrentRange && s < int(Ranges.size())) {
        Removed.push_back(Ranges[size_t(s)]);
        UndoButton->setEnabled(true);
        Ranges.erase(Ranges.begin() + s);
        // The ranges after the gap have moved up one row, and a later removal records Index as the
        // row to return to.
        for (size_t p = size_t(s); p < Ranges.size(); ++p)
            Ranges[p].Index = int32_t(p);
        // Removing a row above the current range moves that range up: with CurrentRange 5, taking
        // off row 0 makes it 4, while taking off row 3 leaves it at 5.
        if (s + 3 < CurrentRange)
            --CurrentRange;
        FillRangeList();
    }
    // The hint goes after the first double click, even one that removed nothing.
    RangeList->setToolTip(QString());
}

void TDeleteThreadRangeForm::RangeListClick()
{
    RangeList->setToolTip(QString());
}

void TDeleteThreadRangeForm::UndoButtonClick()
{
    if (Removed.empty())
        return;
    const threadfile r = Removed.back();
    // Index is held within 0..size, so the insertion point is valid whatever the entry carries.
    const size_t at = std::min(size_t(std::max(r.Index, 0)), Ranges.size());
    Ranges.insert(Ranges.begin() + long(at), r);
    for (size_t p = at; p < Ranges.size(); ++p)
        Ranges[p].Index = int32_t(p);
    // Reverses the shift made by the removal: with CurrentRange 4 and a range returning to row 0,
    // 4 >= 3 makes it 5 again. This relies on undoing in reverse order, which restores the rows
    // each Index was recorded against.
    if (CurrentRange >= r.Index + 3)
        ++CurrentRange;
    Removed.pop_back();
    UndoButton->setEnabled(!Removed.empty());
    FillRangeList();
}

void TDeleteThreadRangeForm::OKButtonClick()
{
    try {
        platform::IniFile ini(platform::SettingsFilePath());
        // CurrentRange goes along with the list because removals may have changed its number.
        WriteRegisteredRanges(ini, Ranges, CurrentRange);
    } catch (const std::exception& e) {
        // The section is written in one go, so a refused write keeps it whole.
        platform::Application::ShowTopLevelError(platform::ErrorText(e));
        // The form stays open with its lists and undo steps intact, so OK can be tried again.
        return;
    }
    done(platform::mrOk);
}

void TDeleteThreadRangeForm::FitToNote()
{
    // The note never scrolls: it is as wide as its longest line and as high as its lines.
    const QFontMetrics metrics = NoteText->fontMetrics();
    int textWidth = 0;
    const QStringList lines = NoteText->toPlainText().split('\n');
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // The margins of the document and the frame, and room for the cursor's column and a spare line.
    const int margins = 2 * int(NoteText->document()->documentMargin()) + 2 * NoteText->frameWidth();
    // A longest line of 500 with margins of 8 gives 524; a short note keeps the designed 424.
    const int width = std::max(424, textWidth + margins + 16);
    const int height = std::max(170, int(lines.size() + 1) * metrics.lineSpacing() + margins);
    NoteText->setGeometry(8, 8, width, height);
    RangeList->setGeometry(8, NoteText->y() + height + 6, width, RangeList->height());
    // Each position below follows from the one above it, so a taller note pushes the list and
    // buttons down. At the designed size of 424 by 170 the list and buttons land where the
    // constructor put them.
    const int buttonsTop = RangeList->y() + RangeList->height() + 12;
    UndoButton->move(8, buttonsTop);
    CancelButton->move(8 + width - CancelButton->width() - 2, buttonsTop + 4);
    OKButton->move(CancelButton->x() - 14 - OKButton->width(), buttonsTop + 4);
    const int bottom = std::max(UndoButton->y() + UndoButton->height(), CancelButton->y() + CancelButton->height());
    // The window only grows here; a note that needs less room leaves its size alone.
    setFixedSize(std::max(this->width(), width + 16), std::max(this->height(), bottom + 15));
}

void TDeleteThreadRangeForm::setVisible(bool visible)
{
    // Fitted to the note before the window shows, in the fonts it shows in:
    // the room the screen leaves is then measured against the window's own
    // size, and a window too tall for a small screen scrolls its page.
    if (visible && !isVisible()) {
        // Polishing applies the style's fonts, which a hidden widget may not have yet; FitToNote
        // would otherwise measure the text in the wrong one.
        ensurePolished();
        for (QWidget* w : findChildren<QWidget*>())
            w->ensurePolished();
        FitToNote();
    }
    QDialog::setVisible(visible);
}
