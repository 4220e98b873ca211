/*
 * Runs the dialog that chooses a paper, its orientation and four margins, with a live preview.
 * PageSizeData and the four margins, held in millimetres whatever unit is shown, are the state;
 * the controls only mirror it. Each handler changes that state and then calls ShowPageSize, which
 * writes it back to the controls with their signals blocked and redraws the preview.
 * ShowMarginTexts is cleared just before such a call when the margin edits must keep their present
 * text, and the call sets it again. OK closes the dialog only after the margins pass both the
 * bounds check and the check for room on the paper.
 */
#include "document/PageSize.h"
#include "document/MarginSet.h"
#include "document/PagePicture.h"
#include "document/PaperSize.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "platform/NumberBox.h"
#include "platform/StatusText.h"
#include "threads/PictureView.h"
#include "threads/TextHelpers.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace {
constexpr int PageDesignWidth = 435;
constexpr int PageDesignHeight = 524;
constexpr int PreviewWidth = 337;
constexpr int PreviewHeight = 193;
// The room of the right margin beside the preview a wider window gives it.
constexpr int RightMarginGiven = 26;
} // namespace

TPageSizeForm::TPageSizeForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Define Page Size and Margins");
    setFont(platform::FormFont("Tahoma"));
    // Qt holds back the resize event of a hidden widget until it is shown. resizeEvent relies on
    // that, as it uses controls that are created further down.
    resize(PageDesignWidth, PageDesignHeight);

    PagePreview = new PictureView(this);
    PagePreview->setGeometry(48, 16, PreviewWidth, PreviewHeight);
    PageSizeCaption = new QLabel("Page Size", this);
    PageSizeCaption->setGeometry(48, 224, 120, 17);
    PaperSizeLabel = new platform::StatusText("21.0W x 29.7H", this);
    PaperSizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PaperSizeLabel->setGeometry(128, 224, 257, 17);
    PageSize = new QComboBox(this);
    PageSize->setGeometry(48, 244, PreviewWidth, 21);
    for (int type = 0; type < PaperTypeCount; ++type)
        PageSize->addItem(platform::FromAnsi(GetPaperListEntry(type)));
    // The same paper type that FormCreate loads into PageSizeData; the two must agree.
    PageSize->setCurrentIndex(4);

    Orientation = new QGroupBox(" Orientation ", this);
    Orientation->setGeometry(48, 276, 145, 65);
    OrientationButtons = new QButtonGroup(this);
    const char* orientations[] = {"Portrait", "Landscape"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(orientations[i], Orientation);
        b->setGeometry(12, 18 + 20 * i, 120, 18);
        OrientationButtons->addButton(b, i);
    }
    OrientationButtons->button(0)->setChecked(true);

    Resolution = new QGroupBox(" Page Resolution ", this);
    Resolution->setGeometry(208, 276, 177, 85);
    ResolutionButtons = new QButtonGroup(this);
    const char* resolutions[] = {"Low (300 dpi)", "Medium (600 dpi)", "High (1200 dpi)"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(resolutions[i], Resolution);
        b->setGeometry(12, 18 + 20 * i, 150, 18);
        ResolutionButtons->addButton(b, i);
    }
    ResolutionButtons->button(1)->setChecked(true);
    // Hidden, but its buttons are still kept in step with PageSizeData.Dpi, and its height still
    // counts in resizeEvent.
    Resolution->setVisible(false);

    MarginsGroup = new QGroupBox(" Margins ", this);
    MarginsGroup->setGeometry(48, 372, PreviewWidth, 97);
    const char* captions[] = {"Left", "Right", "Top", "Bottom"};
    QLineEdit** edits[] = {&LeftEdit, &RightEdit, &TopEdit, &BottomEdit};
    // The captions run left, right, top, bottom, but the tags number the margins left 0, top 1,
    // right 2, bottom 3. MarginEditChange and TakeTypedMargin choose the margin by this tag, so
    // the second edit, Right, carries 2.
    const int tags[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        // Two columns and two rows: the last edit, i = 3, gets x = 172 and y = 48.
        const int x = 12 + (i % 2) * 160;
        const int y = 20 + (i / 2) * 28;
        (new QLabel(captions[i], MarginsGroup))->setGeometry(x, y + 2, 44, 17);
        auto* edit = new QLineEdit("0", MarginsGroup);
        edit->setGeometry(x + 48, y, 73, 21);
        edit->setProperty("tag", tags[i]);
        *edits[i] = edit;
        // Connected after the edit has its first text, so that "0" never reaches MarginEditChange
        // while later controls are still null.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { MarginEditChange(edit); });
        // Enter checks the margin typed, as OK does; one taken leaves the dialog open on it.
        platform::TakeNumberOnEnter(edit, [this, edit] { return TakeTypedMargin(edit); });
    }
    (new QLabel("Units", MarginsGroup))->setGeometry(12, 78, 44, 17);
    Units = new QComboBox(MarginsGroup);
    Units->addItems({"cm", "inches", "mm"});
    Units->setCurrentIndex(0);
    Units->setGeometry(60, 74, 73, 21);

    OKButton = new QPushButton("OK", this);
    CancelButton = new QPushButton("Cancel", this);
    OKButton->setDefault(true);

    // These signals come from the user's choices only, not from an index or a check set in code. A
    // new unit goes the same way as a new paper, since both need the texts and the size written
    // again.
    connect(PageSize, &QComboBox::activated, this, &TPageSizeForm::PageSizeChange);
    connect(Units, &QComboBox::activated, this, &TPageSizeForm::PageSizeChange);
    connect(OrientationButtons, &QButtonGroup::idClicked, this, &TPageSizeForm::PageSizeChange);
    connect(ResolutionButtons, &QButtonGroup::idClicked, this, &TPageSizeForm::ResolutionClick);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (!MarginsWithinBounds({{"left margin", LeftMargin, LeftEdit},
                                  {"right margin", RightMargin, RightEdit},
                                  {"top margin", TopMargin, TopEdit},
                                  {"bottom margin", BottomMargin, BottomEdit}},
                                 UnitFactor(), 2, UnitName())) {
            // The page shows the margin taken.
            ShowMarginTexts = false;
            ShowPageSize();
            return;
        }
        // Comes after the bounds check because PaperProblem reads the margins, which that check
        // may have replaced.
        if (MarginsLeaveRoom(PaperProblem(), LeftEdit))
            done(platform::mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });

    // Must stay last: it ends in ShowPageSize, which uses nearly every control made above.
    FormCreate();
}

