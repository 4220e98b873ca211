// The margins against the papers they are used on: the printer's paper in
// its orientation and the PDF paper. Whatever the margin dialogs accept, and
// whatever paper the printer takes afterwards, a chart page shows at least
// ten by ten stitches; the main window's pages follow every change the
// document dialogs make that the page grid reads; the symbol strip shows
// whole cells whatever the printer's resolution.
#include "tests/support/HangGuard.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/DefaultSettings.h"
#include "app/PlanDocument.h"
#include "app/StitchForm.h"
#include "document/ChartSheetXRef.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/DocumentDefinitionForm.h"
#include "document/MarginSet.h"
#include "document/PageSize.h"
#include "document/PaperSize.h"
#include "document/PrintPreview.h"
#include "pdf/PDFDocumentLayout.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "symbols/SymbolStripView.h"
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include "tests/app/RangeThreads.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The printer's paper as the user sets it up; A4 portrait again afterwards.
struct PrinterPaper {
    PrinterPaper(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) { Use(paper, orientation); }
    ~PrinterPaper() { Use(QPageSize::A4, QPageLayout::Portrait); }
    static void Use(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
    {
        platform::Printer().Qt()->setPageSize(QPageSize(paper));
        platform::Printer().Qt()->setPageOrientation(orientation);
    }
};

// The printer at another resolution, as a fine printer measures; 600 dpi again afterwards.
struct PrinterResolution {
    explicit PrinterResolution(int dpi) { platform::Printer().Qt()->setResolution(dpi); }
    ~PrinterResolution() { platform::Printer().Qt()->setResolution(600); }
};

void ChooseCount(QComboBox* list, const QString& count)
{
    const int index = list->findText(count);
    ASSERT_GE(index, 0) << count.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void ChooseFont(QComboBox* list, const QString& font)
{
    const int index = list->findText(font);
    ASSERT_GE(index, 0) << font.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The entries of a page list as it shows them.
QStringList Listed(const QComboBox& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.itemText(i);
    return entries;
}

// The entries a page list holds for `grid`.
QStringList Entries(const pagegrid& grid)
{
    QStringList entries;
    for (const std::string& entry : PageListEntries(grid))
        entries << QString::fromStdString(entry);
    return entries;
}

// A dialog's page list followed through the changes made in it: after each,
// it lists the pages the dialog's choices make, other pages than before, and
// "All" is chosen.
struct FollowedPageList {
    FollowedPageList(const QComboBox& list, std::function<pagegrid()> shown)
        : List(list), Shown(std::move(shown)), Before(Listed(list))
    {
    }
    void Changed(const char* change)
    {
        SCOPED_TRACE(change);
        EXPECT_EQ(Listed(List), Entries(Shown()));
        EXPECT_NE(Listed(List), Before);   // the change makes other pages
        EXPECT_EQ(List.currentIndex(), 0);
        Before = Listed(List);
    }
    const QComboBox& List;
    std::function<pagegrid()> Shown;
    QStringList Before;
};

class PageMarginsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Printer().Virtual())
            GTEST_SKIP() << "a real printer is installed; its paper is left alone";
        form = std::make_unique<TPlanForm>();
        // A 300 x 168 chart of fabric with a band of 310 and one of 321.
        platform::Bitmap b(300, 168);
        b.Fill(form->Catalogue.FabricColours.at(0).Colour);
        for (int y = 20; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                b.SetPixel(x, y, Thread(y < 40 ? "310" : "321"));
        b.Image().save(folder.file("meadow.png"));
        form->OpenChartImageFileName = folder.file("meadow.png");
        form->OpenChartImage();
        form->ProjectModified = false;
    }

    int32_t Thread(const std::string& number) const { return RangeThreadColour(*form, number); }

    int Pages() const
    {
        const pagegrid g = form->GetPageGrid();
        return g.PagesAcross * g.PagesDown;
    }

    // The window's texts and page list are those of the grid the pages are printed on.
    void ExpectWindowShowsTheGrid()
    {
        const pagegrid g = form->GetPageGrid();
        EXPECT_EQ(form->PageCountLabel->text().toStdString(), PageCountText(g));
        EXPECT_EQ(form->SymbolsPerPageLabel->text().toStdString(), PageSizeText(g));
        EXPECT_EQ(form->PageNumber->count(), int(PageListEntries(g).size()));
    }

    // The page index the window shows, and the one it draws for `grid`.
    QImage ShownPageIndex() const { return form->PageIndexPictureBox->Picture.Image(); }
    QImage PageIndexOf(const pagegrid& grid) const
    {
        const QSize size = ChartSheetXRefSize(form->ChartPicture(), grid);
        platform::Bitmap picture(size.width(), size.height(), platform::DeviceScale(*form->PageIndexPictureBox));
        platform::Canvas canvas(picture);
        DrawChartSheetXRef(canvas, grid, form->ChartPicture());
        return picture.Image();
    }

    // Opens a chart of `threads` range threads in stripes two stitches wide, 168 stitches tall.
    void OpenStripesOfThreads(int threads)
    {
        platform::Bitmap b(threads * 2, 168);
        for (int x = 0; x < b.Width(); ++x)
            for (int y = 0; y < 168; ++y)
                b.SetPixel(x, y, form->Catalogue.RangeThreads.at(size_t(x / 2)).Colour);
        b.Image().save(folder.file("stripes.png"));
        form->OpenChartImageFileName = folder.file("stripes.png");
        form->OpenChartImage();
    }

    // Types the margin (cm) into all four edits of the margins dialog and
    // presses OK; true when the dialog took them.
    static bool EnterMargins(TMarginSetForm& margins, const QString& cm)
    {
        for (QLineEdit* edit : {margins.Top, margins.Bottom, margins.Left, margins.Right})
            edit->setText(cm);
        margins.OKButton->click();
        return margins.result() == platform::mrOk;
    }

    // Of the sections of a document dialog (the PDF's or the printout's)
    // only those `chosen` are checked.
    template <class DocumentDialog>
    static void CheckOnly(DocumentDialog& d, const std::vector<QCheckBox*>& chosen)
    {
        for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                               d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
            box->setChecked(std::find(chosen.begin(), chosen.end(), box) != chosen.end());
    }

    // In a document dialog (the printout's or the PDF's) whose page list
    // `list` follows: the last page chosen, then the chart's font changed to
    // Courier New at 8 points, the list following each change; the same size
    // chosen again makes the same pages, and the page chosen stays.
    template <class DocumentDialog>
    static void ChangeTheChartFont(DocumentDialog& d, FollowedPageList& list)
    {
        d.PageNumber->setCurrentIndex(d.PageNumber->count() - 1);
        ChooseFont(d.ChartFont, "Courier New");
        list.Changed("font name");
        ChooseFont(d.ChartFontSize, "8");
        list.Changed("font size");
        d.PageNumber->setCurrentIndex(d.PageNumber->count() - 1);
        ChooseFont(d.ChartFontSize, "8");
        EXPECT_EQ(d.PageNumber->currentIndex(), d.PageNumber->count() - 1);
    }

    // Chooses the `paper` (by its place in the list) in the page size dialog
    // the PDF dialog's button opens, and takes it with OK.
    void ChoosePDFPaper(TDefinePDFForm& pdf, int paper)
    {
        dialogs.Modal([paper](QDialog& p) {
            auto& page = dynamic_cast<TPageSizeForm&>(p);
            page.PageSize->setCurrentIndex(paper);
            emit page.PageSize->activated(paper);
            page.OKButton->click();
            return page.result();
        });
        pdf.PageSizeButton->click();
    }

    // Opens the preview of Save PDF on the `paper` with only the `sections`
    // the function gives, and calls `look` with it.
    void LookAtPDFPreview(int paper, const std::function<std::vector<QCheckBox*>(TDefinePDFForm&)>& sections,
                          const std::function<void(TPrintPreviewForm&)>& look)
    {
        dialogs.Modal([&](QDialog& d) {
            auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
            ChoosePDFPaper(pdf, paper);
            CheckOnly(pdf, sections(pdf));
            dialogs.Modal([&](QDialog& p) {
                look(dynamic_cast<TPrintPreviewForm&>(p));
                return int(platform::mrOk);
            });
            pdf.PreviewButton->click();
            return int(platform::mrCancel);
        });
        form->SavePDFFile1->trigger();
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

} // namespace

// Every paper, both orientations, no margins, 10 mm and the largest margin
// the dialogs take from any paper, and 150 mm (fine on A0, not on A4), at a
// coarse and a fine count: the printed
// pages and the PDF pages show at least ten by ten stitches, or the dialog
// refused the margins, named the paper and kept the chart's margins.
TEST_F(PageMarginsTest, EveryAcceptedMarginLeavesAReadablePage)
{
    struct Paper {
        QPageSize::PageSizeId Printer;
        int32_t PDF;   // the page size dialog's list position
        const char* Name;
    };
    const Paper papers[] = {{QPageSize::A5, 5, "A5"},
                            {QPageSize::A4, 4, "A4"},
                            {QPageSize::Letter, 13, "Letter"},
                            {QPageSize::A0, 0, "A0"}};
    const char* margins[] = {"0", "1", "15", "141.4"};   // cm
    const char* counts[] = {"5", "14"};
    int taken = 0, refused = 0, pdfTaken = 0, pdfRefused = 0;
    dialogs.AllowMessages();
    for (const Paper& paper : papers)
        for (const int orientation : {0, 1}) {
            const PrinterPaper printerPaper(paper.Printer,
                                            orientation ? QPageLayout::Landscape : QPageLayout::Portrait);
            dialogs.Printer(true);
            form->PrintSetup1->trigger();
            for (const char* count : counts)
                for (const char* margin : margins) {
                    SCOPED_TRACE(std::string(paper.Name) + (orientation ? " landscape" : " portrait") + ", count " +
                                 count + ", margins " + margin + " cm");
                    ChooseCount(form->ChartCountComboBox, count);
                    form->PDFPage = GetOrientedPaperSize(paper.PDF, orientation);
                    dialogs.clear();
                    const printout before = form->Printout;
                    bool accepted = false;
                    dialogs.Modal([&](QDialog& d) {
                        accepted = EnterMargins(dynamic_cast<TMarginSetForm&>(d), margin);
                        return accepted ? int(platform::mrOk) : int(platform::mrCancel);
                    });
                    form->SetPageMargins1->trigger();
                    ++(accepted ? taken : refused);
                    if (accepted) {
                        EXPECT_TRUE(dialogs.messages().empty());
                    } else {
                        ASSERT_FALSE(dialogs.messages().empty());
                        const QString said = dialogs.messages()[0].Text;
                        EXPECT_TRUE(said.contains(platform::Printer().PaperDescription()) ||
                                    said.contains(QString::fromStdString(PDFPaperDescription(form->PDFPage))))
                            << said.toStdString();
                        EXPECT_EQ(form->Printout.LeftMargin, before.LeftMargin);
                    }
                    const pagegrid printed = form->GetPageGrid();
                    EXPECT_GE(printed.StitchesAcross, LeastStitchesAPage);
                    EXPECT_GE(printed.StitchesDown, LeastStitchesAPage);
                    ExpectWindowShowsTheGrid();

                    // The same margins on the same paper for the PDF document.
                    dialogs.clear();
                    bool pdfAccepted = false;
                    dialogs.Modal([](QDialog& d) {
                        dynamic_cast<TDefinePDFForm&>(d).PageSizeButton->click();
                        return int(platform::mrOk);
                    });
                    dialogs.Modal([&](QDialog& p) {
                        auto& page = dynamic_cast<TPageSizeForm&>(p);
                        page.PageSize->setCurrentIndex(paper.PDF);
                        emit page.PageSize->activated(paper.PDF);
                        page.OrientationButtons->button(orientation)->click();
                        page.Units->setCurrentIndex(0);
                        for (QLineEdit* edit : {page.LeftEdit, page.RightEdit, page.TopEdit, page.BottomEdit})
                            edit->setText(margin);
                        page.OKButton->click();
                        pdfAccepted = page.result() == platform::mrOk;
                        return pdfAccepted ? int(platform::mrOk) : int(platform::mrCancel);
                    });
                    dialogs.SaveFile("");
                    form->SavePDFFile1->trigger();
                    ++(pdfAccepted ? pdfTaken : pdfRefused);
                    if (!pdfAccepted) {
                        EXPECT_FALSE(dialogs.messages().empty());
                    }
                    const pagegrid pdfPages = form->LayoutPDFPages(form->Printout, form->PDFPage);
                    EXPECT_GE(pdfPages.StitchesAcross, LeastStitchesAPage);
                    EXPECT_GE(pdfPages.StitchesDown, LeastStitchesAPage);
                }
            form->Printout.LeftMargin = form->Printout.RightMargin = 0;
            form->Printout.TopMargin = form->Printout.BottomMargin = 0;
        }
    // Both dialogs both took and refused margins across the table.
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(pdfTaken, 0);
    EXPECT_GT(pdfRefused, 0);
}

// Margins that leave the pages too little room for the document's texts at
// the least size the pages set them (the contents list, the fabric details)
// are refused where they are chosen, saying why; the chart keeps its margins.
TEST_F(PageMarginsTest, MarginsThatLeaveTheTextsTooLittleRoomAreRefused)
{
    const PrinterPaper letter(QPageSize::Letter, QPageLayout::Portrait);
    dialogs.Printer(true);
    form->PrintSetup1->trigger();
    ChooseCount(form->ChartCountComboBox, "18");
    dialogs.AllowMessages();
    dialogs.clear();
    const printout before = form->Printout;
    bool accepted = true;
    dialogs.Modal([&](QDialog& d) {
        auto& margins = dynamic_cast<TMarginSetForm&>(d);
        margins.Left->setText("9.0");
        margins.Right->setText("8.3");
        margins.Top->setText("11.0");
        margins.Bottom->setText("12.6");
        margins.OKButton->click();
        accepted = margins.result() == platform::mrOk;
        return accepted ? int(platform::mrOk) : int(platform::mrCancel);
    });
    form->SetPageMargins1->trigger();
    EXPECT_FALSE(accepted);
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("texts at 6 points")) << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->Printout.LeftMargin, before.LeftMargin);
}

