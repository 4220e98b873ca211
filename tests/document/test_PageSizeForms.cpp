// The page size dialog and the margins dialog, driven through their controls.
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "document/MarginSet.h"
#include "document/PagePicture.h"
#include "document/PageSize.h"
#include "document/PaperSize.h"
#include "common/FileBounds.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "threads/PictureView.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Restores the '.' separator the test program pins.
struct Separator {
    explicit Separator(char c) { platform::SetDecimalSeparator(c); }
    ~Separator() { platform::SetDecimalSeparator('.'); }
};

} // namespace

TEST(PagePicture, A4InTheDesignPreview)
{
    const PagePictureFrame f = PlacePagePicture(337, 193, 210, 297);
    EXPECT_NEAR(f.Scale, 185.0 / 297, 1e-12);
    EXPECT_EQ(f.Right - f.Left, 130);
    EXPECT_EQ(f.Bottom - f.Top, 185);
    EXPECT_EQ(f.Left, 99);
    EXPECT_EQ(f.Top, 0);
}

TEST(PageSizeForm, ShowsPaperMarginsAndOverlap)
{
    TPageSizeForm form;
    EXPECT_EQ(form.PageSize->count(), 27);
    EXPECT_EQ(form.PageSize->currentIndex(), 4);
    EXPECT_EQ(form.PaperSizeLabel->Text(), "21.0W x 29.7H cm");
    EXPECT_EQ(form.LeftEdit->text(), "0.60");
    EXPECT_EQ(form.PagePreview->Picture.Width(), 337);

    // 150 mm left and 70 mm right overlap on A4; typed in the edits in cm.
    form.LeftEdit->setText("15");
    form.RightEdit->setText("7");
    EXPECT_DOUBLE_EQ(form.LeftMargin, 150);
    EXPECT_DOUBLE_EQ(form.RightMargin, 70);
    EXPECT_EQ(form.PaperSizeLabel->Text(), "21.0W x 29.7H cm   Error, Margins Overlap");
    EXPECT_EQ(form.LeftEdit->text(), "15");   // the edit typed in is not rewritten
    const PagePictureFrame page = PlacePagePicture(337, 193, 210, 297);
    const int lineX = page.Left + int(150 * page.Scale);
    bool red = false;
    for (int y = page.Top; y < page.Bottom && !red; ++y)
        red = form.PagePreview->Picture.Pixel(lineX, y) == pagecolours::Red;
    EXPECT_TRUE(red);

    form.LeftEdit->setText("10");
    form.RightEdit->setText("11");   // sum 210: no overlap
    EXPECT_EQ(form.PaperSizeLabel->Text(), "21.0W x 29.7H cm");

    // An empty edit means 6 of the unit.
    form.TopEdit->setText("");
    EXPECT_DOUBLE_EQ(form.TopMargin, 60);
}

TEST(PageSizeForm, UnitsOrientationAndResolution)
{
    TPageSizeForm form;
    form.Units->setCurrentIndex(1);
    form.PageSizeChange();
    EXPECT_EQ(form.LeftEdit->text(), "0.24");
    EXPECT_EQ(form.PaperSizeLabel->Text(), "8.3W x 11.7H \"");

    form.ResolutionButtons->button(2)->click();
    EXPECT_EQ(form.PageSizeData.Dpi, 1200);
    form.OrientationButtons->button(1)->click();
    EXPECT_EQ(form.PageSizeData.Orientation, 1);
    EXPECT_DOUBLE_EQ(form.PageSizeData.Width, 297);
    EXPECT_EQ(form.PageSizeData.Dpi, 1200);   // kept across the change

    // A custom size selects no paper; the first change makes it A4.
    form.PageSizeData = pagesizedata{27, 0, 100, 100, 300};
    form.ShowPageSize();
    EXPECT_EQ(form.PageSize->currentIndex(), -1);
    EXPECT_EQ(form.ResolutionButtons->checkedId(), 0);
    form.PageSizeChange();
    EXPECT_EQ(form.PageSizeData.PaperSize, 27);
    EXPECT_DOUBLE_EQ(form.PageSizeData.Width, 210);
    EXPECT_EQ(form.PageSizeData.Dpi, 300);
}

