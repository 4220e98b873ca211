#pragma once
// What the image editor asks of the window that opens it (the main window):
// saving the project from inside the editor, the picture-size dialog, the
// range's blends with their threads, the program's own open dialogue and the
// owner of the conversion dialog.
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

class ConversionOwner;
class QWidget;
class TImageEditorForm;

class ImageEditorOwner {
public:
    virtual ~ImageEditorOwner() = default;

    // Takes the editor's work in as an Accept would (the editor's own base
    // picture and view stay as they are) and saves the project.
    virtual void SaveProjectFromImageEditor(TImageEditorForm& editor) = 0;

    // Accept and Exit (and Yes to the question of the close box or Escape):
    // takes the editor's work in while the editor is still open. False
    // where it could not (the system refused the memory it needs): the owner
    // has said why, and both the owner's chart and the editor are as they
    // were, so the user may undo or shrink what takes the room, or cancel.
    virtual bool AcceptImageEditorWork(TImageEditorForm&) { return true; }

    // The new size of the picture and the old picture's place in it.
    struct ImageSizeChoice {
        int Width = 0, Height = 0;
        int OffsetX = 0, OffsetY = 0;
        int32_t FillColour = 0xFFFFFF;
    };
    // "Increase or Decrease Image Size" over `picture`, owned by `editor`;
    // false when it was cancelled.
    virtual bool ChooseImageSize(QWidget* editor, const platform::Bitmap& picture, int32_t fillColour,
                                 const std::vector<DMCColourData>& palette, ImageSizeChoice& choice) = 0;

    // What the picture budget has left now, beside all the memory account
    // holds (the chart's pictures and key, the editor's pictures and those
    // kept to undo size changes): room for what an editor's step makes. No
    // more than the process's own limit of address space leaves (ulimit -v,
    // a container's), as the account's refusals count the pictures' share.
    virtual int64_t PictureBytesLeft() const
    {
        return std::min(platform::PictureMemoryBudget - platform::MemoryHeld(), platform::AddressSpaceLeft());
    }

    // The current range's blends, each with its two threads.
    virtual const std::vector<TweedColourData>& RangeBlends() const = 0;

    // The program's own open dialogue over `editor`, captioned and filtered
    // as given and opened in `folder` when that is not empty; true, with
    // `fileName` set, when it closes with Open on a file that exists.
    virtual bool OpenWithOwnDialogue(QWidget* editor, const QString& caption, const QString& filter,
                                     const QString& folder, QString& fileName) = 0;

    // Owner of the conversion dialog that Paste As Background Image opens:
    // its histogram and mock-up. The dialog's range list is not offered.
    virtual ConversionOwner& ConversionDialogOwner() = 0;

    // The picture on the clipboard for Paste As Background Image, to be held
    // `copies` times, taken as the conversion dialog's owner takes a pasted
    // picture, its large-picture question speaking of the editor's
    // background image. False when it is refused (having said why, after
    // `failure`) or the user cancels.
    virtual bool TakeBackgroundPicture(const QString& failure, platform::Bitmap& picture, int copies);
};
