#pragma once
// The image editor's tool modes and tool buttons.
#include <cstdint>

namespace ToolMode {
enum : int32_t {
    None = 0,
    Pencil = 1,
    Line = 2,
    FloodFill = 3,
    Rectangle = 4,
    Circle = 5,
    Eyedropper = 6,
    Select = 7,
    Text = 8,
    Erase = 9,
    CreateBlock = 10,
    CopyObjects = 11,
    MoveObjects = 12,
    PickFloodFillColour = 13,
    PickTextColour = 14,
    PickLineColour = 15,
    PickRectangleColour = 16,
    PickCircleColour = 17,
    PickPencilObjectColour = 18,
    EditPencilObjectPoints = 19,
    EditBlock = 20,
    MoveLineStart = 21,
    MoveLineEnd = 22,
    EditEraseItem = 23,
    LinearArray = 24,
    RotateObjects = 25,
    MirrorObjects = 26,
    ChangeRectangleSize = 27,
    ChangeCircleSize = 28,
    PolyLine = 29,
    FreeForm = 30,
    PickPolyLineColour = 31,
    MovePolyLinePoints = 32,
    MoveFreeFormPoints = 33,
    PasteAsBlock = 34,
    PickFreeFormColour = 35,
    ReplaceColour = 36,
    PickReplacementColour = 37,
    PickBackStitchColour = 38,
    MoveBackStitchStart = 39,
    MoveBackStitchEnd = 40,
    BackStitch = 41,
    SpecialityStitch = 42,
    PickSpecialityStitchColour = 43,
    Pan = 44,
    MirrorArea = 45,
    FlipArea = 46,
    InsertLibraryBlock = 47,
    AutoOutlineArea = 48
};
} // namespace ToolMode

// The tool speed buttons of the editor, in the order ReleaseToolButtons raises
// them; the colour picker comes last because it is not among them.
enum class ToolButton {
    PixelEdit,
    Line,
    PolyLine,
    FloodFill,
    ReplaceColour,
    Text,
    Rectangle,
    Circle,
    FreeForm,
    BackStitch,
    SpecialityStitch,
    Select,
    Erase,
    Block,
    Pan,
    InsertBlockLibrary,
    Eyedropper
};
