/*
 * Turns numbers into text and back, with the user's decimal separator held in one variable that
 * the whole process shares. Writing goes through toDecimal, which reduces a value to 15
 * significant decimal digits; generalFormat and fixedFormat then lay out those digits as
 * characters, so rounding follows the decimal form and not the binary one. Reading a real goes
 * through parseFloat, which rebuilds the text with a point before converting it. The integer
 * readers do not use the separator.
 */
#include "platform/Numbers.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

char localeSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    // A separator outside ASCII cannot live in 8-bit model text; a point stands in.
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return char(point.at(0).unicode());
    return '.';
}

char& separator()
{
    // Filled from the locale at the first call. The setters write through the returned reference,
    // so a change shows in the next number written or read.
    static char sep = localeSeparator();
    return sep;
}

// A finite non-zero magnitude to 15 significant digits: digits[0] stands at 10^exponent.
struct Decimal {
    std::string digits;   // exactly 15 digits
    int exponent = 0;
};

Decimal toDecimal(double magnitude)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);   // d.dddddddddddddde±xx
    Decimal d;
    // The first digit is at index 0, the separator at 1, the other 14 digits at 2 to 15, "e" at 16
    // and the signed exponent from 17. Index 1 is skipped, so a comma put there by the C locale
    // does not matter.
    d.digits.push_back(buffer[0]);
    d.digits.append(buffer + 2, 14);
    d.exponent = std::atoi(buffer + 17);
    return d;
}

std::string nonFinite(double value)
{
    // NaN is tested first because it has no meaningful sign. parseFloat needs a digit, so none of
    // these words reads back as a number.
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string generalFormat(double value, char sep)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    // Negative zero ends here too and loses its sign.
    if (value == 0)
        return "0";
    Decimal d = toDecimal(std::fabs(value));
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int x = d.exponent;
    std::string out = value < 0 ? "-" : "";
    if (x >= 15 || x < -4) {
        // 1E-5, 1.5E20: no plus sign, no leading zeros in the exponent.
        out += digits[0];
        if (digits.size() > 1) {
            out += sep;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(x);
        return out;
    }
    if (x < 0) {
        out += '0';
        out += sep;
        // 0.05 is the digit "5" with exponent -2, so one zero goes between the separator and the
        // digit.
        out.append(std::size_t(-x - 1), '0');
        out += digits;
        return out;
    }
    // 1200 is "12" with exponent 3: four integer places, so two zeros are put back. 12.5 is "125"
    // with exponent 1 and is split after two digits.
    const std::size_t intLen = std::size_t(x) + 1;
    if (digits.size() <= intLen) {
        out += digits;
        out.append(intLen - digits.size(), '0');
    } else {
        out.append(digits, 0, intLen);
        out += sep;
        out.append(digits, intLen);
    }
    return out;
}

std::string fixedFormat(double value, int decimals, char sep)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    // A negative count would wrap in the size_t conversions below.
    decimals = std::clamp(decimals, 0, 18);
    if (value == 0) {
        std::string out = "0";
        if (decimals > 0) {
            out += sep;
            out.append(std::size_t(decimals), '0');
        }
        return out;
    }
    const Decimal d = toDecimal(std::fabs(value));
    // 1E20 thus comes out as "1E20", without the decimals asked for.
    if (d.exponent >= 15)   // more integer digits than the precision holds
        return generalFormat(value, sep);

    // The digits from 10^top down to 10^-decimals, then rounded on the next one.
    const int top = std::max(d.exponent, 0);
    // Places outside the 15 digits read as 0, which gives 0.05 its leading zero and pads decimals
    // beyond the precision.
    auto digitAt = [&](int power) {
        const int index = d.exponent - power;
        return index >= 0 && index < 15 ? d.digits[std::size_t(index)] - '0' : 0;
    };
    std::vector<int> kept;
    for (int power = top; power >= -decimals; --power)
        kept.push_back(digitAt(power));
    if (digitAt(-decimals - 1) >= 5) {   // half away from zero on the decimal form
        std::size_t i = kept.size();
        // The carry runs leftwards through the nines: 9.995 to two decimals keeps 9, 9, 9, all
        // turn to 0, and a 1 is inserted in front, giving "10.00".
        while (i > 0) {
            --i;
            if (++kept[i] < 10)
                break;
            kept[i] = 0;
            if (i == 0)
                kept.insert(kept.begin(), 1);
        }
    }
    // Counted after rounding, since a carry may have added an integer digit.
    const std::size_t intLen = kept.size() - std::size_t(decimals);
    std::string intPart, fracPart;
    bool allZero = true;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        allZero = allZero && kept[i] == 0;
        (i < intLen ? intPart : fracPart) += char('0' + kept[i]);
    }
    const std::size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    // -0.004 to two decimals keeps only zeros and is written "0.00", with no minus.
    std::string out = value < 0 && !allZero ? "-" : "";
    out += intPart;
    if (decimals > 0) {
        out += sep;
        out += fracPart;
    }
    return out;
}

