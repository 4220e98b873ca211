// Writing a large chart-like document: 100 A4 pages, each with 10 000 filled
// rectangles in changing colours, 10 000 lines and 2 000 short texts, once
// through TPDFObject and once through Qt's QPdfWriter drawing the same things.
#include "bench/BenchMain.h"
#include "pdf/PDFUnit.h"
#include "platform/Fonts.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int PageCount = 100;
constexpr int RectanglesPerPage = 10000;   // a 100 x 100 grid of cells
constexpr int LinesPerPage = 10000;
constexpr int TextsPerPage = 2000;
// 100 cells of 1.8 mm span 180 mm, so with the 15 mm offsets the grid runs from 15 to 195 mm,
// inside the 210 mm width of A4.
constexpr double Cell = 1.8;               // mm
constexpr double Left = 15;
constexpr double Top = 15;

// Thread-like colours (R + 256 G + 65536 B), one per cell in turn.
std::vector<int32_t> Palette()
{
    // The masks keep each channel in its byte: i = 1 gives 53, 97, 151 and so 0x976135, while at i
    // = 5 red is 265 & 255 = 9.
    std::vector<int32_t> colours;
    for (int i = 0; i < 48; ++i)
        colours.push_back(((i * 53) & 255) | (((i * 97) & 255) << 8) | (((i * 151) & 255) << 16));
    return colours;
}

std::vector<std::string> Labels()
{
    // Numbers run from 300 to 899 and then repeat, so every label has three digits.
    std::vector<std::string> labels;
    for (int i = 0; i < TextsPerPage; ++i)
        labels.push_back(std::to_string(300 + i % 600));
    return labels;
}

// A line of the grid: i-th of LinesPerPage, alternately across and down, short segments.
void LineEnds(int i, double& x1, double& y1, double& x2, double& y2)
{
    const int n = i / 2;
    const double along = (n % 100) * Cell;
    const double at = (n / 100) * Cell;
    if (i % 2 == 0) {
        x1 = Left + along;
        x2 = x1 + Cell;
        y1 = y2 = Top + at;
    } else {
        y1 = Top + along;
        y2 = y1 + Cell;
        x1 = x2 = Left + at;
    }
}

void BM_TPDFObject(benchmark::State& state)
{
    const std::vector<int32_t> palette = Palette();
    const std::vector<std::string> labels = Labels();
    QTemporaryDir dir;
    const QString file = dir.filePath("own.pdf");
    for (auto _ : state) {
        TPDFObject pdf;
        pdf.OpenAfterClose = false;
        // SkipWithError only marks the run as failed and does not leave the loop, so the return is
        // needed.
        if (!pdf.BeginDoc(file)) {
            state.SkipWithError("cannot create the file");
            return;
        }
        for (int page = 0; page < PageCount; ++page) {
            // Called for the first page too, unlike the Qt version, where the painter starts on a
            // page that already exists.
            pdf.NewPage();
            for (int i = 0; i < RectanglesPerPage; ++i) {
                // The colour changes with every cell, and since 100 % 48 is 4, each row starts
                // four colours further on than the one above.
                pdf.SetBrushColour(palette[size_t(i % int(palette.size()))]);
                const double x = Left + (i % 100) * Cell;
                const double y = Top + (i / 100) * Cell;
                pdf.Rectangle(x, y, x + Cell, y + Cell);
            }
            for (int i = 0; i < LinesPerPage; ++i) {
                double x1, y1, x2, y2;
                LineEnds(i, x1, y1, x2, y2);
                pdf.MoveTo(x1, y1);
                pdf.LineTo(x2, y2);
            }
            pdf.Font.Name = "Helvetica";
            pdf.Font.Size = 6;
            // 40 columns by 50 rows: the last text starts at 15 + 39 * 4.5 = 190.5 mm across and
            // 15 + 49 * 5.4 = 279.6 mm down, still on the A4 page.
            for (int i = 0; i < TextsPerPage; ++i)
                pdf.TextOut(labels[size_t(i)], Left + (i % 40) * 4.5, Top + (i / 40) * 5.4);
        }
        if (!pdf.EndDoc()) {
            state.SkipWithError("the document could not be written");
            return;
        }
    }
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}

void BM_QPdfWriter(benchmark::State& state)
{
    const std::vector<int32_t> palette = Palette();
    const std::vector<std::string> labels = Labels();
    // The labels are converted before the timed loop, so Qt's figure does not include the cost of
    // making QStrings.
    std::vector<QString> texts;
    for (const std::string& label : labels)
        texts.push_back(QString::fromStdString(label));
    QTemporaryDir dir;
    const QString file = dir.filePath("qt.pdf");
    for (auto _ : state) {
        QPdfWriter writer(file);
        // Size, margins and resolution are set before the painter begins, so they hold from the
        // first page. With no margins, the origin is the paper's corner and millimetres count from
        // there.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(720);
        QPainter painter(&writer);
        // 720 / 25.4 is about 28.35 units, so a 1.8 mm cell is about 51 units wide.
        const double k = 720 / 25.4;   // device units per mm
        QFont font("Helvetica");
        font.setPointSize(6);
        QPen pen(Qt::black, 0.25 * k);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        for (int page = 0; page < PageCount; ++page) {
            // The painter already begins on page one; a call here for page 0 would put a blank
            // page first.
            if (page > 0)
                writer.newPage();
            painter.setPen(pen);
            for (int i = 0; i < RectanglesPerPage; ++i) {
                const int32_t c = palette[size_t(i % int(palette.size()))];
                painter.setBrush(QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255));
                const double x = Left + (i % 100) * Cell;
                const double y = Top + (i / 100) * Cell;
                // The outline is centred on the rectangle's edge, so the rectangle is inset by
                // half the 0.25 mm pen: 1.55 mm plus 0.125 mm of line on each side fills the 1.8
                // mm cell exactly.
                painter.drawRect(QRectF((x + 0.125) * k, (y + 0.125) * k, (Cell - 0.25) * k, (Cell - 0.25) * k));
            }
            for (int i = 0; i < LinesPerPage; ++i) {
                double x1, y1, x2, y2;
                LineEnds(i, x1, y1, x2, y2);
                painter.drawLine(QLineF(x1 * k, y1 * k, x2 * k, y2 * k));
            }
            painter.setFont(font);
            // drawText takes the baseline, so 2.1 mm, about the height of 6 pt type, is added to
            // bring the letters below the row's top.
            for (int i = 0; i < TextsPerPage; ++i)
                painter.drawText(QPointF((Left + (i % 40) * 4.5) * k, (Top + (i / 40) * 5.4 + 2.1) * k), texts[size_t(i)]);
        }
        // Ending inside the loop makes finishing the file part of the measured time.
        painter.end();
    }
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}

// Each repetition calls the function anew with its own temporary folder and writes one document,
// giving three separate timings.
BENCHMARK(BM_TPDFObject)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_QPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QGuiApplication>(argc, argv);
}
