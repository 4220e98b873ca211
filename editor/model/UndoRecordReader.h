#pragma once
// Reading the values of one line of the image editor's undo log.
#include <cstdint>
#include <string_view>

// Reads the values of one undo log line from the left, as the log's reader
// always has: the next value is the text up to the next comma after any
// commas at the start are skipped, and dropping it removes everything up to
// and including the first comma only. So an empty value (two commas in a
// row) takes the next value's text, which is then read again in its own
// place. A value with no comma after it reads as empty; the text after the
// last comma is then dropped, so a damaged line always comes to an end.
// Works on a view of the line: long lines are read in linear time.
class UndoRecordReader {
public:
    explicit UndoRecordReader(std::string_view text) : rest_(text) {}

    std::string_view Field();
    int32_t Integer(int32_t def);
    bool Bool(bool def) { return Integer(def ? 1 : 0) != 0; }
    // A real with "." or the user's separator; false when empty or not a number.
    bool Real(double& value);
    // A value that may close the line without a comma: up to the next comma,
    // or to the end of the line when none follows.
    std::string_view LastValue();

    std::string_view Rest() const { return rest_; }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};
