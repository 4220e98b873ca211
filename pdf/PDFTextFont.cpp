/*
 * Cuts a system font down to the glyphs a document has shown and builds the parts a PDF needs to
 * carry it. Code hands out the codes and records glyph, text and width for each in codes_;
 * BaseFont, Program, CodeGlyphs, ToUnicode and Widths then read that list. They must therefore run
 * after the last call of Code, or they describe different sets of glyphs. Program and CodeGlyphs
 * both number the subset's glyphs by their place in keptGlyphs, and the two numberings have to
 * stay the same. The invisible font takes the same path with one empty glyph and tables made up
 * from constants.
 */
#include "pdf/PDFTextFont.h"
#include "pdf/PDFNumbers.h"
#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Font tables store numbers high byte first: the bytes 03 E8 read as 1000. A read outside the data
// gives 0, so a missing or short table acts as one of zeros and the callers clamp what they must
// not have as 0.
uint16_t U16(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    return uint16_t((uchar(data[at]) << 8) | uchar(data[at + 1]));
}

// The same two bytes taken as a signed number: FF 38 is -200.
int16_t S16(const QByteArray& data, qsizetype at)
{
    return int16_t(U16(data, at));
}

// Each half is checked on its own, so a number cut off by the end of the data keeps its high half
// and reads zeros below.
uint32_t U32(const QByteArray& data, qsizetype at)
{
    return (uint32_t(U16(data, at)) << 16) | U16(data, at + 2);
}

// Changes two bytes in place and never lengthens the data: a write past the end is dropped, so
// Program can patch a table that is shorter than expected.
void Put16(QByteArray& data, qsizetype at, uint16_t value)
{
    if (at >= 0 && at + 2 <= data.size()) {
        data[at] = char(value >> 8);
        data[at + 1] = char(value & 0xFF);
    }
}

void Put32(QByteArray& data, qsizetype at, uint32_t value)
{
    Put16(data, at, uint16_t(value >> 16));
    Put16(data, at + 2, uint16_t(value & 0xFFFF));
}

void Append16(QByteArray& data, uint16_t value)
{
    data.append(char(value >> 8));
    data.append(char(value & 0xFF));
}

void Append32(QByteArray& data, uint32_t value)
{
    Append16(data, uint16_t(value >> 16));
    Append16(data, uint16_t(value & 0xFFFF));
}

// Adds the data up as four-byte words, high byte first, wrapping at 32 bits. A short tail counts
// as if filled with zeros, which gives the sum of the padded table in the file: 00 01 00 00 02
// gives 00010000 + 02000000 = 02010000.
uint32_t CheckSum(const QByteArray& data)
{
    uint32_t sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b)
            word = (word << 8) | (i + b < data.size() ? uchar(data[i + b]) : 0);
        sum += word;
    }
    return sum;
}

// The tables a font program in a PDF document needs, and those that make
// its glyphs look as the system draws them.
constexpr const char* CarriedTables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf",
                                         "OS/2", "post", "cvt ", "fpgm", "prep", "name"};

// Composite glyph component flags.
constexpr uint16_t ArgsAreWords = 0x0001, HaveScale = 0x0008, MoreComponents = 0x0020, HaveXYScale = 0x0040,
                   HaveTwoByTwo = 0x0080;

// The offsets of each component's glyph number in a composite glyph's data.
std::vector<qsizetype> ComponentOffsets(const QByteArray& glyph)
{
    std::vector<qsizetype> offsets;
    // A glyph's data opens with its number of contours; only a negative number marks a composite
    // glyph. Simple and empty glyphs therefore have no components.
    if (glyph.size() < 10 || S16(glyph, 0) >= 0)
        return offsets;
    // The contour count and the four sides of the bounding box take ten bytes; the component
    // records follow.
    qsizetype at = 10;
    for (;;) {
        // Stopping before a record whose flags and glyph number are cut off means that each offset
        // returned can be read and overwritten.
        if (at + 4 > glyph.size())
            break;
        const uint16_t flags = U16(glyph, at);
        offsets.push_back(at + 2);
        // Flags and glyph number take four bytes, then come two arguments of a word or a byte
        // each. With flags 0x0021 the record at 10 gives offset 12 and the next record starts at
        // 18.
        at += 4 + ((flags & ArgsAreWords) ? 4 : 2);
        // At most one form of scaling follows: one number, two, or a matrix of four, each of two
        // bytes.
        if (flags & HaveScale)
            at += 2;
        else if (flags & HaveXYScale)
            at += 4;
        else if (flags & HaveTwoByTwo)
            at += 8;
        if (!(flags & MoreComponents))
            break;
    }
    return offsets;
}

