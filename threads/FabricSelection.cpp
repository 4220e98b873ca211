#include "threads/FabricSelection.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/AnsiField.h"
#include "platform/AppFolder.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/FitControls.h"
#include "platform/FitToText.h"
#include "platform/FormControls.h"
#include "platform/InputFile.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "platform/TextLines.h"
#include "threads/ColourMaths.h"
#include "threads/ColourSwatch.h"
#include "threads/FabricFile.h"
#include "threads/FlossRangeFile.h"
#include "threads/ThreadCatalogue.h"
#include "threads/ThreadColourDelegate.h"
#include "threads/ThreadTextBoxes.h"
#include "platform/ErrorText.h"
#include "platform/PathText.h"
#include "platform/NameDirection.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

using forms::Button;
using forms::Caption;
using forms::Edit;

QString ColourText(const DMCColourData& c)
{
    return platform::Isolated(platform::TextFromStored(c.Number)) + "  " + platform::TextFromStored(c.Name) +
           "  R:" + QString::number(c.Red) + "  G:" + QString::number(c.Green) + "  B:" + QString::number(c.Blue);
}

ColourSwatch* Swatch(QWidget* parent, int x, int y, int w, int h)
{
    auto* swatch = new ColourSwatch(parent);
    swatch->setGeometry(x, y, w, h);
    return swatch;
}

void Bevel(QWidget* parent, int x, int y, int w, int h)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(x, y, w, h);
    frame->lower();
}

// Widens the column of a hand-placed window that ends at `edge` by `by`
// pixels: what stands right of it moves along, what spans it grows.
void WidenColumn(QWidget* window, int edge, int by)
{
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        if (w->x() >= edge)
            w->move(w->x() + by, w->y());
        else if (w->geometry().right() + 1 >= edge)
            w->resize(w->width() + by, w->height());
    }
}

// Deepens the row of a hand-placed window that ends at `edge` by `by`
// pixels: what stands below it moves down, what spans it grows.
void DeepenRow(QWidget* window, int edge, int by)
{
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        if (w->y() >= edge)
            w->move(w->x(), w->y() + by);
        else if (w->geometry().bottom() + 1 >= edge)
            w->resize(w->width(), w->height() + by);
    }
}

// The height a list needs to show all its rows without a scroll bar, counted
// no further than `enough`.
int ListHeightFor(const QListWidget* list, int enough)
{
    int height = 2 * list->frameWidth();
    for (int row = 0; row < list->count() && height < enough; ++row)
        height += list->sizeHintForRow(row);
    return height;
}

// The rows in their colours, the chosen one framed: outside in the
// selection colour, inside in the colour of the row's text, so that the
// frame shows on any colour, the selection colour's own included.
class ChosenRowDelegate : public ThreadColourDelegate {
public:
    using ThreadColourDelegate::ThreadColourDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ThreadColourDelegate::paint(painter, option, index);
        if (!(option.state & QStyle::State_Selected))
            return;
        const QColor inner = QColor::fromRgb(platform::toQRgb(
            TextColourOn(index.data(ColourRole).toInt(), index.data(DarkRole).toBool())));
        const auto frame = [painter](const QRect& r, int width, const QColor& colour) {
            painter->fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
            painter->fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
            painter->fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
            painter->fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
        };
        frame(option.rect, 2, option.palette.color(QPalette::Active, QPalette::Highlight));
        frame(option.rect.adjusted(2, 2, -2, -2), 1, inner);
    }
};

// The text's integer value, or false when it is not one.
bool IntegerOf(const QString& text, int& value)
{
    return platform::TryStrToInt(platform::ToAnsi(text), value);
}

} // namespace

