#pragma once
// One picture view of the merge dialog: shows a picture magnified `Scale`
// times with the stitch (PanX, PanY) at its top-left corner. Only the part of
// the picture that is visible is drawn, so zooming a large chart allocates
// nothing. The form follows the mouse through the callbacks, which get view
// pixel positions.
#include "platform/Bitmap.h"
#include <QRect>
#include <QWidget>
#include <functional>

class MergePictureView : public QWidget {
    Q_OBJECT
public:
    explicit MergePictureView(QWidget* parent = nullptr);

    // What the view shows; the picture is the caller's and must outlive the view's use of it.
    void Show(const platform::Bitmap* picture, int scale, int panX, int panY);

    // Where the whole picture is drawn in the view: magnified `scale` times,
    // moved by the pan, but never leaving a blank edge that the picture
    // could cover. A view narrower or lower than its picture (a small
    // screen's) shows the part the pan brings into it.
    static QRect TargetRect(QSize view, QSize picture, int scale, int panX, int panY);

    std::function<void(MergePictureView*, int x, int y)> OnMouseDown;
    std::function<void(MergePictureView*, int x, int y)> OnMouseMove;
    std::function<void(MergePictureView*, int x, int y)> OnMouseUp;
    std::function<void(MergePictureView*)> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const platform::Bitmap* picture_ = nullptr;
    int scale_ = 1, panX_ = 0, panY_ = 0;
};