// The PostScript name in a font's name table, or empty.
std::string PostScriptName(const QByteArray& name)
{
    // The header gives the number of records and where the strings start; the records are 12 bytes
    // each, from byte 6 on.
    const uint16_t count = U16(name, 2), strings = U16(name, 4);
    for (uint16_t i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const uint16_t platform = U16(name, record), id = U16(name, record + 6);
        const uint16_t length = U16(name, record + 8), offset = U16(name, record + 10);
        // Name 6 is the PostScript name. A record whose string would run past the table is passed
        // over, so the pointer made below stays inside the data.
        if (id != 6 || strings + offset + length > name.size())
            continue;
        std::string out;
        const char* text = name.constData() + strings + offset;
        // These platforms store two bytes a character, high byte first. A character whose high
        // byte is not zero becomes a question mark.
        if (platform == 3 || platform == 0) {
            for (uint16_t b = 0; b + 1 < length; b += 2)
                out += text[b] == 0 ? text[b + 1] : '?';
        } else {
            out.assign(text, length);
        }
        // A name holds printable ASCII only, without PDF delimiters.
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](char c) {
                                     return c <= ' ' || c > '~' ||
                                            std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos;
                                 }),
                  out.end());
        // A name that the filter has emptied does not count: the next record gets its turn.
        if (!out.empty())
            return out;
    }
    return {};
}

// Four hex digits for each UTF-16 unit, so U+0141 gives 0141 and a character beyond U+FFFF gives
// the eight digits of its surrogate pair, the form a ToUnicode map takes.
std::string Utf16Hex(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char16_t unit : text.toStdU16String())
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += digits[(unit >> shift) & 0xF];
    return hex;
}

std::string Hex4(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4)
        hex[size_t(i)] = digits[value & 0xF];
    return hex;
}

} // namespace

// Copies the tables out of the font, so the later methods work without it. A table the font lacks
// is left out of tables_ and read through table() as empty.
PDFTextFont::PDFTextFont(const QRawFont& font)
{
    for (const char* tag : CarriedTables) {
        QByteArray data = font.fontTable(tag);
        if (!data.isEmpty())
            tables_[tag] = std::move(data);
    }
    // The lower limits keep later divisions and indexes valid: scaled divides by unitsPerEm_, and
    // longMetrics_ - 1 has to name an entry, also where a table reads as zeros.
    unitsPerEm_ = std::max<int>(16, U16(table("head"), 18));
    numGlyphs_ = std::max<int>(1, U16(table("maxp"), 4));
    longMetrics_ = std::clamp<int>(U16(table("hhea"), 34), 1, numGlyphs_);
    postScriptName_ = PostScriptName(table("name"));
    // Without a usable PostScript name the family and style names serve, cut to the same
    // characters, since the result is written as a PDF name.
    if (postScriptName_.empty()) {
        for (const QChar c : font.familyName() + font.styleName())
            if (c.unicode() > ' ' && c.unicode() <= '~' && QStringLiteral("()<>[]{}/%#").indexOf(c) < 0)
                postScriptName_ += char(c.unicode());
    }
    if (postScriptName_.empty())
        postScriptName_ = "Font";
    codes_.push_back({});   // code 0: the missing glyph
}

// Holds no tables: the counts stay 1 and the em 1000. A method that needs a table has to ask
// invisible_ first; glyphAdvance, for one, would throw here.
PDFTextFont::PDFTextFont()
    : invisible_(true)
    , postScriptName_("InvisibleText")
{
    codes_.push_back({});
}

bool PDFTextFont::Embeddable(const QRawFont& font)
{
    // The six tables are those Program cannot do without, and glyphAdvance counts on hmtx being
    // there. A font without an OS/2 table reads as 0 in the licence flags, which forbids nothing.
    if (!font.isValid())
        return false;
    for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf"})
        if (font.fontTable(tag).isEmpty())
            return false;
    // Restricted licence, bitmaps only, or not to be cut down.
    const uint16_t fsType = U16(font.fontTable("OS/2"), 8);
    return (fsType & 0x0002) == 0 && (fsType & 0x0100) == 0 && (fsType & 0x0200) == 0;
}

