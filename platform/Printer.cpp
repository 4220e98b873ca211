#include "platform/Printer.h"
#include "platform/FileNameRules.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cups/cups.h>

namespace platform {

namespace {

constexpr int kVirtualResolution = 600;
const char* const kVirtualName = "Virtual A4 Printer";

// A PDF printer without margins: the whole A4 page is printable.
std::unique_ptr<QPrinter> makeVirtualPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kVirtualResolution);
    printer->setFullPage(false);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    return printer;
}

std::unique_ptr<QPrinter> makeInstalledPrinter(const QPrinterInfo& info)
{
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setFullPage(false);
    return printer;
}

// The job's title as the user reads the chart's name: a run of line breaks,
// tabs or other control characters (which a print server refuses in a title)
// or line and paragraph separators (which break the title's line in a list
// of jobs) a blank, and no dot or blank in front (a job file named ".dot
// chart…" is hidden from the user).
QString jobTitle(const QString& title)
{
    QString shown;
    bool control = false;
    for (const QChar c : title) {
        const bool isControl = HasTypedLineBreak(QString(c));
        if (!isControl)
            shown += c;
        else if (!control)
            shown += QLatin1Char(' ');
        control = isControl;
    }
    qsizetype start = 0;
    while (start < shown.size() && (shown.at(start) == QLatin1Char('.') || shown.at(start).isSpace()))
        ++start;
    return shown.mid(start).trimmed();
}

// A job of the virtual printer without a chosen file goes to the user's
// documents folder (the home folder where there is none), named after the
// job; a file already there is never replaced: the job takes "<title> 2.pdf"
// and so on.
QString defaultOutputFile(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32)
            c = '_';
    if (name.isEmpty())
        name = "Print";
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
    // A chart's name may take nearly the 255 bytes a file's name may: the
    // job's, a few bytes longer, is cut between letters so that it fits with
    // the number a free name takes.
    const auto fitting = [&name](const QString& ending) {
        constexpr qsizetype longest = 255;
        if (QFile::encodeName(name + ending).size() <= longest)
            return name + ending;
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, name);
        qsizetype kept = 0;
        for (qsizetype next = letters.toNextBoundary(); next > 0; next = letters.toNextBoundary()) {
            if (QFile::encodeName(name.left(next) + ending).size() > longest)
                break;
            kept = next;
        }
        return name.left(kept).trimmed() + ending;
    };
    QString file = folder.filePath(fitting(".pdf"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = folder.filePath(fitting(QString(" %1.pdf").arg(n)));
    return file;
}

// A queue name as CUPS knows it: "PDF/draft" is instance "draft" of queue "PDF".
struct QueueName {
    QByteArray queue;
    QByteArray instance;
};

QueueName queueName(const QString& printerName)
{
    return {printerName.section('/', 0, 0).toUtf8(), printerName.section('/', 1).toUtf8()};
}

QString cupsReason()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// Why the queue cannot take a job now, in words for the user; empty when it can.
QString queueRefusal(const QString& printerName)
{
    const QueueName name = queueName(printerName);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.queue.constData(),
                                         name.instance.isEmpty() ? nullptr : name.instance.constData());
    if (!dest)
        return QString("The printer \"%1\" is not available, so the chart document was not printed. %2")
            .arg(printerName, cupsReason())
            .trimmed();
    const QByteArray state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const QByteArray accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    cupsFreeDests(1, dest);
    // printer-state 5 is "stopped": a job would wait in the queue without being printed.
    const char* const message =
        state == "5"          ? "The printer \"%1\" is stopped, so the chart document was not printed. Start the "
                                "printer, or choose another one with Print Setup, and print again."
        : accepting == "false" ? "The printer \"%1\" is not accepting jobs, so the chart document was not printed. "
                                 "Let it accept jobs again, or choose another printer with Print Setup, and print "
                                 "again."
                               : nullptr;
    return message ? QString(message).arg(printerName) : QString();
}

