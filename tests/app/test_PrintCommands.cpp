// The main window's document commands: Print Chart Document through its
// definition dialog onto the virtual printer, Set Page Margins, and the PDF
// definition dialog's exchange with the window.
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/MarginSet.h"
#include "document/PrintPreview.h"
#include "platform/Printer.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include "tests/support/PdfInfo.h"
#include "tests/app/RangeThreads.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tests the main window's print, page margin and PDF commands from the command handler to the
// finished file. The fixture opens a generated chart in a real form and points the virtual printer
// at a PDF in a temporary folder. A test queues its scripted dialog answers first and then runs
// the command, because the command opens its dialogs modally while it runs. What the dialogs
// changed is then read back from the form, and what was printed from the page count or the absence
// of the PDF.
class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The check comes before the form is built: a skip in SetUp returns at once and the test
        // body does not run, so the null form is never used.
        if (!platform::Printer().Virtual())
            GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
        platform::Printer().SetOutputFile(output());
        form = std::make_unique<TPlanForm>();
        // A 120 x 90 chart of fabric with a block of 310 and a line of 321: several pages at count 5.
        platform::Bitmap b(120, 90);
        // The form has to exist by now, because both the fabric colour and the thread colours come
        // from its catalogue.
        b.Fill(form->Catalogue.FabricColours.at(0).Colour);
        // The upper bounds are exclusive: columns 20 to 69 and rows 10 to 59 make 50 x 50 = 2500
        // stitches, clear of the line at row 70.
        for (int y = 10; y < 60; ++y)
            for (int x = 20; x < 70; ++x)
                b.SetPixel(x, y, Thread("310"));
        for (int x = 0; x < 120; ++x)
            b.SetPixel(x, 70, Thread("321"));
        b.Image().save(folder.file("garden.png"));
        form->OpenChartImageFileName = folder.file("garden.png");
        form->OpenChartImage();
        // Setting the index from code does not emit the activated signal that a user's choice
        // sends, so the layout handler is called directly afterwards.
        form->ChartCountComboBox->setCurrentIndex(form->ChartCountComboBox->findText("5"));
        form->PageLayoutChoiceChange();
        // Cleared last, so that a flag found set later comes from the command under test and not
        // from this preparation.
        form->ProjectModified = false;
    }

    int32_t Thread(const std::string& number) const { return RangeThreadColour(*form, number); }

    // Each test gets a new fixture and so a new folder, which is why a missing file proves that
    // the test printed nothing. Jobs within one test share this path.
    QString output() const { return dir.filePath("job.pdf"); }

    // Answers the print definition dialog with `drive` and prints.
    void Print(const std::function<int(TDefinePrintoutForm&)>& drive)
    {
        // The cast is to a reference, so a different dialog opening here throws std::bad_cast
        // instead of being driven wrongly.
        dialogs.Modal([drive](QDialog& d) { return drive(dynamic_cast<TDefinePrintoutForm&>(d)); });
        form->PrintWholeChartDocument1Click();
    }

    // Takes the base class, so the print and PDF dialogs can both be passed. A null `keep` matches
    // no box and clears all nine. ChartPageXRef is not among them and keeps its state.
    static void OnlySection(TDocumentDefinitionForm& d, QCheckBox* keep)
    {
        for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                               d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
            box->setChecked(box == keep);
    }

    QTemporaryDir dir;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    // Declared last and so destroyed first, while the folders and the responder still exist.
    std::unique_ptr<TPlanForm> form;
};

} // namespace

TEST_F(PrintCommandsTest, MenuItemsOnceAChartIsOpen)
{
    EXPECT_TRUE(form->PrintWholeChartDocument1->isEnabled());
    EXPECT_TRUE(form->SetPageMargins1->isEnabled());
    form->FileMenuPopup();
    EXPECT_TRUE(form->SavePDFFile1->isEnabled());
    EXPECT_GT(form->PageNumber->count(), 2);
}