TFabricSelectionForm::TFabricSelectionForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Select Fabric Colour Using One Method Below");
    setFixedSize(790, 322);

    Bevel(this, 4, 4, 389, 150);
    Bevel(this, 397, 4, 389, 150);
    Bevel(this, 4, 158, 389, 122);
    Bevel(this, 397, 158, 389, 122);

    Caption(this, "Current Fabric Colours", 12, 8);
    FabricListBox = new QListWidget(this);
    FabricListBox->setGeometry(12, 26, 270, 120);
    FabricListBox->setItemDelegate(new ChosenRowDelegate(13, FabricListBox));
    FabricSwatch = Swatch(this, 292, 26, 90, 60);
    UseColourButton = Button(this, "Use Colour", 297, 112, 80);

    Caption(this, "Current Thread Colours", 405, 8);
    ThreadListBox = new QListWidget(this);
    ThreadListBox->setGeometry(405, 26, 270, 120);
    ThreadListBox->setItemDelegate(new ChosenRowDelegate(13, ThreadListBox));
    ThreadSwatch = Swatch(this, 685, 26, 90, 60);
    UseThreadButton = Button(this, "Use Colour", 690, 112, 80);

    Caption(this, "Enter RGB values of the Colour Here to search for Thread Colours", 12, 162);
    Caption(this, "R", 12, 190);
    Red = Edit(this, 26, 186, 40, "0");
    Caption(this, "G", 74, 190);
    Green = Edit(this, 88, 186, 40, "0");
    Caption(this, "B", 136, 190);
    Blue = Edit(this, 150, 186, 40, "0");
    SearchSwatch = Swatch(this, 200, 186, 60, 50);
    ActualCaption = Caption(this, "Actual RGB", 202, 240);
    NearestThreadSwatch = Swatch(this, 268, 186, 60, 50);
    NearestCaption = Caption(this, "Nearest Thread", 264, 240);
    DMCButton = Button(this, "Use Colour", 12, 220, 80);

    Caption(this, "Enter New Fabric Colour ", 405, 162);
    Caption(this, "New Colour Number (Optional)", 405, 186);
    ColourNumber = Edit(this, 590, 182, 110);
    Caption(this, "New Colour Name (Useful)", 405, 212);
    ColourName = Edit(this, 590, 208, 110);
    // A number and a name may be in any script, kept as a thread's are.
    platform::LimitToStoredField(ColourNumber, ThreadTextLength);
    platform::LimitToStoredField(ColourName, ThreadTextLength);
    Caption(this, "R", 405, 244);
    NewRed = Edit(this, 419, 240, 40, "0");
    Caption(this, "G", 467, 244);
    NewGreen = Edit(this, 481, 240, 40, "0");
    Caption(this, "B", 529, 244);
    NewBlue = Edit(this, 543, 240, 40, "0");
    NewColourSwatch = Swatch(this, 710, 182, 68, 40);
    UseNewColourButton = Button(this, "Use Colour", 600, 250, 84);
    AddColourButton = Button(this, "Add Colour", 690, 250, 84);
    AddColourButton->setToolTip("Add Colour to Current List of Fabrics and Use Colour");

    CancelButton = Button(this, "Cancel", 12, 290, 80);
    CurrentFabricSwatch = Swatch(this, 350, 288, 90, 28);
    CurrentFabricSwatch->setToolTip("Current Fabric Colour, Click to Use");
    HelpButton = Button(this, "Help", 698, 290, 80);

    // The current item is the choice, reached by a click or by the keys.
    connect(FabricListBox, &QListWidget::currentRowChanged, this, &TFabricSelectionForm::FabricListBoxDblClick);
    connect(ThreadListBox, &QListWidget::currentRowChanged, this, &TFabricSelectionForm::ThreadListBoxDblClick);
    for (QLineEdit* e : {Red, Green, Blue})
        connect(e, &QLineEdit::textChanged, this, &TFabricSelectionForm::SearchColourChange);
    // A comma would split the fabric's line in the fabric file: it becomes a
    // blank as it is typed, as in the range editor, before the swatch's hint shows it.
    for (QLineEdit* e : {ColourNumber, ColourName})
        connect(e, &QLineEdit::textChanged, e, [e] { BlankCommas(e); });
    for (QLineEdit* e : {NewRed, NewGreen, NewBlue, ColourNumber, ColourName})
        connect(e, &QLineEdit::textChanged, this, &TFabricSelectionForm::NewColourChange);
    SearchSwatch->OnMouseUp = [this](Qt::MouseButton) { SearchSwatchMouseUp(); };
    NewColourSwatch->OnMouseUp = [this](Qt::MouseButton) { NewColourSwatchMouseUp(); };
    CurrentFabricSwatch->OnMouseUp = [this](Qt::MouseButton) { CurrentFabricSwatchMouseUp(); };
    connect(UseColourButton, &QPushButton::clicked, this, &TFabricSelectionForm::UseColourButtonClick);
    connect(UseThreadButton, &QPushButton::clicked, this, &TFabricSelectionForm::UseThreadButtonClick);
    connect(DMCButton, &QPushButton::clicked, this, &TFabricSelectionForm::DMCButtonClick);
    connect(UseNewColourButton, &QPushButton::clicked, this, &TFabricSelectionForm::UseNewColourButtonClick);
    connect(AddColourButton, &QPushButton::clicked, this, &TFabricSelectionForm::AddColourButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    connect(HelpButton, &QPushButton::clicked, this, &TFabricSelectionForm::HelpButtonClick);
}

