#pragma once
// A picture file decoded on a thread of its own while the window asks what
// the picture's size raises: the size comes from the file's header at once,
// the picture when its decoding ends (a large photograph's data takes a
// while to read even straight to a small size).
#include "platform/Bitmap.h"
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

class PictureOnTheWay {
public:
    // Starts decoding `path` at `reducedTo` over `background` (as
    // Bitmap::LoadFromFile).
    PictureOnTheWay(const QString& path, int32_t background, QSize reducedTo);
    ~PictureOnTheWay();   // waits for the decoding to end, unless abandoned
    PictureOnTheWay(const PictureOnTheWay&) = delete;
    PictureOnTheWay& operator=(const PictureOnTheWay&) = delete;

    // The picture once decoded, to be shown; null until then and when it
    // could not be decoded.
    const platform::Bitmap* Arrived() const;
    // Waits for the decoding, taking part in it (platform::DecodingHands),
    // and hands the picture over: whether the file held the whole picture,
    // and where not, why (as Bitmap::LoadFromFile). Throws what the decoding
    // threw.
    bool Take(platform::Bitmap& picture, platform::PictureBreak* broken = nullptr);
    // The picture is not wanted any more: nobody waits for its decoding,
    // which ends on its own and keeps nothing of this object's. The program
    // waits for such decodings only when it ends.
    void Abandon();

    // For tests: called on each decoding's thread before it decodes (a
    // test holds a decoding there to see who waits for it).
    static void SetDecodingHookForTests(std::function<void()> hook);

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread decoding_;
};