// A document of a mock-up page alone is not held to the chart sheets' least
// page: at a chart count of 2, margins of 1 cm on A5 leave too little room
// for ten stitches a side, which the PDF's page size dialog refuses only
// where chart sheets are written.
TEST_F(PageMarginsTest, MockupAloneIsNotHeldToTheChartSheetsRoom)
{
    ChooseCount(form->ChartCountComboBox, "2");
    dialogs.AllowMessages();
    for (const bool sheets : {false, true}) {
        SCOPED_TRACE(sheets ? "with the colour chart" : "the mock-up alone");
        dialogs.clear();
        bool accepted = false;
        dialogs.Modal([&](QDialog& d) {
            auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
            CheckOnly(pdf, sheets ? std::vector<QCheckBox*>{pdf.Mockup, pdf.ColourChart}
                                  : std::vector<QCheckBox*>{pdf.Mockup});
            pdf.PageSizeButton->click();
            return int(platform::mrCancel);
        });
        dialogs.Modal([&](QDialog& p) {
            auto& page = dynamic_cast<TPageSizeForm&>(p);
            page.PageSize->setCurrentIndex(5);
            emit page.PageSize->activated(5);
            page.OrientationButtons->button(0)->click();
            page.Units->setCurrentIndex(0);
            for (QLineEdit* edit : {page.LeftEdit, page.RightEdit, page.TopEdit, page.BottomEdit})
                edit->setText("1");
            page.OKButton->click();
            accepted = page.result() == platform::mrOk;
            return accepted ? int(platform::mrOk) : int(platform::mrCancel);
        });
        form->SavePDFFile1->trigger();
        EXPECT_EQ(accepted, !sheets);
        EXPECT_EQ(dialogs.messages().empty(), !sheets);
    }
}

