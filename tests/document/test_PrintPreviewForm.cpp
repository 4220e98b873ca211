// The print preview window: wheel zoom, paging, page number entry, the
// first fit to the page, panning and copying the page.
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WidgetInput.h"
#include "document/PrintPreview.h"
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "threads/PictureView.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives the print preview window through its handlers and, where real input matters, through
// mouse clicks, and checks the scale, offset, page number and pixels that result. The fixture
// opens a document of ten small pages and notes every call of the drawing function, so a test can
// tell a page drawn afresh from one that was kept. Tests of other documents build their own form
// in the same order: page size, SetPages, CurrentPage, then ShowPreviewPage, which draws the
// current page and, the first time, fits the window to it. CurrentPage counts from 0, while the
// number box counts from 1.
class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wheel counters are static, so they outlive a form. Without this reset, events left
        // over from one test would shift which event of the next is the third, the one that zooms.
        TPrintPreviewForm::WheelUpEvents = TPrintPreviewForm::WheelDownEvents = 0;
        form.PageWidth = 200;
        form.PageHeight = 150;
        // Page 1 has a red corner, page 3 a green dot.
        form.SetPages(10, [this](int32_t page, platform::Bitmap& bitmap) {
            drawn.push_back(page);
            if (page == 0)
                bitmap.SetPixel(0, 0, 0x0000FF);
            // Colour values hold red in the lowest byte: 0x0000FF is the red corner, 0x00FF00 the
            // green dot. Pages that get no mark stay as they are handed over, white.
            if (page == 2)
                bitmap.SetPixel(3, 3, 0x00FF00);
        });
        form.CurrentPage = 0;
        // The first page is shown here, so each fixture test starts after the fit to the page,
        // with page 0 already in the list of drawn pages.
        form.ShowPreviewPage();
    }
    TPrintPreviewForm form;
    std::vector<int32_t> drawn;   // the pages drawn, in order
};

} // namespace

TEST_F(PrintPreviewTest, FirstShowFitsTheWindowToASmallPage)
{
    ASSERT_EQ(form.PageCount(), 10);
    EXPECT_EQ(form.Page(3).Pixel(5, 5), 0xFFFFFF);
    // The page and its 2-pixel border show whole above the 41-pixel button bar.
    EXPECT_EQ(form.width(), 204);
    // The border adds 2 pixels on each side: 200 + 4 = 204 across and 150 + 4 = 154 down, and the
    // bar comes below that.
    EXPECT_EQ(form.height(), 154 + 41);
    EXPECT_EQ(form.PageView->size(), QSize(204, 154));
    // The flag drops once a page has been shown. With no pages it stays set, as the test of the
    // empty preview checks.
    EXPECT_FALSE(form.FirstShow);
    EXPECT_EQ(form.PageCountLabel->text(), "of 10");
    EXPECT_EQ(form.ScaleLabel->text(), " Scale 1 : 1");
    EXPECT_EQ(form.PageNumberEdit->text(), "1");
}

TEST_F(PrintPreviewTest, WheelZoomsEveryThirdEventWithinLimits)
{
    form.FormMouseWheelUp();
    form.FormMouseWheelUp();
    EXPECT_EQ(form.ScaleUp, 1);
    form.FormMouseWheelUp();
    EXPECT_EQ(form.ScaleLabel->text(), " Scale 2 : 1");
    // Back through 1 : 1 to 1 : 2, then in again.
    for (int i = 0; i < 6; ++i)
        form.FormMouseWheelDown();
    // Three of the six events undo 2 : 1 and the other three go one step beyond 1 : 1. Enlarging
    // and reducing are separate factors, ScaleUp and ScaleDown, with 1 : 1 between them.
    EXPECT_EQ(form.ScaleLabel->text(), " Scale 1 : 2");
    for (int i = 0; i < 3; ++i)
        form.FormMouseWheelUp();
    EXPECT_EQ(form.ScaleLabel->text(), " Scale 1 : 1");
    for (int i = 0; i < 3 * 40; ++i)
        form.FormMouseWheelUp();
    // 120 events would be 40 steps, so the factor has to stop at its limit of 30 well before the
    // loop ends. The same holds for ScaleDown below.
    EXPECT_EQ(form.ScaleUp, 30);
    form.ResetButtonClick();
    for (int i = 0; i < 3 * 40; ++i)
        form.FormMouseWheelDown();
    EXPECT_EQ(form.ScaleDown, 30);
    EXPECT_EQ(form.OffsetX, 0);   // zooming keeps the offset Reset gave
}

