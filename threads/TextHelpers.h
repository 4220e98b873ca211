#pragma once
// Cutting the data files' comma-separated lines and reading and writing their numbers.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>

// Cutting comma-separated lines and reading and writing numbers in the data
// files. Texts are 8-bit; positions count from 1.
std::string FirstField(std::string text, const std::string& delimiter);
std::string RemoveFirstField(const std::string& text, const std::string& delimiter);
int32_t FirstInteger(const std::string& text);
double AnsiToFloat(const std::string& text, float def);
double AnsiToFloatDef(const std::string& text, double def);
std::string FloatToFixed(int32_t decimals, double value);
std::string ZeroPaddedInt(int32_t width, int32_t value);
std::string CommasToSpaces(std::string text);
std::string RemoveCharacter(const std::string& text, const std::string& character);
std::string ReplaceAll(const std::string& text, const std::string& oldText, const std::string& newText);
std::string LeftText(const std::string& text, int32_t n);
std::string RightText(const std::string& text, int32_t n);
std::string DropLast(const std::string& text, int32_t n);
QString DropFirst(const QString& text, int32_t n);

// Whether thread number `a` comes before `b`, both kept as
// platform::StoredText keeps them, read as the text they are: character by
// character, the characters of Windows-1252 in the order of their bytes
// there (so two numbers 1252 holds compare exactly as their bytes do), every
// other character after those by its code point; a number before any longer
// one it begins.
bool NumberTextBefore(const std::string& a, const std::string& b);

// `text` with each line break (a pasted name may hold some) turned into a
// blank: a line of a colour file stays one line, and no text typed into one
// of its fields reads back as a line of its own.
std::string OnOneLine(std::string text);

// Reads one line field by field from the left, as every reader of the
// comma-separated files does: the caller appends the final comma where the
// file's writer leaves it off.
class FieldReader {
public:
    explicit FieldReader(std::string line) : rest_(std::move(line)) {}
    std::string Text();                 // the next field
    int32_t Integer(int32_t def = 0);   // the next field as an integer, `def` when it is not one
    // The next field as a colour component, bounded to 0..255 so that colour
    // distances cannot overflow.
    int32_t Component() { return std::clamp(Integer(0), 0, 255); }
    const std::string& Rest() const { return rest_; }

private:
    std::string rest_;
};