std::string PDFTextFont::Key(const QRawFont& font)
{
    return (font.familyName() + '|' + font.styleName() + '|' + QString::number(font.weight()) + '|' +
            QString::number(int(font.style())))
        .toStdString();
}

QByteArray PDFTextFont::table(const char* tag) const
{
    const auto it = tables_.find(tag);
    return it == tables_.end() ? QByteArray() : it->second;
}

// Font units to thousandths of the em, rounded: 1434 units of an em of 2048 give 700.
int PDFTextFont::scaled(double units) const
{
    return int(std::lround(units * 1000.0 / unitsPerEm_));
}

// Only the first longMetrics_ glyphs have an advance of their own; those after them share the
// last. With three entries, glyph 7 reads entry 2, at byte 8.
double PDFTextFont::glyphAdvance(quint32 glyph) const
{
    const qsizetype at = 4 * qsizetype(std::min<quint32>(glyph, quint32(longMetrics_ - 1)));
    return U16(tables_.at("hmtx"), at);
}

// One glyph standing for two different texts gets two codes, because ToUnicode can tell only one
// text for a code. The width is part of the key for the invisible font alone, to a hundredth; a
// carried font takes its advance from its own table.
uint16_t PDFTextFont::Code(quint32 glyph, const QString& text, double width)
{
    // Done before the key is made, so glyph numbers outside the font share the codes of the
    // missing glyph.
    if (invisible_)
        glyph = 0;
    else if (glyph >= quint32(numGlyphs_))
        glyph = 0;
    const auto key = std::make_tuple(glyph, text, invisible_ ? std::lround(width * 100) : 0L);
    const auto it = known_.find(key);
    if (it != known_.end())
        return it->second;
    // Asked after the search, so a full font still answers for the codes it has given. The highest
    // code it gives is 0xFFFE.
    if (Full())
        return 0;
    const double advance = invisible_ ? width : glyphAdvance(glyph) * 1000.0 / unitsPerEm_;
    codes_.push_back({glyph, text, advance});
    const auto code = uint16_t(codes_.size() - 1);
    known_.emplace(key, code);
    return code;
}

double PDFTextFont::Advance(uint16_t code) const
{
    return code < codes_.size() ? codes_[code].Width : 0;
}

std::string PDFTextFont::BaseFont(int number) const
{
    // Six capitals, the same for the same glyphs of the same font.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The number goes into the hash so that two subsets of one font, begun because the first was
    // full, differ in their tags even if they show the same glyphs.
    hash.addData(QByteArray::fromStdString(postScriptName_ + '|' + std::to_string(number)));
    for (const Shown& shown : codes_)
        hash.addData(QByteArray::number(shown.Glyph) + ',');
    const QByteArray digest = hash.result();
    std::string tag;
    // One letter for each byte: 27 leaves 1 after division by 26 and gives B.
    for (int i = 0; i < 6; ++i)
        tag += char('A' + uchar(digest[i]) % 26);
    return tag + '+' + postScriptName_;
}

int PDFTextFont::Ascent() const
{
    return invisible_ ? 800 : scaled(S16(table("hhea"), 4));
}

int PDFTextFont::Descent() const
{
    return invisible_ ? -200 : scaled(S16(table("hhea"), 6));
}

// The height of capitals is in the OS/2 table only from its version 2 on; for an older or shorter
// table the ascent takes its place.
int PDFTextFont::CapHeight() const
{
    const QByteArray os2 = table("OS/2");
    if (!invisible_ && U16(os2, 0) >= 2 && os2.size() >= 90)
        return scaled(S16(os2, 88));
    return Ascent();
}

// The angle is stored in 65536ths of a degree: FFF40000 is -12.
int PDFTextFont::ItalicAngle() const
{
    return invisible_ ? 0 : int(std::lround(int32_t(U32(table("post"), 4)) / 65536.0));
}

std::vector<int> PDFTextFont::BoundingBox() const
{
    if (invisible_)
        return {0, -200, 1000, 800};
    const QByteArray head = table("head");
    return {scaled(S16(head, 36)), scaled(S16(head, 38)), scaled(S16(head, 40)), scaled(S16(head, 42))};
}

