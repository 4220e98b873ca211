/*
 * Collects output bytes and hands them to the file in large pieces. The first failed write is
 * remembered and Send then drops all later bytes, so callers may keep writing and learn the
 * outcome from Commit.
 */
#include "pdf/PDFFileStream.h"
#include "platform/LongWork.h"

PDFFileStream::PDFFileStream() = default;

PDFFileStream::~PDFFileStream()
{
    Discard();
}

bool PDFFileStream::Open(const QString& path)
{
    Discard();
    if (!file_.Open(path)) {
        error_ = file_.Reason();
        return false;
    }
    open_ = true;
    buffer_.clear();
    buffer_.reserve(FlushSize + (FlushSize >> 2));
    failed_ = false;
    error_.clear();
    return true;
}

char* PDFFileStream::Reserve(size_t count)
{
    // The buffer is emptied before it grows, and the returned pointer holds only until the next
    // Write, Reserve or Commit.
    if (buffer_.size() + count > FlushSize)
        Flush();
    const size_t at = buffer_.size();
    buffer_.resize(at + count);
    return buffer_.data() + at;
}

void PDFFileStream::Flush()
{
    // A document of gigabytes stops on the user's Cancel between megabytes.
    platform::CheckCancel();
    Send(buffer_);
    buffer_.clear();
}

void PDFFileStream::Send(std::string_view bytes)
{
    if (!open_ || bytes.empty() || failed_)
        return;
    if (!file_.Write(bytes.data(), qint64(bytes.size()))) {
        failed_ = true;
        error_ = file_.Reason();
    }
}

bool PDFFileStream::Commit()
{
    if (!open_)
        return false;
    Flush();
    bool ok = !failed_;
    if (ok) {
        ok = file_.Commit();
        if (!ok)
            error_ = file_.Reason();
    }
    // Discard leaves error_ alone, so Reason still explains a failed Commit.
    Discard();   // an uncommitted document leaves no temporary file
    return ok;
}

void PDFFileStream::Discard()
{
    file_.Discard();   // the temporary file goes, the target stays
    open_ = false;
    buffer_ = std::string();
}
