#pragma once
// The painter of the full-size mock-up: every stitch of the chart drawn as a
// stitch on a picture of the fabric at the real size of the fabric count, and
// the back stitches over them as threads with a shadow. Everything is drawn
// into bitmaps, so the document pages can take the picture without a window.
//
// Callers fill the inputs (chart, back stitches, fabric picture, stitching
// record, fabric choice, screen resolution), call Prepare and read
// MockupPicture; the mock-up window does the same and then shows it.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include <QString>
#include <cstdint>
#include <vector>

class MockupRender {
public:
    // ---- Inputs
    platform::Bitmap ChartPicture;              // one pixel per stitch
    std::vector<BackStitchData> BackStitches;   // in stitch units
    platform::Bitmap FabricPicture;             // may be empty
    stitchingdata Stitching;                    // the caller's fabric and stitch settings
    bool UserSelectsFabricColour = false;
    DMCColourData SelectedFabric;               // only its colour is read, and only when chosen by the user
    int32_t PixelsPerInch = 96;                 // of the screen the mock-up is sized for
    // The picture is kept while a window shows it: it must fit beside all the
    // memory account holds. (A document page's picture is bounded by the
    // page's own pixels instead.)
    bool KeptBesideChart = false;

    // ---- Working settings
    int32_t FabricColour = 0xFFFFFF;
    int32_t FabricType = 0;        // 0 plain, 1 aida, 2 evenweave, 3 linen, 4 fabric picture
    int32_t StitchType = 0;        // 0 cross stitch, 1 tent stitch
    int32_t DisplayStyle = 2;      // 0 square, 1 small square, 2 stitch, 3 faceted diamond, 4 brick
    int32_t FabricCount = 28;
    // The finest count the mock-up window offers.
    static constexpr int32_t kFinestFabricCount = 40;
    int32_t Strands = 2;
    bool StitchBackground = true;
    int32_t HolesSkipped = 0;
    int32_t CellSize = 1;          // pixels per fabric cell
    int32_t PenWidth = 1;
    int32_t ShadeFactor = 7;       // tenths of a colour that make its shade

    // ---- Result
    platform::Bitmap MockupPicture;

    // What preparing did to the fabric picture: the window shows its
    // "Fabric Image" item after Loaded and Given, hides it after Failed, and
    // leaves it as it was after None.
    enum class FabricPictureResult { None, Given, Loaded, Failed };

    // Takes the working settings from Stitching (the fabric colour from
    // SelectedFabric when the user chose it), starts on the fabric picture
    // when one was given or the record's picture file loads, and sets the
    // cell size for the fabric count. Does not render.
    FabricPictureResult PrepareSettings();
    // PrepareSettings, then RenderMockup.
    FabricPictureResult Prepare();

    // Loads a fabric picture (".bmp", ".jpg", ".jpeg", ".gif", ".png", ".emf")
    // into FabricPicture, within what the chart picture leaves of the budget.
    // False, leaving FabricPicture as it was and FabricPictureProblem saying
    // why, when ReadFabricPicture refuses it.
    bool LoadFabricPicture(const QString& fileName);
    // Reads a fabric picture file into `picture`: false, with `why`, when it is
    // missing or no regular file, has another extension, cannot be decoded,
    // or would take more than `bytesLeft` (checked before it is decoded).
    static bool ReadFabricPicture(const QString& fileName, int64_t bytesLeft, platform::Bitmap& picture, QString& why);
    QString FabricPictureProblem;

    // FabricCount := count, CellSize := the screen's pixels per inch / count
    // (at least 1, so every stitch keeps a pixel).
    void SetFabricCount(int32_t count);

    // Rebuilds MockupPicture from the inputs and working settings. Throws
    // platform::PictureError when the picture would not fit in memory (with
    // KeptBesideChart, in what the memory account leaves), before it is made.
    void RenderMockup();

    // Paints fabric of the current FabricType in `colour` into the rectangle
    // (right and bottom excluded) of `picture`, with cells of CellSize pixels.
    void PaintFabric(platform::Bitmap& picture, int32_t colour, int left, int top, int right, int bottom);
    // Draws one stitch whose cell has its top-left corner at (x, y).
    void DrawStitch(platform::Canvas& canvas, int x, int y, int32_t colour, int32_t shade, int cellSize,
                    int penWidth);
    // Draws the back stitch at `index` of BackStitches.
    void DrawBackStitch(platform::Canvas& canvas, int index, int32_t colour, int32_t shade, int cellSize,
                        int penWidth);

    // The colour times ShadeFactor / 10.
    int32_t Shade(int32_t colour) const;

private:
    void PaintAida(platform::Bitmap& picture, int32_t colour, int left, int top, int right, int bottom);
    void PaintWeave(platform::Bitmap& picture, int32_t colour, int left, int top, int right, int bottom);
    void PaintFabricPicture(platform::Bitmap& picture, int32_t colour, int left, int top, int right, int bottom);
    void DrawStitches();
};

// The mock-up picture the chart document's and the PDF document's mock-up
// pages take: what the mock-up window would open with, rendered without a
// window for a screen of `pixelsPerInch`. `fabricPicture` may be empty (the
// record's fabric picture file is then loaded when it exists).
//
// A page draws the picture within its own pixels, `most` (empty: no bound):
// where the picture would be larger, it is rendered with fewer pixels a
// stitch, down to one, and where even that is too many, from the chart shrunk
// to those pixels (its stitches and back stitches alike). `screenSize`, when
// given, is set to the size of the mock-up at `pixelsPerInch`, which the
// picture stands for.
// The size of the mock-up of a chart of chartWidth x chartHeight stitches at
// `pixelsPerInch`, as RenderMockupPicture gives it in `screenSize`, without
// rendering it.
QSize MockupScreenSize(int chartWidth, int chartHeight, const stitchingdata& stitching, int pixelsPerInch);

platform::Bitmap RenderMockupPicture(const platform::Bitmap& chart, const std::vector<BackStitchData>& backStitches,
                                     const stitchingdata& stitching, const platform::Bitmap& fabricPicture,
                                     int pixelsPerInch, QSize most = QSize(), QSize* screenSize = nullptr);