TEST(PageSizeForm, ThePapersSizeKeepsItsRightEdgeAndShowsWhole)
{
    // The size is aligned to the preview's right edge: the window opens wide
    // enough for the margins' overlap to show whole beside it, and after the
    // overlap went, a shorter size is still shown whole there, in any unit.
    ForEachDesktopFont({9, 11, 12, 13}, [](int points, bool styleSheet) {
        SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by style sheet" : " pt"));
        TPageSizeForm form;
        form.FormCreate();
        form.show();
        QCoreApplication::processEvents();
        const QLabel& size = *form.PaperSizeLabel;
        const int right = form.PagePreview->geometry().right();
        // The whole text: the tip of a text that ends in "…".
        const auto whole = [&size] { return size.toolTip().isEmpty() ? size.text() : size.toolTip(); };
        const auto expectShown = [&](const char* state) {
            SCOPED_TRACE(state);
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            EXPECT_EQ(size.geometry().right(), right);
            EXPECT_FALSE(size.geometry().intersects(form.PageSizeCaption->geometry()));
            EXPECT_LE(size.fontMetrics().horizontalAdvance(size.text()), size.contentsRect().width());
            EXPECT_EQ(size.text().toStdString(), whole().toStdString());
        };
        form.LeftEdit->setText("15");
        form.RightEdit->setText("7");
        ASSERT_TRUE(whole().endsWith("Error, Margins Overlap")) << whole().toStdString();
        expectShown("overlap");
        form.RightEdit->setText("1");
        ASSERT_EQ(whole(), "21.0W x 29.7H cm");
        expectShown("no overlap");
        EXPECT_EQ(size.text(), "21.0W x 29.7H cm");
        form.Units->setCurrentIndex(1);
        form.PageSizeChange();
        expectShown("inches");
        EXPECT_EQ(size.text(), "8.3W x 11.7H \"");
    });
}

TEST(MarginSetForm, ShowsMarginsInUnitsWithTheUsersSeparator)
{
    const Separator comma(',');
    TMarginSetForm form;
    form.Printout.TopMargin = 12.7;
    form.ShowMargins();
    EXPECT_EQ(form.Top->text(), "1,27");
    form.Units->setCurrentIndex(1);
    form.UnitsChange();
    EXPECT_EQ(form.Top->text(), "0,500");
    EXPECT_EQ(form.Printout.DisplayUnits, 1);
    EXPECT_TRUE(form.UndoList.empty());   // showing records nothing

    form.Top->setText("");
    EXPECT_DOUBLE_EQ(form.Printout.TopMargin, 152.4);
    form.Top->setText("1,5");
    EXPECT_DOUBLE_EQ(form.Printout.TopMargin, 1.5 * 25.4);
}

// The limit of margins is the longest side of the largest paper offered.
TEST(MarginDialogs, LimitIsTheLargestPapersSide)
{
    double longest = 0;
    for (int32_t type = 0; type < PaperTypeCount; ++type)
        longest = std::max({longest, GetPaperSize(type).Width, GetPaperSize(type).Height});
    EXPECT_EQ(longest, LargestPaperSideMm);
}

