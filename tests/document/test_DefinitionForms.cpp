// The print and PDF definition dialogs: the record shown in and read from
// their controls, the page choice, margins, and the pages their previews draw.
#include "tests/document/FakeDocumentOwner.h"
#include "tests/support/RefusalTip.h"
#include "tests/support/ScriptedResponder.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/MarginSet.h"
#include "document/PageSize.h"
#include "document/PaperSize.h"
#include "document/PrintPreview.h"
#include "threads/PictureView.h"
#include "platform/Printer.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the preview, leafs through every page, and returns what its pages were
// drawn with: a page is drawn when the preview shows it.
std::vector<std::string> PreviewPages(TDocumentDefinitionForm& form, FakeDocumentOwner& owner, int* pages = nullptr,
                                      QSize* mockupSize = nullptr)
{
    ScriptedResponder dialogs;
    dialogs.Modal([&](QDialog& d) {
        auto& preview = dynamic_cast<TPrintPreviewForm&>(d);
        if (pages)
            *pages = preview.PageCount();
        for (int i = 1; i < preview.PageCount(); ++i)
            preview.NextBtn->click();
        if (mockupSize) {
            const platform::Bitmap& last = preview.Page(preview.PageCount() - 1);
            *mockupSize = QSize(last.Width(), last.Height());
        }
        return platform::mrOk;
    });
    owner.Calls.clear();
    form.PreviewDocument();
    return owner.Calls;
}

} // namespace

TEST(DefinePrintoutForm, LoadAndStoreTheRecord)
{
    FakeDocumentOwner owner;
    TDefinePrintoutForm form(owner);
    printout d;
    d.Title = "Roses \xA9 2024";
    d.TitleSize = 26;                 // not offered: no selection, stored as 20
    d.ImageFontSize = 72;
    d.ChartFont = "courier new";      // chosen ignoring case
    d.ImageFont = "No Such Font";     // not installed: stored empty
    d.ChartFontSize = 16;
    d.MonochromeKey = true;
    d.FrontSheet = false;
    d.ContentsPage = false;
    d.TopMargin = 12.5;
    d.DisplayUnits = 1;
    d.LabelBackStitches = true;
    form.Printout = d;
    form.LoadPrintout();
    EXPECT_EQ(form.TitleSize->currentIndex(), -1);
    EXPECT_EQ(form.ChartFont->currentText(), "Courier New");
    EXPECT_EQ(form.ImageCopyrightFont->currentIndex(), -1);
    EXPECT_EQ(form.Title->text(), QString::fromUtf8("Roses \u00A9 2024"));
    EXPECT_FALSE(form.Title->isEnabled());          // the front sheet's texts follow its box
    EXPECT_FALSE(form.ChartPageXRef->isEnabled());  // and the picture the contents page
    EXPECT_EQ(form.TitleSize->count(), 32);
    EXPECT_EQ(form.TitleSize->findText("26"), -1);

    const printout stored = form.StorePrintout();
    printout expected = d;
    expected.TitleSize = 20;
    expected.ChartFont = "Courier New";
    expected.ImageFont = "";
    EXPECT_EQ(stored, expected);   // margins and units pass through unchanged

    form.FrontSheet->setChecked(true);
    EXPECT_TRUE(form.Title->isEnabled());
    form.IndexPage->setChecked(true);
    EXPECT_TRUE(form.ChartPageXRef->isEnabled());
}

TEST(DefinePrintoutForm, AcceptAndMargins)
{
    FakeDocumentOwner owner;
    TDefinePrintoutForm form(owner);
    form.AcceptButtonClick();
    EXPECT_TRUE(form.Accepted);
    EXPECT_EQ(form.result(), platform::mrOk);

    // Margins changes the dialog's copy and refreshes the page list from it.
    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        auto& margins = dynamic_cast<TMarginSetForm&>(d);
        margins.Left->setText("2");
        return platform::mrOk;
    });
    form.FillPageList(owner.PageListEntries(), 3);
    form.MarginsButtonClick();
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 20);
    EXPECT_DOUBLE_EQ(owner.Working.LeftMargin, 20);
    EXPECT_EQ(form.PageNumber->count(), 7);
    EXPECT_EQ(form.PageNumber->currentIndex(), 0);
    EXPECT_EQ(owner.Calls.front(), "layout");

    dialogs.Modal([](QDialog&) { return platform::mrCancel; });
    form.MarginsButtonClick();
    EXPECT_DOUBLE_EQ(form.Printout.LeftMargin, 20);
}

