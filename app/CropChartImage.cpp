/*
 * Lets the user pick a rectangle of a picture with the mouse and shows the picked part below it.
 * SetupCropDialog takes SourcePicture, sets the scale and selects everything; then press, move and
 * release on the upper picture reach the OriginalPictureMouse methods through an event hook. These
 * change the four Crop edges, which count stitches, may lie in either order and may leave the
 * picture. During a drag only the inverted outline is redrawn; the release calls UpdateSelection,
 * which rebuilds the lower picture and Cropped.
 */
#include "app/CropChartImage.h"
#include "app/EventHook.h"
#include "app/HelpPages.h"
#include "platform/StatusPanels.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// The status tip comes back to the dialog as a StatusTip event, which event() writes into the last
// status panel.
void Hint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setStatusTip(hint);
}

} // namespace

TCropChartImageForm::TCropChartImageForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Crop Chart Image");
    Hint(this, "Crop Chart Image");
    pictures_ = new QWidget;
    OriginalLabel = new QLabel("Original Image", pictures_);
    OriginalLabel->move(0, 0);
    OriginalPicture = new PictureBox(pictures_);
    OriginalPicture->move(0, 20);
    // Without tracking, moves arrive only while a button is held, and neither the pointer read-out
    // nor the resize cursors would follow a hovering pointer.
    OriginalPicture->setMouseTracking(true);
    Hint(OriginalPicture, "Click & Drag Cropping rectangle over Chart Image");
    CroppedLabel = new QLabel("Cropped Image", pictures_);
    CroppedPicture = new PictureBox(pictures_);
    Hint(CroppedPicture, "Current Cropped Selection");
    for (auto [picture, handler] : {std::pair{OriginalPicture, &TCropChartImageForm::CopyOriginalClick},
                                    std::pair{CroppedPicture, &TCropChartImageForm::CopyCroppedClick}}) {
        auto* copy = new QAction("Copy to Clipboard", picture);
        picture->addAction(copy);
        picture->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(copy, &QAction::triggered, this, handler);
    }
    scroll_ = new QScrollArea;
    scroll_->setWidget(pictures_);

    OKButton = new QPushButton("OK");
    Hint(OKButton, "Accept Current Crop");
    CancelButton = new QPushButton("Cancel");
    Hint(CancelButton, "Cancel Cropping & Leave Window");
    HelpButton = new QPushButton("Help");
    auto* panel = new QVBoxLayout;
    for (QPushButton* b : {OKButton, CancelButton, HelpButton})
        panel->addWidget(b);
    panel->addStretch();
    // The selection and the pointer read-outs at their longest (a chart is
    // offered shrunk to 1000 stitches a side); the hint takes the rest of
    // their row, or a row of its own below them where the window leaves too
    // little room beside them for its longest hint.
    auto* statusBar = new StatusPanels({{QString(), 150, " 1000,1000->1000,1000"},
                                        {QString(), 100, " X = 1000"},
                                        {QString(), 100, " Y = 1000"},
                                        {QString(), 150, QString()}},
                                       this);
    for (int i = 0; i < 4; ++i)
        StatusBar[i] = statusBar->Label(i);
    auto* top = new QHBoxLayout;
    top->addWidget(scroll_, 1);
    top->addLayout(panel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(statusBar);

    connect(OKButton, &QPushButton::clicked, this, &TCropChartImageForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    connect(HelpButton, &QPushButton::clicked, this, &TCropChartImageForm::HelpButtonClick);
    auto* hook = new EventHook(this, [this](QObject*, QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            OriginalPictureMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            OriginalPictureMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            OriginalPictureMouseUp(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
            break;
        }
        case QEvent::Leave:
            FormMouseMove();
            break;
        default:
            break;
        }
        return false;
    });
    hook->Watch(OriginalPicture);
}

// Qt passes a status tip event up through the parents of the control under the pointer, so the
// dialog receives the tips of its children here.
bool TCropChartImageForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ShowLongHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

namespace {

// At a pixel a stitch, a side of fewer stitches leaves no point clear of
// the reach of its edges: such a picture is shown larger, its shorter side
// taking at least AimablePixels, so that the pointer can be put on it and
// an edge of it told from the other.
constexpr int FewestStitchesAtOnePixel = 4;
constexpr int AimablePixels = 16;
// The most pixels its longer side takes for it.
constexpr int LongestScaledPixels = 4000;

} // namespace

