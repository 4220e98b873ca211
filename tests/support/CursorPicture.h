#pragma once
// What a cursor shows over a plain background, for tests of the cursors.
#include <QCursor>
#include <QRect>
#include <QRgb>

// What a cursor looks like over a plain background: the pixels where it shows
// something other than the background, and where they lie.
struct CursorOnBackground {
    int Visible = 0;
    QRect Extent;
};
CursorOnBackground CursorOver(const QCursor& cursor, QRgb background);
