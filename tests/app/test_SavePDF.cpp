// Save PDF File: the PDF definition dialog, the save dialog, the written
// document and what the command leaves in the main window.
#include "tests/support/HangGuard.h"
#include "tests/app/GardenChart.h"
#include "app/StitchForm.h"
#include "document/DefinePDF.h"
#include "document/DocumentDefinitionForm.h"
#include "document/PaperSize.h"
#include "document/PrintPreview.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include "tests/app/RangeThreads.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace test_SavePDF {

namespace {

QString RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(HangGuardMs);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

class SavePDFTest : public GardenChartTest {
protected:
    void SetUp() override
    {
        GardenChartTest::SetUp();
        // A 60 x 40 chart with a block of 20 x 20 stitches.
        OpenGarden(60, 40, QRect(20, 10, 20, 20), 35);
    }

    int32_t Thread(const std::string& number) const { return RangeThreadColour(*form, number); }

    // Opens a chart of fabric with one line of thread 310 across its middle row.
    void OpenChartWithOneLine(int width, int height, const QString& name)
    {
        platform::Bitmap b(width, height);
        b.Fill(form->Catalogue.FabricColours.at(0).Colour);
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, height / 2, Thread("310"));
        b.Image().save(folder.file(name));
        form->OpenChartImageFileName = folder.file(name);
        form->OpenChartImage();
    }

    // Save PDF File through the menu: `choose` sets the definition dialog up,
    // its Preview shows its pages to `previewed`, then Save writes `file`.
    void SaveAfterPreview(const QString& file, const std::function<void(TDefinePDFForm&)>& choose,
                          const std::function<void(TPrintPreviewForm&)>& previewed)
    {
        dialogs.Modal([&](QDialog& d) {
            auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
            choose(pdf);
            dialogs.Modal([&](QDialog& p) {
                previewed(dynamic_cast<TPrintPreviewForm&>(p));
                return int(platform::mrOk);
            });
            pdf.PreviewButton->click();
            dialogs.SaveFile(file);
            pdf.OKButton->click();
            return pdf.result();
        });
        form->SavePDFFile1->trigger();
    }

};

} // namespace

TEST_F(SavePDFTest, WritesTheDocumentAndOpensIt)
{
    EXPECT_TRUE(form->SavePDFFile1->isEnabled());
    form->Printout.ChartFont = "Verdana";
    form->PrintColour->setChecked(false);
    const QString file = dir.filePath("garden.pdf");
    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        // The preview lays the pages out on the dialog's paper.
        EXPECT_TRUE(bool(pdf.LayoutPDFPages));
        if (pdf.LayoutPDFPages) {
            pagesizedata a3 = pdf.PDFPage;
            a3.Width = 297;
            a3.Height = 420;
            EXPECT_GT(pdf.LayoutPDFPages(pdf.Printout, a3).StitchesAcross,
                      pdf.LayoutPDFPages(pdf.Printout, pdf.PDFPage).StitchesAcross);
        }
        pdf.Title->setText("Garden");
        pdf.FullSize->setChecked(true);
        return int(platform::mrOk);
    });
    dialogs.SaveFile(file);
    form->SavePDFFile1Click();

    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().endsWith("/garden.pdf"));
    int status = -1;
    const QString check = RunTool("qpdf", {"--check", file}, &status);
    EXPECT_EQ(status, 0) << check.toStdString();
    EXPECT_TRUE(check.contains("No syntax or stream encoding errors found")) << check.toStdString();
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {file}));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GE(pages.captured(1).toInt(), 7);
    EXPECT_TRUE(RunTool("pdfinfo", {file}).contains("Cross Stitch Chart of Garden"));

    // The definition, the font the writer offers and the working copy stay;
    // the chart counts as changed and prints in colour again.
    EXPECT_EQ(form->Printout.Title, "Garden");
    EXPECT_EQ(form->Printout.ChartFont, "Arial");
    EXPECT_TRUE(form->MockupFullSize);
    EXPECT_EQ(form->PagePrintout, form->Printout);
    EXPECT_TRUE(form->ProjectModified);
    EXPECT_TRUE(form->PrintColour->isChecked());
}

