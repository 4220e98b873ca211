// The help pages opened for help context numbers and Help buttons, the
// opening wizard at the first activation, and the support mail.
#include "tests/support/DescribeControl.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/CropChartImage.h"
#include "app/HelpPages.h"
#include "app/NewImage.h"
#include "app/StitchForm.h"
#include "app/Wizard.h"
#include "project/OpenImageDialogue.h"
#include "backstitch/Backstitchedit.h"
#include "backstitch/Mockup.h"
#include "backstitch/Transparency.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/WindowPlacement.h"
#include "tests/support/HangGuard.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/WidgetInput.h"
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cmath>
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

    // The help pages beside the program, as they are installed.
    void InstallHelpPages()
    {
        QDir shipped(QString(CHART_RESOURCES) + "/help");
        ASSERT_TRUE(QDir(folder.path()).mkdir("help"));
        for (const QString& page : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(page), folder.file("help/" + page)));
    }

    // The main window shown as the user works in it, its first activation
    // left out, the help pages installed, and a desktop that opens no page
    // in a browser.
    void ShowMainWindowWithHelp()
    {
        opens = false;
        ASSERT_NO_FATAL_FAILURE(InstallHelpPages());
        mainWindow = std::make_unique<TPlanForm>();
        mainWindow->FormActivateAttached = false;
        ShowForInput(mainWindow.get());
    }

    // The help page a URL names, as "page#anchor".
    QString Page(int i) const { return opened.at(i).section("/help/", 1); }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    QStringList opened;
    bool opens = true;
    // (Last: it goes before the responder and the folder it uses.)
    std::unique_ptr<TPlanForm> mainWindow;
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

namespace {

// The commands a user finds in a window: the texts of the items its menus
// show, as they read (the access-key marks left out), submenus included.
void AddMenuTexts(const QList<QAction*>& actions, QStringList& texts)
{
    for (QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        QString text = action->text().section('\t', 0, 0);
        text.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
        texts << text;
        if (QMenu* menu = action->menu()) {
            emit menu->aboutToShow();
            AddMenuTexts(menu->actions(), texts);
        }
    }
}

} // namespace