void TCropChartImageForm::SetupCropDialog()
{
    const int shorter = std::max(1, std::min(SourcePicture.Width(), SourcePicture.Height()));
    const int longer = std::max(1, std::max(SourcePicture.Width(), SourcePicture.Height()));
    // A shorter side of 3 gives (16 + 2) / 3 = 6 pixels a stitch. For 1 by 1000 stitches the limit
    // 4000 / 1000 = 4 wins over 16, and the outer max keeps the scale at 1 where that division
    // gives 0.
    ViewScale = shorter >= FewestStitchesAtOnePixel
                    ? 1
                    : std::max(1, std::min((AimablePixels + shorter - 1) / shorter, LongestScaledPixels / longer));
    for (PictureBox* box : {OriginalPicture, CroppedPicture}) {
        box->AutoSize = ViewScale == 1;
        box->Stretch = ViewScale > 1;
    }
    OriginalPicture->Picture = SourcePicture;
    OriginalPicture->PictureChanged();
    CroppedPicture->Picture = SourcePicture;
    CroppedPicture->PictureChanged();
    PlaceImages();
    CropLeft = CropTop = 0;
    // Right and bottom are exclusive edges: the full width and height select the whole picture,
    // for which CopySelection leaves Cropped false.
    CropRight = SourcePicture.Width();
    CropBottom = SourcePicture.Height();
    UpdateSelection();
    ShowSelectionText();
    ShowPointerPosition(-1, -1);
    DragEdge = 0;
    // The height counts the picture twice because the boxes stand one above the other. A 100 by
    // 100 chart at scale 1 asks for 260 by 330 and gets the minimum of 520 by 360.
    resize(std::clamp(SourcePicture.Width() * ViewScale + 160, 520, 1200),
           std::clamp(2 * SourcePicture.Height() * ViewScale + 130, 360, 900));
}

void TCropChartImageForm::FitPictures()
{
    if (ViewScale == 1)
        return;
    for (PictureBox* box : {OriginalPicture, CroppedPicture}) {
        const platform::Bitmap& picture = box->Picture;
        box->resize(picture.Empty() ? QSize(0, 0) : QSize(picture.Width(), picture.Height()) * ViewScale);
    }
}

// Must run again when a box changes size, as the lower picture's place and the scrolled area are
// taken from the boxes. An upper box 100 high at y 20 puts the lower picture at 144 and its label
// at 128.
void TCropChartImageForm::PlaceImages()
{
    FitPictures();
    const int top = OriginalPicture->y() + OriginalPicture->height() + 24;
    CroppedPicture->move(0, top);
    CroppedLabel->move(0, top - 16);
    pictures_->resize(std::max({OriginalPicture->width(), CroppedPicture->width(), OriginalLabel->width()}),
                      CroppedPicture->y() + CroppedPicture->height());
}

void TCropChartImageForm::UpdateSelection()
{
    DrawSelection();
    CopySelection();
}

void TCropChartImageForm::DrawSelection()
{
    // Starting again from SourcePicture makes the result independent of whether an outline was
    // drawn before.
    OriginalPicture->Picture = SourcePicture;
    ToggleOutline();
    OutlineHidden = false;
    OriginalPicture->PictureChanged();
}

// Edges of 30 and 10 give a left of 10 and a width of 20. If both lie beyond the same side of the
// picture, the result is empty.
QRect TCropChartImageForm::Selection() const
{
    const int left = std::min(CropLeft, CropRight), right = std::max(CropLeft, CropRight);
    const int top = std::min(CropTop, CropBottom), bottom = std::max(CropTop, CropBottom);
    return QRect(left, top, right - left, bottom - top).intersected(QRect(0, 0, SourcePicture.Width(), SourcePicture.Height()));
}

void TCropChartImageForm::CopySelection()
{
    const QRect s = Selection();
    if (s.isEmpty()) {
        // A click without a drag selects nothing: there is no picture to take.
        CroppedPicture->Picture = platform::Bitmap();
    } else {
        CroppedPicture->Picture = platform::Bitmap(s.width(), s.height());
        platform::Canvas canvas(CroppedPicture->Picture);
        canvas.CopyRect(QRect(0, 0, s.width(), s.height()), SourcePicture, s);
    }
    CroppedPicture->PictureChanged();
    // The rectangle lies within the source, so one of the same size is the whole picture and does
    // not count as a crop.
    Cropped = !s.isEmpty() && s.size() != QSize(SourcePicture.Width(), SourcePicture.Height());
    PlaceImages();
}

