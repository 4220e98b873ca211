#include "pdf/PDFFileStream.h"
#include <QFileInfo>

PDFFileStream::PDFFileStream() = default;

PDFFileStream::~PDFFileStream()
{
    Discard();
}

bool PDFFileStream::Open(const QString& path)
{
    Discard();
    const QFileInfo target(path);
    // A read-only file must stay as it is, even though renaming over it would work.
    if (target.exists() && (!target.isFile() || !target.isWritable())) {
        error_ = QStringLiteral("Unable to write to %1").arg(path);
        return false;
    }
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("Unable to write to %1: %2").arg(path, file->errorString());
        return false;
    }
    file_ = std::move(file);
    buffer_.clear();
    buffer_.reserve(FlushSize + (FlushSize >> 2));
    failed_ = false;
    error_.clear();
    return true;
}

char* PDFFileStream::Reserve(size_t count)
{
    if (buffer_.size() + count > FlushSize)
        Flush();
    const size_t at = buffer_.size();
    buffer_.resize(at + count);
    return buffer_.data() + at;
}

void PDFFileStream::Flush()
{
    if (!file_ || buffer_.empty()) {
        buffer_.clear();
        return;
    }
    if (!failed_) {
        const qint64 written = file_->write(buffer_.data(), qint64(buffer_.size()));
        if (written != qint64(buffer_.size())) {
            failed_ = true;
            error_ = QStringLiteral("Unable to write to %1: %2").arg(file_->fileName(), file_->errorString());
        }
    }
    buffer_.clear();
}

bool PDFFileStream::Commit()
{
    if (!file_)
        return false;
    Flush();
    bool ok = !failed_;
    if (ok) {
        ok = file_->commit();
        if (!ok)
            error_ = QStringLiteral("Unable to write to %1: %2").arg(file_->fileName(), file_->errorString());
    }
    file_.reset();   // an uncommitted save file removes its temporary file
    buffer_ = std::string();
    return ok;
}

void PDFFileStream::Discard()
{
    file_.reset();   // the temporary file goes, the target stays
    buffer_ = std::string();
}
