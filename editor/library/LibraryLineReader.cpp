/*
 * Reads a library line front to back: next() cuts one field at the cursor, and Text, Integer and
 * Real each consume exactly one, so calls must follow the order in which the fields were written.
 * LibraryEntryFields prepares an entry line for this.
 */
#include "editor/library/LibraryLineReader.h"
#include "platform/Numbers.h"
#include <cmath>

bool LibraryLineReader::AtEnd() const
{
    return line_.find(',', pos_) == std::string::npos;
}

std::string_view LibraryLineReader::next()
{
    const size_t comma = line_.find(',', pos_);
    if (comma == std::string::npos) {
        pos_ = line_.size();
        return {};
    }
    const std::string_view field(line_.data() + pos_, comma - pos_);
    pos_ = comma + 1;
    return field;
}

std::string LibraryLineReader::Text()
{
    return std::string(next());
}

int32_t LibraryLineReader::Integer(int32_t def, int32_t low, int32_t high)
{
    int value = 0;
    // A rejected value is consumed all the same, so the fields after it stay in step.
    if (!platform::TryStrToInt(std::string(next()), value) || value < low || value > high)
        return def;
    return value;
}

float LibraryLineReader::Real(float def, float limit)
{
    double value = 0;
    if (!platform::TryStrToFloatAny(std::string(next()), value) || !std::isfinite(value) || std::fabs(value) > limit)
        return def;
    return float(value);
}

LibraryLineReader LibraryEntryFields(std::string line)
{
    // The added comma also ensures the search below finds one: "K,(1,2),3" leaves "1,2,3,".
    if (line.empty() || line.back() != ',')
        line += ',';
    const size_t keywordEnd = line.find(',');
    std::string rest;
    rest.reserve(line.size() - keywordEnd);
    for (size_t i = keywordEnd + 1; i < line.size(); ++i)
        if (line[i] != '(' && line[i] != ')')
            rest += line[i];
    return LibraryLineReader(std::move(rest));
}
