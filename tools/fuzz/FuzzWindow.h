#pragma once
// The main window the targets whose files the program reads into a chart go
// through: one window for the process, in an application folder of its own
// holding the shipped ranges, blends, fabric colours and symbol map, with a
// small chart of range colours, so that what the program does after reading a
// file (the key, the symbol strip, the page layout) runs as in the program.
#include "tools/fuzz/FuzzInput.h"
#include "app/PictureBox.h"
#include "app/StitchForm.h"
#include "conversion/ConversionEngine.h"
#include "platform/AppFolder.h"
#include "platform/Bitmap.h"

namespace fuzz {

// "<folder>/app": the application folder, with the shipped data files.
inline const QString& AppFolder()
{
    static const QString folder = [] {
        const QString f = Folder() + "/app";
        QDir().mkpath(f);
        const QDir shipped(CHART_RESOURCES);
        for (const QString& name : shipped.entryList({"*.csv"}, QDir::Files)) {
            QFile::remove(f + "/" + name);
            QFile::copy(shipped.filePath(name), f + "/" + name);
        }
        platform::SetApplicationFolder(f);
        return f;
    }();
    return folder;
}

// The shipped file `name` as the application folder holds it again.
inline void RestoreShippedFile(const QString& name)
{
    QFile::remove(AppFolder() + "/" + name);
    QFile::copy(QString(CHART_RESOURCES "/") + name, AppFolder() + "/" + name);
}

// A 12 x 9 chart in the first colours of the window's range, a band of
// fabric around it.
inline platform::Bitmap SampleChart(const TPlanForm& window)
{
    platform::Bitmap chart(12, 9);
    chart.Fill(0xFFFFFF);
    const std::vector<DMCColourData>& threads = window.Catalogue.RangeThreads;
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 11; ++x)
            if (!threads.empty())
                chart.SetPixel(x, y, threads[size_t((x / 3 + y / 2) % std::min<size_t>(threads.size(), 5))].Colour);
    return chart;
}

inline TPlanForm& Window()
{
    static TPlanForm* window = [] {
        AppFolder();
        auto* w = new TPlanForm();   // lives as long as the process
        w->ChartPicture() = SampleChart(*w);
        w->ChartPictureBox->PictureChanged();
        w->AfterPictureChanged();
        return w;
    }();
    return *window;
}

} // namespace fuzz

// The window is made before the first input (see FuzzInitialize.cpp). Each
// target includes this header once.
extern "C" void FuzzTargetInitialize()
{
    fuzz::Window();
}

namespace fuzz {

// The window's chart becomes `picture` and the key, the symbol strip and the
// pages follow, as after opening a picture.
inline void ShowChart(TPlanForm& window, platform::Bitmap picture)
{
    window.ChartPicture() = std::move(picture);
    window.ChartPictureBox->PictureChanged();
    window.AfterPictureChanged();
}

// A 24 x 16 picture of smooth colours converted to the window's range, in
// blend mode to its blends, as the conversion dialog converts it at its
// default settings; an empty picture when the conversion refuses the range.
inline platform::Bitmap ConvertedPicture(const TPlanForm& window, bool blendMode)
{
    platform::Bitmap source(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            source.SetPixel(x, y, (x * 10) | ((y * 15) << 8) | (((x + y) * 6) << 16));
    ConversionInput input;
    input.Source = source;
    input.RequestedWidth = source.Width();
    input.RequestedHeight = source.Height();
    input.Threads = window.Catalogue.RangeThreads;
    input.Blends = window.Catalogue.RangeBlends;
    input.BlendMode = blendMode;
    input.FabricColour = window.Catalogue.SelectedFabric.Colour;
    input.UserSelectsFabricColour = window.UserSelectsFabricColour;
    platform::Bitmap converted;
    if (!ConversionEngine::Convert(input, converted).Converted)
        return platform::Bitmap();
    return converted;
}

// The window's chart converted from that picture, in blend mode or not, with
// its key, symbol strip and pages.
inline void ShowConvertedChart(TPlanForm& window, bool blendMode)
{
    platform::Bitmap converted = ConvertedPicture(window, blendMode);
    if (converted.Empty())
        return;
    window.Catalogue.UseBlends = blendMode;
    ShowChart(window, std::move(converted));
}

} // namespace fuzz