// The desktop's opener may find no viewer for the saved file, or its viewer
// may fail: the user is told, naming the file that was written, not the
// terminal alone. (xdg-open ends with 3 where it finds no program for the
// kind of file, with 4 where the program failed.)
TEST_F(SavePDFTest, AViewerThatCannotOpenTheFileIsToldOfWithItsPath)
{
    platform::SetOpenDocumentHook(nullptr);
    form->OpeningWizard = false;
    QTemporaryDir programs;
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(programs.path()) + ":" + path);
    for (const int status : {3, 4}) {
        SCOPED_TRACE(status);
        QFile opener(programs.filePath("xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        opener.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                     "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit " +
                     QByteArray::number(status) + "\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(programs.filePath("asked"));
        dialogs.clear();
        dialogs.AllowMessages();
        const QString file = dir.filePath(QString("garden %1.pdf").arg(status));
        dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
        dialogs.SaveFile(file);
        form->SavePDFFile1->trigger();
        ASSERT_TRUE(QFileInfo::exists(file));
        // (Only a hang guard: the opener answers in its own time.)
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages().empty(); }, HangGuardMs));
        QFile asked(programs.filePath("asked"));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLocal8Bit(asked.readAll()), file);
        const auto shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].Text.contains("could not be opened")) << shown[0].Text.toStdString();
        EXPECT_TRUE(shown[0].Text.contains(file)) << shown[0].Text.toStdString();
    }
}

// Under a window manager the main window, which steps aside while the
// document is written, comes back where the user had put it.
class WindowPlaces : public SavePDFTest {
protected:
    // Shows the main window where the manager places it, and tells where that is.
    QPoint ShowPlaced()
    {
        form->OpeningWizard = false;
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
        // The manager frames and places the window a moment after it shows.
        (void)QTest::qWaitFor([&] { return form->frameGeometry().size() != form->size(); }, 2000);
        QTest::qWait(300);
        return form->pos();
    }
    void ExpectBackAt(QPoint place)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
        QTest::qWait(500);
        EXPECT_EQ(form->pos(), place);
    }
};

TEST_F(WindowPlaces, SavePDFAndPrintLeaveTheMainWindowWhereItWas)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "a window manager places windows on X only";
    const QPoint place = ShowPlaced();
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
    dialogs.SaveFile(dir.filePath("garden.pdf"));
    form->SavePDFFile1->trigger();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("garden.pdf")));
    ExpectBackAt(place);

    if (!platform::Printer().Virtual())
        GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
    platform::Printer().SetOutputFile(dir.filePath("printed.pdf"));
    dialogs.Modal([](QDialog&) { return int(platform::mrOk); });
    form->PrintWholeChartDocument1->trigger();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("printed.pdf")));
    ExpectBackAt(place);
}

// A mock-up scaled to its page needs no full-size picture: a chart whose
// full-size mock-up (stitched over two holes on 6-count fabric, 32 screen
// pixels a stitch) would be larger than any picture may be is written on its
// page, with no message.
TEST_F(SavePDFTest, ScaledMockupOfALargeChartIsWritten)
{
    OpenChartWithOneLine(600, 460, "wide.png");
    for (QComboBox* list : {form->FabricCountComboBox, form->HolesComboBox}) {
        const int index = list->findText(list == form->HolesComboBox ? "1" : "6");
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    const QString file = dir.filePath("wide.pdf");
    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        for (QCheckBox* box : {pdf.FrontSheet, pdf.IndexPage, pdf.ColourChart, pdf.MonochromeChart, pdf.BackStitches,
                               pdf.DetailedKey, pdf.StitchesPerPage, pdf.FabricDetails, pdf.Mockup})
            box->setChecked(box == pdf.Mockup);
        pdf.FullSize->setChecked(false);
        return int(platform::mrOk);
    });
    dialogs.SaveFile(file);
    form->SavePDFFile1->trigger();
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(RunTool("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+1\\b")));
}

