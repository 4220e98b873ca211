/*
 * Lets the user edit four page margins, kept in Printout in millimetres whatever unit is shown.
 * Each edit's change goes through TopChange, which snapshots Printout, stores the new value and
 * redraws the preview; reset, undo and unit changes go the other way, altering Printout and then
 * calling ShowMargins to rewrite the edits with their signals blocked. OK closes the dialog only
 * after MarginsWithinBounds and then MarginsLeaveRoom accept the margins.
 */
#include "document/MarginSet.h"
#include "document/PagePicture.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "threads/PictureView.h"
#include "threads/TextHelpers.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {
// The coordinates in the constructor and the offsets in resizeEvent are laid out for this size, so
// a change here means moving them too.
constexpr int DesignWidth = 406;
constexpr int DesignHeight = 408;

// Millimetres per unit shown and the decimals shown: inches for 1, centimetres otherwise.
double UnitFactor(int32_t units)
{
    return units == 1 ? 25.4 : 10;
}

int UnitDecimals(int32_t units)
{
    // One step of the last decimal is 0.0254 mm in inches and 0.1 mm in centimetres.
    return units == 1 ? 3 : 2;
}
} // namespace

// Stops at the first margin that fails, so later ones wait for the next call. The text only has to
// read as a number; the range is tested on Millimetres, which can hold more digits than the edit
// shows.
bool MarginsWithinBounds(std::initializer_list<MarginEntry> margins, double unitFactor, int decimals,
                         const char* unitName)
{
    const auto shown = [&](double millimetres) {
        return platform::FromAnsi(FloatToFixed(decimals, millimetres / unitFactor));
    };
    for (const MarginEntry& m : margins) {
        double typed = 0;
        const bool number = platform::TryStrToFloatAny(platform::ToAnsi(m.Edit->text().trimmed()), typed);
        if (number && bounds::Margin.Holds(m.Millimetres))
            continue;
        // The margin taken is the one the edit shows, whatever the edit's
        // change would make of its rounded text.
        m.Millimetres = std::clamp(m.Millimetres, 0.0, bounds::Margin.High);
        {
            // Unblocked, the new text would run TopChange, which adds an undo step and takes the
            // margin from the rounded text: 10 mm shows as 0.394 inches and would come back as
            // 10.0076 mm.
            const QSignalBlocker quiet(m.Edit);
            m.Edit->setText(shown(m.Millimetres));
        }
        // A text that is no number, typed in centimetres, has already been taken as 60 mm by
        // TopChange; that value, clamped, is the one reported here.
        const QString rule = number ? QString("The %1 must be from 0 to %2 %3: no paper is larger. It is set to %4.")
                                    : QString("The %1 must be a number from 0 to %2 %3. It is set to %4.");
        platform::MessageBox(rule.arg(m.Name)
                                 .arg(shown(bounds::Margin.High))
                                 .arg(unitName)
                                 .arg(shown(m.Millimetres)),
                             m.Edit->window()->windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
        m.Edit->setFocus();
        m.Edit->selectAll();
        return false;
    }
    return true;
}

bool MarginsLeaveRoom(const QString& problem, QLineEdit* edit)
{
    if (problem.isEmpty())
        return true;
    platform::MessageBox(problem + "\n\nPlease choose smaller margins.", edit->window()->windowTitle(),
                         platform::MB_OK | platform::MB_ICONERROR);
    edit->setFocus();
    edit->selectAll();
    return false;
}

TMarginSetForm::TMarginSetForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Set Page Margins");
    setFont(platform::FormFont("MS Sans Serif"));
    resize(DesignWidth, DesignHeight);

    PagePreview = new PictureView(this);
    PagePreview->setGeometry(32, 32, 194, 290);
    struct EditPlace {
        const char* Caption;
        QLineEdit** Edit;
        int Top;
        int Tag;
    };
    // The tags choose the margin in TopChange's switch, where 0 falls to the default case, so both
    // lists must change together.
    const EditPlace edits[] = {{"Top Margin", &Top, 32, 0},
                               {"Bottom Margin", &Bottom, 80, 1},
                               {"Left Margin", &Left, 144, 2},
                               {"Right Margin", &Right, 192, 3}};
    for (const EditPlace& e : edits) {
        auto* label = new QLabel(e.Caption, this);
        label->setGeometry(256, e.Top, 121, 16);
        auto* edit = new QLineEdit(this);
        edit->setGeometry(256, e.Top + 16, 121, 21);
        edit->setProperty("tag", e.Tag);
        *e.Edit = edit;
        rightColumn_.push_back(label);
        rightColumn_.push_back(edit);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { TopChange(edit); });
    }
    auto* unitsLabel = new QLabel("Units", this);
    unitsLabel->setGeometry(256, 248, 121, 16);
    Units = new QComboBox(this);
    Units->addItems({"cm", "inches"});
    Units->setGeometry(256, 264, 121, 21);
    ResetButton = new QToolButton(this);
    ResetButton->setAutoRaise(true);
    ResetButton->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    ResetButton->setToolTip("Reset the margins to 0");
    ResetButton->setGeometry(256, 312, 25, 25);
    UndoButton = new QToolButton(this);
    UndoButton->setAutoRaise(true);
    UndoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    UndoButton->setToolTip("Undo");
    UndoButton->setGeometry(352, 312, 25, 25);
    rightColumn_.insert(rightColumn_.end(), {unitsLabel, Units, ResetButton, UndoButton});

    OKButton = new QPushButton("OK", this);
    HelpButton = new QPushButton("Help", this);
    CancelButton = new QPushButton("Cancel", this);
    OKButton->setDefault(true);

    // The activated signal comes only from a choice by the user, so ShowMargins can set the index
    // without calling UnitsChange again.
    connect(Units, &QComboBox::activated, this, &TMarginSetForm::UnitsChange);
    connect(ResetButton, &QToolButton::clicked, this, &TMarginSetForm::ResetButtonClick);
    connect(UndoButton, &QToolButton::clicked, this, &TMarginSetForm::UndoButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TMarginSetForm::HelpButtonClick);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        const int32_t units = Printout.DisplayUnits;
        if (!MarginsWithinBounds({{"top margin", Printout.TopMargin, Top},
                                  {"bottom margin", Printout.BottomMargin, Bottom},
                                  {"left margin", Printout.LeftMargin, Left},
                                  {"right margin", Printout.RightMargin, Right}},
                                 UnitFactor(units), UnitDecimals(units), units == 1 ? "inches" : "cm")) {
            // The margin was corrected with the edit's signals blocked, so nothing else has
            // redrawn the picture.
            DrawMarginPreview();   // the margin taken
            return;
        }
        // The paper check comes second, so MarginProblem is only asked about margins already
        // within bounds. With no callback set, the empty string lets the dialog close.
        if (MarginsLeaveRoom(MarginProblem ? MarginProblem(Printout) : QString(), Top))
            done(platform::mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });

    FormCreate();
}

