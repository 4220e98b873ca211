/*
 * Maps an object kind to a tool mode number and a prompt through a single switch, with the blend
 * setting changing only the prompts of back stitches and speciality stitches.
 */
#include "editor/model/PickColourModes.h"
#include "common/ChartRecords.h"

bool PickColourModeForKind(int32_t kind, bool useBlends, PickColourMode& mode)
{
    const char* const noBlends = useBlends ? " (No Blended Colours)" : "";
    switch (kind) {
    // The empty prompt leaves the status bar alone while the mode is still entered.
    case DisplayType::PencilObject: mode = {18, ""}; return true;
    case DisplayType::Rectangle: mode = {16, " Pick Rectangle Colour"}; return true;
    case DisplayType::Line: mode = {15, " Pick Line Colour"}; return true;
    case DisplayType::FreeForm: mode = {35, " Pick Free-Form Shape Colour"}; return true;
    case DisplayType::Text: mode = {14, " Pick Text Colour"}; return true;
    case DisplayType::FloodFill: mode = {13, " Pick Flood Fill Colour"}; return true;
    case DisplayType::Circle: mode = {17, " Pick Ellipse/Circle Colour"}; return true;
    case DisplayType::PolyLine: mode = {31, " Pick Polyline Colour"}; return true;
    case DisplayType::BackStitch: mode = {38, std::string(" Pick Back Stitch Colour") + noBlends}; return true;
    case DisplayType::SpecialityStitch: mode = {43, std::string(" Pick Speciality Stitch Colour") + noBlends}; return true;
    // mode is not written here, so the caller keeps its earlier contents and must check the
    // result.
    default: return false;
    }
}
