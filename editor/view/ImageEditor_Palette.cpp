// The image editor's palettes and colour swatches: the palette pictures,
// the thread read-out under the pointer, picks by tool mode, the colour
// entry dialog, the used-colour marks, and the nearest-thread searches.
#include "editor/view/ImageEditor.h"
#include "editor/view/NearestThread.h"
#include "platform/Ansi.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/NameDirection.h"
#include "threads/ColourSwatch.h"
#include "threads/EnterColour.h"
#include "editor/tools/ToolRecords.h"
#include "platform/PathText.h"
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int32_t Black = 0, White = 0xFFFFFF;

// The result starts with a space so that callers can append it straight after a thread number or
// name.
QString Channels(const DMCColourData& c)
{
    return " R:" + QString::number(c.Red) + " G:" + QString::number(c.Green) + " B:" + QString::number(c.Blue);
}

// Tests one bit in the table built by UsedColourFlags, which holds a bit per 24-bit colour. The
// colour 0x0000FF is 255, so it sits in byte 31 (255 / 8) at bit 7 (255 % 8). Masking to 24 bits
// keeps the index inside the table whatever the top byte of the value holds.
bool Flagged(const std::vector<uint8_t>& flags, int32_t colour)
{
    const uint32_t c = uint32_t(colour) & 0xFFFFFF;
    return flags[c >> 3] & (1u << (c & 7));
}

} // namespace

// ---- Nearest thread colour

int32_t TImageEditorForm::NearestStandardColour(int32_t colour) const
{
    // NearestThread takes two lists; the empty one stands in for the blends, so that only standard
    // threads can win.
    static const std::vector<DMCColourData> none;
    const NearestResult r = NearestThread(StandardPalette, none, colour, Tools.ColourDivisions);
    // A negative index means no thread was found, and the caller then gets its own colour back
    // unchanged.
    return r.Index < 0 ? colour : r.Colour;
}

// Not const, unlike the standard search: when the match is a blend it also turns blend mode on
// through ShowBlendPalette. Use the ColourMatcher version to look a colour up without that effect.
int32_t TImageEditorForm::NearestStandardOrBlendColour(int32_t colour)
{
    const NearestResult r = NearestThread(BlendPalette, StandardPalette, colour, Tools.ColourDivisions);
    if (r.Index < 0)
        return colour;
    // The blends are passed as the first list, so InFirst tells that a blend won over the standard
    // threads.
    if (r.InFirst)
        ShowBlendPalette(true);
    return r.Colour;
}

// An empty result lets the caller tell "no palette loaded" from a real match; the form's own
// method would hand back the input colour in both cases.
std::optional<int32_t> TImageEditorForm::ColourMatcher::NearestStandardColour(int32_t colour)
{
    if (form_.StandardPalette.empty())
        return std::nullopt;
    return form_.NearestStandardColour(colour);
}

std::optional<int32_t> TImageEditorForm::ColourMatcher::NearestStandardOrBlendColour(int32_t colour)
{
    if (form_.StandardPalette.empty())
        return std::nullopt;
    // A preview only: blend mode is switched on when a blend is taken.
    return NearestThread(form_.BlendPalette, form_.StandardPalette, colour, form_.Tools.ColourDivisions).Colour;
}

// This works in one direction only: passing false does nothing, and once UseBlends is set a
// further call returns early. Callers can therefore pass true after any blend pick without
// checking the state first.
void TImageEditorForm::ShowBlendPalette(bool blends)
{
    if (!blends || UseBlends)
        return;
    UseBlends = true;
    BlendPalettePicture->setVisible(true);
    BlendPaletteTitle->setVisible(true);
    SizePaletteColumn();
}

// The palette column reaches 10 pixels below the last thing it shows: the
// blend palette while blends are in use, else the fabric colour's swatch, so
// that the wheel never scrolls it into blank space.
void TImageEditorForm::SizePaletteColumn()
{
    const QWidget* last = UseBlends ? static_cast<QWidget*>(BlendPalettePicture) : FabricColour;
    PalettePanelContents->resize(PalettePanelContents->width(), last->y() + last->height() + 10);
}

// ---- Palette pictures and swatches

