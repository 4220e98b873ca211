// Print Chart Document on a real CUPS queue: a private cupsd on its own port
// and folders with a cups-pdf queue named "PDF", so the printed document can
// be read back, counted and measured. Runs as root where cupsd and the
// cups-pdf backend are installed, in a process of its own (the CUPS client
// takes the server's address at its first look-up); skipped elsewhere.
#include "tests/support/HangGuard.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "document/DefinePrintout.h"
#include "document/PrintPreview.h"
#include "document/Printing.h"
#include "platform/Printer.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include "tests/support/PdfInfo.h"
#include "tests/app/RangeThreads.h"
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace test_CupsPrinting {

namespace {

const char* const kPPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
const char* const kBackend = "/usr/lib/cups/backend/cups-pdf";

// Every wait ends on what it waits for (a tool's end, cupsd answering on its
// port, a job leaving the queue, cups-pdf's file complete); its bound only
// stops a hang (HangGuardMs).

QString Tool(const QString& name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
}

// Where cups-pdf puts the jobs of users it does not know: the test's jobs
// go there under a user name of their own, so no home folder is touched.
QString AnonymousOutputFolder()
{
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly))
        for (const QByteArray& line : conf.readAll().split('\n'))
            if (line.startsWith("AnonDirName "))
                return QString::fromUtf8(line.mid(12).trimmed());
    return "/var/spool/cups-pdf/ANONYMOUS";
}

// Binds (port 0: any free port) or connects a TCP socket on 127.0.0.1; the port, or 0 on failure.
quint16 LocalSocket(quint16 port, bool connectTo)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = connectTo ? connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0
                              : bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                                    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    return ok ? ntohs(address.sin_port) : 0;
}

int RunTool(const QString& tool, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Tool(tool), args);
    if (!p.waitForFinished(HangGuardMs))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A cupsd of the test's own: its configuration, spool, state and logs in a
// temporary folder, listening on a free port of 127.0.0.1. Stopped with the object.
class PrivateCups {
public:
    QString Start()
    {
        if (geteuid() != 0)
            return "not running as root";
        for (const char* tool : {"cupsd", "lpadmin", "cupsdisable", "cupsenable", "cupsreject", "cupsaccept",
                                 "pdfinfo", "pdftoppm"})
            if (Tool(tool).isEmpty())
                return QString("%1 is not installed").arg(tool);
        if (!QFile::exists(kBackend) || !QFile::exists(kPPD))
            return "the cups-pdf backend is not installed";
        if (!dir_.isValid())
            return "no temporary folder";
        port_ = LocalSocket(0, false);
        if (!port_)
            return "no free port";

        const QString root = dir_.path();
        // The filters run as the lp user and must reach the spool.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* sub : {"etc", "etc/ppd", "spool", "spool/tmp", "run", "cache", "log"})
            QDir(root).mkpath(sub);
        Write("etc/cupsd.conf", QString("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                        "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                        "  </Limit>\n</Policy>\n")
                                    .arg(port_));
        Write("etc/cups-files.conf",
              QString("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nStateDir %1/run\n"
                      "CacheDir %1/cache\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                      "PageLog %1/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n")
                  .arg(root));
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // cupsd goes with the test even when the test dies.
        cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        cupsd_.start(Tool("cupsd"), {"-f", "-c", root + "/etc/cupsd.conf", "-s", root + "/etc/cups-files.conf"});
        if (!cupsd_.waitForStarted(HangGuardMs))
            return "cupsd did not start";
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (LocalSocket(port_, true))
                break;
            if (cupsd_.state() != QProcess::Running || waited.elapsed() > HangGuardMs)
                return "cupsd did not answer: " + QString::fromLocal8Bit(cupsd_.readAll()) + Log();
            QThread::msleep(50);
        }
        qputenv("CUPS_SERVER", Server().toUtf8());
        qputenv("CUPS_USER", "chartcreator-cups-test");
        return QString();
    }

