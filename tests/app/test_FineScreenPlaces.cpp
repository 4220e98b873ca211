// Where the program keeps its windows under a window manager, in the screen's
// own pixels: when the desktop moves them at another program's request, where
// a dialog opens over a window the desktop has yet to place, and when the user
// restores a window the program opened maximised.
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "editor/view/ImageEditor.h"
#include "platform/LongWork.h"
#include "platform/WindowPlacement.h"
#include "tests/support/DescribeControl.h"
#include "tests/support/HangGuard.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Waits until the window's place and size have held still a moment.
void WaitUntilStill(const QWidget& window)
{
    QRect last = InScreenPixels(window).Frame;
    for (int still = 0, wait = 0; still < 6 && wait < 100; ++wait) {
        QTest::qWait(50);
        const QRect now = InScreenPixels(window).Frame;
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

// Shows a window two thirds as large as the screen's room, for dialogs to
// open over, and waits until the desktop has placed it.
void ShowOwner(QDialog& owner)
{
    new QLabel("Chart Creator", &owner);
    const QRect area = owner.screen()->availableGeometry();
    owner.resize(area.width() * 2 / 3, area.height() * 2 / 3);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, HangGuardMs));
    WaitUntilStill(owner);
}

// What is wrong with a window the program opened maximised, as the user
// restores it: the desktop offers no restore, or the restored window keeps
// the maximised size or reaches past the screen's room.
QStringList RestoreFaults(QWidget& window)
{
    if (!QTest::qWaitForWindowExposed(&window, HangGuardMs))
        return {"never shown"};
    // A desktop that offers no maximise for the window (jwm, for a dialog):
    // the window fills the screen's room itself, its frame the room's size.
    if (QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }, HangGuardMs) &&
        !OffersMaximise(window)) {
        // (A scaled desktop may leave a pixel or two of the room that no place
        // and size in points fill: at 200 % a title bar of 27 pixels puts the
        // frame's top a pixel below the room's.)
        const qreal ratio = window.devicePixelRatio();
        const int slack = ratio == 1 ? 0 : int(std::ceil(ratio));
        const auto fills = [&] {
            const ScreenPixels pixels = InScreenPixels(window);
            return pixels.Area.contains(pixels.Frame) && pixels.Area.width() - pixels.Frame.width() <= slack &&
                   pixels.Area.height() - pixels.Frame.height() <= slack;
        };
        if (!QTest::qWaitFor(fills, HangGuardMs)) {
            const ScreenPixels pixels = InScreenPixels(window);
            return {"the desktop offers no maximise, and the window's frame " + Describe(pixels.Frame) +
                    " does not fill the screen's room " + Describe(pixels.Area)};
        }
        return {};
    }
    if (!QTest::qWaitFor([&] { return window.isMaximized() && !window.windowHandle()->frameMargins().isNull(); }, HangGuardMs))
        return {"not shown maximised"};
    WaitUntilStill(window);
    const ScreenPixels maximised = InScreenPixels(window);
    QStringList faults;
    if (!OffersMaximise(window))
        faults << "the desktop offers no maximise or restore";
    AskToRestore(window);
    if (!QTest::qWaitFor([&] { return !window.isMaximized(); }, HangGuardMs))
        return faults << "still maximised when restored";
    // The program looks a moment later (later on a busy machine) at where
    // the desktop restored it, and the desktop answers the program.
    const auto lookedAtAndStill = [&window] {
        (void)QTest::qWaitFor([&] { return platform::RestoreLookedAt(&window); }, HangGuardMs);
        WaitUntilStill(window);
    };
    lookedAtAndStill();
    const ScreenPixels restored = InScreenPixels(window);
    if (restored.Window.size() == maximised.Window.size())
        faults << "restored at its maximised size " + Describe(restored.Window);
    // It shows its content (a mock-up its whole picture) as far as the room for it allows.
    const qreal ratio = window.devicePixelRatio();
    const QSize frame = restored.Frame.size() - restored.Window.size();
    const QSize room = (restored.Area.size() - frame) / ratio;
    // (A desktop scaled by a fraction rounds the frame and the room each its own way.)
    const int rounding = ratio == std::floor(ratio) ? 2 : 4;
    const QSize content = window.sizeHint().boundedTo(room) - QSize(rounding, rounding);
    if (window.width() < content.width() || window.height() < content.height())
        faults << QString("restored at %1x%2, smaller than its content %3x%4 where the screen has room")
                      .arg(window.width())
                      .arg(window.height())
                      .arg(window.sizeHint().width())
                      .arg(window.sizeHint().height());
    if (!restored.Area.contains(restored.Frame))
        faults << "restored with its frame " + Describe(restored.Frame) + " past the screen's room " +
                      Describe(restored.Area);
    // The user makes it smaller and drags it partly past the screen's edge,
    // then maximises it and restores it again: it comes back at the user's
    // size, brought inside the screen at most.
    const QSize own = restored.Window.size() / 2;
    const QPoint past = restored.Area.bottomRight() - QPoint(own.width() * 3 / 4, own.height() * 3 / 4);
    AskToPlace(window, past, own);
    const auto near = [rounding](QSize a, QSize b) {
        return std::abs(a.width() - b.width()) <= rounding && std::abs(a.height() - b.height()) <= rounding;
    };
    if (!QTest::qWaitFor([&] { return near(InScreenPixels(window).Window.size(), own); }, HangGuardMs))
        return faults << "not given the user's size " + Describe(QRect(past, own)) + " but " +
                             Describe(InScreenPixels(window).Window);
    WaitUntilStill(window);
    AskToMaximise(window, true);
    if (!QTest::qWaitFor([&] { return window.isMaximized(); }, HangGuardMs))
        return faults << "not maximised again";
    WaitUntilStill(window);
    AskToRestore(window);
    if (!QTest::qWaitFor([&] { return !window.isMaximized(); }, HangGuardMs))
        return faults << "still maximised when restored again";
    lookedAtAndStill();
    const ScreenPixels again = InScreenPixels(window);
    if (!near(again.Window.size(), own))
        faults << "restored again at " + Describe(again.Window) + ", not at the user's size " + Describe(QRect(past, own));
    return faults;
}