// The printer's paper changes under margins that fitted the old one: the user
// is told, the pages are laid out with margins bounded to the new paper, and
// the chart keeps the margins chosen.
TEST_F(PageMarginsTest, PaperChangedUnderTheMargins)
{
    dialogs.Modal([](QDialog& d) { return EnterMargins(dynamic_cast<TMarginSetForm&>(d), "6") ? 1 : 2; });
    form->SetPageMargins1->trigger();
    ASSERT_DOUBLE_EQ(form->Printout.TopMargin, 60);
    const int pagesOnA4 = Pages();

    const PrinterPaper a5(QPageSize::A5, QPageLayout::Landscape);
    dialogs.Printer(true).Answer(platform::IDOK);
    form->PrintSetup1->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("the printer's paper A5 landscape"))
        << dialogs.messages()[0].Text.toStdString();
    const pagegrid g = form->GetPageGrid();
    EXPECT_GE(g.StitchesAcross, LeastStitchesAPage);
    EXPECT_GE(g.StitchesDown, LeastStitchesAPage);
    EXPECT_LT(Pages(), 300 * 168 / 100);
    EXPECT_NE(Pages(), pagesOnA4);
    ExpectWindowShowsTheGrid();
    EXPECT_DOUBLE_EQ(form->Printout.TopMargin, 60);   // the project keeps what the user chose

    // The document is printed with the margins the grid used, one sheet a page.
    PlanDocument document(*form);
    const printout pages = document.StoredPrintout();
    EXPECT_LT(pages.TopMargin + pages.BottomMargin, 120);
    EXPECT_DOUBLE_EQ(pages.LeftMargin, 60);   // the width had room
    QTemporaryDir dir;
    platform::Printer().SetOutputFile(dir.filePath("job.pdf"));
    // The margins that give way are told as the dialog opens and again as the printing starts.
    dialogs.Answer(platform::IDOK);
    dialogs.Modal([](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        CheckOnly(print, {print.ColourChart});
        print.OKButton->click();
        return print.result();
    });
    dialogs.Answer(platform::IDOK);
    form->PrintWholeChartDocument1->trigger();
    EXPECT_EQ(PdfPageCount(dir.filePath("job.pdf")), Pages());
}

// After Save PDF (or Accept Settings in the print dialog) with another chart
// font the window lays its pages out again: its page count and page list
// are those the page index, the preview and the print use.
TEST_F(PageMarginsTest, ChartFontChosenInTheDocumentDialogsLaysThePagesOut)
{
    ChooseCount(form->ChartCountComboBox, "14");
    const int arialPages = Pages();
    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        ChooseFont(pdf.ChartFont, "Courier New");
        pdf.ChartFontSize->setCurrentIndex(pdf.ChartFontSize->findText("16"));
        pdf.OKButton->click();
        return pdf.result();
    });
    dialogs.SaveFile("");
    form->SavePDFFile1->trigger();
    ASSERT_EQ(form->Printout.ChartFont, "Courier New");
    EXPECT_NE(Pages(), arialPages);   // the case matters: the font changes the pages
    ExpectWindowShowsTheGrid();

    dialogs.Modal([](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        ChooseFont(print.ChartFont, "Arial");
        print.ChartFontSize->setCurrentIndex(print.ChartFontSize->findText("8"));
        print.AcceptButton->click();
        return print.result();
    });
    form->PrintWholeChartDocument1->trigger();
    ASSERT_EQ(form->Printout.ChartFont, "Arial");
    EXPECT_EQ(Pages(), arialPages);
    ExpectWindowShowsTheGrid();
}

// With a fine printer (or a low count) a printed stitch has more dots than
// the strip's box is high: the strip still shows every cell whole, and the
// printed key keeps the printer's cell.
// A chart count that leaves pages too small to read, whatever the margins,
// is told where it is chosen, naming the paper and what a page holds; a count
// that leaves readable pages is not.
TEST_F(PageMarginsTest, ChartCountThatLeavesPagesTooSmallToReadSaysSo)
{
    const PrinterPaper a5(QPageSize::A5, QPageLayout::Portrait);
    dialogs.Printer(true);
    form->PrintSetup1->trigger();
    dialogs.clear();
    dialogs.Answer(platform::IDOK);
    ChooseCount(form->ChartCountComboBox, "1");
    const pagegrid small = form->GetPageGrid();
    ASSERT_LT(small.StitchesAcross, LeastStitchesAPage);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages().front().Text;
    EXPECT_EQ(dialogs.messages().front().Caption, "Chart Stitch Count");
    EXPECT_TRUE(text.contains(platform::Printer().PaperDescription())) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("holds only %1 x %2 stitches").arg(small.StitchesAcross).arg(small.StitchesDown)))
        << text.toStdString();

    dialogs.clear();
    ChooseCount(form->ChartCountComboBox, "14");
    EXPECT_TRUE(dialogs.messages().empty());

    // A count that A5 holds well enough, then a smaller paper chosen in the printer's set-up.
    ChooseCount(form->ChartCountComboBox, "2");
    EXPECT_TRUE(dialogs.messages().empty());
    const PrinterPaper a6(QPageSize::A6, QPageLayout::Portrait);
    dialogs.AllowMessages();
    dialogs.Printer(true);
    form->PrintSetup1->trigger();
    const pagegrid onA6 = form->GetPageGrid();
    ASSERT_LT(onA6.StitchesAcross, LeastStitchesAPage);
    const std::vector<ScriptedResponder::Shown> told = dialogs.messages();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const ScriptedResponder::Shown& m) {
        return m.Caption == "Print Setup" && m.Text.contains(platform::Printer().PaperDescription()) &&
               m.Text.contains(QString("holds only %1 x %2 stitches").arg(onA6.StitchesAcross).arg(onA6.StitchesDown));
    }));
}

// A smaller paper chosen in the print dialog's own Setup, leaving the chosen
// chart count pages too small to read, is told there too.
TEST_F(PageMarginsTest, PrintDialogSetupThatLeavesPagesTooSmallToReadSaysSo)
{
    ChooseCount(form->ChartCountComboBox, "2");
    ASSERT_TRUE(dialogs.messages().empty());
    std::unique_ptr<PrinterPaper> a6;
    dialogs.Modal([&](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        a6 = std::make_unique<PrinterPaper>(QPageSize::A6, QPageLayout::Portrait);
        dialogs.AllowMessages();
        dialogs.Printer(true);
        print.PrintSetupButton->click();
        return int(platform::mrCancel);
    });
    form->PrintWholeChartDocument1->trigger();
    const pagegrid onA6 = form->GetPageGrid();
    ASSERT_LT(onA6.StitchesAcross, LeastStitchesAPage);
    const std::vector<ScriptedResponder::Shown> told = dialogs.messages();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const ScriptedResponder::Shown& m) {
        return m.Caption == "Define Chart Document Components to be Printed" &&
               m.Text.contains(QString("holds only %1 x %2 stitches").arg(onA6.StitchesAcross).arg(onA6.StitchesDown));
    }));
}

