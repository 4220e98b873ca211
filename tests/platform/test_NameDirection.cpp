// A name of the user's inside a line of the program's text: set apart in
// its own direction, and shortened before the numbers that follow it.
#include "platform/NameDirection.h"
#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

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