TEST_F(PrintPreviewTest, PagingWrapsAndTheNumberBoxIsBounded)
{
    form.PreviousBtnClick();
    EXPECT_EQ(form.CurrentPage, 9);
    form.NextBtnClick();
    EXPECT_EQ(form.CurrentPage, 0);
    form.LastBtnClick();
    EXPECT_EQ(form.PageNumberEdit->text(), "10");
    form.FirstBtnClick();
    EXPECT_EQ(form.CurrentPage, 0);

    const struct {
        const char* typed;
        int page;
    } cases[] = {{"0", 0}, {"-3", 0}, {"abc", 0}, {"99", 9}, {"4", 3}};
    // The box is read as a number from 1 and held within the pages: "99" becomes page 10, index 9,
    // and "4" is index 3. Zero, a negative number and text that is no number give the first page.
    for (const auto& c : cases) {
        form.PageNumberEdit->setText(c.typed);
        form.PageNumberEditKeyPress(Qt::Key_Return);
        EXPECT_EQ(form.CurrentPage, c.page) << c.typed;
    }
    EXPECT_EQ(form.PageNumberEdit->text(), "4");
    form.PageNumberEdit->setText("7");
    form.PageNumberEditKeyPress(Qt::Key_A);   // other keys do nothing
    // The last case left index 3. Had the key been taken as Return, the "7" in the box would have
    // led to index 6.
    EXPECT_EQ(form.CurrentPage, 3);
}

TEST_F(PrintPreviewTest, DraggingPansByTheScale)
{
    form.ResetButtonClick();
    form.ScaleDown = 3;
    form.PageViewMouseDown(50, 50);
    form.PageViewMouseMove(60, 50);
    // At 1 : 3 one pixel of the view covers three of the page, so a drag of 10 to the right moves
    // the offset by 10 x 3 = 30. It goes down because the page follows the mouse.
    EXPECT_EQ(form.OffsetX, -30);
    form.PageViewMouseUp();
    form.PageViewMouseMove(90, 90);   // no button: nothing moves
    EXPECT_EQ(form.OffsetX, -30);

    form.ResetButtonClick();
    form.ScaleUp = 3;
    form.PageViewMouseDown(50, 50);
    form.PageViewMouseMove(60, 40);
    // At 3 : 1 the drag is divided by the scale: 10 / 3 is cut to 3 towards zero in both
    // directions, right giving -3 and up giving +3.
    EXPECT_EQ(form.OffsetX, -3);
    EXPECT_EQ(form.OffsetY, 3);
}

TEST_F(PrintPreviewTest, ViewShowsThePageAtItsOffset)
{
    form.ResetButtonClick();
    EXPECT_EQ(form.PageView->Picture.Pixel(0, 0), 0x0000FF);
    form.ScaleUp = 2;
    form.ShowPreviewPage();
    EXPECT_EQ(form.PageView->Picture.Pixel(1, 1), 0x0000FF);
    // At 2 : 1 the red page pixel covers view pixels 0 and 1 each way, so view pixel (2, 2)
    // already belongs to the white page pixel (1, 1).
    EXPECT_EQ(form.PageView->Picture.Pixel(2, 2), 0xFFFFFF);
}

TEST_F(PrintPreviewTest, CopyPageToClipboard)
{
    form.CurrentPage = 2;
    form.CopyPageItemClick();
    platform::Bitmap copied;
    ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
    // The copy is the page itself at 200 pixels, without the border or scale of the view. It
    // follows CurrentPage, although that page was never shown.
    EXPECT_EQ(copied.Width(), 200);
    EXPECT_EQ(copied.Pixel(3, 3), 0x00FF00);
}

TEST(PrintPreviewEmpty, NavigationOnNoPagesDrawsNothing)
{
    ScriptedResponder dialogs;
    TPrintPreviewForm form;
    form.ShowPreviewPage();
    form.LastBtnClick();
    form.PreviousBtnClick();
    form.PageNumberEditKeyPress(Qt::Key_Return);
    EXPECT_EQ(form.CurrentPage, 0);
    EXPECT_TRUE(form.FirstShow);
    dialogs.AllowMessages();
    form.CopyPageItemClick();
    // The count of one also shows that the navigation before it brought up no message; only the
    // failed copy does.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Text, "Sorry, Failed to copy image to clipboard.");
}