void TFabricSelectionForm::LoadFabricColours()
{
    Fabrics.clear();
    std::vector<std::string> lines;
    QString problem;
    try {
        if (!ThreadCatalogue::ReadFabricFileLines(lines))
            problem = "Background Fabric Colour List (background.csv) not found in the application directory";
    } catch (const platform::FileError& e) {
        // A file that is there but was refused says why (too large, unreadable).
        problem = platform::ErrorText(e);
    }
    if (!problem.isEmpty()) {
        platform::MessageBox(problem, "Error", platform::MB_OKCANCEL | platform::MB_ICONERROR);
    } else {
        for (const std::string& line : lines) {
            if (!line.empty() && line[0] == '#')
                continue;
            // Dark only when the file's colour and the thread it snaps to are both dark.
            const bool fileDark = ReadFabricLine(line, {}).Dark;
            DMCColourData fabric = ReadFabricLine(line, Threads);
            fabric.Dark = fabric.Dark && fileDark;
            Fabrics.push_back(fabric);
        }
    }
    fillList(FabricListBox, Fabrics);
    fillList(ThreadListBox, Threads);
    WidenListsToTheirLines();
    DeepenListsToTheirRows();

    // A list without entries leaves its panel without a choice.
    UseColourButton->setEnabled(!Fabrics.empty());
    UseThreadButton->setEnabled(!Threads.empty());
    DMCButton->setEnabled(!Threads.empty());

    FabricIndex = 0;
    if (!Fabrics.empty()) {
        FabricListBox->setCurrentRow(0);
        FabricListBoxDblClick();
    }
    SearchColourChange();
    ThreadIndex = 0;
    if (!Threads.empty()) {
        ThreadListBox->setCurrentRow(0);
        ThreadListBoxDblClick();
    }
    NewColourChange();
    CurrentFabricSwatch->SetColour(SelectedColour.Colour);
}

void TFabricSelectionForm::CentreCaptionsUnderSwatches()
{
    // Each swatch's caption stands centred under it, in the desktop's font;
    // the second swatch moves right until the two captions keep a gap of
    // some blanks (one would read the two as one caption).
    // (Polished first: a style sheet gives the captions their fonts.)
    ensurePolished();
    for (QWidget* caption : {static_cast<QWidget*>(ActualCaption), static_cast<QWidget*>(NearestCaption)})
        caption->ensurePolished();
    const auto fit = [](QWidget* caption, const QWidget* swatch) {
        caption->resize(caption->sizeHint().width(), caption->height());
        caption->move(swatch->geometry().center().x() + 1 - caption->width() / 2, caption->y());
    };
    fit(ActualCaption, SearchSwatch);
    fit(NearestCaption, NearestThreadSwatch);
    const int lacking = ActualCaption->geometry().right() + 1 + 2 * platform::CaptionGap(ActualCaption) -
                        NearestCaption->x();
    if (lacking > 0) {
        NearestThreadSwatch->move(NearestThreadSwatch->x() + lacking, NearestThreadSwatch->y());
        NearestCaption->move(NearestCaption->x() + lacking, NearestCaption->y());
    }
}

