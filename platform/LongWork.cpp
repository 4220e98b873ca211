#include "platform/LongWork.h"
#include "platform/ScreenRoom.h"
#include "platform/WorkDropped.h"
#include <QApplication>
#include <QCloseEvent>
#include <QExposeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// The work running now, innermost first, and the thread it runs on.
std::atomic<LongWork*> running{nullptr};
std::thread::id workThread;
std::function<void(ProgressWindow&)> progressHook;
int showAfterForTests = -1;
// Tests: a window due after a wait never shows unless the test asks for it.
bool delayedHiddenForTests = false;
// How many UncancellableWork are held.
int uncancellable = 0;
// The part of the whole bar the step's own progress fills (ProgressShare).
bool shareHeld = false;
double shareFrom = 0, shareTo = 1;
// A share's progress counts in millionths of the whole.
constexpr int64_t ShareScale = 1000000;

// How long a window just shown is given to draw itself before the work goes
// on: a desktop that maps it at once (most) draws it within a few
// milliseconds; one that never shows it (another workspace) costs the work
// no more than this, once.
constexpr int FirstPaintMs = 1000;

// How often a poll lets the window be drawn and its Cancel be pressed: often
// enough that Cancel stops the work well within a second, seldom enough that
// the work hardly notices.
constexpr int64_t PollMs = 40;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How long the windows beneath a window just hidden are given to draw the
// place it left: a desktop uncovers it within a few milliseconds; one that
// never tells (the window stood on another workspace) costs the work no
// more than this, once.
constexpr int UncoverMs = 300;
// A window hidden longer ago than this was uncovered while the program looked.
constexpr int64_t UncoverStaleMs = 2000;

// The places of the program's windows hidden lately (a dialog closed, a
// progress window gone) that the windows beneath have yet to draw again.
// Without a compositor (i3, most desktops on a plain X server) the place
// stands black, or shows what stood there, until the window beneath answers
// the desktop's notice (Expose) — which work on the thread that draws the
// windows does not, until its next look.
class UncoverWatch : public QObject {
public:
    struct Place {
        QRect Frame;
        int64_t At;
    };
    std::vector<Place> Places;
    QEventLoop* Wait = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup &&
                w->testAttribute(Qt::WA_WState_Created))
                Places.push_back({w->frameGeometry(), nowMs()});
        } else if (event->type() == QEvent::Expose && !Places.empty()) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isVisible() && !static_cast<QExposeEvent*>(event)->region().isEmpty()) {
                const QRect frame = window->frameGeometry();
                Places.erase(std::remove_if(Places.begin(), Places.end(),
                                            [&](const Place& p) { return p.Frame.intersects(frame); }),
                             Places.end());
                if (Places.empty() && Wait)
                    Wait->quit();
            }
        }
        return false;
    }
};

UncoverWatch* uncoverWatch = nullptr;

// Runs the window's events but the user's input until `ms` have passed or
// whoever `heldBy` is handed to quits the wait first.
void WaitAtMost(int ms, QEventLoop*& heldBy)
{
    QEventLoop wait;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &wait, &QEventLoop::quit);
    bound.start(ms);
    heldBy = &wait;
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    heldBy = nullptr;
}

// Starts watching for windows hidden, once there is an application on a screen.
void WatchUncovering()
{
    if (uncoverWatch || !qobject_cast<QApplication*>(QCoreApplication::instance()) || placement::Headless())
        return;
    uncoverWatch = new UncoverWatch;
    uncoverWatch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(uncoverWatch);
}

