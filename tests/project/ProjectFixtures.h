/*
 * Builds project data from fixed numbers, so two calls give equal values and a test can spoil its
 * own copy or compare the bytes of two projects. SampleProject assembles the whole from the
 * smaller builders. Its lists refer to one another by position, so threads, blends, key entries
 * and back stitches must be changed together, or the reader refuses the written file as damaged.
 */
#pragma once
// Small charts and editor objects of every kind, for the project file tests.
#include "project/BinaryProject.h"
#include "editor/model/EditorLists.h"

// One object of every kind, with values that differ from every default;
// the text holds commas and the display entry name is not empty.
inline EditorLists SampleEditorLists()
{
    // Object numbers run on across the lists from 1 to 11. SampleProject's back stitches take 12
    // and 13, so display entry 12 matches the first of them.
    EditorLists l;
    l.DisplayList = {{1, DisplayType::PencilObject, {2, 3, 9, 8}, "Point (1)", true, false},
                     {12, DisplayType::BackStitch, {0, 0, 4, 4}, "BackStitch (12)", false, true}};
    l.PointList = {{1, 0x0000FF, {QPoint(2, 3), QPoint(-4, 5)}}};
    l.FloodFillList = {{2, 0x00FF00, 0xFFFFFF, QPoint(7, 8), {QPoint(7, 8), QPoint(8, 8)}}};
    // The text placement test finds this field by searching the written bytes for "Arial", so the
    // font name cannot change here alone.
    l.TextList = {{3, "Hello, world, again", "Arial", -12, true, false, true, false, 0x123456, 900, QPoint(4, 5),
                   {{4, 5, 0x123456}, {5, 5, 0x123456}}}};
    l.LineList = {{4, 0x654321, 2, QPoint(1, 1), QPoint(9, 4), {{1, 1, 0x654321}}}};
    l.PolyLineList = {{5, 0x111111, 0x222222, 4, true, false, {{1, 2, 3}}, {QPoint(1, 2), QPoint(3, 4)}}};
    l.EraseList = {{6, {{3, 3, 0xFFFFFF}, {4, 3, 0xEEEEEE}}}};
    l.RectangleList = {{7, 0x333333, 0x444444, 2, {1, 2, 5, 6}, 0, 450, false, {{1, 2, 0x333333}}}};
    l.CircleList = {{8, 0x555555, 0x666666, 1, {0, 0, 6, 6}, 4, 0, true, {{3, 0, 0x555555}}}};
    l.FreeFormList = {{9, 0x777777, 0x888888, 1, false, true, {{5, 5, 0x777777}}, {QPoint(5, 5)}}};
    // One block holds two cells and the other none, so a filled and an empty list are both
    // written.
    l.BlockList = {{10, {0, 0, 3, 3}, true, 11, QPoint(1, 1), 900, QPoint(2, 2), 1, QPoint(3, -3),
                    {{1, 2, 3, 4, 0xABCDEF, true}, {5, 6, 7, 8, 0x010203, false}}},
                   {11, {4, 4, 6, 6}, false, -1, QPoint(0, 0), 0, QPoint(0, 0), 2, QPoint(0, 0), {}}};
    return l;
}

// Colours follow from seed and position: seed 1 at (5, 3) gives 1 + 185 + 303 = 489. Pictures of
// equal size and seed are therefore equal, and the mask keeps each colour within 24 bits.
inline platform::Bitmap SamplePicture(int width, int height, int32_t seed)
{
    platform::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, (seed + x * 37 + y * 101) & 0xFFFFFF);
    return b;
}

inline DMCColourData SampleThread(const std::string& number, int32_t colour)
{
    DMCColourData t;
    t.Number = number;
    t.Name = "Thread " + number;
    t.AnchorNumber = "A" + number;
    t.Colour = colour;
    t.Dark = true;
    t.Count = 5;
    t.AnchorGroup = 2;
    t.AnchorCount = 3;
    t.RefNumber = 4;
    // Red is the lowest byte: 0x2B21C7 gives red 199, green 33, blue 43. Hue, saturation and value
    // are fixed and do not follow the colour.
    t.Red = colour & 0xFF;
    t.Green = (colour >> 8) & 0xFF;
    t.Blue = (colour >> 16) & 0xFF;
    t.Hue = 12.5;
    t.Saturation = 0.25;
    t.Value = 0.75;
    return t;
}

