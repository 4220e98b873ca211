#include "threads/EnterColour.h"
#include "threads/ColourMaths.h"
#include "threads/ColourSwatch.h"
#include "threads/EnterColourOwner.h"
#include "threads/TextHelpers.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/FormControls.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/NameDirection.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace {

using forms::Caption;
using forms::Edit;

constexpr size_t kMaxOptions = 100;

QListWidget* ColourList(QWidget* parent, int x, int y, int w, int h)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(x, y, w, h);
    list->setItemDelegate(new ThreadColourDelegate(13, list));
    list->setToolTip("Double Click to Select Colour");
    return list;
}

void Bevel(QWidget* parent, int y)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    line->setGeometry(8, y, 493, 4);
}

QListWidgetItem* ColourItem(const QString& text, const DMCColourData& c)
{
    auto* item = new QListWidgetItem(text);
    item->setData(ThreadColourDelegate::ColourRole, c.Colour);
    item->setData(ThreadColourDelegate::DarkRole, c.Dark);
    return item;
}

// The first and second integers of a thread number: 310+311 gives 310 and
// 311, B5200 gives 5200 and 0, Ecru 0 and 0.
std::pair<int32_t, int32_t> NumberKey(const std::string& number)
{
    const int32_t first = FirstInteger(number);
    const size_t at = number.find(std::to_string(first));
    const int32_t second = at == std::string::npos ? 0 : FirstInteger(number.substr(at + std::to_string(first).size()));
    return {first, second};
}

bool IsBlendOption(const DMCColourData& c)
{
    return platform::AnsiLowerCase(c.Name).find("blend") != std::string::npos;
}

// Whether `b`, directly after `a`, is out of order.
bool OutOfOrder(int32_t method, const DMCColourData& a, const DMCColourData& b)
{
    switch (method) {
    case 1: {
        const int32_t wholeA = platform::StrToIntDef(a.Number, 0), wholeB = platform::StrToIntDef(b.Number, 0);
        if (wholeA != 0 || wholeB != 0)
            return wholeB < wholeA;
        const std::pair<int32_t, int32_t> none{0, 0};
        const auto keyA = IsBlendOption(a) ? NumberKey(a.Number) : none;
        const auto keyB = IsBlendOption(b) ? NumberKey(b.Number) : none;
        if (keyA == none && keyB == none)
            return NumberTextBefore(b.Number, a.Number);
        return keyB < keyA;
    }
    case 2:
        return NumberKey(b.Number) < NumberKey(a.Number);
    case 3:
        return b.Hue < a.Hue;
    default:
        return false;
    }
}

} // namespace

