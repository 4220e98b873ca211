#pragma once
// The output of one PDF document: bytes gather in a buffer of a megabyte and
// go to a temporary file beside the target; the target is replaced only when the
// whole document was written without error, so a failure never leaves a
// half-written file behind.
#include "platform/SafeFile.h"
#include <QString>
#include <string>
#include <string_view>

class PDFFileStream {
public:
    PDFFileStream();
    ~PDFFileStream();   // an uncommitted document is discarded
    PDFFileStream(const PDFFileStream&) = delete;
    PDFFileStream& operator=(const PDFFileStream&) = delete;

    // False when the file cannot be created, or exists and may not be replaced.
    bool Open(const QString& path);
    bool IsOpen() const { return open_; }

    // A piece as large as the buffer (a page's drawing, a picture's stream)
    // goes straight to the file rather than being copied into it.
    void Write(std::string_view bytes)
    {
        if (bytes.size() >= FlushSize) {
            Flush();
            Send(bytes);
            return;
        }
        buffer_.append(bytes);
        if (buffer_.size() >= FlushSize)
            Flush();
    }
    // Room for `count` more bytes written straight into the buffer (pixel rows).
    char* Reserve(size_t count);

    // Writes what is left and replaces the target. False when any write failed;
    // the target is then left as it was.
    bool Commit();
    // Forgets the document; the target is left as it was.
    void Discard();
    // Why the file could not be created or written, in the system's words.
    QString Reason() const { return error_; }

private:
    static constexpr size_t FlushSize = size_t(1) << 20;
    void Flush();
    void Send(std::string_view bytes);

    platform::SafeFile file_;
    bool open_ = false;
    std::string buffer_;
    bool failed_ = false;
    QString error_;
};