// Runs a command of the main window's menus, as its menu opens.
void RunMenuCommand(TPlanForm& form, const QString& menu, const QString& item)
{
    for (QAction* top : form.menuBar()->actions())
        if (top->text().remove('&') == menu && top->menu()) {
            emit top->menu()->aboutToShow();
            for (QAction* a : top->menu()->actions())
                if (a->text().remove('&') == item) {
                    ASSERT_TRUE(a->isEnabled()) << item.toStdString();
                    a->trigger();
                    return;
                }
        }
    ADD_FAILURE() << "no " << menu.toStdString() << "|" << item.toStdString();
}

// Opens a photograph of `width` x `height` as the window's chart through the
// system's open dialog, converted with the conversion dialog's OK; the
// photograph's file.
QString OpenConvertedPhotograph(TPlanForm& form, ScriptedResponder& dialogs, const TempAppFolder& folder, int width,
                                int height)
{
    const QString path = folder.file("photograph.png");
    Photo(width, height).Image().save(path);
    dialogs.OpenFile(path);
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TThreadConversionForm&>(d).OKButton->click();
        return d.result();
    });
    form.SystemDialogues = true;
    form.OpenChartImageClick();
    form.SystemDialogues = false;
    return path;
}

// A way the user opens a window the program shows maximised: a command of
// the main window's menus, and what the user does in the window it opens
// first, where the maximised one opens from that (none where the command
// opens it).
struct MaximisedRoad {
    const char* Name;
    const char* Menu;
    const char* Item;
    std::function<int(QDialog&)> Through;
};

const MaximisedRoad maximisedRoads[] = {
    {"Image Info|Full Size Mock-up Preview", "Image Info", "Full Size Mock-up Preview", nullptr},
    {"Mock-up of the conversion dialog", "Edit", "Convert Picture to Thread Colours",
     [](QDialog& d) {
         QTest::mouseClick(dynamic_cast<TThreadConversionForm&>(d).MockupButton, Qt::LeftButton);
         return int(platform::mrCancel);
     }},
    {"Edit|Image Editor", "Edit", "Image Editor", nullptr},
    {"Full Size Mock-up Preview of the Image Editor", "Edit", "Image Editor",
     [](QDialog& d) {
         d.setAttribute(Qt::WA_ShowModal, true);
         d.show();
         dynamic_cast<TImageEditorForm&>(d).MenuItem("Mockup1")->trigger();
         d.hide();
         return int(platform::mrCancel);
     }},
};

// Opens the road's maximised window, for `inspect`.
void Open(const MaximisedRoad& road, TPlanForm& form, ScriptedResponder& dialogs,
          const std::function<int(QDialog&)>& inspect)
{
    if (road.Through)
        dialogs.Modal(road.Through);
    dialogs.Modal(inspect);
    RunMenuCommand(form, road.Menu, road.Item);
}

}   // namespace


