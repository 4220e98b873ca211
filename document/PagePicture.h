#pragma once
// The small picture of a paper with its margins that the margins dialog and
// the page size dialog show: the page centred in the picture with a shadow
// below and to the right, and the four margin lines across it.
#include "platform/Canvas.h"
#include <QRect>
#include <cstdint>

struct PagePictureFrame {
    double Scale = 0;     // picture pixels per unit of the page's size
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Where a page of pageWidth x pageHeight (any unit) lies in a picture of
// width x height pixels: scaled to the larger size that fits the picture less
// 8 pixels each way, and centred in that area.
PagePictureFrame PlacePagePicture(int width, int height, double pageWidth, double pageHeight);

// Fills the picture with the face colour, then draws the page's shadow
// (black, white outline, 8 pixels right and down) and the page (white,
// black outline).
void DrawPagePicture(platform::Canvas& canvas, int width, int height, const PagePictureFrame& page,
                     int32_t faceColour);

// Dashed margin lines, each `left`, `top`, ... pixels in from its edge of the page.
void DrawMarginLines(platform::Canvas& canvas, const PagePictureFrame& page, int left, int top, int right,
                     int bottom, int32_t colour);

// The button-face colour of the platform, as a colour value.
int32_t FaceColour();

namespace pagecolours {
constexpr int32_t Teal = 0x808000;   // (0, 128, 128)
constexpr int32_t Red = 0x0000FF;
} // namespace pagecolours
