#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

std::string describe(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// A file that exists but may not be written is kept, even though replacing
// it by renaming would succeed.
bool mayReplace(const QString& path)
{
    const QFileInfo target(path);
    return !target.exists() || (target.isFile() && target.isWritable());
}

// Qt may report a commit as done although the flush of its last buffered
// bytes failed on a full disk, so the flush is checked here first, and the
// data synced so that a later failure of the disk's own cache shows too.
bool flushAndSync(QFileDevice& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

bool writeAll(QIODevice& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

SafeFile::SafeFile() = default;

SafeFile::~SafeFile() { Discard(); }

bool SafeFile::Open(const QString& path)
{
    Discard();
    failed_ = false;
    error_.clear();
    if (!mayReplace(path)) {
        error_ = QStringLiteral("Unable to write to %1").arg(path);
        return false;
    }
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("Unable to write to %1: %2").arg(path, file->errorString());
        return false;
    }
    file_ = std::move(file);
    return true;
}

bool SafeFile::Write(const char* data, qint64 size)
{
    if (!file_ || failed_)
        return false;
    if (!writeAll(*file_, data, size)) {
        failed_ = true;
        error_ = QStringLiteral("Unable to write to %1: %2").arg(file_->fileName(), file_->errorString());
    }
    return !failed_;
}

bool SafeFile::Commit()
{
    if (!file_)
        return false;
    bool ok = !failed_;
    if (ok && !(flushAndSync(*file_) && file_->commit())) {
        ok = false;
        error_ = QStringLiteral("Unable to write to %1: %2").arg(file_->fileName(), file_->errorString());
    }
    file_.reset();   // an uncommitted save file removes its temporary file
    return ok;
}

void SafeFile::Discard() { file_.reset(); }

void WriteFileAtomically(const QString& path, const std::string& bytes)
{
    SafeFile file;
    if (!file.Open(path))
        throw FileError("Cannot create file \"" + describe(path) + "\". " + file.ErrorString().toStdString());
    if (!file.Write(bytes.data(), qint64(bytes.size())) || !file.Commit())
        throw FileError("Cannot write file \"" + describe(path) + "\". " + file.ErrorString().toStdString());
}

void WriteFilesTogether(const std::vector<FileContents>& files)
{
    // Every new file is written whole beside its target first; only then are
    // the targets replaced, each old file kept under a second name until all
    // are in place, so that a failure part way puts the old ones back.
    std::vector<std::unique_ptr<QTemporaryFile>> written;
    for (const FileContents& f : files) {
        const auto fail = [&](const QString& reason) {
            throw FileError("Cannot write file \"" + describe(f.Path) + "\". " + reason.toStdString());
        };
        if (!mayReplace(f.Path))
            fail("The file may not be replaced.");
        auto temp = std::make_unique<QTemporaryFile>(f.Path + ".XXXXXX");
        if (!temp->open())
            fail(temp->errorString());
        if (!writeAll(*temp, f.Bytes.data(), qint64(f.Bytes.size())) || !flushAndSync(*temp))
            fail(temp->errorString());
        // The new file keeps the old one's permissions; a new one gets the usual ones.
        const QFileInfo old(f.Path);
        temp->setPermissions(old.exists() ? old.permissions()
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
        written.push_back(std::move(temp));
    }

    struct Replaced {
        QString Path, Backup;   // Backup empty: there was no old file
    };
    std::vector<Replaced> replaced;
    const auto undo = [&] {
        for (auto r = replaced.rbegin(); r != replaced.rend(); ++r) {
            if (r->Backup.isEmpty())
                QFile::remove(r->Path);
            else
                std::rename(QFile::encodeName(r->Backup).constData(), QFile::encodeName(r->Path).constData());
        }
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const QString& path = files[i].Path;
        Replaced r{path, QString()};
        if (QFileInfo::exists(path)) {
            r.Backup = written[i]->fileName() + ".old";
            if (::link(QFile::encodeName(path).constData(), QFile::encodeName(r.Backup).constData()) != 0) {
                undo();
                throw FileError("Cannot write file \"" + describe(path) + "\". The old file could not be kept.");
            }
        }
        if (std::rename(QFile::encodeName(written[i]->fileName()).constData(), QFile::encodeName(path).constData()) !=
            0) {
            if (!r.Backup.isEmpty())
                QFile::remove(r.Backup);
            undo();
            throw FileError("Cannot write file \"" + describe(path) + "\". It could not be replaced.");
        }
        written[i]->setAutoRemove(false);
        replaced.push_back(r);
    }
    for (const Replaced& r : replaced)
        if (!r.Backup.isEmpty())
            QFile::remove(r.Backup);
}

} // namespace platform
