#include "document/PrintPreview.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "threads/PictureView.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

int32_t TPrintPreviewForm::WheelUpEvents = 0;
int32_t TPrintPreviewForm::WheelDownEvents = 0;

namespace {
constexpr int PanelHeight = 41;
constexpr int MaxScale = 30;

QToolButton* PageButton(QWidget* parent, QStyle::StandardPixmap icon, const char* hint, int x)
{
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setGeometry(x, 8, 25, 25);
    return b;
}
} // namespace

TPrintPreviewForm::TPrintPreviewForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Print Preview");
    setFont(platform::FormFont("MS Sans Serif"));
    resize(813, 675);

    PageView = new PictureView(this);
    PageView->setContextMenuPolicy(Qt::ActionsContextMenu);
    CopyPageItem = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "Copy Page to Clipboard", PageView);
    PageView->addAction(CopyPageItem);

    HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    ButtonPanel = new QWidget(this);
    FirstBtn = PageButton(ButtonPanel, QStyle::SP_MediaSkipBackward, "First Page", 24);
    PreviousBtn = PageButton(ButtonPanel, QStyle::SP_MediaSeekBackward, "Previous Page", 56);
    PageNumberEdit = new QLineEdit(ButtonPanel);
    PageNumberEdit->setGeometry(104, 10, 57, 21);
    PageNumberEdit->setToolTip("Goto Page");
    PageCountLabel = new platform::StatusText("of 0", ButtonPanel);
    PageCountLabel->setGeometry(168, 12, 44, 17);
    // Room for the most pages a document has, clear of the next page's button.
    PageCountLabel->SetWidest(44, "of 9999");
    NextBtn = PageButton(ButtonPanel, QStyle::SP_MediaSeekForward, "Next Page", 216);
    LastBtn = PageButton(ButtonPanel, QStyle::SP_MediaSkipForward, "Last Page", 248);
    ScaleLabel = new QLabel(ButtonPanel);
    ScaleLabel->setGeometry(280, 16, 120, 17);
    OKButton = new QPushButton("OK", ButtonPanel);
    OKButton->setGeometry(416, 8, 75, 25);
    ResetButton = new QPushButton("Reset View", ButtonPanel);
    ResetButton->setGeometry(608, 8, 75, 25);
    // Enter belongs to the page number box, not to a default button.
    OKButton->setAutoDefault(false);
    ResetButton->setAutoDefault(false);

    // Only the left button drags the page; the right one opens its menu.
    PageView->OnMouseDown = [this](Qt::MouseButton button, int x, int y) {
        if (button == Qt::LeftButton)
            PageViewMouseDown(x, y);
    };
    PageView->OnMouseMove = [this](int x, int y) { PageViewMouseMove(x, y); };
    PageView->OnMouseUp = [this](Qt::MouseButton, int, int) { PageViewMouseUp(); };
    connect(CopyPageItem, &QAction::triggered, this, &TPrintPreviewForm::CopyPageItemClick);
    connect(FirstBtn, &QToolButton::clicked, this, &TPrintPreviewForm::FirstBtnClick);
    connect(PreviousBtn, &QToolButton::clicked, this, &TPrintPreviewForm::PreviousBtnClick);
    connect(NextBtn, &QToolButton::clicked, this, &TPrintPreviewForm::NextBtnClick);
    connect(LastBtn, &QToolButton::clicked, this, &TPrintPreviewForm::LastBtnClick);
    connect(ResetButton, &QPushButton::clicked, this, &TPrintPreviewForm::ResetButtonClick);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(HorzScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        OffsetX = value;
        ShowPreviewPage();
    });
    connect(VertScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        OffsetY = value;
        ShowPreviewPage();
    });
    connect(PageNumberEdit, &QLineEdit::returnPressed, this, [this] { PageNumberEditKeyPress(Qt::Key_Return); });
    layoutControls();
}

TPrintPreviewForm::~TPrintPreviewForm() = default;

