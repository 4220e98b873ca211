#include "SetDefaultSymbols.h"
#include "AddSymbol.h"
#include "DeleteSymbol.h"
#include "OwnerDrawList.h"
#include "SymbolCells.h"
#include "SymbolDragCursor.h"
#include "SymbolMapFile.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;
constexpr int ItemHeight = 32;

QToolButton* FlatButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    return button;
}

std::vector<symboltoglyphxref> FontCharacters(const std::vector<symboltoglyphxref>& map)
{
    std::vector<symboltoglyphxref> characters;
    for (const symboltoglyphxref& s : map)
        if (s.Kind == 1)
            characters.push_back(s);
    return characters;
}

} // namespace

TSetDefaultSymbolsForm::TSetDefaultSymbolsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Set Default Symbols for All Charts");
    resize(435, 706);

    Label1 = new QLabel("Symbol and Thread Number", this);
    Label2 = new QLabel("Symbol and Thread Number", this);
    auto draw = [this](OwnerDrawList** list) {
        return [this, list](platform::Canvas& c, int i, const QRect& r, bool) { ListBox1DrawItem(*list, c, i, r); };
    };
    ListBox1 = new OwnerDrawList(ItemHeight, draw(&ListBox1), this);
    ListBox2 = new OwnerDrawList(ItemHeight, draw(&ListBox2), this);
    for (OwnerDrawList* list : {ListBox1, ListBox2}) {
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->OnMouseDown = [this, list](Qt::MouseButton, QPoint p) { ListBox1MouseDown(list, p); };
    }
    AddSymbolButton1 = FlatButton(this, QStyle::SP_FileDialogNewFolder, "Add Symbols");
    DeleteSymbolButton2 = FlatButton(this, QStyle::SP_TrashIcon, "Delete Symbols");
    ResetButton = FlatButton(this, QStyle::SP_BrowserReload, "Factory Reset");
    UndoButton = FlatButton(this, QStyle::SP_ArrowBack, "Undo");
    OKButton = new QPushButton("OK", this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    HelpButton = new QPushButton("Help", this);

    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 1);
    lists->addWidget(ListBox1, 1, 0);
    lists->addWidget(ListBox2, 1, 1);
    auto* tools = new QHBoxLayout;
    for (QToolButton* b : {AddSymbolButton1, DeleteSymbolButton2, ResetButton, UndoButton})
        tools->addWidget(b);
    tools->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {OKButton, CancelButton, HelpButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(tools);
    layout->addLayout(buttons);

    connect(AddSymbolButton1, &QToolButton::clicked, this, [this] { AddSymbolButton1Click(); });
    connect(DeleteSymbolButton2, &QToolButton::clicked, this, [this] { DeleteSymbolButton2Click(); });
    connect(ResetButton, &QToolButton::clicked, this, [this] { ResetButtonClick(); });
    connect(UndoButton, &QToolButton::clicked, this, [this] { UndoButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    FormCreate();
}

void TSetDefaultSymbolsForm::FormCreate()
{
    DragCursor = 10;
    DragCursorHandle = DragCursorFromMask(FirstCursorMask());
    Dragging = false;
    DragSource = -1;
    UndoJournal.clear();
    UndoButton->setEnabled(false);
}

void TSetDefaultSymbolsForm::FillSymbolLists()
{
    for (size_t i = 0; i < Symbols.size(); ++i) {
        ListBox1->addItem(QString::number(i));
        ListBox2->addItem(QString::number(i));
    }
}

void TSetDefaultSymbolsForm::ListBox1DrawItem(OwnerDrawList* list, platform::Canvas& canvas, int index,
                                              const QRect& rect)
{
    canvas.font = platform::FontSpec();
    canvas.font.Colour = Black;
    canvas.brush.Style = platform::BrushStyle::Clear;
    const QString text = "  " + list->item(index)->text();
    canvas.TextOut(rect.left() + rect.height(), rect.top() + (rect.height() - canvas.TextHeight(text)) / 2, text);
    if (index >= 0 && index < int(Symbols.size()))
        DrawSymbolCell(canvas, rect.left(), rect.top(), rect.height(), Symbols[size_t(index)], false, Black, White);
}

void TSetDefaultSymbolsForm::ShowDragCursor(bool shown)
{
    for (QWidget* w : {ListBox1->viewport(), ListBox2->viewport(), static_cast<QWidget*>(this)}) {
        if (shown)
            w->setCursor(DragCursorHandle);
        else
            w->unsetCursor();
    }
}

void TSetDefaultSymbolsForm::ListBox1MouseDown(OwnerDrawList* list, QPoint point)
{
    const int count = int(Symbols.size());
    if (!Dragging) {
        DragSource = list->ItemAt(point);
        if (DragSource >= 0 && DragSource < count) {
            Dragging = true;
            DragCursorHandle = DragCursorFromMask(SymbolCursorMask(Symbols[size_t(DragSource)], Black, White));
            ShowDragCursor(true);
            return;
        }
        DragSource = -1;
        Dragging = false;
        ShowDragCursor(false);
        return;
    }
    // A symbol whose position has gone (deleted since the pick-up) stays picked up.
    if (DragSource < 0 || DragSource >= count)
        return;
    Dragging = false;
    const int target = list->ItemAt(point);
    if (target >= 0 && target < count) {
        UndoJournal.push_back({0, 0, {}});
        UndoJournal.push_back({1, target, Symbols[size_t(target)]});
        UndoJournal.push_back({2, DragSource, Symbols[size_t(DragSource)]});
        std::swap(Symbols[size_t(target)], Symbols[size_t(DragSource)]);
        ListBox1->Repaint();
        ListBox2->Repaint();
        UndoButton->setEnabled(true);
    }
    DragSource = -1;
    ShowDragCursor(false);
}

void TSetDefaultSymbolsForm::RefreshLists()
{
    if (ListBox1->count() == int(Symbols.size())) {
        ListBox1->Repaint();
        ListBox2->Repaint();
        return;
    }
    ListBox1->clear();
    ListBox2->clear();
    FillSymbolLists();
}

void TSetDefaultSymbolsForm::UndoButtonClick()
{
    if (UndoJournal.empty())
        return;
    int i = int(UndoJournal.size()) - 1;
    for (; i >= 0 && UndoJournal[size_t(i)].Action != 0; --i) {
        const undolist& entry = UndoJournal[size_t(i)];
        if (entry.Action == 4) {
            Symbols.resize(size_t(std::max(entry.Index, 0)));
        } else if (entry.Action == 5) {
            const size_t at = size_t(std::clamp(entry.Index, 0, int(Symbols.size())));
            Symbols.insert(Symbols.begin() + std::ptrdiff_t(at), entry.Symbol);
        } else if (entry.Index >= 0 && entry.Index < int(Symbols.size())) {
            Symbols[size_t(entry.Index)] = entry.Symbol;
        }
    }
    UndoJournal.resize(size_t(std::max(i, 0)));
    RefreshLists();
    UndoButton->setEnabled(!UndoJournal.empty());
}

void TSetDefaultSymbolsForm::ResetButtonClick()
{
    const int n = int(Symbols.size());
    UndoJournal.push_back({0, 0, {}});
    for (int i = 0; i < n; ++i)
        UndoJournal.push_back({1, i, Symbols[size_t(i)]});
    UndoJournal.push_back({4, n, {}});
    Symbols = DefaultSymbolMap(602);
    RefreshLists();
    UndoButton->setEnabled(true);
}

void TSetDefaultSymbolsForm::AddSymbolButton1Click()
{
    TAddSymbolForm add(this);
    add.ExistingSymbols = FontCharacters(Symbols);
    add.ShowGlyphGrid();
    if (platform::ShowModal(add) != platform::mrOk)
        return;
    const int n = int(Symbols.size());
    Symbols.insert(Symbols.end(), add.ChosenSymbols.begin(), add.ChosenSymbols.end());
    UndoJournal.push_back({0, 0, {}});
    UndoJournal.push_back({4, n, {}});
    UndoButton->setEnabled(true);
    ListBox1->clear();
    ListBox2->clear();
    FillSymbolLists();
}

void TSetDefaultSymbolsForm::DeleteSymbolButton2Click()
{
    TDeleteSymbolForm remove(this);
    remove.ExistingSymbols = FontCharacters(Symbols);
    remove.ShowGlyphGrid();
    if (platform::ShowModal(remove) != platform::mrOk)
        return;
    UndoJournal.push_back({0, 0, {}});
    for (const symboltoglyphxref& chosen : remove.ChosenSymbols) {
        const auto found = std::find_if(Symbols.begin(), Symbols.end(), [&](const symboltoglyphxref& s) {
            return s.Kind == 1 && s.Glyph == chosen.Glyph && s.FontName == chosen.FontName;
        });
        if (found == Symbols.end())
            continue;
        UndoJournal.push_back({5, int32_t(found - Symbols.begin()), *found});
        Symbols.erase(found);
    }
    UndoButton->setEnabled(true);
    ListBox1->clear();
    ListBox2->clear();
    FillSymbolLists();
}

void TSetDefaultSymbolsForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder()
                           + "\\BackStitch.chm::/symbolxrefformat.html#start");
}