    ~PrivateCups()
    {
        if (cupsd_.state() == QProcess::NotRunning)
            return;
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000))
            cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }

    QString Server() const { return QString("127.0.0.1:%1").arg(port_); }
    QString Log() const
    {
        QFile f(dir_.filePath("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    // A copy of a printer description without A4 paper, without custom sizes
    // and with a default paper no program knows.
    QString WithoutA4(const QString& ppd)
    {
        QFile in(ppd);
        if (!in.open(QIODevice::ReadOnly))
            return ppd;
        QByteArray out;
        const QRegularExpression a4("^\\*(PageSize|PageRegion|ImageableArea|PaperDimension) A4[/:]");
        const QRegularExpression defaults("^\\*Default(PageSize|PageRegion|ImageableArea|PaperDimension):");
        bool inCustomSize = false;   // the custom size's code runs on to its "*End"
        for (const QByteArray& line : in.readAll().split('\n')) {
            const QString text = QString::fromLatin1(line);
            if (text.startsWith("*CustomPageSize"))
                inCustomSize = true;
            if (inCustomSize) {
                inCustomSize = !text.startsWith("*End");
                continue;
            }
            if (a4.match(text).hasMatch() || text.contains("CustomPageSize") || text.startsWith("*MaxMedia") ||
                text.startsWith("*VariablePaperSize"))
                continue;
            const QRegularExpressionMatch d = defaults.match(text);
            out += d.hasMatch() ? "*Default" + d.captured(1).toLatin1() + ": Bogus" : line;
            out += '\n';
        }
        Write("etc/noa4.ppd", QString::fromLatin1(out));
        return dir_.filePath("etc/noa4.ppd");
    }

    // The jobs of the queue the server holds: those not yet done, or all.
    int Jobs(const QString& queue, bool all) const
    {
        QString output;
        if (RunTool("lpstat", {"-h", Server(), "-W", all ? "all" : "not-completed", "-o", queue}, &output) != 0)
            return -1;
        return int(output.split('\n', Qt::SkipEmptyParts).size());
    }

    // Runs an administration tool against this server.
    void Admin(const QString& tool, const QStringList& args)
    {
        QString output;
        ASSERT_EQ(RunTool(tool, QStringList{"-h", Server()} + args, &output), 0) << tool.toStdString() << ": "
                                                                              << output.toStdString();
    }

private:
    void Write(const QString& name, const QString& text)
    {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    QTemporaryDir dir_;
    QProcess cupsd_;
    quint16 port_ = 0;
};

PrivateCups* server = nullptr;
QString skipReason;   // CUPS is not there to test with
QString setupError;   // CUPS is there but the test's server could not be set up

// Centres of the black vertical lines that cross the whole band, in device pixels.
std::vector<double> VerticalLines(const QImage& page)
{
    std::vector<int> dark(page.width(), 0);
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            dark[x] += row[x] < 128;
    }
    const int tallest = *std::max_element(dark.begin(), dark.end());
    std::vector<double> lines;
    for (int x = 0; x < page.width();) {
        if (dark[x] < tallest * 6 / 10) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < page.width() && dark[x] >= tallest * 6 / 10)
            ++x;
        lines.push_back((first + x - 1) / 2.0);
    }
    return lines;
}

class CupsPrinting : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (qgetenv("CHART_PRIVATE_CUPS") != "1") {
            skipReason = "runs in its own test entry (app_cups), where CUPS has not been used before";
            return;
        }
        server = new PrivateCups;
        skipReason = server->Start();
        if (skipReason.isEmpty()) {
            QString output;
            if (RunTool("lpadmin", {"-h", server->Server(), "-p", "PDF", "-E", "-v", "cups-pdf:/", "-P", kPPD}, &output) ||
                RunTool("lpadmin", {"-h", server->Server(), "-p", "NoA4", "-E", "-v", "cups-pdf:/", "-P",
                                    server->WithoutA4(kPPD)},
                        &output))
                setupError = "the queues could not be added: " + output;
        }
        if (!skipReason.isEmpty() || !setupError.isEmpty()) {
            delete server;
            server = nullptr;
        }
    }

    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(setupError.isEmpty()) << setupError.toStdString();
        if (!server)
            GTEST_SKIP() << "CUPS printing not tested: " << skipReason.toStdString();
        form = std::make_unique<TPlanForm>();
        // Fabric with a few stitches of two threads: at count 10 on A4 a chart of four sheets.
        platform::Bitmap b(140, 190);
        b.Fill(form->Catalogue.FabricColours.at(0).Colour);
        for (int y = 5; y < 190; y += 9)
            for (int x = 3; x < 140; x += 7)
                b.SetPixel(x, y, Thread((x + y) % 2 ? "310" : "321"));
        token = QString("cups%1x%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
        b.Image().save(folder.file(token + ".png"));
        form->MultiplesofTenCheckBox->setChecked(true);
        form->OpenChartImageFileName = folder.file(token + ".png");
        form->OpenChartImage();
        BackStitchData line;
        line.StartX = 2;
        line.StartY = 2;
        line.EndX = 30;
        line.EndY = 12;
        line.Colour = Thread("310");
        form->BackStitches.push_back(line);
        ASSERT_EQ(form->ChartCountComboBox->currentText(), "10");   // the chart count a new chart starts with
        form->ProjectModified = false;
        before = Outputs();
    }

    void TearDown() override
    {
        // Only this test's own: other runs may share the folder.
        for (const QString& f : Outputs())
            if (!before.contains(f) && f.contains(token))
                QFile::remove(f);
    }

    int32_t Thread(const std::string& number) const { return RangeThreadColour(*form, number); }

    static QStringList Outputs()
    {
        QStringList files;
        for (const QFileInfo& f : QDir(AnonymousOutputFolder()).entryInfoList({"*.pdf"}, QDir::Files))
            files << f.filePath();
        return files;
    }

    // This test's document once cups-pdf has written it; empty when the job
    // stays on the queue or the file stays incomplete past its bound.
    QString WaitForOutput() const
    {
        // The queue is asked how the job goes: a loaded machine may take
        // minutes to convert it, an idle one seconds.
        QElapsedTimer waited;
        waited.start();
        while (server->Jobs("PDF", false) > 0 && waited.elapsed() < HangGuardMs)
            QThread::msleep(100);
        // Then the file, complete once two looks find the same size and a readable PDF.
        waited.restart();
        qint64 lastSize = -1;
        while (waited.elapsed() < HangGuardMs) {
            for (const QString& f : Outputs())
                if (!before.contains(f) && f.contains(token)) {
                    const qint64 size = QFileInfo(f).size();
                    if (size > 0 && size == lastSize && PdfPageCount(f) > 0)
                        return f;
                    lastSize = size;
                }
            QThread::msleep(100);
        }
        return QString();
    }

    QAction* PrintCommand() const
    {
        for (QAction* a : form->findChildren<QAction*>())
            if (a->text() == "Print Chart Document")
                return a;
        return nullptr;
    }

    // Chooses Print Chart Document as a menu click does: through the event
    // loop, so that an error reaches the application's error box.
    void ClickPrint()
    {
        QAction* print = PrintCommand();
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(print->isEnabled());
        QMetaObject::invokeMethod(print, &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }

    static void EverySection(TDefinePrintoutForm& d)
    {
        for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                               d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
            box->setChecked(true);
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    QString token;
    QStringList before;
};

} // namespace

