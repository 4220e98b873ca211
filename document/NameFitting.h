#pragma once
// Thread names in the key tables: a name that fits its column is written
// whole; a longer one loses characters from its end until it fits together
// with "...", which is then appended.
#include <QString>
#include <string>

template <class TextWidth>
std::string FitName(std::string name, double width, TextWidth textWidth)
{
    if (textWidth(name) <= width)
        return name;
    while (!name.empty() && textWidth(name + "...") > width)
        name.pop_back();
    return name + "...";
}

// A heading that holds the range's short title, in any script.
template <class TextWidth>
QString FitHeading(QString heading, double width, TextWidth textWidth)
{
    if (textWidth(heading) <= width)
        return heading;
    while (!heading.isEmpty() && textWidth(heading + "...") > width)
        heading.chop(heading.size() > 1 && heading.back().isLowSurrogate() ? 2 : 1);   // a letter whole
    return heading + "...";
}