// Every name the help pages give in quotes is a command the user finds with
// that very text in a menu of the program's windows, or one of the few
// quoted settings and captions listed here.
TEST_F(HelpTest, TheHelpPagesNameOnlyCommandsTheMenusHave)
{
    const QStringList notCommands = {"...", "Thread Sort Method", "Update on Setting Change",
                                     "Cross Stitch Picture Information"};
    TPlanForm form;
    TMockupForm mockup(nullptr);
    TBackStitchForm backStitch(nullptr);
    TTransparencyForm highRes(nullptr);
    QStringList commands;
    for (QWidget* window : std::initializer_list<QWidget*>{&form, &mockup, &backStitch, &highRes})
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            AddMenuTexts(bar->actions(), commands);
    ASSERT_TRUE(commands.contains("Save Project File"));

    const QDir shipped(QString(CHART_RESOURCES) + "/help");
    const QStringList pages = shipped.entryList({"*.html"}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    const QRegularExpression tag("<[^>]*>"), quoted("\"([^\"\n]+)\"");
    for (const QString& page : pages) {
        QFile file(shipped.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        QString text = QString::fromUtf8(file.readAll()).remove(tag);
        text.replace("&quot;", "\"").replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
        for (auto it = quoted.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1);
            EXPECT_TRUE(commands.contains(name) || notCommands.contains(name))
                << page.toStdString() << " names \"" << name.toStdString() << "\", which no menu has";
        }
    }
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

    // F1 in a dialog does what its Help button does.
    opened.clear();
    for (QDialog* dialog : {static_cast<QDialog*>(&wizard), static_cast<QDialog*>(&crop)}) {
        dialog->show();
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
        dialog->hide();
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(Page(0), "index.html#start");
    EXPECT_EQ(Page(1), "cropimage.html#start");

    // F1 in a window with a Help menu instead does what its Help item does.
    TMockupForm mockup(nullptr);
    TBackStitchForm backStitch(nullptr);
    TTransparencyForm highRes(nullptr);
    const struct {
        QDialog* Window;
        const char* Page;
    } withMenus[] = {{&mockup, "mockup.html#start"}, {&backStitch, "backstitch.html#start"}, {&highRes, "highres.html#start"}};
    for (const auto& c : withMenus) {
        opened.clear();
        c.Window->show();
        QTest::keyClick(c.Window->focusWidget() ? c.Window->focusWidget() : c.Window, Qt::Key_F1);
        c.Window->hide();
        ASSERT_EQ(opened.size(), 1) << c.Page;
        EXPECT_EQ(Page(0), c.Page);
    }
    // F1 in Restore Deleted Stitches, opened from the Edit menu of the window
    // over the high-resolution picture: the help's section on that dialog.
    highRes.DeletedStitches.push_back(BackStitchData{});
    emit highRes.EditMenu->aboutToShow();
    opened.clear();
    dialogs.Modal([](QDialog& restore) {
        restore.show();
        QTest::keyClick(restore.focusWidget() ? restore.focusWidget() : &restore, Qt::Key_F1);
        restore.hide();
        return int(platform::mrCancel);
    });
    highRes.SelectDeletedStitchestoRedo1->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(Page(0), "highres.html#restore");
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

namespace {

// The help window on the screen: a window of the program's own that shows a
// page in a page view. Null when none shows.
QTextBrowser* ShownHelpPage()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            if (auto* page = window->findChild<QTextBrowser*>(); page && !page->source().isEmpty())
                return page;
    return nullptr;
}

QPushButton* ButtonOf(QWidget* window, const QString& caption)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text().remove('&') == caption)
            return button;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

// The anchor's heading in the page (invalid where the page has no such anchor).
QTextBlock AnchorBlock(QTextBrowser* page, const QString& anchor)
{
    for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return block;
    return {};
}

// Where the anchor's heading stands in the page view's visible part.
bool AnchorInSight(QTextBrowser* page, const QString& anchor)
{
    const QTextBlock block = AnchorBlock(page, anchor);
    return block.isValid() && page->viewport()->rect().contains(page->cursorRect(QTextCursor(block)).topLeft());
}

// Whether the anchor's heading stands at the top of the page view, where
// scrolling to it puts it.
bool AnchorAtTop(QTextBrowser* page, const QString& anchor)
{
    const QTextBlock block = AnchorBlock(page, anchor);
    if (!block.isValid())
        return false;
    // (Near the page's end the page is scrolled as far as it goes.)
    const int top = page->cursorRect(QTextCursor(block)).top();
    const QScrollBar* bar = page->verticalScrollBar();
    return std::abs(top) <= page->fontMetrics().lineSpacing() ||
           (bar->value() == bar->maximum() && top > 0 && top < page->viewport()->height());
}

} // namespace

// The help window stands over the window the help was asked from, which a
// desktop is told it belongs to: over the main window for the Help menu,
// over a modal dialog for its Help button (a tiling desktop would otherwise
// tile it beneath the floating dialog), taking the user's input while the
// dialog waits. The anchor asked for stays at the top of the page as the
// desktop gives the window its size after it showed.
TEST_F(HelpTest, HelpOpensOverTheWindowItWasAskedFrom)
{
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    const auto over = [](QWidget* help, QWidget& owner, const char* from) {
        ASSERT_NE(help, nullptr) << from;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs)) << from;
        ASSERT_NE(help->windowHandle(), nullptr);
        EXPECT_EQ(help->windowHandle()->type(), Qt::Dialog) << from;
        EXPECT_EQ(help->windowHandle()->transientParent(), owner.windowHandle()) << from;
        // (Where the windows are on an X server, as its window manager stacked them.)
        const auto stacked = [&] { return StackedOver(*help, owner).value_or(true); };
        EXPECT_TRUE(stacked() || QTest::qWaitFor(stacked, HangGuardMs)) << from << ": the help window is beneath";
        // Centred over it as every dialog is, inside the screen's room. (On
        // an X server the frames are the server's: the toolkit's record of a
        // window's frame may still lack the one a desktop drew around it.)
        QRect frame, ownerFrame, area;
        const auto centred = [&] {
            const ScreenPixels pixels = InScreenPixels(*help), ownerPixels = InScreenPixels(owner);
            const bool onServer = !pixels.Frame.isEmpty() && !ownerPixels.Frame.isEmpty() && !pixels.Area.isEmpty();
            frame = onServer ? pixels.Frame : help->frameGeometry();
            ownerFrame = onServer ? ownerPixels.Frame : owner.frameGeometry();
            area = onServer ? pixels.Area : help->screen()->availableGeometry();
            const int slack = onServer ? int(std::ceil(4 * help->devicePixelRatioF())) : 4;
            QRect over(QPoint(0, 0), frame.size());
            over.moveCenter(ownerFrame.center());
            over.moveLeft(std::max(area.left(), std::min(over.left(), area.right() + 1 - over.width())));
            over.moveTop(std::max(area.top(), std::min(over.top(), area.bottom() + 1 - over.height())));
            return (frame.topLeft() - over.topLeft()).manhattanLength() <= slack && area.contains(frame);
        };
        EXPECT_TRUE(centred() || QTest::qWaitFor(centred, HangGuardMs))
            << from << ": the help window's frame " << Describe(frame).toStdString() << " over "
            << Describe(ownerFrame).toStdString() << " in " << Describe(area).toStdString();
    };
    QTextBrowser* page = nullptr;
    MenuCommand(form, "Help|Help")->trigger();
    page = ShownHelpPage();
    ASSERT_NO_FATAL_FAILURE(over(page ? page->window() : nullptr, form, "the Help menu"));
    page->window()->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(ShownHelpPage(), nullptr);

    // The opening wizard's Help, the wizard waiting.
    bool asked = false;
    dialogs.Modal([&](QDialog& wizard) {
        asked = true;
        wizard.setWindowModality(Qt::ApplicationModal);
        ShowForInput(&wizard);
        QTest::mouseClick(dynamic_cast<TWizardForm&>(wizard).HelpButton, Qt::LeftButton);
        page = ShownHelpPage();
        over(page ? page->window() : nullptr, wizard, "the wizard's Help");
        if (page) {
            QWidget* help = page->window();
            help->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(help, HangGuardMs)) << "the help window takes no input";
            help->close();
        }
        wizard.hide();
        return int(platform::mrCancel);
    });
    form.FormActivateAttached = true;
    form.OpeningWizard = true;
    form.FormActivate();
    EXPECT_TRUE(asked);

    // F1 on a menu item: the window then given another size by the desktop
    // (a tiling one sizes it to its tile) shows the anchor at the top still.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, HangGuardMs));
    form.FileMenu->popup(form.mapToGlobal(QPoint(0, 0)));
    form.FileMenu->setActiveAction(form.New1);
    QTest::keyClick(form.FileMenu, Qt::Key_F1);
    form.FileMenu->hide();
    page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    const QString anchor = page->source().fragment();
    ASSERT_EQ(anchor, "new");
    QWidget* help = page->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs));
    const QSize shown = help->size();
    for (const QSize size : {QSize(shown.width() * 3 / 2, shown.height() / 2), QSize(shown.width() / 2, shown.height() / 2)}) {
        help->resize(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(AnchorAtTop(page, anchor)) << "#" << anchor.toStdString() << " at " << size.width() << "x"
                                               << size.height() << ": " << page->verticalScrollBar()->value();
    }
    // Once the user scrolled, the page stays where the user left it.
    page->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    help->resize(help->width() * 3 / 2, help->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
    help->close();
}

// The help reads in the program's own window, whatever browser the desktop
// has (none, or one that hands an HTML file to a text editor): the Help menu
// and F1 open it at their page and anchor, its Back and Forward go through
// the pages shown, Find finds in the page, and "Open in Web Browser" hands
// the page to the desktop's browser.
TEST_F(HelpTest, HelpReadsInTheProgramsOwnWindow)
{
    // The desktop opens nothing: the hook answers as a desktop without a browser.
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    form.OpeningWizard = false;
    QAction* contents = MenuCommand(form, "Help|Help");
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    QTextBrowser* page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    QWidget* window = page->window();
    EXPECT_EQ(page->source(), QUrl(platform::HelpUrl(HelpAddress("index.html#start"))));
    EXPECT_EQ(window->windowTitle(), "Chart Creator - Chart Creator Help");

    // F1 over the image information asks for its own part of the page.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, HangGuardMs));
    QWidget* control = nullptr;
    for (QWidget* child : form.ImageInformationGroup->findChildren<QWidget*>())
        if (!control && child->isEnabled() && child->isVisible() && child->focusPolicy() != Qt::NoFocus)
            control = child;
    ASSERT_NE(control, nullptr);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    QTest::keyClick(control, Qt::Key_F1);
    ASSERT_EQ(ShownHelpPage(), page);   // one help window
    EXPECT_EQ(page->source().fragment(), "gb1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, HangGuardMs));
    EXPECT_TRUE(AnchorInSight(page, "gb1"));
    EXPECT_GT(page->verticalScrollBar()->value(), 0);

    // F1 on a highlighted menu item; then Back and Forward.
    form.FileMenu->setActiveAction(form.New1);
    QTest::keyClick(form.FileMenu, Qt::Key_F1);
    form.FileMenu->hide();
    EXPECT_EQ(page->source().fragment(), "new");
    QPushButton* back = ButtonOf(window, "Back");
    QPushButton* forward = ButtonOf(window, "Forward");
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(forward->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(page->source().fragment(), "gb1");
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(page->source().fragment(), "start");
    EXPECT_FALSE(back->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(page->source().fragment(), "gb1");

    // The tutorial, another page, from the menu.
    QAction* tutorial = MenuCommand(form, "Help|Quick Start Tutorial");
    ASSERT_NE(tutorial, nullptr);
    tutorial->trigger();
    EXPECT_TRUE(page->source().path().endsWith("/help/tutorial.html")) << page->source().toString().toStdString();

    // Find: the words in the page are selected, from the top again where the
    // page runs out; words not there say so.
    auto* find = window->findChild<QLineEdit*>();
    ASSERT_NE(find, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, HangGuardMs));
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find->hasFocus());
    // (The tutorial says "picture" twice.)
    TypeInto(find, "picture");
    PressEnter(find);
    EXPECT_EQ(page->textCursor().selectedText().toLower(), "picture");
    const int first = page->textCursor().position();
    PressEnter(find);
    EXPECT_EQ(page->textCursor().selectedText().toLower(), "picture");
    EXPECT_GT(page->textCursor().position(), first);
    PressEnter(find);
    EXPECT_EQ(page->textCursor().position(), first);
    TypeInto(find, "no such words here at all");
    PressEnter(find);
    EXPECT_TRUE(window->findChildren<QLabel*>().size() > 0);
    bool toldNotFound = false;
    for (QLabel* label : window->findChildren<QLabel*>())
        toldNotFound |= label->isVisible() && label->text() == "Not found";
    EXPECT_TRUE(toldNotFound);

    // The page, as shown, in the desktop's browser.
    opens = true;
    opened.clear();
    QPushButton* browser = ButtonOf(window, "Open in Web Browser");
    ASSERT_NE(browser, nullptr);
    QTest::mouseClick(browser, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QUrl(opened[0]), page->source());
    EXPECT_TRUE(dialogs.messages().empty());
    window->close();
}

// "Open in Web Browser" hands the page to a browser that opens in a window:
// where the desktop's opener would fall back on one in a terminal (Debian's
// www-browser, lynx), which draws the page over the program's own output or
// nowhere and ends as if it had shown it, the user is told plainly that no
// such browser is set up. (The stand-in opener does what xdg-open does on a
// desktop it does not know: it runs the first browser of its BROWSER list,
// or of its own list where none is given, that is there.)
TEST_F(HelpTest, OpenInWebBrowserNeverCountsABrowserInATerminal)
{
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    platform::SetOpenDocumentHook(nullptr);
    QTemporaryDir programs;
    const QByteArray path = qgetenv("PATH"), browser = qgetenv("BROWSER");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        browser.isNull() ? qunsetenv("BROWSER") : qputenv("BROWSER", browser);
    });
    qputenv("PATH", QFile::encodeName(programs.path()) + ":" + path);
    const auto program = [&](const QString& name, const QByteArray& script) {
        QFile file(programs.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    program("xdg-open", "here=$(dirname \"$0\")\nIFS=:\n"
                        "for b in ${BROWSER:-x-www-browser:firefox:www-browser:links2:lynx:w3m}; do\n"
                        "  if [ -x \"$here/$b\" ]; then \"$here/$b\" \"$1\"; exit $?; fi\ndone\n"
                        "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    const QByteArray browserRun = "echo \"$(basename \"$0\")\" >> \"$(dirname \"$0\")/ran\"\nexit 0\n";
    const struct {
        QStringList Browsers;   // those on the computer
        const char* Named;      // the user's BROWSER
        const char* Ran;        // the browser the page went to, or none
    } cases[] = {
        {{"www-browser", "lynx"}, nullptr, ""},
        {{"lynx"}, "lynx", ""},
        {{"www-browser", "firefox"}, nullptr, "firefox"},
        {{"lynx", "falkon"}, "lynx:falkon", "falkon"},
    };
    MenuCommand(*mainWindow, "Help|Help")->trigger();
    QTextBrowser* page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    QPushButton* button = ButtonOf(page->window(), "Open in Web Browser");
    ASSERT_NE(button, nullptr);
    for (const auto& c : cases) {
        const std::string at = c.Browsers.join(", ").toStdString() + (c.Named ? std::string(", BROWSER=") + c.Named : "");
        for (const QString& b : {"www-browser", "lynx", "firefox", "falkon"})
            QFile::remove(programs.filePath(b));
        QFile::remove(programs.filePath("ran"));
        for (const QString& b : c.Browsers)
            program(b, browserRun);
        c.Named ? qputenv("BROWSER", c.Named) : qunsetenv("BROWSER");
        dialogs.clear();
        dialogs.AllowMessages();
        QTest::mouseClick(button, Qt::LeftButton);
        const bool told = QTest::qWaitFor([&] { return !dialogs.messages().empty() || QFile::exists(programs.filePath("ran")); },
                                          HangGuardMs);
        ASSERT_TRUE(told) << at;
        QTest::qWait(100);   // (the opener's end, after the browser's)
        QFile ran(programs.filePath("ran"));
        const QString ranName = ran.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(ran.readAll()).trimmed() : QString();
        EXPECT_EQ(ranName.toStdString(), c.Ran) << at;
        const auto messages = dialogs.messages();
        if (*c.Ran) {
            EXPECT_TRUE(messages.empty()) << at;
        } else {
            ASSERT_EQ(messages.size(), 1u) << at;
            EXPECT_TRUE(messages[0].Text.contains("No web browser that opens in a window is set up on this computer."))
                << messages[0].Text.toStdString();
        }
    }
    page->window()->close();
}

// The help window outlives the dialogs it goes with. Help opened from the
// main window stays readable while a modal dialog waits (it goes over the
// dialog, where it stands), F1 in the dialog does what its Help button does,
// and once the dialog closes the help is back over the main window with its
// place, page and history.
TEST_F(HelpTest, HelpOutlivesTheModalDialogsItWentWith)
{
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    MenuCommand(form, "Help|Quick Start Tutorial")->trigger();
    MenuCommand(form, "Help|Help")->trigger();
    QTextBrowser* page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    QPointer<QWidget> help = page->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs));
    // The user moves it into the screen's corner, clear of a dialog centred
    // over the main window where the screen has the room (a dialog the help
    // would cover or hide behind has it stand aside).
    (void)QTest::qWaitFor([&] { return platform::FrameKnown(help) && !platform::AwaitsDesktopPlace(help); }, HangGuardMs);
    help->move(help->screen()->availableGeometry().topLeft() + help->pos() - help->frameGeometry().topLeft());
    // (Where the desktop put it: one scaled by a fraction may round it by a pixel.)
    (void)QTest::qWaitFor([&] { return !platform::AwaitsDesktopPlace(help); }, HangGuardMs);
    QTest::qWait(300);
    const QPoint place = help->pos();

    bool asked = false;
    dialogs.Modal([&](QDialog& wizard) {
        asked = true;
        wizard.setWindowModality(Qt::ApplicationModal);
        ShowForInput(&wizard);
        QCoreApplication::processEvents();
        if (!help || !QTest::qWaitForWindowExposed(help, HangGuardMs)) {
            ADD_FAILURE() << "the help window is gone";
            return int(platform::mrCancel);
        }
        // (Once the desktop has shown it again over the dialog: one may first
        // frame it where its content stood.)
        const auto kept = [&] { return help && help->pos() == place; };
        EXPECT_TRUE(kept() || QTest::qWaitFor(kept, HangGuardMs))
            << "the help window moved as the dialog opened: at " << Describe(help->geometry()).toStdString()
            << ", was at " << place.x() << "," << place.y();
        // A click on the help's Back goes through while the dialog waits (as
        // the window system hands it to the window).
        QPushButton* back = ButtonOf(help, "Back");
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, back->mapTo(help, back->rect().center()));
        EXPECT_TRUE(page->source().fileName() == "tutorial.html") << page->source().toString().toStdString();
        // F1 in the dialog: what its Help button does, in the same help window.
        wizard.activateWindow();
        QTest::keyClick(wizard.focusWidget() ? wizard.focusWidget() : &wizard, Qt::Key_F1);
        QCoreApplication::processEvents();
        const QUrl byF1 = help ? page->source() : QUrl();
        QTest::mouseClick(dynamic_cast<TWizardForm&>(wizard).HelpButton, Qt::LeftButton);
        EXPECT_TRUE(help && page->source() == byF1) << "F1 in the dialog: " << byF1.toString().toStdString();
        wizard.hide();
        return int(platform::mrCancel);
    });
    form.FormActivateAttached = true;
    form.OpeningWizard = true;
    form.FormActivate();
    ASSERT_TRUE(asked);
    QCoreApplication::processEvents();
    ASSERT_TRUE(help) << "the help window went with the dialog";
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), &form);
    EXPECT_TRUE(ButtonOf(help, "Back")->isEnabled());
    help->close();
}

