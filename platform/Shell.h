#pragma once
// Opening files, folders, web addresses and help pages in the desktop's viewer.
#include <QString>
#include <functional>

namespace platform {

// Opens a file, a folder or a URL in the desktop's viewer; where the viewer
// fails (none is set up for the kind, the file is gone), the user is told
// which file, also when the failure is known only after the call returned.
// Help links of the form "mk:@MSITStore:<folder>\BackStitch.chm::/page.html#anchor"
// open <application folder>/help/page.html#anchor in the program's help
// window (HelpWindow). Returns false when nothing could open it.
bool OpenDocument(const QString& pathOrUrl);
// Maps a help link to the local page URL (file:///.../help/page.html#anchor).
QString HelpUrl(const QString& helpLink);
// Tests record what would be opened instead of starting a viewer or showing
// the help window; a hook that answers false to a help link lets the help
// window show it.
void SetOpenDocumentHook(std::function<bool(const QString& url)> hook);

} // namespace platform