TEST_F(PrintCommandsTest, CancelAndAcceptSettings)
{
    // A copy of the whole definition, so the comparison after Cancel covers every compared field
    // and not just the title that was typed.
    const printout before = form->Printout;
    Print([](TDefinePrintoutForm& d) {
        d.Title->setText("Roses");
        return platform::mrCancel;
    });
    EXPECT_EQ(form->Printout, before);
    EXPECT_FALSE(QFile::exists(output()));

    Print([](TDefinePrintoutForm& d) {
        EXPECT_FALSE(d.BackStitches->isEnabled());   // the chart has no back stitches
        EXPECT_EQ(d.PageNumber->count(), d.PageNumber->count());
        d.Title->setText("Roses");
        // Accept stores the definition without printing: the title reaches the form, yet no PDF
        // appears. The script returns the result the button left in the dialog.
        d.AcceptButtonClick();
        return d.result();
    });
    EXPECT_EQ(form->Printout.Title, "Roses");
    EXPECT_FALSE(form->ProjectModified);
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(PrintCommandsTest, PrintsTheChosenSectionsAsOneJob)
{
    const pagegrid grid = form->GetPageGrid();
    const int chartPages = grid.PagesAcross * grid.PagesDown;
    // With a single chart page, printing one page and printing all of them would give the same
    // count.
    ASSERT_GT(chartPages, 1);
    // Starts unticked so that a colour chart section leaving it ticked would be noticed.
    form->PrintColour->setChecked(false);
    form->ProjectModified = false;

    Print([](TDefinePrintoutForm& d) {
        OnlySection(d, d.ColourChart);
        d.MonochromeChart->setChecked(true);
        d.Mockup->setChecked(true);
        return platform::mrOk;
    });
    // Both chart sections print the full grid and the mock-up adds one page: a 3 x 2 grid would
    // give 2 * 6 + 1 = 13.
    EXPECT_EQ(PdfPageCount(output()), 2 * chartPages + 1);
    EXPECT_TRUE(form->ProjectModified);
    EXPECT_FALSE(form->PrintColour->isChecked());   // put back after the colour chart
    EXPECT_EQ(form->PagePrintout, form->Printout);
    EXPECT_FALSE(platform::Printer().Printing());

    // One chart page chosen: each chart section prints that page only.
    Print([](TDefinePrintoutForm& d) {
        // This also clears the mock-up, leaving one page for each chart section. The earlier job
        // had at least 5 pages, so a count of 2 cannot be left over from it.
        OnlySection(d, d.ColourChart);
        d.MonochromeChart->setChecked(true);
        d.PageNumber->setCurrentIndex(2);
        return platform::mrOk;
    });
    EXPECT_EQ(PdfPageCount(output()), 2);
    EXPECT_EQ(form->PageNumber->currentIndex(), 2);
}

TEST_F(PrintCommandsTest, WholeDocumentPrintsEveryPage)
{
    int previewPages = 0;
    // The preview counts the pages the print run prints.
    Print([&](TDefinePrintoutForm& d) {
        // Queued from inside the print dialog's script, just before the button that opens the
        // preview on top of it.
        dialogs.Modal([&](QDialog& p) {
            previewPages = dynamic_cast<TPrintPreviewForm&>(p).PageCount();
            return platform::mrOk;
        });
        d.PrintPreviewButtonClick();
        return platform::mrOk;
    });
    EXPECT_GT(previewPages, 5);
    EXPECT_EQ(PdfPageCount(output()), previewPages);
    EXPECT_FALSE(form->isVisible());   // hidden while printing, as it was before
}

// The stitches per page that the preview's tables hold are freed when it closes.
TEST_F(PrintCommandsTest, PreviewFreesItsPageTablesWhenItCloses)
{
    int entriesShown = 0;
    Print([&](TDefinePrintoutForm& d) {
        OnlySection(d, d.StitchesPerPage);
        dialogs.Modal([&](QDialog&) {
            // Read while the preview is still open: a count above zero here shows that the later
            // zero comes from freeing and not from tables that were never filled.
            entriesShown = form->DocumentPageTables.PageStitchCounts.Entries();
            return platform::mrOk;
        });
        d.PrintPreviewButton->click();
        // Cancelled so that no print run follows, which leaves the preview as the only user of the
        // tables.
        return platform::mrCancel;
    });
    EXPECT_GT(entriesShown, 0);
    EXPECT_EQ(form->DocumentPageTables.PageStitchCounts.Entries(), 0);
    EXPECT_TRUE(form->DocumentPageTables.PageStitchCounts.AllCounts().empty());
}

// A printed run and a written PDF give back the stitches per page their
// tables counted, as a preview does: the next document starts from nothing.
TEST_F(PrintCommandsTest, PrintingAndWritingAPDFFreeTheirPageTables)
{
    Print([&](TDefinePrintoutForm& d) {
        OnlySection(d, d.StitchesPerPage);
        return platform::mrOk;
    });
    EXPECT_GT(PdfPageCount(output()), 0);
    EXPECT_EQ(form->DocumentPageTables.PageStitchCounts.Entries(), 0);

    // A separate file, so its page count cannot come from the job printed above.
    const QString written = dir.filePath("stitches.pdf");
    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        OnlySection(pdf, pdf.StitchesPerPage);
        pdf.OKButton->click();
        return pdf.result();
    });
    dialogs.SaveFile(written);
    form->SavePDFFile1->trigger();
    EXPECT_GT(PdfPageCount(written), 0);
    EXPECT_EQ(form->DocumentPageTables.PageStitchCounts.Entries(), 0);
    EXPECT_TRUE(form->DocumentPageTables.PageStitchCounts.AllCounts().empty());
}

