/*
 * Maps help context numbers to pages of a compiled help file and opens pages through the shell.
 * OpenHelpPage takes a page, not a number, so a caller starting from a number passes it through
 * HelpPageForContext first and checks for an empty result.
 */
#include "app/HelpPages.h"
#include "platform/AppFolder.h"
#include "platform/Shell.h"
#include <QDir>
#include <utility>

namespace {

// Keep each number unique: the search stops at the first match, so a later duplicate would never
// be reached.
const std::pair<int, const char*> kContextPages[] = {
    {10001, "index.html#start"},
    {10002, "index.html#im1"},
    {10003, "index.html#im4"},
    {10004, "index.html#gb1"},
    {10005, "index.html#gb2"},
    {10006, "index.html#gb3"},
    {10100, "index.html#menuoptions"},
    {10101, "index.html#new"},
    {10102, "index.html#open"},
    {10103, "index.html#openproject"},
    {10104, "index.html#save"},
    {10105, "savepdf.html#start"},
    {10106, "index.html#setup"},
    {10107, "marginset.html#start"},
    {10108, "index.html#print"},
    {10109, "index.html#exit"},
    {10110, "index.html#edit"},
    {10111, "index.html#paste"},
    {10112, "thread.html#start"},
    {10113, "backstitch.html#start"},
    {10114, "highres.html#start"},
    {10115, "mergecolours.html#start"},
    {10116, "cropimage.html#start"},
    {10117, "changeimagesize.html#start"},
    {10118, "index.html#revert"},
    {10119, "setsymbols.html#start"},
    {10120, "index.html#info"},
    {10121, "complexity.html#start"},
    {10122, "complexity.html#low"},
    {10123, "complexity.html#medium"},
    {10124, "complexity.html#high"},
    {10125, "complexity.html#extreme"},
    {10126, "mockup.html#start"},
    {10127, "index.html#settings"},
    {10128, "index.html#floss"},
    {10129, "addthreadrange.html#start"},
    {10130, "index.html#deregister"},
    {10131, "index.html#createfloss"},
    {10132, "obtainrgb.html#start"},
    {10133, "index.html#manage"},
    {10134, "symbolxrefformat.html#start"},
    {10135, "addsymbol.html#start"},
    {10136, "deletesymbol.html#start"},
    {10137, "index.html#help"},
    {10138, "tutorial.html#start"},
};

} // namespace

// For example, 10105 gives "savepdf.html#start", while 10007 falls in the gap after 10006 and
// gives an empty string.
QString HelpPageForContext(int context)
{
    for (const auto& [number, page] : kContextPages)
        if (number == context)
            return QString::fromLatin1(page);
    return QString();
}

QString HelpAddress(const QString& page)
{
    // On Windows, folder C:/App and page "index.html#new" give
    // "mk:@MSITStore:C:\App\BackStitch.chm::/index.html#new". The page is appended unchecked, so
    // an empty one leaves an address ending in "::/".
    return "mk:@MSITStore:" + QDir::toNativeSeparators(platform::ApplicationFolder()) + "\\BackStitch.chm::/" + page;
}

bool OpenHelpPage(const QString& page)
{
    return platform::OpenDocument(HelpAddress(page));
}
