// A user at the keyboard of the installed program, for the install test
// (tests/install/installed_program.sh): loaded into the installed
// ChartCreator by LD_PRELOAD, it starts with the application object and goes
// through the program's real windows as a user does, finding each control by
// the caption the user reads and clicking it or typing into it. It links Qt
// alone, none of the program's own code: the program under test is the
// installed binary as it is.
//
// CHART_DRIVER_RUN chooses the session:
//   first  - the opening wizard: "Show This Window on Startup" cleared, "Open
//            a Chart Image"; the picture CHART_DRIVER_PICTURE opened and
//            converted; a fabric colour added in Select Fabric Colour; the
//            project saved as CHART_DRIVER_PROJECT; Exit.
//   second - no opening wizard; Select Fabric Colour lists the colour added
//            before; Exit.
// Each step and each window shown is written to CHART_DRIVER_REPORT, a
// fault as a line starting "fault:", the end as "done".
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace {

// The fabric colour the first session adds and the second finds.
const QString AddedNumber = QStringLiteral("IT-77");
const QString AddedName = QStringLiteral("Installed Test Linen");

void Report(const QString& line)
{
    QFile file(qEnvironmentVariable("CHART_DRIVER_REPORT"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + "\n");
}

QString Plain(QString caption) { return caption.remove(QLatin1Char('&')); }

QString ClassName(const QObject* o) { return QString::fromLatin1(o->metaObject()->className()); }

QWidget* ShownWindow(const QString& className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && ClassName(w) == className)
            return w;
    return nullptr;
}

template <typename T> T* WithText(QWidget* window, const QString& text)
{
    for (T* child : window->findChildren<T*>())
        if (child->isVisible() && Plain(child->text()) == text)
            return child;
    return nullptr;
}

// The box the user types into beside a caption: the nearest line edit to its
// right on the caption's line. Of several captions with the same text, the
// rightmost.
// The box right of the caption; of several captions alike, the nearest one
// below `below` where it is given, else the rightmost (a window folded into a
// narrow screen stacks its panels: the rightmost caption is then another
// panel's).
QLineEdit* BoxBeside(QWidget* window, const QString& caption, const QWidget* below = nullptr)
{
    QLabel* label = nullptr;
    const int top = below ? below->mapTo(window, QPoint()).y() : 0;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || Plain(l->text()).trimmed() != caption)
            continue;
        const QPoint at = l->mapTo(window, QPoint());
        if (below ? at.y() >= top && (!label || at.y() < label->mapTo(window, QPoint()).y())
                  : !label || at.x() > label->mapTo(window, QPoint()).x())
            label = l;
    }
    if (!label)
        return nullptr;
    const QRect at(label->mapTo(window, QPoint()), label->size());
    QLineEdit* box = nullptr;
    int nearest = 0;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        const QRect r(e->mapTo(window, QPoint()), e->size());
        if (!e->isVisible() || r.left() < at.right() || std::abs(r.center().y() - at.center().y()) > r.height())
            continue;
        const int distance = r.left() - at.right();
        if (!box || distance < nearest) {
            box = e;
            nearest = distance;
        }
    }
    return box;
}

void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

QAction* MenuItem(QMainWindow* window, const QString& caption)
{
    for (QAction* action : window->findChildren<QAction*>())
        if (Plain(action->text()) == caption)
            return action;
    return nullptr;
}

// One step: it waits until `ready` holds, then `act` runs from the event
// loop, where a window it opens runs its own loop while the next steps go on.
struct Step {
    QString What;
    std::function<bool()> Ready;
    std::function<void()> Act;
};

class Driver : public QObject {
public:
    explicit Driver(std::vector<Step> steps) : steps_(std::move(steps))
    {
        connect(&tick_, &QTimer::timeout, this, &Driver::Tick);
        tick_.start(50);
    }

private:
    void Tick()
    {
        NoteWindows();
        if (next_ >= steps_.size())
            return;
        Step& step = steps_[next_];
        if (!step.Ready())
            return;
        Report("step: " + step.What);
        ++next_;
        // Run from the event loop, not from this tick: a window it opens
        // runs its own loop, in which the ticks go on.
        QTimer::singleShot(0, this, step.Act);
    }

    // Every window the user meets is written down; a message box nobody
    // waited for is a fault, answered with its default button.
    void NoteWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || seen_.contains(w))
                continue;
            seen_.insert(w);
            Report("shown: " + ClassName(w) + " \"" + w->windowTitle() + "\"");
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                Report("fault: message \"" + box->text().simplified() + "\"");
                QPointer<QMessageBox> shown(box);
                QTimer::singleShot(0, this, [shown] {
                    if (shown && shown->defaultButton())
                        shown->defaultButton()->click();
                    else if (shown)
                        shown->reject();
                });
            }
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer tick_;
    QSet<QWidget*> seen_;
};

QMainWindow* MainWindow() { return qobject_cast<QMainWindow*>(ShownWindow("TPlanForm")); }

bool Active(const QString& className)
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->inherits(className.toLatin1().constData()) && w->isVisible();
}

// The main window with no dialog over it.
bool MainWindowFree() { return MainWindow() && !QApplication::activeModalWidget(); }

