#pragma once
// A plain transcription of the conversion as first described: a list cache
// searched from the front, a linear candidate search in 32-bit arithmetic,
// pixel-by-pixel reads and writes, a per-pixel winding test, the error
// diffusion straight from its table, and the rare-colour merge with one
// picture pass per merged colour. The equivalence tests hold the engine to it.
#include "conversion/ConversionEngine.h"
#include <functional>

struct LiteralResult {
    int32_t ColourCount = 0;
    int32_t ThreadsInUse = 0;
};

// `choose`, when given, answers each search instead of the linear search:
// the candidate for the search components.
using Chooser = std::function<int32_t(int32_t red, int32_t green, int32_t blue)>;
LiteralResult LiteralConvert(const ConversionInput& input, platform::Bitmap& converted, const Chooser& choose = {});