// A larger chart font chosen in the print dialog or the PDF dialog, leaving
// the chosen chart count pages of that dialog's paper too small to read, is
// told there once; the same size chosen again and an ordinary size are not.
TEST_F(PageMarginsTest, ChartFontThatLeavesPagesTooSmallToReadSaysSoInTheDocumentDialogs)
{
    // At a count of 2 an A5 page holds 10 x 10 stitches at an ordinary size.
    const PrinterPaper a5(QPageSize::A5, QPageLayout::Portrait);
    form->PDFPage = GetOrientedPaperSize(5, 0);
    ChooseCount(form->ChartCountComboBox, "2");
    ASSERT_TRUE(dialogs.messages().empty());
    struct Case {
        QAction* command;
        const char* paper;
        std::function<pagegrid(const printout&)> grid;
    };
    const Case cases[] = {
        {form->PrintWholeChartDocument1, "the printer's paper A5 portrait",
         [&](const printout& d) { return form->PageGridFor(d); }},
        {form->SavePDFFile1, "the PDF paper A5 portrait",
         [&](const printout& d) { return form->LayoutPDFPages(d, form->PDFPage); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        std::vector<ScriptedResponder::Shown> toldAt16, toldAgain, toldAt10;
        pagegrid at16;
        QString caption;
        dialogs.Modal([&](QDialog& d) {
            auto& definition = dynamic_cast<TDocumentDefinitionForm&>(d);
            caption = definition.windowTitle();
            dialogs.AllowMessages();
            ChooseFont(definition.ChartFontSize, "16");
            at16 = c.grid(definition.StorePrintout());
            toldAt16 = dialogs.messages();
            ChooseFont(definition.ChartFontSize, "16");
            toldAgain = dialogs.messages();
            dialogs.clear();
            ChooseFont(definition.ChartFontSize, "10");
            toldAt10 = dialogs.messages();
            return int(platform::mrCancel);
        });
        c.command->trigger();
        dialogs.AllowMessages(false);
        dialogs.clear();
        ASSERT_LT(at16.StitchesAcross, LeastStitchesAPage);
        ASSERT_EQ(toldAt16.size(), 1u);
        EXPECT_EQ(toldAt16[0].Caption, caption);
        EXPECT_TRUE(toldAt16[0].Text.contains(c.paper));
        EXPECT_TRUE(toldAt16[0].Text.contains(
            QString("holds only %1 x %2 stitches").arg(at16.StitchesAcross).arg(at16.StitchesDown)));
        EXPECT_EQ(toldAgain.size(), 1u);
        EXPECT_TRUE(toldAt10.empty());
    }
}

// A smaller PDF paper chosen in the PDF dialog, leaving the chosen chart
// count pages too small to read, is told there; a large enough paper is not.
TEST_F(PageMarginsTest, PDFPaperThatLeavesPagesTooSmallToReadSaysSo)
{
    ChooseCount(form->ChartCountComboBox, "2");
    ASSERT_TRUE(dialogs.messages().empty());
    for (const int paper : {6, 4}) {   // A6, then A4
        SCOPED_TRACE(paper);
        std::vector<ScriptedResponder::Shown> told;
        dialogs.Modal([&](QDialog& d) {
            auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
            dialogs.AllowMessages();
            ChoosePDFPaper(pdf, paper);
            told = dialogs.messages();
            return int(platform::mrCancel);
        });
        form->SavePDFFile1->trigger();
        dialogs.AllowMessages(false);
        dialogs.clear();
        if (paper == 4) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Caption, "Define PDF Components to be Saved.");
        EXPECT_TRUE(told[0].Text.startsWith("A page of the PDF paper A6 portrait"));
        EXPECT_TRUE(told[0].Text.contains("holds only"));
    }
}

// A chart count that leaves the PDF's pages too small to read, whatever
// their margins, is told where it is chosen: the PDF paper, what a page holds,
// and the margins the pages then take instead of those set; one message names
// both papers when both are too small. The PDF's page size dialog takes
// margins on such a paper and says the same.
TEST_F(PageMarginsTest, ChartCountThatLeavesPDFPagesTooSmallToReadSaysSo)
{
    // At a count of 2 an A5 page holds fewer than 10 x 10 stitches at this size, an A4 page more.
    form->Printout.ChartFontSize = 16;
    form->AfterLayoutChanged();
    form->PDFPage = GetOrientedPaperSize(5, 0);   // A5; the printer's paper is A4
    dialogs.AllowMessages();
    const auto holds = [](const pagegrid& g) {
        return QString("holds only %1 x %2 stitches").arg(g.StitchesAcross).arg(g.StitchesDown);
    };
    const auto expectOneMessage = [&](const QString& caption, const QStringList& said, const QStringList& unsaid) {
        const std::vector<ScriptedResponder::Shown> told = dialogs.messages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Caption, caption);
        for (const QString& text : said)
            EXPECT_TRUE(told[0].Text.contains(text)) << text.toStdString() << "\n" << told[0].Text.toStdString();
        for (const QString& text : unsaid)
            EXPECT_FALSE(told[0].Text.contains(text)) << text.toStdString() << "\n" << told[0].Text.toStdString();
        dialogs.clear();
    };
    const QString pdfPaper = "A page of the PDF paper A5 portrait";
    const QString printerPaper = "A page of the printer's paper A4 portrait";
    const QString givenWay = "The pages are laid out with smaller margins than those set";

    ChooseCount(form->ChartCountComboBox, "2");
    const pagegrid atTwo = form->LayoutPDFPages(form->Printout, form->PDFPage);
    ASSERT_LT(atTwo.StitchesAcross, LeastStitchesAPage);
    expectOneMessage("Chart Stitch Count", {pdfPaper, holds(atTwo)}, {printerPaper, givenWay});

    // 1 cm margins on A5 at this count: taken, and the pages are told too small.
    bool taken = false;
    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        pdf.PageSizeButton->click();
        pdf.OKButton->click();
        return pdf.result();
    });
    dialogs.Modal([&](QDialog& p) {
        auto& page = dynamic_cast<TPageSizeForm&>(p);
        page.Units->setCurrentIndex(0);
        for (QLineEdit* edit : {page.LeftEdit, page.RightEdit, page.TopEdit, page.BottomEdit})
            edit->setText("1");
        page.OKButton->click();
        taken = page.result() == platform::mrOk;
        return taken ? page.result() : int(platform::mrCancel);
    });
    dialogs.SaveFile("");
    form->SavePDFFile1->trigger();
    EXPECT_TRUE(taken);
    EXPECT_DOUBLE_EQ(form->Printout.LeftMargin, 10);
    const pagegrid withMargins = form->LayoutPDFPages(form->Printout, form->PDFPage);
    expectOneMessage("Define PDF Components to be Saved.", {pdfPaper, holds(withMargins), givenWay}, {printerPaper});

    // The count chosen again with those margins; then one that leaves the printer's pages too small as well.
    ChooseCount(form->ChartCountComboBox, "10");
    EXPECT_TRUE(dialogs.messages().empty());
    dialogs.clear();
    ChooseCount(form->ChartCountComboBox, "2");
    expectOneMessage("Chart Stitch Count", {pdfPaper, holds(withMargins), givenWay}, {printerPaper});
    ChooseCount(form->ChartCountComboBox, "1");
    expectOneMessage("Chart Stitch Count", {pdfPaper, printerPaper, givenWay}, {});
}