TEST_F(SavePDFTest, CancelInEitherDialog)
{
    const printout before = form->Printout;
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDefinePDFForm&>(d).Title->setText("Roses");
        return int(platform::mrCancel);
    });
    form->SavePDFFile1Click();
    EXPECT_EQ(form->Printout, before);

    // Cancelling the file name keeps what the dialog stored; nothing is written.
    dialogs.Modal([](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        pdf.Title->setText("Roses");
        pdf.FullSize->setChecked(true);
        return int(platform::mrOk);
    });
    dialogs.SaveFile(QString());
    form->SavePDFFile1Click();
    EXPECT_EQ(form->Printout.Title, "Roses");
    EXPECT_TRUE(form->MockupFullSize);
    EXPECT_FALSE(form->ProjectModified);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}).isEmpty());
}

TEST_F(SavePDFTest, PreviewShowsThePagesTheFileHas)
{
    // A chart of 108 threads in stripes: a detailed key of two PDF pages, which
    // would take three at the printer's scale, and stitch tables of several pages.
    platform::Bitmap b(108, 150);
    for (int x = 0; x < 108; ++x)
        for (int y = 0; y < 150; ++y)
            b.SetPixel(x, y, form->Catalogue.RangeThreads.at(size_t(x * 3)).Colour);
    b.Image().save(folder.file("stripes.png"));
    form->OpenChartImageFileName = folder.file("stripes.png");
    form->OpenChartImage();
    ASSERT_EQ(form->UsedThreads.size(), 108u);

    const QString file = dir.filePath("stripes.pdf");
    int previewPages = 0;
    SaveAfterPreview(
        file, [](TDefinePDFForm&) {}, [&](TPrintPreviewForm& preview) { previewPages = preview.PageCount(); });
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {file}));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GT(previewPages, 8);
    EXPECT_EQ(previewPages, pages.captured(1).toInt());
}

TEST_F(SavePDFTest, APageThePDFDoesNotHaveIsReported)
{
    // 200 x 150 stitches: six printer pages at count 10, two on A3.
    OpenChartWithOneLine(200, 150, "wide.png");
    const int printerPages = form->PageNumber->count() - 1;
    ASSERT_GT(printerPages, 2);

    const QString file = dir.filePath("wide.pdf");
    dialogs.Modal([&](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        pdf.PDFPage = GetPaperSize(3);   // A3
        const pagegrid a3 = pdf.LayoutPDFPages(pdf.Printout, pdf.PDFPage);
        const int pdfPages = a3.PagesDown * a3.PagesAcross;
        EXPECT_LT(pdfPages, printerPages);
        pdf.PageNumber->setCurrentIndex(printerPages);
        dialogs.Answer(platform::IDOK);
        pdf.PreviewButton->click();   // no preview of a page the PDF does not have
        dialogs.Answer(platform::IDOK);
        pdf.OKButton->click();        // nor a file: the dialog stays open
        EXPECT_EQ(pdf.result(), 0);
        pdf.PageNumber->setCurrentIndex(pdfPages);
        dialogs.SaveFile(file);
        pdf.OKButton->click();
        return pdf.result();
    });
    form->SavePDFFile1->trigger();
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].Text, QString("Page %1 is not a page of the PDF document: on this paper the "
                                                  "chart has 2 page(s).\n\nPlease choose All, or a page from 1 to 2.")
                                              .arg(printerPages));
    EXPECT_EQ(dialogs.messages()[0].Caption, "Warning");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(form->PageNumber->currentIndex(), 2);
}