QSize TPrintPreviewForm::ShownPageSize() const
{
    const QSize page = pageSize_.isValid() ? pageSize_ : QSize(PageWidth, PageHeight);
    if (ScaleUp > 1)
        return page * ScaleUp;
    const int down = std::max(ScaleDown, 1);
    return QSize(page.width() / down, page.height() / down);
}

void TPrintPreviewForm::layoutControls()
{
    // Scroll bars beside and below the view, where the page at its scale is larger than the view.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize page = ShownPageSize() + QSize(4, 4);
    int viewWidth = width();
    int viewHeight = std::max(height() - PanelHeight, 1);
    bool across = page.width() > viewWidth;
    const bool down = page.height() > (across ? viewHeight - bar : viewHeight);
    if (down)
        viewWidth = std::max(viewWidth - bar, 1);
    across = across || page.width() > viewWidth;
    if (across)
        viewHeight = std::max(viewHeight - bar, 1);
    PageView->setGeometry(0, 0, viewWidth, viewHeight);
    HorzScrollBar->setGeometry(0, viewHeight, viewWidth, bar);
    VertScrollBar->setGeometry(viewWidth, 0, bar, viewHeight);
    HorzScrollBar->setVisible(across);
    VertScrollBar->setVisible(down);
    ButtonPanel->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    PlaceResetButton();
}

void TPrintPreviewForm::PlaceResetButton()
{
    // "Reset View" stands where designed, right of "OK", where the bar has room
    // for it; in a narrower window (a small screen, a large font) it comes
    // nearer "OK", inside the window.
    constexpr int designedGap = 608 - (416 + 75), leastGap = 8, margin = 4;
    const int okRight = OKButton->geometry().right() + 1;
    const int left = std::max(okRight + leastGap,
                              std::min(okRight + designedGap, ButtonPanel->width() - margin - ResetButton->width()));
    ResetButton->move(left, ResetButton->y());
}

void TPrintPreviewForm::UpdateScrollBars()
{
    // The bars count page pixels, as the pan offset does.
    const auto place = [](QScrollBar* bar, int offset, int page, int view) {
        const QSignalBlocker quiet(bar);
        bar->setRange(std::min(offset, -2), std::max(offset, page + 2 - view));
        bar->setPageStep(std::max(view, 1));
        bar->setSingleStep(std::max(view / 20, 1));
        bar->setValue(offset);
    };
    const auto pagePixels = [this](int screen) {
        return ScaleUp > 1 ? screen / ScaleUp : screen * std::max(ScaleDown, 1);
    };
    place(HorzScrollBar, OffsetX, pageSize_.width(), pagePixels(PageView->width()));
    place(VertScrollBar, OffsetY, pageSize_.height(), pagePixels(PageView->height()));
}

void TPrintPreviewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TPrintPreviewForm::FormResize()
{
    layoutControls();
    ShowPreviewPage();
}

void TPrintPreviewForm::SetPages(int32_t count, PageDrawer draw)
{
    pageCount_ = std::max(count, 0);
    draw_ = std::move(draw);
    kept_.clear();
    FitPageCount();
}

void TPrintPreviewForm::FitPageCount()
{
    // The page box and the count beside it hold the document's last page
    // number whole (a key of millions of colours has millions of pages);
    // what stands to their right moves along by what they grew.
    const QString most = QString::number(std::max(pageCount_, 1));
    const int gap = PageCountLabel->x() - PageNumberEdit->geometry().right();
    // A line edit keeps two pixels each side of its text within its frame.
    const int around = PageNumberEdit->width() - PageNumberEdit->contentsRect().width() + 4 + 2;
    const int editWidth = PageNumberEdit->fontMetrics().horizontalAdvance(most) + around;
    if (editWidth > PageNumberEdit->width())
        PageNumberEdit->resize(editWidth, PageNumberEdit->height());
    PageCountLabel->move(PageNumberEdit->geometry().right() + gap, PageCountLabel->y());
    PageCountLabel->SetWidest(PageCountLabel->width(), "of " + most);
    // The count ends four pixels before the next page's button, as designed.
    if (const int grown = PageCountLabel->geometry().right() + 5 - NextBtn->x(); grown > 0)
        for (QWidget* after : std::initializer_list<QWidget*>{NextBtn, LastBtn, ScaleLabel, OKButton})
            after->move(after->x() + grown, after->y());
    PlaceResetButton();
}

