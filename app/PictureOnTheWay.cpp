#include "app/PictureOnTheWay.h"
#include "platform/JpegEighth.h"
#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

// What the decoding thread fills in: shared with it, so that an abandoned
// decoding ends in memory of its own, which goes with the thread's end. Only
// the flag of its end outlives it, for the list of abandoned decodings.
struct PictureOnTheWay::State {
    platform::Bitmap Picture;
    bool Whole = true;
    platform::PictureBreak Broken;
    std::exception_ptr Failure;
    platform::DecodingHands Hands;   // the window's thread, lent once it waits for the picture
    std::shared_ptr<std::atomic<bool>> Done = std::make_shared<std::atomic<bool>>(false);
};

namespace {

std::function<void()>& decodingHook()
{
    static std::function<void()> hook;
    return hook;
}

// The abandoned decodings still running: joined as they are found done, and
// all of them when the program ends, before what they use goes.
class Abandoned {
public:
    void Add(std::thread thread, std::shared_ptr<const std::atomic<bool>> done)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = 0; i < running_.size();) {
            if (running_[i].second->load(std::memory_order_acquire)) {
                running_[i].first.join();
                running_.erase(running_.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
        running_.emplace_back(std::move(thread), std::move(done));
    }
    ~Abandoned()
    {
        for (auto& [thread, done] : running_)
            thread.join();
    }

private:
    std::mutex lock_;
    std::vector<std::pair<std::thread, std::shared_ptr<const std::atomic<bool>>>> running_;
};

Abandoned& abandoned()
{
    static Abandoned list;
    return list;
}

} // namespace

void PictureOnTheWay::SetDecodingHookForTests(std::function<void()> hook)
{
    decodingHook() = std::move(hook);
}

PictureOnTheWay::PictureOnTheWay(const QString& path, int32_t background, QSize reducedTo)
    : state_(std::make_shared<State>())
{
    // Made before the thread starts: the program's end joins it after this list's end.
    abandoned();
    decoding_ = std::thread([state = state_, hook = decodingHook(), path, background, reducedTo] {
        if (hook)
            hook();
        try {
            const platform::DecodingHands::Use hands(&state->Hands);
            state->Whole = state->Picture.LoadFromFile(path, background, reducedTo, &state->Broken);
        } catch (...) {
            state->Failure = std::current_exception();
        }
        state->Hands.Finish();
        state->Done->store(true, std::memory_order_release);
    });
}

PictureOnTheWay::~PictureOnTheWay()
{
    if (decoding_.joinable())
        decoding_.join();
}

const platform::Bitmap* PictureOnTheWay::Arrived() const
{
    return state_->Done->load(std::memory_order_acquire) && !state_->Failure && !state_->Picture.Empty()
               ? &state_->Picture
               : nullptr;
}

bool PictureOnTheWay::Take(platform::Bitmap& picture, platform::PictureBreak* broken)
{
    if (decoding_.joinable()) {
        // Rather than wait idle, this thread decodes pieces of the picture too.
        state_->Hands.Lend();
        decoding_.join();
    }
    if (state_->Failure)
        std::rethrow_exception(state_->Failure);
    picture = std::move(state_->Picture);
    if (broken && !state_->Whole)
        *broken = state_->Broken;
    return state_->Whole;
}

void PictureOnTheWay::Abandon()
{
    if (!decoding_.joinable())
        return;
    // The list keeps the flag alone: the picture, once decoded, is let go
    // with the thread's end and holds none of the memory a conversion or a
    // chart may take after it.
    abandoned().Add(std::move(decoding_), state_->Done);
    state_ = std::make_shared<State>();
}
