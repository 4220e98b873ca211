#pragma once
// "Crop Chart Image": the user drags a rectangle over the chart picture (or
// grabs an edge of the current one within reach of it) and sees the part inside
// it below. The caller fills SourcePicture, calls SetupCropDialog, shows the
// dialog and on OK reads Cropped, the picture of CroppedPicture and Selection().
#include "app/PictureBox.h"
#include "platform/Bitmap.h"
#include "platform/StatusText.h"
#include <QDialog>
#include <QRect>

class QLabel;
class QPushButton;
class QScrollArea;

class TCropChartImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TCropChartImageForm(QWidget* owner);

    void SetupCropDialog();
    void PlaceImages();
    void UpdateSelection();
    // The source picture with the dotted outline of the selection.
    void DrawSelection();
    // The selection of the source picture into CroppedPicture.
    void CopySelection();
    void ShowSelectionText();
    void ShowPointerPosition(int x, int y);
    void ShowLongHint(const QString& hint);

    // The pointer over the original picture, in the picture box's own
    // pixels (a stitch each, or ViewScale each where the chart is shown larger).
    void OriginalPictureMouseDown(Qt::MouseButton button, int x, int y);
    void OriginalPictureMouseMove(int x, int y);
    void OriginalPictureMouseUp(Qt::MouseButton button, int x, int y);
    // The pointer left the picture.
    void FormMouseMove();
    void CopyOriginalClick();
    void CopyCroppedClick();
    void HelpButtonClick();
    void OKButtonClick();

    // The normalised selection (left the smaller of CropLeft and CropRight,
    // ...), cut to the source picture; edges dragged beyond it select nothing there.
    QRect Selection() const;

    platform::Bitmap SourcePicture;
    int32_t CropLeft = 0, CropTop = 0, CropRight = 0, CropBottom = 0;
    bool Cropped = false;
    bool Dragging = false;
    int32_t DragEdge = 0;   // 0 a new selection, 1 left, 2 right, 3 top, 4 bottom
    int32_t AnchorX = 0, AnchorY = 0;
    bool OutlineHidden = true;
    // The pixels a stitch takes in both pictures: more than one where the
    // chart is too narrow or low to aim at at one each.
    int ViewScale = 1;

    QLabel *OriginalLabel = nullptr, *CroppedLabel = nullptr;
    PictureBox *OriginalPicture = nullptr, *CroppedPicture = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;
    platform::StatusText* StatusBar[4] = {};

protected:
    // The long hint of the control under the pointer goes to the status bar.
    bool event(QEvent* event) override;

private:
    // Inverts the dotted outline of the normalised edges on OriginalPicture's picture.
    void ToggleOutline();
    void RemoveOutline();
    void ShowOutline();
    // Sets the edges a new selection reaches with the pointer at (x, y).
    void StretchNewSelection(int x, int y);
    void MoveGrabbedEdge(int x, int y);
    // The edge a press at a point of the box takes (as DragEdge), or 0.
    int EdgeAt(int px, int py) const;
    // The stitch edge nearest a point of the box, and the stitch under it.
    int Edge(int pixel) const;
    int Under(int pixel) const;
    // The pictures at the scale they are shown at.
    void FitPictures();
    void CopyToClipboard(const platform::Bitmap& picture);

    QWidget* pictures_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};