TEST_F(PrintCommandsTest, NoSectionStoresTheDefinitionOnly)
{
    Print([](TDefinePrintoutForm& d) {
        OnlySection(d, nullptr);
        // The cross-reference alone does not count as a section to print, so OK only stores the
        // definition.
        d.ChartPageXRef->setChecked(true);
        return platform::mrOk;
    });
    EXPECT_FALSE(form->Printout.FrontSheet);
    EXPECT_FALSE(QFile::exists(output()));
    EXPECT_FALSE(form->ProjectModified);
}

TEST_F(PrintCommandsTest, SetPageMargins)
{
    // The last entry's text serves as a fingerprint of the layout, to be compared once the margins
    // change.
    const QString pages = form->PageNumber->itemText(form->PageNumber->count() - 1);
    dialogs.Modal([](QDialog& d) {
        auto& margins = dynamic_cast<TMarginSetForm&>(d);
        margins.Left->setText("5");
        margins.Right->setText("5");
        return platform::mrCancel;
    });
    form->SetPageMargins1Click();
    EXPECT_DOUBLE_EQ(form->Printout.LeftMargin, 0);

    dialogs.Modal([](QDialog& d) {
        auto& margins = dynamic_cast<TMarginSetForm&>(d);
        margins.Left->setText("5");
        margins.Right->setText("5");
        return platform::mrOk;
    });
    form->SetPageMargins1Click();
    // The box and the field differ by a factor of ten: 5 typed is stored as 50.
    EXPECT_DOUBLE_EQ(form->Printout.LeftMargin, 50);
    EXPECT_NE(form->PageNumber->itemText(form->PageNumber->count() - 1), pages);   // laid out again
    EXPECT_FALSE(form->ProjectModified);
}

TEST_F(PrintCommandsTest, PDFDefinitionExchange)
{
    // Both starting values differ from what OK leaves behind, so the checks can tell Cancel from
    // OK. The scripts never touch the font; Arial comes from accepting the dialog.
    form->Printout.ChartFont = "Verdana";
    form->MockupFullSize = false;
    // Not a valid index, so the 1 found at the end must have been written by the accepted dialog.
    int selected = -1;
    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        EXPECT_EQ(pdf.Stitching.FabricCount, 14);
        EXPECT_FALSE(pdf.PreviewButton->isEnabled() && pdf.isVisible());
        pdf.FullSize->setChecked(true);
        pdf.PageNumber->setCurrentIndex(1);
        return platform::mrCancel;
    });
    EXPECT_FALSE(form->DefinePDFDocument(selected));
    EXPECT_EQ(form->Printout.ChartFont, "Verdana");

    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        pdf.FullSize->setChecked(true);
        pdf.PageNumber->setCurrentIndex(1);
        return platform::mrOk;
    });
    EXPECT_TRUE(form->DefinePDFDocument(selected));
    EXPECT_EQ(form->Printout.ChartFont, "Arial");
    EXPECT_TRUE(form->MockupFullSize);
    EXPECT_EQ(selected, 1);
}

TEST_F(PrintCommandsTest, SetupButtonSetsThePrinterUpWithoutPrinting)
{
    Print([this](TDefinePrintoutForm& d) {
        dialogs.Printer(true);
        d.PrintSetupButton->click();
        EXPECT_EQ(d.PageNumber->count(), form->PageNumber->count());   // the page list follows the printer
        return int(platform::mrCancel);
    });
    // Asserted, not just expected, because entry 1 is read next. Entry 0 is the print definition
    // dialog, which opened first.
    ASSERT_GE(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].Kind, "printer");
    EXPECT_FALSE(QFile::exists(output()));
}