TEST(FineScreenPlaces, AWindowMovedAtAnotherProgramsRequestKeepsItsWholeFrameOnTheScreen)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    QWidget window;
    auto* caption = new QLabel("The Image below has been loaded:", &window);
    caption->move(8, 8);
    const QRect area = window.screen()->availableGeometry();
    window.resize(area.size() * 3 / 4);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, HangGuardMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }, HangGuardMs));
    const ScreenPixels placed = InScreenPixels(window);
    ASSERT_FALSE(placed.Area.isEmpty());
    // Asked to the lower right, past the area's edges, and to a place that
    // keeps only the window's left and top borders inside.
    const QPoint asked[] = {placed.Area.bottomRight() - QPoint(placed.Window.width(), placed.Window.height()) / 2,
                            placed.Area.topLeft() + QPoint(placed.Area.width() - placed.Window.width(), 60)};
    for (const QPoint to : asked) {
        const QPoint before = InScreenPixels(window).Window.topLeft();
        AskToMove(window, to);
        (void)QTest::qWaitFor([&] { return InScreenPixels(window).Window.topLeft() != before; }, 5000);
        // The program's answer to where the desktop put it comes a moment later.
        QPoint last = InScreenPixels(window).Window.topLeft();
        for (int still = 0, wait = 0; still < 10 && wait < 80; ++wait) {
            QTest::qWait(50);
            const QPoint now = InScreenPixels(window).Window.topLeft();
            still = now == last ? still + 1 : 0;
            last = now;
        }
        // A desktop that leaves the window past the edge, where it was asked
        // to go, is the user's tool's choice; one that brings the window
        // back brings its frame back too.
        const ScreenPixels pixels = InScreenPixels(window);
        EXPECT_TRUE(!pixels.Area.contains(pixels.Window) || pixels.Area.contains(pixels.Frame))
            << "asked to " << to.x() << "," << to.y() << ": the frame " << pixels.Frame.width() << "x"
            << pixels.Frame.height() << " at " << pixels.Frame.x() << "," << pixels.Frame.y() << ", the area "
            << pixels.Area.width() << "x" << pixels.Area.height() << " at " << pixels.Area.x() << ","
            << pixels.Area.y();
    }
}

// A progress window's title bar offers its close button wherever the desktop
// lists what a window offers (icewm draws none for a window that does not ask
// for it), and the close asks what Cancel asks.
TEST(FineScreenPlaces, AProgressWindowsTitleBarOffersCloseWhichCancels)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, HangGuardMs));
    platform::LongWork work("Converting the Picture", &owner, 0);
    platform::ProgressWindow* window = work.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, HangGuardMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, HangGuardMs));
    // (A desktop that lists nothing, i3, has no title bar buttons to check.)
    std::optional<QStringList> actions;
    (void)QTest::qWaitFor([&] { return (actions = AllowedActions(*window)).has_value(); }, 3000);
    if (actions) {
        EXPECT_TRUE(actions->contains("_NET_WM_ACTION_CLOSE")) << actions->join(", ").toStdString();
    }
    AskToClose(*window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Cancelled(); }, HangGuardMs));
}

// The start-up window ("What Would you like to do?") opens as the main window
// first shows, before the desktop has placed it: it stands centred over the
// main window where the desktop puts that, frames side by side.
TEST(FineScreenPlaces, TheStartUpWindowOpensCentredOverTheMainWindowTheDesktopPlaced)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    ScreenPixels owner, wizard;
    QString title;
    dialogs.Modal([&](QDialog& dialog) {
        title = dialog.windowTitle();
        dialog.show();
        // Looked at once both are framed and have held still a while.
        (void)QTest::qWaitFor(
            [&] { return !InScreenPixels(form).Frame.isEmpty() && !InScreenPixels(dialog).Frame.isEmpty(); }, 10000);
        QRect last = InScreenPixels(dialog).Frame;
        for (int still = 0, wait = 0; still < 10 && wait < 100; ++wait) {
            QTest::qWait(50);
            const QRect now = InScreenPixels(dialog).Frame;
            still = now == last && InScreenPixels(form).Frame == owner.Frame ? still + 1 : 0;
            last = now;
            owner = InScreenPixels(form);
        }
        wizard = InScreenPixels(dialog);
        dialog.hide();
        return int(platform::mrCancel);
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, HangGuardMs));
    EXPECT_EQ(title, "What Would you like to do?");
    const QPoint off = wizard.Frame.center() - owner.Frame.center();
    EXPECT_LE(std::abs(off.x()), 4) << "the start-up window's frame " << wizard.Frame.width() << "x"
                                    << wizard.Frame.height() << " at " << wizard.Frame.x() << "," << wizard.Frame.y()
                                    << ", the main window's " << owner.Frame.width() << "x" << owner.Frame.height()
                                    << " at " << owner.Frame.x() << "," << owner.Frame.y();
    EXPECT_LE(std::abs(off.y()), 4) << "the start-up window's frame " << wizard.Frame.width() << "x"
                                    << wizard.Frame.height() << " at " << wizard.Frame.x() << "," << wizard.Frame.y()
                                    << ", the main window's " << owner.Frame.width() << "x" << owner.Frame.height()
                                    << " at " << owner.Frame.x() << "," << owner.Frame.y();
}

