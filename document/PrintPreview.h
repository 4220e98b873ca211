#pragma once
// "Print Preview": leafs through pages that the caller has drawn into
// bitmaps, zooms with the mouse wheel, pans by dragging or with the scroll
// bars and copies the current page to the clipboard. It draws nothing of the
// document itself.
#include "platform/Bitmap.h"
#include <QDialog>
#include <cstdint>
#include <vector>

class PictureView;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QWidget;

class TPrintPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintPreviewForm(QWidget* owner = nullptr);
    ~TPrintPreviewForm() override;

    // Calling order: set PageCapacity, PageWidth and PageHeight; CreatePreviewPages;
    // draw page i + 1 into Pages[i]; set CurrentPage; ShowPreviewPage; show modally.
    std::vector<platform::Bitmap> Pages;
    int32_t PageCapacity = 0;
    int32_t PageWidth = 0;
    int32_t PageHeight = 0;
    int32_t CurrentPage = 0;
    int32_t ScaleUp = 1;
    int32_t ScaleDown = 1;
    int32_t OffsetX = -2, OffsetY = -2;
    bool Dragging = false;
    int32_t DragStartX = 0, DragStartY = 0;
    int32_t DragStartOffsetX = 0, DragStartOffsetY = 0;
    bool FirstShow = true;

    // Adds PageCapacity white pages of PageWidth x PageHeight.
    void CreatePreviewPages();
    void ShowPreviewPage();

    void FormResize();
    void FormMouseWheelUp();     // wheel turned towards the user: zoom in
    void FormMouseWheelDown();   // wheel turned away from the user: zoom out
    void PageNumberEditKeyPress(int key);
    void FirstBtnClick();
    void PreviousBtnClick();
    void NextBtnClick();
    void LastBtnClick();
    void ResetButtonClick();
    void PageViewMouseDown(int x, int y);
    void PageViewMouseMove(int x, int y);
    void PageViewMouseUp();
    void CopyPageItemClick();

    // The wheel events seen by every preview window of this run, one counter per direction.
    static int32_t WheelUpEvents;
    static int32_t WheelDownEvents;

    PictureView* PageView = nullptr;
    QAction* CopyPageItem = nullptr;
    QWidget* ButtonPanel = nullptr;
    QToolButton *FirstBtn = nullptr, *PreviousBtn = nullptr, *NextBtn = nullptr, *LastBtn = nullptr;
    QLineEdit* PageNumberEdit = nullptr;
    QLabel *ScaleLabel = nullptr, *PageCountLabel = nullptr;
    QPushButton *OKButton = nullptr, *ResetButton = nullptr;
    // Pan the page as dragging does.
    QScrollBar *HorzScrollBar = nullptr, *VertScrollBar = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutControls();
    void UpdateScrollBars();
    QSize ShownPageSize() const;   // the page on the screen at the current scale
    int wheelRemainder_ = 0;
};
