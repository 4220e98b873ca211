/*
 * Splits a line into values by moving one view forward; the numeric readers all go through Field
 * and so share its treatment of empty values.
 */
#include "editor/model/UndoRecordReader.h"
#include "platform/Numbers.h"
#include <string>

std::string_view UndoRecordReader::Field()
{
    if (rest_.empty())
        return {};
    const size_t start = rest_.find_first_not_of(',');
    const size_t end = start == std::string_view::npos ? std::string_view::npos : rest_.find(',', start);
    const std::string_view field = end == std::string_view::npos ? std::string_view() : rest_.substr(start, end - start);
    // The cut is at the first comma, not at the end of the value found: ",7,8," returns "7" but
    // leaves "7,8,", so the next call returns "7" again.
    const size_t first = rest_.find(',');
    rest_ = first == std::string_view::npos ? std::string_view() : rest_.substr(first + 1);
    return field;
}

int32_t UndoRecordReader::Integer(int32_t def)
{
    const std::string_view field = Field();
    if (field.empty())
        return def;
    return platform::StrToIntDef(std::string(field), def);
}

bool UndoRecordReader::Real(double& value)
{
    const std::string_view field = Field();
    return !field.empty() && platform::TryStrToFloatAny(std::string(field), value);
}

std::string_view UndoRecordReader::LastValue()
{
    if (rest_.find(',') != std::string_view::npos)
        return Field();
    const std::string_view value = rest_;
    rest_ = {};
    return value;
}
