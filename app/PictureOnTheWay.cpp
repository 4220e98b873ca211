#include "app/PictureOnTheWay.h"

PictureOnTheWay::PictureOnTheWay(const QString& path, int32_t background, QSize reducedTo)
    : decoding_([this, path, background, reducedTo] {
          try {
              whole_ = picture_.LoadFromFile(path, background, reducedTo);
          } catch (...) {
              failure_ = std::current_exception();
          }
          done_.store(true, std::memory_order_release);
      })
{
}

PictureOnTheWay::~PictureOnTheWay()
{
    if (decoding_.joinable())
        decoding_.join();
}

const platform::Bitmap* PictureOnTheWay::Arrived() const
{
    return done_.load(std::memory_order_acquire) && !failure_ && !picture_.Empty() ? &picture_ : nullptr;
}

bool PictureOnTheWay::Take(platform::Bitmap& picture)
{
    if (decoding_.joinable())
        decoding_.join();
    if (failure_)
        std::rethrow_exception(failure_);
    picture = std::move(picture_);
    return whole_;
}
