#pragma once
// Another program's clipboard offer read over the X server by a connection of
// the program's own, so that the window goes on while a large offer comes
// over: the read shows its progress and stops on Cancel. Qt's own clipboard
// holds the window still until the offer has come over or its wait has
// passed, and tells nothing of either.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// How much of the offer's start is kept for its header to be read as the
// rest comes, where the offer itself goes elsewhere as it comes.
constexpr int OfferHeadBytes = 256 * 1024;

// How a read of the offer ended.
struct OfferedBytes {
    QByteArray Bytes;       // the offer, whole; its first OfferHeadBytes where it was kept elsewhere
    int64_t Received = 0;   // the offer's bytes that came over
    bool Cancelled = false; // the user stopped the read: nothing was taken
    QString Error;          // why nothing came over, where nothing did
};

// Whether the clipboard's offer is read here: the program runs on an X
// server and another program holds the clipboard.
bool OfferReadByTransfer();
// The clipboard's offer of `mimeType`, read as it comes over under long work
// titled `title`: a read that runs past a second shows its progress and
// Cancel, which stops it at once. An offer whose program hands nothing over
// for ten seconds is given up, with a message that says so; one it cannot
// hand over (no such form, no connection) has `silentError` as its error. `judge`
// looks at what has come (its first bytes, a file's header) and the size
// the offer announces as each part comes: a reason it gives stops the read
// there, as the offer's error. Where `keep` is given, each part is handed to
// it as it comes, and only the offer's start is held here: the offer is never
// held whole in memory. A reason `keep` gives stops the read as the judge's does.
// The rest of an offer stopped that way is let go unread as it comes, so
// that the offering program ends its transfer and answers the next paste.
OfferedBytes ReadOfferByTransfer(const char* mimeType, const QString& title, const QString& silentError,
                                 const std::function<QString(const QByteArray& head, int64_t size)>& judge,
                                 const std::function<QString(const char* part, int length)>& keep = {});
// For tests: how long an offer's program may hand nothing over (-1 restores the usual).
void SetOfferSilenceLimitForTests(int ms);

} // namespace platform