// Both margin dialogs take any margin up to the largest paper's side (a
// 150 mm margin on A0) and refuse a larger or negative one at OK, saying
// which, how large it may be and the margin taken, in the units shown.
TEST(MarginDialogs, RefuseMarginsNoPaperHolds)
{
    struct Case {
        const char* typed;
        const char* message;   // empty: accepted
    } cases[] = {
        {"15", ""},
        {"141.4", ""},
        {"141.5", "The left margin must be from 0 to 141.40 cm: no paper is larger. It is set to 141.40."},
        {"-1", "The left margin must be from 0 to 141.40 cm: no paper is larger. It is set to 0.00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedResponder dialogs;
        if (*c.message)
            dialogs.Answer(platform::IDOK);
        TMarginSetForm margins;
        margins.ShowMargins();
        margins.Left->setText(c.typed);
        margins.OKButton->click();
        TPageSizeForm page;
        page.LeftEdit->setText(c.typed);
        if (*c.message)
            dialogs.Answer(platform::IDOK);
        page.OKButton->click();
        if (*c.message) {
            EXPECT_EQ(margins.result(), 0);   // still open
            EXPECT_EQ(page.result(), 0);
            ASSERT_EQ(dialogs.messages().size(), 2u);
            EXPECT_EQ(dialogs.messages()[0].Text, c.message);
            EXPECT_EQ(dialogs.messages()[1].Caption, "Define Page Size and Margins");
        } else {
            EXPECT_EQ(margins.result(), int(platform::mrOk));
            EXPECT_EQ(page.result(), int(platform::mrOk));
            EXPECT_TRUE(dialogs.messages().empty());
        }
    }
}

TEST(MarginSetForm, EditsUndoAndReset)
{
    TMarginSetForm form;
    form.Printout = printout{};
    form.Printout.LeftMargin = 5;
    form.ShowMargins();
    EXPECT_FALSE(form.UndoButton->isEnabled());
    // Typing "15" is two changes.
    form.Left->setText("1");
    form.Left->setText("15");
    EXPECT_EQ(form.UndoList.size(), 2u);
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 150);
    EXPECT_TRUE(form.UndoButton->isEnabled());
    form.UndoButtonClick();
    form.UndoButtonClick();
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 5);
    EXPECT_EQ(form.Left->text(), "0.50");
    EXPECT_FALSE(form.UndoButton->isEnabled());

    // Undo after a change of units brings the units back with the margins.
    form.Units->setCurrentIndex(1);
    form.UnitsChange();
    form.Left->setText("1");
    form.UndoButtonClick();
    EXPECT_EQ(form.Printout.DisplayUnits, 1);
    EXPECT_EQ(form.Units->currentIndex(), 1);

    form.Printout.TopMargin = 7;
    form.ResetButtonClick();
    EXPECT_DOUBLE_EQ(form.Printout.TopMargin, 0);
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 0);
    form.UndoButtonClick();
    EXPECT_DOUBLE_EQ(form.Printout.TopMargin, 7);
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 5);

    // A lone minus sign on the way to a negative margin is no error.
    form.Right->setText("-");
    EXPECT_DOUBLE_EQ(form.Printout.RightMargin, 6 * 25.4);
    form.Right->setText("-1");
    EXPECT_DOUBLE_EQ(form.Printout.RightMargin, -25.4);
}

TEST(MarginSetForm, UndoKeepsTheNewestHundredSteps)
{
    TMarginSetForm form;
    form.Printout = printout{};
    form.ShowMargins();
    for (int cm = 1; cm <= 101; ++cm)
        form.Left->setText(QString::number(cm));
    EXPECT_EQ(form.UndoList.size(), 100u);
    for (int i = 0; i < 100; ++i)
        form.UndoButton->click();
    // The step before the first change dropped out: the first change stays.
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 10);
    EXPECT_FALSE(form.UndoButton->isEnabled());
}

TEST(MarginSetForm, PreviewFollowsTheDialogsSize)
{
    TMarginSetForm form;
    form.Printout.LeftMargin = 20;
    form.ShowMargins();
    const int before = form.PagePreview->Picture.Width();
    const QSize old = form.size();
    form.resize(606, 508);
    QResizeEvent resized(form.size(), old);
    QCoreApplication::sendEvent(&form, &resized);
    EXPECT_EQ(form.PagePreview->Picture.Width(), before + 200);
    // The page picture fills the picture less 8 pixels, centred.
    const platform::PrinterDevice& printer = platform::Printer();
    const PagePictureFrame page = PlacePagePicture(form.PagePreview->width(), form.PagePreview->height(),
                                                   printer.PageWidth(), printer.PageHeight());
    const int middle = (page.Top + page.Bottom) / 2;
    EXPECT_EQ(form.PagePreview->Picture.Pixel(page.Left, middle), 0);                        // black outline
    EXPECT_EQ(form.PagePreview->Picture.Pixel(page.Right + 3, page.Bottom + 3), 0);          // shadow
    EXPECT_EQ(form.PagePreview->Picture.Pixel(page.Right + 7, page.Bottom + 7), 0xFFFFFF);   // its white outline
    bool teal = false;   // the left margin line, 20 mm in
    for (int y = middle; y < middle + 12; ++y)
        for (int x = page.Left + 1; x < (page.Left + page.Right) / 2; ++x)
            teal = teal || form.PagePreview->Picture.Pixel(x, y) == pagecolours::Teal;
    EXPECT_TRUE(teal);
}
