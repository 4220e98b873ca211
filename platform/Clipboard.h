#pragma once
// Pictures and text on the clipboard.
#include "platform/Bitmap.h"
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>

class QAction;
class QMenu;

namespace platform {

bool ClipboardHasBitmap();
// Keeps a paste command's key alive for whatever another program copies:
// the command is enabled again whenever the clipboard changes, without
// asking the clipboard's owner (a slow owner would hold the window), and the
// command checks what is offered when it runs; its menu greys it as it opens.
void PasteFollowsClipboard(QAction* command);
// Keeps the paste items of `menu` right while it is open: another program's
// copy that completes under the open menu (one of a large picture takes it
// seconds to read before it offers it) brings them alive, as a clipboard
// emptied greys them, without the menu being opened again.
void PasteItemsFollowClipboard(QMenu* menu, const QList<QAction*>& items);

// The picture on the clipboard as it is offered, before any of it is
// decoded: its size from its file's header, and its decoding, at its own
// size or straight to a smaller one as an opened picture's file is decoded.
// A road that may keep the picture shrunk asks its size first and decodes
// it shrunk; so no picture is decoded whole only to be refused.
class ClipboardPicture {
public:
    // What the clipboard offers now. Where `room` is given, it is asked of
    // the size the picture declares as soon as its header has come, before
    // the rest of it is read: a reason it gives refuses the picture there
    // (Size and Decode throw it).
    explicit ClipboardPicture(const std::function<QString(QSize)>& room = {});
    ~ClipboardPicture();
    ClipboardPicture(const ClipboardPicture&) = delete;
    ClipboardPicture& operator=(const ClipboardPicture&) = delete;

    // Whether the clipboard offers a picture at all.
    bool Offered() const { return offered_; }
    // Whether the user stopped the offer's read as it came over: then
    // nothing is offered, and the paste does nothing.
    bool Cancelled() const { return cancelled_; }
    // The size the picture declares. Throws PictureError, saying why the
    // program does not take it.
    QSize Size() const;
    // The picture, at `reducedTo` where given (a file decoded straight to
    // it, as LoadFromFile does), transparent parts over white. Throws
    // PictureError; MemoryRefused where the system refuses its pixels. A
    // decoding that takes a while shows in a window with Cancel, which stops
    // it (WorkCancelled).
    void Decode(Bitmap& picture, QSize reducedTo = QSize()) const;

private:
    QString clipboardError(const PictureError& e) const;
    bool offered_ = false;
    bool cancelled_ = false;
    struct Kept;
    Kept* kept_ = nullptr;
};
// False when the clipboard holds no picture, or one the program does not
// take: a picture another program offers in a file format is decoded here
// within the limits of an opened picture, and `why` (when given) says why
// one is refused; so is one that would take more than `bytesLeft`, before it
// is decoded.
bool ClipboardGetBitmap(Bitmap& picture, QString* why = nullptr,
                        int64_t bytesLeft = std::numeric_limits<int64_t>::max());
// The picture on the clipboard for a command that holds it `copies` times
// within `bytesLeft`: false when there is none, or, having said so with
// `failure` and the reason, when the program does not take it or its copies
// would pass what is left. A picture the new one `replaced` is counted in
// `bytesLeft`; where the two do not fit at once, it is given up once the new
// one is known to fit, before it is decoded (one refused for its size leaves
// it as it was), else kept until the new one is whole. Long work the decode
// runs under stops it on Cancel (WorkCancelled).
bool ClipboardTakeBitmap(Bitmap& picture, const QString& failure, int copies = 1,
                         int64_t bytesLeft = PictureMemoryBudget, Bitmap* replaced = nullptr);
// False when the clipboard refused the picture.
bool ClipboardSetBitmap(const Bitmap& picture);
QString ClipboardText();
void ClipboardSetText(const QString& text);

} // namespace platform
