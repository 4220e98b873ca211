#pragma once
// "Print Preview": leafs through pages that the caller draws, zooms with the
// mouse wheel, pans by dragging or with the scroll bars and copies the current
// page to the clipboard. A page is drawn when it is shown and only the last
// few shown are kept, so the memory a preview takes does not grow with the
// length of the document.
#include "platform/Bitmap.h"
#include "platform/StatusText.h"
#include <QDialog>
#include <cstdint>
#include <functional>
#include <utility>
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

    // Calling order: set PageWidth and PageHeight; SetPages; set CurrentPage;
    // ShowPreviewPage; show modally. The drawer draws page i (from 0) into a
    // white bitmap of PageWidth x PageHeight, which it may give another size
    // (a mock-up page on a larger paper); it runs whenever a page not kept is shown.
    using PageDrawer = std::function<void(int32_t page, platform::Bitmap& bitmap)>;
    void SetPages(int32_t count, PageDrawer draw);
    int32_t PageCount() const { return pageCount_; }
    // Page `index` as shown, drawn now unless it is one of the pages kept.
    const platform::Bitmap& Page(int32_t index);
    // The pages kept at most, besides the one shown: paging back and forth redraws nothing.
    static constexpr int KeptPages = 3;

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
    // The most a page larger than the window is reduced as the window opens:
    // a page of a document, drawn at the screen's resolution, keeps its text
    // readable and scrolls; a picture shown whole may be reduced as far as it needs.
    int32_t LargestOpeningReduction = 30;
    static constexpr int32_t ReadableReduction = 2;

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
    QLabel* ScaleLabel = nullptr;
    platform::StatusText* PageCountLabel = nullptr;   // "of" the number of pages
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
    void FitPageCount();
    void PlaceResetButton();
    QSize ShownPageSize() const;   // the page on the screen at the current scale
    int wheelRemainder_ = 0;
    int32_t pageCount_ = 0;
    PageDrawer draw_;
    // The pages drawn, most recently shown first.
    std::vector<std::pair<int32_t, platform::Bitmap>> kept_;
    // The size of the page shown: a page may differ from PageWidth x PageHeight.
    QSize pageSize_;
};