// QDialog calls this for Escape and for the window's close button, so both end with the same
// result as the Cancel button.
void TPageSizeForm::reject()
{
    done(platform::mrCancel);
}

void TPageSizeForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The preview follows the window's size; the controls below it move with
    // the bottom edge. Boxes grown for a large font keep their gaps: the
    // preview gives up the room they took.
    const int dw = width() - PageDesignWidth;
    const int dh = height() - PageDesignHeight;
    // The distance from the preview's bottom to the margins box: 67 down to the two upper boxes,
    // the taller of them, and a gap of 11. At the designed heights that is 67 + 85 + 11 = 163,
    // which is also the least.
    const int marginsBelow = std::max(163, 67 + std::max(Orientation->height(), Resolution->height()) + 11);
    // What is left for the preview once the button row (41), a gap of 14, the boxes and the top 16
    // are taken. At the designed height this is 524 - 41 - 14 - 97 - 163 - 16 = 193, exactly
    // PreviewHeight.
    const int previewRoom = height() - 41 - 14 - MarginsGroup->height() - marginsBelow - 16;
    // A window wider than designed (grown for the paper's size) gives the
    // preview the right margin's room too, down to 24 pixels.
    const int wider = dw > 0 ? std::min(dw, RightMarginGiven) : 0;
    // At a width of 461, dw and wider are both 26, so the preview is 389 wide and ends at 437, 24
    // pixels from the edge. The floor of 16 keeps a size above zero in a very small window.
    PagePreview->setGeometry(48, 16, std::max(PreviewWidth + dw + wider, 16),
                             std::max(std::min(PreviewHeight + dh, previewRoom), 16));
    const int below = PagePreview->y() + PagePreview->height();
    PageSizeCaption->move(48, below + 15);
    // Needs the preview's new geometry and the caption's new position, so it follows both.
    PlacePaperSize();
    PageSize->move(48, below + 35);
    Orientation->move(48, below + 67);
    Resolution->move(208, below + 67);
    MarginsGroup->move(48, below + marginsBelow);
    OKButton->setGeometry(48, height() - 41, 75, 25);
    CancelButton->setGeometry(width() - 123, height() - 41, 75, 25);
    // Redraws the preview at its new size; the paper is read again from the controls.
    PageSizeChange();
}

void TPageSizeForm::showEvent(QShowEvent* event)
{
    // The window takes the room the paper's size needs before it shows.
    FitPaperSize();
    QDialog::showEvent(event);
    // The caption beside it was fitted to its text as the window showed.
    PlacePaperSize();
}

