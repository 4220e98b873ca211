#pragma once
// The installed printers, the chosen printer and its print jobs.
#include "platform/Canvas.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class QPrinter;

namespace platform {

// The installed printers by name (none on a machine without a print system).
QStringList PrinterNames();
// The start-up choice: the first name that contains "PDF" or whose first three
// letters are "pdf" in any case; empty when there is none (the default stays).
QString ChooseDefaultPrinter(const QStringList& names);

// A printer that cannot take or did not take a job: the text says why, in
// words for the user.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer the document goes to. Without an installed printer a virtual
// 600-dpi A4 printer stands in, so measuring and layout work everywhere.
class PrinterDevice {
public:
    PrinterDevice();
    ~PrinterDevice();

    QString Name() const;
    bool Virtual() const;
    void Select(const QString& printerName);  // unknown name: keeps the current printer
    int Resolution() const;                   // dots per inch
    int PageWidth() const;                    // printable area in device pixels
    int PageHeight() const;
    // The paper as the user chose it: "A4 portrait (210 x 297 mm)".
    QString PaperDescription() const;
    // The job's title given to BeginDoc, the chart's name: the job is titled with
    // it as the user reads it (no control characters, no dot in front).
    QString Title;

    // A canvas for measuring text when no job is open (keeps its font between calls).
    Canvas& MeasuringCanvas();

    // A print job: BeginDoc opens the canvas on the first page. It raises
    // PrinterError, before anything is drawn, when the printer has no usable
    // paper or its queue is stopped or refuses jobs.
    void BeginDoc();
    void NewPage();
    // Ends the job and hands it to the printer. Raises PrinterError when the
    // printer's queue did not take the job, so it is never reported as printed.
    void EndDoc();
    // Drops the job: nothing of it is printed (a queue that already took it
    // is told to cancel it).
    void Abort();
    bool Printing() const;
    Canvas& JobCanvas();                     // outside a job: the measuring canvas

    // Where a virtual printer's job goes (a PDF file); tests set it.
    void SetOutputFile(const QString& path);
    QPrinter* Qt();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The program's one printer object.
PrinterDevice& Printer();

} // namespace platform
