// The editor window's side of its tools.
#include "editor/view/EditorToolHost.h"
#include "editor/view/ImageEditor.h"
#include "editor/view/RegionGrowing.h"
#include "editor/library/LibraryFiles.h"
#include "editor/library/LibraryPreviews.h"
#include "editor/library/PickerPlacement.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {
// Fills the part of the view a pan drag uncovers and the background of the speciality-stitch icon.
constexpr int32_t ToolButtonFaceColour = 0xF0F0F0;
struct WidthButton {
    int32_t Width;
    const char* Name;
};
// Both width functions below walk this table, so a width missing here can be neither set nor
// reported.
const WidthButton LineWidthButtons[] = {{1, "LineWidth1Button"}, {2, "LineWidth2Button"}, {4, "LineWidth4Button"}};
} // namespace

// Translates a tool button into the name by which the window looks up its widget. The strings must
// therefore match the names the window knows; one that matches nothing makes the button count as
// up and leaves attempts to set it without effect.
const char* EditorToolHost::ButtonName(ToolButton button)
{
    switch (button) {
    case ToolButton::PixelEdit: return "PixelEditButton";
    case ToolButton::Line: return "LineButton";
    case ToolButton::PolyLine: return "PolyLineButton";
    case ToolButton::FloodFill: return "FloodFillButton";
    case ToolButton::ReplaceColour: return "ReplaceColourButton";
    case ToolButton::Text: return "TextButton";
    case ToolButton::Rectangle: return "RectangleButton";
    case ToolButton::Circle: return "CircleButton";
    case ToolButton::FreeForm: return "FreeFormButton";
    case ToolButton::BackStitch: return "BackStitchButton";
    case ToolButton::SpecialityStitch: return "SpecialityStitchButton";
    case ToolButton::Select: return "SelectButton";
    case ToolButton::Erase: return "EraseButton";
    case ToolButton::Block: return "BlockButton";
    case ToolButton::Pan: return "PanButton";
    case ToolButton::InsertBlockLibrary: return "InsertBlockLibraryButton";
    case ToolButton::Eyedropper: return "EyedropperButton";
    }
    // Reached only for a value that is none of the enumerators, as the switch has no default.
    return "";
}

// ---- View coordinates

QPoint EditorToolHost::ViewToStitch(int vx, int vy, bool* off) const { return form_.ViewToStitch(vx, vy, off); }

QPointF EditorToolHost::ViewToStitchF(int vx, int vy, bool* off) const { return form_.ViewToStitchF(vx, vy, off); }

QPoint EditorToolHost::StitchToView(int x, int y) const { return form_.StitchToView(x, y); }

QPoint EditorToolHost::StitchToViewF(double x, double y) const { return form_.StitchToViewF(x, y); }

arearect EditorToolHost::StitchRectToView(const arearect& stitches) const { return form_.StitchRectToView(stitches); }

int EditorToolHost::Zoom() const { return form_.Zoom; }

// ---- Inverting feedback

void EditorToolHost::InvertLine(QPoint from, QPoint to)
{
    {
        // The inner block ends the canvas before the widget is asked to repaint, so drawing on the
        // bitmap is finished by then. The two figures below do the same.
        platform::Canvas canvas(form_.EditorPicture->Picture);
        // Not mode flips the pixels under the line whatever the pen colour, which is why a second
        // identical call takes the line away.
        canvas.pen.Mode = platform::PenMode::Not;
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
    form_.EditorPicture->update();
}

void EditorToolHost::DrawFocusRect(const arearect& rect)
{
    {
        platform::Canvas canvas(form_.EditorPicture->Picture);
        // Xor with white flips every colour bit: 0x123456 turns into 0xEDCBA9, and the second
        // drawing turns it back.
        canvas.pen = platform::Pen{0xFFFFFF, 1, platform::PenStyle::Dot, platform::PenMode::Xor};
        // Without the clear brush the rectangle would also fill its inside, not just draw the
        // frame.
        canvas.brush.Style = platform::BrushStyle::Clear;
        canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
    }
    form_.EditorPicture->update();
}

void EditorToolHost::InvertEllipse(const arearect& rect)
{
    {
        platform::Canvas canvas(form_.EditorPicture->Picture);
        canvas.pen.Mode = platform::PenMode::Not;
        canvas.brush.Style = platform::BrushStyle::Clear;
        canvas.Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom);
    }
    form_.EditorPicture->update();
}

// ---- Drawing

void EditorToolHost::RedrawImage() { form_.RedrawImage(); }

void EditorToolHost::DrawObjectOnView(int32_t kind, int32_t id)
{
    // The painter is built for each call, so it works with the paint settings of this moment. It
    // draws into the view's own bitmap on top of what is there.
    ObjectPainter painter(form_, &form_.StitchLibrary, form_.ViewPaintSettings(), form_.EditorPicture->Picture);
    painter.DrawNewObject(kind, id);
    form_.EditorPicture->update();
}

