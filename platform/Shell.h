#pragma once
// Opening files, folders, web addresses and help pages in the desktop's viewer.
#include <QString>
#include <functional>

namespace platform {

// Opens a file, a folder or a URL in the desktop's viewer. Help links of the
// form "mk:@MSITStore:<folder>\BackStitch.chm::/page.html#anchor" open
// <application folder>/help/page.html#anchor; when no viewer opens a help
// page, a message names the page's file. Returns false when nothing could open it.
bool OpenDocument(const QString& pathOrUrl);
// Maps a help link to the local page URL (file:///.../help/page.html#anchor).
QString HelpUrl(const QString& helpLink);
// Tests record what would be opened instead of starting a viewer.
void SetOpenDocumentHook(std::function<bool(const QString& url)> hook);

} // namespace platform