TEST(DefinePrintoutForm, PreviewDrawsEveryPageInDocumentOrder)
{
    FakeDocumentOwner owner;
    TDefinePrintoutForm form(owner);
    form.Printout = printout{};
    form.Printout.LabelBackStitches = true;
    form.LoadPrintout();
    form.FillPageList(owner.PageListEntries(), 0);
    owner.Colour = false;
    owner.KeyRows = 40;   // the printed key's rows
    int pages = 0;
    const std::vector<std::string> calls = PreviewPages(form, owner, &pages);
    // 1 + 1 + 6 colour + 6 mono + 6 back + 2 key + 1 info + fabric + mock-up.
    EXPECT_EQ(pages, 25);
    ASSERT_EQ(calls.size(), 26u);   // the page tables are built once
    EXPECT_EQ(owner.Releases, 1);   // and freed when the preview closes
    EXPECT_EQ(calls[0], "tables");
    EXPECT_EQ(calls[1], "front");
    EXPECT_EQ(calls[2], "contents 0");
    // The cell keeps its printed size on the screen page; the printer's is restored after.
    const platform::PrinterDevice& printer = platform::Printer();
    const int screenCell = 60 * 96 / std::max(1, int(printer.Resolution() * 13.517 / 13.34));
    EXPECT_NEAR(std::stoi(calls[3].substr(calls[3].rfind(' ') + 1)), screenCell, 1);
    EXPECT_EQ(calls[3].substr(0, 10), "colour 0,0");
    EXPECT_EQ(calls[8].substr(0, 10), "colour 1,2");
    EXPECT_EQ(calls[9].substr(0, 8), "mono 0,0");
    EXPECT_EQ(calls[15], "back 0,0 labelled");
    EXPECT_EQ(calls[21].substr(0, 5), "key 0");
    // The key's pages hold the printed page's lines.
    EXPECT_EQ(calls[21].substr(calls[21].size() - 8), " rows 40");
    EXPECT_EQ(calls[23], "info 0");
    EXPECT_EQ(calls[24], "fabric");
    EXPECT_EQ(owner.Cell, 60);
    EXPECT_FALSE(owner.Colour);
    EXPECT_TRUE(form.StatusLabel->text().isEmpty());
    EXPECT_TRUE(owner.Working.LabelBackStitches);

    // Page 5 of a grid three across: one sheet per chart section, page row 1, column 1.
    form.PageNumber->setCurrentIndex(5);
    form.BackStitches->setEnabled(false);   // a chart without back stitches
    const std::vector<std::string> one = PreviewPages(form, owner, &pages);
    EXPECT_EQ(pages, 1 + 1 + 1 + 1 + 2 + 1 + 1 + 1);
    EXPECT_EQ(one[2], "contents 5");
    EXPECT_EQ(one[3].substr(0, 10), "colour 1,1");
    EXPECT_EQ(one[4].substr(0, 8), "mono 1,1");
    EXPECT_EQ(one[5].substr(0, 5), "key 0");
}

TEST(DefinePrintoutForm, PreviewCountsAndEmptyDocuments)
{
    FakeDocumentOwner owner;
    TDefinePrintoutForm form(owner);
    printout none;
    for (bool printout::*f : {&printout::FrontSheet, &printout::ContentsPage, &printout::ColourChart,
                              &printout::MonochromeChart, &printout::DetailedKey, &printout::BackStitches,
                              &printout::StitchInfo, &printout::FabricDetails, &printout::Mockup})
        none.*f = false;
    form.Printout = none;
    form.LoadPrintout();
    {
        // Nothing chosen: no window opens (the responder would fail on one).
        ScriptedResponder dialogs;
        form.PreviewDocument();
        EXPECT_TRUE(form.StatusLabel->text().isEmpty());
    }
    // Only the fabric details: the tables are built for it; one page.
    form.FabricDetails->setChecked(true);
    int pages = 0;
    EXPECT_EQ(PreviewPages(form, owner, &pages), (std::vector<std::string>{"tables", "fabric"}));
    EXPECT_EQ(pages, 1);
    // A detailed key of no pages adds nothing; blend mode adds the threads pages.
    form.FabricDetails->setChecked(false);
    form.DetailedKey->setChecked(true);
    form.StitchesPerPage->setChecked(true);
    owner.KeyPages = 0;
    owner.Blends = true;
    EXPECT_EQ(PreviewPages(form, owner, &pages), (std::vector<std::string>{"tables", "info 0", "threads 0"}));
}

