// A name of the user's inside a line of the program's text: set apart in
// its own direction, and shortened before the numbers that follow it.
#include "platform/NameDirection.h"
#include "tests/support/GeneratedNames.h"
#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <string>

using namespace platform;

TEST(NameDirection, OnlyANameWrittenRightToLeftIsSetApart)
{
    const struct {
        const char* name;
        bool apart;
    } cases[] = {{"DMC", false}, {"Łódź Ωmega", false}, {"日本", false}, {"שלום", true}, {"Seide עולם", true},
                 {"عالم", true}, {"", false}, {"\u200Eשלום", true}, {"\u200Eplan", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(Isolated(name), c.apart ? QChar(0x2068) + name + QChar(0x2069) : name);
        // A window's title: marked to read left to right, and its name taken back whole.
        EXPECT_EQ(LeftToRightTitle(name), c.apart ? QChar(0x200E) + name : name);
        EXPECT_EQ(NameOfLeftToRightTitle(LeftToRightTitle(name)), name);
    }
}

// Each row gives the room as the width of the text expected in it (and a
// pixel, as the end is cut where its letters' widths, rounded, still fit).
TEST(NameDirection, TheNameGivesWayBeforeTheNumbersAfterIt)
{
    const QString isolated = Isolated(QString::fromUtf8("שלום עולם"));
    const QString shortIsolated = QChar(0x2068) + QString::fromUtf8("שלו…") + QChar(0x2069);
    const struct {
        const char* what;
        QString text, name, shown;
    } cases[] = {
        {"fits", "Seide310 Red", "Seide", "Seide310 Red"},
        {"the end goes, the number stays", "Seide310 Red 100 Stitches", "Seide", "Seide310 Red 1…"},
        {"the name goes", "Seidengarn310 Red", "Seidengarn", "Seid…310 Red"},
        {"every time it stands", "Merge Seidengarn1 + Seidengarn2", "Seidengarn", "Merge Se…1 + Se…2"},
        {"inside its marks", isolated + "3371 Red", isolated, shortIsolated + "3371 Red"},
    };
    const QFontMetrics metrics{QFont()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ElidedNameFirst(c.text, c.name, metrics, metrics.horizontalAdvance(c.shown) + 1).toStdString(),
                  c.shown.toStdString());
    }
}

namespace {

// Marks that set a name apart, each closed after it opened and none left open.
bool EveryIsolateClosed(const QString& text)
{
    int open = 0;
    for (const QChar c : text) {
        if (c == QChar(0x2068))
            ++open;
        else if (c == QChar(0x2069) && --open < 0)
            return false;
    }
    return open == 0;
}

QString Plain(QString text)
{
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// What is wrong with `text` (a range title before a thread's number, then
// the rest of a line) in `room` pixels: a mark of the title left open, the
// number lost, or a text wider than the title down to "…" needs.
std::string ElisionProblem(const QString& title, bool spaced, const QString& number, const QString& rest, int room)
{
    const QFontMetrics metrics{QFont()};
    const QString name = Isolated(title);
    const QString text = (spaced ? TitleBeforeNumber(title) : name) + number + rest;
    const QString shown = ElidedNameFirst(text, name, metrics, room);
    const QString between = spaced && TitleBeforeNumber(title) != name ? " " : "";
    std::string problem;
    if (!EveryIsolateClosed(shown))
        problem += "a mark left open; ";
    if (!Plain(shown).contains(title + between + number) && !Plain(shown).contains(QChar(0x2026) + between + number))
        problem += "the number lost; ";
    const QString least = (HasRightToLeft(title) ? QChar(0x2068) + QString(QChar(0x2026)) + QChar(0x2069)
                                                 : QString(QChar(0x2026))) +
                          between + number + (rest.isEmpty() ? "" : QString(QChar(0x2026)));
    if (room >= metrics.horizontalAdvance(least) && metrics.horizontalAdvance(shown) > room)
        problem += "wider than its room; ";
    return problem.empty() ? problem : problem + "shown: " + shown.toStdString();
}

} // namespace

// Rooms too narrow for the title down to "…": the end gives way after the
// number, and the title's marks stay whole. Where even the title's "…" and
// the number are too wide, the number is kept for the box to cut.
TEST(NameDirection, TheNumberAndTheNameMarksOutlastTheRoom)
{
    const struct {
        const char* title;
        bool spaced;
        const char* number;
        const char* rest;
        int room;
    } cases[] = {
        {"שלום עולם", false, "310", " Red  64 Stitches", 30},
        {"שלום עולם", true, "3371", "", 10},
        {"عالم", false, "B5200", " Ultra Very Dark Antique Mauve", 0},
        {"Seidengarn", false, "310", " Red", 5},
        {"日本の絵", false, "B5200", " Red", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ElisionProblem(QString::fromUtf8(c.title), c.spaced, c.number, c.rest, c.room), "");
    }
}

RC_GTEST_PROP(NameDirection, AGeneratedTitleGivesWayAndKeepsTheNumberInAnyRoom, ())
{
    const QString title = *GeneratedFileName();
    const bool spaced = *rc::gen::arbitrary<bool>();
    const QString number = QString::fromStdString(*rc::gen::element<std::string>("310", "B5200", "3371", "Ecru", "5"));
    const QString rest = QString::fromStdString(
        *rc::gen::element<std::string>("", " Red", " Red  64 Stitches", " Ultra Very Dark Antique Mauve"));
    // A title that stands in the rest of the line too (a blank) is shortened there as well.
    RC_PRE(!rest.contains(Isolated(title)) && !number.contains(Isolated(title)) && !title.trimmed().isEmpty());
    const QFontMetrics metrics{QFont()};
    const int widest = metrics.horizontalAdvance(Isolated(title) + " " + number + rest) + 2;
    const int room = *rc::gen::inRange(0, widest);
    RC_ASSERT(ElisionProblem(title, spaced, number, rest, room) == "");
}
