/*
 * Writes a timestamped text log of window activity when an environment variable names a path, and
 * otherwise installs nothing. TraceWindowsWhenAsked creates one Trace, keeps it in the file-wide
 * pointer `trace`, and then installs three sources that write through it: a filter on raw xcb
 * events, a filter on Qt events and a GoogleTest listener. Both filters return false on all their
 * paths, so the events they record still go on to their receivers. The three sources use the
 * pointer without a null check, so it has to be set before they are installed, while
 * TraceWindowLine checks it first.
 */
#include "WindowTrace.h"
#include "platform/WindowPlacement.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTextStream>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// One line a notice, each with the milliseconds since the program started.
class Trace {
public:
    // A failed open is not reported here; Line then finds the file closed and drops its text. An
    // existing file of that name is emptied.
    explicit Trace(const QString& path) : file_(path) { (void)file_.open(QIODevice::WriteOnly | QIODevice::Text); }
    void Line(const QString& text)
    {
        if (!file_.isOpen())
            return;
        // An unstarted QElapsedTimer has no defined elapsed time, hence the 0 before Start. The
        // stamp is padded to eight places, so 1234 ms becomes four blanks and "1234" and the texts
        // line up.
        QTextStream(&file_) << QString::number(clock_.isValid() ? clock_.elapsed() : 0).rightJustified(8) << ' '
                            << text << '\n';
        // Empties QFile's buffer after the line, so that a test that crashes or hangs still leaves
        // the notices that led up to it.
        file_.flush();
    }
    void Start() { clock_.start(); }

private:
    QFile file_;
    QElapsedTimer clock_;
};

// Stays null when no log was asked for.
Trace* trace = nullptr;

// Size first, then position: 800 by 600 at (10, 20) gives "800x600+10+20".
QString Rect(const QRect& r)
{
    return QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString Margins(const QMargins& m)
{
    return QString("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
}

// The top-level widget an X window belongs to, by its title.
QString NameOf(xcb_window_t window)
{
    // internalWinId does not create a native window for a widget that has none, as winId would, so
    // the lookup leaves the windows as they are.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == WId(window))
            return QString("'%1' %2").arg(w->windowTitle(), w->metaObject()->className());
    // A window that matches no top-level widget is shown by its X id in hexadecimal.
    return QString("0x%1").arg(window, 0, 16);
}

QString AtomName(xcb_atom_t atom)
{
    // Asking for a name costs a round trip to the X server, and an atom keeps its name while the
    // server runs, so the answers are kept.
    static QHash<xcb_atom_t, QString> names;
    if (const auto found = names.constFind(atom); found != names.constEnd())
        return *found;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The decimal number stands in for the name when there is no X11 connection or no reply.
    QString name = QString::number(atom);
    if (x11 && x11->connection())
        if (auto* reply = xcb_get_atom_name_reply(x11->connection(), xcb_get_atom_name(x11->connection(), atom), nullptr)) {
            // The name in the reply has no terminating zero, so its length must be passed along.
            name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
            std::free(reply);
        }
    names.insert(atom, name);
    return name;
}

// The window's size hints: minimum, maximum, base and step, in pixels.
QString SizeHints(xcb_window_t window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return {};
    // Waits for the server's answer. The length is counted in 32-bit units, and 18 of them make up
    // the whole size hints property.
    auto* reply = xcb_get_property_reply(
        x11->connection(), xcb_get_property(x11->connection(), 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_ANY, 0, 18),
        nullptr);
    if (!reply)
        return {};
    QString text;
    // This length is in bytes, so a full property has 72; a shorter one gives an empty text
    // instead of a read past its end.
    if (xcb_get_property_value_length(reply) >= 18 * 4) {
        // Fields 1 to 4 are the obsolete position and size and 11 to 14 the aspect ratios, which
        // is why the indexes jump.
        const auto* v = static_cast<const int32_t*>(xcb_get_property_value(reply));
        text = QString("flags %1 min %2x%3 max %4x%5 step %6x%7 base %8x%9")
                   .arg(v[0], 0, 16).arg(v[5]).arg(v[6]).arg(v[7]).arg(v[8]).arg(v[9]).arg(v[10]).arg(v[15]).arg(v[16]);
    }
    std::free(reply);
    return text;
}

// What the X server tells the program of its windows.
class ServerNotices : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // The message has another layout on other platforms, so the type is checked before the
        // cast.
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event made by another client with SendEvent, as window managers do
        // for configure notices. The switch masks it off, so both kinds reach the same case.
        const bool sent = event->response_type & 0x80;
        const QString from = sent ? " (sent)" : "";
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            trace->Line(QString("X configure%1 %2 %3x%4+%5+%6").arg(from, NameOf(e->window)).arg(e->width)
                            .arg(e->height).arg(e->x).arg(e->y));
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            const QString name = AtomName(e->atom);
            // Keeps the log to the properties that tell of the frame, the window's state and the
            // work area.
            if (name.startsWith("_NET_FRAME") || name == "_NET_WM_STATE" || name == "WM_STATE" ||
                name == "_NET_WORKAREA")
                trace->Line(QString("X property %1 %2").arg(NameOf(e->window), name));
            // (The sizes the window asks the desktop to keep it between, as they stand now.)
            if (name == "WM_NORMAL_HINTS")
                trace->Line(QString("X property %1 %2 %3").arg(NameOf(e->window), name, SizeHints(e->window)));
            break;
        }
        case XCB_MAP_NOTIFY:
            trace->Line("X map " + NameOf(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window));
            break;
        case XCB_UNMAP_NOTIFY:
            trace->Line("X unmap " + NameOf(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window));
            break;
        case XCB_REPARENT_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            trace->Line(QString("X reparent %1 at %2,%3").arg(NameOf(e->window)).arg(e->x).arg(e->y));
            break;
        }
        default:
            break;
        }
        return false;
    }
};

