#include "pdf/PDFNumbers.h"
#include "platform/Numbers.h"
#include <charconv>
#include <cmath>

namespace {

constexpr double Powers[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6};
constexpr int MaxFastDecimals = 6;

// Scaled values below this keep at least seven decimals of the 15-digit
// decimal form, so a fraction well away from one half rounds the same way
// whether it is read from the binary value or from that decimal form.
constexpr double FastLimit = 1e7;
constexpr double TieMargin = 1e-5;

} // namespace

void AppendInteger(std::string& out, int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendFixed(std::string& out, double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (decimals >= 0 && decimals <= MaxFastDecimals) {
        const double scaled = magnitude * Powers[decimals];
        if (scaled < FastLimit) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > TieMargin) {
                const int64_t units = int64_t(whole) + (fraction > 0.5 ? 1 : 0);
                // A negative value that rounds to zero keeps whatever sign the
                // general formatter gives it.
                if (!(value < 0 && units == 0)) {
                    if (value < 0)
                        out += '-';
                    const int64_t scale = int64_t(Powers[decimals]);
                    AppendInteger(out, units / scale);
                    if (decimals > 0) {
                        out += '.';
                        char buffer[MaxFastDecimals];
                        int64_t rest = units % scale;
                        for (int i = decimals - 1; i >= 0; --i) {
                            buffer[i] = char('0' + rest % 10);
                            rest /= 10;
                        }
                        out.append(buffer, size_t(decimals));
                    }
                    return;
                }
            }
        }
    }
    out += platform::FloatToStrFPoint(value, decimals);
}

std::string PDFFixed(double value, int decimals)
{
    std::string out;
    AppendFixed(out, value, decimals);
    return out;
}
