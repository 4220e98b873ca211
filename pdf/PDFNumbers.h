#pragma once
// Numbers as the PDF file writes them: integers in plain decimal, reals in
// fixed point with "." whatever the user's separator, rounded exactly as
// FloatToFixed rounds (half away from zero on the 15-digit decimal form).
#include <cstdint>
#include <string>

void AppendFixed(std::string& out, double value, int decimals);
std::string PDFFixed(double value, int decimals);
void AppendInteger(std::string& out, int64_t value);
