#pragma once
// Work done away from the window for something that may stop being wanted
// (the preview of a file no longer chosen, or of a dialogue closed) holds a
// DroppedWhen on its thread. While one is held, that thread's checks for
// Cancel (CancelRequested, StepCancelled, CheckCancel) answer as after Cancel
// once `dropped` says so: a decoder's loops stop and its caller raises
// WorkCancelled, and the processors go to the work still wanted.
#include <functional>

namespace platform {

class DroppedWhen {
public:
    // `dropped` is asked now and then, from the decoding's threads too: it
    // must be cheap and safe on any thread, and stay true once true.
    explicit DroppedWhen(std::function<bool()> dropped);
    ~DroppedWhen();
    DroppedWhen(const DroppedWhen&) = delete;
    DroppedWhen& operator=(const DroppedWhen&) = delete;

    // The test held on this thread; null when none. A decoding that shares
    // its work with threads of its own hands it to them.
    static const std::function<bool()>* OfThisThread();
    // Whether the work held on this thread is dropped.
    static bool Dropped();

private:
    std::function<bool()> dropped_;
    const std::function<bool()>* before_;
};

} // namespace platform