void EditorToolHost::DrawBlockLinks()
{
    ObjectPainter painter(form_, &form_.StitchLibrary, form_.ViewPaintSettings(), form_.EditorPicture->Picture);
    painter.DrawBlockLinks();
    form_.EditorPicture->update();
}

// True includes the base picture; FlattenedObjects passes false to leave it out.
platform::Bitmap EditorToolHost::FlattenedPicture() { return form_.ComposeAtStitchScale(true); }

// An empty bitmap has width 0, which DrawPanPreview takes as having no snapshot to draw.
void EditorToolHost::ReleasePanSnapshot() { form_.PanPicture = platform::Bitmap(); }

// ---- Window parts

void EditorToolHost::ShowPrompt(const QString& text)
{
    // Panel 4 holds the prompt, apart from panels 0 and 1, which ShowPosition writes.
    form_.StatusBar->SetText(4, text);
}

void EditorToolHost::StartPromptTimer()
{
    form_.PromptTimer->start();
}

void EditorToolHost::SetImageCursor(const QString& name)
{
    // The two placing cursors are built from the current library items.
    if (name == "SPECIALITYSTITCH") {
        // Uses the cursor as it was last built, so MakeSpecialityStitchCursor has to run first
        // when the stitch has changed. The library block cursor is rebuilt on each request
        // instead.
        form_.EditorPicture->setCursor(form_.SpecialityStitchCursor);
    } else if (name == "LIBRARYBLOCK") {
        form_.MakeLibraryBlockCursor();
        form_.EditorPicture->setCursor(form_.LibraryBlockCursor);
    } else if (name == "ARROW") {
        form_.SetViewCursor(QString());
    } else {
        form_.SetViewCursor(name);
    }
}