// Leaves `value` untouched unless the whole text is a number. `sep` and `alternative` may be the
// same character, which then allows just that one.
bool parseFloat(const std::string& text, double& value, char sep, char alternative)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    std::string plain;
    std::size_t i = begin;
    // from_chars refuses a leading plus, so it is dropped here; a minus is passed on.
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < end && text[i] >= '0' && text[i] <= '9') {
        plain += text[i++];
        ++mantissaDigits;
    }
    if (i < end && (text[i] == sep || text[i] == alternative)) {
        plain += '.';
        ++i;
        while (i < end && text[i] >= '0' && text[i] <= '9') {
            plain += text[i++];
            ++mantissaDigits;
        }
    }
    // ".5" and "5." both pass; a lone sign or separator does not.
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        int exponentDigits = 0;
        while (i < end && text[i] >= '0' && text[i] <= '9') {
            plain += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // With a comma for both separators, "1.5" stops at the point and is refused here.
    if (i != end)
        return false;
    double result = 0;
    // from_chars ignores the C locale, which the application sets to the user's.
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    // A number outside double's range, such as "1e999", fails as well.
    if (ec != std::errc() || ptr != plain.data() + plain.size())
        return false;
    value = result;
    return true;
}

} // namespace

char DecimalSeparator() { return separator(); }
void SetDecimalSeparator(char sep) { separator() = sep; }
void UseLocaleDecimalSeparator() { separator() = localeSeparator(); }

std::string FloatToStr(double value) { return generalFormat(value, separator()); }
std::string FloatToStrF(double value, int digits) { return fixedFormat(value, digits, separator()); }
std::string FloatToStrPoint(double value) { return generalFormat(value, '.'); }
std::string FloatToStrFPoint(double value, int digits) { return fixedFormat(value, digits, '.'); }

bool TryStrToInt(const std::string& text, int& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // An empty text, a lone sign, "$" and "0x" all end here.
    if (i >= text.size())
        return false;
    // Hexadecimal takes the full 32 bits ("$FFFFFFFF" is -1); decimal must fit the signed range.
    const uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Checking the limit after each digit keeps the 64-bit product from overflowing, however
        // long the text is.
        magnitude = magnitude * (hex ? 16 : 10) + uint64_t(digit);
        if (magnitude > limit)
            return false;
    }
    if (hex) {
        const uint32_t bits = uint32_t(magnitude);
        // The negation wraps within 32 bits: "-$1" becomes 0xFFFFFFFF, which is -1.
        value = int32_t(negative ? 0u - bits : bits);
        return true;
    }
    // The decimal limit admits 2147483648 for the sake of "-2147483648"; without the minus it is
    // one too large.
    if (!negative && magnitude > 0x7FFFFFFFull)
        return false;
    value = int32_t(negative ? -int64_t(magnitude) : int64_t(magnitude));
    return true;
}

int StrToIntDef(const std::string& text, int def)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : def;
}

bool TryStrToFloat(const std::string& text, double& value)
{
    return parseFloat(text, value, separator(), separator());
}

bool TryStrToFloatAny(const std::string& text, double& value)
{
    return parseFloat(text, value, separator(), '.');
}

} // namespace platform