// A glyph's data runs from its own entry in loca to the next one. The short form stores half the
// offset, so entries 10 and 25 mean bytes 20 to 50. Equal entries, as a space has, and a range
// outside glyf give no data.
QByteArray PDFTextFont::glyphData(quint32 glyph) const
{
    if (invisible_ || glyph >= quint32(numGlyphs_))
        return {};
    const QByteArray head = table("head"), loca = table("loca"), glyf = table("glyf");
    const bool longOffsets = S16(head, 50) == 1;
    const qsizetype from = longOffsets ? qsizetype(U32(loca, 4 * glyph)) : 2 * qsizetype(U16(loca, 2 * glyph));
    const qsizetype to = longOffsets ? qsizetype(U32(loca, 4 * glyph + 4)) : 2 * qsizetype(U16(loca, 2 * glyph + 2));
    return to > from && to <= glyf.size() ? glyf.mid(from, to - from) : QByteArray();
}

std::set<quint32> PDFTextFont::keptGlyphs() const
{
    // Those shown and the parts of composite ones.
    std::set<quint32> kept;
    // Glyph 0 is put in first so that the missing glyph is kept and stays number 0 in the subset.
    std::vector<quint32> pending{0};
    for (const Shown& shown : codes_)
        pending.push_back(shown.Glyph);
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        // Inserting tells whether the glyph is new, so parts shared by several glyphs are followed
        // once and composites that name each other cannot loop.
        if (g >= quint32(numGlyphs_) || !kept.insert(g).second)
            continue;
        const QByteArray data = glyphData(g);
        for (const qsizetype at : ComponentOffsets(data))
            pending.push_back(U16(data, at));
    }
    return kept;
}

QByteArray PDFTextFont::CodeGlyphs() const
{
    // The glyphs keep their order in the subset: a glyph's number there is
    // its place among those kept.
    const std::set<quint32> kept = keptGlyphs();
    QByteArray map;
    for (const Shown& shown : codes_) {
        const auto place = kept.find(shown.Glyph);
        // With glyphs 0, 5 and 9 kept, a code that shows glyph 9 gets 2. Program gives the same
        // numbers.
        Append16(map, place == kept.end() ? 0 : uint16_t(std::distance(kept.begin(), place)));
    }
    return map;
}

