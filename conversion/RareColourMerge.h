#pragma once
// The merge of colours that few stitches use into the nearest frequent colour.
#include "platform/Bitmap.h"
#include <cstdint>

// Replaces every colour of `picture` that fewer than `threshold` stitches use
// by the nearest colour (plain squared red/green/blue distance) that at least
// `threshold` stitches use; on equal distances the colour met first, scanning
// column by column from the left and each column from the top, wins. Counts
// are taken once, so rare colours never merge into each other. A picture
// without any frequent colour stays as it is.
void MergeRareColours(platform::Bitmap& picture, int32_t threshold);
