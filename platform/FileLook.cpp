#include "platform/FileLook.h"
#include "platform/SaveName.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// A network file system that answers at all answers within a second or two;
// one that has not in five is taken for gone.
constexpr int UsualDeadlineMs = 5000;
std::atomic<int> deadlineMs{0};
std::atomic<int> running{0};
constexpr int QuietWaitMs = 1000;
std::atomic<int> slowStepMs{0};

struct Hold {
    std::mutex Lock;
    std::condition_variable Released;
    QString Path;   // empty: nothing held
};

Hold& held()
{
    static Hold hold;
    return hold;
}

void waitIfHeld(const QString& path)
{
    Hold& hold = held();
    std::unique_lock lock(hold.Lock);
    const auto within = [&hold, &path] {
        return !hold.Path.isEmpty() && (path == hold.Path || path.startsWith(hold.Path + QLatin1Char('/')));
    };
    hold.Released.wait(lock, [&] { return !within(); });
}

// What the look and its waiter share; the look keeps it alive after its
// waiter has gone.
struct Pending : FileLookOnItsWay {
    mutable std::mutex Lock;
    std::condition_variable Woken;
    bool Done = false;
    std::atomic<uint64_t> Steps{0};   // what the look has said of its progress
    bool Ended() const override
    {
        std::lock_guard lock(Lock);
        return Done;
    }
    bool Answered() const override { return Steps.load() > 0 || Ended(); }
};

// The look running on this thread, if any.
thread_local Pending* lookPending = nullptr;

struct Pause {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Paused = false;
};

Pause& pause()
{
    static Pause p;
    return p;
}

// Starts the look on a thread of its own and waits up to `waitMs` for it to
// end, or, `untilAnswered`, only until it first says it goes on: the rest of
// a long look (a large folder's names) comes while the window runs.
std::shared_ptr<Pending> start(const QString& path, std::function<void()> look, int waitMs, bool untilAnswered = false)
{
    auto pending = std::make_shared<Pending>();
    ++running;
    std::thread([pending, look = std::move(look), path = QDir::cleanPath(path)] {
        waitIfHeld(path);
        lookPending = pending.get();
        look();
        lookPending = nullptr;
        {
            std::lock_guard lock(pending->Lock);
            pending->Done = true;
        }
        pending->Woken.notify_all();
        --running;
    }).detach();
    std::unique_lock lock(pending->Lock);
    pending->Woken.wait_for(lock, std::chrono::milliseconds(std::min(FileLookDeadlineMs(), waitMs)),
                            [&] { return pending->Done || (untilAnswered && pending->Steps.load() > 0); });
    return pending;
}

}   // namespace

void FileLookGoesOn()
{
    if (const int ms = slowStepMs.load(); ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (Pending* pending = lookPending) {
        {
            // (Under the lock: a waiter between its check and its wait is woken.)
            std::lock_guard lock(pending->Lock);
            ++pending->Steps;
        }
        pending->Woken.notify_all();
    }
    std::unique_lock lock(pause().Lock);
    pause().Ended.wait(lock, [] { return !pause().Paused; });
}

void SlowFileLooksForTests(int msPerStep) { slowStepMs = msPerStep; }

void PauseFileLooksForTests(bool paused)
{
    {
        std::lock_guard lock(pause().Lock);
        pause().Paused = paused;
    }
    pause().Ended.notify_all();
}

int FileLookDeadlineMs()
{
    const int ms = deadlineMs.load();
    return ms > 0 ? ms : UsualDeadlineMs;
}

void SetFileLookDeadlineForTests(int ms) { deadlineMs = ms; }

void HoldFileLooksForTests(const QString& path)
{
    std::lock_guard lock(held().Lock);
    held().Path = QDir::cleanPath(path);
}

void ReleaseFileLooksForTests()
{
    {
        std::lock_guard lock(held().Lock);
        held().Path.clear();
    }
    held().Released.notify_all();
}

int FileLooksRunning() { return running.load(); }

namespace {

// Waits for a look started with the quiet wait behind it, until it ends (or,
// `untilAnswered`, until it first says it goes on), or it has been silent
// past the deadline: true when it did not go silent.
bool awaitLook(const std::shared_ptr<Pending>& pending, QDeadlineTimer deadline, bool untilAnswered)
{
    if (untilAnswered ? pending->Answered() : pending->Ended())
        return true;
    // A slow one: the window paints and answers the desktop meanwhile; what
    // the user types or clicks waits for the look's end.
    const bool inWindow = qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                          QThread::currentThread() == QCoreApplication::instance()->thread();
    if (inWindow)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    uint64_t steps = pending->Steps.load();
    while (!done && !deadline.hasExpired()) {
        // A look that goes on has its deadline renewed.
        if (const uint64_t now = pending->Steps.load(); now != steps) {
            steps = now;
            deadline.setRemainingTime(FileLookDeadlineMs());
        }
        if (inWindow)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::unique_lock lock(pending->Lock);
        done = pending->Woken.wait_for(lock, std::chrono::milliseconds(10), [&] { return pending->Done; }) ||
               (untilAnswered && pending->Steps.load() > 0);
    }
    if (inWindow)
        QApplication::restoreOverrideCursor();
    return done;
}

// A file system that answers does so within milliseconds, a busy machine's
// within a second: the window runs nothing meanwhile, so that no event the
// program has queued runs in the middle of the command that looks. Only a
// place that has not answered by then has the window paint and answer the
// desktop while it is waited for. (Half a shortened deadline, in the tests.)
int quietWaitMs() { return std::min(QuietWaitMs, FileLookDeadlineMs() / 2); }

}   // namespace

bool RunFileLook(const QString& path, std::function<void()> look)
{
    const QDeadlineTimer deadline(FileLookDeadlineMs());
    return awaitLook(start(path, std::move(look), quietWaitMs()), deadline, false);
}

std::shared_ptr<const FileLookOnItsWay> StartAnsweringFileLook(const QString& path, std::function<void()> look)
{
    const QDeadlineTimer deadline(FileLookDeadlineMs());
    std::shared_ptr<Pending> pending = start(path, std::move(look), quietWaitMs(), true);
    if (!awaitLook(pending, deadline, true))
        return nullptr;
    return pending;
}

std::shared_ptr<const FileLookOnItsWay> StartFileLook(const QString& path, std::function<void()> look)
{
    return start(path, std::move(look), 50);
}

QString NotAnsweringText(const QString& path, LookedAt what)
{
    return (what == LookedAt::Folder ? QStringLiteral("The folder ")
            : what == LookedAt::File ? QStringLiteral("The file ")
                                     : QString()) +
           ShownName(QDir::toNativeSeparators(path)) +
           QStringLiteral(" did not answer: the disk or network place that holds it does not respond.\n\n"
                          "Check the connection, or choose another place.");
}

}   // namespace platform
