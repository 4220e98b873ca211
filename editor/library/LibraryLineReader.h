#pragma once
// Cuts one line of a library file ("BlockLibrary.csv", "SpecialityStitches.csv"
// and their export files) into comma-separated fields from the left. Every
// field ends at the next comma, so an empty field (two commas in a row, as an
// empty name is written) stays in its place. A last field needs a comma after
// it; readers append one to a line that lacks it.
#include <cstdint>
#include <string>
#include <string_view>

class LibraryLineReader {
public:
    explicit LibraryLineReader(std::string line) : line_(std::move(line)) {}

    // No complete field (text followed by a comma) is left.
    bool AtEnd() const;
    std::string Text();
    // A decimal integer within [low, high]; `def` for an empty field, text that
    // is no integer, or a value outside the bounds.
    int32_t Integer(int32_t def, int32_t low = INT32_MIN, int32_t high = INT32_MAX);
    // A real written with "." (the user's separator is accepted too), within
    // [-limit, limit]; `def` for anything else.
    float Real(float def, float limit);

private:
    std::string_view next();
    std::string line_;
    size_t pos_ = 0;
};

// The fields of a library entry line after its keyword, with the brackets
// around groups of values dropped; a missing final comma is supplied.
LibraryLineReader LibraryEntryFields(std::string line);
