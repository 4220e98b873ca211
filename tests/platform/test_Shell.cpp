/*
 * Checks which address OpenDocument hands on for each kind of target, with a hook that records it
 * instead of opening anything. A help link keeps only the page and anchor after "::/", looked up
 * in the application folder's help folder; a plain path becomes a file address.
 */
#include "platform/AppFolder.h"
#include "platform/Shell.h"
#include "support/TempAppFolder.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace platform;

TEST(Shell, HelpLinksOpenLocalPagesAndOtherTargetsPassThrough)
{
    TempAppFolder folder;
    const QString help = QUrl::fromLocalFile(folder.path() + "/help/").toString();
    EXPECT_EQ(SettingsFilePath(), folder.path() + "/ChartCreator.ini");

    std::vector<QString> opened;
    SetOpenDocumentHook([&](const QString& url) { opened.push_back(url); return true; });
    const std::pair<QString, QString> cases[] = {
        {"mk:@MSITStore:C:\\Program Files\\Chart\\BackStitch.chm::/Converting.html#Blending",
         help + "Converting.html#Blending"},
        {"MK:@MSITSTORE:x\\BackStitch.chm::/Intro.html", help + "Intro.html"},
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"mailto:?subject=Chart", "mailto:?subject=Chart"},
        {"/tmp/some chart.pdf", "file:///tmp/some chart.pdf"},
    };
    for (const auto& [target, url] : cases) {
        opened.clear();
        EXPECT_TRUE(OpenDocument(target));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], url) << target.toStdString();
    }
    EXPECT_EQ(HelpUrl("mk:@MSITStore:x\\BackStitch.chm::/Page.html#A"), help + "Page.html#A");
    EXPECT_FALSE(OpenDocument(""));
    // The hook refers to the local vector, so it has to go before the test returns.
    SetOpenDocumentHook(nullptr);
}
