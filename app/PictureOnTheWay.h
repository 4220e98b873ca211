#pragma once
// A picture file decoded on a thread of its own while the window asks what
// the picture's size raises: the size comes from the file's header at once,
// the picture when its decoding ends (a large photograph's data takes a
// while to read even straight to a small size).
#include "platform/Bitmap.h"
#include <QSize>
#include <QString>
#include <atomic>
#include <exception>
#include <thread>

class PictureOnTheWay {
public:
    // Starts decoding `path` at `reducedTo` over `background` (as
    // Bitmap::LoadFromFile).
    PictureOnTheWay(const QString& path, int32_t background, QSize reducedTo);
    ~PictureOnTheWay();   // waits for the decoding to end
    PictureOnTheWay(const PictureOnTheWay&) = delete;
    PictureOnTheWay& operator=(const PictureOnTheWay&) = delete;

    // The picture once decoded, to be shown; null until then and when it
    // could not be decoded.
    const platform::Bitmap* Arrived() const;
    // Waits for the decoding and hands the picture over: whether the file
    // held the whole picture (as Bitmap::LoadFromFile). Throws what the
    // decoding threw.
    bool Take(platform::Bitmap& picture);

private:
    platform::Bitmap picture_;
    bool whole_ = true;
    std::exception_ptr failure_;
    std::atomic<bool> done_{false};
    std::thread decoding_;
};
