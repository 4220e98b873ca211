// The help pages opened for help context numbers and Help buttons, the
// opening wizard at the first activation, and the support mail.
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/CropChartImage.h"
#include "app/HelpPages.h"
#include "app/NewImage.h"
#include "app/StitchForm.h"
#include "app/Wizard.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <memory>

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetOpenDocumentHook([this](const QString& url) {
            opened << url;
            return opens;
        });
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }

    // The help page a URL names, as "page#anchor".
    QString Page(int i) const { return opened.at(i).section("/help/", 1); }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    QStringList opened;
    bool opens = true;
};

} // namespace

TEST_F(HelpTest, ContextNumbersOpenTheirPages)
{
    TPlanForm form;
    const struct {
        int Context;
        const char* Page;
    } cases[] = {{10001, "index.html#start"},         {10101, "index.html#new"},
                 {10105, "savepdf.html#start"},       {10116, "cropimage.html#start"},
                 {10124, "complexity.html#high"},     {10129, "addthreadrange.html#start"},
                 {10136, "deletesymbol.html#start"},  {10138, "tutorial.html#start"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(form.FormHelp(c.Context));
        ASSERT_EQ(opened.size(), 1) << c.Context;
        EXPECT_TRUE(opened[0].startsWith("file://")) << opened[0].toStdString();
        EXPECT_EQ(Page(0), c.Page);
        opened.clear();
    }
    for (const int none : {10050, 11001, 0}) {
        EXPECT_FALSE(form.FormHelp(none));
        EXPECT_TRUE(opened.isEmpty()) << none;
    }
    EXPECT_TRUE(HelpAddress("index.html#start").startsWith("mk:@MSITStore:"));
    EXPECT_TRUE(HelpAddress("index.html#start").endsWith("\\BackStitch.chm::/index.html#start"));
}

TEST_F(HelpTest, EveryPageAndAnchorOfTheTableIsShipped)
{
    for (int context = 10000; context < 10200; ++context) {
        const QString page = HelpPageForContext(context);
        if (page.isEmpty())
            continue;
        QFile file(QString(CHART_RESOURCES) + "/help/" + page.section('#', 0, 0));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        EXPECT_TRUE(file.readAll().contains(("id=\"" + page.section('#', 1) + "\"").toUtf8())) << page.toStdString();
    }
    for (const char* page : {"fabricselection.html", "obtainrgb.html", "customdither.html", "imageeditor.html"})
        EXPECT_TRUE(QFile::exists(QString(CHART_RESOURCES) + "/help/" + page)) << page;
}

TEST_F(HelpTest, HelpMenuAndHelpButtons)
{
    TPlanForm form;
    form.HelpContents->trigger();
    form.QuickStartTutorial1->trigger();
    TWizardForm wizard(nullptr);
    wizard.HelpButtonClick();
    TCropChartImageForm crop(nullptr);
    crop.HelpButtonClick();
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(Page(0), "index.html#start");
    EXPECT_EQ(Page(1), "tutorial.html#start");
    EXPECT_EQ(Page(2), "index.html#start");
    EXPECT_EQ(Page(3), "cropimage.html#start");
    EXPECT_EQ(wizard.result(), 0);   // help leaves the wizard open
    EXPECT_FALSE(form.TechnicalSupportItem->isVisible());
}

TEST_F(HelpTest, WizardChoicesKeepTheirLargeBoldTextAtEveryDesktopFont)
{
    ForEachDesktopFont({9, 12}, [](int points, bool styleSheet) {
        TWizardForm wizard(nullptr);
        wizard.ensurePolished();
        for (QToolButton* choice : {wizard.NewChartButton, wizard.OpenImageButton, wizard.OpenProjectButton,
                                    wizard.PasteImageButton}) {
            choice->ensurePolished();
            EXPECT_GE(choice->font().pointSizeF(), 14) << points << " pt, style sheet " << styleSheet;
            EXPECT_TRUE(choice->font().bold()) << points << " pt, style sheet " << styleSheet;
        }
    });
}

TEST_F(HelpTest, SupportMail)
{
    TPlanForm form;
    form.TechnicalSupportClick();
    ASSERT_EQ(opened.size(), 1);
    const QString mail = QUrl::fromPercentEncoding(opened[0].toUtf8());
    EXPECT_TRUE(mail.startsWith("mailto:?subject=Technical Support Request, Varnocombery Program Date 25 July 2020&body="));
    EXPECT_TRUE(mail.contains("Kind Regards,"));
    opens = false;
    EXPECT_THROW(form.TechnicalSupportClick(), std::runtime_error);
}

TEST_F(HelpTest, WithoutABrowserTheHelpCommandsNameThePage)
{
    // No web browser is set up: each help command says where its page is.
    opens = false;
    TPlanForm form;
    dialogs.AllowMessages();
    const struct {
        QAction* Command;
        const char* Page;
    } roads[] = {{form.HelpContents, "index.html"}, {form.QuickStartTutorial1, "tutorial.html"}};
    for (const auto& road : roads) {
        dialogs.clear();
        road.Command->trigger();
        const auto shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1u) << road.Page;
        EXPECT_EQ(shown[0].Caption, "Help");
        EXPECT_TRUE(shown[0].Text.contains("no web browser")) << shown[0].Text.toStdString();
        EXPECT_TRUE(shown[0].Text.endsWith(QDir::toNativeSeparators(folder.path() + "/help/" + road.Page)))
            << shown[0].Text.toStdString();
    }
}

