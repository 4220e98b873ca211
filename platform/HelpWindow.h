#pragma once
// The program's own help window: the help pages beside the program shown in
// a page view of its own, opened at the page and anchor a help command asks
// for, with Back, Forward, Find, and a button that opens the page in the
// desktop's web browser. A desktop may have no browser set up, or hand an
// HTML file to a text editor; the help reads the same everywhere.
#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace platform {

// A dialog that waits for nothing: it belongs to the window the help was
// asked from, so that a desktop keeps it over that window (a tiling one
// floats it there) and a modal dialog waiting lets the user read it, and it
// is placed as every dialog is, centred over its owner inside the screen.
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

private:
    explicit HelpWindow(QWidget* owner);
    void Go(const QUrl& page);
    void GoThroughHistory(bool forward);
    void FindText(bool backward);
    void LinkClicked(const QUrl& link);
    void OpenInBrowserClick();
};

} // namespace platform
