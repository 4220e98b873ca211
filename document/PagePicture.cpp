/*
 * Works out where a page lies in a small picture and paints it there with its shadow and margin
 * lines. The frame from PlacePagePicture is passed to both drawing functions, and the margin lines
 * must be drawn after the page, whose white fill would cover them.
 */
#include "document/PagePicture.h"
#include "platform/Colour.h"
#include <QApplication>
#include <QPalette>
#include <algorithm>

PagePictureFrame PlacePagePicture(int width, int height, double pageWidth, double pageHeight)
{
    PagePictureFrame f;
    // The 8 pixels taken off leave room for the shadow: no page edge passes w or h, so the shadow,
    // 8 further on, still ends inside the picture.
    const int w = width - 8;
    const int h = height - 8;
    // A page without a size gives an all-zero frame, which also avoids dividing by zero below.
    if (pageWidth <= 0 || pageHeight <= 0)
        return f;
    // The tighter side decides. A 210 x 297 page in 337 x 193 pixels has 329 x 185 to fill, so the
    // height gives about 0.623; the page is then 130 wide, with Left at 99 and Right at 229.
    f.Scale = std::min(w / pageWidth, h / pageHeight);
    const int pw = int(pageWidth * f.Scale);
    const int ph = int(pageHeight * f.Scale);
    f.Left = (w - pw) / 2;
    f.Top = (h - ph) / 2;
    f.Right = f.Left + pw;
    f.Bottom = f.Top + ph;
    return f;
}

void DrawPagePicture(platform::Canvas& canvas, int width, int height, const PagePictureFrame& page,
                     int32_t faceColour)
{
    canvas.pen = platform::Pen{faceColour, 1, platform::PenStyle::Solid};
    canvas.brush = platform::Brush{faceColour, platform::BrushStyle::Solid};
    canvas.Rectangle(0, 0, width, height);
    canvas.pen = platform::Pen{0xFFFFFF, 1, platform::PenStyle::Solid};
    canvas.brush = platform::Brush{0, platform::BrushStyle::Solid};
    canvas.Rectangle(page.Left + 8, page.Top + 8, page.Right + 8, page.Bottom + 8);
    canvas.pen = platform::Pen{0, 1, platform::PenStyle::Solid};
    canvas.brush = platform::Brush{0xFFFFFF, platform::BrushStyle::Solid};
    canvas.Rectangle(page.Left, page.Top, page.Right, page.Bottom);
}

void DrawMarginLines(platform::Canvas& canvas, const PagePictureFrame& page, int left, int top, int right,
                     int bottom, int32_t colour)
{
    canvas.pen = platform::Pen{colour, 1, platform::PenStyle::Dash};
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.MoveTo(page.Left + left, page.Top);
    canvas.LineTo(page.Left + left, page.Bottom);
    canvas.MoveTo(page.Right - right, page.Top);
    canvas.LineTo(page.Right - right, page.Bottom);
    canvas.MoveTo(page.Left, page.Top + top);
    canvas.LineTo(page.Right, page.Top + top);
    canvas.MoveTo(page.Left, page.Bottom - bottom);
    canvas.LineTo(page.Right, page.Bottom - bottom);
}

int32_t FaceColour()
{
    return platform::toColourValue(QApplication::palette().color(QPalette::Button).rgb());
}
