#pragma once
// Reads one comma-separated line of a project file field by field, exactly as
// FirstField and RemoveFirstField cut it (the next field skips commas at its
// start; removing a field removes through the first comma only, so an empty
// field lends the next field's text and that text is read again in its own
// place), without copying the rest of the line at every field: an object line
// can hold a million stitches.
#include <cstdint>
#include <string>
#include <string_view>

class FieldCursor {
public:
    // `line` is the line with the reader's comma already appended; it must
    // outlive the cursor.
    explicit FieldCursor(std::string_view line) : rest_(line) {}

    // FirstField of the rest: empty when no comma follows.
    std::string_view Peek() const;
    // RemoveFirstField of the rest.
    void Skip();
    // The next field, then removed.
    std::string_view Next();
    std::string Text() { return std::string(Next()); }
    // The next field exactly as written, empty when it is: for texts the
    // writer may leave empty, which must not take the next field's text.
    std::string Exact();
    // The next field as a whole number, `def` when it is none.
    int32_t Integer(int32_t def);
    bool Flag(bool def) { return Integer(def ? 1 : 0) != 0; }
    // The next field as a real written with "." or the user's separator;
    // `def` when it is empty. Throws ProjectFormatError for a text that is no number.
    double Real(double def);

    std::string_view Rest() const { return rest_; }
    bool AtEnd() const { return rest_.empty(); }
    // How many more fields can be removed (the commas left): a bound on the
    // values a count on this line may claim.
    size_t FieldsLeft() const;

private:
    std::string_view rest_;
};
