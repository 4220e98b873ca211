#pragma once
// "a" or "an" before a phrase, as the phrase's first word sounds: a name set
// in a message (a maker's or a program's) is not fixed, so its article is
// worked out from it rather than written beside it.
#include <QString>

namespace platform {

// `phrase` after its indefinite article: "an Ostravellinor Project File",
// "a Chart Creator Project File", "a unit", "an hour", "an MSX file".
QString WithIndefiniteArticle(const QString& phrase);

}   // namespace platform