void TImageEditorForm::DrawPalettes()
{
    const int n = int(StandardPalette.size());
    // Standard threads are laid out 15 to a row in cells of 10 by 10 pixels. With 40 threads the
    // height is (40 / 15) * 10 + 10 = 30, which gives three rows. An empty palette still gets a
    // bitmap one row high.
    StandardPalettePicture->Picture = platform::Bitmap(150, (n / 15) * 10 + 10);
    for (int i = 0; i < n; ++i) {
        const QRgb colour = platform::toQRgb(StandardPalette[size_t(i)].Colour);
        const int x = 10 * (i % 15), y = 10 * (i / 15);
        // Only 8 of the cell's 10 pixels are filled each way, leaving a 2-pixel gap between
        // neighbouring swatches.
        for (int row = y; row < y + 8; ++row)
            std::fill(StandardPalettePicture->Picture.ScanLine(row) + x,
                      StandardPalettePicture->Picture.ScanLine(row) + x + 8, colour);
    }
    StandardPalettePicture->resize(150, std::max(StandardPalettePicture->Picture.Height(), 10));
    SetHint(StandardPalettePicture, "Pick Colour from " + platform::Isolated(RangeTitle) + " Threads");
    // Drawing the palettes also resets both current colours to the threads nearest white and
    // black, so earlier picks are dropped. With no palette loaded they keep their values.
    if (!StandardPalette.empty()) {
        BackgroundColour = NearestStandardColour(White);
        ForegroundColour = NearestStandardColour(Black);
    }
    // Everything under the standard palette is placed relative to the item above it, so this must
    // follow the resize. If the picture ends at y = 300, the foreground swatch goes to 304 and the
    // background swatch to 320.
    const int below = StandardPalettePicture->y() + StandardPalettePicture->height();
    Foreground->move(StandardPalettePicture->x(), below + 4);
    Background->move(StandardPalettePicture->x() + 16, Foreground->y() + 16);
    // The two swatches are offset by only 16 pixels and can overlap, so the foreground one is
    // brought to the front.
    Foreground->raise();
    FabricColour->move(StandardPalettePicture->x(), Background->y() + Background->height() + 8);
    LayoutReady = true;
    UpdateColourSwatches();

    const int m = int(BlendPalette.size());
    BlendPaletteTitle->move(StandardPalettePicture->x(), FabricColour->y() + FabricColour->height() + 8);
    BlendPalettePicture->move(StandardPalettePicture->x(), BlendPaletteTitle->y() + 16);
    // Blends are packed 75 to a row in 2 by 2 cells with no gap. With 100 blends the height is
    // (100 / 75) * 2 + 2 = 4, and blend 80 is drawn at x = 10, y = 2.
    BlendPalettePicture->Picture = platform::Bitmap(150, (m / 75) * 2 + 2);
    for (int j = 0; j < m; ++j) {
        const QRgb colour = platform::toQRgb(BlendPalette[size_t(j)].Colour);
        const int x = 2 * (j % 75), y = 2 * (j / 75);
        for (int row = y; row < y + 2; ++row)
            std::fill(BlendPalettePicture->Picture.ScanLine(row) + x,
                      BlendPalettePicture->Picture.ScanLine(row) + x + 2, colour);
    }
    BlendPalettePicture->resize(150, std::max(BlendPalettePicture->Picture.Height(), 2));
    BlendPalettePicture->setVisible(UseBlends);
    BlendPaletteTitle->setVisible(UseBlends);
    // Must come after the blend palette has been moved and resized, because the column's height is
    // taken from its position while blends are in use.
    SizePaletteColumn();
    StandardPalettePicture->update();
    BlendPalettePicture->update();
}

