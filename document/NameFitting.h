#pragma once
// Thread names in the key tables: a name that fits its column is written
// whole; a longer one loses characters from its end until it fits together
// with "...", which is then appended.
#include "platform/PathText.h"
#include <QString>
#include <string>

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

// A thread's name as the data files keep it (platform::StoredText: in any
// script), `textWidth` measuring the text shown.
template <class TextWidth>
QString FitName(const std::string& name, double width, TextWidth textWidth)
{
    return FitHeading(platform::TextFromStored(name), width, textWidth);
}