TEST_F(HelpTest, WizardWithoutAPictureToPaste)
{
    platform::ClipboardSetText("no picture");
    TPlanForm form;
    dialogs.Modal([](QDialog& d) {
        auto& w = dynamic_cast<TWizardForm&>(d);
        EXPECT_EQ(w.windowTitle(), "What Would you like to do?");
        EXPECT_TRUE(w.PasteImageButton->isHidden());
        EXPECT_EQ(w.height(), 572 - 106);
        EXPECT_EQ(w.StraightToProgramButton->y(), 326);   // where "Paste an Image" was
        EXPECT_EQ(w.Choice, 3);
        w.ShowOnStartupCheckBox->setChecked(false);
        w.StraightToProgramButton->click();
        return w.result();
    });
    form.FormActivate();
    EXPECT_FALSE(form.OpeningWizard);
    EXPECT_FALSE(platform::IniFile(platform::SettingsFilePath()).ReadBool("InitialSettings", "OpeningWizard", true));
    form.FormActivate();   // once per run: nothing scripted, nothing shown

    // At the next start the wizard stays away.
    TPlanForm next;
    EXPECT_FALSE(next.OpeningWizard);
    next.FormActivate();
}

TEST_F(HelpTest, WizardChoicesRunTheirCommands)
{
    {
        TPlanForm form;
        platform::Bitmap picture(6, 4);
        picture.Fill(form.Catalogue.RangeThreads.at(0).Colour);
        ASSERT_TRUE(platform::ClipboardSetBitmap(picture));
        dialogs.Modal([](QDialog& d) {
            auto& w = dynamic_cast<TWizardForm&>(d);
            EXPECT_FALSE(w.PasteImageButton->isHidden());
            EXPECT_EQ(w.height(), 572);
            w.PasteImageButton->click();   // "Paste an Image"
            return w.result();
        });
        form.FormActivate();
        EXPECT_EQ(form.ChartPicture().Width(), 6);
        EXPECT_EQ(form.ChartFileName, "Pasted Picture.bmp");
        EXPECT_TRUE(platform::IniFile(platform::SettingsFilePath()).ReadBool("InitialSettings", "OpeningWizard", false));
    }
    {
        TPlanForm form;
        dialogs.Modal([](QDialog& d) {
            dynamic_cast<TWizardForm&>(d).NewChartButton->click();   // "Create a New Chart Image"
            return int(platform::mrOk);
        });
        dialogs.Modal([](QDialog& d) {
            auto& n = dynamic_cast<TNewImageForm&>(d);
            EXPECT_EQ(n.windowTitle(), "Create New Image");
            return int(platform::mrCancel);
        });
        form.FormActivate();
    }
    {
        // Closed with the window's close box: no command, the box's state still written.
        TPlanForm form;
        dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
        form.FormActivate();
        EXPECT_TRUE(form.OpeningWizard);
        EXPECT_TRUE(form.ChartPicture().Empty());
    }
}

// A settings file that is a pipe is told of once, at start: the wizard's
// choice, written as the wizard closes, neither blocks on the pipe nor asks
// again, and the pipe stays as it was.
TEST_F(HelpTest, ASettingsFileThatIsAPipeIsToldOfOnceAndNeverWritten)
{
    const QString settings = folder.file("ChartCreator.ini");
    QFile::remove(settings);
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    dialogs.AllowMessages();
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the wizard's close box
    TPlanForm form;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &activate);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.FormActivateAttached);
    const auto shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.contains("it is not a regular file (a pipe)")) << shown[0].Text.toStdString();
    EXPECT_TRUE(shown[0].Text.contains("the file is left as it is")) << shown[0].Text.toStdString();
    struct stat info;
    ASSERT_EQ(::lstat(QFile::encodeName(settings).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(HelpTest, F1OnAMenuItemAndTheFirstActivation)
{
    TPlanForm form;
    form.FileMenu->setActiveAction(form.New1);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(form.FileMenu, &f1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(Page(0), "index.html#new");

    // The wizard follows the window's first activation, once.
    dialogs.Modal(
        [](QDialog& d) { return dynamic_cast<TWizardForm&>(d).StraightToProgramButton->click(), int(platform::mrOk); });
    for (int i = 0; i < 2; ++i) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&form, &activate);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(form.FormActivateAttached);
}
