#pragma once
// Numbers to and from text in the user's decimal format.
#include <string>

namespace platform {

// The user's decimal separator, taken from the locale at start-up; tests pin it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
void UseLocaleDecimalSeparator();

// General format: the shortest text of up to 15 significant digits, no
// trailing zeros, exponents written "1E-5" (0.4535714 -> "0.4535714").
std::string FloatToStr(double value);
// Fixed format with `digits` decimals: the 15-significant-digit decimal form
// rounded half away from zero (0.25 -> "0.3", 2.675 -> "2.68"); no thousands separators.
std::string FloatToStrF(double value, int digits);
// Same with "." whatever the user's separator (files that always use a point).
std::string FloatToStrPoint(double value);
std::string FloatToStrFPoint(double value, int digits);

// Integer text: blanks before it allowed, optional sign, "$" or "0x" hex,
// nothing after it; out of range or malformed gives the default.
int StrToIntDef(const std::string& text, int def);
bool TryStrToInt(const std::string& text, int& value);
// A real with the user's separator only (blanks around allowed); false when not a number.
bool TryStrToFloat(const std::string& text, double& value);
// A real with "." or the user's separator.
bool TryStrToFloatAny(const std::string& text, double& value);

} // namespace platform
