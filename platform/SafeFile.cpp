#include "platform/SafeFile.h"
#include "platform/FileIdentity.h"
#include "platform/InputFile.h"
#include "platform/SaveName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error(("Unable to write to " + ShownName(QDir::toNativeSeparators(path)) + ": " + reason).toStdString()),
      path_(path), reason_(reason)
{
}

WriteDeclined::WriteDeclined(const QString& path) : FileError(path, KeptChangedFileReason()) {}

QString SystemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("The disk is full.");
    case EDQUOT:
        return QStringLiteral("The disk quota is used up.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission denied.");
    case EROFS:
        return QStringLiteral("The file system is read-only.");
    case ENOENT:
        return QStringLiteral("The folder does not exist.");
    case ENOTDIR:
        return QStringLiteral("A part of the path is not a folder.");
    case EISDIR:
        return QStringLiteral("A folder has this name.");
    case ENAMETOOLONG:
        return QStringLiteral("The name is too long.");
    case EIO:
        return QStringLiteral("The disk reported an input/output error.");
    default:
        return QString::fromLocal8Bit(std::strerror(error)) + ".";
    }
}

QString CreateErrorText(int error, const QString& target)
{
    // A folder that is there but makes no files (the system's /proc) answers
    // as if it were not: the user is told what the folder does, and the
    // system's own words.
    if (error == ENOENT) {
        const QString folder = QFileInfo(target).absolutePath();
        if (QFileInfo(folder).isDir())
            return QStringLiteral("The folder ") + ShownName(QDir::toNativeSeparators(folder)) +
                   QStringLiteral(" takes no new files (the system says: ") +
                   QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(").");
    }
    return SystemErrorText(error);
}

QString WithWriteFailure(const QString& text, const QString& path, const QString& reason)
{
    return text + "\n\n" + ShownName(QDir::toNativeSeparators(path)) + "\n" + reason;
}

QString WithWriteFailure(const QString& text, const FileError& error)
{
    return error.Path().isEmpty() ? text + "\n\n" + QString::fromLocal8Bit(error.what())
                                  : WithWriteFailure(text, error.Path(), error.Reason());
}

namespace {

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// Why the file `target`, where the save of `path` leads, may not be
// replaced, or nothing. A file that exists but may not be written is kept,
// even though replacing it by renaming would succeed.
QString refusal(const QString& path, const QString& target)
{
    if (target.isEmpty())
        return SystemErrorText(ELOOP);
    const QFileInfo file(target);
    if (!file.exists())
        return QString();
    if (file.isDir())
        return SystemErrorText(EISDIR);
    const QString cannot = CannotReplaceText(path);
    if (!cannot.isEmpty())
        return cannot + ".";
    if (::access(nativeName(target).constData(), W_OK) != 0)
        return errno == EACCES ? QStringLiteral("The file is read-only.") : SystemErrorText(errno);
    return QString();
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

const char* const WritingSuffix = "writing";

// The program's own files beside a target (a file being written, the old
// file kept while it is replaced) have hidden names no user gives a file:
// the target's name (shortened to fit a name's 255 bytes), a marker, a
// random part, a check of all of these, and what the file is, as in
// ".Zaun.bmp.chart~k3j9x0a1b2c3-5f2e91ab04cd.writing". Only a name whose
// check holds is ever taken for one of the program's files: a user's backup
// ("Zaun.bmp.240812.old") or a file named like one is never touched.
const QString OwnMarker = QStringLiteral(".chart~");
constexpr int RandomLength = 12, CheckLength = 12;
constexpr qsizetype LongestName = 255;   // bytes of one name on the file systems the program writes to

QString ownNameCheck(const QString& head, const QString& random, const QString& kind)
{
    const QByteArray made =
        (QStringLiteral("Chart Creator's own file\n") + head + '\n' + random + '\n' + kind).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(made, QCryptographicHash::Sha256).toHex().left(CheckLength));
}

// The own name of `kind` beside a file named `targetName`, of the random part `random`.
QString ownName(const QString& targetName, const QString& random, const QString& kind)
{
    QString head = "." + targetName;
    const qsizetype tailBytes = nativeName(OwnMarker + random + "-" + QString(CheckLength, '0') + "." + kind).size();
    while (nativeName(head).size() + tailBytes > LongestName && head.size() > 1)
        head.chop(head.size() > 2 && head.back().isLowSurrogate() ? 2 : 1);
    return head + OwnMarker + random + "-" + ownNameCheck(head, random, kind) + "." + kind;
}

// Whether `name` is an own name of `kind`: its check holds.
bool isOwnName(const QString& name, const QString& kind)
{
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\..*)") + QRegularExpression::escape(OwnMarker) +
        QStringLiteral("([a-z0-9]{%1})-([0-9a-f]{%2})\\.(.+)").arg(RandomLength).arg(CheckLength)));
    const QRegularExpressionMatch parts = shape.match(name);
    return parts.hasMatch() && parts.captured(4) == kind &&
           parts.captured(3) == ownNameCheck(parts.captured(1), parts.captured(2), kind);
}