TEST_F(SavePDFTest, PreviewShowsTheFullSizeMockupOnThePaperItIsWrittenOn)
{
    // 280 x 200 stitches at 14 to the inch: 508 x 362.86 mm, written on landscape A2.
    OpenChartWithOneLine(280, 200, "large.png");
    ASSERT_EQ(form->FabricCountComboBox->currentText(), "14");

    const QString file = dir.filePath("large.pdf");
    QSize preview;
    SaveAfterPreview(
        file,
        [](TDefinePDFForm& pdf) {
            for (QCheckBox* box : {pdf.FrontSheet, pdf.IndexPage, pdf.ColourChart, pdf.MonochromeChart,
                                   pdf.BackStitches, pdf.DetailedKey, pdf.StitchesPerPage, pdf.FabricDetails})
                box->setChecked(false);
            pdf.Mockup->setChecked(true);
            pdf.FullSize->setChecked(true);
        },
        [&](TPrintPreviewForm& shown) {
            const platform::Bitmap& mockup = shown.Page(shown.PageCount() - 1);
            preview = QSize(mockup.Width(), mockup.Height());
        });
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")
                                             .match(RunTool("pdfinfo", {file}));
    ASSERT_TRUE(size.hasMatch());
    const double ppi = ScreenPixelsPerInch();
    EXPECT_NEAR(preview.width(), size.captured(1).toDouble() / 72 * ppi, 2);
    EXPECT_NEAR(preview.height(), size.captured(2).toDouble() / 72 * ppi, 2);
    EXPECT_GT(preview.width(), preview.height());   // landscape A2
}