void TFabricSelectionForm::WidenListsToTheirLines()
{
    // Each list shows its longest line whole, its panel and the window
    // growing, as far as the screen has room: the rest ends in "…" with the
    // whole line as its tip, never behind a sideways scroll bar. The room
    // counts after the captions have grown to their texts in the desktop's
    // font: the buttons beside the lists keep their captions whole.
    CentreCaptionsUnderSwatches();
    const QSize fitted = platform::FitControls(this, true).needs;
    const int available = platform::RoomForWindow(this).width();
    int room = available - std::max(width(), fitted.width());
    const bool stacked = room < 0;
    // A screen too narrow for the panels side by side has the window stack
    // them on a page that scrolls down: each list then fills the width its
    // panel has to the window's edge, past the page's scroll bar (no blank
    // band beside the stacked panels), its panel taking that width too.
    // (The page keeps a margin each side of its controls, of up to 8 pixels.)
    const int stackedRoom = available - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) - 2 - 16;
    const auto panelOf = [this](const QWidget* list) -> QWidget* {
        QWidget* panel = nullptr;
        for (QFrame* frame : findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
            if (frame->metaObject() == &QFrame::staticMetaObject && frame->geometry().contains(list->geometry()))
                panel = frame;
        return panel;
    };
    const auto inside = [this](const QWidget* panel) {
        std::vector<QWidget*> controls;
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child);
                w && w != panel && !w->isWindow() && panel->geometry().contains(w->geometry()))
                controls.push_back(w);
        return controls;
    };
    const auto extentOf = [](const std::vector<QWidget*>& controls) {
        QRect extent;
        for (const QWidget* w : controls)
            extent |= w->geometry();
        return extent;
    };
    // What each panel has blank right of its controls (its captions grown,
    // a panel below in the same column may have widened it).
    const auto blankIn = [&](const QWidget* panel) {
        return std::max(0, panel->geometry().right() - 8 - extentOf(inside(panel)).right());
    };
    int needs[2] = {};
    for (int i = 0; i < 2; ++i) {
        QListWidget* const list = i == 0 ? FabricListBox : ThreadListBox;
        needs[i] = std::max(0, ThreadColourDelegate::ListWidthFor(list) - list->width());
        // Side by side, a list first takes what its panel has blank beside
        // its swatch and button, these moving along, the window keeping its width.
        QWidget* const panel = stacked ? nullptr : panelOf(list);
        const int by = panel ? std::min(needs[i], blankIn(panel)) : 0;
        if (by == 0)
            continue;
        const int listRight = list->geometry().right();
        for (QWidget* w : inside(panel))
            if (w->x() > listRight)
                w->move(w->x() + by, w->y());
        list->resize(list->width() + by, list->height());
        needs[i] -= by;
    }
    // Where the window has the width for the panels side by side they stay
    // so, the two lists sharing the room the screen leaves: the list that
    // needs less takes up to half of it, the other the rest (a line longer
    // than its list ends in "…"). Stacked on a page that scrolls down, the
    // lists would leave the width beside them blank and hide the controls
    // below them.
    int shares[2] = {needs[0], needs[1]};
    if (!stacked && needs[0] + needs[1] > room) {
        const int less = needs[0] <= needs[1] ? 0 : 1;
        shares[less] = std::min(needs[less], room / 2);
        shares[1 - less] = room - shares[less];
    }
    // The search's swatches and their captions stand where they are, as
    // large: the fabric list's column ends within their row, and widening it
    // would move or widen a swatch away from its caption.
    QWidget* const search[] = {SearchSwatch, ActualCaption, NearestThreadSwatch, NearestCaption};
    QRect searchAt[std::size(search)];
    for (size_t i = 0; i < std::size(search); ++i)
        searchAt[i] = search[i]->geometry();
    for (int i = 0; i < 2; ++i) {
        QListWidget* const list = i == 0 ? FabricListBox : ThreadListBox;
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QWidget* const panel = stacked ? panelOf(list) : nullptr;
        if (!panel) {
            const int by = std::clamp(shares[i], 0, std::max(room, 0));
            if (by == 0)
                continue;
            WidenColumn(this, list->geometry().right() + 1, by);
            room -= by;
            setFixedSize(width() + by, height());
            continue;
        }
        // Stacked: the list widens within its panel, what stands right of it
        // there moving along; the panel, and what stands right of it, move
        // only by what its controls then lack.
        const std::vector<QWidget*> controls = inside(panel);
        const int slack = std::max(0, panel->geometry().right() - 8 - extentOf(controls).right());
        const int by = std::max(stackedRoom - panel->width() + slack, 0);
        if (by == 0)
            continue;
        const int edge = panel->geometry().right() + 1;
        std::vector<QWidget*> beyond;   // what stands right of the panel
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w->x() >= edge)
                beyond.push_back(w);
        const int listRight = list->geometry().right();
        for (QWidget* w : controls)
            if (w->x() > listRight)
                w->move(w->x() + by, w->y());
        list->resize(list->width() + by, list->height());
        const int grows = std::max(0, extentOf(controls).right() + 8 - panel->geometry().right());
        if (grows == 0)
            continue;
        panel->resize(panel->width() + grows, panel->height());
        for (QWidget* w : beyond)
            w->move(w->x() + grows, w->y());
        setFixedSize(width() + grows, height());
    }
    for (size_t i = 0; i < std::size(search); ++i)
        search[i]->setGeometry(searchAt[i]);
    // Side by side, the dialog's own row keeps its design across the
    // widened panels: Cancel at its start, Help at its end under the
    // panels' right edge, the current fabric's swatch amid them.
    if (stacked)
        return;
    int left = width(), right = 0;
    for (const QFrame* frame : findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
        if (frame->metaObject() == &QFrame::staticMetaObject) {
            left = std::min(left, frame->x());
            right = std::max(right, frame->geometry().right() + 1);
        }
    HelpButton->move(right - 8 - HelpButton->width(), HelpButton->y());
    CurrentFabricSwatch->move((left + right) / 2 - CurrentFabricSwatch->width() / 2, CurrentFabricSwatch->y());
}

