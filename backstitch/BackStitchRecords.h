#pragma once
// Records of the back-stitch windows: the undo of one pixel edit and one line
// of the restore dialog.
#include "common/ChartRecords.h"
#include <cstdint>

// One pixel edit of the high-resolution back-stitch window: where, and the
// colour the pixel had before.
struct pixeleditundo {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Colour = 0;
};

// One line of the restore dialog: a deleted stitch shown in its thread's colour.
struct restorestitch {
    BackStitchData DeletedStitch;
    int32_t Colour = 0;
    bool Dark = false;
    bool Selected = false;
};
