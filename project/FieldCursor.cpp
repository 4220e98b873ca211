/*
 * Reads typed values off the front of a line and refuses bad ones with a ProjectFormatError. The
 * typed readers take their text through Next, which is Peek followed by Skip, so a field is gone
 * even when its value is then refused. The only state is the view of what remains, so callers must
 * read the fields in the order they were written.
 */
#include "project/FieldCursor.h"
#include "project/ProjectFormatError.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A field as a message quotes it, in the message's encoding: a runaway one is
// cut short, and a control character (a NUL would end the message) shows as
// its code.
std::string Quoted(std::string_view field)
{
    std::string shown;
    for (const char ch : field.substr(0, 24)) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative and pass
        // for a control character. A tab shows as \x09.
        if (uint8_t(ch) < 0x20 || ch == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", unsigned(uint8_t(ch)));
            shown += code;
        } else {
            shown += ch;
        }
    }
    return "'" + platform::FromAnsi(shown).toLocal8Bit().toStdString() + (field.size() > 24 ? "..." : "") + "'";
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
    // Text with no comma after it is left in place, so a loop that waits only for AtEnd would not
    // finish on it.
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
        // The range is named only when the bound is narrower than WholeNumber.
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
        throw ProjectFormatError(Quoted(field) + " is not a valid floating point value");
    return value;
}

double FieldCursor::Real(const RealBound& bound, double def)
{
    // Kept before Real removes the field, because both messages below still quote it.
    const std::string field(Peek());
    double value = def;
    try {
        value = Real(def);
    } catch (const ProjectFormatError&) {
        throw ProjectFormatError(std::string(bound.Name) + " " + Quoted(field) + " is not a number");
    }
    // A default is checked here too, whereas OptionalInteger returns before its check when the
    // field is empty.
    if (std::string problem = BoundProblem(bound, value); !problem.empty()) {
        // A value too large for any number the program holds is shown as written.
        if (!std::isfinite(value))
            problem = std::string(bound.Name) + " " + field + " is outside " + file_bounds::NumberText(bound.Low) +
                      " to " + file_bounds::NumberText(bound.High);
        throw ProjectFormatError(problem);
    }
    return value;
}

size_t FieldCursor::FieldsLeft() const
{
    // Scans the whole remainder on each call; "7,,9," gives 3.
    return size_t(std::count(rest_.begin(), rest_.end(), ','));
}
