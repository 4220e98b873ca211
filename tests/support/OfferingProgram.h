#pragma once
// Another program on the X server offering a picture on the clipboard: a
// connection and window of its own on a thread of its own, which hands the
// offer over in parts as a large offer comes (INCR), a pause between parts,
// one transfer at a time, and may stop handing it over after some parts, as
// a stuck program does.
#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>
#include <poll.h>

class OfferingProgram {
public:
    // Offers `bytes` as `mimeType` in parts of `partBytes`, `pauseMs` apart;
    // after `partsBeforeStuck` parts (when >= 0) it hands over nothing more.
    OfferingProgram(const char* mimeType, QByteArray bytes, int partBytes, int pauseMs, int partsBeforeStuck = -1)
        : bytes_(std::move(bytes)), partBytes_(partBytes), pauseMs_(pauseMs), partsBeforeStuck_(partsBeforeStuck)
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = atom("CLIPBOARD");
        targets_ = atom("TARGETS");
        incremental_ = atom("INCR");
        offered_ = atom(mimeType);
        xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr);
        owns_ = owner && owner->owner == window_;
        std::free(owner);
        if (owns_)
            thread_ = std::thread([this] { serve(); });
    }
    ~OfferingProgram()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (!xcb_connection_has_error(connection_))
            xcb_destroy_window(connection_, window_);
        xcb_disconnect(connection_);
    }
    OfferingProgram(const OfferingProgram&) = delete;
    OfferingProgram& operator=(const OfferingProgram&) = delete;

    bool Owns() const { return owns_; }
    // Parts handed over so far.
    int PartsSent() const { return partsSent_; }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    void notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t told{};
        told.response_type = XCB_SELECTION_NOTIFY;
        told.time = request.time;
        told.requestor = request.requestor;
        told.selection = request.selection;
        told.target = request.target;
        told.property = property;
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&told));
    }

    void serve()
    {
        using Clock = std::chrono::steady_clock;
        // The one transfer in parts under way.
        xcb_window_t requestor = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        int sent = 0;   // bytes handed over
        bool partWanted = false;
        Clock::time_point nextPart = Clock::now();
        while (!stop_) {
            pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&ready, 1, 5);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const uint8_t kind = event->response_type & 0x7F;
                if (kind == XCB_SELECTION_REQUEST) {
                    const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
                    const xcb_atom_t into = request.property == XCB_ATOM_NONE ? request.target : request.property;
                    if (request.target == targets_) {
                        const xcb_atom_t offered[] = {targets_, offered_};
                        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, into, XCB_ATOM_ATOM,
                                            32, 2, offered);
                        notify(request, into);
                    } else if (request.target == offered_ && requestor == XCB_WINDOW_NONE) {
                        // Announced with its size; the parts follow as the
                        // requestor takes each away.
                        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                        xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
                        const uint32_t size = uint32_t(bytes_.size());
                        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, into, incremental_,
                                            32, 1, &size);
                        notify(request, into);
                        requestor = request.requestor;
                        property = into;
                    } else if (request.target == offered_) {
                        // One transfer at a time, as xclip hands its offer
                        // over: a request while one is under way is not
                        // answered at all until that one has ended.
                    } else {
                        notify(request, XCB_ATOM_NONE);
                    }
                } else if (kind == XCB_PROPERTY_NOTIFY) {
                    const auto& changed = *reinterpret_cast<xcb_property_notify_event_t*>(event);
                    if (changed.window == requestor && changed.atom == property &&
                        changed.state == XCB_PROPERTY_DELETE) {
                        partWanted = true;
                        nextPart = Clock::now() + std::chrono::milliseconds(sent == 0 ? 0 : pauseMs_);
                    }
                }
                std::free(event);
            }
            const bool stuck = partsBeforeStuck_ >= 0 && partsSent_ >= partsBeforeStuck_;
            if (partWanted && !stuck && Clock::now() >= nextPart) {
                partWanted = false;
                const int length = std::min<int>(partBytes_, int(bytes_.size()) - sent);
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, offered_, 8,
                                    uint32_t(length), bytes_.constData() + sent);
                sent += length;
                ++partsSent_;
                // The empty part ends the transfer: the next request starts another.
                if (length == 0) {
                    requestor = XCB_WINDOW_NONE;
                    sent = 0;
                }
            }
            xcb_flush(connection_);
        }
    }

    QByteArray bytes_;
    int partBytes_, pauseMs_, partsBeforeStuck_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE, targets_ = XCB_ATOM_NONE, incremental_ = XCB_ATOM_NONE,
               offered_ = XCB_ATOM_NONE;
    bool owns_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> partsSent_{0};
    std::thread thread_;
};