void TImageEditorForm::UpdateColourSwatches()
{
    Foreground->SetBrushColour(ForegroundColour);
    Background->SetBrushColour(BackgroundColour);
    FabricColour->SetBrushColour(FabricThread.Colour);
    SetHint(FabricColour, platform::Isolated(platform::TextFromStored(FabricThread.Number)) + " " +
                              platform::TextFromStored(FabricThread.Name) + Channels(FabricThread));
    const QString title = platform::Isolated(RangeTitle);
    // Finds the thread whose colour equals the swatch exactly, standard threads first and blends
    // only while they are in use. The text found is stored in the kept string; when nothing
    // matches, the string from the last match is returned, so the hint does not go blank.
    const auto hint = [this, &title](int32_t colour, QString& kept) {
        for (const DMCColourData& t : StandardPalette)
            if (t.Colour == colour)
                return kept = title + platform::Isolated(platform::TextFromStored(t.Number)) + " " + platform::TextFromStored(t.Name) +
                              Channels(t);
        if (UseBlends)
            for (const DMCColourData& b : BlendPalette)
                if (b.Colour == colour)
                    return kept = "Blend " + title + platform::Isolated(platform::TextFromStored(b.Number)) + Channels(b);
        return kept;
    };
    const QString fore = hint(ForegroundColour, foregroundHint_), back = hint(BackgroundColour, backgroundHint_);
    // The string is empty until a first match has been made, and the swatch's hint is then left
    // alone.
    if (!fore.isEmpty())
        SetHint(Foreground, fore);
    if (!back.isEmpty())
        SetHint(Background, back);
}

// Repaints the brush only; the hint is left as UpdateColourSwatches last set it.
void TImageEditorForm::RepaintBackgroundSwatch() { Background->SetBrushColour(BackgroundColour); }

void TImageEditorForm::BlendColours1Click()
{
    // While blends are in use the palette stays shown and the click cannot hide it. Otherwise each
    // click toggles it, without changing UseBlends.
    BlendPalettePicture->setVisible(UseBlends || !BlendPalettePicture->isVisible());
    BlendPaletteTitle->setVisible(BlendPalettePicture->isVisible());
}

// ---- Pointer over the palettes

void TImageEditorForm::StandardPaletteMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    PaletteMove(true, buttons, x, y);
}

void TImageEditorForm::BlendPaletteMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    PaletteMove(false, buttons, x, y);
}