TEST(FineScreenPlaces, WindowsOpenedMaximisedRestoreToASmallerWindowInsideTheScreen)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    form.OpeningWizard = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, HangGuardMs));
    OpenConvertedPhotograph(form, dialogs, folder, 300, 200);

    QStringList faults;
    for (const MaximisedRoad& road : maximisedRoads) {
        Open(road, form, dialogs, [&](QDialog& d) {
            d.setAttribute(Qt::WA_ShowModal, true);   // shown as the modal run shows it
            d.show();
            for (const QString& fault : RestoreFaults(d))
                faults << QString(road.Name) + ": " + fault;
            d.hide();
            return int(platform::mrCancel);
        });
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

namespace {

// Where a window stands and the room it has, with the frame the window
// manager draws (without one, the toolkit's own geometry).
ScreenPixels Placed(const QWidget& window)
{
    const ScreenPixels pixels = InScreenPixels(window);
    if (!pixels.Frame.isEmpty())
        return pixels;
    return {window.geometry(), window.frameGeometry(), window.screen()->availableGeometry()};
}

// Waits, under a window manager, until it has framed the window and the
// window has held still.
void WaitUntilPlaced(const QWidget& window)
{
    if (QGuiApplication::platformName() != "xcb")
        return;
    (void)QTest::qWaitFor([&] { return !InScreenPixels(window).Frame.isEmpty(); }, 5000);
    WaitUntilStill(window);
}

}   // namespace

// The windows the program sizes for what they show open over the main window
// like every dialog, frames side by side, kept inside the screen's room: not
// in the middle of the screen, away from a main window at its top left.
TEST(FineScreenPlaces, WindowsSizedForWhatTheyShowOpenCentredOverTheMainWindow)
{
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    form.OpeningWizard = false;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    form.resize(area.width() * 3 / 5, area.height() * 3 / 5);
    form.move(area.topLeft() + QPoint(1, 20));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, HangGuardMs));
    // A chart the editor shows at its designed size.
    const QString path = OpenConvertedPhotograph(form, dialogs, folder, 40, 30);
    dialogs.OpenFile(path);
    RunMenuCommand(form, "File", "Open High Res. Image");
    WaitUntilPlaced(form);

    const struct {
        const char* Menu;
        const char* Item;
    } roads[] = {{"Edit", "Back Stitch Editor"},
                 {"Edit", "Back Stitches over High Res. Image"},
                 {"Image Info", "View High Res. Image"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Item);
        const ScreenPixels owner = Placed(form);
        ScreenPixels opened;
        dialogs.Modal([&](QDialog& d) {
            d.setAttribute(Qt::WA_ShowModal, true);   // shown as the modal run shows it
            d.show();
            WaitUntilPlaced(d);
            opened = Placed(d);
            d.hide();
            return int(platform::mrCancel);
        });
        RunMenuCommand(form, road.Menu, road.Item);
        ASSERT_FALSE(opened.Frame.isEmpty());
        // Centred over the main window's frame, then moved the least that
        // keeps its frame inside the room.
        QRect expected(QPoint(), opened.Frame.size());
        expected.moveCenter(owner.Frame.center());
        expected.moveLeft(std::clamp(expected.left(), opened.Area.left(), opened.Area.right() + 1 - expected.width()));
        expected.moveTop(std::clamp(expected.top(), opened.Area.top(), opened.Area.bottom() + 1 - expected.height()));
        EXPECT_LE((opened.Frame.topLeft() - expected.topLeft()).manhattanLength(), 6)
            << "opened at " << Describe(opened.Frame).toStdString() << ", over the main window at "
            << Describe(owner.Frame).toStdString() << ", in the room " << Describe(opened.Area).toStdString();
    }
}

namespace {

// Counts the places the desktop reports for a window.
class ReportedPlaces : public QObject {
public:
    explicit ReportedPlaces(QWidget& window) : window_(window) { window.installEventFilter(this); }
    std::vector<QPoint> Places;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Move && event->spontaneous())
            Places.push_back(window_.geometry().topLeft());
        return false;
    }

private:
    QWidget& window_;
};

// Whether the program has read every notice the X server had for it when
// the test marked the moment (a message the test sends itself, read in its
// turn after them): the places a test reports in passing among them. (The
// toolkit drops a notice of a window's place where a later one waits behind
// it: counting the notices would not do.)
class NoticesRead : public QAbstractNativeEventFilter {
public:
    NoticesRead() { qApp->installNativeEventFilter(this); }
    ~NoticesRead() override { qApp->removeNativeEventFilter(this); }
    NoticesRead(const NoticesRead&) = delete;
    NoticesRead& operator=(const NoticesRead&) = delete;