TEST(DefinePDFForm, FontsAreMappedToThePDFFonts)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"Courier", "Courier New"}, {"Times New Roman", "Times New Roman"}, {"ROMAN Script", "Times New Roman"},
                 {"Verdana", "Arial"}, {"", "Arial"}};
    for (const auto& c : cases)
        EXPECT_EQ(PDFFontName(c.stored), c.shown) << c.stored;

    FakeDocumentOwner owner;
    TDefinePDFForm form(owner);
    EXPECT_EQ(form.ChartFont->count(), 3);
    form.Printout.ChartFont = "Verdana";
    form.Printout.ImageFont = "courier";
    form.Printout.TitleFont = "No Such Font";
    form.MockupFullSize = true;
    form.LoadPrintout();
    EXPECT_EQ(form.ChartFont->currentText(), "Arial");
    EXPECT_TRUE(form.FullSize->isChecked());
    form.FullSize->setChecked(false);
    const printout stored = form.StorePrintout();
    EXPECT_EQ(stored.ChartFont, "Arial");
    EXPECT_EQ(stored.ImageFont, "Courier New");
    EXPECT_EQ(stored.TitleFont, "");
    EXPECT_FALSE(form.MockupFullSize);
}

TEST(DefinePDFForm, PageSizeAndMargins)
{
    FakeDocumentOwner owner;
    TDefinePDFForm form(owner);
    form.Printout.LeftMargin = 10;
    form.Printout.DisplayUnits = 1;
    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        auto& pageSize = dynamic_cast<TPageSizeForm&>(d);
        EXPECT_TRUE(pageSize.Resolution->isVisibleTo(&pageSize));
        EXPECT_EQ(pageSize.LeftEdit->text(), "1.00");
        pageSize.PageSize->setCurrentIndex(3);
        pageSize.PageSizeChange();
        pageSize.TopEdit->setText("2");
        return platform::mrOk;
    });
    form.PageSizeButtonClick();
    EXPECT_EQ(form.PDFPage.PaperSize, 3);
    EXPECT_DOUBLE_EQ(form.Printout.TopMargin, 20);
    EXPECT_EQ(form.Printout.DisplayUnits, 1);
}

TEST(DefinePDFForm, LargerPapersOfTheSameFamily)
{
    EXPECT_EQ(LargerPaperTypes(4), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(LargerPaperTypes(8), (std::vector<int32_t>{7}));
    EXPECT_EQ(LargerPaperTypes(13), (std::vector<int32_t>{12, 11, 10, 9}));
    EXPECT_EQ(LargerPaperTypes(21).back(), 15);
    EXPECT_EQ(LargerPaperTypes(26).size(), 4u);
    for (int32_t largest : {0, 7, 9, 15, 22, 27})
        EXPECT_TRUE(LargerPaperTypes(largest).empty()) << largest;
}

TEST(DefinePDFForm, PreviewOnThePaperWithAFullSizeMockup)
{
    FakeDocumentOwner owner;
    TDefinePDFForm form(owner);
    printout onlyMockup;
    for (bool printout::*f : {&printout::FrontSheet, &printout::ContentsPage, &printout::ColourChart,
                              &printout::MonochromeChart, &printout::DetailedKey, &printout::BackStitches,
                              &printout::StitchInfo, &printout::FabricDetails})
        onlyMockup.*f = false;
    form.Printout = onlyMockup;
    form.PDFPage = GetPaperSize(4);
    form.LoadPrintout();
    form.LayoutPDFPages = [&](const printout&, const pagesizedata&) { return owner.Grid; };
    form.CountPDFKeyPages = [](const printout&, const pagesizedata&) { return 0; };
    form.BuildPDFPageTables = [](const printout&, const pagesizedata&) {};
    // A4 at 96 ppi: 793 x 1122 pixels.
    int pages = 0;
    QSize mockup;
    PreviewPages(form, owner, &pages, &mockup);
    EXPECT_EQ(mockup, QSize(793, 1122));

    // The full-size mock-up goes on the paper the PDF document would give it.
    std::vector<stitchingdata> asked;
    form.FullSizeMockupPaper = [&](const printout&, const pagesizedata& paper, const stitchingdata& stitching) {
        asked.push_back(stitching);
        EXPECT_EQ(paper.PaperSize, 4);
        return GetOrientedPaperSize(2, 1);   // A2 landscape
    };
    form.Stitching.FabricCount = 14;
    PreviewPages(form, owner, &pages, &mockup);
    EXPECT_EQ(mockup, QSize(793, 1122));   // not asked for
    EXPECT_TRUE(asked.empty());
    form.FullSize->setChecked(true);
    const std::vector<std::string> calls = PreviewPages(form, owner, &pages, &mockup);
    EXPECT_EQ(mockup, QSize(int(594 * 96 / 25.4), int(420 * 96 / 25.4)));
    // The picture at the size the PDF document writes it.
    EXPECT_EQ(calls.back(), "mockup 2245x1587 as written");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].FabricCount, 14);
}