TEnterColourForm::TEnterColourForm(QWidget* owner, EnterColourOwner& matcher) : QDialog(owner), matcher_(matcher)
{
    setWindowTitle("Enter Colour");
    setWindowFlag(Qt::Tool);
    resize(509, 583);
    // The controls scroll where the screen is too small for the window.
    page_ = platform::ScrollingPage(this);

    headings_[0] = Caption(page_, "Enter RGB values of the Colour Here", 8, 8);
    Caption(page_, "R", 8, 34);
    Red = Edit(page_, 24, 30, 50, "0");
    Caption(page_, "G", 8, 60);
    Green = Edit(page_, 24, 56, 50, "0");
    Caption(page_, "B", 8, 86);
    Blue = Edit(page_, 24, 82, 50, "0");
    RgbSwatch = new ColourSwatch(page_);
    RgbSwatch->setGeometry(88, 30, 74, 74);
    RgbSwatch->SetColour(0);
    headings_[1] = Caption(page_, "Nearest Standard Colour", 180, 8);
    NearestStandardSwatch = new ColourSwatch(page_);
    NearestStandardSwatch->setGeometry(180, 30, 74, 74);
    DMCButton = new QPushButton("Use Colour", page_);
    DMCButton->setGeometry(180, 110, 90, 25);
    headings_[2] = Caption(page_, "Nearest Blended Colour", 340, 8);
    NearestBlendSwatch = new ColourSwatch(page_);
    NearestBlendSwatch->setGeometry(340, 30, 74, 74);
    BlendButton = new QPushButton("Use Blend", page_);
    BlendButton->setGeometry(340, 110, 90, 25);
    Bevel(page_, 146);

    fieldCaptions_[0] = Caption(page_, "Enter Colour Number", 8, 162);
    ColourNumber = Edit(page_, 150, 158, 120);
    fieldCaptions_[1] = Caption(page_, "Enter Colour Name", 8, 190);
    ColourName = Edit(page_, 150, 186, 200);
    OptionListBox = ColourList(page_, 8, 216, 493, 160);
    Bevel(page_, 384);
    Caption(page_, "Currently Used Colours", 8, 394);
    UsedColoursListBox = ColourList(page_, 8, 412, 493, 126);
    CancelButton = new QPushButton("Cancel", page_);
    CancelButton->setGeometry(421, 548, 80, 25);

    for (QLineEdit* e : {Red, Green, Blue})
        connect(e, &QLineEdit::textChanged, this, &TEnterColourForm::RgbEditChange);
    connect(DMCButton, &QPushButton::clicked, this, &TEnterColourForm::DMCButtonClick);
    connect(BlendButton, &QPushButton::clicked, this, &TEnterColourForm::BlendButtonClick);
    NearestStandardSwatch->OnMouseUp = [this](Qt::MouseButton) {
        if (DMCButton->isEnabled())
            DMCButtonClick();
    };
    NearestBlendSwatch->OnMouseUp = [this](Qt::MouseButton) {
        if (BlendButton->isEnabled())
            BlendButtonClick();
    };
    connect(ColourNumber, &QLineEdit::textChanged, this, &TEnterColourForm::ColourNumberChange);
    connect(ColourName, &QLineEdit::textChanged, this, &TEnterColourForm::ColourNameChange);
    connect(OptionListBox, &QListWidget::itemDoubleClicked, this, &TEnterColourForm::OptionListBoxDblClick);
    connect(UsedColoursListBox, &QListWidget::itemDoubleClicked, this,
            &TEnterColourForm::UsedColoursListBoxDblClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}

void TEnterColourForm::FillUsedColoursList()
{
    UsedColoursListBox->clear();
    for (const DMCColourData& c : UsedColours)
        UsedColoursListBox->addItem(
            ColourItem(platform::Isolated(platform::TextFromStored(c.Number)) + " " + platform::TextFromStored(c.Name), c));
}

void TEnterColourForm::ShowNearest(ColourSwatch* swatch, QPushButton* button, bool found, int32_t colour)
{
    // Without a palette to match against the swatch shows the entered colour
    // and cannot be taken.
    swatch->SetColour(colour);
    button->setEnabled(found);
    const rgbvalues c = SplitColour(colour);
    swatch->setToolTip("R:" + QString::number(c.Red) + "  G:" + QString::number(c.Green) +
                       "  B:" + QString::number(c.Blue));
}

void TEnterColourForm::RgbEditChange()
{
    int32_t values[3] = {0, 0, 0};
    QLineEdit* edits[3] = {Red, Green, Blue};
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        if (!platform::TryStrToInt(platform::ToAnsi(edits[i]->text()), v))
            continue;   // stays as typed and counts as 0
        if (v >= 256) {
            edits[i]->setText("255");
            v = 255;
        } else if (v < 0) {
            edits[i]->setText("0");
            v = 0;
        }
        values[i] = v;
    }
    const int32_t colour = MakeColour(values[0], values[1], values[2]);
    RgbSwatch->SetColour(colour);
    const std::optional<int32_t> standard = matcher_.NearestStandardColour(colour);
    ShowNearest(NearestStandardSwatch, DMCButton, standard.has_value(), standard.value_or(colour));
    const std::optional<int32_t> blended = matcher_.NearestStandardOrBlendColour(colour);
    ShowNearest(NearestBlendSwatch, BlendButton, blended.has_value(), blended.value_or(colour));
}

void TEnterColourForm::DMCButtonClick()
{
    UseBlend = false;
    done(platform::mrOk);
}

void TEnterColourForm::BlendButtonClick()
{
    UseBlend = true;
    done(platform::mrOk);
}

template <typename Match>
void TEnterColourForm::Search(Match matches)
{
    Options.clear();
    for (const std::vector<DMCColourData>* list : {&Threads, &Blends})
        for (const DMCColourData& c : *list) {
            if (Options.size() >= kMaxOptions)
                break;
            if (matches(c)) {
                DMCColourData option;
                option.Number = c.Number;
                option.Name = c.Name;
                option.Colour = c.Colour;
                option.Dark = c.Dark;
                option.Count = c.Count;
                option.Red = c.Red;
                option.Green = c.Green;
                option.Blue = c.Blue;
                option.Hue = c.Hue;
                Options.push_back(std::move(option));
            }
        }
    SortOptions();
    OptionListBox->clear();
    for (const DMCColourData& o : Options)
        OptionListBox->addItem(
            ColourItem(platform::Isolated(platform::TextFromStored(o.Number)) + "   " + platform::TextFromStored(o.Name) +
                           platform::FromAnsi("  R:" + std::to_string(o.Red) + " G:" + std::to_string(o.Green) +
                                              " B:" + std::to_string(o.Blue)),
                       o));
}

