#pragma once
// What every fuzz target shares: a headless application for the picture
// codecs, fonts and windows, answering every dialog without a user and
// printing on nothing of the machine, and the input written to a file, since
// the readers take paths as the program gives them.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace fuzz {

// Answers every dialog as a user who turns each question down would: OK to
// a message with OK alone, Cancel or No to a question, Cancel to a form or a
// file, colour, font or printer dialog.
class QuietResponder : public platform::UnattendedResponder {
public:
    int MessageBox(const QString&, const QString&, unsigned flags) override
    {
        switch (flags & platform::MB_BUTTONMASK) {
        case platform::MB_YESNO:
            return platform::IDNO;
        case platform::MB_OKCANCEL:
        case platform::MB_YESNOCANCEL:
            return platform::IDCANCEL;
        default:
            return platform::IDOK;
        }
    }
    int ShowModal(QDialog&) override { return platform::mrCancel; }
};

inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No print server: the program's own virtual printer measures the pages.
    qputenv("CUPS_SERVER", QDir::tempPath().toLocal8Bit() + "/chart-fuzz-no-cups-server");
    static std::unique_ptr<platform::Application> app = std::make_unique<platform::Application>(argc, argv);
    static QuietResponder quiet;
    platform::SetDialogResponder(&quiet);
}

// Stops the run as a finding: libFuzzer keeps the input that led here.
[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// A finding when what the program wrote twice differs; shows where.
inline void ExpectSame(const QByteArray& first, const QByteArray& second, const char* what)
{
    if (first == second)
        return;
    qsizetype at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    std::fprintf(stderr, "sizes %lld and %lld, first difference at byte %lld:\n%s\n----\n%s\n",
                 (long long)first.size(), (long long)second.size(), (long long)at,
                 first.mid(from, 120).toPercentEncoding(" ,\r\n").constData(),
                 second.mid(from, 120).toPercentEncoding(" ,\r\n").constData());
    Fail(what);
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of this process's own, for its inputs and what it writes; in
// memory where the system has a memory file system, since the program's
// saves wait for the disk.
inline const QString& Folder()
{
    static const QString folder = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath();
        const QString f = base + QString("/chart_fuzz_%1").arg(getpid());
        QDir().mkpath(f);
        return f;
    }();
    return folder;
}

// Writes `bytes` to `path`, replacing the file.
inline void WriteFile(const QString& path, const char* bytes, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes, qint64(size));
}

// The input as a file "<folder>/input<extension>".
inline QString WriteInput(const uint8_t* data, size_t size, const QString& extension)
{
    const QString path = Folder() + "/input" + extension;
    WriteFile(path, reinterpret_cast<const char*>(data), size);
    return path;
}

} // namespace fuzz