// Shared handler for both palettes. With no button held it only updates the read-out; with a
// button held the colour under the pointer is also applied, in the way the current tool mode asks
// for. As it runs on mouse moves, a drag across the palette can pick one colour after another.
void TImageEditorForm::PaletteMove(bool standard, Qt::MouseButtons buttons, int x, int y)
{
    const EditorImage* image = standard ? StandardPalettePicture : BlendPalettePicture;
    // Positions off the palette picture name no cell (a drag past the right
    // edge would otherwise land on the next row).
    if (x < 0 || y < 0 || x >= 150 || y >= image->Picture.Height())
        return;
    const std::vector<DMCColourData>& palette = standard ? StandardPalette : BlendPalette;
    // Inverse of the layout in DrawPalettes, so cell sizes and row lengths must agree with it. At
    // x = 37, y = 12 the standard palette gives 3 + 15 * 1 = 18, and the blend palette gives 18 +
    // 75 * 6 = 468.
    const int index = standard ? x / 10 + 15 * (y / 10) : x / 2 + 75 * (y / 2);
    // The last row is usually only partly filled, so a point inside the picture can still lie past
    // the final entry.
    if (index < 0 || size_t(index) >= palette.size())
        return;
    const DMCColourData& entry = palette[size_t(index)];
    SetStatus(4, " " + platform::Isolated(RangeTitle) + " " + platform::Isolated(platform::TextFromStored(entry.Number)) + "  " +
                     platform::TextFromStored(entry.Name) + "  R:" + QString::number(entry.Red) +
                     "  G:" + QString::number(entry.Green) + "  B:" + QString::number(entry.Blue));
    // An index means nothing without its palette, so the two are stored together.
    StatusColourIndex = index;
    StatusColourStandard = standard;
    StatusBar->SetColourPanel(true, entry.Colour, entry.Dark);

    const bool left = buttons & Qt::LeftButton, right = buttons & Qt::RightButton;
    if (!left && !right)
        return;
    const int32_t colour = entry.Colour;
    using namespace DisplayType;
    // One row for each tool mode that recolours selected objects of a single kind. FromBlends
    // tells whether the mode accepts a blend; if not, a click on the blend palette matches no row
    // and ends up as an ordinary foreground or background pick further down.
    struct Recolour {
        int32_t Mode, Kind;
        const char* Title;
        bool FromBlends;
    };
    static const Recolour recolours[] = {
        {14, Text, "Change Selected Text Colour", true},
        {15, Line, "Change Selected Line Colour", true},
        {16, Rectangle, "Change Selected Rectangle Colour", true},
        {17, Circle, "Change Selected Circle Colour", true},
        {18, PencilObject, "Change Selected Point Colour", true},
        {31, PolyLine, "Change Selected Polyline Colour", true},
        {35, FreeForm, "Change Selected Free-Form Shape Colour", true},
        {38, BackStitch, "Change Selected Back Stitch Colour", false},
        {43, SpecialityStitch, "Change Selected Speciality Stitch Colour", false}};
    // The left flag alone decides between outline and fill for shapes that have both, so with both
    // buttons held the outline is changed.
    for (const Recolour& r : recolours)
        if (Tools.ToolMode == r.Mode && (standard || r.FromBlends)) {
            RecolourSelected(r.Kind, colour, left, r.Title);
            PickEnded(!standard);
            return;
        }
    switch (Tools.ToolMode) {
    // Recolours whatever is selected, of mixed kinds, and leaves the tool mode as it was. With
    // nothing selected no undo title is logged.
    case 7:
        if (std::any_of(DisplayList.begin(), DisplayList.end(), [](const displaylist& e) { return e.Selected; }))
            RecolourSelection(colour, left, !standard);
        return;
    case 13:
        SetSelectedFloodFillColour(colour);
        PickEnded(!standard);
        return;
    case 20:
        if (left) {
            PaletteForegroundPick(colour, true, false);
            // The flag has to be set after the pick, since PaletteForegroundPick clears it.
            if (!standard)
                Tools.ForegroundBlendPending = true;
        }
        return;
    // Replacing a colour takes two picks: this one stores the colour to look for and moves to mode
    // 37, where the next pick supplies the new colour and carries out the replacement.
    case 36:
        ReplaceFromColour = colour;
        Tools.ToolMode = 37;
        SetStatus(4, " Select Replacement Colour.");
        return;
    case 37:
        ReplaceToColour = colour;
        MakeReplacementPencilObject();
        if (!standard)
            ShowBlendPalette(true);
        return;
    default:
        break;
    }
    if (standard) {
        // The buttons are tested separately, so holding both sets the foreground and the
        // background to the same thread.
        if (left)
            PaletteForegroundPick(colour, true, true);
        if (right)
            PaletteForegroundPick(colour, false, true);
        return;
    }
    // A blend pick raises the matching pending flag, where a pick from the standard palette clears
    // it.
    if (left) {
        ForegroundColour = colour;
        Tools.ForegroundBlendPending = true;
        UpdateColourSwatches();
    }
    if (right) {
        BackgroundColour = colour;
        Tools.BackgroundBlendPending = true;
        UpdateColourSwatches();
    }
}

void TImageEditorForm::PaletteForegroundPick(int32_t colour, bool foreground, bool withTitle)
{
    // A run of picks is one undo step: the first one logs the colour before the run.
    const char* prefix = foreground ? "Fore" : "Back";
    // The last log entry is compared by its first four letters. Going from colour A to B to C logs
    // only "Foreground,A,", so one undo returns to A. A background pick, or any other logged
    // action in between, starts a new run.
    if (UndoLog.empty() || UndoLog.back().compare(0, 4, prefix) != 0) {
        if (withTitle)
            AddUndoTitle(foreground ? "Change Foreground Colour" : "Change Background Colour");
        // The record holds the colour being replaced, so it must be written before the assignment
        // below.
        AddUndoRecord(std::string(foreground ? "Foreground," : "Background,") +
                      std::to_string(foreground ? ForegroundColour : BackgroundColour) + ",");
    }
    if (foreground) {
        ForegroundColour = colour;
        Tools.ForegroundBlendPending = false;
    } else {
        BackgroundColour = colour;
        Tools.BackgroundBlendPending = false;
    }
    UpdateColourSwatches();
}

void TImageEditorForm::PickEnded(bool fromBlends)
{
    Tools.ToolMode = 0;
    SetViewCursor("TARGET");
    if (fromBlends)
        ShowBlendPalette(true);
}

namespace {
// These kinds carry an outline and a fill colour; the left button changes the outline and any
// other pick changes the fill.
bool TwoColourKind(int32_t kind)
{
    return kind == DisplayType::Rectangle || kind == DisplayType::Circle || kind == DisplayType::FreeForm;
}
} // namespace

