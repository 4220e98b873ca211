/*
 * Builds the record by appending to one string in call order. Each method returns the writer
 * itself, so calls can be chained, with Last at the end.
 */
#include "editor/model/UndoRecordWriter.h"
#include "platform/Numbers.h"
#include <charconv>

UndoRecordWriter::UndoRecordWriter(std::string_view keywords, size_t reserve)
    : line_(keywords)
{
    line_.reserve(keywords.size() + reserve);
}

UndoRecordWriter& UndoRecordWriter::Int(int32_t value)
{
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no test.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    line_.append(buffer, end);
    line_ += ',';
    return *this;
}

UndoRecordWriter& UndoRecordWriter::Bool(bool value)
{
    line_ += value ? "1," : "0,";
    return *this;
}

UndoRecordWriter& UndoRecordWriter::Real(double value)
{
    // A point whatever the user's separator: a comma would split the value.
    line_ += platform::FloatToStrPoint(value);
    line_ += ',';
    return *this;
}

UndoRecordWriter& UndoRecordWriter::Field(std::string_view text)
{
    line_ += text;
    line_ += ',';
    return *this;
}

UndoRecordWriter& UndoRecordWriter::Last(std::string_view text)
{
    line_ += text;
    return *this;
}
