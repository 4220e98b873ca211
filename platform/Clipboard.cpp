#include "platform/Clipboard.h"
#include <QAction>
#include "platform/Canvas.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/LongWork.h"
#include "platform/SelectionTransfer.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>

namespace platform {

namespace {

// The picture file formats another program may offer, in the order they
// are preferred, with the extension of a file of each.
struct OfferedFormat {
    const char* MimeType;
    const char* Extension;
};
constexpr OfferedFormat OfferedFormats[] = {{"image/png", ".png"},
                                            {"image/bmp", ".bmp"},
                                            {"image/x-bmp", ".bmp"},
                                            {"image/jpeg", ".jpg"},
                                            {"image/gif", ".gif"}};

// Qt's clipboard waits a few seconds for a transfer and then gives it up; a
// program offering a large picture on a busy machine may not finish in that
// time, and it may be left stuck with the transfer given up, so a second
// paste of the same offer meets the same end.
const QString NotHandedOver =
    "The program offering the picture on the clipboard did not hand it over in time: a large picture can take "
    "longer than the clipboard waits on a busy machine, and that program may be left stuck handing it over. Save "
    "the picture to a file in that program and open the file here, or copy the picture there again and paste.";

// A picture whose data ends, or breaks off, before its last row came over
// cut short (the offering program stopped handing it over, or offered a
// file cut short): the rows read are not the whole picture.
QString CutShort(const PictureBreak& broken)
{
    QString what = " is incomplete: its data ends before the whole picture";
    if (broken.Row > 0 && broken.Row <= broken.Height)
        what = QString(broken.Damaged ? " is damaged at row %1 of %2: its data goes on, but breaks off there"
                                      : " is incomplete: its data ends at row %1 of %2")
                   .arg(broken.Row)
                   .arg(broken.Height);
    else if (broken.Damaged)
        what = " is damaged: its data goes on, but breaks off part way";
    return "The picture on the clipboard" + what +
           ". Nothing of it was taken: copy the picture again in the program that offers it, or save it to a file "
           "there and open the file here.";
}

// What an offer's first bytes tell of it before the rest comes. Its header
// (a PNG's, a BMP's, a JPEG's, a GIF's: each carries the picture's size) is
// read as soon as it has come, and the picture it declares is refused there,
// before the rest is read, when it has more pixels than any picture is opened
// with or does not fit the room the paste has for it (`room` says why). A
// PNG's data, however it is packed, is never much more than its rows
// unpacked: an offer far larger holds something else and is refused as it
// comes.
class OfferJudge {
public:
    explicit OfferJudge(std::function<QString(QSize)> room) : room_(std::move(room)) {}

    QString operator()(const QByteArray& head, int64_t size)
    {
        if (!size_.isValid() && head.size() >= nextTry_) {
            // A header not whole yet is read again once twice as much has come.
            nextTry_ = std::max<int64_t>(head.size() * 2, 32);
            readHeader(head);
            if (size_.isValid()) {
                if (width_ * height_ > LargestPicturePixels)
                    return QString("The picture on the clipboard is %1 x %2 pixels: pictures of more than %3 million "
                                   "pixels cannot be opened")
                        .arg(width_)
                        .arg(height_)
                        .arg(LargestPicturePixels / 1000000);
                if (room_) {
                    const QString refused = room_(size_);
                    if (!refused.isEmpty())
                        return refused;
                }
            }
        }
        if (most_ <= 0 || size <= most_)
            return QString();
        return QString("The picture on the clipboard is offered as %1 MB, more than a picture of %2 x %3 pixels can "
                       "take (%4 MB at most). Nothing of it was taken: copy the picture again in the program that "
                       "offers it, or save it to a file there and open the file here.")
            .arg(size >> 20)
            .arg(width_)
            .arg(height_)
            .arg(most_ >> 20);
    }

private:
    void readHeader(const QByteArray& head)
    {
        const QSize size = DeclaredPictureSize(head);
        if (!size.isValid())
            return;
        size_ = size;
        width_ = size.width();
        height_ = size.height();
        if (!head.startsWith("\x89PNG\r\n\x1a\n") || head.size() < 26)
            return;
        const int depth = uchar(head[24]);
        const int channels = std::array<int, 7>{1, 4, 3, 1, 2, 4, 4}[std::min<int>(uchar(head[25]), 6)];
        const int64_t rows = height_ * (1 + (width_ * channels * depth + 7) / 8);
        most_ = rows + rows / 50 + (int64_t(8) << 20);
    }

