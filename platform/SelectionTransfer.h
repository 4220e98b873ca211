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

// How a read of the offer ended.
struct OfferedBytes {
    QByteArray Bytes;      // the offer, whole
    bool Cancelled = false; // the user stopped the read: nothing was taken
    QString Error;         // why nothing came over, where nothing did
};

// Whether the clipboard's offer is read here: the program runs on an X
// server and another program holds the clipboard.
bool OfferReadByTransfer();
// The clipboard's offer of `mimeType`, read as it comes over under long work
// titled `title`: a read that runs past a second shows its progress and
// Cancel, which stops it at once. An offer whose program hands nothing over
// for a long while is given up, with `silentError` as its error. `judge`
// looks at what has come (its first bytes, a file's header) and the size
// the offer announces as each part comes: a reason it gives stops the read
// there, as the offer's error.
OfferedBytes ReadOfferByTransfer(const char* mimeType, const QString& title, const QString& silentError,
                                 const std::function<QString(const QByteArray& head, int64_t size)>& judge);

} // namespace platform