// Margins that a choice makes give way on the PDF paper, where smaller
// margins would leave the room, are told where the choice is made: the chart
// count in the main window, the chart font size in the PDF dialog.
TEST_F(PageMarginsTest, MarginsThatAChoiceMakesGiveWayAreToldWhereItIsMade)
{
    // Margins of 43 and 85 mm on A5 leave room for 10 x 10 stitches at a
    // count of 14 in 8 points, with the sheets' footers, not at 5 nor in 16
    // points; a document of chart sheets, whose pages of text would need more room.
    printout& d = form->Printout;
    d.FrontSheet = d.ContentsPage = d.DetailedKey = d.FabricDetails = d.Mockup = false;
    ChooseCount(form->ChartCountComboBox, "14");
    form->Printout.ChartFontSize = 8;
    form->Printout.LeftMargin = form->Printout.RightMargin = 43;
    form->Printout.TopMargin = form->Printout.BottomMargin = 85;
    form->AfterLayoutChanged();
    form->PDFPage = GetOrientedPaperSize(5, 0);
    ASSERT_TRUE(form->MarginProblems(form->Printout, form->PDFPage).isEmpty())
        << form->MarginProblems(form->Printout, form->PDFPage).toStdString();
    dialogs.AllowMessages();
    const auto expectToldOfMargins = [this](const QString& caption, const QString& set) {
        const std::vector<ScriptedResponder::Shown> told = dialogs.messages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Caption, caption);
        EXPECT_TRUE(told[0].Text.startsWith("The page margins leave only")) << told[0].Text.toStdString();
        EXPECT_TRUE(told[0].Text.contains("the PDF paper A5 portrait")) << told[0].Text.toStdString();
        EXPECT_TRUE(told[0].Text.contains("until margins that leave that room are set" + set))
            << told[0].Text.toStdString();
        EXPECT_FALSE(told[0].Text.contains("printer's paper")) << told[0].Text.toStdString();
        dialogs.clear();
    };

    ChooseCount(form->ChartCountComboBox, "5");
    ASSERT_FALSE(form->MarginProblems(form->Printout, form->PDFPage).isEmpty());
    expectToldOfMargins("Chart Stitch Count", ".");
    ChooseCount(form->ChartCountComboBox, "14");
    EXPECT_TRUE(dialogs.messages().empty());

    bool gaveWay = false;
    dialogs.Modal([&](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        ChooseFont(pdf.ChartFontSize, "16");
        gaveWay = !form->MarginProblems(pdf.StorePrintout(), pdf.PDFPage).isEmpty();
        return int(platform::mrCancel);
    });
    form->SavePDFFile1->trigger();
    ASSERT_TRUE(gaveWay);
    expectToldOfMargins("Define PDF Components to be Saved.", " (Page Size & Margins).");
}

// Every change made in the print and PDF dialogs that leaves the margins too
// little room for the pages of text is told at once, and once: a section
// ticked, a title typed, a title font chosen. Opening a dialog with such
// margins tells of them, and saving with them tells again.
TEST_F(PageMarginsTest, MarginsThatAChangeInTheDocumentDialogsOutgrowsAreToldAtOnce)
{
    // A document of chart sheets in Courier New 8 with margins of 60 and
    // 120 mm on A4: room for its sheets, not for its pages of text.
    printout& d = form->Printout;
    d.FrontSheet = d.ContentsPage = d.DetailedKey = d.StitchInfo = d.FabricDetails = d.Mockup = false;
    d.Title = d.ImageCopyright = d.ChartCopyright = "";
    d.ChartFont = "Courier New";
    d.ChartFontSize = 8;
    d.LeftMargin = d.RightMargin = 60;
    d.TopMargin = d.BottomMargin = 120;
    form->AfterLayoutChanged();
    form->PDFPage = GetOrientedPaperSize(4, 0);
    ASSERT_TRUE(form->MarginProblems(d, form->PDFPage).isEmpty());
    // A title of one long word (the front sheet wraps a title between its
    // words) that Arial's narrow letters keep within the margins at the
    // least size, Courier New's not.
    const QString title = "MeadowSamplerOfManyColoursAndThreadsStitchedInTheAutumnOfTheYearForGrandma";
    printout titled = d;
    titled.FrontSheet = true;
    titled.Title = title.toStdString();
    ASSERT_TRUE(form->MarginProblems(titled, form->PDFPage).isEmpty());
    titled.TitleFont = "Courier New";
    ASSERT_FALSE(form->MarginProblems(titled, form->PDFPage).isEmpty());
    dialogs.AllowMessages();

    const auto click = [](QCheckBox* TDocumentDefinitionForm::*box) {
        return [box](TDocumentDefinitionForm& f) { QTest::mouseClick(f.*box, Qt::LeftButton); };
    };
    struct Change {
        const char* Name;
        std::function<void(TDocumentDefinitionForm&)> Make;
    };
    const Change changes[] = {
        {"front sheet with a title", click(&TDocumentDefinitionForm::FrontSheet)},
        {"detailed key", click(&TDocumentDefinitionForm::DetailedKey)},
        {"fabric details", click(&TDocumentDefinitionForm::FabricDetails)},
        {"title typed", [&](TDocumentDefinitionForm& f) { TypeInto(f.Title, title); }},
        {"title font", [](TDocumentDefinitionForm& f) { ChooseFont(f.TitleFont, "Courier New"); }}};
    for (const bool pdf : {false, true})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(pdf ? "PDF dialog, " : "print dialog, ") + change.Name);
            // The front sheet comes with a title in Courier New; the title's own changes are
            // made with the front sheet ticked: the title typed, or Courier New chosen for it.
            const std::string name = change.Name;
            d.FrontSheet = name.starts_with("title");
            d.Title = name == "title typed" ? "" : title.toStdString();
            d.TitleFont = name == "title font" ? "Arial" : "Courier New";
            ASSERT_TRUE(form->MarginProblems(d, form->PDFPage).isEmpty());
            dialogs.clear();
            QString caption, button;
            size_t afterChange = 0, afterAnother = 0;
            dialogs.Modal([&](QDialog& dialog) {
                auto& f = dynamic_cast<TDocumentDefinitionForm&>(dialog);
                ShowForInput(&f);
                caption = f.windowTitle();
                change.Make(f);
                afterChange = dialogs.messages().size();
                // Another change the margins have no room for either is not told again.
                QTest::mouseClick(f.FabricDetails->isChecked() ? f.DetailedKey : f.FabricDetails, Qt::LeftButton);
                afterAnother = dialogs.messages().size();
                return int(platform::mrCancel);
            });
            if (pdf)
                form->SavePDFFile1->trigger();
            else
                form->PrintWholeChartDocument1->trigger();
            const std::vector<ScriptedResponder::Shown> told = dialogs.messages();
            ASSERT_EQ(afterChange, 1u);
            EXPECT_EQ(afterAnother, 1u);
            EXPECT_EQ(told[0].Caption, caption);
            EXPECT_TRUE(told[0].Text.contains(pdf ? "(Page Size & Margins)." : "(Margins)."))
                << told[0].Text.toStdString();
        }

    // Opened with margins too small: told at opening, and again when the PDF is saved.
    d.FrontSheet = false;
    d.FabricDetails = true;
    ASSERT_FALSE(form->MarginProblems(d, form->PDFPage).isEmpty());
    dialogs.clear();
    size_t atOpening = 0;
    dialogs.Modal([&](QDialog&) {
        atOpening = dialogs.messages().size();
        return int(platform::mrOk);
    });
    dialogs.SaveFile("");
    form->SavePDFFile1->trigger();
    EXPECT_EQ(atOpening, 1u);
    const std::vector<ScriptedResponder::Shown> told = dialogs.messages();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].Caption, "Save PDF File");
    EXPECT_TRUE(told[1].Text.contains("The page margins leave only")) << told[1].Text.toStdString();
}

TEST_F(PageMarginsTest, SymbolStripShowsWholeCells)
{
    form->OpeningWizard = false;
    ShowForInput(form.get());
    const PrinterResolution fine(1200);
    for (const char* count : {"3", "10", "40"}) {
        SCOPED_TRACE(count);
        ChooseCount(form->ChartCountComboBox, count);
        const SymbolStripCells& cells = form->SymbolStrip->Cells();
        ASSERT_EQ(cells.Count(), int(form->UsedThreads.size()));
        EXPECT_LE(cells.Height(), form->SymbolStrip->viewport()->height());
        EXPECT_EQ(cells.CellSize(), std::min(form->CellSize, form->SymbolStrip->CellRoom()));
        EXPECT_GE(form->CellSize, 1200 / std::stoi(count) - 4);   // the printer's own cell
    }
}

