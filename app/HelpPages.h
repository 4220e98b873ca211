#pragma once
// The program's help pages: which page a help context number opens, and the
// address that opens a page of the help folder in the desktop's viewer.
#include <QString>

// The page with its anchor ("index.html#new") of a help context number;
// empty for a number that has no page.
QString HelpPageForContext(int context);

// "mk:@MSITStore:<application folder>\BackStitch.chm::/<page>".
QString HelpAddress(const QString& page);

// Opens a help page through the shell; false when nothing could open it.
bool OpenHelpPage(const QString& page);