void EditorToolHost::SetObjectPopupMenu(bool attached)
{
    // With the custom policy Qt only emits a signal, and a connected handler opens the menu.
    // Without a menu, Qt leaves the request to the parent widget.
    form_.EditorPicture->setContextMenuPolicy(attached ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void EditorToolHost::SetToolButtonDown(ToolButton button, bool down)
{
    if (QToolButton* b = form_.ToolButton(ButtonName(button))) {
        // Blocked signals keep this from looking like a click: setChecked would otherwise emit
        // toggled and could start the button's own handling.
        const QSignalBlocker blocker(b);
        b->setChecked(down);
    }
}

bool EditorToolHost::IsToolButtonDown(ToolButton button) const
{
    const QToolButton* b = form_.ToolButton(ButtonName(button));
    // A button the window does not have counts as up.
    return b && b->isChecked();
}

void EditorToolHost::SetLineWidthButtons(int32_t width)
{
    for (const WidthButton& w : LineWidthButtons)
        if (QToolButton* b = form_.ToolButton(w.Name)) {
            const QSignalBlocker blocker(b);
            // A width outside the table, such as 3, matches no entry, so every button is asked to
            // go up.
            b->setChecked(w.Width == width);
        }
}

int32_t EditorToolHost::LineWidthButtonDown() const
{
    // The first checked button in table order decides, should more than one be down.
    for (const WidthButton& w : LineWidthButtons)
        if (const QToolButton* b = form_.ToolButton(w.Name); b && b->isChecked())
            return w.Width;
    return 0;
}

void EditorToolHost::MakeSpecialityStitchCursor() { form_.MakeSpecialityStitchCursor(); }

void EditorToolHost::ShowBlendPalette(bool show) { form_.ShowBlendPalette(show); }

void EditorToolHost::ShowPalettes(bool show)
{
    form_.StandardPalettePicture->setVisible(show);
    form_.StandardPaletteTitle->setVisible(show);
    // Showing needs both conditions, while hiding works whether or not the chart uses blends.
    form_.BlendPalettePicture->setVisible(show && form_.UseBlends);
    form_.BlendPaletteTitle->setVisible(show && form_.UseBlends);
}

void EditorToolHost::ShowEditSwatches(int32_t foreground)
{
    form_.Background->SetCheckerPattern(true);
    // A negative value means there is no object colour to show, so the swatch is left as it is.
    if (foreground >= 0)
        form_.Foreground->SetBrushColour(foreground);
}

void EditorToolHost::RestoreSwatches()
{
    // Undoes both halves of ShowEditSwatches: the checker pattern here, the foreground colour
    // through the general swatch update.
    form_.Background->SetCheckerPattern(false);
    form_.UpdateColourSwatches();
}

// ---- Press and move

void EditorToolHost::ShowPosition(const QString& x, const QString& y)
{
    form_.StatusBar->SetText(0, x);
    form_.StatusBar->SetText(1, y);
}

void EditorToolHost::SetImageHint(const QString& hint)
{
    // The status bar shows the new hint at once: the pointer is already over the picture.
    if (form_.EditorPicture->statusTip() != hint)
        form_.ShowHintInStatusBar(hint);
    // Comes after the comparison, which needs the previous hint to tell whether anything changed.
    form_.SetHint(form_.EditorPicture, hint);
}

platform::Bitmap EditorToolHost::FlattenedObjects() { return form_.ComposeAtStitchScale(false); }

std::vector<QPoint> EditorToolHost::GrowRegion(const platform::Bitmap& picture, QPoint seed, int32_t target,
                                               bool diagonals)
{
    // The leading :: picks the free function. Without it the name would find this method, which
    // would call itself without end.
    return ::GrowRegion(picture, seed, target, diagonals);
}

void EditorToolHost::DrawPanPreview(QPoint offset)
{
    platform::Bitmap& view = form_.EditorPicture->Picture;
    // The whole view is filled first, because the shifted snapshot no longer covers all of it. At
    // offset (30, -10) a strip 30 pixels wide stays free on the left.
    view.Fill(ToolButtonFaceColour);
    if (form_.PanPicture.Width() > 0) {
        platform::Canvas canvas(view);
        canvas.Draw(offset.x(), offset.y(), form_.PanPicture);
    }
    form_.EditorPicture->update();
}

const DMCColourData* EditorToolHost::PaletteEntry(int32_t colour, bool blend) const
{
    // Must stay a reference: the result points into the window's own vector, and a local copy
    // would be gone on return. The pointer holds only as long as that palette is not refilled or
    // resized.
    const std::vector<DMCColourData>& palette = blend ? form_.BlendPalette : form_.StandardPalette;
    const auto it = std::find_if(palette.begin(), palette.end(), [colour](const DMCColourData& t) { return t.Colour == colour; });
    return it == palette.end() ? nullptr : &*it;
}

bool EditorToolHost::UseBlends() const { return form_.UseBlends; }

QString EditorToolHost::RangeTitle() const { return form_.RangeTitle; }

void EditorToolHost::SetReplaceFromColour(int32_t colour) { form_.ReplaceFromColour = colour; }

void EditorToolHost::MakeReplacementPencilObject(int32_t replacement)
{
    // Has to be stored first, since the call below takes no colour of its own.
    form_.ReplaceToColour = replacement;
    form_.MakeReplacementPencilObject();
}

// Draws the library stitch into a small bitmap and makes that the button's icon. An unknown
// library number, or a window without the button, leaves everything as it was.
void EditorToolHost::UpdateSpecialityStitchButton(int32_t libraryNumber)
{
    QToolButton* button = form_.ToolButton("SpecialityStitchButton");
    const librarydata* item = form_.StitchLibrary.Item(libraryNumber);
    if (!button || !item)
        return;
    // The largest whole scale that fits the 37 x 21 pixels inside the button;
    // a direction in which the item has no extent is left out.
    const double w = item->Area.Right, h = item->Area.Bottom;
    // Starts above any useful scale so that the first limit replaces it. An item 2 wide and 1 high
    // gets 18 from the width and 21 from the height, so 18 is used.
    int scale = 1 << 20;
    if (w > 0)
        scale = std::min(scale, int(37 / w));
    if (h > 0)
        scale = std::min(scale, int(21 / h));
    // An item wider than 37 would come out as scale 0, so 1 is the least. The upper bound catches
    // items with no extent, whose scale is still the starting value, and very small ones.
    scale = std::clamp(scale, 1, 37);
    // The 2 extra pixels keep the bitmap from being empty when an extent is 0. The item of 2 by 1
    // at scale 18 gives 38 by 20.
    platform::Bitmap glyph(int(w * scale) + 2, int(h * scale) + 2);
    glyph.Fill(ToolButtonFaceColour);
    {
        // The canvas ends with this block, before the bitmap is read for the icon.
        platform::Canvas canvas(glyph);
        DrawLibraryStitch(*item, canvas, scale, 0, 0, true, 1, true, 0, -1);
    }
    button->setIcon(QIcon(QPixmap::fromImage(glyph.Image())));
    button->setIconSize(QSize(glyph.Width(), glyph.Height()));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    form_.SetHint(button, "Insert '" + EntryNameText(item->Name) + "'");
}

void EditorToolHost::PlaceStitchPicker(QWidget& picker)
{
    // Without the button there is nothing to place the picker against, and it stays where it is.
    if (const QToolButton* button = form_.ToolButton("SelectStitchButton"))
        PlacePickerBeside(picker, *button);
}

// ---- Settings

int32_t EditorToolHost::SnapInterval() const { return form_.SnapInterval; }

// Looks in the standard palette alone, so a colour found only among the blends does not count.
bool EditorToolHost::IsStandardColour(int32_t colour) const { return PaletteEntry(colour, false) != nullptr; }

const BlockLibraryStore& EditorToolHost::BlockLibrary() const { return form_.BlockLibraryFile; }

const StitchLibraryStore& EditorToolHost::StitchLibrary() const { return form_.StitchLibrary; }

QWidget* EditorToolHost::DialogOwner() { return &form_; }
