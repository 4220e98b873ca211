// The main window's help: help context numbers and F1, the Help menu, the
// opening wizard at the first activation and the hidden support mail.
#include "app/ChartSettings.h"
#include "app/EventHook.h"
#include "app/HelpPages.h"
#include "app/StitchForm.h"
#include "app/Wizard.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/HelpWindow.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The date of this build, as the About box shows it.
const QString ProgramDate = "25 July 2020";

const char* const HelpContextProperty = "HelpContext";

// The help context of a control, or of the nearest container that has one.
int HelpContextOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const int context = widget->property(HelpContextProperty).toInt();
        if (context > 0)
            return context;
    }
    return 10001;
}

// The help context of a menu of `menu`'s, or of `menu` itself, or of
// a menu it sits in; 0 where `target` is not under `menu`.
int MenuHelpContext(QMenu* menu, const QMenu* target)
{
    const int own = menu->menuAction()->data().toInt();
    if (menu == target)
        return own > 0 ? own : -1;
    for (QAction* a : menu->actions())
        if (a->menu())
            if (const int found = MenuHelpContext(a->menu(), target); found != 0)
                return found > 0 ? found : (own > 0 ? own : -1);
    return 0;
}

} // namespace

void TPlanForm::InstallHelpCommands()
{
    HelpContents = new QAction("Help", HelpMenu);
    HelpContents->setData(10137);
    QuickStartTutorial1 = new QAction("Quick Start Tutorial", HelpMenu);
    QuickStartTutorial1->setData(10138);
    TechnicalSupportItem = new QAction("Technical Support", HelpMenu);
    TechnicalSupportItem->setStatusTip("E-mail Technical support with a problem.");
    TechnicalSupportItem->setVisible(false);
    HelpMenu->insertActions(About1, {HelpContents, QuickStartTutorial1, TechnicalSupportItem});
    connect(HelpContents, &QAction::triggered, this, &TPlanForm::HelpContentsClick);
    connect(QuickStartTutorial1, &QAction::triggered, this, &TPlanForm::QuickStartTutorial1Click);
    connect(TechnicalSupportItem, &QAction::triggered, this, &TPlanForm::TechnicalSupportClick);

    FileMenu->menuAction()->setData(10100);
    EditMenu->menuAction()->setData(10110);
    ImageInfoMenu->menuAction()->setData(10120);
    HelpMenu->menuAction()->setData(10137);
    const std::pair<QWidget*, int> controls[] = {{this, 10001},
                                                 {ChartPictureBox, 10002},
                                                 {PageIndexPictureBox, 10003},
                                                 {ImageInformationGroup, 10004},
                                                 {PictureInformationGroup, 10005},
                                                 {ChartInformationGroup, 10006}};
    for (const auto& [widget, context] : controls)
        widget->setProperty(HelpContextProperty, context);

    // F1 over the window asks for the help of the control with the focus; F1
    // in an open menu for the help of the highlighted item, or of the menu
    // it is in where it has none of its own. In a dialog without help of its
    // own, F1 asks for the help of its control with the focus.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { FormHelp(HelpContextOf(QApplication::focusWidget())); });
    platform::InstallHelpKeyInDialogs([form = QPointer<TPlanForm>(this)](QWidget* focus) {
        if (form)
            form->FormHelp(HelpContextOf(focus));
    });
    // A dialog without help of its own is described where the help describes
    // the command that opened it: the help context of the menu item chosen
    // (from its menu or by its key) goes to the dialogs that show while that
    // command runs, until it returns: those it shows in turn, and those after
    // a wait of its own (a picture read from another program). (A menu tells
    // of its item's choice before the item's own command runs; an item tells
    // the window its command has run after the command's own connection.)
    auto command = std::make_shared<int>(0);
    const auto follow = [this, command](QMenu* menu) {
        if (!menu->property("FollowedForHelp").toBool()) {
            menu->setProperty("FollowedForHelp", true);
            connect(menu, &QMenu::triggered, this, [command](QAction* item) {
                // (A window of its own help, the image editor's, keeps it.)
                const int context = item->data().toInt();
                *command = HelpPageForContext(context).isEmpty() ? 0 : context;
            });
        }
        // (Items added since the menu was followed too.)
        for (QAction* item : menu->actions())
            if (!item->menu() && !item->property("EndsForHelp").toBool()) {
                item->setProperty("EndsForHelp", true);
                connect(item, &QAction::triggered, this, [command] { *command = 0; });
            }
    };
    const std::function<void(QMenu*)> followAll = [&follow, &followAll](QMenu* menu) {
        follow(menu);
        for (QAction* a : menu->actions())
            if (a->menu())
                followAll(a->menu());
    };
    for (QAction* top : menuBar()->actions())
        if (top->menu())
            followAll(top->menu());
    auto* hook = new EventHook(this, [this, command, follow](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                // (A submenu added to the window's menus later.)
                for (QAction* top : menuBar()->actions())
                    if (top->menu() && MenuHelpContext(top->menu(), menu) != 0)
                        follow(menu);
            } else if (*command > 0 && widget->isWindow() && qobject_cast<QDialog*>(widget) &&
                       !dynamic_cast<platform::HelpWindow*>(widget) &&
                       widget->property(HelpContextProperty).toInt() <= 0) {
                widget->setProperty(HelpContextProperty, *command);
            }
        }
        // The first showing counts as the first activation too: without a
        // window manager the window is never activated.
        const bool activated = event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
        if (activated && watched == this && FormActivateAttached) {
            // After the event has been handled, so the wizard opens over a shown window.
            QTimer::singleShot(0, this, &TPlanForm::FormActivate);
            return false;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                // (Menus added to the window's menus later are its menus too.)
                int inMenus = 0;
                for (QAction* top : menuBar()->actions())
                    if (top->menu() && inMenus == 0)
                        inMenus = MenuHelpContext(top->menu(), menu);
                if (inMenus == 0)
                    return false;
                if (QAction* item = menu->activeAction()) {
                    const int own = item->data().toInt();
                    FormHelp(own > 0 ? own : inMenus > 0 ? inMenus : HelpContextOf(this));
                }
                return true;
            }
        }
        return false;
    });
    // (The application's events: the window's own and those of its menus,
    // submenus added later among them.)
    hook->Watch(qApp);
}

