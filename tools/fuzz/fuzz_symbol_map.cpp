// The symbol map file, for the built-in length and for a negative setting.
#include "tools/fuzz/FuzzInput.h"
#include "symbols/SymbolMapFile.h"
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(data, size, ".csv");
    std::vector<symboltoglyphxref> map;
    try {
        LoadSymbolMap(path, 602, map);
        LoadSymbolMap(path, -1, map);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