// Recolours the selected, visible objects of one kind, finding the colour that must stay unchanged
// where the kind has two. RecolourSelection does the same for a selection of mixed kinds.
void TImageEditorForm::RecolourSelected(int32_t kind, int32_t colour, bool left, const char* title)
{
    AddUndoTitle(title);
    // Titles are turned off while the colour setters run, so the whole pass stays under the single
    // title added above. The flag must be set back before leaving, so do not add an early return
    // inside the loop.
    RecordUndoTitles = false;
    for (size_t i = 0; i < DisplayList.size(); ++i) {
        // A copy, so the fields read later do not depend on what the setters do to the list.
        // Changes to the entry must go through DisplayList[i].
        const displaylist entry = DisplayList[i];
        if (!entry.Selected || !entry.Visible || entry.DisplayType != kind)
            continue;
        const int32_t id = entry.ItemNumber;
        if (TwoColourKind(kind)) {
            const int p = FindObject(kind, id);
            if (p < 0 && kind != DisplayType::FreeForm)
                continue;
            if (kind == DisplayType::FreeForm) {
                // A free-form shape that FindObject does not locate is looked up by its item
                // number before it is given up.
                int q = p;
                for (size_t f = 0; q < 0 && f < FreeFormList.size(); ++f)
                    if (FreeFormList[f].ItemNumber == id)
                        q = int(f);
                if (q < 0)
                    continue;
                const freeformshapeitem& f = FreeFormList[size_t(q)];
                SetFreeFormColour(id, left ? colour : f.OutlineColour, left ? f.FillColour : colour);
            } else {
                const stdshapeitem& s = (kind == DisplayType::Rectangle ? RectangleList : CircleList)[size_t(p)];
                // The setter takes both colours, so the one not picked is passed back with its
                // present value.
                const int32_t outline = left ? colour : s.OutlineColour, fill = left ? s.FillColour : colour;
                if (kind == DisplayType::Rectangle)
                    SetRectangleColour(id, outline, fill);
                else
                    SetCircleColour(id, outline, fill);
            }
        } else {
            switch (kind) {
            case DisplayType::Text: SetTextColour(id, colour); break;
            case DisplayType::Line: SetLineColour(id, colour); break;
            case DisplayType::PencilObject: SetPointColour(id, colour); break;
            case DisplayType::PolyLine: SetPolyLineColour(id, colour); break;
            case DisplayType::BackStitch: SetBackStitchColour(id, colour); break;
            case DisplayType::SpecialityStitch: SetSpecialityStitchColour(id, colour); break;
            default: break;
            }
        }
        if (DeselectAfterOperation) {
            DisplayList[i].Selected = false;
            // Undo records hold the reverse action: the object has just been deselected, so
            // undoing selects it again.
            AddUndoRecord("Select," + std::to_string(id) + ",");
        }
    }
    RecordUndoTitles = true;
    RedrawImage();
}

void TImageEditorForm::RecolourSelection(int32_t colour, bool left, bool blendPalette)
{
    AddUndoTitle("Change Colour of Selected Items");
    RecordUndoTitles = false;
    // Positions are read from XRef below, so the index has to match the object lists before the
    // loop starts.
    RebuildIdIndex();
    for (size_t i = 0; i < DisplayList.size(); ++i) {
        const displaylist entry = DisplayList[i];
        if (!entry.Selected || !entry.Visible)
            continue;
        const int32_t id = entry.ItemNumber;
        // An item number outside the index gives -1, and the shape cases then skip the
        // recolouring.
        const int position = id >= 0 && size_t(id) < XRef.size() ? XRef[size_t(id)].ItemIndex : -1;
        switch (entry.DisplayType) {
        case DisplayType::PencilObject: SetPointColour(id, colour); break;
        case DisplayType::Line: SetLineColour(id, colour); break;
        case DisplayType::Text: SetTextColour(id, colour); break;
        case DisplayType::FloodFill: SetFloodFillColour(id, colour); break;
        case DisplayType::PolyLine: SetPolyLineColour(id, colour); break;
        case DisplayType::BackStitch:
            // Back stitches and speciality stitches take standard threads only, so a blend leaves
            // their colour as it is.
            if (!blendPalette)
                SetBackStitchColour(id, colour);
            break;
        case DisplayType::SpecialityStitch:
            if (!blendPalette)
                SetSpecialityStitchColour(id, colour);
            break;
        case DisplayType::Rectangle:
        case DisplayType::Circle: {
            const auto& list = entry.DisplayType == DisplayType::Rectangle ? RectangleList : CircleList;
            if (position < 0 || size_t(position) >= list.size())
                break;
            const stdshapeitem& s = list[size_t(position)];
            const int32_t outline = left ? colour : s.OutlineColour, fill = left ? s.FillColour : colour;
            if (entry.DisplayType == DisplayType::Rectangle)
                SetRectangleColour(id, outline, fill);
            else
                SetCircleColour(id, outline, fill);
            break;
        }
        case DisplayType::FreeForm:
            if (position >= 0 && size_t(position) < FreeFormList.size()) {
                const freeformshapeitem& f = FreeFormList[size_t(position)];
                SetFreeFormColour(id, left ? colour : f.OutlineColour, left ? f.FillColour : colour);
            }
            break;
        default:
            break;
        }
        // Reached for every selected, visible entry, including those whose colour was not changed.
        if (DeselectAfterOperation) {
            DisplayList[i].Selected = false;
            AddUndoRecord("Select," + std::to_string(id) + ",");
        }
    }
    RecordUndoTitles = true;
    if (blendPalette)
        ShowBlendPalette(true);
    RedrawImage();
}