// The help keeps its place through the dialogs it goes over and back from:
// a desktop that frames a window shown anew where its content stood, or
// nudges it aside, leaves it where it stood after any number of them.
TEST_F(HelpTest, HelpKeepsItsPlaceThroughHandOvers)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "no desktop places the windows";
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    MenuCommand(form, "Help|Help")->trigger();
    QTextBrowser* page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    QPointer<QWidget> help = page->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs));
    // (Once the desktop has framed and placed it.)
    (void)QTest::qWaitFor([&] { return platform::FrameKnown(help) && !platform::AwaitsDesktopPlace(help); }, HangGuardMs);
    // In the screen's corner, clear of the dialog centred over the main
    // window where the screen has the room (a dialog the help would cover
    // or hide behind has it stand aside).
    help->move(help->screen()->availableGeometry().topLeft() + help->pos() - help->frameGeometry().topLeft());
    (void)QTest::qWaitFor([&] { return !platform::AwaitsDesktopPlace(help); }, HangGuardMs);
    QTest::qWait(300);
    const QPoint place = help->frameGeometry().topLeft();
    const auto near = [&](const char* when, int round) {
        if (!help)
            return ::testing::AssertionFailure() << "the help window is gone";
        const QPoint now = help->frameGeometry().topLeft();
        if ((now - place).manhattanLength() <= 2)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << when << " " << round << ": the help's frame at " << now.x() << ","
                                             << now.y() << ", was at " << place.x() << "," << place.y();
    };
    // A hand-over shows the help anew: the desktop frames it again, and on a
    // busy machine its report of the frame comes a while later.
    const auto settled = [&] {
        (void)QTest::qWaitFor(
            [&] { return !help || (platform::FrameKnown(help) && !platform::AwaitsDesktopPlace(help)); }, HangGuardMs);
        QTest::qWait(300);
    };
    for (int round = 1; round <= 5; ++round) {
        bool asked = false;
        bool handed = false;
        dialogs.Modal([&](QDialog& about) {
            asked = true;
            // (Modal as the dialog's own run makes it.)
            about.setWindowModality(Qt::ApplicationModal);
            ShowForInput(&about);
            handed = QTest::qWaitFor([&] { return help && help->parentWidget() == &about; }, HangGuardMs);
            settled();
            EXPECT_TRUE(handed) << "round " << round << ": the help did not go over the dialog";
            EXPECT_TRUE(near("over the dialog", round));
            about.hide();
            return int(platform::mrOk);
        });
        MenuCommand(form, "Help|About")->trigger();
        ASSERT_TRUE(asked);
        ASSERT_TRUE(handed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return help && help->parentWidget() == &form; }, HangGuardMs))
            << "round " << round << ": the help did not come back to the main window";
        settled();
        EXPECT_TRUE(near("back over the main window", round));
    }
    help->close();
}

