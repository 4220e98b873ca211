#include "platform/SelectionTransfer.h"
#include "platform/LongWork.h"
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <xcb/xcb.h>
#include <poll.h>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <utility>

namespace platform {

namespace {

// An offer whose program hands nothing over for this long is given up: it
// may be stuck (one still handing over an offer the program refused and
// stopped reading, say), and the user may not be there to press Cancel.
constexpr int SilenceLimitMs = 10000;
int silenceLimitMs = SilenceLimitMs;
// The rest of a refused offer is let go for at most this long: a program
// handing it over slowly is left to its own wait rather than holding the
// refusal back.
constexpr int LetGoLimitMs = 5000;
// After this long without a part the window says whom the read waits for.
constexpr int WaitToldAfterMs = 2000;

const QString ReadingStep = "Reading the picture on the clipboard…";

QString NoAnswer()
{
    return QString("The program holding the clipboard does not answer: it has handed nothing over for %1 seconds. "
                   "Copy the picture again in that program and paste, or save it to a file there and open the "
                   "file here.")
        .arg((silenceLimitMs + 999) / 1000);
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// A connection of the read's own, with the window the offer is handed to.
struct Transfer {
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Window = XCB_WINDOW_NONE;
    ~Transfer()
    {
        if (!Connection)
            return;
        // The offering program sees the window go: a read stopped half way
        // leaves it nothing to wait for.
        if (Window != XCB_WINDOW_NONE)
            xcb_destroy_window(Connection, Window);
        xcb_flush(Connection);
        xcb_disconnect(Connection);
    }
};

xcb_atom_t Intern(xcb_connection_t* connection, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The next event of the connection, waiting up to `ms` for one.
Reply<xcb_generic_event_t> NextEvent(xcb_connection_t* connection, int ms)
{
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        return Reply<xcb_generic_event_t>(event);
    pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&ready, 1, ms);
    return Reply<xcb_generic_event_t>(xcb_poll_for_event(connection));
}

// The size of the property's value, without its bytes; -1 where it has none.
int64_t PropertyLength(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return -1;
    return reply->bytes_after;
}

// The property's bytes, taken off the window (which asks an offering
// program that hands its offer over in parts for the next part).
Reply<xcb_get_property_reply_t> TakeProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
}

} // namespace

bool OfferReadByTransfer()
{
    return QGuiApplication::platformName() == "xcb" && !QGuiApplication::clipboard()->ownsClipboard();
}

OfferedBytes ReadOfferByTransfer(const char* mimeType, const QString& title, const QString& silentError,
                                 const std::function<QString(const QByteArray& head, int64_t size)>& judge,
                                 const std::function<QString(const char* part, int length)>& keep)
{
    OfferedBytes offer;
    // A part that came: kept where the caller keeps the offer, with the
    // offer's start held here for the judge; or held here whole.
    const auto take = [&offer, &keep](const char* part, int length) {
        offer.Received += length;
        if (!keep) {
            offer.Bytes.append(part, length);
            return QString();
        }
        if (offer.Bytes.size() < OfferHeadBytes)
            offer.Bytes.append(part, std::min<int64_t>(length, OfferHeadBytes - offer.Bytes.size()));
        return keep(part, length);
    };
    Transfer x;
    int screenNumber = 0;
    x.Connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x.Connection)) {
        offer.Error = silentError;
        return offer;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x.Connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_atom_t clipboard = Intern(x.Connection, "CLIPBOARD");
    const xcb_atom_t target = Intern(x.Connection, mimeType);
    const xcb_atom_t incremental = Intern(x.Connection, "INCR");
    const xcb_atom_t property = Intern(x.Connection, "CHART_CREATOR_OFFER");
    x.Window = xcb_generate_id(x.Connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x.Connection, XCB_COPY_FROM_PARENT, x.Window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(x.Connection, x.Window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(x.Connection);

    QElapsedTimer silence;
    silence.start();
    bool inParts = false, waitTold = false;
    int64_t announced = 0;
    // An offer refused part way (by the judge, or where its parts cannot be
    // kept) is still taken to its end, each part let go unread as it comes
    // (for a few seconds at most):
    // the offering program then ends its transfer, as it does for any
    // offer read whole. Left half way, a program that hands over one offer
    // at a time (xclip) waits for ever for its next part to be taken, and
    // answers no one else's paste.
    bool ending = false;
    QElapsedTimer letGo;
    const auto refuse = [&](const QString& why) {
        offer.Bytes = QByteArray();
        offer.Error = why;
        ending = inParts;
        letGo.start();
    };
    try {
        LongWork work(title, QApplication::activeWindow());
        work.Step(ReadingStep);
        for (;;) {
            // How far the offer has come, of the size it announced where it
            // did (at least that much, it may be more).
            const int64_t received = offer.Received;
            ReportProgress(received, announced > received ? announced : received > 0 ? received + received / 8 : 0);
            if (ending && letGo.elapsed() > LetGoLimitMs)
                return offer;
            const Reply<xcb_generic_event_t> event = NextEvent(x.Connection, 40);
            if (!event) {
                if (xcb_connection_has_error(x.Connection) || silence.elapsed() > silenceLimitMs) {
                    // An offer refused already keeps its reason.
                    if (!ending) {
                        offer.Bytes.clear();
                        offer.Error = xcb_connection_has_error(x.Connection) ? silentError : NoAnswer();
                    }
                    return offer;
                }
                if (!waitTold && silence.elapsed() > WaitToldAfterMs) {
                    waitTold = true;
                    work.Step("Waiting for the program holding the clipboard to answer…");
                }
                continue;
            }
            const auto heard = [&] {
                silence.restart();
                if (std::exchange(waitTold, false))
                    work.Step(ending ? QString("Letting go of the rest of the picture on the clipboard…") : ReadingStep);
            };
            const uint8_t kind = event->response_type & 0x7F;
            if (kind == XCB_SELECTION_NOTIFY) {
                const auto* told = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
                if (told->requestor != x.Window || inParts)
                    continue;
                // The offering program could not give the offer in this form.
                if (told->property == XCB_ATOM_NONE) {
                    offer.Error = silentError;
                    return offer;
                }
                const auto value = TakeProperty(x.Connection, x.Window, property);
                xcb_flush(x.Connection);
                if (!value) {
                    offer.Error = silentError;
                    return offer;
                }
                if (value->type == incremental) {
                    // The offer comes in parts, the first as this is taken.
                    inParts = true;
                    if (xcb_get_property_value_length(value.get()) >= 4)
                        announced = *static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
                    heard();
                    continue;
                }
                const int length = xcb_get_property_value_length(value.get());
                offer.Error = judge(QByteArray::fromRawData(static_cast<const char*>(xcb_get_property_value(value.get())),
                                                            std::min(length, OfferHeadBytes)),
                                    length);
                if (offer.Error.isEmpty())
                    offer.Error = take(static_cast<const char*>(xcb_get_property_value(value.get())), length);
                if (!offer.Error.isEmpty())
                    offer.Bytes.clear();
                return offer;
            }
            if (kind == XCB_PROPERTY_NOTIFY) {
                const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                if (!inParts || changed->window != x.Window || changed->atom != property ||
                    changed->state != XCB_PROPERTY_NEW_VALUE)
                    continue;
                if (ending) {
                    // Its size alone is asked, and the part is deleted, which
                    // asks for the next; an empty part ends the offer.
                    const int64_t length = PropertyLength(x.Connection, x.Window, property);
                    if (length < 0)
                        continue;
                    xcb_delete_property(x.Connection, x.Window, property);
                    xcb_flush(x.Connection);
                    if (length == 0)
                        return offer;
                    offer.Received += length;
                    heard();
                    continue;
                }
                const auto part = TakeProperty(x.Connection, x.Window, property);
                xcb_flush(x.Connection);
                if (!part) {
                    offer.Bytes.clear();
                    offer.Error = silentError;
                    return offer;
                }
                const int length = xcb_get_property_value_length(part.get());
                // An empty part ends the offer.
                if (length == 0)
                    return offer;
                // The offer's start is judged as it grows (a header that has
                // come whole tells the picture's size), and the offer's size
                // as it comes, before the part is kept.
                const QByteArray head =
                    offer.Bytes.size() < OfferHeadBytes
                        ? offer.Bytes +
                              QByteArray::fromRawData(static_cast<const char*>(xcb_get_property_value(part.get())),
                                                      std::min<int64_t>(length, OfferHeadBytes - offer.Bytes.size()))
                        : offer.Bytes;
                heard();
                QString why = judge(head, std::max<int64_t>(announced, offer.Received + length));
                if (why.isEmpty())
                    why = take(static_cast<const char*>(xcb_get_property_value(part.get())), length);
                if (!why.isEmpty()) {
                    refuse(why);
                    if (!ending)
                        return offer;
                    work.Step("Letting go of the rest of the picture on the clipboard…");
                }
            }
        }
    } catch (const WorkCancelled&) {
        // Stopped while the rest of a refused offer was let go: the refusal
        // stands.
        if (ending)
            return offer;
        offer.Bytes = QByteArray();
        offer.Cancelled = true;
    }
    return offer;
}

void SetOfferSilenceLimitForTests(int ms)
{
    silenceLimitMs = ms < 0 ? SilenceLimitMs : ms;
}

} // namespace platform