void TPageSizeForm::FitPaperSize()
{
    const auto text = [](const pagesizedata& paper) {
        return platform::FromAnsi(FloatToFixed(1, paper.Width)) + "W x " +
               platform::FromAnsi(FloatToFixed(1, paper.Height)) + "H mm   Error, Margins Overlap";
    };
    // Starts from the paper in use, which need not be one of the listed types measured next.
    int needed = PaperSizeLabel->WidthFor(text(PageSizeData));
    for (int type = 0; type < PaperTypeCount; ++type)
        needed = std::max(needed, PaperSizeLabel->WidthFor(text(GetPaperSize(type))));
    // Brings the label to its present room first, as its width is compared with the need and used
    // in the sum below.
    PlacePaperSize();
    if (needed <= PaperSizeLabel->width())
        return;
    // Grown, the window's preview (and the size beside it) reaches 24 pixels from its right edge.
    const int given = std::min(std::max(width() - PageDesignWidth, 0), RightMarginGiven);
    // Growing to this width also gains whatever part of the right margin's 26 pixels was not yet
    // given. From 435 with 100 pixels missing, the result is 435 + 0 + 100 - 26 = 509: 74 from the
    // window and 26 from the margin. The sum assumes all 26 are given, hence the least of 461.
    const int wanted = std::max(PageDesignWidth + RightMarginGiven,
                                width() + given + needed - PaperSizeLabel->width() - RightMarginGiven);
    // The window is never made narrower here, even where the screen has less room than it already
    // takes.
    resize(std::max(width(), std::min(wanted, platform::RoomForWindow(this).width())), height());
}

void TPageSizeForm::PlacePaperSize()
{
    // Uses the caption's present width, so this has to run again whenever the caption or the
    // preview changes.
    const int left = PageSizeCaption->x() + PageSizeCaption->width() + 8;
    const int right = PagePreview->x() + PagePreview->width();
    PaperSizeLabel->setGeometry(left, PageSizeCaption->y(), std::max(right - left, 0),
                                std::max(PaperSizeLabel->height(), PageSizeCaption->height()));
}

void TPageSizeForm::FormCreate()
{
    LeftMargin = TopMargin = RightMargin = BottomMargin = 6;
    // Makes the first ShowPageSize replace the "0" the edits were created with.
    ShowMarginTexts = true;
    PageSizeData = GetPaperSize(4);
    ShowPageSize();
}

QString TPageSizeForm::PaperProblem() const
{
    // With no check set, the answer is empty, meaning no problem; calling an empty std::function
    // would throw.
    if (!MarginProblem)
        return QString();
    return MarginProblem(PageSizeData, {LeftMargin, RightMargin, TopMargin, BottomMargin});
}

// Millimetres in one of the chosen units: margins are divided by it to be shown and multiplied by
// it when read. Anything but "inches" and "mm" counts as cm.
double TPageSizeForm::UnitFactor() const
{
    const QString unit = Units->currentText();
    if (unit == "inches")
        return 25.4;
    if (unit == "mm")
        return 1;
    return 10;
}

const char* TPageSizeForm::UnitName() const
{
    const QString unit = Units->currentText();
    // Returns literals, so the pointer stays valid after the local string is gone.
    return unit == "inches" ? "inches" : unit == "mm" ? "mm" : "cm";
}