// A project with every item filled and no member at its default.
inline BinaryProject SampleProject()
{
    // The picture frame stays unset, because the frame test takes these bytes as a file without
    // one.
    BinaryProject p;
    p.RangeThreads = {SampleThread("310", 0), SampleThread("321", 0x2B21C7), SampleThread("White", 0xFFFFFF)};
    TweedColourData blend;
    blend.Blend = SampleThread("310+321", 0x151063);
    blend.Blend.Name = std::string(200, 'n');   // beyond 80: the blend's name field is 256 wide
    // Positions in RangeThreads: 0 and 1 are the 310 and 321 of the blend's number.
    blend.Pairs = {QPoint(0, 1)};
    TweedColourData lone;
    lone.Blend = SampleThread("lone", 7);
    p.RangeBlends = {blend, lone};
    p.FabricColours = {SampleThread("Fabric", 0xF0F0F0)};
    p.SymbolMap = {{0, 0, ""}, {1, 65, "Wingdings"}, {0, 7, ""}};
    p.ChartSymbols = true;
    p.NumberofSymbols = 3;
    p.UsedThreads = {SampleThread("White", 0xFFFFFF), SampleThread("310", 0)};
    p.KeyXRef = {{BlendXRef::RangeThread, "White", "White", 2}, {BlendXRef::Blend, "Mix", "310+321", 0}};
    p.HighResPicture = SamplePicture(6, 4, 1);
    p.OriginalPicture = SamplePicture(3, 2, 2);
    p.ChartPicture = SamplePicture(5, 7, 3);
    p.PageIndexPicture = SamplePicture(2, 2, 4);
    // The fifth value is a position in UsedThreads, where 1 is thread 310 and 0 is White; 2 would
    // be refused.
    p.BackStitches = {{0.5f, 1.0f, 2.5f, 3.0f, 1, 0, 2, 12}, {0, 0, 1, 1, 0, 0xFFFFFF, 1, 13}};
    p.RangeTitle = "DMC";
    p.FabricListLoaded = false;
    p.FabricInKey = true;
    p.BackStitchPageMode = true;
    p.OriginalImage = {3, -2, 2.5, "/tmp/High Res.bmp", true, true};
    p.ProjectModified = true;
    p.ChartFileName = "/tmp/Roses.bmp";
    p.ChartModified = true;
    p.Printout.Title = "Roses, red";
    p.Printout.MonochromeKey = true;
    p.Printout.Mockup = false;
    p.Printout.TopMargin = 12.5;
    p.Printout.DisplayUnits = 1;
    p.Printout.LabelBackStitches = true;
    p.SortMethod = 3;
    p.Complexity = 2;
    p.OverrideComplexity = true;
    p.PDFPage = {27, 1, 297, 210, 1200, 0};
    p.MockupFullSize = true;
    p.CropOffsetX = 4;
    p.CropOffsetY = 5;
    // Must fit one byte, since a test expects a single byte to differ from a project with count 0.
    p.ChartCount = 14;
    p.ConversionSettings.ColourSpace = 14;
    p.ConversionSettings.HueWeight = 33.5;
    p.ConversionSettings.RedWeight = 1000;   // the largest the conversion dialog takes
    p.ConversionSettings.HSBWeight = 0.001;
    p.UseBlends = true;
    p.Stitching.FabricCount = 18;
    p.Stitching.FabricPictureFile = "/tmp/linen.png";
    p.Stitching.ThreadWidth = 0.02;
    p.CellSize = 37;
    p.RangeFiles = {"/app/DMCCottonFloss", "/app/DMCMonochromeFloss", "/app/AnchorFloss", "/elsewhere/Mine"};
    // The last of the four range files; 4 would be refused.
    p.CurrentRange = 3;
    p.SimpleKey = false;
    p.MultiplesofTen = false;
    p.FabricPictureImage = SamplePicture(2, 3, 5);
    // Same size as the chart picture but another seed, so it does not count as a repeat of it.
    p.EditorBaseImage = SamplePicture(5, 7, 6);
    p.Editor = SampleEditorLists();
    p.UserSelectsFabricColour = true;
    p.SelectedFabric.Number = "Aida 14";
    p.SelectedFabric.Name = "Cream";
    p.SelectedFabric.Colour = 0xDDEEFF;
    return p;
}
