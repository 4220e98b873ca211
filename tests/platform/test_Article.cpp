// The article before a name set in a message follows how the name sounds.
#include "platform/Article.h"
#include <gtest/gtest.h>

// Spelling alone does not decide: "Hour" has a silent h, "Unicorn" starts with a y sound, and
// "MSX" is read letter by letter, from "em".
TEST(Article, FollowsTheSoundOfTheFirstWord)
{
    // Some cases share their opening characters yet differ: "Unanimous" takes "a" but "Unable"
    // takes "an", and 11 is read "eleven" but 110 "one hundred", so the whole number counts. An
    // empty phrase still gives the article and its trailing space.
    const struct {
        const char* Phrase;
        const char* Written;
    } cases[] = {
        {"Ostravellinor Chart Creator Project File", "an Ostravellinor Chart Creator Project File"},
        {"Chart Creator Project File", "a Chart Creator Project File"},
        {"Acme file", "an Acme file"},
        {"Ink Works file", "an Ink Works file"},
        {"Umbra file", "an Umbra file"},
        {"Unicorn file", "a Unicorn file"},
        {"Useful file", "a Useful file"},
        {"Unanimous file", "a Unanimous file"},
        {"Unable file", "an Unable file"},
        {"Euro file", "a Euro file"},
        {"One-Stitch file", "a One-Stitch file"},
        {"Onyx file", "an Onyx file"},
        {"Hour file", "an Hour file"},
        {"House file", "a House file"},
        {"MSX file", "an MSX file"},
        {"BBC file", "a BBC file"},
        {"X-Stitch file", "an X-Stitch file"},
        {"8-Bit file", "an 8-Bit file"},
        {"11 file", "an 11 file"},
        {"110 file", "a 110 file"},
        {"Yarn file", "a Yarn file"},
        {"", "a "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WithIndefiniteArticle(c.Phrase).toStdString(), c.Written) << c.Phrase;
}