QByteArray PDFTextFont::Program() const
{
    const std::set<quint32> kept = keptGlyphs();
    const QByteArray head = table("head"), hmtx = table("hmtx");
    std::map<quint32, uint16_t> renumbered;
    // The set is sorted, so the size of the map before each entry is the glyph's place in it.
    for (const quint32 g : kept)
        renumbered.emplace(g, uint16_t(renumbered.size()));
    const auto count = uint16_t(kept.size());

    QByteArray newGlyf, newLoca, newHmtx;
    for (const quint32 g : kept) {
        // Each offset is noted before its glyph is added; the one added after the loop closes the
        // last glyph, so loca has one entry more than there are glyphs.
        Append32(newLoca, uint32_t(newGlyf.size()));
        QByteArray data = glyphData(g);
        // A composite glyph names its parts by their old numbers, so these are rewritten in the
        // copy. keptGlyphs has kept the parts; a part outside the font becomes glyph 0.
        for (const qsizetype at : ComponentOffsets(data))
            Put16(data, at, renumbered.count(U16(data, at)) ? renumbered.at(U16(data, at)) : 0);
        newGlyf += data;
        while (newGlyf.size() % 4 != 0)
            newGlyf.append('\0');
        const qsizetype metric = 4 * qsizetype(std::min<quint32>(g, quint32(longMetrics_ - 1)));
        Append16(newHmtx, invisible_ ? 1000 : U16(hmtx, metric));
        // Past the long entries, hmtx holds side bearings alone, two bytes each. With three long
        // entries, glyph 5 finds its bearing at 12 + 4 = 16.
        const qsizetype lsb = g < quint32(longMetrics_) ? 4 * qsizetype(g) + 2 : 4 * qsizetype(longMetrics_) +
                                                                                     2 * qsizetype(g - quint32(longMetrics_));
        Append16(newHmtx, invisible_ ? 0 : U16(hmtx, lsb));
    }
    Append32(newLoca, uint32_t(newGlyf.size()));

    std::map<std::string, QByteArray> out;
    for (const char* tag : {"OS/2", "cvt ", "fpgm", "prep"})
        if (tables_.count(tag))
            out[tag] = tables_.at(tag);
    QByteArray newHead = invisible_ ? QByteArray(54, '\0') : head;
    QByteArray newHhea = invisible_ ? QByteArray(36, '\0') : table("hhea");
    QByteArray newMaxp = invisible_ ? QByteArray(6, '\0') : table("maxp");
    // The box, the ascent and the descent written here repeat the constants of BoundingBox, Ascent
    // and Descent; a change to one side needs the other. An em of 1000 makes font units and
    // thousandths the same.
    if (invisible_) {
        Put32(newHead, 0, 0x00010000);
        Put32(newHead, 12, 0x5F0F3CF5);
        Put16(newHead, 18, 1000);
        Put16(newHead, 38, uint16_t(-200));
        Put16(newHead, 40, 1000);
        Put16(newHead, 42, 800);
        Put16(newHead, 46, 8);
        Put32(newHhea, 0, 0x00010000);
        Put16(newHhea, 4, 800);
        Put16(newHhea, 6, uint16_t(-200));
        Put16(newHhea, 10, 1000);
        Put32(newMaxp, 0, 0x00005000);
    }
    Put32(newHead, 8, 0);          // checkSumAdjustment, set below
    Put16(newHead, 50, 1);         // long offsets
    Put16(newHhea, 34, count);     // every glyph has its own advance
    Put16(newMaxp, 4, count);
    out["head"] = newHead;
    out["hhea"] = newHhea;
    out["maxp"] = newMaxp;
    out["hmtx"] = newHmtx;
    out["loca"] = newLoca;
    out["glyf"] = newGlyf;
    QByteArray post(32, '\0');
    // The old header is kept for its angle and underline values. The glyph names behind it are
    // dropped, as they follow the old numbering.
    if (!invisible_ && table("post").size() >= 32)
        post = table("post").left(32);
    Put32(post, 0, 0x00030000);   // no glyph names
    out["post"] = post;

    // The sfnt file: its directory, then the tables, each on four bytes.
    const auto tables = uint16_t(out.size());
    // The directory's search fields come from the largest power of two within the number of
    // tables: 11 tables give 8 and 3, written as 128, 3 and 48.
    uint16_t power = 1, exponent = 0;
    while (power * 2 <= tables) {
        power *= 2;
        ++exponent;
    }
    QByteArray file;
    Append32(file, 0x00010000);
    Append16(file, tables);
    Append16(file, uint16_t(power * 16));
    Append16(file, exponent);
    Append16(file, uint16_t(tables * 16 - power * 16));
    // Offsets are worked out before any table is written, so the rounding up here and the padding
    // in the second loop must agree. The map gives the tags in sorted order, which the directory
    // requires.
    qsizetype offset = 12 + 16 * qsizetype(tables);
    qsizetype headOffset = 0;
    for (const auto& [tag, data] : out) {
        file.append(tag.c_str(), 4);
        Append32(file, CheckSum(data));
        Append32(file, uint32_t(offset));
        Append32(file, uint32_t(data.size()));
        if (tag == "head")
            headOffset = offset;
        offset += (data.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, data] : out) {
        file += data;
        while (file.size() % 4 != 0)
            file.append('\0');
    }
    // The sum is taken over the whole file while this field is still 0, so it must be the last
    // change made to the file.
    Put32(file, headOffset + 8, 0xB1B0AFBA - CheckSum(file));
    return file;
}

std::string PDFTextFont::ToUnicode() const
{
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Codes without a text, such as the further glyphs of a cluster, are left out. The rest go in
    // blocks of at most 100, the limit for one bfchar block: 250 codes make blocks of 100, 100 and
    // 50.
    std::vector<size_t> told;
    for (size_t code = 1; code < codes_.size(); ++code)
        if (!codes_[code].Text.isEmpty())
            told.push_back(code);
    for (size_t from = 0; from < told.size(); from += 100) {
        const size_t to = std::min(told.size(), from + 100);
        map += std::to_string(to - from) + " beginbfchar\n";
        for (size_t i = from; i < to; ++i)
            map += '<' + Hex4(unsigned(told[i])) + "> <" + Utf16Hex(codes_[told[i]].Text) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

std::string PDFTextFont::Widths() const
{
    // One run of widths that starts at code 1. Code 0 is not in it and falls to the default width,
    // which the font object sets to 0.
    std::string out = "[1 [";
    for (size_t code = 1; code < codes_.size(); ++code) {
        AppendFixed(out, codes_[code].Width, 1);
        out += code + 1 < codes_.size() ? " " : "";
    }
    return out + "]]";
}