// The name of the page size the document is laid out for when the printer
// has no such paper (and takes no custom size); empty when it has.
QString missingPaper(const QPrinter& printer, const QString& printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    const QPageSize page = printer.pageLayout().pageSize();
    if (info.isNull() || info.supportsCustomPageSizes())
        return QString();
    const QList<QPageSize> sizes = info.supportedPageSizes();
    const bool found = std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize& s) { return s.isEquivalentTo(page); });
    return found ? QString() : page.name();
}

// The newest of this user's jobs on the queue; 0 for none, -1 when the
// server cannot be asked.
int lastJobId(const QString& printerName)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueName(printerName).queue.constData(), 1,
                                   CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

} // namespace

QStringList PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString ChooseDefaultPrinter(const QStringList& names)
{
    for (const QString& name : names)
        if (name.contains("PDF") || name.left(3).toUpper() == "PDF")
            return name;
    return QString();
}

struct PrinterDevice::Impl {
    std::unique_ptr<QPrinter> printer;
    bool isVirtual = true;
    QString name;
    int resolution = 0;
    QString outputFile;
    int jobsBefore = 0;   // the queue's newest job of ours when the job began
    std::unique_ptr<Canvas> measuring;
    std::unique_ptr<Canvas> job;

    void use(std::unique_ptr<QPrinter> next)
    {
        printer = std::move(next);
        adopt();
    }

    // Takes the printer as it now is: its name, whether it writes a file, and
    // a measuring canvas at its resolution.
    void adopt()
    {
        // The measuring font stays what the program last set.
        const FontSpec font = measuring ? measuring->font : FontSpec();
        measuring.reset();
        const bool wasVirtual = isVirtual;
        const QString wasName = name;
        isVirtual = printer->outputFormat() == QPrinter::PdfFormat;
        name = isVirtual ? QString(kVirtualName) : printer->printerName();
        // The page is the whole area the printer can print on, as a printer
        // reports it; the document's own margins lie inside it.
        if (!isVirtual && (wasVirtual || name != wasName))
            printer->setPageMargins(printer->pageLayout().minimumMargins(), printer->pageLayout().units());
        resolution = printer->resolution();
        measuring = std::make_unique<Canvas>(printer.get(), resolution, CanvasUse::MeasureOnly);
        measuring->font = font;
    }

    // The printer set-up dialog changes the printer in place (another queue,
    // another resolution, a file): everything measured follows it.
    void follow()
    {
        if (job)
            return;
        const bool nowVirtual = printer->outputFormat() == QPrinter::PdfFormat;
        if (nowVirtual != isVirtual || printer->resolution() != resolution ||
            (!nowVirtual && printer->printerName() != name))
            adopt();
    }
};

PrinterDevice::PrinterDevice() : d(std::make_unique<Impl>())
{
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter().isNull() && !PrinterNames().isEmpty()
        ? QPrinterInfo::printerInfo(PrinterNames().first())
        : QPrinterInfo::defaultPrinter();
    d->use(installed.isNull() ? makeVirtualPrinter() : makeInstalledPrinter(installed));
}

PrinterDevice::~PrinterDevice()
{
    if (Printing())
        Abort();
}

QString PrinterDevice::Name() const
{
    d->follow();
    return d->name;
}

bool PrinterDevice::Virtual() const
{
    d->follow();
    return d->isVirtual;
}

void PrinterDevice::Select(const QString& printerName)
{
    if (Printing() || printerName == Name())
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return;
    d->use(makeInstalledPrinter(info));
}

int PrinterDevice::Resolution() const
{
    d->follow();
    return d->resolution;
}

int PrinterDevice::PageWidth() const
{
    d->follow();
    return d->printer->width();
}

int PrinterDevice::PageHeight() const
{
    d->follow();
    return d->printer->height();
}

QString PrinterDevice::PaperDescription() const
{
    d->follow();
    const QPageLayout layout = d->printer->pageLayout();
    const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
    // The sheet as it lies: a paper defined wider than high (Ledger) is
    // landscape though the layout calls it portrait.
    return QString("%1 %2 (%3 x %4 mm)")
        .arg(layout.pageSize().name(), size.width() > size.height() ? "landscape" : "portrait")
        .arg(qRound(size.width()))
        .arg(qRound(size.height()));
}