TEST(DefinePDFForm, PreviewCellAndKeyRowGapAtScreenScale)
{
    FakeDocumentOwner owner;
    TDefinePDFForm form(owner);
    form.Printout = printout{};
    form.Printout.FrontSheet = form.Printout.ContentsPage = form.Printout.MonochromeChart = false;
    form.Printout.BackStitches = form.Printout.StitchInfo = form.Printout.FabricDetails = false;
    form.Printout.Mockup = false;
    form.LoadPrintout();
    form.PageNumber->addItems(owner.PageListEntries().mid(1));
    form.PageNumber->setCurrentIndex(1);
    form.LayoutPDFPages = [&](const printout&, const pagesizedata&) { return owner.Grid; };
    // The detailed key is counted as the PDF lays it out on its paper (3
    // pages), not as the printer would (the owner's 2).
    form.CountPDFKeyPages = [](const printout&, const pagesizedata& paper) { return paper.PaperSize == 4 ? 3 : 0; };
    form.BuildPDFPageTables = [](const printout&, const pagesizedata&) {};
    const std::vector<std::string> calls = PreviewPages(form, owner);
    // Count 16 at 96 ppi: 6 pixels a cell; row gap trunc(96 / 25.4) = 3.
    // The key pages show the PDF's texts.
    EXPECT_EQ(calls, (std::vector<std::string>{"colour 0,0 cell 6", "key 0 gap 3 as in the PDF",
                                               "key 1 gap 3 as in the PDF", "key 2 gap 3 as in the PDF"}));
    // The key pages hold the rows the PDF's pages hold, not those the screen's page would.
    form.PDFKeyRowsPerPage = [](const printout&, const pagesizedata& paper) { return paper.PaperSize == 4 ? 17 : 0; };
    EXPECT_EQ(PreviewPages(form, owner)[1], "key 0 gap 3 rows 17 as in the PDF");
}

// A key a text box of either dialog refuses is told in a tip the user reads
// whole, which leaves every box of the dialog free to click.
TEST(DefinitionForms, ARefusedKeyIsToldClearOfTheBoxes)
{
    FakeDocumentOwner owner;
    TDefinePrintoutForm print(owner);
    TDefinePDFForm pdf(owner);
    for (TDocumentDefinitionForm* form : std::initializer_list<TDocumentDefinitionForm*>{&print, &pdf}) {
        for (QLineEdit* box : {form->Title, form->ImageCopyright, form->ChartCopyright}) {
            SCOPED_TRACE(form->windowTitle().toStdString() + ", box at y " + std::to_string(box->y()));
            ExpectRefusalTipClearOfControls(box, QString(PrintoutTextLength + 1, 'a'));
        }
        form->hide();
    }
}