// A large dialog opened while the help is open keeps the input, and the two
// do not cover one another, also as the user works in the dialog (a tiling
// desktop raises the window it gives the input to, whatever window belongs
// to it): where the screen has the room, the help stands beside the dialog;
// where it has none, the dialog stands in front (metacity keeps a window over
// the one it belongs to), and F1 in the dialog brings the help to the front.
TEST_F(HelpTest, ALargeDialogOpenedWhileTheHelpIsOpenLeavesItInSight)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "no desktop stacks the windows";
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    // The main window at the screen's left, narrow: the dialog centred over
    // it leaves the room on its right.
    const QRect area = form.screen()->availableGeometry();
    form.resize(form.minimumSizeHint().width(), form.height());
    form.move(area.topLeft());
    (void)QTest::qWaitFor([&] { return !platform::AwaitsDesktopPlace(&form); }, HangGuardMs);
    MenuCommand(form, "Help|Help")->trigger();
    QTextBrowser* page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    QPointer<QWidget> help = page->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs));
    (void)QTest::qWaitFor([&] { return platform::FrameKnown(help) && !platform::AwaitsDesktopPlace(help); }, HangGuardMs);
    bool asked = false;
    dialogs.Modal([&](QDialog& open) {
        asked = true;
        // (Modal as the dialog's own run makes it.)
        open.setWindowModality(Qt::ApplicationModal);
        ShowForInput(&open);
        (void)QTest::qWaitFor([&] { return help && help->parentWidget() == &open; }, HangGuardMs);
        // The dialog the user opened keeps the input as the help goes with it.
        if (QTest::qWaitFor([&] { return QApplication::activeWindow() == &open; }, HangGuardMs)) {
            QTest::qWait(500);
            EXPECT_EQ(QApplication::activeWindow(), &open) << "the help took the input from the dialog";
        }
        QRect helpFrame, dialogFrame, area;
        // Whether the screen leaves the help room beside the dialog for its
        // buttons and a page of some lines.
        const auto roomBeside = [&] {
            const qreal ratio = help->devicePixelRatioF();
            const QSize least(qRound(help->minimumSizeHint().width() * ratio),
                              qRound(std::max(help->minimumSizeHint().height(), help->fontMetrics().lineSpacing() * 16) *
                                     ratio));
            return std::max(dialogFrame.left() - area.left(), area.right() - dialogFrame.right()) >= least.width() ||
                   std::max(dialogFrame.top() - area.top(), area.bottom() - dialogFrame.bottom()) >= least.height();
        };
        // Beside the dialog, or, where the screen leaves it no room there,
        // behind the dialog.
        const auto inSight = [&] {
            if (!help || !help->isVisible())
                return false;
            helpFrame = InScreenPixels(*help).Frame;
            dialogFrame = InScreenPixels(open).Frame;
            area = InScreenPixels(open).Area;
            return !helpFrame.intersects(dialogFrame) || (!roomBeside() && StackedOver(open, *help).value_or(false));
        };
        // The user works in the dialog: the desktop gives it the input.
        for (int round = 1; round <= 2; ++round) {
            open.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&open, HangGuardMs));
            QTest::qWait(500);
            EXPECT_TRUE(inSight() || QTest::qWaitFor(inSight, HangGuardMs))
                << "round " << round << ": the help's frame " << Describe(helpFrame).toStdString()
                << " over the dialog's " << Describe(dialogFrame).toStdString();
        }
        // Behind the dialog, the help is F1 away: it comes to the front.
        if (help && helpFrame.intersects(dialogFrame)) {
            QTest::keyClick(open.focusWidget() ? open.focusWidget() : &open, Qt::Key_F1);
            const auto inFront = [&] { return help && StackedOver(*help, open).value_or(false); };
            EXPECT_TRUE(inFront() || QTest::qWaitFor(inFront, HangGuardMs)) << "F1 left the help behind the dialog";
        }
        open.hide();
        return int(platform::mrCancel);
    });
    MenuCommand(form, "File|Open Chart Image")->trigger();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(help);
    help->close();
}