TEST(PrintPreviewLargePage, OpensShowingTheWholePageAndScrollsAtFullSize)
{
    TPrintPreviewForm form;
    form.PageWidth = 2000;
    form.PageHeight = 2800;
    form.SetPages(1, [](int32_t, platform::Bitmap&) {});
    form.CurrentPage = 0;
    form.ShowPreviewPage();
    EXPECT_EQ(form.ScaleUp, 1);
    // The 4 is the border on both sides. At 1 : 4, for example, this page needs 2000 / 4 + 4 = 504
    // by 2800 / 4 + 4 = 704 pixels of view.
    EXPECT_LE(form.PageWidth / form.ScaleDown + 4, form.PageView->width());
    EXPECT_LE(form.PageHeight / form.ScaleDown + 4, form.PageView->height());
    EXPECT_EQ(form.ScaleLabel->text(), QString(" Scale 1 : %1").arg(form.ScaleDown));

    form.ResetButtonClick();   // 1 : 1, larger than the view
    ASSERT_FALSE(form.VertScrollBar->isHidden());
    ASSERT_FALSE(form.HorzScrollBar->isHidden());
    EXPECT_EQ(form.VertScrollBar->maximum(), form.PageHeight + 2 - form.PageView->height());
    form.VertScrollBar->setValue(700);
    form.HorzScrollBar->setValue(300);
    // At 1 : 1 a step of a scroll bar is a page pixel, so the offsets equal the bars' values.
    EXPECT_EQ(form.OffsetY, 700);
    EXPECT_EQ(form.OffsetX, 300);
}