// Whether `name` is an own name of `kind` for the file `target`.
bool isOwnNameOf(const QString& name, const QString& target, const QString& kind)
{
    const qsizetype random = name.lastIndexOf(OwnMarker) + OwnMarker.size();
    return isOwnName(name, kind) && name == ownName(QFileInfo(target).fileName(), name.mid(random, RandomLength), kind);
}

QString besideName(const QString& target, const char* kind)
{
    const QFileInfo info(target);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < RandomLength; ++i)
        random += QChar(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return info.absolutePath() + "/" + ownName(info.fileName(), random, kind);
}

// Removes `path`, a leftover of the program's own by its name, when it is a
// regular file of this user (not a link to another) that no save still
// writing holds locked.
void removeLeftover(const QString& path)
{
    // Without waiting: a pipe of that name would hold the save back for ever.
    const int fd = ::open(nativeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(nativeName(path).constData());
    ::close(fd);
}

// Removes the files of `kind` that saves of `target` killed part way left
// beside it. A save still writing holds a lock on its file, so a second
// program saving the same file at the same time keeps its own.
void removeLeftovers(const QString& target, const char* kind)
{
    const QDir folder = QFileInfo(target).absoluteDir();
    for (const QString& name : folder.entryList({".*." + QString(kind)}, QDir::Files | QDir::Hidden | QDir::System))
        if (isOwnNameOf(name, target, kind))
            removeLeftover(folder.filePath(name));
}

// Creates a new file of `kind` beside the target for writing, named in
// `temp`: the old file's permissions for a replacement, the usual ones (the
// user's mask applied) otherwise. A name another save took is passed over
// (a process started by fork draws the same names as its parent).
int createBeside(QString& temp, const QString& target, const char* kind)
{
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = besideName(target, kind);
        fd = ::open(nativeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    struct stat old;
    if (fd >= 0 && ::stat(nativeName(target).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    return fd;
}

// Makes a rename or removal in the folder durable.
void syncFolder(const QString& folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a whole file, synced, and closes it. 0 or the error number.
int writeSynced(int fd, const std::string& bytes)
{
    int error = 0;
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// The pieces of a file written straight to its descriptor.
class DescriptorSink : public FileSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    bool Write(const char* data, qint64 size) override
    {
        if (error_ == 0 && !writeAll(fd_, data, size_t(size)))
            error_ = errno;
        if (error_ == 0)
            written_.Add(data, size);
        return error_ == 0;
    }
    int Error() const { return error_; }
    quint64 Checksum() const { return written_.Value(); }

private:
    int fd_;
    int error_ = 0;
    ContentChecksum written_;
};

// Writes a whole file made by `write`, synced, and closes it, its contents'
// checksum in `checksum`. 0 or the error number; what the writer throws
// passes on, the file closed.
int writeSynced(int fd, const ContentsWriter& write, quint64& checksum)
{
    DescriptorSink sink(fd);
    try {
        write(sink);
    } catch (...) {
        ::close(fd);
        throw;
    }
    int error = sink.Error();
    checksum = sink.Checksum();
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

QString SaveTarget(const QString& path)
{
    // As the system follows links: at most 40 of them, each relative one
    // taken from the folder its link really lies in.
    QString current = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links <= 40; ++links) {
        char read[PATH_MAX];
        const ssize_t size = ::readlink(nativeName(current).constData(), read, sizeof read);
        if (size < 0 || size_t(size) >= sizeof read)
            return current;   // no link (or nothing there): the save's own file
        QString next = QFile::decodeName(QByteArray(read, qsizetype(size)));
        if (QDir::isRelativePath(next))
            next = QFileInfo(current).path() + QLatin1Char('/') + next;
        // The folder as the system finds it, so that ".." climbs from where
        // the links lead rather than by the words of the path.
        const QFileInfo named(next);
        char folder[PATH_MAX];
        current = ::realpath(nativeName(named.path()).constData(), folder) != nullptr
                      ? QFile::decodeName(folder) + QLatin1Char('/') + named.fileName()
                      : QDir::cleanPath(next);
    }
    return QString();
}

QString CannotReplaceText(const QString& path)
{
    const QString target = SaveTarget(path);
    if (target.isEmpty() || KindOfPath(target) == PathKind::Missing || QFileInfo(target).isDir() ||
        (KindOfPath(target) == PathKind::RegularFile && !IsSystemFile(target)))
        return QString();
    const QString kind = NotRegularKindText(target);   // "it is not a regular file (a pipe)"
    if (!QFileInfo(path).isSymLink())
        return kind.front().toUpper() + kind.mid(1);
    // The name the user chose looks like any file: where it leads is said.
    return QStringLiteral("It is a link to ") + ShownName(QDir::toNativeSeparators(target)) + QStringLiteral(", which") +
           kind.mid(QStringLiteral("it").size());
}

// ---- One file

SafeFile::SafeFile() = default;

SafeFile::~SafeFile() { Discard(); }

bool SafeFile::fail(int error)
{
    failed_ = true;
    error_ = error;
    reason_ = SystemErrorText(error);
    return false;
}

QString SafeFile::ErrorString() const
{
    return reason_.isEmpty() ? QString() : QString::fromLocal8Bit(FileError(path_, reason_).what());
}

bool SafeFile::Open(const QString& path)
{
    Discard();
    path_ = path;
    target_ = SaveTarget(path);
    failed_ = false;
    declined_ = false;
    error_ = 0;
    reason_ = refusal(path, target_);
    if (reason_.isEmpty() && !AgreeToWriteOverChanges({path})) {
        declined_ = true;
        reason_ = KeptChangedFileReason();
    }
    if (!reason_.isEmpty()) {
        failed_ = true;
        return false;
    }
    // A link stays: the file it leads to is replaced, from beside it.
    removeLeftovers(target_, WritingSuffix);
    fd_ = createBeside(temp_, target_, WritingSuffix);
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        fail(error);
        reason_ = CreateErrorText(error, target_);
        return false;
    }
    // Held until the file is in place or discarded: the file is no leftover.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    written_ = ContentChecksum();
    return true;
}

bool SafeFile::Write(const char* data, qint64 size)
{
    if (fd_ < 0 || failed_)
        return false;
    written_.Add(data, size);
    return writeAll(fd_, data, size_t(size)) || fail(errno);
}

bool SafeFile::Commit()
{
    if (fd_ < 0)
        return false;
    if (!failed_) {
        // A write is done only when the data reached the disk: the sync and
        // the close report what a full disk refused late.
        if (::fsync(fd_) != 0)
            fail(errno);
        // A second descriptor keeps the lock through the rename.
        const int lock = ::dup(fd_);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && !failed_)
            fail(errno);
        if (!failed_ && std::rename(nativeName(temp_).constData(), nativeName(target_).constData()) != 0)
            fail(errno);
        // What the program wrote is what it knows of the file from now on.
        struct stat written;
        if (!failed_ && lock >= 0 && ::fstat(lock, &written) == 0)
            NoteFileAsSeen(path_, written, written_.Value());
        if (lock >= 0)
            ::close(lock);
        if (!failed_) {
            temp_.clear();
            syncFolder(QFileInfo(target_).absolutePath());
        }
    }
    Discard();
    return !failed_;
}

void SafeFile::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty())
        ::unlink(nativeName(temp_).constData());
    temp_.clear();
}

void WriteFileAtomically(const QString& path, const std::string& bytes)
{
    SafeFile file;
    if (!file.Open(path) || !file.Write(bytes.data(), qint64(bytes.size())) || !file.Commit()) {
        if (file.Declined())
            throw WriteDeclined(path);
        throw FileError(path, file.Reason());
    }
}

FileContents::FileContents(const QString& path, std::string bytes)
    : Path(path), Write([bytes = std::move(bytes)](FileSink& sink) { sink.Write(bytes.data(), qint64(bytes.size())); })
{
}

// ---- Files together
//
// The journal of a save of files together lists, for each file, whether it
// existed, the target, the new contents written beside it and the name the
// old file is kept under while the targets are replaced. It is written (and
// synced) only when every new file is whole on the disk, and says which way
// an interrupted save goes: "forward" puts the remaining new files in place,
// "back" (written when a replacement failed) puts the old files back.

namespace {

const char* const JournalKind = "save-journal";
const char* const JournalPartKind = "journal-part";
// A journal of this header keeps each field as it is; one of the second
// keeps it with a per cent sign, tab and line break written as %25, %09, %0A
// and %0D, so that a file in a folder whose name holds a tab or a line break
// is named on its own line, in its own field.
const QString JournalHeader = QStringLiteral("Chart Creator save journal");
const QString EscapedJournalHeader = QStringLiteral("Chart Creator save journal 2");

QString journalField(const QString& field)
{
    QString kept;
    for (const QChar c : field) {
        if (c == QLatin1Char('%') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            kept += QLatin1Char('%') + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            kept += c;
    }
    return kept;
}

QString fieldOfJournal(const QString& field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field.toUtf8()));
}
const char* const NewSuffix = "saving";
const char* const KeptSuffix = "kept";

std::function<void(int)>& stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

int stepCount = 0;

void step()
{
    if (stepHook())
        stepHook()(++stepCount);
}

struct JournalEntry {
    bool Existed = false;
    QString Target, New, Kept;
};

struct Journal {
    bool Forward = true;
    std::vector<JournalEntry> Entries;
};

// The journal replaces any earlier one atomically. 0 or the error number.
int writeJournal(const QString& path, const Journal& journal)
{
    QString text = EscapedJournalHeader + "\n" + (journal.Forward ? "forward" : "back") + "\n";
    for (const JournalEntry& e : journal.Entries)
        text += QString(e.Existed ? "1" : "0") + "\t" + journalField(e.Target) + "\t" + journalField(e.New) + "\t" +
                journalField(e.Kept) + "\n";
    QString part;
    const int fd = createBeside(part, path, JournalPartKind);
    if (fd < 0)
        return errno;
    int error = writeSynced(fd, text.toUtf8().toStdString());
    if (error == 0 && std::rename(nativeName(part).constData(), nativeName(path).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(nativeName(part).constData());
    else
        syncFolder(QFileInfo(path).absolutePath());
    return error;
}

// Whether `path` is a file of `kind` a journal may name for `target`: one of
// the program's own beside it, by name (or by the name earlier versions gave
// it, "<target>.<six letters or digits>.<kind>", known by the journal).
bool journalsOwn(const QString& path, const QString& target, const char* kind)
{
    const QFileInfo file(path), of(target);
    if (file.absolutePath() != of.absolutePath())
        return false;
    const QString name = file.fileName(), prefix = "." + of.fileName() + ".", suffix = QString(".") + kind;
    if (isOwnNameOf(name, target, kind))
        return true;
    if (name.size() != prefix.size() + 6 + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    for (const QChar c : name.mid(prefix.size(), 6))
        if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

bool readJournal(const QString& path, Journal& journal)
{
    // A journal names a few files: anything larger is none this program wrote.
    InputFile file(path);
    const std::optional<QByteArray> bytes = file.ReadAll(qint64(1) << 20);
    if (!bytes)
        return false;
    const QStringList lines = QString::fromUtf8(*bytes).split('\n', Qt::SkipEmptyParts);
    if (lines.size() < 2 || (lines[0] != JournalHeader && lines[0] != EscapedJournalHeader) ||
        (lines[1] != "forward" && lines[1] != "back"))
        return false;
    const bool escaped = lines[0] == EscapedJournalHeader;
    journal.Forward = lines[1] == "forward";
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QStringList fields = lines[i].split('\t');
        if (escaped)
            for (QString& field : fields)
                field = fieldOfJournal(field);
        if (fields.size() != 4 || fields[1].isEmpty() || !journalsOwn(fields[2], fields[1], NewSuffix) ||
            !journalsOwn(fields[3], fields[1], KeptSuffix))
            return false;
        journal.Entries.push_back({fields[0] == "1", fields[1], fields[2], fields[3]});
    }
    return true;
}

bool exists(const QString& path)
{
    struct stat st;
    return ::lstat(nativeName(path).constData(), &st) == 0;
}

// Completes the journal's way and removes it and the files it names.
void finish(const QString& path, const Journal& journal)
{
    QSet<QString> folders;
    for (const JournalEntry& e : journal.Entries) {
        folders.insert(QFileInfo(e.Target).absolutePath());
        if (journal.Forward) {
            if (exists(e.New))
                std::rename(nativeName(e.New).constData(), nativeName(e.Target).constData());
        } else {
            if (exists(e.Kept))
                std::rename(nativeName(e.Kept).constData(), nativeName(e.Target).constData());
            else if (!e.Existed)
                ::unlink(nativeName(e.Target).constData());
        }
    }
    for (const QString& folder : folders)
        syncFolder(folder);
    step();
    for (const JournalEntry& e : journal.Entries) {
        ::unlink(nativeName(e.New).constData());
        ::unlink(nativeName(e.Kept).constData());
    }
    step();
    ::unlink(nativeName(path).constData());
    for (const QString& folder : folders)
        syncFolder(folder);
}

} // namespace

void SetSaveStepHook(std::function<void(int)> hook) { stepHook() = std::move(hook); }

namespace {

void recover(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QDir::Filters hidden = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& name : dir.entryList({".*." + QString(JournalPartKind)}, hidden))
        if (isOwnName(name, JournalPartKind))
            removeLeftover(dir.filePath(name));
    // Journals, of this version or of earlier ones (".<first target>.save-journal"),
    // are known by what they say.
    for (const QString& name : dir.entryList({".*." + QString(JournalKind)}, hidden)) {
        Journal journal;
        if (readJournal(dir.filePath(name), journal))
            finish(dir.filePath(name), journal);
    }
    // What a save killed before its journal was written left behind: only
    // the program's own files, by their names.
    for (const char* kind : {NewSuffix, KeptSuffix})
        for (const QString& name : dir.entryList({".*." + QString(kind)}, hidden))
            if (isOwnName(name, kind))
                removeLeftover(dir.filePath(name));
}

} // namespace

void RecoverInterruptedSaves(const QString& folder)
{
    stepCount = 0;
    recover(folder);
}

void WriteFilesTogether(const std::vector<FileContents>& files)
{
    if (files.empty())
        return;
    stepCount = 0;
    QSet<QString> folders;
    QStringList targets;
    std::vector<QString> written;   // where each path's links lead: the file replaced
    for (const FileContents& f : files) {
        const QString target = SaveTarget(f.Path);
        const QString reason = refusal(f.Path, target);
        if (!reason.isEmpty())
            throw FileError(f.Path, reason);
        folders.insert(QFileInfo(f.Path).absolutePath());
        folders.insert(QFileInfo(target).absolutePath());
        targets << f.Path;
        written.push_back(target);
    }
    // One question for all the files changed since: either all are written or none.
    if (!AgreeToWriteOverChanges(targets))
        throw WriteDeclined(ChangedSinceSeen(targets).value(0, targets.front()));
    for (const QString& folder : folders)
        recover(folder);

    // Every new file is written whole beside its target first.
    Journal journal;
    std::vector<quint64> checksums;   // of each new file, as written
    const auto removeNew = [&] {
        for (const JournalEntry& e : journal.Entries)
            ::unlink(nativeName(e.New).constData());
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const FileContents& f = files[i];
        const QString& target = written[i];
        JournalEntry e{QFileInfo::exists(target), QFileInfo(target).absoluteFilePath(), QString(),
                       besideName(target, KeptSuffix)};
        step();
        const int fd = createBeside(e.New, target, NewSuffix);
        if (fd >= 0)
            journal.Entries.push_back(e);
        int error = fd < 0 ? errno : 0;
        try {
            quint64 checksum = 0;
            if (fd >= 0)
                error = writeSynced(fd, f.Write, checksum);
            checksums.push_back(checksum);
        } catch (...) {
            removeNew();
            throw;
        }
        if (error != 0) {
            removeNew();
            throw FileError(f.Path, fd < 0 ? CreateErrorText(error, target) : SystemErrorText(error));
        }
    }

    // From here on an interrupted save is finished by the next look at the
    // folder: the new files' names must be on the disk before the journal.
    for (const QString& folder : folders)
        syncFolder(folder);
    const QString journalFile = besideName(files.front().Path, JournalKind);
    step();
    if (const int error = writeJournal(journalFile, journal)) {
        removeNew();
        throw FileError(files.front().Path, SystemErrorText(error));
    }

    // Each old file is kept under a second name until every target is
    // replaced, so that a failure part way can put the old ones back.
    for (size_t i = 0; i < journal.Entries.size(); ++i) {
        const JournalEntry& e = journal.Entries[i];
        int error = 0;
        if (e.Existed) {
            step();
            if (::link(nativeName(e.Target).constData(), nativeName(e.Kept).constData()) != 0 &&
                ::rename(nativeName(e.Target).constData(), nativeName(e.Kept).constData()) != 0)   // no hard links here
                error = errno;
        }
        if (error == 0) {
            step();
            if (std::rename(nativeName(e.New).constData(), nativeName(e.Target).constData()) != 0)
                error = errno;
        }
        if (error != 0) {
            // The old files go back; the journal says so first, in case the
            // program stops while they do.
            journal.Forward = false;
            step();
            writeJournal(journalFile, journal);
            finish(journalFile, journal);
            throw FileError(files[i].Path, SystemErrorText(error));
        }
    }
    finish(journalFile, journal);
    // Known by the names the user chose, which lead to the files written.
    for (size_t i = 0; i < journal.Entries.size(); ++i) {
        struct stat now;
        if (::stat(nativeName(files[i].Path).constData(), &now) == 0)
            NoteFileAsSeen(files[i].Path, now, checksums[i]);
    }
}

} // namespace platform