    // Marks the moment, with a message to the window.
    void Mark(const QWidget& window)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11->connection();
        static constexpr char name[] = "CHART_TEST_NOTICES_READ";
        if (auto* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                                                nullptr)) {
            type_ = reply->atom;
            std::free(reply);
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = xcb_window_t(window.winId());
        message.type = type_;
        message.data.data32[0] = ++marked_;
        // (Sent to no one's notice in particular: the window's own program gets it.)
        xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }
    bool Read() const { return read_ == marked_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* sent = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (sent->type != type_ || type_ == XCB_ATOM_NONE)
            return false;
        read_ = sent->data.data32[0];
        return true;
    }

private:
    xcb_atom_t type_ = XCB_ATOM_NONE;
    uint32_t marked_ = 0, read_ = 0;
};

// Waits until the window stands where `done` says, or has stood still
// elsewhere a good while, where the program holds it and on the screen alike
// (nothing would move it any more).
void WaitUntilThereOrStill(const QWidget& window, const std::function<bool()>& done)
{
    int still = 0;
    QPoint last;
    (void)QTest::qWaitFor(
        [&] {
            if (done())
                return true;
            const ScreenPixels pixels = InScreenPixels(window);
            const QPoint asked = window.windowHandle()->position() * window.devicePixelRatio();
            // (At a desktop scaled by a fraction points and pixels round apart.)
            const bool held = !pixels.Frame.isEmpty() && (pixels.Window.topLeft() - asked).manhattanLength() <= 2;
            still = held && pixels.Window.topLeft() == last ? still + 1 : 0;
            last = pixels.Window.topLeft();
            return still >= 200;
        },
        HangGuardMs);
}

}   // namespace

// A dialog opened over its owner, itself a dialog, while the desktop maps it:
// whatever places the desktop reports in passing meanwhile (the screen's
// corner, the window there with its frame past it or inside it), and a place
// where the dialog stood before it showed reported even after the desktop
// has shown it, the dialog stands centred over its owner, as the program
// holds it and on the screen. One the user then drags stays where the user
// leaves it.
TEST(FineScreenPlaces, ADialogStandsOverItsOwnerWhateverPlacesTheDesktopReportsAsItMapsIt)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    QDialog owner;
    new QLabel("Create Thread Definition File", &owner);
    const QRect area = owner.screen()->availableGeometry();
    owner.resize(area.width() * 2 / 3, area.height() * 2 / 3);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, HangGuardMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !InScreenPixels(owner).Frame.isEmpty(); }, HangGuardMs));
    WaitUntilStill(owner);
    const ScreenPixels ownerAt = InScreenPixels(owner);
    const QPoint corner = ownerAt.Area.topLeft();
    const QPoint frameAtCorner = corner + (ownerAt.Window.topLeft() - ownerAt.Frame.topLeft());
    const qreal ratio = owner.devicePixelRatio();
    // (Stands for where each dialog was made.)
    const QPoint made(-1, -1);
    const struct {
        const char* Name;
        std::vector<QPoint> Passing;
        std::vector<QPoint> Shown;   // reported once the desktop has shown the dialog centred
    } rows[] = {
        {"the window at the corner, its frame past it", {corner}, {}},
        {"the frame at the corner", {frameAtCorner}, {}},
        {"the window at the corner, then its frame", {corner, frameAtCorner}, {}},
        {"where the dialog was made, once shown", {}, {made}},
        {"the frame at the corner, once shown", {}, {frameAtCorner}},
        {"a place of the desktop's own, then the window at the corner, once shown",
         {}, {corner + QPoint(ownerAt.Area.width() / 3, ownerAt.Area.height() / 3), corner}},
    };
    // (A desktop may frame a window in steps, its title bar last: a dialog
    // centred by a frame since grown stands a few pixels off the middle, a
    // dialog at the corner hundreds.)
    const int near = 32 * int(std::ceil(ratio));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        QDialog dialog(&owner);
        new QLabel("Define Thread Settings", &dialog);
        dialog.resize(320, 200);
        const QPoint madeAt = dialog.geometry().topLeft() * ratio;
        ReportedPlaces reported(dialog);
        NoticesRead notices;
        dialog.show();
        for (const QPoint at : row.Passing)
            ReportPassingPlace(dialog, at);
        notices.Mark(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, HangGuardMs));
        // The dialog is looked at, and dragged, once the program has had the
        // places reported in passing: on a busy machine the X server may
        // hand them over after the desktop has shown the dialog, and the
        // program's answer to them would otherwise come after the user's
        // drag (as it never does, the user dragging it seconds later).
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.Read(); }, HangGuardMs));
        const auto offCentre = [&] {
            const QPoint held = dialog.windowHandle()->frameGeometry().center() -
                                owner.windowHandle()->frameGeometry().center();
            const QRect frame = InScreenPixels(dialog).Frame;
            const QPoint shown = frame.isEmpty() ? QPoint(INT_MAX / 2, 0) : frame.center() - ownerAt.Frame.center();
            return std::max(held.manhattanLength(), shown.manhattanLength());
        };
        const auto where = [&] {
            return "the dialog held at " + Describe(dialog.windowHandle()->frameGeometry()).toStdString() +
                   ", shown at " + Describe(InScreenPixels(dialog).Frame).toStdString() + ", its owner at " +
                   Describe(ownerAt.Frame).toStdString();
        };
        WaitUntilThereOrStill(dialog, [&] { return offCentre() <= near; });
        EXPECT_LE(offCentre(), near) << where();
        for (size_t i = 0; i < row.Shown.size(); ++i) {
            const QPoint late = row.Shown[i] == made ? madeAt : row.Shown[i];
            // The report comes; the program's answer to the last, and the
            // desktop's to the program, a moment later. (A place of the
            // desktop's own the program keeps, as it would the user's.)
            const size_t before = reported.Places.size();
            ReportPassingPlace(dialog, late);
            ASSERT_TRUE(QTest::qWaitFor([&] { return reported.Places.size() > before; }, HangGuardMs));
            if (i + 1 < row.Shown.size()) {
                WaitUntilStill(dialog);
                continue;
            }
            (void)QTest::qWaitFor([&] { return dialog.windowHandle()->position() * ratio != late; }, HangGuardMs);
            WaitUntilThereOrStill(dialog, [&] { return offCentre() <= near; });
        }
        if (!row.Shown.empty()) {
            EXPECT_LE(offCentre(), near) << where();
        }
        // The user drags it over the owner's corner, once the program holds
        // the dialog's place as the desktop's (it may still await the frame
        // a moment after the dialog stands centred: the first place reported
        // then would be taken as the desktop's own).
        ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::AwaitsDesktopPlace(&dialog); }, HangGuardMs));
        const QPoint centred = InScreenPixels(dialog).Window.topLeft();
        AskToMove(dialog, ownerAt.Window.topLeft() + QPoint(10, 10));
        EXPECT_TRUE(QTest::qWaitFor([&] { return InScreenPixels(dialog).Window.topLeft() != centred; }, HangGuardMs));
        WaitUntilStill(dialog);
        const QPoint left = InScreenPixels(dialog).Window.topLeft();
        // (The program's answer to where the desktop put it comes a moment later.)
        QTest::qWait(500);
        EXPECT_GT(offCentre(), near) << "the dragged dialog went back over its owner";
        EXPECT_EQ(InScreenPixels(dialog).Window.topLeft(), left)
            << "the dragged dialog moved to " << Describe(InScreenPixels(dialog).Frame).toStdString();
        dialog.hide();
    }
}

