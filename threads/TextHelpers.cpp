/*
 * Cuts delimited text into fields, converts between text and numbers, and orders thread numbers.
 * FieldReader keeps the uncut remainder of a line and moves it on by pairing FirstField with
 * RemoveFirstField, so its calls must follow the order of the fields. Text that is no number
 * yields the caller's default or 0, and the slicing helpers accept counts beyond the text's
 * length.
 */
#include "threads/TextHelpers.h"
#include <algorithm>
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"

std::string FirstField(std::string text, const std::string& delimiter)
{
    if (text.empty())
        return {};
    const char d = delimiter.empty() ? ',' : delimiter[0];
    size_t start = 0;
    while (start < text.size() && text[start] == d)
        ++start;
    const size_t pos = text.find(delimiter, start);
    // A field counts only when a delimiter closes it: "310" alone gives an empty string.
    if (pos == std::string::npos)
        return {};
    return text.substr(start, pos - start);
}

std::string RemoveFirstField(const std::string& text, const std::string& delimiter)
{
    if (text.empty())
        return text;
    const size_t pos = text.find(delimiter);
    // Unlike in FirstField, text without a delimiter comes back whole, so an unclosed last field
    // stays in the remainder.
    if (pos == std::string::npos)
        return text;
    return text.substr(pos + delimiter.size());
}

// Takes the first run of digits wherever it stands and ignores a sign: "DMC 310b" gives 310, "-5"
// gives 5.
int32_t FirstInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9'))
        ++i;
    size_t j = i;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9')
        ++j;
    if (i == j)
        return 0;
    return platform::StrToIntDef(text.substr(i, j - i), 0);
}

double AnsiToFloat(const std::string& text, float def)
{
    double v;
    if (platform::TryStrToFloat(text, v))
        return v;
    return def;
}

double AnsiToFloatDef(const std::string& text, double def)
{
    if (text.empty())
        return def;
    double v;
    if (platform::TryStrToFloat(text, v))
        return v;
    // Only text that fails as it stands is stripped to number characters: "12.5 mm" is retried as
    // "12.5".
    static const std::string kept = "1234567890.eE+-";
    std::string cleaned;
    for (char c : text)
        if (kept.find(c) != std::string::npos)
            cleaned += c;
    if (platform::TryStrToFloat(cleaned, v))
        return v;
    return def;
}

std::string FloatToFixed(int32_t decimals, double value)
{
    return platform::FloatToStrF(value, decimals);
}

std::string ZeroPaddedInt(int32_t width, int32_t value)
{
    std::string s = std::to_string(value);
    // The width is a minimum: 7 at width 3 gives "007", and 1234 stays whole.
    while (int32_t(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

std::string CommasToSpaces(std::string text)
{
    for (char& c : text)
        if (c == ',')
            c = ' ';
    return text;
}

std::string RemoveCharacter(const std::string& text, const std::string& character)
{
    if (character.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != character[0])
            out += c;
    return out;
}

std::string ReplaceAll(const std::string& text, const std::string& oldText, const std::string& newText)
{
    // An empty oldText would match at pos without moving it on, and the loop would never end.
    if (oldText.empty())
        return text;
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t found = text.find(oldText, pos);
        if (found == std::string::npos)
            break;
        out.append(text, pos, found - pos);
        out += newText;
        // The search resumes behind the match in the original text, so inserted newText is never
        // searched and may itself contain oldText.
        pos = found + oldText.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string LeftText(const std::string& text, int32_t n)
{
    if (n <= 0)
        return {};
    return n < int32_t(text.size()) ? text.substr(0, n) : text;
}

std::string RightText(const std::string& text, int32_t n)
{
    if (n <= 0)
        return {};
    return n < int32_t(text.size()) ? text.substr(text.size() - n) : text;
}

std::string DropLast(const std::string& text, int32_t n)
{
    if (n <= 0)
        return text;
    return int32_t(text.size()) > n ? text.substr(0, text.size() - n) : std::string();
}

QString DropFirst(const QString& text, int32_t n)
{
    if (n <= 0)
        return text;
    return text.size() > n ? text.mid(n) : QString();
}

std::string FieldReader::Text()
{
    // The field is read before rest_ is shortened: "310,Black," gives "310" and leaves "Black,".
    std::string field = FirstField(rest_, ",");
    rest_ = RemoveFirstField(rest_, ",");
    return field;
}

int32_t FieldReader::Integer(int32_t def)
{
    return platform::StrToIntDef(Text(), def);
}

namespace {

// The places of a stored number's characters in the order of thread numbers:
// a character of Windows-1252 its byte there, any other 256 above its code point.
std::u32string NumberOrderPlaces(const std::string& stored)
{
    std::u32string places;
    for (const char32_t c : platform::TextFromStored(stored).toUcs4()) {
        // A QChar holds one UTF-16 unit, so characters above U+FFFF skip the 1252 test.
        if (c <= 0xFFFF) {
            const QString character{QChar(char16_t(c))};
            const std::string byte = platform::ToAnsi(character);
            // Only a character that survives the round trip is in 1252: the euro sign gets byte
            // 128, while Greek alpha, U+03B1, gets 0x100 + 0x3B1 = 0x4B1.
            if (platform::FromAnsi(byte) == character) {
                places.push_back(static_cast<unsigned char>(byte[0]));
                continue;
            }
        }
        places.push_back(0x100 + c);
    }
    return places;
}

}   // namespace

bool NumberTextBefore(const std::string& a, const std::string& b)
{
    // Numbers 1252 holds are their bytes, a character each.
    if (!platform::IsStoredAsUtf8(a) && !platform::IsStoredAsUtf8(b))
        return a < b;
    return NumberOrderPlaces(a) < NumberOrderPlaces(b);
}

std::string OnOneLine(std::string text)
{
    // (No byte of a character's UTF-8 form but the breaks themselves is 10 or 13.)
    // A break written as CR LF is one break: one blank.
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The LF that follows supplies the blank, so CR LF between two words leaves one blank,
        // while a lone CR is replaced itself.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        kept += c == '\n' || c == '\r' ? ' ' : c;
    }
    return kept;
}