// What the toolkit tells the windows, the program's own moves and sizes
// among them (not spontaneous).
class WidgetNotices : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Expose goes to the QWindow, not to the widget, so it is handled before the cast below
        // would turn it away.
        if (type == QEvent::Expose) {
            if (auto* window = qobject_cast<QWindow*>(watched))
                trace->Line(QString("Qt expose '%1' %2").arg(window->title()).arg(window->isExposed()));
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        // Child widgets, tool tips and popups are left out.
        if (!w || !w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            return false;
        QString what;
        switch (type) {
        case QEvent::Show: what = "show"; break;
        case QEvent::Hide: what = "hide"; break;
        case QEvent::Move: what = "move to " + QString("%1,%2").arg(static_cast<QMoveEvent*>(event)->pos().x())
                                                     .arg(static_cast<QMoveEvent*>(event)->pos().y()); break;
        case QEvent::Resize: what = QString("resize to %1x%2").arg(static_cast<QResizeEvent*>(event)->size().width())
                                        .arg(static_cast<QResizeEvent*>(event)->size().height()); break;
        case QEvent::WindowStateChange: what = QString("state %1").arg(int(w->windowState())); break;
        // Other events leave here, before the frame and the placement state are looked up.
        default: return false;
        }
        // A widget has no window handle until its native window exists; the line then shows zero
        // margins and "-" for the handle.
        const QMargins frame = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
        // (What the program has made of the desktop's reports: see platform/WindowPlacement.h.)
        QString notes;
        if (platform::AwaitsDesktopPlace(w))
            notes += " awaiting place";
        if (platform::FrameLookedAt(w))
            notes += " frame looked at";
        // One call fills all eight places in a single pass, so a "%1" inside a window title is not
        // taken for a place to fill.
        trace->Line(QString("Qt %1%2 '%3' %4: geometry %5 frame %6 handle %7%8")
                        .arg(what, event->spontaneous() ? " (desktop)" : "", w->windowTitle(),
                             w->metaObject()->className(), Rect(w->geometry()), Margins(frame),
                             w->windowHandle() ? Rect(w->windowHandle()->geometry()) : QString("-"), notes));
        return false;
    }
};

// Puts test starts and failures between the window notices, so that a notice can be matched to the
// test it came in.
class TestNotices : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        trace->Line(QString("test %1.%2").arg(test.test_suite_name(), test.name()));
    }
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        // Takes fatal and non-fatal failures alike and cuts the summary to 300 characters.
        if (result.failed())
            trace->Line(QString("failure %1").arg(QString::fromUtf8(result.summary()).left(300)));
    }
};

} // namespace

void TraceWindowsWhenAsked()
{
    const QString path = qEnvironmentVariable("CHART_TRACE_WINDOWS");
    if (path.isEmpty())
        return;
    // The process id keeps test programs that run side by side from writing over each other's log.
    // The object is kept until the process ends, as the sources below go on using it.
    trace = new Trace(path + "." + QString::number(QCoreApplication::applicationPid()));
    trace->Start();
    // Qt does not take ownership of the two filters, which stay installed for the life of the
    // program; GoogleTest does take over the listener appended last.
    qApp->installNativeEventFilter(new ServerNotices);
    qApp->installEventFilter(new WidgetNotices);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestNotices);
}

void TraceWindowLine(const QString& text)
{
    if (trace)
        trace->Line(text);
}
