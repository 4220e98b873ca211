#include "project/FieldCursor.h"
#include "project/ProjectFormatError.h"
#include "platform/Numbers.h"
#include <algorithm>

namespace {

// A field as a message quotes it: a runaway one is cut short.
std::string Quoted(std::string_view field)
{
    return "'" + (field.size() > 24 ? std::string(field.substr(0, 24)) + "..." : std::string(field)) + "'";
}

} // namespace

std::string_view FieldCursor::Peek() const
{
    const size_t end = rest_.find(',');
    if (end == std::string_view::npos)
        return {};
    return rest_.substr(0, end);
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

std::optional<int32_t> FieldCursor::OptionalInteger(const IntBound& bound)
{
    const std::string field(Next());
    if (field.empty())
        return std::nullopt;
    int value = 0;
    if (!platform::TryStrToInt(field, value)) {
        const bool whole = bound.Low == bounds::WholeNumber.Low && bound.High == bounds::WholeNumber.High;
        throw ProjectFormatError(std::string(bound.Name) + " " + Quoted(field) + " is not a whole number" +
                                 (whole ? std::string() : " from " + std::to_string(bound.Low) + " to " +
                                                              std::to_string(bound.High)));
    }
    if (std::string problem = BoundProblem(bound, value); !problem.empty())
        throw ProjectFormatError(problem);
    return value;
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
