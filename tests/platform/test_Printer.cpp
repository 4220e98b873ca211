// The printer choice at start-up and the virtual A4 printer that stands in
// where no printer is installed.
#include "platform/Fonts.h"
#include "platform/Printer.h"
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Printer, ChooseDefaultPrinter)
{
    struct Case {
        QStringList names;
        QString chosen;
    };
    const Case cases[] = {
        {{"Laser", "Office PDF Writer", "PDF2"}, "Office PDF Writer"},
        {{"Laser", "pdfMaker"}, "pdfMaker"},          // first three letters, any case
        {{"Adobe pdf", "Laser"}, ""},                 // "PDF" inside counts only in capitals
        {{"Pdf-Out", "Microsoft Print to PDF"}, "Pdf-Out"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDefaultPrinter(c.names), c.chosen) << c.names.join(",").toStdString();
}

// The tests' main sends the CUPS client nowhere: whatever queues the machine
// has, a test prints only on the virtual printer.
TEST(Printer, TestsSeeNoPrinterOfTheMachine)
{
    ASSERT_NE(qgetenv("CHART_PRIVATE_CUPS"), "1");
    EXPECT_EQ(PrinterNames(), QStringList());
    EXPECT_TRUE(Printer().Virtual());
}

TEST(Printer, VirtualPrinterIsA4At600Dpi)
{
    if (!PrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed on this machine";
    PrinterDevice printer;
    EXPECT_TRUE(printer.Virtual());
    EXPECT_EQ(printer.Resolution(), 600);
    // 210 x 297 mm; the PDF device counts the page in whole points (595 x 842).
    EXPECT_NEAR(printer.PageWidth(), 4960, 3);
    EXPECT_NEAR(printer.PageHeight(), 7016, 3);
    EXPECT_EQ(printer.PageWidth(), printer.Qt()->width());
    printer.Select("No Such Printer");
    EXPECT_TRUE(printer.Virtual());

    // The printer set-up dialog changes the printer in place: measuring follows.
    printer.Qt()->setResolution(300);
    EXPECT_EQ(printer.Resolution(), 300);
    EXPECT_NEAR(printer.PageWidth(), 2480, 2);
    Canvas& measure = printer.MeasuringCanvas();
    measure.font.Name = "Arial";
    measure.font.Size = 10;
    EXPECT_EQ(measure.QtFont().pixelSize(), PointsToPixels(10, 300));
}

TEST(Printer, PaperDescriptionSaysHowTheSheetLies)
{
    // Ledger is defined wider than high: as the layout's "portrait" it lies
    // landscape, and is described so.
    struct Case {
        QPageSize::PageSizeId Size;
        QPageLayout::Orientation Orientation;
        QString Expected;
    };
    const Case cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, "portrait (210 x 297 mm)"},
        {QPageSize::A4, QPageLayout::Landscape, "landscape (297 x 210 mm)"},
        {QPageSize::Ledger, QPageLayout::Portrait, "landscape (432 x 279 mm)"},
        {QPageSize::Tabloid, QPageLayout::Portrait, "portrait (279 x 432 mm)"},
    };
    PrinterDevice printer;
    for (const Case& c : cases) {
        printer.Qt()->setPageLayout(QPageLayout(QPageSize(c.Size), c.Orientation, QMarginsF()));
        EXPECT_EQ(printer.PaperDescription().toStdString(),
                  (QPageSize(c.Size).name() + " " + c.Expected).toStdString());
    }
}

TEST(Printer, MeasuringKeepsItsFontAndAJobWritesPages)
{
    PrinterDevice printer;
    Canvas& measure = printer.MeasuringCanvas();
    measure.font.Name = "Arial";
    measure.font.Size = 10;
    EXPECT_EQ(measure.QtFont().pixelSize(), PointsToPixels(10, printer.Resolution()));
    const int width = measure.TextWidth("Hi There");
    EXPECT_GT(width, 0);
    EXPECT_EQ(printer.MeasuringCanvas().font.Size, 10);
    if (!printer.Virtual())
        return;   // a real printer is not sent a test job

    QTemporaryDir dir;
    const QString path = dir.filePath("job.pdf");
    printer.SetOutputFile(path);
    printer.Title = "Test_Cross_Stitch_Chart";
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    Canvas& page = printer.JobCanvas();
    EXPECT_EQ(page.font.Size, 10);   // one printer canvas: the job keeps the measuring font
    EXPECT_EQ(page.TextWidth("Hi There"), width);
    page.TextOut(100, 100, "Page 1");
    page.Rectangle(200, 200, 1000, 1000);
    printer.NewPage();
    page.TextOut(100, 100, "Page 2");
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

// A job of the virtual printer with no file chosen goes to the documents
// folder, or the home folder where there is none, and never replaces a file
// already there.
TEST(Printer, VirtualJobTakesAFreeNameInTheDocumentsFolder)
{
    PrinterDevice printer;
    if (!printer.Virtual())
        GTEST_SKIP() << "a printer is installed on this machine";
    const QDir home = QDir::home();
    const QDir documents(home.filePath("Documents"));
    const auto print = [&printer] {
        printer.Title = "Storm Chart Doc";
        printer.BeginDoc();
        printer.JobCanvas().TextOut(100, 100, "Page 1");
        printer.EndDoc();
    };
    const auto pdf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("%PDF");
    };

    ASSERT_TRUE(!documents.exists() || QDir(documents).removeRecursively());
    ASSERT_NO_THROW(print());
    EXPECT_TRUE(pdf(home.filePath("Storm Chart Doc.pdf")));

    ASSERT_TRUE(home.mkpath("Documents"));
    QFile mine(documents.filePath("Storm Chart Doc.pdf"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("the user's own file");
    mine.close();
    ASSERT_NO_THROW(print());
    ASSERT_NO_THROW(print());
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "the user's own file");
    EXPECT_TRUE(pdf(documents.filePath("Storm Chart Doc 2.pdf")));
    EXPECT_TRUE(pdf(documents.filePath("Storm Chart Doc 3.pdf")));

    QFile::remove(home.filePath("Storm Chart Doc.pdf"));
    QDir(documents).removeRecursively();
}