TEST_F(CupsPrinting, WholeDocumentOnTheQueueMatchesThePreview)
{
    // The start-up rule takes the queue named "PDF"; the page is the queue's A4.
    platform::PrinterDevice& printer = platform::Printer();
    ASSERT_EQ(printer.Name(), "PDF");
    ASSERT_FALSE(printer.Virtual());
    const int dpi = printer.Resolution();
    const QPageLayout paper = printer.Qt()->pageLayout();
    EXPECT_EQ(paper.pageSize().id(), QPageSize::A4);
    // cups-pdf prints to the edges: the printable page is the whole sheet.
    EXPECT_NEAR(printer.PageWidth(), paper.fullRectPixels(dpi).width(), 1);
    EXPECT_NEAR(printer.PageHeight(), paper.fullRectPixels(dpi).height(), 1);
    const pagegrid grid = form->GetPageGrid();
    const int chartPages = grid.PagesAcross * grid.PagesDown;
    ASSERT_GE(chartPages, 4);
    ASSERT_EQ(grid.StitchesAcross % 10, 0);

    int previewPages = 0;
    dialogs.Modal([&](QDialog& dialog) {
        auto& d = dynamic_cast<TDefinePrintoutForm&>(dialog);
        EXPECT_TRUE(d.BackStitches->isEnabled());
        EverySection(d);
        dialogs.Modal([&](QDialog& p) {
            previewPages = dynamic_cast<TPrintPreviewForm&>(p).PageCount();
            return platform::mrOk;
        });
        d.PrintPreviewButton->click();
        return platform::mrOk;
    });
    // The "Printing" window names each step while the job runs.
    QStringList steps;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TPrintingForm*>(w); progress && progress->isVisible()) {
                if (steps.isEmpty() || steps.last() != progress->StepLabel->text())
                    steps << progress->StepLabel->text();
            }
    });
    watch.start(0);
    ClickPrint();
    watch.stop();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(steps.contains("Printing Colour Chart")) << steps.join(" | ").toStdString();
    EXPECT_TRUE(steps.contains("Printing Mock-up of Stitched Image")) << steps.join(" | ").toStdString();
    EXPECT_FALSE(printer.Printing());

    const QString pdf = WaitForOutput();
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing\n" << server->Log().toStdString();
    EXPECT_GT(previewPages, 2 * chartPages + 5);
    EXPECT_EQ(PdfPageCount(pdf), previewPages);

    // A band across the first monochrome chart sheet, rendered at the printer's
    // resolution: a black line every ten stitches, the chosen count apart.
    const int sheet = 2 + chartPages + 1;
    const int band = 4 * form->CellSize;
    QTemporaryDir render;
    ASSERT_EQ(RunTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-singlefile", "-f", QString::number(sheet),
                                   "-l", QString::number(sheet), "-y", QString::number(printer.PageHeight() / 3), "-H",
                                   QString::number(band), "-W", QString::number(paper.fullRectPixels(dpi).width()), pdf,
                                   render.filePath("sheet")}),
              0);
    const QImage page(render.filePath("sheet.pgm"));
    ASSERT_FALSE(page.isNull());
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const std::vector<double> lines = VerticalLines(grey);
    ASSERT_EQ(int(lines.size()), grid.StitchesAcross / 10 + 1);
    const int stitches = grid.StitchesAcross;
    const double measured = lines.back() - lines.front();
    // Within one device pixel per hundred stitches of the chosen count of ten per inch.
    EXPECT_NEAR(measured, stitches * dpi / 10.0, 1 + stitches / 100.0) << "cell " << form->CellSize;
}