TMarginSetForm::~TMarginSetForm() = default;

// Escape and the window's close button arrive here and so end with the same result as the Cancel
// button. Printout keeps its edits either way; the result tells the caller whether to take them.
void TMarginSetForm::reject()
{
    done(platform::mrCancel);
}

// Qt also sends this event before the dialog is first shown, so a Printout assigned after
// construction reaches the edits through the ShowMargins call at the end. All the widgets must
// exist by then.
void TMarginSetForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The picture is anchored on all sides; the right column keeps its
    // distance from the right edge, the buttons theirs from the bottom corners.
    const int dw = width() - DesignWidth;
    const int dh = height() - DesignHeight;
    PagePreview->setGeometry(32, 32, std::max(194 + dw, 16), std::max(290 + dh, 16));
    const int columnLeft = 256 + dw;
    // Only x changes, since the column stays at its height. In a dialog 506 wide, dw is 100: the
    // column starts at 356 and the Undo button at 452.
    for (QWidget* w : rightColumn_)
        w->move(w == UndoButton ? columnLeft + 96 : columnLeft, w->y());
    OKButton->setGeometry(32, 353 + dh, 75, 25);
    HelpButton->setGeometry(144, 353 + dh, 75, 25);
    CancelButton->setGeometry(300 + dw, 353 + dh, 75, 25);
    ShowMargins();
}