// A question the program asks while the help is open stands over the help:
// the help goes with the dialogs that open, but not with a message box (over
// it, the help would hide the question the program waits on); it waits
// behind the box as the window it belongs to does.
TEST_F(HelpTest, AQuestionAskedWhileTheHelpIsOpenStandsOverIt)
{
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    MenuCommand(form, "Help|Help")->trigger();
    QTextBrowser* page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    QPointer<QWidget> help = page->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs));

    // Ctrl+O in the main window on unsaved work asks about it first, in the
    // program's own message box.
    form.ChartModified = true;   // as after a change
    // (The user goes back to the main window from the help, which took the input as it opened.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }, HangGuardMs));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, HangGuardMs));
    QString question;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        look.stop();
        question = box->text();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box, HangGuardMs));
        // (What the program does as a window shows runs from the event loop.)
        QTest::qWait(300);
        if (!help || !help->isVisible()) {
            ADD_FAILURE() << "the help window went as the question showed";
        } else if (help->parentWidget() == box || help->windowHandle()->transientParent() == box->windowHandle()) {
            ADD_FAILURE() << "the help window was handed to the question, which it then stands over";
        } else {
            EXPECT_EQ(help->parentWidget(), &form);
            // (Where the windows are on an X server, as its window manager stacked them.)
            const auto over = [&] { return !help || StackedOver(*box, *help).value_or(true); };
            EXPECT_TRUE(over() || QTest::qWaitFor(over, HangGuardMs)) << "the question is under the help";
        }
        // Cancel: the question goes, and nothing opens.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    look.start();
    platform::SetDialogResponder(nullptr);   // the real message box
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    platform::SetDialogResponder(&dialogs);
    look.stop();
    EXPECT_TRUE(question.startsWith("Save changes to")) << question.toStdString();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parentWidget(), &form);
    help->close();
}