// A project saved with margins that fit the paper then is opened where the
// printer has a smaller paper: the user is told, the pages are bounded to
// that paper, and the project's margins are kept as saved.
TEST_F(PageMarginsTest, ProjectOpenedOnASmallerPaper)
{
    form->SystemDialogues = true;
    dialogs.Modal([](QDialog& d) { return EnterMargins(dynamic_cast<TMarginSetForm&>(d), "6") ? 1 : 2; });
    form->SetPageMargins1->trigger();
    dialogs.SaveFile(folder.file("Meadow.bmp"));
    form->SaveChartImageAsItem->trigger();
    dialogs.SaveFile(folder.file("Meadow.bsb"));
    form->SaveProjectFile1->trigger();
    ASSERT_TRUE(dialogs.messages().empty());

    const PrinterPaper a5(QPageSize::A5, QPageLayout::Landscape);
    for (const char* file : {"Meadow.bs", "Meadow.bsb"}) {
        SCOPED_TRACE(file);
        dialogs.clear();
        auto fresh = std::make_unique<TPlanForm>();
        fresh->SystemDialogues = true;
        dialogs.OpenFile(folder.file(file)).Answer(platform::IDOK);
        fresh->OpenProjectFileItem->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.contains("the printer's paper A5 landscape"))
            << dialogs.messages()[0].Text.toStdString();
        EXPECT_DOUBLE_EQ(fresh->Printout.TopMargin, 60);
        const pagegrid g = fresh->GetPageGrid();
        EXPECT_GE(g.StitchesAcross, LeastStitchesAPage);
        EXPECT_GE(g.StitchesDown, LeastStitchesAPage);
    }
}

// Print Setup inside the print dialog chooses a paper that the margins leave
// too little of: the dialog says so, and its page list and the window's are
// those of the bounded pages.
TEST_F(PageMarginsTest, PrintDialogSetupOnASmallerPaper)
{
    dialogs.Modal([](QDialog& d) { return EnterMargins(dynamic_cast<TMarginSetForm&>(d), "6") ? 1 : 2; });
    form->SetPageMargins1->trigger();
    std::unique_ptr<PrinterPaper> a5;
    dialogs.Modal([&](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        a5 = std::make_unique<PrinterPaper>(QPageSize::A5, QPageLayout::Landscape);
        dialogs.Printer(true).Answer(platform::IDOK);
        print.PrintSetupButton->click();
        EXPECT_EQ(print.PageNumber->count(), form->PageNumber->count());
        return int(platform::mrCancel);
    });
    form->PrintWholeChartDocument1->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Define Chart Document Components to be Printed");
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("the printer's paper A5 landscape"));
    const pagegrid g = form->GetPageGrid();
    EXPECT_GE(g.StitchesDown, LeastStitchesAPage);
    ExpectWindowShowsTheGrid();
}

// The margins of 150 mm chosen for an A0 PDF are the printed document's too,
// whose paper is the printer's A4: the page size dialog refuses them, naming
// that paper, as the margins dialog of the Default Settings refuses margins
// that leave nothing of it.
TEST_F(PageMarginsTest, MarginsForALargePDFPaperThatThePrinterCannotTake)
{
    const int pages = Pages();
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDefinePDFForm&>(d).PageSizeButton->click();
        return int(platform::mrOk);
    });
    dialogs.Modal([](QDialog& p) {
        auto& page = dynamic_cast<TPageSizeForm&>(p);
        page.PageSize->setCurrentIndex(0);
        emit page.PageSize->activated(0);
        for (QLineEdit* edit : {page.LeftEdit, page.RightEdit, page.TopEdit, page.BottomEdit})
            edit->setText("15");
        page.OKButton->click();
        return page.result() == 0 ? int(platform::mrCancel) : page.result();
    });
    dialogs.Answer(platform::IDOK).SaveFile("");
    form->SavePDFFile1->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Define Page Size and Margins");
    EXPECT_TRUE(dialogs.messages()[0].Text.startsWith(
        "The page margins leave no room on the printer's paper A4 portrait (210 x 297 mm)"))
        << dialogs.messages()[0].Text.toStdString();
    EXPECT_EQ(form->Printout.LeftMargin, 0);
    EXPECT_EQ(Pages(), pages);

    dialogs.clear();
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDefaultSettingsForm&>(d).MarginsButton->click();
        return int(platform::mrCancel);
    });
    dialogs.Modal([](QDialog& d) { return EnterMargins(dynamic_cast<TMarginSetForm&>(d), "12") ? 1 : 2; });
    dialogs.Answer(platform::IDOK);
    form->DefaultSettings1->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Caption, "Set Page Margins");
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("the printer's paper A4 portrait"));
}

// The print dialog's page list is that of the definition it shows, after
// each change made in it: the chart font and its size, the margins, the
// printer's paper. Accepted, the window lists the same pages.
TEST_F(PageMarginsTest, PrintDialogPageListFollowsEachChangeMadeInIt)
{
    ChooseCount(form->ChartCountComboBox, "14");
    form->Printout.ChartFontSize = 16;
    form->AfterLayoutChanged();
    std::unique_ptr<PrinterPaper> a5;
    QStringList accepted;
    dialogs.Modal([&](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        // The pages of what the dialog shows, as the window lays them out.
        FollowedPageList list(*print.PageNumber, [&] { return form->PageGridFor(print.StorePrintout()); });
        EXPECT_EQ(list.Before, Entries(list.Shown()));
        ChangeTheChartFont(print, list);
        // Margins that leave A5 room for the texts in Courier New at the least size.
        dialogs.Modal([](QDialog& m) { return EnterMargins(dynamic_cast<TMarginSetForm&>(m), "2") ? 1 : 2; });
        print.MarginsButton->click();
        list.Changed("margins");
        a5 = std::make_unique<PrinterPaper>(QPageSize::A5, QPageLayout::Portrait);
        dialogs.Printer(true);
        print.PrintSetupButton->click();
        list.Changed("printer's paper");
        accepted = Listed(*print.PageNumber);
        print.AcceptButton->click();
        return print.result();
    });
    form->PrintWholeChartDocument1->trigger();
    EXPECT_EQ(Listed(*form->PageNumber), accepted);
}

// With the print dialog open, the main window counts the pages the dialog
// lists after each change made in it (another chart font), and its own again
// once the dialog is cancelled.
TEST_F(PageMarginsTest, WindowCountsThePagesThePrintDialogLists)
{
    ChooseCount(form->ChartCountComboBox, "14");
    const std::string own = form->PageCountLabel->text().toStdString();
    const std::string ownSize = form->SymbolsPerPageLabel->text().toStdString();
    dialogs.Modal([&](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        ChooseFont(print.ChartFontSize, "16");
        const pagegrid listed = form->PageGridFor(print.StorePrintout());
        EXPECT_EQ(Listed(*print.PageNumber), Entries(listed));
        EXPECT_EQ(form->PageCountLabel->text().toStdString(), PageCountText(listed));
        EXPECT_EQ(form->SymbolsPerPageLabel->text().toStdString(), PageSizeText(listed));
        EXPECT_NE(PageSizeText(listed), ownSize);
        EXPECT_TRUE(ShownPageIndex() == PageIndexOf(listed));   // the page index beside the counts too
        EXPECT_FALSE(ShownPageIndex() == PageIndexOf(form->GetPageGrid()));
        print.CancelButton->click();
        return print.result();
    });
    form->PrintWholeChartDocument1->trigger();
    EXPECT_EQ(form->PageCountLabel->text().toStdString(), own);
    EXPECT_EQ(form->SymbolsPerPageLabel->text().toStdString(), ownSize);
    EXPECT_TRUE(ShownPageIndex() == PageIndexOf(form->GetPageGrid()));
    ExpectWindowShowsTheGrid();
}