TEST(DefinitionForms, PageListCaptionStandsClearOfTheBrace)
{
    FakeDocumentOwner owner;
    TDefinePrintoutForm print(owner);
    TDefinePDFForm pdf(owner);
    for (TDocumentDefinitionForm* form : std::initializer_list<TDocumentDefinitionForm*>{&print, &pdf}) {
        // As the user sees it: placed in the desktop's font when shown.
        form->show();
        const QLabel* caption = nullptr;
        for (const QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == "Chart Pages to Print")
                caption = l;
        ASSERT_TRUE(caption);
        const QFontMetrics brace(form->ChartPagesBrace->font());
        const int braceRight = form->ChartPagesBrace->x() + brace.horizontalAdvance(form->ChartPagesBrace->text());
        EXPECT_GE(caption->x(), braceRight) << form->windowTitle().toStdString();
        EXPECT_LE(caption->x() + caption->sizeHint().width(), form->PageNumber->x());
        EXPECT_GE(form->ChartPagesBrace->width(),
                  brace.horizontalAdvance(form->ChartPagesBrace->text()));   // the brace is not cut
    }
}

TEST(DefinitionForms, TheBraceStaysLargeUnderADesktopStyleSheet)
{
    // The desktop's style sheet sets the size of the texts; the brace drawn
    // with text keeps a size of its own, well above theirs.
    FakeDocumentOwner owner;
    for (int points : {9, 12}) {
        qApp->setStyleSheet(QString("QWidget { font-size: %1pt; }").arg(points));
        TDefinePrintoutForm print(owner);
        TDefinePDFForm pdf(owner);
        for (TDocumentDefinitionForm* form : std::initializer_list<TDocumentDefinitionForm*>{&print, &pdf}) {
            form->show();
            QCoreApplication::processEvents();
            const int text = QFontMetrics(form->PageNumber->font()).height();
            EXPECT_GE(QFontMetrics(form->ChartPagesBrace->font()).height() * 2, text * 3)
                << form->windowTitle().toStdString() << " at " << points << " pt";
        }
    }
    qApp->setStyleSheet(QString());
}

TEST(DefinitionForms, TheBraceSpansItsThreeRowsAtEveryFontSize)
{
    // Whatever the desktop's text size, the brace is as tall as the rows of
    // Colour, Monochrome and Back Stitches, the captions beside it stand clear
    // of it, and the title and copyright fields show their proposed texts whole
    // in one column, their font and size lists in columns of their own whose
    // edges line up.
    FakeDocumentOwner owner;
    for (int points : {9, 11, 12, 13}) {
        qApp->setStyleSheet(QString("* { font-size: %1pt; }").arg(points));
        TDefinePrintoutForm print(owner);
        TDefinePDFForm pdf(owner);
        for (TDocumentDefinitionForm* form : std::initializer_list<TDocumentDefinitionForm*>{&print, &pdf}) {
            SCOPED_TRACE(form->windowTitle().toStdString() + " at " + std::to_string(points) + " pt");
            form->ChartCopyright->setText("Chart \u00a9 The Author");
            form->show();
            QCoreApplication::processEvents();
            const QLabel* brace = form->ChartPagesBrace;
            const QFontMetrics metrics(brace->font());
            const QRect ink = metrics.tightBoundingRect(brace->text())
                                  .translated(brace->x(), brace->y() - metrics.tightBoundingRect(brace->text()).top());
            const QRect rows = form->ColourChart->geometry() | form->BackStitches->geometry();
            EXPECT_NEAR(ink.top(), rows.top(), 4);
            EXPECT_NEAR(ink.bottom(), rows.bottom(), 4);
            EXPECT_GE(brace->width(), metrics.horizontalAdvance(brace->text()));
            for (const QLabel* l : form->findChildren<QLabel*>())
                if (l->text() == "Chart Pages to Print") {
                    EXPECT_GE(l->x(), brace->x() + brace->width());
                }
            for (const QLineEdit* text : {form->Title, form->ImageCopyright, form->ChartCopyright})
                EXPECT_GT(text->width(), text->fontMetrics().horizontalAdvance(text->text()) + 6);
            // The title's field lines up with the copyright fields, each clear of its font list.
            for (const auto& [text, font] :
                 {std::pair(form->Title, form->TitleFont), std::pair(form->ImageCopyright, form->ImageCopyrightFont),
                  std::pair(form->ChartCopyright, form->ChartCopyrightFont)}) {
                EXPECT_EQ(text->x(), form->ChartCopyright->x());
                EXPECT_LT(text->geometry().right(), font->x());
            }
            for (const auto& [font, size] : {std::pair(form->ImageCopyrightFont, form->ImageCopyrightSize),
                                             std::pair(form->ChartCopyrightFont, form->ChartCopyrightSize)}) {
                EXPECT_EQ(font->geometry().left(), form->TitleFont->geometry().left());
                EXPECT_EQ(font->geometry().right(), form->TitleFont->geometry().right());
                EXPECT_EQ(size->geometry().left(), form->TitleSize->geometry().left());
                EXPECT_EQ(size->geometry().right(), form->TitleSize->geometry().right());
            }
        }
    }
    qApp->setStyleSheet(QString());
}

