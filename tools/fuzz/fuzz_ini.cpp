// The settings file, through the settings record the program reads it with.
#include "tools/fuzz/FuzzInput.h"
#include "app/ChartSettings.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::IniFile ini(fuzz::WriteInput(data, size, ".ini"));
    ChartSettings settings;
    settings.Read(ini);
    ChartSettings::ImageEditorSection editor;
    editor.Read(ini, 1);
    for (const std::string& key : ini.ReadSection("ThreadSettings"))
        ini.ReadString("ThreadSettings", key, "");
    return 0;
}
