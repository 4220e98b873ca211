// The largest chart a picture kept whole converts to, written as a PDF again
// and again in one session: a 9700 x 9700 photograph opened at its full size
// and converted with blends at the widest the window allows (2417 x 2417
// stitches), then File > Save PDF File with every section three times over,
// and File > Print Whole Chart Document's preview leafed to its last page.
// Each step gives its time, the peak memory of the process while it runs and
// what the process holds after it (target: every peak under 1 GB, later saves
// within a few tens of MB of the first), and the size of the file.
// Set CHART_PDF_SAVES to fewer saves for a quicker look, CHART_PDF_SIDE to
// another side of the photograph (7900 converts to the widest chart the
// window allows, 5831 x 5831 stitches, a PDF of tens of thousands of pages),
// CHART_PDF_PICTURE to a picture file to open instead of the photograph, and
// CHART_PDF_UNCONVERTED to cancel the conversion and keep the picture whole
// as the chart (a key of tens of thousands of colours).
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "bench/PeakMemory.h"
#include "bench/PngRows.h"
#include "bench/WindowBench.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/PrintPreview.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int Side = qEnvironmentVariableIsSet("CHART_PDF_SIDE") ? qEnvironmentVariableIntValue("CHART_PDF_SIDE") : 9700;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A smooth gradient in each channel plus noise, as a photograph has it,
// written a row at a time as a PNG.
void WritePhotograph(const QString& path)
{
    uint32_t state = 2463534242u;
    auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return int(state % 29) - 14;
    };
    auto channel = [](double v) { return png_byte(v < 0 ? 0 : (v > 255 ? 255 : int(v))); };
    benchpictures::WritePngRows(path, Side, Side, PNG_COLOR_TYPE_RGB, 1, [&](int y, std::vector<png_byte>& row) {
        for (int x = 0; x < Side; ++x) {
            const double u = x * 1000.0 / Side, v = y * 1000.0 / Side;
            row[size_t(x) * 3] = channel(128 + 110 * std::sin(u / 160.0 + v / 370.0) + noise());
            row[size_t(x) * 3 + 1] = channel(120 + 100 * std::cos(v / 210.0 - u / 500.0) + noise());
            row[size_t(x) * 3 + 2] = channel(110 + 90 * std::sin((u + v) / 260.0 + 1.3) + noise());
        }
    });
}

// The user of the largest chart: keeps the picture whole, converts it with
// blends at its full width (the window offers the widest that fits), saves
// the PDF with the dialog as it stands, leafs the preview to its last page,
// and answers Yes or OK to every message.
class Answers : public windowbench::FileAnswers {
public:
    QStringList Messages;
    int PreviewPages = 0;

    int MessageBox(const QString& text, const QString&, unsigned flags) override
    {
        Messages << text;
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDYES : platform::IDOK;
    }
    int ShowModal(QDialog& dialog) override
    {
        if (dynamic_cast<TResizeImageForm*>(&dialog))
            return platform::mrNo;
        if (auto* conversion = dynamic_cast<TThreadConversionForm*>(&dialog)) {
            if (qEnvironmentVariableIsSet("CHART_PDF_UNCONVERTED"))
                return platform::mrCancel;
            conversion->BlendCheckBox->click();
            // As typed: the width is checked against the memory left as it changes.
            conversion->ImageWidth->setText(QString::number(Side));
            emit conversion->ImageWidth->textEdited(conversion->ImageWidth->text());
            if (!conversion->AutoUpdating)
                conversion->UpdateButton->click();
            conversion->OKButton->click();
            return conversion->result();
        }
        if (dynamic_cast<TDefinePDFForm*>(&dialog))
            return platform::mrOk;
        if (auto* print = dynamic_cast<TDefinePrintoutForm*>(&dialog)) {
            print->PrintPreviewButton->click();
            return platform::mrCancel;
        }
        if (auto* preview = dynamic_cast<TPrintPreviewForm*>(&dialog)) {
            preview->grab();
            preview->LastBtn->click();
            preview->grab();
            PreviewPages = preview->PageCount();
            return platform::mrOk;
        }
        return platform::mrCancel;
    }
};

void PDFSavedAgain(benchmark::State& state)
{
    windowbench::AppFolder folder;
    const QString given = qEnvironmentVariable("CHART_PDF_PICTURE");
    const QString photograph = folder.file(given.isEmpty() ? "photograph.png" : QFileInfo(given).fileName());
    if (given.isEmpty())
        WritePhotograph(photograph);
    else if (!QFile::copy(given, photograph)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(given));
        return;
    }
    Answers answers;
    const int saves = qEnvironmentVariableIsSet("CHART_PDF_SAVES") ? qEnvironmentVariableIntValue("CHART_PDF_SAVES")
                                                                   : 3;
    for (auto _ : state) {
        benchmem::ResetPeak();
        TPlanForm form;
        form.SystemDialogues = true;
        answers.FileName = photograph;
        Clock::time_point start = Clock::now();
        form.OpenChartImageItem->trigger();
        const double opened = Seconds(start);
        std::printf("opened and converted: %d x %d stitches, %zu key colours in %.0f s; peak %.0f MB, held %.0f MB\n",
                    form.ChartPicture().Width(), form.ChartPicture().Height(), form.Chart().UsedThreads.size(), opened,
                    benchmem::PeakMB(), benchmem::ResidentMB());
        state.counters["open peak MB"] = benchmem::PeakMB();
        answers.FileName = folder.file("chart.pdf");
        for (int save = 1; save <= saves; ++save) {
            benchmem::ResetPeak();
            start = Clock::now();
            emit form.FileMenu->aboutToShow();
            form.SavePDFFile1->trigger();
            const double seconds = Seconds(start);
            const double peak = benchmem::PeakMB(), held = benchmem::ResidentMB();
            const double size = double(QFileInfo(answers.FileName).size()) / 1e9;
            std::printf("PDF save %d: %.2f GB in %.0f s; peak %.0f MB, held %.0f MB after\n", save, size, seconds, peak,
                        held);
            state.counters[QString("save %1 peak MB").arg(save).toStdString()] = peak;
            state.counters[QString("save %1 s").arg(save).toStdString()] = seconds;
            state.counters["PDF GB"] = size;
            QFile::remove(answers.FileName);
        }
        benchmem::ResetPeak();
        start = Clock::now();
        emit form.FileMenu->aboutToShow();
        form.PrintWholeChartDocument1->trigger();
        std::printf("print preview of %d pages, to the last: %.0f s; peak %.0f MB, held %.0f MB after\n",
                    answers.PreviewPages, Seconds(start), benchmem::PeakMB(), benchmem::ResidentMB());
        state.counters["preview peak MB"] = benchmem::PeakMB();
        for (const QString& message : answers.Messages)
            std::printf("message: %s\n", qPrintable(QString(message).replace('\n', ' ')));
        form.ChartModified = form.ProjectModified = false;
    }
}
BENCHMARK(PDFSavedAgain)->Unit(benchmark::kSecond)->Iterations(1);

}   // namespace

int main(int argc, char** argv)
{
    return windowbench::Run(argc, argv, [] { platform::SetOpenDocumentHook([](const QString&) { return true; }); });
}