void TPlanForm::FormActivate()
{
    if (!FormActivateAttached)
        return;
    // The wizard runs at most once per run of the program.
    FormActivateAttached = false;
    if (!OpeningWizard)
        return;
    TWizardForm wizard(this);
    if (!platform::ClipboardHasBitmap())
        wizard.HidePasteChoice();
    platform::ShowModal(wizard);
    OpeningWizard = wizard.ShowOnStartupCheckBox->isChecked();
    {
        platform::IniFile ini(platform::SettingsFilePath());
        ChartSettings::WriteOpeningWizard(ini, OpeningWizard);
    }
    // A choice runs as its menu command: the windows and questions it shows
    // are then described where the help describes that command (F1).
    QAction* command = nullptr;
    switch (wizard.Choice) {
    case 0: command = New1; break;
    case 1: command = OpenChartImageItem; break;
    case 2: command = OpenProjectFileItem; break;
    case 4:
        EditMenuPopup();   // (Paste's state, as the Edit menu sets it as it opens)
        command = PasteChartImageItem;
        break;
    default: break;
    }
    if (command)
        command->trigger();
}

bool TPlanForm::FormHelp(int32_t context)
{
    const QString page = HelpPageForContext(context);
    if (!page.isEmpty())
        OpenHelpPage(page);
    return false;
}

void TPlanForm::HelpContentsClick()
{
    OpenHelpPage("index.html#start");
}

void TPlanForm::QuickStartTutorial1Click()
{
    OpenHelpPage("tutorial.html#start");
}

void TPlanForm::TechnicalSupportClick()
{
    const QString subject = "Technical Support Request, Varnocombery Program Date " + ProgramDate;
    const QString body = "Dear Chart Creator support team,\n\n"
                         "<Problem description goes here. Please describe it as fully as possible and attach a copy "
                         "of the .bsb project file that shows this up.>\n\nKind Regards,\n\n\n\n";
    const QString mail = "mailto:?subject=" + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
                         "&body=" + QString::fromLatin1(QUrl::toPercentEncoding(body));
    if (!platform::OpenDocument(mail))
        throw std::runtime_error("Sorry, problems sending mail");
}
