#pragma once
// Thread names in the key tables: a name that fits its column is written
// whole; a longer one loses characters from its end until it fits together
// with "...", which is then appended.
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
