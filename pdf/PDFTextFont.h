#pragma once
// PDFTextFont: a font the document carries in itself for texts in any
// script. It is a TrueType font of the system, cut down to the glyphs the
// pages show (a Type0 font with Identity-H codes), or, for glyphs of a font
// that cannot be carried (no TrueType outlines, or its maker forbids it), a
// font of one empty glyph whose codes only say which characters stand where:
// those glyphs are drawn as outlines and their text is written invisibly over
// them. Either way each code tells the characters it stands for, so readers
// find and copy the text.
#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class PDFTextFont {
public:
    // A font of the glyphs of `font`; `font` must be Embeddable.
    explicit PDFTextFont(const QRawFont& font);
    // The font of one empty glyph for invisible text.
    PDFTextFont();

    // True where `font` has TrueType outlines and may be embedded in part.
    static bool Embeddable(const QRawFont& font);
    // What tells fonts apart: one system font at any size gives one key.
    static std::string Key(const QRawFont& font);

    // The code that shows glyph `glyph` standing for `text`, given the first
    // time it is asked for; `width` (thousandths of the font size) is the
    // advance of a code of the invisible font. 0 when the font is full.
    uint16_t Code(quint32 glyph, const QString& text, double width = 0);
    // The advance of a code, in thousandths of the font size.
    double Advance(uint16_t code) const;
    bool Invisible() const { return invisible_; }
    bool Full() const { return codes_.size() >= 0xFFFF; }

    // ---- What the document's objects hold ---------------------------------
    // The font's name: a tag that names this subset, "+" and the font's own name.
    std::string BaseFont(int number) const;
    // The font program (an sfnt file of the glyphs used).
    QByteArray Program() const;
    // The glyph of each code, from code 0: two bytes each, high byte first.
    QByteArray CodeGlyphs() const;
    // The CMap from codes to the characters they stand for.
    std::string ToUnicode() const;
    // The widths of the codes: "[1 [w1 w2 ...]]".
    std::string Widths() const;
    // Font descriptor values, in thousandths of the em.
    int Ascent() const, Descent() const, CapHeight() const, ItalicAngle() const;
    std::vector<int> BoundingBox() const;

private:
    struct Shown {
        quint32 Glyph = 0;
        QString Text;
        double Width = 0;
    };
    QByteArray table(const char* tag) const;
    int scaled(double units) const;
    double glyphAdvance(quint32 glyph) const;   // font units
    QByteArray glyphData(quint32 glyph) const;
    std::set<quint32> keptGlyphs() const;

    bool invisible_ = false;
    std::map<std::string, QByteArray> tables_;
    int unitsPerEm_ = 1000;
    int numGlyphs_ = 1;
    int longMetrics_ = 1;
    std::string postScriptName_;
    std::vector<Shown> codes_;
    std::map<std::tuple<quint32, QString, long>, uint16_t> known_;
};