    std::function<QString(QSize)> room_;
    QSize size_;
    int64_t width_ = 0, height_ = 0;
    int64_t nextTry_ = 26;
    int64_t most_ = 0;
};

QString TooLarge(QSize size, int64_t needed, int64_t bytesLeft)
{
    return QString("The picture on the clipboard is %1 x %2 pixels: here it needs %3 MB, more memory than the "
                   "chart's pictures leave (%4 MB).")
        .arg(size.width())
        .arg(size.height())
        .arg(needed >> 20)
        .arg(std::max<int64_t>(bytesLeft, 0) >> 20);
}

// Decodes the offered picture as an opened picture is decoded, by the same
// decoders within the same limits (its declared size and what decoding it
// costs checked first), not by Qt's reader, whose own limit refuses
// pictures the program opens and which bounds no decoder's buffers. A
// picture whose `copies` would take more than `bytesLeft` is refused before
// it is decoded.
bool DecodeOffered(const ClipboardPicture& offered, Bitmap& picture, QString* why, int copies, int64_t bytesLeft,
                   Bitmap* replaced)
{
    try {
        const QSize size = offered.Size();
        if (PictureBytes(size) * copies > bytesLeft) {
            if (why)
                *why = TooLarge(size, PictureBytes(size) * copies, bytesLeft);
            return false;
        }
        // The picture replaced is kept while the new one is decoded where
        // both fit, so that a decode the user stops leaves it as it was.
        if (replaced &&
            PictureBytes(size) * copies + PictureBytes(QSize(replaced->Width(), replaced->Height())) > bytesLeft)
            *replaced = Bitmap();
        offered.Decode(picture);
    } catch (const PictureError& e) {
        if (why)
            *why = platform::ErrorText(e);
        return false;
    }
    return !picture.Empty();
}

}   // namespace

// The offered picture: a picture file's bytes kept in a file of their own
// for the decoders, or a picture this program (or Qt) has already decoded.
struct ClipboardPicture::Kept {
    std::unique_ptr<QTemporaryFile> File;
    QImage Image;
    QString Error;
};

ClipboardPicture::ClipboardPicture(const std::function<QString(QSize)>& room) : kept_(new Kept)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    for (const OfferedFormat& format : OfferedFormats) {
        if (!data->hasFormat(format.MimeType))
            continue;
        offered_ = true;
        kept_->File = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/clipboard picture XXXXXX" +
                                                       format.Extension);
        const auto cannotKeep = [this] {
            return "The picture on the clipboard could not be kept for reading: " + kept_->File->errorString();
        };
        if (!kept_->File->open()) {
            kept_->Error = cannotKeep();
            return;
        }
        // Another program's offer is read as it comes over, with its
        // progress and Cancel: a large picture takes seconds to come. Its
        // parts go to the file as they come, and its header is judged as
        // soon as it has come, so a picture that is refused is refused
        // before the rest of it is read, and no offer is held whole.
        int64_t kept = 0;
        if (OfferReadByTransfer()) {
            OfferedBytes read = ReadOfferByTransfer(
                format.MimeType, "Paste", NotHandedOver, OfferJudge(room),
                [this, &cannotKeep](const char* part, int length) {
                    return kept_->File->write(part, length) == length ? QString() : cannotKeep();
                });
            if (read.Cancelled) {
                // Stopped by the user: the paste does nothing.
                kept_->File.reset();
                offered_ = false;
                cancelled_ = true;
                return;
            }
            if (!read.Error.isEmpty()) {
                kept_->File.reset();
                kept_->Error = read.Error;
                return;
            }
            kept = read.Received;
        } else {
            const QByteArray bytes = data->data(format.MimeType);
            kept = bytes.size();
            if (kept_->File->write(bytes) != bytes.size()) {
                kept_->Error = cannotKeep();
                return;
            }
        }
        // An offer that hands over nothing is a transfer cut off (the offering
        // program was too slow for the clipboard's wait, or gave up), not an
        // empty picture file.
        if (kept == 0) {
            kept_->File.reset();
            kept_->Error = NotHandedOver;
            return;
        }
        if (!kept_->File->flush())
            kept_->Error = cannotKeep();
        return;
    }
    kept_->Image = QGuiApplication::clipboard()->image();
    offered_ = !kept_->Image.isNull();
}

ClipboardPicture::~ClipboardPicture()
{
    delete kept_;
}

QString ClipboardPicture::clipboardError(const PictureError& e) const
{
    QString text = ErrorText(e);
    if (kept_->File)
        text.replace("picture file " + kept_->File->fileName(), "picture on the clipboard");
    return text;
}