TEST_F(PrintPreviewTest, PagesAreDrawnWhenShownAndOnlyAFewAreKept)
{
    // Opening draws the first page only.
    EXPECT_EQ(drawn, std::vector<int32_t>{0});
    ShowForInput(&form);
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(form.NextBtn, Qt::LeftButton);
    // Each page appears once and in paging order: none is drawn ahead of being shown, and none
    // twice.
    EXPECT_EQ(drawn, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(form.PageNumberEdit->text(), "10");
    // The last pages shown are kept: back to page 8 draws nothing.
    drawn.clear();
    QTest::mouseClick(form.PreviousBtn, Qt::LeftButton);
    QTest::mouseClick(form.PreviousBtn, Qt::LeftButton);
    EXPECT_TRUE(drawn.empty());
    // The first page fell out long ago and is drawn again, with what it shows.
    QTest::mouseClick(form.FirstBtn, Qt::LeftButton);
    EXPECT_EQ(drawn, std::vector<int32_t>{0});
    EXPECT_EQ(form.Page(0).Pixel(0, 0), 0x0000FF);
}

TEST(PrintPreviewPageSizes, APageOfItsOwnSizeIsShownUnstretched)
{
    // A 200 x 150 document whose last page is a turned paper of 300 x 100.
    TPrintPreviewForm form;
    form.PageWidth = 200;
    form.PageHeight = 150;
    form.SetPages(2, [](int32_t page, platform::Bitmap& bitmap) {
        // The drawing function may replace the bitmap it gets with one of another size, and the
        // view must then go by the bitmap, not by PageWidth and PageHeight.
        if (page == 1)
            bitmap = platform::Bitmap(300, 100);
        bitmap.SetPixel(bitmap.Width() - 1, bitmap.Height() - 1, 0x0000FF);
    });
    form.CurrentPage = 0;
    form.ShowPreviewPage();
    form.resize(400, 300);
    ShowForInput(&form);
    QTest::mouseClick(form.LastBtn, Qt::LeftButton);
    QTest::mouseClick(form.ResetButton, Qt::LeftButton);
    // At 1 : 1 the page's far corner is where the page has it, not at 200 x 150.
    EXPECT_EQ(form.PageView->Picture.Pixel(299, 99), 0x0000FF);
    const int32_t desktop = platform::toColourValue(QApplication::palette().color(QPalette::Dark).rgb());
    // The turned page ends at row 99, so row 149 lies below it and shows the desktop colour. If
    // the page were taken as 200 x 150, its red corner would land here.
    EXPECT_EQ(form.PageView->Picture.Pixel(199, 149), desktop);
}

TEST(PrintPreviewPageCount, StandsClearOfTheNextPageButton)
{
    // "of 120", and the millions of pages of a key of millions of colours,
    // at the larger desktop fonts: the count whole and a gap before the next
    // page's button, the last page's number whole in its box.
    ForEachDesktopFont({9, 11, 12}, [](int points, bool styleSheet) {
        for (const int32_t pages : {120, 10126557}) {
            SCOPED_TRACE(std::to_string(points) + (styleSheet ? " pt by style sheet, " : " pt, ") +
                         std::to_string(pages) + " pages");
            TPrintPreviewForm form;
            form.PageWidth = 600;
            form.PageHeight = 400;
            form.SetPages(pages, [](int32_t, platform::Bitmap&) {});
            // The last page puts the longest number in the box. Millions of pages cost nothing
            // here, as only those shown are drawn.
            form.CurrentPage = pages - 1;
            form.ShowPreviewPage();
            ShowForInput(&form);
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            const QLabel& count = *form.PageCountLabel;
            EXPECT_EQ(count.text(), "of " + QString::number(pages));
            // The end of the text is measured, not the label's right edge, since a label may be
            // wider than its text or too narrow for it.
            const int textEnd =
                count.x() + count.contentsRect().left() + count.fontMetrics().horizontalAdvance(count.text());
            EXPECT_GE(form.NextBtn->x() - textEnd, 3) << "text ends at " << textEnd << ", the button starts at "
                                                       << form.NextBtn->x();
            const QLineEdit& number = *form.PageNumberEdit;
            EXPECT_EQ(number.text(), QString::number(pages));
            // A line edit keeps a margin of two pixels each side of its text.
            EXPECT_LE(number.fontMetrics().horizontalAdvance(number.text()) + 4,
                      number.contentsRect().width() - number.textMargins().left() - number.textMargins().right());
            // QRect's right() is the last pixel inside the box: for a box at 100 that is 50 wide
            // it is 149, so a count starting at 152 leaves two pixels free.
            EXPECT_GE(count.x() - number.geometry().right(), 3);
        }
    });
}

// On a small screen scaled to 150 %, at a desktop font of 11 pt, the bar
// below the page shows every control whole inside the window, each caption
// whole: a page smaller than the window and one larger than the screen.
TEST(PrintPreviewSmallScreen, EveryControlOfTheBarShowsWholeWithItsCaption)
{
    // Gives the part of a widget that its parents leave visible, in window coordinates, by
    // clipping at each parent up to the window. A control 50 wide at 260 in a parent 300 wide
    // comes out 40 wide, which differs from its full place and fails the comparison below.
    const auto shown = [](const QWidget* w) {
        QRect inside = w->rect();
        for (const QWidget* c = w; !c->isWindow(); c = c->parentWidget())
            inside = inside.translated(c->pos()) & c->parentWidget()->rect();
        return inside;
    };
    ForEachDesktopFont({11}, [&](int, bool styleSheet) {
        for (const QSize page : {QSize(300, 200), QSize(794, 1123)}) {
            SCOPED_TRACE(std::to_string(page.width()) + "x" + std::to_string(page.height()) +
                         (styleSheet ? " page, by a style sheet" : " page, as the application's font"));
            TPrintPreviewForm form;
            form.PageWidth = page.width();
            form.PageHeight = page.height();
            form.SetPages(12, [](int32_t, platform::Bitmap&) {});
            form.CurrentPage = 0;
            form.ShowPreviewPage();
            ShowForInput(&form);
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
            // Only the bar's direct children are its controls; the inner widgets of a control are
            // left out.
            for (QWidget* w : form.ButtonPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isHidden())
                    continue;
                const QRect place(w->mapTo(&form, QPoint(0, 0)), w->size());
                // The caption only names the control in a failure's trace: a button's or label's
                // own text, otherwise the tip.
                QString caption = w->toolTip();
                if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
                    caption = button->text();
                if (auto* label = qobject_cast<QLabel*>(w))
                    caption = label->text();
                SCOPED_TRACE(caption.toStdString());
                EXPECT_EQ(shown(w), place) << "at " << place.x() << "," << place.y() << " " << place.width() << "x"
                                           << place.height() << " in a window " << form.width() << " wide";
                if (auto* button = qobject_cast<QPushButton*>(w)) {
                    QStyleOptionButton option;
                    option.initFrom(button);
                    option.text = button->text();
                    // The style tells how much room is left for the caption inside the button's
                    // frame; the button's full width would count the frame as room for text.
                    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                    EXPECT_GE(contents.width(), button->fontMetrics().horizontalAdvance(button->text()));
                }
                if (auto* label = qobject_cast<QLabel*>(w)) {
                    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
                }
            }
        }
    });
}