void TFabricSelectionForm::DeepenListsToTheirRows()
{
    // Both lists, side by side, show all their rows, their panels and the
    // window growing downwards where the screen has room: the window grows
    // to no more than two thirds of the screen's height, leaving room for its
    // captions to grow in the desktop's font. A longer list scrolls.
    const int tallest = platform::RoomForWindow(this).height() * 2 / 3;
    const int room = tallest - height();
    if (room <= 0)
        return;
    int need = 0;
    for (QListWidget* list : {FabricListBox, ThreadListBox})
        need = std::max(need, ListHeightFor(list, list->height() + room) - list->height());
    const int by = std::min(need, room);
    if (by <= 0)
        return;
    DeepenRow(this, FabricListBox->geometry().bottom() + 1, by);
    setFixedSize(width(), height() + by);
}

void TFabricSelectionForm::fillList(QListWidget* list, const std::vector<DMCColourData>& colours)
{
    list->clear();
    for (const DMCColourData& c : colours) {
        auto* item = new QListWidgetItem("  " + ColourText(c), list);
        item->setData(ThreadColourDelegate::ColourRole, c.Colour);
        item->setData(ThreadColourDelegate::DarkRole, c.Dark);
        item->setToolTip(ColourText(c));
    }
}

void TFabricSelectionForm::showListChoice(QListWidget* list, const std::vector<DMCColourData>& colours,
                                          ColourSwatch* swatch, QPushButton* button, int32_t& index)
{
    const int row = list->currentRow();
    if (row < 0 || row >= int(colours.size()))
        return;
    const DMCColourData& c = colours[row];
    swatch->SetColour(c.Colour);
    swatch->setToolTip(ColourText(c));
    index = row;
    button->setToolTip("Use Colour: " + swatch->toolTip());
}

void TFabricSelectionForm::FabricListBoxDblClick()
{
    showListChoice(FabricListBox, Fabrics, FabricSwatch, UseColourButton, FabricIndex);
}

void TFabricSelectionForm::ThreadListBoxDblClick()
{
    showListChoice(ThreadListBox, Threads, ThreadSwatch, UseThreadButton, ThreadIndex);
}

void TFabricSelectionForm::SearchColourChange()
{
    int values[3] = {0, 0, 0};
    {
        const QSignalBlocker r(Red), g(Green), b(Blue);
        QLineEdit* edits[3] = {Red, Green, Blue};
        for (int i = 0; i < 3; ++i) {
            int v = 0;
            if (!IntegerOf(edits[i]->text(), v))
                continue;   // not a whole number: left as typed, counts as 0
            if (v > 255) {
                edits[i]->setText("255");
                v = 255;
            } else if (v < 0) {
                edits[i]->setText("0");
                v = 0;
            }
            values[i] = v;
        }
    }
    SearchSwatch->SetColour(MakeColour(values[0], values[1], values[2]));
    if (Threads.empty())
        return;
    const int32_t d = divisions();
    int32_t q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = int32_t(RoundToDigits(0, double(values[i]) * d / 255.0) * 255 / d);
    int64_t best = 0;
    int32_t winner = 0;
    for (size_t i = 0; i < Threads.size(); ++i) {
        const int64_t dr = q[0] - Threads[i].Red, dg = q[1] - Threads[i].Green, db = q[2] - Threads[i].Blue;
        const int64_t dist = dr * dr + dg * dg + db * db;
        if (i == 0 || dist < best) {
            best = dist;
            winner = int32_t(i);
        }
    }
    NearestThreadSwatch->SetColour(Threads[winner].Colour);
    NearestThreadSwatch->setToolTip(ColourText(Threads[winner]));
    NearestThreadIndex = winner;
    DMCButton->setToolTip("Use Colour: " + NearestThreadSwatch->toolTip());
}

int32_t TFabricSelectionForm::channel(const QLineEdit* edit) const
{
    int v = 0;
    return IntegerOf(edit->text(), v) ? v : 0;
}

