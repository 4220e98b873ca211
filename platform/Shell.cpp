#include "platform/Shell.h"

#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/SaveName.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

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
    const bool opened = openHook() ? openHook()(url.toString()) : QDesktopServices::openUrl(url);
    // Every help command comes here: without a browser set up the user is
    // told where the page is, so it can be opened by hand.
    if (!opened && isHelpLink(pathOrUrl))
        MessageBox("The help page could not be opened: no web browser is set up on this computer.\n\n"
                   "Open this file in a web browser to read it:\n" +
                       ShownName(QDir::toNativeSeparators(url.toLocalFile())),
                   "Help", MB_OK | MB_ICONINFORMATION);
    return opened;
}

void SetOpenDocumentHook(std::function<bool(const QString& url)> hook) { openHook() = std::move(hook); }

} // namespace platform