// Lets the windows beneath a window just hidden draw the place it left
// before the work goes on; the user's input waits for the work's own looks.
void AwaitUncovered()
{
    WatchUncovering();
    if (!uncoverWatch || uncoverWatch->Wait)
        return;
    auto& places = uncoverWatch->Places;
    const int64_t now = nowMs();
    // Only a place that a shown window of the program's lies under waits.
    places.erase(std::remove_if(places.begin(), places.end(),
                                [&](const UncoverWatch::Place& p) {
                                    if (now - p.At > UncoverStaleMs)
                                        return true;
                                    for (QWidget* w : QApplication::topLevelWidgets())
                                        if (w->isVisible() && w->frameGeometry().intersects(p.Frame))
                                            return false;
                                    return true;
                                }),
                 places.end());
    if (places.empty())
        return;
    WaitAtMost(UncoverMs, uncoverWatch->Wait);
    places.clear();
    // (The desktop tells a place in several parts, one right after another.)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ProgressWindow::ProgressWindow(QWidget* owner) : QDialog(owner)
{
    // A title and a close button, which asks what Cancel asks (closeEvent);
    // no minimise nor maximise. Without the close hint some desktops (icewm)
    // draw the title bar with no close button at all.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    StepLabel = new QLabel(this);
    Bar = new QProgressBar(this);
    Bar->setRange(0, 0);
    Bar->setTextVisible(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        CancelButton->setEnabled(false);
        StepLabel->setText("Cancelling…");
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(StepLabel);
    layout->addWidget(Bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    setMinimumWidth(460);
}

void ProgressWindow::ShowStep(const QString& text)
{
    if (cancelled_ || text == StepLabel->text())
        return;
    StepLabel->setText(text);
    StepLabel->repaint();
    repaint();
}

void ProgressWindow::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    painted_ = true;
    if (paintWait_)
        paintWait_->quit();
}

void ProgressWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    painted_ = false;
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    // The title bar's close button asks what Cancel asks; the window itself
    // stays until the work has unwound.
    event->ignore();
    CancelButton->click();
}

void ProgressWindow::reject()
{
    // Escape is Cancel, as in every dialog (a click on a greyed Cancel, where
    // the work cannot be stopped, does nothing).
    CancelButton->click();
}

LongWork::LongWork(const QString& title, QWidget* owner, int showAfterMs)
    : title_(title), owner_(owner),
      showAfterMs_(showAfterMs >= 0 && showAfterForTests >= 0 ? showAfterForTests
                   : showAfterMs > 0 && delayedHiddenForTests ? -1
                                                              : showAfterMs),
      step_(title + "…")
{
    outer_ = running.load();
    if (outer_)
        outerStep_ = outer_->step_;
    else
        workThread = std::this_thread::get_id();
    // A dialog closed just before the work (the command's own, a question,
    // a file dialog) is gone from the screen before the work begins.
    if (!outer_)
        AwaitUncovered();
    running.store(this);
    started_ = polled_ = nowMs();
    if (showAfterMs_ == 0)
        poll(true);
}

LongWork::LongWork(const QString& title, std::unique_ptr<ProgressWindow> window) : LongWork(title, nullptr, -1)
{
    if (outer_)
        return;   // the outer work's window stays the one shown
    window_ = std::move(window);
    show();
    poll(true);
}

LongWork::~LongWork()
{
    running.store(outer_);
    if (outer_) {
        // The outer work's step is shown again.
        outer_->step_ = outerStep_;
        if (ProgressWindow* w = outer_->Window())
            w->ShowStep(outerStep_);
        return;
    }
    if (window_ && window_->isVisible()) {
        window_->hide();
        // What follows the work (a dialog, more work of the command) finds
        // the place the window left drawn again.
        AwaitUncovered();
    }
}

ProgressWindow* LongWork::Window() const
{
    if (outer_)
        return outer_->Window();
    return window_ && window_->isVisible() ? window_.get() : nullptr;
}

void LongWork::Done()
{
    if (outer_)
        return;
    if (!window_) {
        showAfterMs_ = -1;
    } else if (window_->isVisible()) {
        window_->hide();
        AwaitUncovered();
    }
}

void LongWork::show()
{
    if (outer_)
        return;
    if (!window_)
        window_ = std::make_unique<ProgressWindow>(owner_);
    window_->setWindowTitle(title_);
    window_->StepLabel->setText(step_);
    if (uncancellable > 0)
        window_->CancelButton->setEnabled(false);
    window_->adjustSize();
    // It shows centred over the window the work is for, as every dialog
    // does, its frame counted (placed here by its content alone it would
    // stand half a title bar low).
    window_->show();
    window_->raise();
    awaitFirstPaint();
}

void LongWork::awaitFirstPaint()
{
    // The work runs on the thread that draws the windows: until the desktop
    // has mapped the window and the window has drawn itself once, it would
    // stand empty (black under some desktops, no text, no Cancel) for as
    // long as the work goes without a look. So the work waits for that first
    // drawing here (the windows below, where a closed dialog stood, draw
    // their part again meanwhile); the user's input waits for the work's
    // own looks.
    if (window_->Painted())
        return;
    WaitAtMost(FirstPaintMs, window_->paintWait_);
}

void LongWork::Step(const QString& text)
{
    step_ = text;
    if (outer_)
        outer_->step_ = text;
    // A step says how far it is from its start, or moves its bar to and fro.
    // How far the whole work was noted just before the step (a document's
    // sections and pages) stands for the step, and the loops inside it do not
    // move the bar back.
    stepNoted_ = noted_;
    if (!noted_)
        noteStep(0, 0);
    noted_ = false;
    if (poll(true))
        throw WorkCancelled();
}

void LongWork::note(int64_t done, int64_t total)
{
    done_ = done;
    total_ = total;
    if (outer_)
        outer_->note(done, total);
}

void LongWork::noteStep(int64_t done, int64_t total)
{
    if (!shareHeld) {
        note(done, total);
        return;
    }
    const double part = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
    note(int64_t((shareFrom + (shareTo - shareFrom) * part) * ShareScale), ShareScale);
}

void LongWork::Progress(int64_t done, int64_t total)
{
    note(done, total);
    if (poll(false))
        throw WorkCancelled();
}

bool LongWork::poll(bool now)
{
    const int64_t t = nowMs();
    // Tests look at every poll: the work stops at the first after their Cancel.
    if (!now && showAfterForTests < 0 && t - polled_ < PollMs)
        return cancelled_;
    polled_ = t;
    if (outer_)
        return cancelled_ = outer_->poll(true);
    if (!window_ && showAfterMs_ >= 0 && t - started_ >= showAfterMs_ && QApplication::instance())
        show();
    if (!window_ || !window_->isVisible()) {
        // Until its window shows, the work answers the desktop only for a
        // place a window just hidden left.
        AwaitUncovered();
        return cancelled_;
    }
    window_->ShowStep(step_);
    if (total_ > 0) {
        // The bar counts in thousandths: a count of stitches would not fit its int.
        window_->Bar->setRange(0, 1000);
        window_->Bar->setValue(int(std::clamp<int64_t>(done_ * 1000 / total_, 0, 1000)));
    } else {
        // How far this step is is not known: the bar moves to and fro.
        window_->Bar->setRange(0, 0);
    }
    if (progressHook && !window_->Cancelled())
        progressHook(*window_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return cancelled_ = window_->Cancelled();
}

bool CancelRequested()
{
    if (DroppedWhen::Dropped())
        return true;
    LongWork* work = running.load(std::memory_order_relaxed);
    if (!work || std::this_thread::get_id() != workThread)
        return false;
    return work->poll(false) && uncancellable == 0;
}

ProgressShare::ProgressShare(double from, double to)
    : outerFrom_(shareFrom), outerTo_(shareTo), outerHeld_(shareHeld)
{
    const double span = outerTo_ - outerFrom_;
    shareFrom = outerFrom_ + span * std::clamp(from, 0.0, 1.0);
    shareTo = outerFrom_ + span * std::clamp(to, from, 1.0);
    shareHeld = true;
    // The bar stands at the share's start until the step says more.
    LongWork* work = running.load(std::memory_order_relaxed);
    if (work && std::this_thread::get_id() == workThread && !work->stepNoted_)
        work->noteStep(0, 0);
}

ProgressShare::~ProgressShare()
{
    shareFrom = outerFrom_;
    shareTo = outerTo_;
    shareHeld = outerHeld_;
}

UncancellableWork::UncancellableWork()
{
    ++uncancellable;
}

UncancellableWork::~UncancellableWork()
{
    --uncancellable;
}

void NoteProgress(int64_t done, int64_t total)
{
    LongWork* work = running.load(std::memory_order_relaxed);
    if (!work || std::this_thread::get_id() != workThread)
        return;
    work->note(done, total);
    work->noted_ = true;
}

void ReportProgress(int64_t done, int64_t total)
{
    LongWork* work = running.load(std::memory_order_relaxed);
    if (work && std::this_thread::get_id() == workThread && !work->stepNoted_)
        work->noteStep(done, total);
    CheckCancel();
}

bool StepCancelled(int64_t done, int64_t total)
{
    LongWork* work = running.load(std::memory_order_relaxed);
    if (!work || std::this_thread::get_id() != workThread)
        return DroppedWhen::Dropped();
    if (!work->stepNoted_)
        work->noteStep(done, total);
    return CancelRequested();
}

namespace {
thread_local const std::function<bool()>* droppedOfThisThread = nullptr;
}

DroppedWhen::DroppedWhen(std::function<bool()> dropped) : dropped_(std::move(dropped)), before_(droppedOfThisThread)
{
    droppedOfThisThread = &dropped_;
}

DroppedWhen::~DroppedWhen()
{
    droppedOfThisThread = before_;
}

const std::function<bool()>* DroppedWhen::OfThisThread()
{
    return droppedOfThisThread;
}

bool DroppedWhen::Dropped()
{
    return droppedOfThisThread && *droppedOfThisThread && (*droppedOfThisThread)();
}

void CheckCancel()
{
    // Work left while an error unwinds (a destructor finishing a file) runs
    // to its end: a second error there would end the program.
    if (CancelRequested() && std::uncaught_exceptions() == 0)
        throw WorkCancelled();
}

bool WorkRunning()
{
    return running.load() != nullptr;
}

void SetProgressHook(std::function<void(ProgressWindow&)> hook)
{
    progressHook = std::move(hook);
}

void SetProgressShowAfter(int ms)
{
    showAfterForTests = ms;
}

void HideDelayedProgressForTests()
{
    delayedHiddenForTests = true;
}

} // namespace platform