// F1 in a question the program waits on ("Large Image Loaded", a message
// box) opens the help of the command that asked it, given by its key, and
// leaves the question in front with the input: the help stands beside it,
// or behind it where the screen leaves no room, whether the help shows anew
// or shows already over the main window.
TEST_F(HelpTest, F1InAQuestionOpensItsCommandsHelpAndLeavesTheQuestionInFront)
{
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    // A picture larger than a chart is made from, offered on the clipboard
    // and kept in a file.
    platform::Bitmap large(1200, 900);
    large.Fill(form.Catalogue.RangeThreads.at(0).Colour);
    ASSERT_TRUE(platform::ClipboardSetBitmap(large));
    const QString file = folder.file("large.png");
    ASSERT_TRUE(large.Image().save(file));
    // The questions shown as the program shows them, each waited on in an
    // event loop of its own; the files named by the script.
    platform::SetDialogResponder(nullptr);
    platform::DialogResponder* real = &platform::Dialogs();
    struct RealQuestions : ScriptedResponder {
        platform::DialogResponder* Real = nullptr;
        int MessageBox(const QString& text, const QString& caption, unsigned flags) override
        {
            return Real->MessageBox(text, caption, flags);
        }
        int ShowModal(QDialog& dialog) override
        {
            // The start window: the user takes its paste choice.
            if (auto* wizard = dynamic_cast<TWizardForm*>(&dialog)) {
                wizard->PasteImageButton->click();
                return wizard->result();
            }
            return Real->ShowModal(dialog);
        }
    };
    const auto putBack = qScopeGuard([this] { platform::SetDialogResponder(&dialogs); });
    const struct {
        Qt::Key Key;   // with Ctrl
        const char* Question;   // its title, or the start of its text
        const char* Page;
        bool Unsaved;   // the chart changed: the command asks to save it first
        bool Wizard = false;   // chosen in the start window ("Paste an Image") instead
    } cases[] = {
        {Qt::Key_V, "Large Image Loaded", "index.html#paste", false},
        {Qt::Key_O, "Large Image Loaded", "index.html#open", false},
        {Qt::Key_N, "Save changes to", "index.html#new", true},
        {Qt::Key_V, "Large Image Loaded", "index.html#paste", false, true},
    };
    for (const bool helpShown : {false, true}) {
        for (const auto& c : cases) {
            const QString at = QString("%1, %2, the help %3")
                                   .arg(c.Wizard ? QString("the start window's Paste an Image")
                                                 : "Ctrl+" + QKeySequence(c.Key).toString(),
                                        c.Question,
                                        helpShown ? "shown already" : "not shown yet");
            SCOPED_TRACE(at.toStdString());
            if (helpShown) {
                MenuCommand(form, "Help|Quick Start Tutorial")->trigger();
                ASSERT_NE(ShownHelpPage(), nullptr);
                QWidget* help = ShownHelpPage()->window();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs));
                // (The user goes back to the main window from the help, which took the input as it opened.)
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }, HangGuardMs));
            }
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, HangGuardMs));
            form.ChartModified = c.Unsaved;
            RealQuestions script;
            script.Real = real;
            // The program's own open dialogue, in which the user names the picture.
            form.SystemDialogues = false;
            QPointer<QWidget> named;
            bool asked = false;
            QTimer look;
            look.setInterval(20);
            QObject::connect(&look, &QTimer::timeout, [&] {
                QWidget* question = QApplication::activeModalWidget();
                if (auto* open = dynamic_cast<TOpenImageDialogueForm*>(question); open && named != open) {
                    named = open;
                    ShowForInput(open);
                    TypeInto(open->DirectoryEdit, QFileInfo(file).absolutePath());
                    PressEnter(open->DirectoryEdit);
                    TypeInto(open->FileName, QFileInfo(file).fileName());
                    PressEnter(open->FileName);
                    return;
                }
                const auto* box = qobject_cast<QMessageBox*>(question);
                if (!question || !question->isVisible() ||
                    !(question->windowTitle() == c.Question || (box && box->text().startsWith(c.Question))))
                    return;
                look.stop();
                asked = true;
                // The question answers the keyboard still: Escape cancels it.
                const QPointer<QWidget> asking = question;
                const auto answer = qScopeGuard([&asking] {
                    if (asking)
                        QTest::keyClick(asking->focusWidget() ? asking->focusWidget() : asking.data(), Qt::Key_Escape);
                });
                ASSERT_TRUE(QTest::qWaitForWindowExposed(question, HangGuardMs));
                EXPECT_TRUE(QTest::qWaitForWindowActive(question, HangGuardMs));
                QWidget* focus = question->focusWidget();
                ASSERT_NE(focus, nullptr);
                QTest::keyClick(focus, Qt::Key_F1);
                QTextBrowser* page = ShownHelpPage();
                ASSERT_NE(page, nullptr) << "F1 opened no help";
                QWidget* help = page->window();
                EXPECT_EQ((page->source().fileName() + "#" + page->source().fragment()).toStdString(), c.Page);
                EXPECT_TRUE(QTest::qWaitForWindowExposed(help, HangGuardMs));
                // (Once the desktop has placed and stacked it.)
                (void)QTest::qWaitFor([&] { return platform::FrameKnown(help) && !platform::AwaitsDesktopPlace(help); },
                                      HangGuardMs);
                QTest::qWait(700);
                EXPECT_EQ(QApplication::activeWindow(), question) << "the help took the input from the question";
                EXPECT_EQ(question->focusWidget(), focus);
                // Beside the question, or beneath it.
                QRect helpFrame, questionFrame;
                const auto clear = [&] {
                    helpFrame = InScreenPixels(*help).Frame;
                    questionFrame = InScreenPixels(*question).Frame;
                    return !helpFrame.intersects(questionFrame) || StackedOver(*question, *help).value_or(true);
                };
                EXPECT_TRUE(clear() || QTest::qWaitFor(clear, HangGuardMs))
                    << "the help's frame " << Describe(helpFrame).toStdString() << " over the question's "
                    << Describe(questionFrame).toStdString();
            });
            look.start();
            if (c.Wizard) {
                // As the window first comes up with the start window on.
                form.OpeningWizard = true;
                form.FormActivateAttached = true;
                form.FormActivate();
            } else {
                QTest::keyClick(&form, c.Key, Qt::ControlModifier);
            }
            look.stop();
            EXPECT_TRUE(asked) << "no question";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question is still open";
            if (QTextBrowser* page = ShownHelpPage())
                page->window()->close();
            QCoreApplication::processEvents();
        }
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
    // An item without help of its own: the help of the menu it is in.
    const std::pair<QMenu*, QAction*> items[] = {{form.SettingsMenu, form.ReloadBackgroundFabricDefinitions1},
                                                 {form.FabricColour, form.SelectFabricColour1}};
    for (const auto& [menu, item] : items) {
        opened.clear();
        menu->setActiveAction(item);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &key);
        ASSERT_EQ(opened.size(), 1) << item->text().toStdString();
        EXPECT_EQ(Page(0), "index.html#settings") << item->text().toStdString();
    }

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

