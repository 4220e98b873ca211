#pragma once
// Reads one comma-separated line of a project file field by field: a field is
// the text up to the next comma, exactly as written, so an empty field is
// empty (its value is the field's default) and every later field stays in
// its own place. The rest of the line is not copied at every field: an
// object line can hold a million stitches.
#include "common/FileBounds.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class FieldCursor {
public:
    // `line` is the line with the reader's comma already appended; it must
    // outlive the cursor.
    explicit FieldCursor(std::string_view line) : rest_(line) {}

    // The next field: empty when it is, or when no comma follows.
    std::string_view Peek() const;
    // Removes the next field and its comma.
    void Skip();
    // The next field, then removed.
    std::string_view Next();
    std::string Text() { return std::string(Next()); }
    // The next field as a whole number within `bound`; nothing when it is
    // empty. Throws ProjectFormatError, naming the value and the bound, for a
    // field that is no whole number or lies outside the bound.
    std::optional<int32_t> OptionalInteger(const IntBound& bound);
    int32_t Integer(const IntBound& bound, int32_t def) { return OptionalInteger(bound).value_or(def); }
    // A flag is any whole number, set when it is not 0.
    bool Flag(bool def) { return Integer(bounds::Flag, def ? 1 : 0) != 0; }
    // The next field as a real written with "." or the user's separator;
    // `def` when it is empty. Throws ProjectFormatError for a text that is no number.
    double Real(double def);
    // The same for a value of `bound`: a text that is no number, or a value
    // outside the bound (checked before it is narrowed to a float, so 1E300
    // is named as it is), refuses the file with the bound's name.
    double Real(const RealBound& bound, double def);

    std::string_view Rest() const { return rest_; }
    bool AtEnd() const { return rest_.empty(); }
    // How many more fields can be removed (the commas left): a bound on the
    // values a count on this line may claim.
    size_t FieldsLeft() const;

private:
    std::string_view rest_;
};