// The PDF dialog's page list is that of the PDF document, not the printer's:
// its paper, margins and chart font as the dialog shows them, after each
// change made in it; the page chosen from it is the page the file holds.
TEST_F(PageMarginsTest, PDFDialogPageListFollowsEachChangeMadeInIt)
{
    ChooseCount(form->ChartCountComboBox, "14");
    form->Printout.ChartFontSize = 16;
    form->AfterLayoutChanged();
    form->PDFPage = GetOrientedPaperSize(5, 0);   // A5; the printer's paper is A4
    const QStringList window = Listed(*form->PageNumber);
    QTemporaryDir dir;
    const QString file = dir.filePath("chosen.pdf");
    platform::SetOpenDocumentHook([](const QString&) { return true; });   // the written file is not opened
    const auto unhook = qScopeGuard([] { platform::SetOpenDocumentHook(nullptr); });
    QString chosen;
    pagegrid written;
    dialogs.Modal([&](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        // The pages of what the dialog shows, as the PDF document lays them out.
        FollowedPageList list(*pdf.PageNumber, [&] { return form->LayoutPDFPages(pdf.StorePrintout(), pdf.PDFPage); });
        EXPECT_EQ(list.Before, Entries(list.Shown()));
        EXPECT_NE(list.Before, window);   // the case matters: A5 cuts the chart into other pages
        ChangeTheChartFont(pdf, list);
        dialogs.Modal([](QDialog& p) {
            auto& page = dynamic_cast<TPageSizeForm&>(p);
            page.PageSize->setCurrentIndex(4);   // A4
            emit page.PageSize->activated(4);
            page.Units->setCurrentIndex(0);
            for (QLineEdit* edit : {page.LeftEdit, page.RightEdit, page.TopEdit, page.BottomEdit})
                edit->setText("1");
            page.OKButton->click();
            return page.result();
        });
        pdf.PageSizeButton->click();
        list.Changed("paper and margins");

        CheckOnly(pdf, {pdf.ColourChart});
        pdf.PageNumber->setCurrentIndex(pdf.PageNumber->count() - 2);
        chosen = pdf.PageNumber->currentText();
        written = form->LayoutPDFPages(pdf.StorePrintout(), pdf.PDFPage);
        dialogs.SaveFile(file);
        pdf.OKButton->click();
        return pdf.result();
    });
    form->SavePDFFile1->trigger();

    // The one chart page written is the page the list named.
    const QRegularExpressionMatch entry =
        QRegularExpression(R"(^Page (\d+); Row (\d+), Column (\d+)\.$)").match(chosen);
    ASSERT_TRUE(entry.hasMatch()) << chosen.toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", file, "-"});
    ASSERT_TRUE(text.waitForFinished(HangGuardMs));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    const QRegularExpression footer(R"(This is Page (\d+) of (\d+);\s+Row (\d+) of (\d+);\s+Column (\d+) of (\d+))");
    QStringList footers;
    for (QRegularExpressionMatchIterator it = footer.globalMatch(words); it.hasNext();)
        footers << it.next().captured(0).simplified();
    EXPECT_EQ(footers, QStringList{QString("This is Page %1 of %2; Row %3 of %4; Column %5 of %6")
                                       .arg(entry.captured(1))
                                       .arg(written.PagesAcross * written.PagesDown)
                                       .arg(entry.captured(2))
                                       .arg(written.PagesDown)
                                       .arg(entry.captured(3))
                                       .arg(written.PagesAcross)});
}

// The PDF's pages carry the simple key where the PDF paper has room for it,
// whatever room the printer's paper leaves with the chart font the dialog
// tries: the dialog's page list is the list of pages the file holds.
TEST_F(PageMarginsTest, PDFPageListKeepsTheKeyOfThePDFPaper)
{
    // A key of 245 threads: room on A4 in Arial 8, none in Courier New 16; room on A3 in that.
    OpenStripesOfThreads(245);
    ChooseCount(form->ChartCountComboBox, "14");
    form->Printout.ChartFontSize = 8;
    form->AfterLayoutChanged();
    ASSERT_TRUE(form->SimpleKey->isChecked());
    QTemporaryDir dir;
    const QString file = dir.filePath("key.pdf");
    platform::SetOpenDocumentHook([](const QString&) { return true; });   // the written file is not opened
    const auto unhook = qScopeGuard([] { platform::SetOpenDocumentHook(nullptr); });
    int listed = 0;
    dialogs.Modal([&](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        ChoosePDFPaper(pdf, 3);   // A3
        ChooseFont(pdf.ChartFont, "Courier New");
        ChooseFont(pdf.ChartFontSize, "16");
        EXPECT_FALSE(form->PageGridFor(pdf.StorePrintout()).ShowSimpleKey);   // the case matters
        CheckOnly(pdf, {pdf.ColourChart});
        listed = pdf.PageNumber->count() - 1;
        dialogs.SaveFile(file);
        pdf.OKButton->click();
        return pdf.result();
    });
    form->SavePDFFile1->trigger();
    const pagegrid written = form->LayoutPDFPages(form->Printout, form->PDFPage);
    EXPECT_TRUE(written.ShowSimpleKey);
    EXPECT_EQ(listed, written.PagesAcross * written.PagesDown);
    EXPECT_EQ(PdfPageCount(file), listed);
}

// A page chosen after the chart font changed in the dialog is printed, and
// only that page: no other chart page, no blank sheet.
TEST_F(PageMarginsTest, PrintSendsOnlyThePageChosen)
{
    ChooseCount(form->ChartCountComboBox, "14");
    form->Printout.ChartFont = "Courier New";
    form->Printout.ChartFontSize = 16;
    form->AfterLayoutChanged();
    const int pagesAt16 = Pages();
    QTemporaryDir dir;
    platform::Printer().SetOutputFile(dir.filePath("job.pdf"));
    QString chosen;
    dialogs.Modal([&](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        CheckOnly(print, {print.ColourChart, print.MonochromeChart});
        ChooseFont(print.ChartFontSize, "8");
        print.PageNumber->setCurrentIndex(print.PageNumber->count() - 1);
        chosen = print.PageNumber->currentText();
        print.OKButton->click();
        return print.result();
    });
    form->PrintWholeChartDocument1->trigger();
    ASSERT_LT(Pages(), pagesAt16);   // the case matters: the smaller font makes fewer pages
    EXPECT_EQ(chosen, form->PageNumber->itemText(Pages()));
    EXPECT_EQ(form->PageNumber->currentText(), chosen);
    EXPECT_EQ(PdfPageCount(dir.filePath("job.pdf")), 2);   // the page in colour and in black
}

