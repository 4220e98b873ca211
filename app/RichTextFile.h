#pragma once
// A small rich-text (RTF) writer for the texts the program lets the user keep:
// paragraphs with bold, italic and underlined runs in one font, 8-bit
// Windows-1252 text with escapes for everything else.
#include <QString>
#include <string>

class QTextDocument;

// The whole document as an RTF file's bytes, in `fontName` at `points` size.
std::string RichText(const QTextDocument& document, const QString& fontName, int points);