const platform::Bitmap& TPrintPreviewForm::Page(int32_t index)
{
    const auto found = std::find_if(kept_.begin(), kept_.end(), [index](const auto& p) { return p.first == index; });
    if (found != kept_.end()) {
        std::rotate(kept_.begin(), found, found + 1);
    } else {
        // The page that falls out goes before the new one is drawn, so no more
        // than the pages kept and the one shown are ever held.
        if (kept_.size() > size_t(KeptPages))
            kept_.pop_back();
        platform::Bitmap page(PageWidth, PageHeight);
        if (draw_)
            draw_(index, page);
        kept_.insert(kept_.begin(), {index, std::move(page)});
    }
    return kept_.front().second;
}

void TPrintPreviewForm::ShowPreviewPage()
{
    // An empty list leaves the page index at -1 after Last or Previous.
    if (CurrentPage < 0 || CurrentPage >= pageCount_)
        return;
    // A copy shares the kept page's pixels, and stays valid when a resize below shows the page again.
    const platform::Bitmap page = Page(CurrentPage);
    // The target follows the page's own size: a page on a larger or turned
    // paper is shown as drawn, not stretched into the document's page.
    pageSize_ = QSize(page.Width(), page.Height());
    const int pageWidth = pageSize_.width(), pageHeight = pageSize_.height();
    if (FirstShow) {
        FirstShow = false;
        // The room the screen gives the window inside the frame the desktop puts around it.
        const QSize room = platform::RoomForWindow(this);
        const bool fitsWide = pageWidth < room.width() - 100;
        if (fitsWide)
            resize(pageWidth + 4, height());
        const bool fitsHigh = pageHeight < room.height() - 100 - PanelHeight;
        // The view above the button bar holds the whole page.
        if (fitsHigh)
            resize(width(), pageHeight + 4 + PanelHeight);
        // A page the screen cannot show whole takes all the room the screen
        // has that way: the window reaches the task bar, not a designed size short of it.
        if (!fitsWide)
            resize(room.width(), height());
        if (!fitsHigh)
            resize(width(), room.height());
        resize(size().boundedTo(room));
        // A page larger than the screen opens reduced so that the whole page
        // shows, or as far as its caller lets it and scrolled to its top left.
        if (!fitsWide || !fitsHigh) {
            const int viewWidth = std::max(width() - 4, 1);
            const int viewHeight = std::max(height() - PanelHeight - 4, 1);
            ScaleUp = 1;
            const int across = (pageWidth + viewWidth - 1) / viewWidth;
            const int down = (pageHeight + viewHeight - 1) / viewHeight;
            ScaleDown = std::clamp(std::max(across, down), 1, std::clamp(LargestOpeningReduction, 1, MaxScale));
        }
    }
    layoutControls();
    const int w = PageView->width();
    const int h = PageView->height();
    // At the screen's resolution: a reduced page shows twice the detail at a ratio of 2.
    PageView->Picture = platform::Bitmap(w, h, platform::DeviceScale(*PageView));
    {
        platform::Canvas canvas(PageView->Picture);
        const int32_t desktop = platform::toColourValue(QApplication::palette().color(QPalette::Dark).rgb());
        canvas.brush = platform::Brush{desktop, platform::BrushStyle::Solid};
        canvas.FillRect(0, 0, w, h);
        QRect target;
        if (ScaleUp > 1) {
            target = QRect(-OffsetX * ScaleUp, -OffsetY * ScaleUp, pageWidth * ScaleUp, pageHeight * ScaleUp);
        } else {
            if (ScaleDown == 0)
                ScaleDown = 1;
            target = QRect(-OffsetX / ScaleDown, -OffsetY / ScaleDown, pageWidth / ScaleDown, pageHeight / ScaleDown);
            // A reduced page smaller than the view stands in its middle, not
            // against its left edge with the room beside it empty.
            if (ScaleDown > 1)
                target.translate(std::max((w - target.width()) / 2, 0), std::max((h - target.height()) / 2, 0));
        }
        canvas.StretchDraw(target, page, true);   // a page shown smaller keeps its thin strokes
    }
    PageView->PictureChanged();
    UpdateScrollBars();
    ScaleLabel->setText(QString(" Scale %1 : %2").arg(ScaleUp).arg(ScaleDown));
    FitPageCount();   // in the fonts the shown window has
    PageCountLabel->SetText(QString("of %1").arg(pageCount_));
    PageNumberEdit->setText(QString::number(CurrentPage + 1));
}

