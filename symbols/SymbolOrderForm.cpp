/*
 * Builds the frame of a two-list dialog for a derived class, which supplies the lists and the Undo
 * and Reset actions. The steps depend on each other: CreateButtons must come before LayOut, which
 * places OK, Cancel and Help, and before FormCreate, which disables Undo. ShowDragCursor in turn
 * needs the lists that LayOut remembers and the cursor that FormCreate builds.
 */
#include "symbols/SymbolOrderForm.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SymbolDragCursor.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

SymbolOrderForm::SymbolOrderForm(const Design& design, QWidget* owner) : QDialog(owner), helpPage_(design.HelpPage)
{
    setWindowTitle(design.Title);
    resize(design.Size);
    LeftListCaption = new QLabel(design.LeftCaption, this);
    RightListCaption = new QLabel(design.RightCaption, this);
}

QToolButton* SymbolOrderForm::FlatButton(QStyle::StandardPixmap picture, const QString& hint)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    return button;
}

void SymbolOrderForm::CreateButtons(const QString& resetHint)
{
    ResetButton = FlatButton(QStyle::SP_BrowserReload, resetHint);
    UndoButton = FlatButton(QStyle::SP_ArrowBack, "Undo");
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    HelpButton = new QPushButton("Help", this);

    // The handlers are virtual and looked up at the click, so the derived class's own Reset and
    // Undo run.
    connect(ResetButton, &QToolButton::clicked, this, [this] { ResetButtonClick(); });
    connect(UndoButton, &QToolButton::clicked, this, [this] { UndoButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
}

QGridLayout* SymbolOrderForm::LayOut(OwnerDrawList* left, OwnerDrawList* right,
                                     const std::vector<QAbstractButton*>& toolRow,
                                     const std::vector<QAbstractButton*>& buttons)
{
    // Kept for ShowDragCursor, which would follow null pointers if called before this.
    left_ = left;
    right_ = right;
    for (OwnerDrawList* list : {left, right})
        list->setSelectionMode(QAbstractItemView::NoSelection);
    auto* lists = new QGridLayout;
    lists->addWidget(LeftListCaption, 0, 0);
    lists->addWidget(RightListCaption, 0, 1);
    lists->addWidget(left, 1, 0);
    lists->addWidget(right, 1, 1);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the lists all the spare height; the button rows keep theirs.
    layout->addLayout(lists, 1);
    if (!toolRow.empty()) {
        auto* tools = new QHBoxLayout;
        for (QAbstractButton* b : toolRow)
            tools->addWidget(b);
        tools->addStretch();
        layout->addLayout(tools);
    }
    auto* row = new QHBoxLayout;
    for (QAbstractButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    for (QPushButton* b : {OKButton, CancelButton, HelpButton})
        row->addWidget(b);
    layout->addLayout(row);
    return lists;
}

void SymbolOrderForm::FormCreate()
{
    DragCursor = 10;
    DragCursorHandle = DragCursorFromMask(FirstCursorMask());
    Dragging = false;
    DragSource = -1;
    // Undo is disabled along with emptying the journal, since there is nothing to step back to.
    UndoJournal.clear();
    UndoButton->setEnabled(false);
}

void SymbolOrderForm::ShowDragCursor(bool shown)
{
    // Each list shows its items in a viewport, a widget of its own, so the cursor is set there as
    // well as on the dialog.
    for (QWidget* w : {left_->viewport(), right_->viewport(), static_cast<QWidget*>(this)}) {
        if (shown)
            w->setCursor(DragCursorHandle);
        else
            w->unsetCursor();
    }
}

void SymbolOrderForm::ItemText(platform::Canvas& canvas, const QRect& area, const QString& text, int32_t colour,
                               const QWidget* list)
{
    canvas.font = platform::FontSpecOf(list->font());
    // Set after the font, because the line above replaces the whole font, colour included.
    canvas.font.Colour = colour;
    canvas.brush.Style = platform::BrushStyle::Clear;
    const QString line = "  " + text;
    // The font must be in place before the height is measured. In an area 32 high, text 14 high
    // starts (32 - 14) / 2 = 9 below the top.
    canvas.TextOut(area.left(), area.top() + (area.height() - canvas.TextHeight(line)) / 2, line);
}

void SymbolOrderForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm::/" + helpPage_);
}
