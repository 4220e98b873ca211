/*
 * Turns a QTextDocument into the bytes of an RTF file. RichText writes the header, then walks the
 * blocks and their fragments and puts a control word wherever bold, italic or underline changes,
 * while AppendEscaped writes the text so that its braces and backslashes are not read as RTF
 * syntax.
 */
#include "app/RichTextFile.h"
#include "platform/Ansi.h"
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cstdio>

namespace {

void AppendEscaped(std::string& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c < 0x80) {
            out += char(c);
        } else {
            const std::string ansi = platform::ToAnsi(QString(ch));
            char buffer[16];
            if (ansi.size() == 1 && ansi[0] != '?')
                std::snprintf(buffer, sizeof buffer, "\\'%02x", unsigned(static_cast<unsigned char>(ansi[0])));
            else
                std::snprintf(buffer, sizeof buffer, "\\u%d?", int(int16_t(c)));
            out += buffer;
        }
    }
}

} // namespace

std::string RichText(const QTextDocument& document, const QString& fontName, int points)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    AppendEscaped(out, fontName);
    // RTF counts font sizes in half points, so 10 points give \fs20.
    out += ";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs" + std::to_string(points * 2) + " ";
    bool bold = false, italic = false, underline = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out += "\\par\r\n";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool b = format.fontWeight() >= QFont::Bold;
            const bool i = format.fontItalic();
            const bool u = format.fontUnderline();
            if (b != bold)
                out += b ? "\\b " : "\\b0 ";
            if (i != italic)
                out += i ? "\\i " : "\\i0 ";
            if (u != underline)
                out += u ? "\\ul " : "\\ulnone ";
            // Remembered across paragraphs too, since \par does not reset character formatting.
            bold = b;
            italic = i;
            underline = u;
            AppendEscaped(out, fragment.text());
        }
    }
    out += "\\par\r\n}\r\n";
    return out;
}
