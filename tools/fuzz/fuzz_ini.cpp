// The settings file, applied to the main window as at its start (controls,
// document definition, range, conversion, symbols), whose key, symbol strip
// and pages follow; the settings the Default Settings dialog writes from it
// must read back as they were written.
#include "tools/fuzz/FuzzWindow.h"
#include "app/ChartSettings.h"
#include "platform/IniFile.h"

namespace {

// Settings read from `from` and written whole, as the Default Settings dialog does, to `to`.
QByteArray WrittenSettings(const QString& from, const QString& to)
{
    ChartSettings settings;
    settings.Read(platform::IniFile(from));
    QFile::remove(to);
    platform::IniFile out(to);
    settings.Write(out);
    ChartSettings::ImageEditorSection editor;
    editor.Read(platform::IniFile(from), 1);
    ChartSettings::ImageEditorSection::WriteGridEvery1(out, editor.GridEvery1);
    ChartSettings::ImageEditorSection::WriteGridEvery5(out, editor.GridEvery5);
    ChartSettings::ImageEditorSection::WriteSnapInterval(out, editor.SnapInterval);
    ChartSettings::ImageEditorSection::WriteShowFabric(out, editor.ShowFabric);
    return fuzz::FileBytes(to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPlanForm& window = fuzz::Window();
    const QString settings = platform::SettingsFilePath();
    fuzz::WriteFile(settings, reinterpret_cast<const char*>(data), size);
    // The range is loaded again when the settings change it.
    window.ResetChartState();
    fuzz::ShowChart(window, fuzz::SampleChart(window));

    const QString once = fuzz::Folder() + "/once.ini", twice = fuzz::Folder() + "/twice.ini";
    const QByteArray written = WrittenSettings(settings, once);
    fuzz::ExpectSame(written, WrittenSettings(once, twice), "the settings written, read and written again changed");
    return 0;
}