QSize ClipboardPicture::Size() const
{
    if (!kept_->Error.isEmpty())
        throw PictureError(kept_->Error.toStdString());
    if (!kept_->File)
        return kept_->Image.size();
    try {
        return PictureFileSize(kept_->File->fileName());
    } catch (const PictureError& e) {
        throw PictureError(clipboardError(e).toStdString());
    }
}

void ClipboardPicture::Decode(Bitmap& picture, QSize reducedTo) const
{
    if (!kept_->Error.isEmpty())
        throw PictureError(kept_->Error.toStdString());
    if (!kept_->File) {
        Bitmap whole(kept_->Image);
        if (!reducedTo.isValid() || reducedTo == kept_->Image.size()) {
            picture = std::move(whole);
            return;
        }
        Bitmap shrunk(reducedTo.width(), reducedTo.height());
        Canvas(shrunk).StretchDraw(QRect(QPoint(0, 0), reducedTo), whole);
        picture = std::move(shrunk);
        return;
    }
    PictureBreak broken;
    bool whole = false;
    try {
        // Millions of pixels take seconds to decode: shown, with Cancel
        // (WorkCancelled), over the window that pastes, or in the window of
        // the paste's own long work.
        const QSize size = PictureFileSize(kept_->File->fileName());
        LongWork work("Paste", QApplication::activeWindow());
        work.Step(QString("Decoding the picture on the clipboard (%1 x %2 pixels)")
                      .arg(size.width())
                      .arg(size.height()));
        whole = picture.LoadFromFile(kept_->File->fileName(), 0xFFFFFF, reducedTo, &broken);
    } catch (const PictureError& e) {
        throw PictureError(clipboardError(e).toStdString());
    }
    // Every paste road decodes here: none takes the part read of a picture
    // cut short with its missing rows blank, as though it were whole.
    if (!whole) {
        picture = Bitmap();
        throw PictureError(CutShort(broken).toStdString());
    }
}

bool ClipboardHasBitmap()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const OfferedFormat& offered : OfferedFormats)
        if (data->hasFormat(offered.MimeType))
            return true;
    return data->hasImage();
}

void PasteFollowsClipboard(QAction* command)
{
    command->setEnabled(true);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, command,
                     [command] { command->setEnabled(true); });
}

void PasteItemsFollowClipboard(QMenu* menu, const QList<QAction*>& items)
{
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, menu, [menu, items] {
        if (!menu->isVisible())
            return;
        const bool offered = ClipboardHasBitmap();
        for (QAction* item : items)
            item->setEnabled(offered);
    });
}

namespace {

bool ReadClipboard(Bitmap& picture, QString* why, int copies, int64_t bytesLeft, Bitmap* replaced = nullptr,
                   bool* cancelled = nullptr)
{
    // The picture's copies are counted against what is left as soon as its
    // header has come, before the rest of it is read.
    const ClipboardPicture offered([copies, bytesLeft](QSize size) {
        const int64_t needed = PictureBytes(size) * copies;
        return needed > bytesLeft ? TooLarge(size, needed, bytesLeft) : QString();
    });
    if (cancelled)
        *cancelled = offered.Cancelled();
    return offered.Offered() && DecodeOffered(offered, picture, why, copies, bytesLeft, replaced);
}

}   // namespace

bool ClipboardGetBitmap(Bitmap& picture, QString* why, int64_t bytesLeft)
{
    return ReadClipboard(picture, why, 1, bytesLeft);
}

bool ClipboardTakeBitmap(Bitmap& picture, const QString& failure, int copies, int64_t bytesLeft, Bitmap* replaced)
{
    if (!ClipboardHasBitmap())
        return false;
    QString why;
    bool cancelled = false, read = false;
    try {
        // A large picture takes seconds to come over and be decoded: its
        // progress shows over the window that pastes it, with Cancel, and
        // what is told of a refusal comes once that window has gone.
        LongWork work("Paste", QApplication::activeWindow());
        work.Step("Reading the picture on the clipboard…");
        read = ReadClipboard(picture, &why, copies, bytesLeft, replaced, &cancelled);
    } catch (const WorkCancelled&) {
        picture = Bitmap();
        return false;
    }
    if (!read || picture.Empty()) {
        picture = Bitmap();
        if (cancelled)
            return false;
        SetBusy(false);
        ShowMessage(why.isEmpty() ? failure : failure + "\n\n" + why);
        return false;
    }
    return true;
}

bool ClipboardSetBitmap(const Bitmap& picture)
{
    if (picture.Empty())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(picture.Image());
    return ClipboardHasBitmap();
}

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void ClipboardSetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace platform