TEST_F(SavePDFTest, PreviewPagesHoldWhatThePDFPagesHold)
{
    // 135 threads in stripes on Letter: chart sheets, a detailed key of
    // several pages and stitch tables. Each page is told by the thread
    // colours it shows (its cells and key symbols) and by its shape.
    platform::Bitmap b(135, 120);
    std::set<int32_t> threads;
    for (int x = 0; x < 135; ++x) {
        const int32_t colour = form->Catalogue.RangeThreads.at(size_t(x * 3)).Colour;
        threads.insert(colour);
        for (int y = 0; y < 120; ++y)
            b.SetPixel(x, y, colour);
    }
    b.Image().save(folder.file("stripes.png"));
    form->OpenChartImageFileName = folder.file("stripes.png");
    form->OpenChartImage();
    ASSERT_EQ(form->UsedThreads.size(), 135u);

    struct Shown {
        std::set<int32_t> Threads;
        double Aspect = 0;
    };
    // The thread a pixel shows, within the rounding of a picture scaled in the
    // PDF viewer; paper white and ink black are no threads.
    std::unordered_map<QRgb, int32_t> threadOf;
    const auto thread = [&](QRgb p) {
        const auto known = threadOf.find(p);
        if (known != threadOf.end())
            return known->second;
        int32_t found = -1;
        if (qGray(p) > 3 && qGray(p) < 252)
            for (const int32_t t : threads)
                if (std::abs(qRed(p) - (t & 0xFF)) <= 2 && std::abs(qGreen(p) - (t >> 8 & 0xFF)) <= 2 &&
                    std::abs(qBlue(p) - (t >> 16 & 0xFF)) <= 2)
                    found = t;
        return threadOf[p] = found;
    };
    const auto shown = [&](const QImage& page) {
        std::map<int32_t, int> pixels;
        const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            // A page is mostly runs of one colour: a run asks for its thread once.
            for (int x = 0, t = -1; x < rgb.width(); ++x) {
                if (x == 0 || line[x] != line[x - 1])
                    t = thread(line[x]);
                if (t >= 0)
                    ++pixels[t];
            }
        }
        Shown s;
        s.Aspect = double(page.width()) / page.height();
        for (const auto& [colour, count] : pixels)
            if (count >= 40)   // a cell or a symbol's ground, not the edge of a symbol scaled down
                s.Threads.insert(colour);
        return s;
    };

    const QString file = dir.filePath("stripes.pdf");
    std::vector<Shown> preview;
    SaveAfterPreview(
        file,
        [](TDefinePDFForm& pdf) {
            for (QCheckBox* box : {pdf.FrontSheet, pdf.IndexPage, pdf.ColourChart, pdf.MonochromeChart,
                                   pdf.BackStitches, pdf.DetailedKey, pdf.StitchesPerPage, pdf.FabricDetails,
                                   pdf.Mockup})
                box->setChecked(box == pdf.ColourChart || box == pdf.DetailedKey || box == pdf.StitchesPerPage);
            pdf.PDFPage = GetOrientedPaperSize(13, 0);   // Letter
        },
        [&](TPrintPreviewForm& p) {
            for (int i = 0; i < p.PageCount(); ++i)
                preview.push_back(shown(p.Page(i).Image()));
        });

    QDir pages(dir.filePath("pages"));
    ASSERT_TRUE(pages.mkpath("."));
    RunTool("pdftoppm", {"-r", "96", "-aa", "no", "-aaVector", "no", "-png", file, pages.filePath("p")});
    const QStringList written = pages.entryList({"p-*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(int(written.size()), int(preview.size()));
    ASSERT_GT(written.size(), 6);
    for (int i = 0; i < int(written.size()); ++i) {
        const Shown pdfPage = shown(QImage(pages.filePath(written[i])));
        EXPECT_EQ(preview[size_t(i)].Threads, pdfPage.Threads) << "page " << i + 1;
        EXPECT_NEAR(preview[size_t(i)].Aspect, pdfPage.Aspect, 0.01) << "page " << i + 1;
    }
}

// The stitch information lists every chart page of the PDF, also when one
// page is chosen, numbered as the PDF's chart sheets number them: on a paper
// other than the printer's, the PDF's pages, not the window's.
TEST_F(SavePDFTest, StitchInformationOfOneChosenPageListsThePDFsChartPages)
{
    // 700 x 500 stitches: 50 printer pages at count 10, 28 on A3.
    OpenChartWithOneLine(700, 500, "wide.png");
    const int printerPages = form->PageNumber->count() - 1;
    const QString file = dir.filePath("one page.pdf");
    int pdfPages = 0;
    dialogs.Modal([&](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        for (QCheckBox* box : {pdf.FrontSheet, pdf.IndexPage, pdf.ColourChart, pdf.MonochromeChart,
                               pdf.BackStitches, pdf.DetailedKey, pdf.StitchesPerPage, pdf.FabricDetails, pdf.Mockup})
            if (box->isChecked() != (box == pdf.ColourChart || box == pdf.StitchesPerPage))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        pdf.PDFPage = GetPaperSize(3);   // A3
        const pagegrid a3 = pdf.LayoutPDFPages(pdf.Printout, pdf.PDFPage);
        pdfPages = a3.PagesDown * a3.PagesAcross;
        pdf.PageNumber->setCurrentIndex(1);
        dialogs.SaveFile(file);
        QTest::mouseClick(pdf.OKButton, Qt::LeftButton);
        return pdf.result();
    });
    form->SavePDFFile1->trigger();
    ASSERT_GT(pdfPages, 1);
    ASSERT_NE(pdfPages, printerPages);

    const QString text = RunTool("pdftotext", {"-layout", file, "-"});
    const QRegularExpressionMatch sheet = QRegularExpression("This is Page 1 of (\\d+);").match(text);
    ASSERT_TRUE(sheet.hasMatch()) << text.toStdString();
    EXPECT_EQ(sheet.captured(1).toInt(), pdfPages);
    EXPECT_EQ(text.count("This is Page "), 1);   // the one page chosen
    std::set<int> columns;
    for (auto heading = QRegularExpression("\\bP(\\d+)\\b").globalMatch(text); heading.hasNext();)
        columns.insert(heading.next().captured(1).toInt());
    ASSERT_FALSE(columns.empty()) << text.toStdString();
    EXPECT_EQ(*columns.begin(), 1);
    EXPECT_EQ(*columns.rbegin(), pdfPages);
    EXPECT_EQ(int(columns.size()), pdfPages);
}

}   // namespace test_SavePDF
