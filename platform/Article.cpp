#include "platform/Article.h"
#include <algorithm>
#include <initializer_list>

namespace {

bool IsVowel(QChar c)
{
    return QStringLiteral("aeiou").contains(c.toLower());
}

bool StartsWithAny(const QString& word, std::initializer_list<const char*> beginnings)
{
    return std::any_of(beginnings.begin(), beginnings.end(),
                       [&word](const char* beginning) { return word.startsWith(QLatin1String(beginning)); });
}

// Whether the word, in lower case, begins with a vowel sound.
bool SoundsVowelFirst(const QString& word)
{
    const QChar first = word[0];
    if (first == 'u') {
        // "unit", "usual", "utensil": a "you" sound; "under", "unable", "umbrella" begin with a vowel.
        if (word.size() >= 3 && !IsVowel(word[1]) && IsVowel(word[2]) && !(word[1] == 'n' && word[2] != 'i'))
            return false;
        return !StartsWithAny(word, {"unanim"});
    }
    if (first == 'e')
        return !StartsWithAny(word, {"eu", "ewe"});
    if (first == 'o')
        return word != "one" && word != "once" && !word.startsWith("one-");
    if (IsVowel(first))
        return true;
    return StartsWithAny(word, {"hour", "honest", "honor", "honour", "heir"});
}

// A word written in capitals (an initialism) or a single capital letter is
// read letter by letter: "an MSX", "an F", "a BBC".
bool IsInitialism(const QString& word)
{
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isUpper() || c.isDigit(); }) &&
           word[0].isUpper();
}

// A number read aloud: "an 8", "an 11", "an 18,000", "a 1".
bool NumberSoundsVowelFirst(const QString& digits)
{
    if (digits.startsWith('8'))
        return true;
    return (digits.startsWith("11") || digits.startsWith("18")) && digits.size() % 3 == 2;
}

}   // namespace

namespace platform {

QString WithIndefiniteArticle(const QString& phrase)
{
    qsizetype end = 0;
    while (end < phrase.size() && phrase[end].isLetterOrNumber())
        ++end;
    const QString word = phrase.left(end);
    if (word.isEmpty())
        return "a " + phrase;
    bool vowelFirst;
    if (word[0].isDigit()) {
        qsizetype digits = 0;
        while (digits < word.size() && word[digits].isDigit())
            ++digits;
        vowelFirst = NumberSoundsVowelFirst(word.left(digits));
    } else if (IsInitialism(word)) {
        vowelFirst = QStringLiteral("AEFHILMNORSX").contains(word[0]);
    } else {
        vowelFirst = SoundsVowelFirst(word.toLower());
    }
    return (vowelFirst ? "an " : "a ") + phrase;
}

}   // namespace platform