void TPrintPreviewForm::wheelEvent(QWheelEvent* event)
{
    // One wheel event per notch of 120, as the platform's wheel messages count them.
    wheelRemainder_ += event->angleDelta().y();
    while (wheelRemainder_ >= 120) {
        wheelRemainder_ -= 120;
        FormMouseWheelDown();
    }
    while (wheelRemainder_ <= -120) {
        wheelRemainder_ += 120;
        FormMouseWheelUp();
    }
    event->accept();
}

void TPrintPreviewForm::FormMouseWheelUp()
{
    if (++WheelDownEvents % 3 != 0)
        return;
    if (ScaleDown == 1) {
        ScaleUp = std::min(ScaleUp + 1, MaxScale);
    } else {
        if (ScaleDown < 1)
            ScaleDown = 2;
        --ScaleDown;
    }
    ShowPreviewPage();
}

void TPrintPreviewForm::FormMouseWheelDown()
{
    if (++WheelUpEvents % 3 != 0)
        return;
    if (ScaleUp == 1) {
        ScaleDown = std::min(ScaleDown + 1, MaxScale);
    } else {
        if (ScaleUp < 1)
            ScaleUp = 2;
        --ScaleUp;
    }
    ShowPreviewPage();
}

void TPrintPreviewForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PageNumberEditKeyPress(event->key());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPrintPreviewForm::PageNumberEditKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    bool ok = false;
    int page = PageNumberEdit->text().trimmed().toInt(&ok);
    if (!ok)
        page = 1;
    CurrentPage = std::max(0, std::min(page - 1, pageCount_ - 1));
    ShowPreviewPage();
}

void TPrintPreviewForm::FirstBtnClick()
{
    CurrentPage = 0;
    ShowPreviewPage();
}

void TPrintPreviewForm::PreviousBtnClick()
{
    if (--CurrentPage < 0)
        CurrentPage = pageCount_ - 1;
    ShowPreviewPage();
}

void TPrintPreviewForm::NextBtnClick()
{
    if (++CurrentPage >= pageCount_)
        CurrentPage = 0;
    ShowPreviewPage();
}

void TPrintPreviewForm::LastBtnClick()
{
    CurrentPage = pageCount_ - 1;
    ShowPreviewPage();
}

void TPrintPreviewForm::ResetButtonClick()
{
    OffsetX = OffsetY = 0;
    ScaleUp = ScaleDown = 1;
    ShowPreviewPage();
}

void TPrintPreviewForm::PageViewMouseDown(int x, int y)
{
    Dragging = true;
    DragStartX = x;
    DragStartY = y;
    DragStartOffsetX = OffsetX;
    DragStartOffsetY = OffsetY;
}

void TPrintPreviewForm::PageViewMouseMove(int x, int y)
{
    if (Dragging) {
        const int dx = x - DragStartX;
        const int dy = y - DragStartY;
        if (ScaleUp == 1) {
            OffsetX = DragStartOffsetX - dx * ScaleDown;
            OffsetY = DragStartOffsetY - dy * ScaleDown;
        } else {
            OffsetX = DragStartOffsetX - dx / ScaleUp;
            OffsetY = DragStartOffsetY - dy / ScaleUp;
        }
    }
    ShowPreviewPage();
}

void TPrintPreviewForm::PageViewMouseUp()
{
    Dragging = false;
}

void TPrintPreviewForm::CopyPageItemClick()
{
    const bool copied = CurrentPage >= 0 && CurrentPage < pageCount_ && platform::ClipboardSetBitmap(Page(CurrentPage));
    if (!copied)
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}
