#pragma once
// A look at the file system where the user points at a file or folder (a
// folder listed, a name typed, a file chosen, a save's name): it runs on a
// thread of its own; one that has not ended within a second has the window
// paint and answer the desktop while it is waited for, the user's input
// held until it ends. A file system that does not
// answer within a few seconds (a network mount whose server is gone) is
// given up: the look has no value, and the window goes on. A look given up
// touches nothing of its caller when it ever returns: it works on copies and
// on what it shares with nobody.
//
//   const std::optional<bool> isFolder = platform::LookAtFiles<bool>(path, [path] { return QFileInfo(path).isDir(); });
//   if (!isFolder)
//       refuse(platform::NotAnsweringText(path));
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Runs `look`, which reads the file system at `path`, away from the window;
// true when it ended within the deadline.
bool RunFileLook(const QString& path, std::function<void()> look);

template <class T>
std::optional<T> LookAtFiles(const QString& path, std::function<T()> look)
{
    auto result = std::make_shared<std::optional<T>>();
    if (!RunFileLook(path, [look = std::move(look), result] { *result = look(); }))
        return std::nullopt;
    return std::move(*result);
}

// A look the window does not wait for beyond a moment (a preview): it ends
// on its own thread, and Ended() says when. One given up is simply dropped.
class FileLookOnItsWay {
public:
    virtual ~FileLookOnItsWay() = default;
    virtual bool Ended() const = 0;
    // Whether the look has ended or said it goes on (FileLookGoesOn): the
    // place answers.
    virtual bool Answered() const = 0;
};
std::shared_ptr<const FileLookOnItsWay> StartFileLook(const QString& path, std::function<void()> look);

// A long look that hands over what it reads as it goes (a large folder's
// names): waited for as RunFileLook waits, but only until the place answers
// (the look ends or says it goes on), then left to go on while the window
// takes the user's input. Null when the place did not answer within the
// deadline (given up, as by RunFileLook).
std::shared_ptr<const FileLookOnItsWay> StartAnsweringFileLook(const QString& path, std::function<void()> look);

// "The folder <path> did not answer: …", what a look given up tells the
// user; a name typed, which may be either, is named bare.
enum class LookedAt { Folder, File, Name };
QString NotAnsweringText(const QString& path, LookedAt what);

// Said by a long look as it reads (a folder of many thousand entries, every
// few hundred of them): a look that goes on is a place that answers, and is
// waited for whatever its length; only one that has gone that long without a
// word is given up.
void FileLookGoesOn();

// How long a look is waited for; the tests shorten it (0 puts the usual back).
int FileLookDeadlineMs();
void SetFileLookDeadlineForTests(int ms);

// For the tests: every look at `path`, or at anything inside it, waits
// before it reads until the hold is released, as a stalled mount would.
void HoldFileLooksForTests(const QString& path);
void ReleaseFileLooksForTests();
// For the tests: each FileLookGoesOn takes this long, as a large folder on a
// slow disk reads (0: no wait).
void SlowFileLooksForTests(int msPerStep);
// For the tests: while paused, a look that says it goes on (FileLookGoesOn)
// waits there until the pause ends, as a large folder still reading.
void PauseFileLooksForTests(bool paused);
// Looks still running, those given up among them.
int FileLooksRunning();

}   // namespace platform