void TPageSizeForm::ShowPageSize()
{
    {
        const QSignalBlocker blockPaper(PageSize);
        const QSignalBlocker blockOrientation(OrientationButtons);
        // A paper outside the list leaves the box with no selection, which PageSizeChange reads
        // back as CustomPaperSize.
        const bool named = PageSizeData.PaperSize >= 0 && PageSizeData.PaperSize < PaperTypeCount;
        PageSize->setCurrentIndex(named ? PageSizeData.PaperSize : -1);
        if (QAbstractButton* b = OrientationButtons->button(PageSizeData.Orientation))
            b->setChecked(true);
    }
    const double f = UnitFactor();
    if (ShowMarginTexts) {
        // Without the blockers each setText would run MarginEditChange and store the rounded text
        // as the margin: 6 mm shows as 0.24 inches, which reads back as 6.096 mm.
        const QSignalBlocker l(LeftEdit), t(TopEdit), r(RightEdit), b(BottomEdit);
        LeftEdit->setText(platform::FromAnsi(FloatToFixed(2, LeftMargin / f)));
        TopEdit->setText(platform::FromAnsi(FloatToFixed(2, TopMargin / f)));
        RightEdit->setText(platform::FromAnsi(FloatToFixed(2, RightMargin / f)));
        BottomEdit->setText(platform::FromAnsi(FloatToFixed(2, BottomMargin / f)));
    }
    // The request to leave the texts alone holds for one call only.
    ShowMarginTexts = true;
    const QString unit = Units->currentText() == "inches" ? QString("\"") : Units->currentText() == "mm" ? "mm" : "cm";
    QString size = platform::FromAnsi(FloatToFixed(1, PageSizeData.Width / f)) + "W x " +
                   platform::FromAnsi(FloatToFixed(1, PageSizeData.Height / f)) + "H " + unit;
    // Margins that just meet do not overlap: on a width of 210, left 110 with right 100 passes,
    // while right 101 leaves 109 and is reported.
    const bool overlap = PageSizeData.Width - RightMargin < LeftMargin || PageSizeData.Height - BottomMargin < TopMargin;
    if (overlap)
        size += "   Error, Margins Overlap";
    PaperSizeLabel->SetText(size);
    {
        const QSignalBlocker blockResolution(ResolutionButtons);
        // Any other resolution is shown as the middle choice, without changing PageSizeData.
        const int choice = PageSizeData.Dpi == 300 ? 0 : PageSizeData.Dpi == 1200 ? 2 : 1;
        ResolutionButtons->button(choice)->setChecked(true);
    }
    DrawPreview(overlap);
}

void TPageSizeForm::DrawPreview(bool overlap)
{
    const int w = PagePreview->width();
    const int h = PagePreview->height();
    const PagePictureFrame page = PlacePagePicture(w, h, PageSizeData.Width, PageSizeData.Height);
    // The margins become whole picture pixels at the page's own scale, rounded down.
    const int left = int(LeftMargin * page.Scale), top = int(TopMargin * page.Scale),
              right = int(RightMargin * page.Scale), bottom = int(BottomMargin * page.Scale);
    const int32_t face = FaceColour(), lines = overlap ? pagecolours::Red : pagecolours::Teal;
    // The lambda captures plain copies, so what it draws does not depend on later changes to the
    // dialog.
    PagePreview->Draw(w, h, [=](platform::Canvas& canvas) {
        DrawPagePicture(canvas, w, h, page, face);
        DrawMarginLines(canvas, page, left, top, right, bottom, lines);
    });
}

void TPageSizeForm::PageSizeChange()
{
    // The paper record is replaced whole, so the resolution chosen earlier is carried over by
    // hand.
    const int32_t dpi = PageSizeData.Dpi;
    PageSizeData = GetOrientedPaperSize(PageSize->currentIndex() < 0 ? CustomPaperSize : PageSize->currentIndex(),
                                        OrientationButtons->checkedId());
    PageSizeData.Dpi = dpi;
    ShowPageSize();
}

void TPageSizeForm::MarginEditChange(QLineEdit* sender)
{
    // The text is in the chosen unit and the margin in millimetres: 1.5 typed under cm is stored
    // as 15.
    const double value = AnsiToFloatDef(platform::ToAnsi(sender->text()), 6) * UnitFactor();
    switch (sender->property("tag").toInt()) {
    case 1: TopMargin = value; break;
    case 2: RightMargin = value; break;
    case 3: BottomMargin = value; break;
    default: LeftMargin = value; break;
    }
    // Keeps the text as typed; rewriting it to two decimals at every key would disturb the typing.
    ShowMarginTexts = false;
    ShowPageSize();
}

bool TPageSizeForm::TakeTypedMargin(QLineEdit* edit)
{
    // By the edit's tag: left, top, right, bottom.
    const char* names[] = {"left margin", "top margin", "right margin", "bottom margin"};
    // In the order of the tags, not of the edits on the screen; the clamp below keeps the index
    // inside both arrays.
    double* margins[] = {&LeftMargin, &TopMargin, &RightMargin, &BottomMargin};
    const int tag = std::clamp(edit->property("tag").toInt(), 0, 3);
    // The results are opposite: true here means the margin was fine, so there was nothing to tell
    // the user.
    if (MarginsWithinBounds({{names[tag], *margins[tag], edit}}, UnitFactor(), 2, UnitName()))
        return false;
    // The page shows the margin taken.
    ShowMarginTexts = false;
    ShowPageSize();
    return true;
}

void TPageSizeForm::ResolutionClick()
{
    const int choice = ResolutionButtons->checkedId();
    // The middle resolution also stands for no button checked, where the id is -1.
    PageSizeData.Dpi = choice == 0 ? 300 : choice == 2 ? 1200 : 600;
    ShowPageSize();
}