Canvas& PrinterDevice::MeasuringCanvas()
{
    d->follow();
    return *d->measuring;
}

void PrinterDevice::BeginDoc()
{
    if (Printing())
        throw PrinterError("Printing in progress");
    d->follow();
    const QString layoutPaper = d->printer->pageLayout().pageSize().name();
    const QString paper = PageWidth() <= 0 || PageHeight() <= 0 ? (layoutPaper.isEmpty() ? "Custom" : layoutPaper)
                          : d->isVirtual                        ? QString()
                                                                : missingPaper(*d->printer, d->name);
    if (!paper.isEmpty())
        throw PrinterError(QString("The printer \"%1\" has no paper that matches the page size %2, so the chart "
                                   "document was not printed. Choose one of its papers with Print Setup and print "
                                   "again.")
                               .arg(d->name, paper)
                               .toStdString());
    if (d->isVirtual) {
        d->printer->setOutputFileName(d->outputFile.isEmpty() ? defaultOutputFile(jobTitle(Title)) : d->outputFile);
    } else {
        const QString refusal = queueRefusal(d->name);
        if (!refusal.isEmpty())
            throw PrinterError(refusal.toStdString());
        d->jobsBefore = lastJobId(d->name);
    }
    d->printer->setDocName(jobTitle(Title));
    // One printer canvas to the program: the job takes over what was set for measuring.
    auto canvas = std::make_unique<Canvas>(d->printer.get(), Resolution());
    canvas->font = d->measuring->font;
    canvas->pen = d->measuring->pen;
    canvas->brush = d->measuring->brush;
    if (!canvas->Painter().isActive())
        throw PrinterError(QString("The printer \"%1\" could not start printing.").arg(d->name).toStdString());
    d->job = std::move(canvas);
}

void PrinterDevice::NewPage()
{
    if (Printing())
        d->printer->newPage();
}

void PrinterDevice::EndDoc()
{
    if (!Printing())
        return;
    d->measuring->font = d->job->font;
    d->measuring->pen = d->job->pen;
    d->measuring->brush = d->job->brush;
    // Ending the painting hands the job to the printer's queue.
    d->job.reset();
    if (d->isVirtual)
        return;
    const QString reason = cupsReason();
    if (lastJobId(d->name) <= d->jobsBefore)
        throw PrinterError(QString("The printer \"%1\" did not take the chart document, so nothing was printed.%2")
                               .arg(d->name, reason.isEmpty() ? QString() : " " + reason)
                               .toStdString());
}

void PrinterDevice::Abort()
{
    if (!Printing())
        return;
    d->printer->abort();
    // Qt's print engines hand what was drawn to the queue (or the file) when
    // the painting ends, aborted or not: a dropped job is taken back from the
    // queue at once, and a virtual printer's file removed.
    const QString file = d->printer->outputFileName();
    const QByteArray title = d->printer->docName().toUtf8();
    d->job.reset();
    if (d->isVirtual) {
        QFile::remove(file);
        return;
    }
    const QByteArray queue = queueName(d->name).queue;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > d->jobsBefore && title == jobs[i].title)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), jobs[i].id, 1);
    if (count > 0)
        cupsFreeJobs(count, jobs);
}

bool PrinterDevice::Printing() const
{
    return d->job != nullptr;
}

Canvas& PrinterDevice::JobCanvas()
{
    return d->job ? *d->job : *d->measuring;
}

void PrinterDevice::SetOutputFile(const QString& path)
{
    d->outputFile = path;
}

QPrinter* PrinterDevice::Qt()
{
    return d->printer.get();
}

namespace {
std::unique_ptr<PrinterDevice> theprinter;
void releasePrinter()
{
    theprinter.reset();
}
} // namespace

PrinterDevice& Printer()
{
    if (!theprinter) {
        theprinter = std::make_unique<PrinterDevice>();
        // The printer goes before the application object it depends on.
        qAddPostRoutine(releasePrinter);
    }
    return *theprinter;
}

} // namespace platform
