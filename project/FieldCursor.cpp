#include "project/FieldCursor.h"
#include "project/ProjectFormatError.h"
#include "platform/Numbers.h"
#include <algorithm>

std::string_view FieldCursor::Peek() const
{
    const size_t start = rest_.find_first_not_of(',');
    if (start == std::string_view::npos)
        return {};
    const size_t end = rest_.find(',', start);
    if (end == std::string_view::npos)
        return {};
    return rest_.substr(start, end - start);
}

void FieldCursor::Skip()
{
    const size_t comma = rest_.find(',');
    if (comma != std::string_view::npos)
        rest_.remove_prefix(comma + 1);
}

std::string_view FieldCursor::Next()
{
    const std::string_view field = Peek();
    Skip();
    return field;
}

std::string FieldCursor::Exact()
{
    const size_t comma = rest_.find(',');
    if (comma == std::string_view::npos)
        return {};
    const std::string field(rest_.substr(0, comma));
    rest_.remove_prefix(comma + 1);
    return field;
}

int32_t FieldCursor::Integer(int32_t def)
{
    return platform::StrToIntDef(std::string(Next()), def);
}

double FieldCursor::Real(double def)
{
    const std::string field(Next());
    if (field.empty())
        return def;
    double value = 0;
    if (!platform::TryStrToFloatAny(field, value))
        throw ProjectFormatError("'" + field + "' is not a valid floating point value");
    return value;
}

size_t FieldCursor::FieldsLeft() const
{
    return size_t(std::count(rest_.begin(), rest_.end(), ','));
}