// "Simple Key on Each Page" unticks while the margins leave the key no room,
// its tip (shown on the greyed box too) saying why and what to change, and
// shows the user's choice again once they leave room.
TEST_F(PageMarginsTest, SimpleKeyChoiceComesBackWithTheRoom)
{
    // A key of 150 threads takes many rows of the page; a document of chart
    // sheets, whose pages of text would need more room than the key leaves.
    OpenStripesOfThreads(150);
    printout& d = form->Printout;
    d.FrontSheet = d.ContentsPage = d.DetailedKey = d.FabricDetails = d.Mockup = false;
    ASSERT_GE(form->UsedThreads.size(), 100u);
    ASSERT_TRUE(form->SimpleKey->isChecked());
    const auto setTopAndBottom = [this](const QString& cm, TPlanForm* window = nullptr) {
        dialogs.Modal([cm](QDialog& d) {
            auto& margins = dynamic_cast<TMarginSetForm&>(d);
            margins.Top->setText(cm);
            margins.Bottom->setText(cm);
            margins.OKButton->click();
            return margins.result();
        });
        (window ? window : form.get())->SetPageMargins1->trigger();
    };
    // Wider margins until the key has no room left on the page.
    for (int cm = 1; cm <= 12 && form->SimpleKey->isEnabled(); ++cm)
        setTopAndBottom(QString::number(cm));
    ASSERT_FALSE(form->SimpleKey->isEnabled());
    EXPECT_FALSE(form->SimpleKey->isChecked());
    const QString noRoom = "No room for the simple key: the page margins leave too little of the printer's paper for "
                           "a key of " + QString::number(form->UsedThreads.size()) + " threads.";
    EXPECT_EQ(HoverTip(form->SimpleKey).section('\n', 0, 0).toStdString(), noRoom.toStdString());
    EXPECT_TRUE(HoverTip(form->SimpleKey).contains("Set Page Margins"));

    // A project saved meanwhile keeps the choice, not the box the margins untick.
    form->SystemDialogues = true;
    dialogs.SaveFile(folder.file("stripes.bmp"));
    form->SaveChartImageAsItem->trigger();
    dialogs.SaveFile(folder.file("stripes.bsb"));
    form->SaveProjectFile1->trigger();
    for (const char* file : {"stripes.bs", "stripes.bsb"}) {
        SCOPED_TRACE(file);
        TPlanForm reopened;
        reopened.SystemDialogues = true;
        dialogs.OpenFile(folder.file(file));
        reopened.OpenProjectFileItem->trigger();
        EXPECT_FALSE(reopened.SimpleKey->isEnabled());
        setTopAndBottom("1", &reopened);
        EXPECT_TRUE(reopened.SimpleKey->isChecked());
    }
    EXPECT_TRUE(dialogs.messages().empty());

    setTopAndBottom("1");
    EXPECT_TRUE(form->SimpleKey->isEnabled());
    EXPECT_TRUE(form->SimpleKey->isChecked());
    EXPECT_EQ(HoverTip(form->SimpleKey), "Switch off for more plan per page.");

    // Margins tried in the print dialog and cancelled with it leave the
    // window's box showing the room of the window's own margins.
    dialogs.Modal([&](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        dialogs.Modal([](QDialog& m) {
            auto& margins = dynamic_cast<TMarginSetForm&>(m);
            margins.Top->setText("12");
            margins.Bottom->setText("12");
            margins.OKButton->click();
            return margins.result();
        });
        print.MarginsButton->click();
        print.CancelButton->click();
        return print.result();
    });
    form->PrintWholeChartDocument1->trigger();
    EXPECT_TRUE(form->SimpleKey->isEnabled());
    EXPECT_TRUE(form->SimpleKey->isChecked());

    // A choice made while the key has room stays the user's.
    form->SimpleKey->click();
    setTopAndBottom("12");
    setTopAndBottom("1");
    EXPECT_FALSE(form->SimpleKey->isChecked());
}

// The PDF preview's chart sheets carry the simple key as the PDF pages do: a
// key the printer's A4 paper has room for but the PDF's A5 paper has not is
// left off, and no sheet runs into the bottom margin.
TEST_F(PageMarginsTest, PDFPreviewSheetsCarryTheKeyOfThePDFPaper)
{
    // A key of 245 threads at 14 points: room on A4, none on A5.
    OpenStripesOfThreads(245);
    ChooseCount(form->ChartCountComboBox, "14");
    form->Printout.ChartFontSize = 14;
    form->Printout.TopMargin = form->Printout.BottomMargin = 10;
    form->Printout.LeftMargin = form->Printout.RightMargin = 10;
    form->AfterLayoutChanged();
    constexpr int A5 = 5;
    ASSERT_TRUE(form->SimpleKey->isChecked());
    ASSERT_FALSE(form->LayoutPDFPages(form->Printout, GetOrientedPaperSize(A5, 0)).ShowSimpleKey);

    std::vector<platform::Bitmap> sheets;
    LookAtPDFPreview(
        A5, [](TDefinePDFForm& pdf) { return std::vector<QCheckBox*>{pdf.ColourChart}; },
        [&](TPrintPreviewForm& preview) {
            for (int page = 0; page < preview.PageCount(); ++page)
                sheets.push_back(preview.Page(page));
        });
    ASSERT_FALSE(sheets.empty());
    for (size_t page = 0; page < sheets.size(); ++page) {
        // The outer half of the bottom margin stays white.
        const platform::Bitmap& sheet = sheets[page];
        const int margin = int(5 * sheet.Height() / GetOrientedPaperSize(A5, 0).Height);
        int inked = 0;
        for (int y = sheet.Height() - margin; y < sheet.Height(); ++y)
            for (int x = 0; x < sheet.Width(); ++x)
                inked += (sheet.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(inked, 0) << "sheet " << page;
    }
}

// The PDF preview's contents page keeps the chart page index between the PDF
// paper's margins, as the PDF's own contents page does: a chart of a
// photograph's size at a coarse count on A5 with 10 mm margins, whose index
// the width of the paper would take.
TEST_F(PageMarginsTest, PDFPreviewContentsPageKeepsTheIndexInsideTheMargins)
{
    platform::Bitmap b(1000, 625);
    for (int x = 0; x < 1000; ++x)
        for (int y = 0; y < 625; ++y)
            b.SetPixel(x, y, form->Catalogue.RangeThreads.at(size_t((x / 50 + y / 50 * 3) % 40)).Colour);
    b.Image().save(folder.file("photo.png"));
    form->OpenChartImageFileName = folder.file("photo.png");
    form->OpenChartImage();
    ChooseCount(form->ChartCountComboBox, "10");
    form->Printout.ChartFontSize = 16;
    form->Printout.TopMargin = form->Printout.BottomMargin = 10;
    form->Printout.LeftMargin = form->Printout.RightMargin = 10;
    form->AfterLayoutChanged();
    constexpr int A5 = 5;

    platform::Bitmap contents;
    LookAtPDFPreview(
        A5, [](TDefinePDFForm& pdf) { return std::vector<QCheckBox*>{pdf.IndexPage, pdf.ColourChart}; },
        [&](TPrintPreviewForm& preview) { contents = preview.Page(0); });
    ASSERT_FALSE(contents.Empty());
    // The outer half of the left and right margins stays white.
    const int margin = int(5 * contents.Width() / GetOrientedPaperSize(A5, 0).Width);
    int inked = 0;
    for (int y = 0; y < contents.Height(); ++y)
        for (int x = 0; x < margin; ++x)
            inked += (contents.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ||
                     (contents.Pixel(contents.Width() - 1 - x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(inked, 0);
}

// A chart count that the window's list does not offer, from the settings
// file, is read as the nearest count it does offer (of two as near, the
// finer); no count at all as 10. The window starts without a warning.
TEST(StartUpChartCount, CountsTheListDoesNotOfferReadAsTheNearest)
{
    if (!platform::Printer().Virtual())
        GTEST_SKIP() << "a real printer is installed; its paper is left alone";
    const struct {
        const char* stored;
        const char* chosen;
    } cases[] = {{"7", "8"}, {"13", "14"}, {"50", "40"}, {"12", "12"}, {"0", "10"}, {"seven", "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempAppFolder folder{true};
        folder.write("ChartCreator.ini", {"[ChartSettings]", QString("PlanCount=") + c.stored});
        ScriptedResponder dialogs;
        dialogs.AllowMessages();
        TPlanForm form;
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
        EXPECT_EQ(form.ChartCountComboBox->currentText(), c.chosen);
    }
}
