#include "Printer.h"
#include <QCoreApplication>
#include <QDir>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <stdexcept>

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

// A job of the virtual printer without a chosen file goes to the user's
// documents folder, named after the job.
QString defaultOutputFile(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32)
            c = '_';
    if (name.isEmpty())
        name = "Print";
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + ".pdf");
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
    QString outputFile;
    std::unique_ptr<Canvas> measuring;
    std::unique_ptr<Canvas> job;

    void use(std::unique_ptr<QPrinter> next, bool virtualPrinter, const QString& printerName)
    {
        // The measuring font stays what the program last set.
        FontSpec font = measuring ? measuring->font : FontSpec();
        measuring.reset();
        printer = std::move(next);
        isVirtual = virtualPrinter;
        name = printerName;
        measuring = std::make_unique<Canvas>(printer.get(), printer->resolution(), CanvasUse::MeasureOnly);
        measuring->font = font;
    }
};

PrinterDevice::PrinterDevice() : d(std::make_unique<Impl>())
{
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter().isNull() && !PrinterNames().isEmpty()
        ? QPrinterInfo::printerInfo(PrinterNames().first())
        : QPrinterInfo::defaultPrinter();
    if (installed.isNull())
        d->use(makeVirtualPrinter(), true, kVirtualName);
    else
        d->use(makeInstalledPrinter(installed), false, installed.printerName());
}

PrinterDevice::~PrinterDevice()
{
    if (Printing())
        Abort();
}

QString PrinterDevice::Name() const
{
    return d->name;
}

bool PrinterDevice::Virtual() const
{
    return d->isVirtual;
}

void PrinterDevice::Select(const QString& printerName)
{
    if (Printing() || printerName == d->name)
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return;
    d->use(makeInstalledPrinter(info), false, info.printerName());
}

int PrinterDevice::Resolution() const
{
    return d->printer->resolution();
}

int PrinterDevice::PageWidth() const
{
    return d->printer->width();
}

int PrinterDevice::PageHeight() const
{
    return d->printer->height();
}

Canvas& PrinterDevice::MeasuringCanvas()
{
    return *d->measuring;
}

void PrinterDevice::BeginDoc()
{
    if (Printing())
        throw std::runtime_error("Printing in progress");
    if (d->isVirtual)
        d->printer->setOutputFileName(d->outputFile.isEmpty() ? defaultOutputFile(Title) : d->outputFile);
    d->printer->setDocName(Title);
    // One printer canvas to the program: the job takes over what was set for measuring.
    auto canvas = std::make_unique<Canvas>(d->printer.get(), Resolution());
    canvas->font = d->measuring->font;
    canvas->pen = d->measuring->pen;
    canvas->brush = d->measuring->brush;
    if (!canvas->Painter().isActive())
        throw std::runtime_error("The printer could not start printing");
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
    d->job.reset();
}

void PrinterDevice::Abort()
{
    if (!Printing())
        return;
    d->printer->abort();
    d->job.reset();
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
