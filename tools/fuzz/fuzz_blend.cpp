// A blend file as the window loads it with its range, used by a conversion
// in blend mode and the blend key of its chart.
#include "tools/fuzz/FuzzWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPlanForm& window = fuzz::Window();
    fuzz::WriteFile(fuzz::AppFolder() + "/DMCCottonFlossBlend.csv", reinterpret_cast<const char*>(data), size);
    window.Catalogue.CurrentRange = 0;
    window.LoadThreadRange();
    fuzz::ShowConvertedChart(window, true);
    return 0;
}
