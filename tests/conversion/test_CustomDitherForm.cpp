/*
 * Drives the custom dither dialog through its boxes, factors at 0 to 11 and the divisor at 12.
 * Changing a factor rewrites the divisor as the factors' sum, so a divisor of one's own has to be
 * entered last. For the modal runs, a scripted lambda plays the user and its return value decides
 * whether the caller's array changes.
 */
#include "tests/support/ScriptedResponder.h"
#include "conversion/CustomDitherForm.h"
#include "conversion/ErrorDiffusion.h"
#include "platform/Shell.h"
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
std::vector<QString> texts(TCustomDitherForm& f)
{
    std::vector<QString> t;
    for (int i = 0; i < 13; ++i)
        t.push_back(f.Edit(i)->text());
    return t;
}
} // namespace

TEST(TCustomDitherForm, RoundTripThroughTheDialog)
{
    std::array<int32_t, 13> values = DefaultCustomDither;
    ScriptedResponder script;
    script.Modal([](QDialog& d) {
        auto& f = dynamic_cast<TCustomDitherForm&>(d);
        // The divisor was written last, so it is not the factors' sum (4).
        EXPECT_EQ(texts(f), (std::vector<QString>{"2", "0", "0", "0", "1", "1", "0", "0", "0", "0", "0", "0", "5"}));
        f.Edit(1)->setText("-3");
        EXPECT_EQ(f.Edit(1)->text(), "-3");   // read as 0
        f.Edit(9)->setText("3");
        // 2 + 1 + 1 + 3 = 7, replacing the 5 loaded with the dialog.
        EXPECT_EQ(f.Edit(12)->text(), "7");
        f.Edit(12)->setText("9");
        return int(platform::mrOk);
    });
    EXPECT_TRUE(TCustomDitherForm::EditCustomDither(values));
    // The -3 left in box 1 comes back as 0, and the 9 typed last survives.
    EXPECT_EQ(values, (std::array<int32_t, 13>{2, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 9}));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].Text, "Enter Factors for Custom Dither");

    script.Modal([](QDialog& d) {
        dynamic_cast<TCustomDitherForm&>(d).Edit(0)->setText("8");
        return int(platform::mrCancel);
    });
    EXPECT_FALSE(TCustomDitherForm::EditCustomDither(values));
    // Cancel discards the typed 8.
    EXPECT_EQ(values[0], 2);
}

TEST(TCustomDitherForm, TheDivisorFollowsTheFactorsWhole)
{
    TCustomDitherForm f;
    f.ResetButtonClick();
    EXPECT_EQ(texts(f), (std::vector<QString>{"2", "0", "0", "0", "1", "1", "0", "0", "0", "0", "0", "0", "5"}));

    // A factor that is not a whole number from 0 up stays as written and counts as 0.
    f.Edit(3)->setText("abc");
    EXPECT_EQ(f.Edit(3)->text(), "abc");
    EXPECT_EQ(f.Edit(12)->text(), "4");
    f.Edit(4)->setText("-4");
    // Box 4 held 1, so 4 drops to 3 rather than to -1.
    EXPECT_EQ(f.Edit(12)->text(), "3");
    for (int i = 0; i < 12; ++i)
        f.Edit(i)->setText("");
    // The sum is 0 here, but the divisor stays at 1.
    EXPECT_EQ(f.Edit(12)->text(), "1");   // clearing every factor
}

TEST(TCustomDitherForm, HelpOpensItsPage)
{
    QString opened;
    platform::SetOpenDocumentHook([&opened](const QString& url) { opened = url; return true; });
    TCustomDitherForm f;
    f.HelpButtonClick();
    // The hook holds a reference to the local string, so it is removed before that goes out of
    // scope.
    platform::SetOpenDocumentHook(nullptr);
    EXPECT_TRUE(opened.endsWith("help/customdither.html#start")) << opened.toStdString();
}
