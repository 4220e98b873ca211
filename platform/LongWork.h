#pragma once
// Work that may run past a couple of seconds (a document written or printed,
// a large picture converted, a full-size mock-up drawn) says what it is doing
// and stops when the user asks. The command holds a LongWork for as long as
// it works; the work's loops call CheckCancel, which is cheap: now and then it
// lets the progress window be drawn and its Cancel be pressed, and once Cancel
// was pressed it raises WorkCancelled. The work then unwinds as from any
// error: files being written are dropped before they replace anything, and
// the chart keeps what it had. The command's top level ends quietly.
//
// The window is application-modal while shown: the rest of the program takes
// no input until the work is done, so nothing changes under it.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {

// Raised inside long work once the user pressed its Cancel.
class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The work was cancelled."; }
};

// The window of long work: its title names the work, a line the step under
// way, a bar how far it is (moving when that is not known), and Cancel. Its
// title bar's close button and Escape ask what Cancel asks; the window
// itself stays until the work has unwound.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* owner = nullptr);

    QLabel* StepLabel = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelButton = nullptr;
    bool Cancelled() const { return cancelled_; }
    // Whether the window has drawn itself since it was last shown.
    bool Painted() const { return painted_; }

    // Shows the step and repaints at once.
    void ShowStep(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class LongWork;
    bool cancelled_ = false;
    bool painted_ = false;
    QEventLoop* paintWait_ = nullptr;   // the work waiting for the first drawing
};

class LongWork {
public:
    // The window shows once the work has run `showAfterMs` (at once for 0)
    // over `owner`, titled `title`. Long work begun inside long work shows
    // in the outer work's window.
    explicit LongWork(const QString& title, QWidget* owner = nullptr, int showAfterMs = ShowAfterMs);
    // With a window of the caller's own (shown at once).
    LongWork(const QString& title, std::unique_ptr<ProgressWindow> window);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Names the step under way; checks for Cancel. How far it is is not
    // known until Progress or ReportProgress says, unless it was noted just
    // before the step.
    void Step(const QString& text);
    // How far the work is (out of `total`); checks for Cancel.
    void Progress(int64_t done, int64_t total);
    // The window, once shown; else null.
    ProgressWindow* Window() const;
    // The work is done but for what follows it (a file handed to a viewer,
    // which may ask something): its window goes and does not come back.
    void Done();

    static constexpr int ShowAfterMs = 1000;

private:
    friend bool CancelRequested();
    friend void NoteProgress(int64_t done, int64_t total);
    friend void ReportProgress(int64_t done, int64_t total);
    friend bool StepCancelled(int64_t done, int64_t total);
    friend class ProgressShare;
    // Keeps how far the work is, here and in the work it is part of.
    void note(int64_t done, int64_t total);
    // The same for how far the step is, within the share of the whole held now.
    void noteStep(int64_t done, int64_t total);
    // Lets the window draw itself whole before the work goes on.
    void awaitFirstPaint();
    // Lets the window be drawn and pressed when due; whether Cancel was pressed.
    bool poll(bool now);
    void show();
    QString title_;
    QWidget* owner_ = nullptr;
    int showAfterMs_ = 0;
    std::unique_ptr<ProgressWindow> window_;
    LongWork* outer_ = nullptr;
    QString outerStep_;
    QString step_;
    int64_t done_ = 0, total_ = 0;
    bool noted_ = false;       // how far the work is was noted since the last step
    bool stepNoted_ = false;   // the step under way took how far the work was from before it
    int64_t started_ = 0, polled_ = 0;
    bool cancelled_ = false;
};

// Polled from the loops of long work, on the user interface's thread: raises
// WorkCancelled once Cancel was pressed. Outside long work, and on other
// threads, it does nothing, unless the thread's work was dropped
// (platform/WorkDropped.h).
void CheckCancel();
// The same without raising: for work that must first bring other threads to a
// stop. Once true, it stays true for the rest of the work.
bool CancelRequested();

// How far the innermost long work's step is: `done` of `total` (rows,
// stitches, colours of the loop under way), for its window's bar; then checks
// for Cancel as CheckCancel does. The bar fills only where the work knows its
// total; a step that never says moves its bar to and fro. A step that stands
// for a share of a larger whole (NoteProgress before it) keeps that share.
// Outside long work, and on other threads, it does nothing.
void ReportProgress(int64_t done, int64_t total);
// The same for a loop that must not raise (a decoder's, under its library's
// long jumps): notes how far the step is and says whether Cancel was
// pressed; the loop then stops, and its caller raises WorkCancelled.
bool StepCancelled(int64_t done, int64_t total);
// How far the whole work is (a document's sections and pages), without the
// check for Cancel: a step named right after it keeps it, and so does work
// that asks CancelRequested itself.
void NoteProgress(int64_t done, int64_t total);

// Whether long work runs now.
bool WorkRunning();

// While one is held, how far the innermost long work's step is, as its loops
// report it (ReportProgress, StepCancelled), fills only the part of the bar
// from `from` to `to` (fractions of the whole): work of several passes (the
// stitches counted twice, then the key measured) fills one bar over them
// all, never starting over. A share taken inside a share divides its part.
// Where how far the whole work is was noted before the step (NoteProgress),
// that stands for the step, shares or not.
class ProgressShare {
public:
    ProgressShare(double from, double to);
    ~ProgressShare();
    ProgressShare(const ProgressShare&) = delete;
    ProgressShare& operator=(const ProgressShare&) = delete;

private:
    double outerFrom_, outerTo_;
    bool outerHeld_;
};

// While one is held, long work runs to its end: its window shows Cancel
// greyed and CheckCancel never raises. For work that puts back what a
// stopped command had changed: stopping that would leave the chart half
// put back.
class UncancellableWork {
public:
    UncancellableWork();
    ~UncancellableWork();
    UncancellableWork(const UncancellableWork&) = delete;
    UncancellableWork& operator=(const UncancellableWork&) = delete;
};

// For tests: called each time a shown progress window takes a new step or
// progress, with the window (a test presses Cancel there as a user would).
void SetProgressHook(std::function<void(ProgressWindow&)> hook);
// For tests: the wait before any long work's window shows (-1 restores the usual).
void SetProgressShowAfter(int ms);
// For tests: a window due only after its wait never shows, unless the test
// sets the wait above. Whether the work runs past the wait depends on how
// busy the machine is, and a window the test did not script for would
// change what the test sees.
void HideDelayedProgressForTests();

} // namespace platform
