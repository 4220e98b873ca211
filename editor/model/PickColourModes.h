#pragma once
// The pick-colour commands of the object menu: which tool mode a command of
// an object kind enters, and the prompt shown in the status bar meanwhile.
#include <cstdint>
#include <string>

struct PickColourMode {
    int32_t Mode = 0;         // the tool mode
    std::string Prompt;       // empty: the status bar is left as it is
};

// False for a kind without a pick-colour command (erase objects, blocks).
// Back stitches and speciality stitches take no blend colours, which the
// prompt says in blend mode.
bool PickColourModeForKind(int32_t kind, bool useBlends, PickColourMode& mode);