void TCropChartImageForm::ShowSelectionText()
{
    StatusBar[0]->SetText(QString(" %1,%2->%3,%4").arg(CropLeft).arg(CropTop).arg(CropRight).arg(CropBottom));
}

void TCropChartImageForm::ShowPointerPosition(int x, int y)
{
    StatusBar[1]->SetText(x < 0 ? QString(" X = ---") : QString(" X = %1").arg(x));
    StatusBar[2]->SetText(y < 0 ? QString(" Y = ---") : QString(" Y = %1").arg(y));
}

void TCropChartImageForm::ShowLongHint(const QString& hint)
{
    StatusBar[3]->SetText(" " + hint);
}

void TCropChartImageForm::ToggleOutline()
{
    platform::Bitmap& picture = OriginalPicture->Picture;
    const int left = std::max(std::min(CropLeft, CropRight), 0);
    const int right = std::min(std::max(CropLeft, CropRight), picture.Width());
    const int top = std::max(std::min(CropTop, CropBottom), 0);
    const int bottom = std::min(std::max(CropTop, CropBottom), picture.Height());
    if (left >= right || top >= bottom)
        return;
    // These are the true border pixels, the far ones just inside the exclusive edges: edges 10 and
    // 20 draw columns 10 and 19. The clipped values above only limit the walk, so a border outside
    // the picture is not drawn and the outline stays open on that side.
    const int edgeLeft = std::min(CropLeft, CropRight), edgeRight = std::max(CropLeft, CropRight) - 1;
    const int edgeTop = std::min(CropTop, CropBottom), edgeBottom = std::max(CropTop, CropBottom) - 1;
    // A dotted line: every other pixel of the outline is inverted, so drawing
    // it twice puts the picture back.
    auto invert = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            picture.ScanLine(y)[x] ^= 0x00FFFFFFu;
    };
    for (int y = top; y < bottom; ++y) {
        if (y == edgeTop || y == edgeBottom) {
            for (int x = left; x < right; ++x)
                invert(x, y);
        } else {
            if (edgeLeft >= left)
                invert(edgeLeft, y);
            // A selection one stitch wide has both borders in one column; inverting it twice would
            // cancel the line out.
            if (edgeRight < right && edgeRight != edgeLeft)
                invert(edgeRight, y);
        }
    }
}

// Call it before the Crop edges change: ToggleOutline finds the pixels to put back from the
// current edges, so with new ones the old outline would stay. OutlineHidden makes a second call do
// nothing.
void TCropChartImageForm::RemoveOutline()
{
    if (!OutlineHidden)
        ToggleOutline();
    OutlineHidden = true;
}

// Expects a hidden outline, since toggling a visible one would erase it.
void TCropChartImageForm::ShowOutline()
{
    ToggleOutline();
    OutlineHidden = false;
    OriginalPicture->PictureChanged();
}

// Rounds to the nearest line between stitches: at 6 pixels a stitch, pixel 8 gives 1 and pixel 9
// gives 2.
int TCropChartImageForm::Edge(int pixel) const
{
    return int(std::lround(double(pixel) / ViewScale));
}

int TCropChartImageForm::Under(int pixel) const
{
    // Integer division would turn pixel -1 at a larger scale into stitch 0; floor gives -1, which
    // is shown as dashes.
    return int(std::floor(double(pixel) / ViewScale));
}

// A release on the anchor takes the >= side on both axes, so after a plain click right equals left
// and bottom equals top on a side longer than one stitch.
void TCropChartImageForm::StretchNewSelection(int x, int y)
{
    // The edge on the anchor's other side keeps the value it had.
    (x >= AnchorX ? CropRight : CropLeft) = x;
    (y >= AnchorY ? CropBottom : CropTop) = y;
    // A chart a stitch across is taken whole across: a selection drawn on
    // its one column (or row) takes that column.
    if (SourcePicture.Width() == 1) {
        CropLeft = 0;
        CropRight = 1;
    }
    if (SourcePicture.Height() == 1) {
        CropTop = 0;
        CropBottom = 1;
    }
}

