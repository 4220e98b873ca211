#pragma once
// Writing one line of the image editor's undo log.
#include <cstdint>
#include <string>
#include <string_view>

// Builds one line of the image editor's undo log: a keyword part such as
// "Add,Point," and then values, each followed by a comma, except a closing
// text (a text object's text), which may hold commas and has none after it.
class UndoRecordWriter {
public:
    explicit UndoRecordWriter(std::string_view keywords, size_t reserve = 0);

    UndoRecordWriter& Int(int32_t value);
    UndoRecordWriter& Bool(bool value);          // 0 or 1
    UndoRecordWriter& Real(double value);        // general form, up to 15 digits, always "."
    UndoRecordWriter& Field(std::string_view text);   // a text followed by a comma
    UndoRecordWriter& Last(std::string_view text);    // the closing text, no comma after it

    const std::string& Line() const { return line_; }
    std::string Take() { return std::move(line_); }

private:
    std::string line_;
};