// F1 in a dialog without help of its own opens the help where it describes
// the command that opened the dialog, not the main window's help: once the
// dialog has the keyboard, and pressed as the dialog shows, before the desktop
// has given it the keyboard (i3 does a moment later): the key then comes to
// the main window beneath.
TEST_F(HelpTest, F1InADialogWithoutHelpOfItsOwnOpensItsCommandsSection)
{
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    TPlanForm& form = *mainWindow;
    const struct {
        const char* Command;
        const char* Page;
    } cases[] = {{"Settings|Default Settings", "index.html#settings"},
                 {"File|New", "index.html#new"},
                 {"Help|About", "index.html#help"}};
    for (const bool keyboardGiven : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(keyboardGiven ? "the dialog has the keyboard" : "the main window has the keyboard still");
            QString shown;
            dialogs.Modal([&](QDialog& dialog) {
                dialog.setAttribute(Qt::WA_ShowModal, true);   // shown as the modal run shows it
                ShowForInput(&dialog);
                if (keyboardGiven)
                    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, HangGuardMs));
                else
                    QApplication::setActiveWindow(&form);
                QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_F1);
                if (QTextBrowser* page = ShownHelpPage()) {
                    shown = page->source().fileName() + "#" + page->source().fragment();
                    page->window()->close();
                }
                dialog.hide();
                return int(platform::mrCancel);
            });
            QAction* command = MenuCommand(form, c.Command);
            ASSERT_NE(command, nullptr) << c.Command;
            command->trigger();
            EXPECT_EQ(shown.toStdString(), c.Page) << c.Command;
        }
    }
}

// Back and Forward through links within a page show the section each link
// led to, as following it did, not the link last followed.
TEST_F(HelpTest, BackAndForwardShowTheSectionALinkLedTo)
{
    ASSERT_NO_FATAL_FAILURE(ShowMainWindowWithHelp());
    MenuCommand(*mainWindow, "Help|Help")->trigger();
    QTextBrowser* page = ShownHelpPage();
    ASSERT_NE(page, nullptr);
    QWidget* window = page->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, HangGuardMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, HangGuardMs));
    // The index's link to the floss ranges, clicked.
    QTextCursor link = page->document()->find("floss ranges");
    ASSERT_FALSE(link.isNull());
    link.setPosition(link.selectionStart() + 3);
    const QPoint at = page->cursorRect(link).center();
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(page->source().fragment(), "floss");
    EXPECT_TRUE(AnchorAtTop(page, "floss"));
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(page->source().fragment(), "start");
    QTest::keyClick(window, Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(page->source().fragment(), "floss");
    EXPECT_TRUE(AnchorAtTop(page, "floss")) << page->verticalScrollBar()->value();
    window->close();
}
