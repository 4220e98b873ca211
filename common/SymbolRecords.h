#pragma once
// symboltoglyphxref: the symbol of one key position.
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

// One chart symbol: a built-in shape or one character of a named font.
// Two symbols differ when any field differs; font names compare exactly.
struct symboltoglyphxref {
    int32_t Kind = 0;        // 1: a character of a font; any other value: a built-in shape (the program writes 0)
    int32_t Glyph = 0;       // shape number (0..601 draw a shape, others an empty cell), or character code (low byte drawn)
    std::string FontName;    // 8-bit name of the font of a character; empty for a shape

    bool operator==(const symboltoglyphxref&) const = default;
};

// One entry of the undo journal of the symbol dialogs. One undo step is a run
// of entries that begins with an entry of action 0.
struct undolist {
    // 0: first entry of a step (the other fields are ignored); 1: put Symbol
    // back at Index of the dialog's first list; 2: at Index of its second list;
    // 4: give the working map the length Index again; 5: insert Symbol at Index.
    int32_t Action = 0;
    int32_t Index = 0;
    symboltoglyphxref Symbol;
    bool operator==(const undolist&) const = default;
};