// The grabbed edge may cross its opposite. DragEdge goes on moving the same field, and Selection
// and ToggleOutline put the two in order.
void TCropChartImageForm::MoveGrabbedEdge(int x, int y)
{
    switch (DragEdge) {
    case 1:
        CropLeft = x;
        break;
    case 2:
        CropRight = x;
        break;
    case 3:
        CropTop = y;
        break;
    case 4:
        CropBottom = y;
        break;
    default:
        break;
    }
}

int TCropChartImageForm::EdgeAt(int px, int py) const
{
    // The edges of a side a stitch across take no press: every point of it
    // would be on one of them, and none could be moved. The nearest edge
    // within reach takes it.
    const int reach = std::max(1, ViewScale / 4);
    const bool across = SourcePicture.Width() > 1, down = SourcePicture.Height() > 1;
    const struct {
        int Edge, Distance;
    } edges[] = {{1, across ? std::abs(px - CropLeft * ViewScale) : INT_MAX},
                 {2, across ? std::abs(px - CropRight * ViewScale) : INT_MAX},
                 {3, down ? std::abs(py - CropTop * ViewScale) : INT_MAX},
                 {4, down ? std::abs(py - CropBottom * ViewScale) : INT_MAX}};
    // Starting at reach + 1 makes the strict comparison accept distances up to reach; on equal
    // distances the earlier entry wins, left before right. The reach is 1 pixel up to a scale of 7
    // and 4 pixels at 16.
    int edge = 0, nearest = reach + 1;
    for (const auto& e : edges)
        if (e.Distance < nearest) {
            edge = e.Edge;
            nearest = e.Distance;
        }
    return edge;
}

void TCropChartImageForm::OriginalPictureMouseDown(Qt::MouseButton button, int px, int py)
{
    if (button != Qt::LeftButton)
        return;
    DragEdge = EdgeAt(px, py);
    Dragging = true;
    if (DragEdge != 0)
        return;
    const int x = Edge(px), y = Edge(py);
    // The outline is taken off while the old edges are still known. It stays hidden until the
    // first move, whose RemoveOutline then toggles nothing.
    RemoveOutline();
    OriginalPicture->PictureChanged();
    CropLeft = x;
    CropTop = y;
    AnchorX = x;
    AnchorY = y;
}

void TCropChartImageForm::OriginalPictureMouseMove(int px, int py)
{
    const int x = Edge(px), y = Edge(py);
    if (Dragging) {
        // The order matters: outline off with the old edges, edges moved, outline on with the new
        // ones.
        RemoveOutline();
        if (DragEdge == 0)
            StretchNewSelection(x, y);
        else
            MoveGrabbedEdge(x, y);
        ShowOutline();
        ShowSelectionText();
    } else if (const int edge = EdgeAt(px, py); edge != 0) {
        OriginalPicture->setCursor(edge <= 2 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    } else {
        OriginalPicture->unsetCursor();
    }
    ShowPointerPosition(Under(px), Under(py));
}

// Other buttons and a release without a press are ignored. The edge is moved once more, to the
// release point, and only then is the lower picture copied; the moves leave it as it was.
void TCropChartImageForm::OriginalPictureMouseUp(Qt::MouseButton button, int px, int py)
{
    if (button != Qt::LeftButton || !Dragging)
        return;
    const int x = Edge(px), y = Edge(py);
    Dragging = false;
    if (DragEdge == 0)
        StretchNewSelection(x, y);
    else
        MoveGrabbedEdge(x, y);
    DragEdge = 0;
    OriginalPicture->unsetCursor();
    UpdateSelection();
    ShowSelectionText();
}

void TCropChartImageForm::FormMouseMove()
{
    ShowPointerPosition(-1, -1);
}

void TCropChartImageForm::CopyToClipboard(const platform::Bitmap& picture)
{
    // An empty picture, as after a click that selected nothing, gives the message without calling
    // the clipboard.
    if (picture.Empty() || !platform::ClipboardSetBitmap(picture))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TCropChartImageForm::CopyOriginalClick()
{
    CopyToClipboard(OriginalPicture->Picture);
}

void TCropChartImageForm::CopyCroppedClick()
{
    CopyToClipboard(CroppedPicture->Picture);
}

void TCropChartImageForm::HelpButtonClick()
{
    OpenHelpPage("cropimage.html#start");
}

void TCropChartImageForm::OKButtonClick()
{
    done(platform::mrOk);
}