// The menu command chosen as a user chooses it.
void Choose(const QString& caption)
{
    QAction* item = MainWindow() ? MenuItem(MainWindow(), caption) : nullptr;
    if (!item || !item->isEnabled()) {
        Report("fault: no menu command \"" + caption + "\"");
        return;
    }
    item->trigger();
}

void Fault(const QString& what) { Report("fault: " + what); }

std::vector<Step> FirstSession()
{
    const QString picture = qEnvironmentVariable("CHART_DRIVER_PICTURE");
    const QString project = qEnvironmentVariable("CHART_DRIVER_PROJECT");
    return {
        {"the opening wizard: shown no more, open a chart image", [] { return Active("TWizardForm"); },
         [] {
             QWidget* wizard = QApplication::activeModalWidget();
             auto* again = WithText<QAbstractButton>(wizard, "Show This Window on Startup");
             auto* open = WithText<QAbstractButton>(wizard, "Open a Chart Image");
             if (!again || !open)
                 return Fault("the wizard's choices are missing");
             if (again->isChecked())
                 Click(again);
             Click(open);
         }},
        {"the picture typed into the open dialogue", [] { return Active("TOpenDialogueForm"); },
         [picture] {
             QWidget* dialogue = QApplication::activeModalWidget();
             QLineEdit* name = BoxBeside(dialogue, "File Name");
             if (!name)
                 return Fault("the open dialogue has no file name box");
             Type(name, picture);
             QTest::keyClick(name, Qt::Key_Return);
         }},
        {"the conversion accepted", [] { return Active("TThreadConversionForm"); },
         [] {
             auto* ok = WithText<QAbstractButton>(QApplication::activeModalWidget(), "OK");
             if (!ok)
                 return Fault("the conversion dialog has no OK");
             Click(ok);
         }},
        {"Select Fabric Colour", MainWindowFree,
         [] { Choose("Select Fabric Colour"); }},
        {"a fabric colour added", [] { return Active("TFabricSelectionForm"); },
         [] {
             QWidget* dialog = QApplication::activeModalWidget();
             QLineEdit* number = BoxBeside(dialog, "New Colour Number (Optional)");
             QLineEdit* name = BoxBeside(dialog, "New Colour Name (Useful)");
             QLineEdit* red = BoxBeside(dialog, "R", name);
             QLineEdit* green = BoxBeside(dialog, "G", name);
             QLineEdit* blue = BoxBeside(dialog, "B", name);
             auto* add = WithText<QAbstractButton>(dialog, "Add Colour");
             if (!number || !name || !red || !green || !blue || !add)
                 return Fault("the fabric dialog's new colour boxes are missing");
             Type(number, AddedNumber);
             Type(name, AddedName);
             Type(red, "201");
             Type(green, "187");
             Type(blue, "150");
             Click(add);
         }},
        {"Save Project File", MainWindowFree,
         [] { Choose("Save Project File"); }},
        {"the project's name typed into the save dialog",
         [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [project] {
             auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
             auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
             if (!name)
                 return Fault("the save dialog has no file name box");
             Type(name, project);
             QTest::keyClick(name, Qt::Key_Return);
         }},
        {"Exit", [project] { return MainWindowFree() && QFile::exists(project); },
         [] { Choose("Exit"); }},
    };
}

std::vector<Step> SecondSession()
{
    auto wizardSeen = std::make_shared<bool>(false);
    auto ticks = std::make_shared<int>(0);
    return {
        // The wizard opens when the main window is first activated: it would
        // be up once the window is active and a few rounds of the event loop
        // have gone by. (On an X server without a window manager the window
        // may never be activated: the driver goes on after a while.)
        {"the main window shown, no opening wizard",
         [wizardSeen, ticks] {
             *wizardSeen = *wizardSeen || ShownWindow("TWizardForm");
             if (!MainWindow())
                 return false;
             ++*ticks;
             return (MainWindow()->isActiveWindow() && *ticks > 20) || *ticks > 200;
         },
         [wizardSeen] {
             if (*wizardSeen || ShownWindow("TWizardForm"))
                 Fault("the opening wizard showed again");
             Choose("Select Fabric Colour");
         }},
        {"the added fabric colour listed", [] { return Active("TFabricSelectionForm"); },
         [] {
             QWidget* dialog = QApplication::activeModalWidget();
             bool listed = false;
             for (QListWidget* list : dialog->findChildren<QListWidget*>())
                 listed = listed || !list->findItems(AddedName, Qt::MatchContains).isEmpty();
             if (!listed)
                 Fault("Select Fabric Colour does not list " + AddedName);
             auto* cancel = WithText<QAbstractButton>(dialog, "Cancel");
             if (cancel)
                 Click(cancel);
             else
                 qobject_cast<QDialog*>(dialog)->reject();
         }},
        {"Exit", MainWindowFree, [] { Choose("Exit"); }},
    };
}

void StartDriver()
{
    const QString run = qEnvironmentVariable("CHART_DRIVER_RUN");
    if (run != "first" && run != "second")
        return;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Report("done"); });
    // The program's window is made after the application object: the driver
    // starts once the event loop runs.
    QTimer::singleShot(0, qApp, [run] { new Driver(run == "first" ? FirstSession() : SecondSession()); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