// ---- Colour entry dialog and used colours

std::vector<uint8_t> TImageEditorForm::UsedColourFlags(const platform::Bitmap& composed) const
{
    // 2^21 bytes make 2^24 bits, one for each possible 24-bit colour. The table takes 2 MB
    // whatever the image size, and each later lookup is a single bit test.
    std::vector<uint8_t> flags(size_t(1) << 21, 0);
    for (int y = 0; y < composed.Height(); ++y) {
        const QRgb* row = composed.ScanLine(y);
        for (int x = 0; x < composed.Width(); ++x) {
            // Pixels are converted from Qt's order to the colour value the threads use, so that
            // Flagged can be asked with a thread's colour directly.
            const uint32_t c = uint32_t(platform::toColourValue(row[x]));
            flags[c >> 3] |= uint8_t(1u << (c & 7));
        }
    }
    return flags;
}

// Opens the colour entry dialog starting from the foreground or background colour, then sends the
// chosen colour to the replace tool if that is waiting for one, else to the swatch.
void TImageEditorForm::ForegroundMouseDown(bool foreground)
{
    TEnterColourForm form(this, matcher_);
    const int32_t shown = foreground ? ForegroundColour : BackgroundColour;
    // Colour values hold red in the low byte, then green, then blue: 0x0000FF shows as 255, 0, 0.
    form.Red->setText(QString::number(shown & 0xFF));
    form.Green->setText(QString::number((shown >> 8) & 0xFF));
    form.Blue->setText(QString::number((shown >> 16) & 0xFF));
    // Called once all three edits are filled, so that it works from the complete colour.
    form.RgbEditChange();
    form.Threads = StandardPalette;
    form.Blends = BlendPalette;
    form.SortMethod = KeySortMethod;
    const std::vector<uint8_t> used = UsedColourFlags(ComposeAtStitchScale());
    for (const DMCColourData& t : StandardPalette)
        if (Flagged(used, t.Colour))
            form.UsedColours.push_back(t);
    // Taken between the two loops on purpose: used standard threads come first in the list and
    // used blends after them, and this count marks where the blends begin.
    form.UsedThreadCount = int32_t(form.UsedColours.size());
    for (const DMCColourData& b : BlendPalette)
        if (Flagged(used, b.Colour))
            form.UsedColours.push_back(b);
    form.FillUsedColoursList();
    // Anything but OK leaves the colours, the tool mode and the blend state untouched.
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    const bool blend = form.UseBlend;
    const int32_t chosen = blend ? form.NearestBlendSwatch->Colour() : form.NearestStandardSwatch->Colour();
    // While the replace tool is active the dialog counts as one of its two picks, just like a
    // click on a palette, and the swatch colours do not change.
    if (Tools.ToolMode == 36) {
        ReplaceFromColour = chosen;
        Tools.ToolMode = 37;
        SetStatus(4, " Select Replacement Colour.");
        return;
    }
    if (Tools.ToolMode == 37) {
        ReplaceToColour = chosen;
        if (blend)
            ShowBlendPalette(true);
        MakeReplacementPencilObject();
        return;
    }
    if (foreground) {
        ForegroundColour = chosen;
        // A blend raises the flag, but a standard thread chosen here does not lower one that is
        // already set.
        Tools.ForegroundBlendPending = Tools.ForegroundBlendPending || blend;
    } else {
        BackgroundColour = chosen;
        Tools.BackgroundBlendPending = Tools.BackgroundBlendPending || blend;
    }
    UpdateColourSwatches();
}

