// How the data files store a path: in Windows-1252 where every character has
// a byte there, as ever; as UTF-8 after the byte-order mark otherwise.
#include "platform/PathText.h"
#include <gtest/gtest.h>

using namespace platform;

TEST(PathText, APathIsStoredIn1252WhereItFitsAndReadsBackWhole)
{
    struct Case {
        const char* path;     // UTF-8
        const char* stored;   // the bytes a file holds
    };
    const Case cases[] = {
        {"/charts/Blinds.bmp", "/charts/Blinds.bmp"},
        {"/charts/Blüte Œuvre €.bmp", "/charts/Bl\xFCte \x8Cuvre \x80.bmp"},
        {"/charts/ï»¿inside.bmp", "/charts/\xEF\xBB\xBFinside.bmp"},   // the mark's letters, not at the start
        {"/charts/שלום.bmp", "\xEF\xBB\xBF/charts/שלום.bmp"},
        {"/日本の絵/Ωmega 🌼.bmp", "\xEF\xBB\xBF/日本の絵/Ωmega 🌼.bmp"},
        {"e\xCC\x81.bmp", "\xEF\xBB\xBF" "e\xCC\x81.bmp"},   // a combining mark 1252 lacks
        // A bare 1252 name beginning with the mark's letters would read as the mark.
        {"ï»¿Blume.bmp", "\xEF\xBB\xBFï»¿Blume.bmp"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StoredPath(c.path), c.stored);
        EXPECT_EQ(PathFromStored(c.stored), c.path);
    }
}

// A stored path longer than its field keeps whole letters only, each with
// its marks; one that fits is stored as ever.
TEST(PathText, APathCutToItsFieldKeepsWholeLetters)
{
    struct Case {
        const char* path;     // UTF-8
        size_t room;
        const char* stored;   // the bytes a file holds
    };
    const Case cases[] = {
        {"Blüte", 5, "Bl\xFCte"},
        {"Blüte", 3, "Bl\xFC"},
        {"שלום", 11, "\xEF\xBB\xBFשלום"},
        {"שלום", 10, "\xEF\xBB\xBFשלו"},   // a letter takes two bytes
        {"日本", 8, "\xEF\xBB\xBF日"},
        {"e\xCC\x81" "e\xCC\x81", 8, "\xEF\xBB\xBF" "e\xCC\x81"},   // never a letter without its mark
        {"e\xCC\x81", 4, ""},
        {"🌼x", 6, ""},   // no half of a pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" in ") + std::to_string(c.room));
        EXPECT_EQ(StoredPathWithin(c.path, c.room), c.stored);
    }
}