// On a screen too narrow for the page list beside its caption (a large
// font), the dialogs scroll down only: the chart pages' captions head their
// lists in one column, clear of every other control. Where the controls fit,
// the lists stay beside their captions.
TEST(DefinitionForms, AScreenTooNarrowStacksTheChartPagesCaptionsOverTheirLists)
{
    FakeDocumentOwner owner;
    for (const auto& [points, narrow] : {std::pair(9, false), std::pair(16, true)}) {
        qApp->setStyleSheet(QString("* { font-size: %1pt; }").arg(points));
        TDefinePrintoutForm print(owner);
        TDefinePDFForm pdf(owner);
        for (TDocumentDefinitionForm* form : std::initializer_list<TDocumentDefinitionForm*>{&print, &pdf}) {
            SCOPED_TRACE(form->windowTitle().toStdString() + " at " + std::to_string(points) + " pt");
            form->show();
            QCoreApplication::processEvents();
            if (auto* page = form->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
                EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
                EXPECT_LE(page->widget()->width(), page->viewport()->width());
            }
            EXPECT_LE(form->frameGeometry().width(), form->screen()->availableGeometry().width());
            QWidget* surface = form->PageNumber->parentWidget();
            const QWidget* lists[] = {form->PageNumber, form->ChartFont, form->ChartFontSize};
            const char* captions[] = {"Chart Pages to Print", "Chart Font", "Chart Font Size"};
            for (int i = 0; i < 3; ++i) {
                const QLabel* caption = nullptr;
                for (const QLabel* l : surface->findChildren<QLabel*>())
                    if (l->text() == captions[i])
                        caption = l;
                ASSERT_TRUE(caption);
                const QRect c = caption->geometry(), list = lists[i]->geometry();
                if (narrow) {
                    EXPECT_EQ(list.left(), c.left()) << captions[i];
                    EXPECT_GT(list.top(), c.bottom()) << captions[i];
                    EXPECT_LE(list.top(), c.bottom() + 1 + 4) << captions[i];
                } else {
                    EXPECT_GT(list.left(), c.right()) << captions[i];
                    EXPECT_TRUE(list.top() <= c.center().y() && c.center().y() <= list.bottom()) << captions[i];
                }
            }
            // Every control inside the page, none on another.
            std::vector<const QWidget*> controls;
            for (const QObject* child : surface->children())
                if (auto* w = qobject_cast<const QWidget*>(child); w && !w->isHidden())
                    controls.push_back(w);
            for (size_t a = 0; a < controls.size(); ++a) {
                EXPECT_TRUE(surface->rect().contains(controls[a]->geometry()))
                    << controls[a]->metaObject()->className() << " " << controls[a]->x() << "," << controls[a]->y();
                for (size_t b = a + 1; b < controls.size(); ++b)
                    if (controls[a] != form->ChartPagesBrace && controls[b] != form->ChartPagesBrace)
                        EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                            << controls[a]->metaObject()->className() << " at " << controls[a]->x() << ","
                            << controls[a]->y() << " on " << controls[b]->metaObject()->className() << " at "
                            << controls[b]->x() << "," << controls[b]->y();
            }
        }
    }
    qApp->setStyleSheet(QString());
}

