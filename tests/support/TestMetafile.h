#pragma once
// A small Windows metafile that tests open as a picture, and the colours it paints.
#include <QString>

// Writes a small placeable Windows metafile of 200 x 100 pixels at 96 dpi, as
// a drawing program would: a red rectangle with a black outline at (10, 10) to
// (60, 50), a blue ellipse in (100, 50) to (190, 90), a black poly-line and
// the text "Hi". Returns the path written.
QString WriteTestMetafile(const QString& path);

// Pixel colours the test metafile paints (colour values).
inline constexpr int TestMetafileRed = 0x0000FF;
inline constexpr int TestMetafileBlue = 0xFF0000;
