#pragma once
// The built-in chart symbols as programs in the shape notation.
#include "symbols/ShapeNotation.h"
#include <array>

// The 602 built-in chart symbols as programs in the shape notation. Programs
// the catalogue writes out are kept as text; families the catalogue defines
// by parts and symmetries are built from those parts when the table is made.
class ShapeTable {
public:
    static constexpr int Count = 602;

    static const ShapeTable& Instance();

    // Shape n's own program, its "+ n" steps included as steps.
    const ShapeProgram& Program(int shape) const { return programs_[shape]; }
    // Every drawing step that shape n runs, with the included shapes expanded
    // in their order.
    const ShapeProgram& Steps(int shape) const { return steps_[shape]; }

private:
    ShapeTable();
    void define(int shape, ShapeProgram program);
    void define(int shape, std::string_view text);
    void expand(int shape, std::vector<int>& path);

    std::array<ShapeProgram, Count> programs_;
    std::array<ShapeProgram, Count> steps_;
    std::array<bool, Count> defined_{};
    std::array<bool, Count> expanded_{};
};