void TFabricSelectionForm::NewColourChange()
{
    {
        const QSignalBlocker r(NewRed), g(NewGreen), b(NewBlue);
        for (QLineEdit* e : {NewRed, NewGreen, NewBlue}) {
            int v = 0;
            if (!IntegerOf(e->text(), v))
                v = 0;
            if (e->text() != QString::number(v)) {
                e->setText(QString());
                continue;
            }
            if (v > 255)
                e->setText("255");
            else if (v < 0)
                e->setText("0");
        }
    }
    NewColourSwatch->SetColour(MakeColour(channel(NewRed), channel(NewGreen), channel(NewBlue)));
    NewColourSwatch->setToolTip(platform::Isolated(ColourNumber->text()) + "  " + ColourName->text() +
                                "  R:" + NewRed->text() + "  G:" + NewGreen->text() + "  B:" + NewBlue->text());
    UseNewColourButton->setToolTip("Use Colour: " + NewColourSwatch->toolTip());
}

void TFabricSelectionForm::SearchSwatchMouseUp()
{
    int32_t colour = SearchSwatch->Colour();
    if (!platform::Dialogs().PickColour(colour))
        return;
    const rgbvalues c = SplitColour(colour);
    {
        const QSignalBlocker r(Red), g(Green), b(Blue);
        Red->setText(QString::number(c.Red));
        Green->setText(QString::number(c.Green));
        Blue->setText(QString::number(c.Blue));
    }
    SearchColourChange();
}

void TFabricSelectionForm::NewColourSwatchMouseUp()
{
    int32_t colour = NewColourSwatch->Colour();
    if (!platform::Dialogs().PickColour(colour))
        return;
    const rgbvalues c = SplitColour(colour);
    {
        const QSignalBlocker r(NewRed), g(NewGreen), b(NewBlue);
        NewRed->setText(QString::number(c.Red));
        NewGreen->setText(QString::number(c.Green));
        NewBlue->setText(QString::number(c.Blue));
    }
    NewColourChange();
}

void TFabricSelectionForm::CurrentFabricSwatchMouseUp()
{
    done(platform::mrOk);
}

void TFabricSelectionForm::UseColourButtonClick()
{
    if (FabricIndex < 0 || FabricIndex >= int32_t(Fabrics.size()))
        return;
    SelectedColour = Fabrics[FabricIndex];
    done(platform::mrOk);
}

void TFabricSelectionForm::UseThreadButtonClick()
{
    if (ThreadIndex < 0 || ThreadIndex >= int32_t(Threads.size()))
        return;
    SelectedColour = Threads[ThreadIndex];
    done(platform::mrOk);
}

void TFabricSelectionForm::DMCButtonClick()
{
    if (NearestThreadIndex < 0 || NearestThreadIndex >= int32_t(Threads.size()))
        return;
    SelectedColour = Threads[NearestThreadIndex];
    done(platform::mrOk);
}

void TFabricSelectionForm::takeNewColour()
{
    const int32_t r = channel(NewRed), g = channel(NewGreen), b = channel(NewBlue);
    // The number without the blanks around it, as the range editor takes a thread's.
    SelectedColour.Number = platform::StoredText(ColourNumber->text().trimmed());
    SelectedColour.Name = platform::StoredText(ColourName->text());
    SelectedColour.Colour = NewColourSwatch->Colour();
    SelectedColour.Red = r;
    SelectedColour.Green = g;
    SelectedColour.Blue = b;
    SelectedColour.Dark = IsDarkColour(r, g, b);
    const hsvvalues hsv = RGBToHSV(r, g, b);
    SelectedColour.Hue = hsv.Hue;
    SelectedColour.Saturation = hsv.Saturation;
    SelectedColour.Value = hsv.Value;
}

// The number of a colour only used, not written to the fabric file, is
// optional, as its caption says.
void TFabricSelectionForm::UseNewColourButtonClick()
{
    takeNewColour();
    done(platform::mrOk);
}

void TFabricSelectionForm::AddColourButtonClick()
{
    if (ThreadNumberRefused(ColourNumber->text()))
        return;
    takeNewColour();
    try {
        AppendFabricColour(ThreadCatalogue::FabricFileForChanges(), ColourNumber->text().trimmed(),
                           ColourName->text(), SelectedColour.Red, SelectedColour.Green, SelectedColour.Blue);
    } catch (const platform::FileError& e) {
        // The colour is still chosen; only the file could not take it.
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
    }
    done(platform::mrOk);
}

void TFabricSelectionForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/fabricselection.html#start");
}