// Outlines in red the palette cells whose exact colour occurs in the composed image, and redraws
// the other outlines in white.
void TImageEditorForm::MarkUsedColours()
{
    // Started before the empty check, so the timer runs even when there is no palette picture to
    // mark yet.
    UsedColoursTimer->start();
    if (StandardPalettePicture->Picture.Empty())
        return;
    const std::vector<uint8_t> used = UsedColourFlags(ComposeAtStitchScale());
    platform::Canvas canvas(StandardPalettePicture->Picture);
    // With a clear brush only the outline is drawn and the thread's colour inside it survives.
    canvas.brush.Style = platform::BrushStyle::Clear;
    canvas.pen = platform::Pen{0, 1, platform::PenStyle::Solid, platform::PenMode::Copy};
    for (size_t i = 0; i < StandardPalette.size(); ++i) {
        const int x = 10 * int(i % 15), y = 10 * int(i / 15);
        // Red is the low byte, so 0x0000FF is pure red. White is drawn for unused threads too,
        // because a mark from an earlier call would otherwise remain.
        canvas.pen.Colour = Flagged(used, StandardPalette[i].Colour) ? 0x0000FF : White;
        canvas.Rectangle(x, y, x + 9, y + 9);
    }
    StandardPalettePicture->update();
}

// Replaces a colour without touching the existing objects: a new pencil object in the replacement
// colour gets a point at each pixel that shows the old one. If no pixel matches, the object is
// still added, with no points.
void TImageEditorForm::MakeReplacementPencilObject()
{
    // Composed before the new object joins the lists, so the search sees the image as it was.
    const platform::Bitmap composed = ComposeAtStitchScale(Tools.ShowBackgroundImage);
    Tools.ToolMode = 0;
    const int32_t id = NextItemNumber;
    const displaylist entry =
        toolrecords::NewEntry(id, DisplayType::PencilObject, "Replace Colour Pencil Object (" + std::to_string(id) + ")");
    DisplayList.push_back(entry);
    pointitem item;
    item.ItemNumber = id;
    item.Colour = ReplaceToColour;
    AddUndoTitle("Replace Colour using a Pencil Object");
    // Undoing the replacement amounts to deleting the new object.
    AddUndoRecord("Delete," + std::to_string(id) + ",");
    // The top byte of a QRgb is alpha; it is masked off on both sides so that only the colour is
    // compared.
    const QRgb from = platform::toQRgb(ReplaceFromColour) & 0xFFFFFF;
    for (int x = 0; x < composed.Width(); ++x)
        for (int y = 0; y < composed.Height(); ++y)
            if ((composed.ScanLine(y)[x] & 0xFFFFFF) == from)
                item.Points.emplace_back(x, y);
    PointList.push_back(std::move(item));
    RefreshDisplayItem(id);
    CancelCurrentOperation();
    ++NextItemNumber;
    // Run after the object is in both DisplayList and PointList, so that lookups by item number
    // can find it.
    RebuildIdIndex();
    {
        // Only the new object is painted onto the existing picture, which saves a full redraw. The
        // inner scope ends the painter before the widget is asked to update.
        ObjectPainter painter(*this, &StitchLibrary, ViewPaintSettings(), EditorPicture->Picture);
        painter.DrawPointObject(id);
    }
    EditorPicture->update();
    if (QToolButton* button = ToolButton("ReplaceColourButton")) {
        // Signals are blocked so that unchecking the button here does not set off its toggle
        // handling.
        const QSignalBlocker blocker(button);
        button->setChecked(false);
    }
    Tools.ToolMode = 0;
    SetViewCursor("TARGET");
    Tools.StartNewObject = false;
    StatusBar->SetText(4, "");
}
