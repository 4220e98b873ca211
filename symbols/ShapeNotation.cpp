/*
 * Converts drawing programs between text and lists of steps, and maps them through the symmetries
 * of the cell. Parsing cuts the text at semicolons and gives each piece its own Reader, a cursor
 * that the grammar functions advance until the piece is used up or an exception ends the parse.
 * Formatting walks the same step kinds and writes the same keywords and tags, so the two must
 * change together. All three operations share one layout of a step's points: a box takes entries 0
 * and 1, and the rays of a pie or arc take entries 2 and 3.
 */
#include "symbols/ShapeNotation.h"
#include <cctype>
#include <stdexcept>
#include <utility>

namespace {

// Cursor over the text of one step. It holds only a view, so the text must outlive it. The
// position never passes the end of the text, which keeps every substr call here within range.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void skipBlanks()
    {
        // The cast matters: std::isspace is undefined for negative values, which a plain char can
        // hold.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    bool atEnd()
    {
        skipBlanks();
        return pos_ >= text_.size();
    }
    // Consumes the word if it comes next. On failure only blanks have been passed, so callers can
    // try one alternative after another. It compares a prefix and needs no blank after the word,
    // so "line(4,10)" reads like "line (4,10)".
    bool accept(std::string_view word)
    {
        skipBlanks();
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        last_ = word;
        return true;
    }
    std::string_view lastWord() const { return last_; }
    void expect(std::string_view word)
    {
        if (!accept(word))
            fail();
    }
    bool peek(char c)
    {
        skipBlanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    int integer()
    {
        skipBlanks();
        bool negative = false;
        if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        // Digits must follow a sign directly; "- 4" fails here.
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
            fail();
        int value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            value = value * 10 + (text_[pos_++] - '0');
        return negative ? -value : value;
    }
    GridPoint point()
    {
        expect("(");
        GridPoint p;
        p.a = integer();
        expect(",");
        p.b = integer();
        expect(")");
        return p;
    }
    // Appends the two corners in the order written, without sorting them. It must run before the
    // rays are read, because other code finds the corners at entries 0 and 1.
    void box(ShapeStep& step)
    {
        expect("[");
        GridPoint p1, p2;
        p1.a = integer();
        expect(",");
        p1.b = integer();
        expect(",");
        p2.a = integer();
        expect(",");
        p2.b = integer();
        expect("]");
        step.points.push_back(p1);
        step.points.push_back(p2);
    }
    [[noreturn]] void fail() const
    {
        // The text quoted is the single step this Reader was given, not the whole program,
        // followed by the part still unread.
        throw std::invalid_argument("shape notation: cannot read \"" + std::string(text_) + "\" at \""
                                    + std::string(text_.substr(pos_)) + "\"");
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    std::string_view last_;
};

// Tags after the geometry, in any order: hollow and one width.
void readTags(Reader& in, ShapeStep& step, bool hollowAllowed)
{
    for (;;) {
        if (hollowAllowed && in.accept("hollow"))
            step.hollow = true;
        else if (in.accept("{1}"))
            step.width = ShapeStep::Width::One;
        else if (in.accept("{s/10}"))
            step.width = ShapeStep::Width::Tenth;
        else if (in.accept("{s/5}"))
            step.width = ShapeStep::Width::Fifth;
        else if (in.accept("{entry}"))
            step.width = ShapeStep::Width::Entry;
        else
            return;
    }
}

// The first word selects the kind, and each branch reads its geometry before the tags. An include
// returns early because it takes no tags. Text left after the step is not checked here but by
// ParseShapeProgram, which is how "hollow" after a line gets rejected.
ShapeStep readStep(Reader& in)
{
    ShapeStep step;
    if (in.accept("+")) {
        step.kind = ShapeStep::Kind::Include;
        step.include = in.integer();
        return step;
    }
    if (in.accept("line")) {
        step.kind = ShapeStep::Kind::Line;
        step.points.push_back(in.point());
        while (in.accept("-"))
            step.points.push_back(in.point());
        if (step.points.size() < 2)
            in.fail();
        readTags(in, step, false);
    } else if (in.accept("polygon")) {
        step.kind = ShapeStep::Kind::Polygon;
        while (in.peek('('))
            step.points.push_back(in.point());
        if (step.points.size() < 3)
            in.fail();
        readTags(in, step, false);
    } else if (in.accept("ellipse")) {
        step.kind = ShapeStep::Kind::Ellipse;
        in.box(step);
        readTags(in, step, true);
    } else if (in.accept("rect")) {
        step.kind = ShapeStep::Kind::Rect;
        in.box(step);
        readTags(in, step, true);
    } else if (in.accept("pie") || in.accept("arc")) {
        // Both words share this branch, so the kind is taken from the word accept matched last; it
        // must be read before box() accepts its brackets.
        step.kind = in.lastWord() == "pie" ? ShapeStep::Kind::Pie : ShapeStep::Kind::Arc;
        in.box(step);
        step.points.push_back(in.point());
        in.expect(">");
        step.points.push_back(in.point());
        // An arc fills nothing, so it takes no "hollow".
        readTags(in, step, step.kind == ShapeStep::Kind::Pie);
    } else {
        in.fail();
    }
    return step;
}

// The grid runs from 0 to 20 with its centre at 10, so reflecting a coordinate is 20 minus it: 4
// becomes 16. Points outside the cell map the same way, -4 becoming 24.
GridPoint apply(GridPoint p, Symmetry s)
{
    switch (s) {
    case Symmetry::Mirrored: return {20 - p.a, p.b};
    case Symmetry::Flipped: return {p.a, 20 - p.b};
    case Symmetry::Turned: return {20 - p.a, 20 - p.b};
    case Symmetry::Swapped: return {p.b, p.a};
    }
    return p;
}

// Turned is a half turn and keeps the sense of rotation; the other three reverse it.
bool isReflection(Symmetry s)
{
    return s != Symmetry::Turned;
}

} // namespace

ShapeProgram ParseShapeProgram(std::string_view text)
{
    ShapeProgram program;
    size_t start = 0;
    // The comparison includes the end itself, so an empty text or a trailing semicolon yields an
    // empty last piece, which readStep rejects with an exception.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view part = text.substr(start, end - start);
        Reader in(part);
        ShapeStep step = readStep(in);
        if (!in.atEnd())
            in.fail();
        program.push_back(std::move(step));
        start = end + 1;
    }
    return program;
}

namespace {

// Text is appended piece by piece: g++ 12 warns falsely on chains of
// "literal" + std::string.
void appendPoint(std::string& out, const GridPoint& p)
{
    out += '(';
    out += std::to_string(p.a);
    out += ',';
    out += std::to_string(p.b);
    out += ')';
}

void appendBox(std::string& out, const ShapeStep& s)
{
    out += '[';
    out += std::to_string(s.points[0].a);
    out += ',';
    out += std::to_string(s.points[0].b);
    out += ',';
    out += std::to_string(s.points[1].a);
    out += ',';
    out += std::to_string(s.points[1].b);
    out += ']';
}

} // namespace

// Relies on the point layout the parser builds: at least two points for a box and four for a pie
// or arc. An empty program gives an empty string, which ParseShapeProgram does not accept.
std::string FormatShapeProgram(const ShapeProgram& program)
{
    std::string out;
    for (const ShapeStep& s : program) {
        if (!out.empty())
            out += "; ";
        switch (s.kind) {
        case ShapeStep::Kind::Include:
            out += "+ ";
            out += std::to_string(s.include);
            // Goes straight to the next step, since an include carries no tags.
            continue;
        case ShapeStep::Kind::Line:
            out += "line ";
            for (size_t i = 0; i < s.points.size(); ++i) {
                if (i)
                    out += '-';
                appendPoint(out, s.points[i]);
            }
            break;
        case ShapeStep::Kind::Polygon:
            out += "polygon";
            for (const GridPoint& p : s.points) {
                out += ' ';
                appendPoint(out, p);
            }
            break;
        case ShapeStep::Kind::Ellipse:
            out += "ellipse ";
            appendBox(out, s);
            break;
        case ShapeStep::Kind::Rect:
            out += "rect ";
            appendBox(out, s);
            break;
        case ShapeStep::Kind::Pie:
        case ShapeStep::Kind::Arc:
            out += s.kind == ShapeStep::Kind::Pie ? "pie " : "arc ";
            appendBox(out, s);
            out += ' ';
            appendPoint(out, s.points[2]);
            out += '>';
            appendPoint(out, s.points[3]);
            break;
        }
        if (s.hollow)
            out += " hollow";
        switch (s.width) {
        // The standard width has no tag; leaving it out makes the parser restore it as the
        // default.
        case ShapeStep::Width::Standard: break;
        case ShapeStep::Width::One: out += " {1}"; break;
        case ShapeStep::Width::Tenth: out += " {s/10}"; break;
        case ShapeStep::Width::Fifth: out += " {s/5}"; break;
        case ShapeStep::Width::Entry: out += " {entry}"; break;
        }
    }
    return out;
}

ShapeProgram Transformed(const ShapeProgram& program, std::initializer_list<Symmetry> symmetries)
{
    ShapeProgram out = program;
    // Each symmetry is completed on all steps, corners and rays included, before the next one
    // starts, so two reflections exchange the rays twice and leave them in their first order.
    for (Symmetry sym : symmetries) {
        for (ShapeStep& step : out) {
            for (GridPoint& p : step.points)
                p = apply(p, sym);
            const bool boxed = step.kind == ShapeStep::Kind::Ellipse || step.kind == ShapeStep::Kind::Rect
                               || step.kind == ShapeStep::Kind::Pie || step.kind == ShapeStep::Kind::Arc;
            if (boxed) {
                GridPoint& p1 = step.points[0];
                GridPoint& p2 = step.points[1];
                // Mirroring [4,4,10,10] gives the corners (16,4) and (10,10); exchanging the a
                // values restores [10,4,16,10].
                if (p1.a > p2.a)
                    std::swap(p1.a, p2.a);
                if (p1.b > p2.b)
                    std::swap(p1.b, p2.b);
            }
            // Mirroring the upper-left quarter (10,0)>(0,10) moves its rays to (10,0) and (20,10).
            // Without the exchange the sector would cover the other three quarters; (20,10)>(10,0)
            // is the upper-right one.
            if ((step.kind == ShapeStep::Kind::Pie || step.kind == ShapeStep::Kind::Arc) && isReflection(sym))
                std::swap(step.points[2], step.points[3]);
        }
    }
    return out;
}
