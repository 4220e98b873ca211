#pragma once
// The program's own help window: the help pages beside the program shown in
// a page view of its own, opened at the page and anchor a help command asks
// for, with Back, Forward, Find, and a button that opens the page in the
// desktop's web browser. A desktop may have no browser set up, or hand an
// HTML file to a text editor; the help reads the same everywhere.
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace platform {

// A dialog that waits for nothing: it belongs to the window the help was
// asked from, so that a desktop keeps it over that window (a tiling one
// floats it there) and a modal dialog waiting lets the user read it, and it
// is placed as every dialog is, centred over its owner inside the screen.
// It outlives the windows it belongs to: a modal dialog that shows while it
// is open takes it over where it stands (a modal dialog blocks every window
// but its own), and one that closes hands it back to the window it had it
// from, with its place, page and history. It never covers the dialog, nor
// takes the input from it: where the two would overlap, it stands beside the
// dialog while the screen leaves it room (a desktop may stack either over the
// other: a tiling one raises the window it gives the input to), else behind
// it, until the dialog closes: F1 or Help in the dialog, or a click on it
// where it shows, brings it to the front again. Asked from a question the
// program waits on (a message box, a one-line question, a dialog that only
// asks), it goes with the question the same way, but F1 there leaves the
// question in front with the input: the user answers it, and reads the help
// beside it, or around it.
class HelpWindow : public QDialog {
public:
    // Shows the local help page `page` (a file URL, with its anchor) in the
    // help window, which opens over the window the help was asked from and
    // keeps the pages shown before for Back. False, with nothing shown, when
    // the page is not a file of the help.
    static bool Show(const QUrl& page);
    // The help window while it exists, or null.
    static HelpWindow* Current();

    // The page shown, with its anchor.
    QUrl Shown() const;

    QPushButton* BackButton;
    QPushButton* ForwardButton;
    QLineEdit* FindBox;
    QPushButton* FindNextButton;
    QPushButton* FindPreviousButton;
    QLabel* FindResult;
    QPushButton* OpenInBrowserButton;
    QTextBrowser* PageView;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HelpWindow(QWidget* owner);
    // Belongs to `owner` from now on; `keepPlace` where it stands, else
    // centred over it as it shows.
    void HandTo(QWidget* owner, bool keepPlace);
    // Hands the input back to `active` should the desktop give it to the
    // help as it shows, for a moment.
    void KeepInputWith(QWidget* active);
    void ShowWithoutInput();
    // Its owner `leaving` hides: back to the window it had the help from.
    void HandBack(QWidget* leaving);
    // Back where its frame stood once the desktop has shown it again.
    void StayWhereItsFrameStood(QPoint frameAt);
    // Looks for a while whether it and the dialog it belongs to overlap, and
    // if so stands beside the dialog where there is room, else behind it.
    void WatchItStaysInSight();
    bool StandBesideOwner();

    // Where it stood before it stood aside for a dialog, to go back there.
    std::optional<QRect> placeBeforeAside_;
    // Behind the dialog it belongs to, which left it no room beside it: the
    // desktop was told it stands over the window the dialog stands over.
    bool behindDialog_ = false;
    // The window that had the input as it was shown again, for a while: the
    // ticks left of the watch that lets it go, and those the help has shown.
    QPointer<QWidget> keepInput_;
    QPointer<QTimer> keepInputWatch_;
    int keepInputTicks_ = 0, keepInputShownTicks_ = 0;
    QPointer<QTimer> watch_;
    int watchTicks_ = 0;

    // The windows it belonged to before, the latest last.
    std::vector<QPointer<QWidget>> formerOwners_;
    void Go(const QUrl& page);
    void GoThroughHistory(bool forward);
    void FindText(bool backward);
    void LinkClicked(const QUrl& link);
    void OpenInBrowserClick();
};

// A dialog that only asks the user something (a question of the program's
// own, not a message box): the help asked from it stands beside it or behind
// it, never over it, and leaves it the input, as for a message box.
void MarkAsQuestion(QDialog* dialog);

// F1 in a dialog does what the dialog does for it, else what its Help
// button does, else what the Help item of its Help menu does; in one with neither, `fallback` is asked with the widget that
// has the focus. Set once for the application (a later call replaces it).
void InstallHelpKeyInDialogs(std::function<void(QWidget* focus)> fallback);

} // namespace platform