namespace {

// Calls `answer` as the desktop reports a size for a window, once.
class FirstReportedSize : public QObject {
public:
    FirstReportedSize(QWidget& window, std::function<void()> answer) : window_(window), answer_(std::move(answer))
    {
        window.installEventFilter(this);
    }
    bool Reported = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Resize && event->spontaneous() && !Reported) {
            Reported = true;
            answer_();
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> answer_;
};

// The desktop's notice of the size `dialog`'s window was made at (`made`)
// comes late, while the desktop, held since before the dialog showed, maps
// it: `late` answers as it comes. Returns once the desktop, let go, has
// framed the dialog, the program has looked at the frame and the dialog
// holds still. (The desktop is held from before the dialog shows: one that
// framed the dialog first would report its size before the late notice, and
// the toolkit would take a report followed by another for the same window as
// passed over.)
void ReportMadeSizeLate(QDialog& dialog, QSize made, const FirstReportedSize& late)
{
    const qreal ratio = dialog.devicePixelRatio();
    ReportPassingPlace(dialog, dialog.geometry().topLeft() * ratio, made * ratio);
    const bool reported = QTest::qWaitFor([&] { return late.Reported; }, HangGuardMs);
    HoldWindowManager(false);
    ASSERT_TRUE(reported);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, HangGuardMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::FrameLookedAt(&dialog); }, HangGuardMs));
    WaitUntilStill(dialog);
}

// Shows a dialog over its owner while the desktop maps it, the desktop's
// notice of the size its window was made at (`made`) coming late: `answer`
// runs as it comes. `shows` is the size the dialog showed at.
void ShowReportingMadeSizeLate(QDialog& dialog, QSize made, QSize* shows, std::function<void()> answer)
{
    FirstReportedSize late(dialog, std::move(answer));
    HoldWindowManager(true);
    dialog.show();
    *shows = dialog.size();
    ReportMadeSizeLate(dialog, made, late);
}

}   // namespace

