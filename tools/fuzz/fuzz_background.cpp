// The fabric colour file "background.csv" as the window loads it with its
// range: its first colour chosen as the chart's fabric, used by a conversion
// and the key of the chart, with the fabric in front and not stitched.
#include "tools/fuzz/FuzzWindow.h"
#include <QCheckBox>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TPlanForm& window = fuzz::Window();
    // The fabric colours are read against the threads; the blends, which the
    // blend target covers, would only slow each input.
    static const bool noBlendFile = QFile::remove(fuzz::AppFolder() + "/DMCCottonFlossBlend.csv");
    (void)noBlendFile;
    fuzz::WriteFile(fuzz::AppFolder() + "/background.csv", reinterpret_cast<const char*>(data), size);
    window.Catalogue.CurrentRange = 0;
    window.LoadThreadRange();
    window.Catalogue.SelectFirstFabric();
    window.UserSelectsFabricColour = true;
    window.Background->setChecked(false);
    fuzz::ShowConvertedChart(window, false);
    return 0;
}