// A key of 245 threads and blends in blend mode, printed on the queue's A4 with
// 10 mm margins and the largest chart font: every word of the printed job,
// the blend totals' included, ends inside the right margin.
TEST_F(CupsPrinting, DetailedKeyPrintsInsideTheMargins)
{
    folder.write("ChartCreator.ini", {"[ConversionSettings]", "blend=1"});
    form = std::make_unique<TPlanForm>();
    ASSERT_TRUE(form->Catalogue.UseBlends);
    const std::vector<DMCColourData>& threads = form->Catalogue.RangeThreads;
    const std::vector<TweedColourData>& blends = form->Catalogue.RangeBlends;
    ASSERT_GE(threads.size(), 200u);
    ASSERT_GE(blends.size(), 45u);
    platform::Bitmap b(245, 4);
    for (int x = 0; x < 245; ++x)
        for (int y = 0; y < 4; ++y)
            b.SetPixel(x, y, x < 200 ? threads[size_t(x)].Colour : blends[size_t(x - 200)].Blend.Colour);
    b.Image().save(folder.file(token + "key.png"));
    form->OpenChartImageFileName = folder.file(token + "key.png");
    form->OpenChartImage();
    ASSERT_GE(form->UsedThreads.size(), 200u);
    printout& d = form->Printout;
    d.LeftMargin = d.RightMargin = d.TopMargin = d.BottomMargin = 10;
    dialogs.Modal([&](QDialog& dialog) {
        auto& definition = dynamic_cast<TDefinePrintoutForm&>(dialog);
        for (QCheckBox* box : {definition.FrontSheet, definition.IndexPage, definition.ColourChart,
                               definition.MonochromeChart, definition.BackStitches, definition.StitchesPerPage,
                               definition.FabricDetails, definition.Mockup})
            box->setChecked(false);
        definition.DetailedKey->setChecked(true);
        definition.ChartFontSize->setCurrentText("16");
        return platform::mrOk;
    });
    ClickPrint();
    const QString pdf = WaitForOutput();
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing\n" << server->Log().toStdString();

    QString boxes;
    ASSERT_EQ(RunTool("pdftotext", {"-bbox", pdf, "-"}, &boxes), 0);
    const QRegularExpressionMatch page = QRegularExpression(R"re(<page width="([\d.]+)")re").match(boxes);
    ASSERT_TRUE(page.hasMatch());
    const double right = page.captured(1).toDouble() - 10 * 72 / 25.4;
    static const QRegularExpression word(R"re(xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    int words = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext(); ++words) {
        const QRegularExpressionMatch w = m.next();
        EXPECT_LE(w.captured(1).toDouble(), right + 0.5) << w.captured(2).toStdString();
    }
    EXPECT_GT(words, 245 * 4);
}