// A dialog fitted to its picture as it opens over its owner, while the
// desktop maps it: the desktop's answer to the program's first request (the
// size the dialog was made at) comes late, and a caption in the dialog grows
// wider than that size just then (a style sheet arrives). The dialog keeps
// the size it was fitted to, as the program holds it and on the screen.
TEST(FineScreenPlaces, ADialogKeepsItsFittedSizeWhateverSizesTheDesktopReportsAsItMapsIt)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    QDialog owner;
    ASSERT_NO_FATAL_FAILURE(ShowOwner(owner));
    const QRect area = owner.screen()->availableGeometry();
    const qreal ratio = owner.devicePixelRatio();

    QDialog dialog(&owner);
    auto* layout = new QVBoxLayout(&dialog);
    auto* caption = new QLabel("Original Image");
    layout->addWidget(caption);
    auto* pictures = new QScrollArea;
    auto* picture = new QWidget;
    picture->setFixedSize(area.width() / 3, area.height() / 3);
    pictures->setWidget(picture);
    layout->addWidget(pictures);
    dialog.resize(160, 120);
    const QSize made = dialog.size();
    QSize fitted;
    ASSERT_NO_FATAL_FAILURE(ShowReportingMadeSizeLate(dialog, made, &fitted, [&] {
        caption->setText("Original Image, as it was opened from its file");
        layout->activate();
    }));
    ASSERT_GT(fitted.width(), caption->fontMetrics().horizontalAdvance("Original Image, as it was opened from its file"));
    ASSERT_GT(fitted.height(), made.height());
    const auto sized = [](QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); };
    EXPECT_EQ(dialog.size(), fitted) << "held at " << sized(dialog.size()) << ", fitted to " << sized(fitted);
    EXPECT_EQ(InScreenPixels(dialog).Window.size(), fitted * ratio)
        << "shown at " << sized(InScreenPixels(dialog).Window.size()) << ", fitted to " << sized(fitted * ratio);
}

// A dialog whose window was made before it took the size it shows at (the
// About box grows for its description in the desktop's font as it is
// polished, after the toolkit made its window), opened over its owner: the
// desktop's notice of the size the window was made at comes late, while the
// desktop maps it, or once it has framed and shown the dialog (a loaded
// desktop answers in its own order). The dialog keeps the size it shows at
// and stands centred over its owner at that size (it stood half its growth
// low).
TEST(FineScreenPlaces, ADialogMadeSmallerThanItShowsStandsCentredAtTheSizeItShowsAt)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    QDialog owner;
    ASSERT_NO_FATAL_FAILURE(ShowOwner(owner));
    const QRect area = owner.screen()->availableGeometry();
    const qreal ratio = owner.devicePixelRatio();

    for (const bool framedFirst : {false, true}) {
        SCOPED_TRACE(framedFirst ? "the notice after the desktop framed the dialog" : "the notice as it maps it");
        QDialog dialog(&owner);
        new QLabel("Chart Creator", &dialog);
        dialog.setFixedSize(area.width() / 4, area.height() / 6);
        dialog.winId();
        const QSize made = dialog.size();
        dialog.setFixedSize(made.width(), area.height() / 3);
        QSize shows;
        if (!framedFirst) {
            ASSERT_NO_FATAL_FAILURE(ShowReportingMadeSizeLate(dialog, made, &shows, [] {}));
        } else {
            dialog.show();
            shows = dialog.size();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, HangGuardMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return platform::FrameLookedAt(&dialog); }, HangGuardMs));
            WaitUntilStill(dialog);
            FirstReportedSize late(dialog, [] {});
            ReportPassingPlace(dialog, dialog.geometry().topLeft() * ratio, made * ratio);
            ASSERT_TRUE(QTest::qWaitFor([&] { return late.Reported; }, HangGuardMs));
            WaitUntilStill(dialog);
        }
        ASSERT_GT(shows.height(), made.height());
        EXPECT_EQ(dialog.size(), shows);
        // (To the pixel or two a desktop scaled by a fraction rounds.)
        const ScreenPixels ownerAt = InScreenPixels(owner), dialogAt = InScreenPixels(dialog);
        const QPoint off = dialogAt.Frame.center() - ownerAt.Frame.center();
        EXPECT_LE(off.manhattanLength(), 2 * int(std::ceil(ratio)))
            << "the dialog " << Describe(dialogAt.Frame).toStdString() << " over its owner "
            << Describe(ownerAt.Frame).toStdString();
    }
}

namespace {

// A dialog that opens room for its pictures as it shows, beyond what its
// controls need (as Merge Thread Colours does).
class OpensRoomAsItShows : public QDialog {
public:
    OpensRoomAsItShows(QWidget* owner, int wide) : QDialog(owner), wide_(wide)
    {
        (new QVBoxLayout(this))->addWidget(new QLabel("Original Image"));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (!event->spontaneous())
            resize(wide_, height());
    }

private:
    int wide_;
};

}   // namespace