// Where the desktop's lists are taller than the captions' rows were drawn
// for (a theme's, or a larger font's), each chart pages' caption stays level
// with its list.
TEST(DefinitionForms, TheChartPagesCaptionsStayLevelWithTallerLists)
{
    FakeDocumentOwner owner;
    for (int height : {28, 36}) {
        qApp->setStyleSheet(QString("* { font-size: 11pt; } QComboBox { min-height: %1px; }").arg(height));
        TDefinePrintoutForm print(owner);
        TDefinePDFForm pdf(owner);
        for (TDocumentDefinitionForm* form : std::initializer_list<TDocumentDefinitionForm*>{&print, &pdf}) {
            SCOPED_TRACE(form->windowTitle().toStdString() + " with lists " + std::to_string(height) + " px high");
            form->show();
            QCoreApplication::processEvents();
            const QWidget* lists[] = {form->PageNumber, form->ChartFont, form->ChartFontSize};
            const char* captions[] = {"Chart Pages to Print", "Chart Font", "Chart Font Size"};
            for (int i = 0; i < 3; ++i)
                for (const QLabel* l : form->PageNumber->parentWidget()->findChildren<QLabel*>())
                    if (l->text() == captions[i]) {
                        EXPECT_GT(lists[i]->x(), l->geometry().right()) << captions[i];
                        // (Twice the middles, to keep the odd pixel.)
                        const auto middle = [](const QRect& r) { return 2 * r.top() + r.height(); };
                        EXPECT_NEAR(middle(l->geometry()), middle(lists[i]->geometry()), 2) << captions[i];
                    }
        }
    }
    qApp->setStyleSheet(QString());
}

TEST(DefinitionForms, PageSizeButtonShowsItsCaptionBesideItsIcon)
{
    // At the larger desktop font sizes set by a style sheet the caption keeps
    // its whole text next to the icon.
    for (int points : {9, 11, 12}) {
        qApp->setStyleSheet(QString("QWidget { font-size: %1pt; }").arg(points));
        FakeDocumentOwner owner;
        TDefinePDFForm pdf(owner);
        pdf.show();
        QCoreApplication::processEvents();
        EXPECT_GE(pdf.PageSizeButton->width(), pdf.PageSizeButton->sizeHint().width()) << points << " pt";
        EXPECT_TRUE(pdf.rect().contains(pdf.PageSizeButton->geometry())) << points << " pt";
    }
    qApp->setStyleSheet(QString());
}

// A document's pages are drawn at the screen's resolution: a page taller than
// the screen opens at no less than half its size, its text readable, and
// scrolls, from the print and the PDF dialogs' preview buttons alike.
TEST(DefinitionForms, PreviewOpensWithItsTextReadable)
{
    FakeDocumentOwner owner;
    TDefinePrintoutForm print(owner);
    TDefinePDFForm pdf(owner);
    pdf.PDFPage = GetPaperSize(2);   // A2: 1587 x 2245 pixels at 96 ppi, past any screen
    pdf.LayoutPDFPages = [&](const printout&, const pagesizedata&) { return owner.Grid; };
    pdf.CountPDFKeyPages = [](const printout&, const pagesizedata&) { return 0; };
    pdf.BuildPDFPageTables = [](const printout&, const pagesizedata&) {};
    const struct {
        TDocumentDefinitionForm* Form;
        QPushButton* Button;
    } roads[] = {{&print, print.PrintPreviewButton}, {&pdf, pdf.PreviewButton}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Button->text().toStdString());
        road.Form->Printout = printout{};
        road.Form->LoadPrintout();
        ScriptedResponder dialogs;
        int reduction = 0;
        bool scrolls = false;
        dialogs.Modal([&](QDialog& d) {
            auto& preview = dynamic_cast<TPrintPreviewForm&>(d);
            reduction = preview.ScaleUp == 1 ? preview.ScaleDown : 0;
            scrolls = preview.PageHeight / std::max(preview.ScaleDown, 1) + 4 <= preview.PageView->height() ||
                      !preview.VertScrollBar->isHidden();
            return platform::mrOk;
        });
        road.Button->click();
        EXPECT_TRUE(reduction == 1 || reduction == 2) << reduction;
        EXPECT_TRUE(scrolls);
    }
}
