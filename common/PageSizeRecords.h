#pragma once
// pagesizedata: the paper of the PDF document.
#include <cstdint>

// One paper: a named type of the paper table (0 to 26) or a custom size (27),
// its orientation, its size in mm as oriented and the resolution of the
// pictures rendered for the PDF document. The binary project file stores the
// record whole, reserved field included.
struct pagesizedata {
    int32_t PaperSize = 4;       // 0..26 named sizes, 27 custom
    int32_t Orientation = 0;     // 0 portrait, 1 landscape
    double Width = 210;          // mm, as oriented
    double Height = 297;         // mm, as oriented
    int32_t Dpi = 600;           // 300, 600 or 1200
    int32_t Reserved = 0;
};
