/*
 * Builds a print set-up form from the state of the program's one printer and writes the choices
 * back only on acceptance. The constructor fills the printer list, reads the orientation and calls
 * FillPaperSizes, which runs again whenever another printer is picked. Until OK, the choices live
 * only in the widgets, so Cancel leaves the printer as it was.
 */
#include "platform/PrinterSetup.h"
#include "platform/Printer.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

namespace {

// The papers offered when the printer names none of its own (the virtual printer).
const QPageSize::PageSizeId kCommonPapers[] = {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,
                                               QPageSize::B4,     QPageSize::B5,    QPageSize::Letter,
                                               QPageSize::Legal,  QPageSize::Tabloid, QPageSize::Executive};

} // namespace

PrinterSetupDialog::PrinterSetupDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Print Setup");
    auto* printerBox = new QGroupBox("Printer", this);
    PrinterName = new QComboBox(printerBox);
    QStringList names = PrinterNames();
    const QString current = Printer().Name();
    // The current printer may not be among the installed ones, as when the virtual one stands in;
    // it is put first so that indexOf below finds it.
    if (!names.contains(current))
        names.prepend(current);
    PrinterName->addItems(names);
    PrinterName->setCurrentIndex(int(names.indexOf(current)));
    auto* printerForm = new QFormLayout(printerBox);
    printerForm->addRow("Name:", PrinterName);

    auto* paperBox = new QGroupBox("Paper", this);
    PaperSize = new QComboBox(paperBox);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow("Size:", PaperSize);

    auto* orientationBox = new QGroupBox("Orientation", this);
    Portrait = new QRadioButton("Portrait", orientationBox);
    Landscape = new QRadioButton("Landscape", orientationBox);
    auto* orientationColumn = new QVBoxLayout(orientationBox);
    orientationColumn->addWidget(Portrait);
    orientationColumn->addWidget(Landscape);
    const QPrinter* printer = Printer().Qt();
    (printer && printer->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait)
        ->setChecked(true);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperBox, 2);
    lower->addWidget(orientationBox, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(printerBox);
    column->addLayout(lower);
    column->addWidget(Buttons);

    FillPaperSizes();
    // Connected last: filling PrinterName above also changes its index, and the slot needs
    // PaperSize to exist.
    connect(PrinterName, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::FillPaperSizes);
}

void PrinterSetupDialog::FillPaperSizes()
{
    // A name the system doesn't know gives a null info, which leads to the common papers below.
    const QPrinterInfo info = QPrinterInfo::printerInfo(PrinterName->currentText());
    QList<QPageSize> papers = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    if (papers.isEmpty())
        for (const QPageSize::PageSizeId id : kCommonPapers)
            papers.append(QPageSize(id));
    const QPrinter* printer = Printer().Qt();
    // Read before the list is cleared, so the user's paper survives a change of printer. On the
    // first call the list is empty (index -1) and the printer's own page size is taken.
    const QPageSize chosen = PaperSize->currentIndex() >= 0
                                 ? PaperSize->currentData().value<QPageSize>()
                                 : (printer ? printer->pageLayout().pageSize() : QPageSize(QPageSize::A4));
    PaperSize->clear();
    for (const QPageSize& paper : papers) {
        PaperSize->addItem(paper.name(), QVariant::fromValue(paper));
        // Compared by size, as printers may name the same paper differently. Without a match the
        // first paper stays selected, since a combo box selects the first item added to it when
        // empty.
        if (paper.isEquivalentTo(chosen))
            PaperSize->setCurrentIndex(PaperSize->count() - 1);
    }
}

void PrinterSetupDialog::accept()
{
    PrinterDevice& device = Printer();
    // The printer is selected first, so that paper and orientation go to the one just chosen.
    device.Select(PrinterName->currentText());
    if (QPrinter* printer = device.Qt()) {
        if (PaperSize->currentIndex() >= 0)
            printer->setPageSize(PaperSize->currentData().value<QPageSize>());
        printer->setPageOrientation(Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QDialog::accept();
}

} // namespace platform
