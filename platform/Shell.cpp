#include "platform/Shell.h"

#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/HelpWindow.h"
#include "platform/SaveName.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

namespace platform {

namespace {

std::function<bool(const QString&)>& openHook()
{
    static std::function<bool(const QString&)> hook;
    return hook;
}

const QString kHelpPrefix = QStringLiteral("mk:@MSITStore:");
const QString kHelpPageMark = QStringLiteral("::/");

bool isHelpLink(const QString& text) { return text.startsWith(kHelpPrefix, Qt::CaseInsensitive); }

// A URL with a scheme of its own ("https:", "mailto:", "file:"); a one-letter
// scheme would be a Windows drive, so it counts as a path.
bool hasScheme(const QString& text)
{
    const QUrl url(text);
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

QString HelpUrl(const QString& helpLink)
{
    if (!isHelpLink(helpLink))
        return helpLink;
    const qsizetype mark = helpLink.indexOf(kHelpPageMark);
    QString page = mark < 0 ? QString() : helpLink.mid(mark + kHelpPageMark.size());
    QString anchor;
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = page.mid(hash + 1);
        page.truncate(hash);
    }
    if (page.isEmpty())
        page = QStringLiteral("index.html");
    QUrl url = QUrl::fromLocalFile(QFileInfo(AppFile(QStringLiteral("help/") + page)).absoluteFilePath());
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url.toString();
}

namespace {

// An address, or a page at an anchor, goes to the desktop's web browser; a
// file by its name to the viewer of its kind.
bool forBrowser(const QUrl& url) { return !url.isLocalFile() || url.hasFragment(); }

// What the user is told when the desktop's viewer did not open a file or an
// address: which one, and why, as far as the desktop said.
void tellNotOpened(const QUrl& url, const QString& why)
{
    const QString what = url.isLocalFile() ? ShownName(QDir::toNativeSeparators(url.toLocalFile()))
                                           : url.toDisplayString();
    const QString lead = forBrowser(url)      ? "This could not be opened in a web browser:\n"
                         : url.isLocalFile() ? "The file could not be opened in a viewer:\n"
                                             : "This could not be opened:\n";
    MessageBox(lead + what + "\n\n" + why, ApplicationTitle(), MB_OK | MB_ICONWARNING);
}

// The browsers that run in a terminal, which the desktop's opener falls back
// on where it finds no other (Debian's www-browser among them).
const char* const kTerminalBrowsers[] = {"www-browser", "links2", "elinks", "links", "lynx", "w3m", "browsh", "netrik"};
// Those of the desktop the opener looks for, as it does, and a few more.
const char* const kDesktopBrowsers = "x-www-browser:firefox:firefox-esr:iceweasel:seamonkey:mozilla:epiphany:"
                                     "epiphany-browser:konqueror:falkon:chromium:chromium-browser:google-chrome";

// The browsers the opener may start (its BROWSER list): those the user named,
// but for the ones in a terminal, then the desktop's. A browser in a
// terminal would draw the page over the program's own output, or nowhere,
// and end as if it had been shown.
QString windowedBrowsers(const QString& named)
{
    QStringList out;
    for (const QString& entry : named.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString program = QFileInfo(entry.trimmed().section(QLatin1Char(' '), 0, 0)).fileName();
        bool terminal = false;
        for (const char* t : kTerminalBrowsers)
            terminal |= program == QLatin1String(t);
        if (!terminal)
            out << entry;
    }
    out << QString::fromLatin1(kDesktopBrowsers);
    return out.join(QLatin1Char(':'));
}

// The desktop's opener (xdg-open) says by its exit status whether it found a
// program for the file and started it; that it started is no answer. It runs
// on while the viewer it starts runs, and it is left to run when the program
// ends: the viewer is the user's.
bool startViewer(const QUrl& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (QDesktopServices::openUrl(url))
            return true;
        if (url.isLocalFile())
            tellNotOpened(url, "No program to open it is set up on this computer.");
        return false;
    }
    auto* process = new QProcess;
    process->setProgram(opener);
    // A file by its name (the opener takes a name whole, whatever its
    // characters); a page at an anchor and an address as the URL.
    process->setArguments({url.isLocalFile() && !url.hasFragment() ? url.toLocalFile() : url.toString()});
    // The opener and what it starts never get the program's terminal: a
    // program for the terminal finds none to draw on (nor one to open as its
    // own, in a session of their own). The opener's complaints go on to the
    // program's log.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setChildProcessModifier([] { ::setsid(); });
    if (forBrowser(url)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BROWSER"), windowedBrowsers(environment.value(QStringLiteral("BROWSER"))));
        process->setProcessEnvironment(environment);
    }
    QObject::connect(process, &QProcess::finished, process, [process, url](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code == 0)
            return;
        // The opener's exit statuses.
        switch (code) {
        case 2: tellNotOpened(url, "The file is not there."); break;
        case 3:
            tellNotOpened(url, forBrowser(url) ? "No web browser that opens in a window is set up on this computer."
                                               : "No program to open it is set up on this computer.");
            break;
        default:
            tellNotOpened(url, QString("The desktop's viewer failed to open it (exit status %1).").arg(code));
        }
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        tellNotOpened(url, "The desktop's viewer could not be started: " + process->errorString());
    });
    process->start();
    return true;
}

} // namespace

bool OpenDocument(const QString& pathOrUrl)
{
    if (pathOrUrl.isEmpty())
        return false;
    QUrl url;
    if (isHelpLink(pathOrUrl))
        url = QUrl(HelpUrl(pathOrUrl));
    else if (hasScheme(pathOrUrl))
        url = QUrl(pathOrUrl);
    else
        url = QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
    if (openHook()) {
        if (openHook()(url.toString()))
            return true;
        if (!isHelpLink(pathOrUrl))
            return false;
    }
    if (!isHelpLink(pathOrUrl))
        return startViewer(url);
    // The help reads in the program's own window, whatever the desktop would
    // make of an HTML file; a page that is not there is named.
    if (HelpWindow::Show(url))
        return true;
    MessageBox("The help page could not be opened: it is not among the program's files.\n\n" +
                   ShownName(QDir::toNativeSeparators(url.toLocalFile())),
               "Help", MB_OK | MB_ICONINFORMATION);
    return false;
}

void SetOpenDocumentHook(std::function<bool(const QString& url)> hook) { openHook() = std::move(hook); }

} // namespace platform