void TMarginSetForm::FormCreate()
{
    Printout.TopMargin = Printout.BottomMargin = Printout.LeftMargin = Printout.RightMargin = 0;
    Printout.DisplayUnits = 0;
}

void TMarginSetForm::ShowMargins()
{
    Units->setCurrentIndex(Printout.DisplayUnits == 1 ? 1 : 0);
    const double f = UnitFactor(Printout.DisplayUnits);
    const int decimals = UnitDecimals(Printout.DisplayUnits);
    {
        // Writing the edits records nothing in the undo list.
        const QSignalBlocker t(Top), b(Bottom), l(Left), r(Right);
        Top->setText(platform::FromAnsi(FloatToFixed(decimals, Printout.TopMargin / f)));
        Bottom->setText(platform::FromAnsi(FloatToFixed(decimals, Printout.BottomMargin / f)));
        Left->setText(platform::FromAnsi(FloatToFixed(decimals, Printout.LeftMargin / f)));
        Right->setText(platform::FromAnsi(FloatToFixed(decimals, Printout.RightMargin / f)));
    }
    DrawMarginPreview();
}

void TMarginSetForm::TopChange(QLineEdit* sender)
{
    // The snapshot is taken before the margin changes, so Undo returns to the state before this
    // keystroke. Every change of text adds one. The edits are not rewritten here, as that would
    // disturb the text being typed.
    UndoList.Push(Printout);
    // A text that is no number (a lone "-" on the way to a negative margin)
    // counts as 6 units rather than raising an error at each keystroke.
    const double value = AnsiToFloatDef(platform::ToAnsi(sender->text()), 6) * UnitFactor(Printout.DisplayUnits);
    switch (sender->property("tag").toInt()) {
    case 1: Printout.BottomMargin = value; break;
    case 2: Printout.LeftMargin = value; break;
    case 3: Printout.RightMargin = value; break;
    default: Printout.TopMargin = value; break;
    }
    DrawMarginPreview();
}

void TMarginSetForm::UnitsChange()
{
    // The margins stay in millimetres, so switching units back and forth loses no precision, and
    // no undo step is recorded.
    Printout.DisplayUnits = Units->currentIndex() == 1 ? 1 : 0;
    ShowMargins();
}

void TMarginSetForm::ResetButtonClick()
{
    UndoList.Push(Printout);
    Printout.TopMargin = Printout.BottomMargin = Printout.LeftMargin = Printout.RightMargin = 0;
    ShowMargins();
}

void TMarginSetForm::UndoButtonClick()
{
    if (UndoList.empty())
        return;
    // A snapshot holds the whole record, DisplayUnits included, so undoing an edit made in inches
    // also brings inches back after a switch to centimetres.
    Printout = UndoList.Pop();
    ShowMargins();
}

void TMarginSetForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm::/marginset.html#start");
}

void TMarginSetForm::DrawMarginPreview()
{
    // Changes to the margins or the undo list end in this function, which keeps the button in step
    // with the list.
    UndoButton->setEnabled(!UndoList.empty());
    const int w = PagePreview->width();
    const int h = PagePreview->height();
    platform::PrinterDevice& printer = platform::Printer();
    const PagePictureFrame page = PlacePagePicture(w, h, printer.PageWidth(), printer.PageHeight());
    platform::Canvas& measure = printer.MeasuringCanvas();
    measure.font.Name = "Arial";
    measure.font.Size = 10;
    measure.font.Height = 0;
    // Converts millimetres to printer pixels by the measured width of a fixed text, so the font
    // must be set first. Multiplying by the page's scale then gives pixels of the preview.
    const double p = measure.TextWidth("Hi There") / 13.34;
    const double s = page.Scale;
    const int left = int(Printout.LeftMargin * p * s), top = int(Printout.TopMargin * p * s),
              right = int(Printout.RightMargin * p * s), bottom = int(Printout.BottomMargin * p * s);
    const int32_t face = FaceColour();
    // The drawing code captures copies, so it depends neither on this function's locals nor on
    // later changes to Printout.
    PagePreview->Draw(w, h, [=](platform::Canvas& canvas) {
        DrawPagePicture(canvas, w, h, page, face);
        DrawMarginLines(canvas, page, left, top, right, bottom, pagecolours::Teal);
    });
}