void TEnterColourForm::ColourNumberChange()
{
    // A number is found by any part of it, typed in any script.
    const QString text = ColourNumber->text();
    Search([&text](const DMCColourData& c) {
        return !text.isEmpty() && platform::TextFromStored(c.Number).contains(text);
    });
}

void TEnterColourForm::ColourNameChange()
{
    // Names are compared as the user reads them, in any script and either case.
    const QString text = ColourName->text().toCaseFolded();
    Search([&text](const DMCColourData& c) {
        return !text.isEmpty() && platform::TextFromStored(c.Name).toCaseFolded().contains(text);
    });
}

void TEnterColourForm::SortOptions()
{
    // Passes that exchange neighbours out of order until one exchanges
    // nothing, so equal entries keep the order in which they were found.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (size_t i = 0; i + 1 < Options.size(); ++i) {
            if (OutOfOrder(SortMethod, Options[i], Options[i + 1])) {
                std::swap(Options[i], Options[i + 1]);
                exchanged = true;
            }
        }
    }
}

void TEnterColourForm::OptionListBoxDblClick()
{
    const int row = OptionListBox->currentRow();
    if (row < 0 || row >= int(Options.size()) || !OptionListBox->item(row)->isSelected())
        return;
    const DMCColourData& option = Options[size_t(row)];
    UseBlend = option.Name.find("Blend") != std::string::npos;
    (UseBlend ? NearestBlendSwatch : NearestStandardSwatch)->SetColour(option.Colour);
    done(platform::mrOk);
}

void TEnterColourForm::UsedColoursListBoxDblClick()
{
    const int row = UsedColoursListBox->currentRow();
    if (row < 0 || row >= int(UsedColours.size()) || !UsedColoursListBox->item(row)->isSelected())
        return;
    UseBlend = row >= UsedThreadCount;
    (UseBlend ? NearestBlendSwatch : NearestStandardSwatch)->SetColour(UsedColours[size_t(row)].Colour);
    done(platform::mrOk);
}

void TEnterColourForm::PlaceColumns()
{
    // Each column starts where it was designed or, in a larger font, a clear
    // gap after the heading and the controls of the column before it, so
    // that the headings never read as one line.
    constexpr int Gap = 16;
    const std::array<std::vector<QWidget*>, 3> columns = {
        std::vector<QWidget*>{headings_[0], RgbSwatch},
        std::vector<QWidget*>{headings_[1], NearestStandardSwatch, DMCButton},
        std::vector<QWidget*>{headings_[2], NearestBlendSwatch, BlendButton}};
    const int designed[3] = {8, 180, 340};
    // Columns a screen too narrow for them put below one another keep their places.
    const bool inOneRow = headings_[1]->y() == headings_[0]->y() && headings_[2]->y() == headings_[0]->y();
    int right = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const int left = std::max(designed[c], c == 0 ? 0 : right + Gap);
        for (QWidget* w : columns[c]) {
            if (c > 0 && inOneRow)
                w->move(left, w->y());
            const int width = qobject_cast<QLabel*>(w) ? w->sizeHint().width() : w->width();
            right = std::max(right, w->x() + width);
        }
    }
    // The page is wide enough for the last column's heading. Where the
    // screen has no room for that, the window's fitting puts the columns
    // that do not fit below the others, each heading over its column (beside
    // the scroll bar down the page): a page scrolled sideways hides the ends
    // of the headings.
    if (right + 8 > page_->width())
        page_->resize(right + 8, page_->height());
}

void TEnterColourForm::PlaceFields()
{
    // The number and name fields stand in one column, clear of the longer of
    // their captions (once the fitting has kept each caption level with its field).
    constexpr int CaptionGap = 8;
    int fieldLeft = std::max(ColourNumber->x(), ColourName->x());
    for (const QLabel* caption : fieldCaptions_)
        fieldLeft = std::max(fieldLeft, caption->x() + caption->sizeHint().width() + CaptionGap);
    int right = 0;
    for (QLineEdit* field : {ColourNumber, ColourName}) {
        field->move(fieldLeft, field->y());
        right = std::max(right, field->geometry().right() + 1);
    }
    if (right + 8 > page_->width()) {
        page_->resize(right + 8, page_->height());
        platform::GrowWindowToContent(this);
    }
}

void TEnterColourForm::setVisible(bool visible)
{
    // The columns are placed in the font shown before the window is fitted
    // to the screen as it shows.
    if (visible && !isVisible()) {
        ensurePolished();
        for (QWidget* w : findChildren<QWidget*>())
            w->ensurePolished();
        PlaceColumns();
    }
    QDialog::setVisible(visible);
}

void TEnterColourForm::showEvent(QShowEvent* event)
{
    PlaceFields();
    QDialog::showEvent(event);
}