// A job cancelled part way with the progress window's Cancel: the job the
// queue took when the drawing ended is cancelled there, so cups-pdf writes
// nothing of it, and nothing is said.
TEST_F(CupsPrinting, CancelledJobIsNotPrinted)
{
    dialogs.Modal([](QDialog& dialog) {
        EverySection(dynamic_cast<TDefinePrintoutForm&>(dialog));
        return platform::mrOk;
    });
    bool pressed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TPrintingForm*>(w);
                progress && progress->isVisible() && !pressed &&
                progress->StepLabel->text() == "Printing Monochrome Chart") {
                QTest::mouseClick(progress->CancelButton, Qt::LeftButton);
                pressed = true;
            }
    });
    watch.start(0);
    ClickPrint();
    watch.stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(platform::Printer().Printing());
    QElapsedTimer waited;
    waited.start();
    while (server->Jobs("PDF", false) > 0 && waited.elapsed() < HangGuardMs)
        QThread::msleep(100);
    EXPECT_EQ(server->Jobs("PDF", false), 0);
    for (const QString& f : Outputs())
        EXPECT_FALSE(!before.contains(f) && f.contains(token)) << f.toStdString();
}

// A queue that cannot take the job: the user is told why, the definition
// chosen in the dialog is kept, the window comes back, and nothing is printed.
TEST_F(CupsPrinting, RefusedJobIsReportedNotPrinted)
{
    struct Case {
        QString queue;        // chosen with Print Setup
        QStringList before;   // the queue as the user finds it
        QStringList during;   // what happens to it while the pages are drawn
        QStringList after;    // put back for the next case
        QString message;
    };
    const Case cases[] = {
        {"PDF", {"cupsdisable", "PDF"}, {}, {"cupsenable", "PDF"}, "is stopped"},
        {"PDF", {"cupsreject", "PDF"}, {}, {"cupsaccept", "PDF"}, "is not accepting jobs"},
        {"PDF", {}, {"cupsreject", "PDF"}, {"cupsaccept", "PDF"}, "did not take the chart document"},
        {"NoA4", {}, {}, {}, "has no paper that matches the page size A4"},
        {"NoA4", {"lpadmin", "-x", "NoA4"}, {}, {}, "is not available"},
    };
    form->OpeningWizard = false;   // no opening wizard when the window first shows
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The set-up dialog changes the printer in place, as the user's choice there does.
        platform::Printer().Qt()->setPrinterName(c.queue);
        dialogs.Printer(true);
        form->PrintSetup1->trigger();
        ASSERT_EQ(platform::Printer().Name(), c.queue);
        if (!c.before.isEmpty())
            server->Admin(c.before.first(), c.before.mid(1));
        const int jobsBefore = server->Jobs(c.queue, true);
        dialogs.Modal([](QDialog& dialog) {
            auto& d = dynamic_cast<TDefinePrintoutForm&>(dialog);
            EverySection(d);
            d.Title->setText("Roses");
            return platform::mrOk;
        });
        dialogs.Answer(platform::mrOk);
        QTimer during;
        during.setSingleShot(true);
        QObject::connect(&during, &QTimer::timeout, [&] { server->Admin(c.during.first(), c.during.mid(1)); });
        if (!c.during.isEmpty())
            during.start(0);
        form->Printout.Title = "This Chart";
        ClickPrint();
        if (!c.after.isEmpty())
            server->Admin(c.after.first(), c.after.mid(1));

        const std::vector<ScriptedResponder::Shown> shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].Text.contains(c.message)) << shown[0].Text.toStdString();
        EXPECT_TRUE(shown[0].Text.contains("\"" + c.queue + "\"")) << shown[0].Text.toStdString();
        EXPECT_EQ(form->Printout.Title, "Roses");
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(platform::Printer().Printing());
        // Nothing went to the queue, so nothing can be printed later.
        EXPECT_EQ(server->Jobs(c.queue, true), jobsBefore);
        for (const QString& f : Outputs())
            EXPECT_FALSE(!before.contains(f) && f.contains(token)) << f.toStdString();
        dialogs.clear();
    }
}