// A dialog that opens room for its pictures as it shows, while the desktop
// maps it: the desktop has already given the window the size the program
// asked for last, and its notice of an earlier size reaches the program
// before it frames the window. The toolkit then measures a frame against the
// window itself (as wide as the sizes differ), which is no frame: the dialog
// keeps the room it opened, as the program holds it and on the screen.
TEST(FineScreenPlaces, ADialogKeepsTheRoomItOpenedWhateverSizesTheDesktopReportsBeforeItFramesIt)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    QDialog owner;
    ASSERT_NO_FATAL_FAILURE(ShowOwner(owner));
    const QRect area = owner.screen()->availableGeometry();
    const qreal ratio = owner.devicePixelRatio();

    // (Twice the difference between the sizes is more than the screen's room.)
    const int wide = area.width() * 3 / 4;
    OpensRoomAsItShows dialog(&owner, wide);
    dialog.resize(160, 120);
    const QSize made = dialog.size();
    // The X server holds the dialog at the size it shows at (the desktop
    // answered the program's last request before it maps the window: here,
    // a request the toolkit knows of only by the desktop's answer)...
    const auto onScreen = [&](int width) { return std::abs(InScreenPixels(dialog).Window.width() - width * ratio) <= 2; };
    dialog.winId();
    AskToPlace(dialog, QPoint(0, 0), QSize(qRound(wide * ratio), qRound(made.height() * ratio)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(wide); }, HangGuardMs));
    // ... while the program sizes it anew and shows it, the desktop busy.
    HoldWindowManager(true);
    dialog.resize(made);
    FirstReportedSize late(dialog, [] {});
    dialog.show();
    ASSERT_EQ(dialog.width(), wide);
    // The desktop's notice of the size it was made at comes late.
    ASSERT_NO_FATAL_FAILURE(ReportMadeSizeLate(dialog, made, late));
    EXPECT_EQ(dialog.width(), wide);
    EXPECT_TRUE(onScreen(wide)) << "shown " << InScreenPixels(dialog).Window.width() << " pixels wide, opened "
                                << wide << " points wide";
}

// A window the program gives another size once the desktop shows it (a
// chart arrived, a caption grew), while the desktop is busy: the desktop
// answers the request keeping the size the window had (as fluxbox does now
// and then while it maps a window). The toolkit tells the window nothing of
// an answer that repeats the size it last reported, and the window would
// take itself for larger than it shows, its last controls cut off. The
// window stands at the size the program gave it, as the program holds it
// and on the screen.
TEST(FineScreenPlaces, AWindowTheDesktopKeptAtItsSizeAsksForTheSizeTheProgramGaveIt)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs a window manager on an X server";
    // The size hints this test writes stand for a desktop's stale reading of
    // them; jwm keeps to hints written behind the toolkit's back for good.
    if (qgetenv("WINDOW_MANAGER") == "jwm")
        GTEST_SKIP() << "jwm holds a window to size hints the toolkit did not write";
    QDialog owner;
    ASSERT_NO_FATAL_FAILURE(ShowOwner(owner));
    const QRect area = owner.screen()->availableGeometry();
    const qreal ratio = owner.devicePixelRatio();

    QDialog dialog(&owner);
    (new QVBoxLayout(&dialog))->addWidget(new QLabel("Convert Picture to Thread Colours"));
    dialog.resize(area.width() / 3, area.height() / 3);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, HangGuardMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::FrameLookedAt(&dialog); }, HangGuardMs));
    WaitUntilStill(dialog);
    const QSize shown = InScreenPixels(dialog).Window.size();
    // The program widens the window; the desktop, reading the window's size
    // hints as they stood a moment before, keeps it at its size.
    HoldWindowManager(true);
    const QSize wider = dialog.size() + QSize(area.width() / 6, area.height() / 6);
    dialog.resize(wider);
    LimitSizeHints(dialog, shown);
    HoldWindowManager(false);
    const auto held = [&] {
        const QSize pixels = InScreenPixels(dialog).Window.size();
        return std::abs(pixels.width() - wider.width() * ratio) <= 2 &&
               std::abs(pixels.height() - wider.height() * ratio) <= 2;
    };
    (void)QTest::qWaitFor([&] { return held() && dialog.size() == wider; }, HangGuardMs);
    EXPECT_EQ(dialog.size(), wider);
    EXPECT_TRUE(held()) << "shown at " << Describe(InScreenPixels(dialog).Window).toStdString()
                        << " in pixels, held at " << dialog.width() << "x" << dialog.height() << " points";
}
