/*
 * Reads fabric colours from text lines and appends new ones to the fabric file. On reading, each
 * line that isn't a comment is split into fields, and its colour is then replaced by that of the
 * closest thread passed in. On appending, the colour is written exactly as given, so the snap to a
 * thread happens only when the line is read back. The functions share no state.
 */
#include "threads/FabricFile.h"
#include "common/FileBounds.h"
#include "platform/InputFile.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "threads/ColourMaths.h"
#include "threads/TextHelpers.h"

int NearestFabricThread(int32_t red, int32_t green, int32_t blue, const std::vector<DMCColourData>& threads)
{
    // 3 * 255 * 255; the strict test below rejects a thread at exactly this distance.
    int64_t best = 195075;
    int chosen = -1;
    for (size_t i = 0; i < threads.size(); ++i) {
        const DMCColourData& t = threads[i];
        // Widened before subtracting, so extreme components cannot overflow 32 bits.
        const int64_t dr = int64_t(red) - t.Red, dg = int64_t(green) - t.Green, db = int64_t(blue) - t.Blue;
        const int64_t d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            chosen = int(i);
        }
    }
    return chosen;
}

DMCColourData ReadFabricLine(const std::string& line, const std::vector<DMCColourData>& threads)
{
    FieldReader f(line + ",");
    DMCColourData fabric;
    fabric.Number = f.Text();
    fabric.Name = f.Text();
    fabric.Red = f.Component();
    fabric.Green = f.Component();
    fabric.Blue = f.Component();
    fabric.Colour = f.Integer(0);
    // With an empty thread list the line's own colour stays, which lets a caller learn the file
    // colour's darkness.
    const int nearest = NearestFabricThread(fabric.Red, fabric.Green, fabric.Blue, threads);
    if (nearest >= 0) {
        const DMCColourData& t = threads[nearest];
        fabric.Red = t.Red;
        fabric.Green = t.Green;
        fabric.Blue = t.Blue;
        fabric.Colour = t.Colour;
    }
    // Must follow the snap, so that it describes the thread's colour.
    fabric.Dark = IsDarkColour(fabric.Red, fabric.Green, fabric.Blue);
    fabric.AnchorNumber = f.Text();
    return fabric;
}

std::vector<DMCColourData> ReadFabricLines(const std::vector<std::string>& lines,
                                           const std::vector<DMCColourData>& threads)
{
    std::vector<DMCColourData> fabrics;
    // The empty test guards line[0]; an empty line still yields an entry, so positions match the
    // uncommented lines.
    for (const std::string& line : lines)
        if (line.empty() || line[0] != '#')
            fabrics.push_back(ReadFabricLine(line, threads));
    return fabrics;
}

std::string FabricLine(const std::string& number, const std::string& name, int32_t red, int32_t green, int32_t blue)
{
    return OnOneLine(CommasToSpaces(number) + "," + CommasToSpaces(name) + "," + std::to_string(red) + "," +
                     std::to_string(green) + "," + std::to_string(blue));
}

void AppendFabricColour(const QString& path, const QString& number, const QString& name, int32_t red, int32_t green,
                        int32_t blue)
{
    platform::TextLines text;
    // Held whole, so that a Unicode file's lines are written back with every letter they had.
    if (platform::PathExists(path))
        text.LoadWholeFromFile(path, text_bounds::FabricColours);
    // Known only after loading, so the new line is encoded last.
    if (text.Encoding == platform::TextEncoding::Ansi)
        text.Add(FabricLine(platform::StoredText(number), platform::StoredText(name), red, green, blue));
    else
        text.Add(FabricLine(platform::Utf8Path(number), platform::Utf8Path(name), red, green, blue));
    text.SaveToFile(path, text_bounds::FabricColours);
}