// The job is titled with the chart's name as a user reads it. A chart whose
// name has a dot in front, a line break and Thai letters prints as a file
// cups-pdf does not hide, named after the whole name: CUPS refused a title
// with a line break ("Bad name value") and printed it as "Untitled", and
// cups-pdf hides a file whose name begins with a dot. (cups-pdf writes each
// byte of a letter beyond ASCII in the file's name as an octal number, and
// reads the title's UTF-8 as Windows-1252 for the document's own title,
// whatever program sends the job.)
TEST_F(CupsPrinting, TheJobIsTitledWithTheChartsNameAsItReads)
{
    const QString picture = folder.file(QString::fromUtf8(".ลาย\n") + token + ".png");
    ASSERT_TRUE(QFile::copy(folder.file(token + ".png"), picture));
    form->OpenChartImageFileName = picture;
    form->OpenChartImage();
    form->ProjectModified = false;
    dialogs.Modal([](QDialog& dialog) {
        auto& d = dynamic_cast<TDefinePrintoutForm&>(dialog);
        for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                               d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
            box->setChecked(box == d.FrontSheet);
        return platform::mrOk;
    });
    ClickPrint();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
    const QString output = WaitForOutput();
    ASSERT_FALSE(output.isEmpty()) << "no document named after the chart: " << server->Log().toStdString();
    const QString name = QFileInfo(output).fileName();
    EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
    // ล, า, ย: E0 B8 A5, E0 B8 B2, E0 B8 A2.
    EXPECT_TRUE(name.startsWith("340_270_245_340_270_262_340_270_242_" + token)) << name.toStdString();
}

}   // namespace test_CupsPrinting
