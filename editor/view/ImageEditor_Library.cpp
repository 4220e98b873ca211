// The libraries in the editor: the block library's tool glyph, picker,
// saving, and the commands that add, delete, export and import its entries;
// the speciality-stitch library's tool buttons, saving, creating an item
// from back stitches, export and import.
#include "editor/view/ImageEditor.h"
#include "editor/library/AddToLibrary.h"
#include "editor/library/DeleteLibraryBlock.h"
#include "editor/library/DeleteSpecialityStitch.h"
#include "editor/library/LibraryFiles.h"
#include "editor/library/LibraryPreviews.h"
#include "editor/library/SelectLibraryBlock.h"
#include "editor/tools/SelectionQueries.h"
#include "editor/library/PickerPlacement.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "editor/tools/ToolRecords.h"
#include "platform/ErrorText.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

namespace {
// The background of the block button's glyph, seen wherever the block has no point.
constexpr int32_t LibraryButtonFaceColour = 0xF0F0F0;
const QString BlockFilter = "Block Libraries (*.csv)|*.csv";

const QString StitchFilter = "Stitch Libraries (*.csv)|*.csv";

// The tool button and its picker button are switched together. A name for which the form has no
// button is passed over.
void EnableStitchButtons(TImageEditorForm& form, bool on)
{
    for (const char* name : {"SpecialityStitchButton", "SelectStitchButton"})
        if (QToolButton* button = form.ToolButton(name))
            button->setEnabled(on);
}

// Shared by the four export commands. The path is to be used just when this returns true; the
// callers write nothing otherwise.
bool AskSaveFile(const QString& caption, const QString& filter, QString& path)
{
    platform::FileDialogOptions options;
    options.Caption = caption;
    options.Filter = filter;
    options.DefaultExt = "csv";
    return platform::Dialogs().SaveFile(options, path);
}

void EnableBlockButtons(TImageEditorForm& form, bool on)
{
    for (const char* name : {"InsertBlockLibraryButton", "SelectBlockLibraryButton"})
        if (QToolButton* button = form.ToolButton(name))
            button->setEnabled(on);
}
} // namespace

// Asks for a library file through the system dialogue or the owner's own one. On false, neither
// path nor the remembered file name has changed, because the choice is held in a local until it
// has passed the existence test.
bool TImageEditorForm::ChooseImportFile(const QString& caption, const QString& filter, QString& path)
{
    QString chosen;
    // Without an owner there is no one to show the program's own dialogue, so the system one is
    // used whatever the setting says.
    if (SystemDialogues || !owner_) {
        platform::FileDialogOptions options;
        options.Caption = caption;
        options.Filter = filter;
        options.DefaultExt = "csv";
        options.MustExist = true;
        // The system dialogue is handed the full name of the last import, while the owner's
        // dialogue below gets its folder alone.
        chosen = BlockImportDialogFileName;
        if (!platform::Dialogs().OpenFile(options, chosen))
            return false;
    } else {
        const QString folder =
            BlockImportDialogFileName.isEmpty() ? QString() : QFileInfo(BlockImportDialogFileName).path();
        if (!owner_->OpenWithOwnDialogue(this, caption, filter, folder, chosen))
            return false;
    }
    // A name that is no regular file is refused, with its reason, as it is read.
    if (!platform::PathExists(chosen))
        return false;
    // Block and stitch imports share this remembered name, so either one starts where the other
    // last left off.
    BlockImportDialogFileName = path = chosen;
    return true;
}

// Puts the tool state in step with a freshly loaded library: the first entry becomes current, or 0
// if there is none, any link group ends and the library counts as unmodified. A caller that has
// changed the library must set BlockLibraryModified again afterwards.
void TImageEditorForm::ShowLoadedBlockLibrary()
{
    const auto& library = BlockLibraryFile.BlockLibrary;
    EnableBlockButtons(*this, !library.empty());
    Tools.CurrentLibraryBlock = library.empty() ? 0 : library.front().LibraryNumber;
    Tools.LibraryLinkMaster = -1;
    BlockLibraryModified = false;
    if (!library.empty())
        UpdateLibraryBlockButton();
}

// Draws the current block as the tool button's icon, or clears the icon when the current number is
// not in the library. Call it after a change to Tools.CurrentLibraryBlock or to the library's
// entries.
void TImageEditorForm::UpdateLibraryBlockButton()
{
    QToolButton* button = ToolButton("InsertBlockLibraryButton");
    if (!button)
        return;
    // Find gives a position in BlockLibrary, negative if the number is not there. Library numbers
    // are not positions, so the number itself must not be used as an index.
    const int found = BlockLibraryFile.Find(Tools.CurrentLibraryBlock);
    button->setEnabled(found >= 0);
    if (found < 0) {
        // Without this the button would go on showing a block that has been deleted.
        button->setIcon(QIcon());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return;
    }
    platform::Bitmap glyph(32, 16);
    glyph.Fill(LibraryButtonFaceColour);
    // The block is drawn at full size and not scaled down: a block of 50 by 40 shows its top left
    // 32 by 16 pixels.
    for (const transpixel& p : BlockLibraryFile.BlockLibrary[size_t(found)].Block.Points)
        if (p.X >= 0 && p.Y >= 0 && p.X < 32 && p.Y < 16)
            glyph.SetPixel(p.X, p.Y, p.Colour);
    button->setIcon(QIcon(QPixmap::fromImage(glyph.Image())));
    button->setIconSize(QSize(glyph.Width(), glyph.Height()));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

namespace {
// A cursor from a picture drawn on white: white becomes transparent.
QCursor CursorFromPicture(const platform::Bitmap& picture, int hotX, int hotY)
{
    // The format needs an alpha channel, or the transparent pixels set below could not be stored.
    QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}
} // namespace

// Builds the cursor for the current library block from its own pixels, with a small cross at the
// hot spot. If the current number is not in the library, the previous cursor stays.
void TImageEditorForm::MakeLibraryBlockCursor()
{
    const int found = BlockLibraryFile.Find(Tools.CurrentLibraryBlock);
    if (found < 0)
        return;
    const blockitem& block = BlockLibraryFile.BlockLibrary[size_t(found)].Block;
    // At most 100 pixels each way; a small block sits 3 pixels off the hot spot.
    int width = std::min(block.Area.Right, 100), height = std::min(block.Area.Bottom, 100);
    // The two directions are treated separately. A block of 40 by 20 gets a picture of 40 by 32
    // with shiftX 0 and shiftY 3, so its pixel (5, 5) lands at (5, 8).
    int shiftX = 0, shiftY = 0;
    if (width < 32) {
        width = 32;
        shiftX = 3;
    }
    if (height < 32) {
        height = 32;
        shiftY = 3;
    }
    platform::Bitmap picture(width, height);
    picture.Fill(0xFFFFFF);
    // CursorFromPicture turns pure white into transparency. White pixels of the block are
    // therefore drawn as 0xFEFEFE, which looks the same but stays opaque.
    for (const transpixel& p : block.Points)
        if (!p.Transparent && p.X + shiftX >= 0 && p.Y + shiftY >= 0 && p.X + shiftX < width && p.Y + shiftY < height)
            picture.SetPixel(p.X + shiftX, p.Y + shiftY, p.Colour == 0xFFFFFF ? 0xFEFEFE : p.Colour);
    // The hot spot's cross.
    for (const QPoint& at : {QPoint(1, 0), QPoint(1, 1), QPoint(1, 2), QPoint(0, 1), QPoint(2, 1)})
        picture.SetPixel(at.x(), at.y(), 0);
    // Hot spot (1, 1) is the centre of the cross drawn above. The two must be moved together.
    LibraryBlockCursor = CursorFromPicture(picture, 1, 1);
}

// Builds the cursor for the current speciality stitch by drawing the item as large as fits. If the
// library has no such item, the previous cursor is kept.
void TImageEditorForm::MakeSpecialityStitchCursor()
{
    const librarydata* item = StitchLibrary.Item(Tools.CurrentLibraryStitch);
    if (!item)
        return;
    // The largest whole scale that fits 30 pixels; a direction in which the
    // item has no extent is left out. A larger item shows only the hot spot.
    const double w = item->Area.Right, h = item->Area.Bottom;
    // An item of 4 by 7 allows 30 / 4 = 7 across and 30 / 7 = 4 down, so the scale is 4. An item
    // 40 wide gives 30 / 40, which is cut to 0, and the drawing step is then skipped.
    int scale = 30;
    if (w > 0)
        scale = std::min(scale, int(30 / w));
    if (h > 0)
        scale = std::min(scale, int(30 / h));
    platform::Bitmap picture(32, 32);
    picture.Fill(0xFFFFFF);
    {
        // The inner block ends the canvas's life before pixels are set in the same picture
        // directly and before the cursor is made from it.
        platform::Canvas canvas(picture);
        if (scale > 0)
            DrawLibraryStitch(*item, canvas, scale, 0, 0, true, 1, true, 0, ShowFabric ? -1 : FabricThread.Colour);
    }
    // The mark is the item's hot spot scaled like the drawing and moved by 2 pixels. At scale 0 it
    // falls on (2, 2), whatever the item's hot spot is.
    const int cx = item->HotSpot.x() * scale + 2, cy = item->HotSpot.y() * scale + 2;
    for (const QPoint& at : {QPoint(cx, cy - 1), QPoint(cx, cy), QPoint(cx - 1, cy)})
        if (at.x() >= 0 && at.y() >= 0 && at.x() < 32 && at.y() < 32)
            picture.SetPixel(at.x(), at.y(), 0);
    SpecialityStitchCursor = CursorFromPicture(picture, 1, 1);
}

// Lets the user pick a block and then makes the block library tool the active one. Cancelling
// leaves the current block, the tool and the link group as they were.
void TImageEditorForm::SelectBlockLibraryButtonClick()
{
    TSelectLibraryBlockForm picker(BlockLibraryFile.BlockLibrary, this);
    picker.SetSectionTitles(BlockLibraryFile.BlockSectionTitles);
    picker.SelectedBlock = Tools.CurrentLibraryBlock;
    picker.SelectCurrentBlockCategory();
    if (QToolButton* button = ToolButton("SelectBlockLibraryButton"))
        PlacePickerBeside(picker, *button);
    if (platform::ShowModal(picker) != platform::mrOk)
        return;
    // Choosing an entry, even the current one again, chooses the tool and starts a new link group.
    Tools.CurrentLibraryBlock = picker.SelectedBlock;
    UpdateLibraryBlockButton();
    // The other buttons are released first, so that the block library button is the one left down.
    // The leading :: below names the ToolButton enumeration, as the form has a member function of
    // the same name.
    ReleaseToolButtons();
    ToolSurface.SetToolButtonDown(::ToolButton::InsertBlockLibrary, true);
    Tools.ToolButtonClick(::ToolButton::InsertBlockLibrary);
    Tools.LibraryLinkMaster = -1;
}

// The flag is cleared after the save has returned. If SaveLibrary throws, the library still counts
// as modified, and SaveLibrariesFirst depends on that.
void TImageEditorForm::SaveBlockLibrary1Click()
{
    BlockLibraryFile.SaveLibrary();
    BlockLibraryModified = false;
}

void TImageEditorForm::LinkLibraryBlocks1Click()
{
    Tools.LinkLibraryBlocks = !Tools.LinkLibraryBlocks;
    // Turning linking off ends the current group, with -1 standing for no master, so blocks placed
    // after linking is turned on again do not join the old one.
    if (!Tools.LinkLibraryBlocks)
        Tools.LibraryLinkMaster = -1;
}

// Adds one selected block to the library under a name and category from the dialogue. If no usable
// block is selected, the dialogue still opens, but OK then changes nothing.
void TImageEditorForm::AddtoBlockLibrary1Click()
{
    BlockLibraryStore& store = BlockLibraryFile;
    TAddToLibraryForm dialog(this);
    dialog.SetSectionTitles(store.BlockSectionTitles);
    // The dialogue works with librarydata, the stitch library's type, so each block entry is
    // reduced to the number, section and name.
    for (const blocklibrary& entry : store.BlockLibrary) {
        librarydata item;
        item.LibraryNumber = entry.LibraryNumber;
        item.SectionNumber = entry.SectionNumber;
        item.Name = entry.Name;
        dialog.LibraryItems.push_back(item);
    }
    // The dialogue opens on the current block's category. With no current block it keeps its own
    // starting choice.
    if (const int current = store.Find(Tools.CurrentLibraryBlock); current >= 0)
        dialog.SectionName->setCurrentIndex(store.BlockLibrary[size_t(current)].SectionNumber);

    // FindObject looks items up by number, so the index is brought up to date before the search
    // below.
    RebuildIdIndex();
    const displaylist* source = nullptr;
    const blockitem* block = nullptr;
    // The first selected, visible block that has a stored object is taken and the search stops
    // there. Further selected blocks are not added.
    for (const displaylist& e : DisplayList)
        if (e.Selected && e.Visible && e.DisplayType == DisplayType::Block) {
            const int index = FindObject(DisplayType::Block, e.ItemNumber);
            if (index >= 0) {
                source = &e;
                block = &BlockList[size_t(index)];
                break;
            }
        }
    // The size comes from the placed area: Left 10, Right 42, Top 5 and Bottom 21 give "32x16".
    if (source)
        dialog.SizeText = std::to_string(source->Area.Right - source->Area.Left) + "x" +
                          std::to_string(source->Area.Bottom - source->Area.Top);
    dialog.setWindowTitle("Add Selected Block to Block Library");
    dialog.CategoryCaption->setText("Block Library Category");
    dialog.CategoryItemsCaption->setText("Current Blocks in this Category");
    dialog.ItemNameCaption->setText("Name of Block (eg 'Rose') - commas are deleted");
    dialog.IncludeSizeCheckBox->setText("Automatically Include Block Size in Name");
    dialog.ItemWord = "Block";
    // Both change handlers are run once by hand, after the items, size text and captions are in
    // place, so that the dialogue's first display is worked out from them.
    dialog.ItemNameChange();
    dialog.SectionNameChange();
    if (platform::ShowModal(dialog) != platform::mrOk || !source)
        return;
    // The section passed to AddEntry is an index into the dialogue's list of titles. The store
    // therefore takes over that list first; otherwise a category made in the dialogue would have
    // no title in the store.
    AdoptDialogSectionTitles(store.BlockSectionTitles, dialog.SectionTitles());
    const arearect box = source->Area;
    store.AddEntry(dialog.SectionName->currentIndex(), dialog.EntryName(), *block, box,
                   [this](int32_t colour) { return ToolSurface.IsStandardColour(colour); });
    if (DeselectAfterOperation) {
        // This title is written even where operations write none of their own.
        const bool titles = RecordUndoTitles;
        RecordUndoTitles = true;
        AddUndoTitle("Deselect Block after creating Block Library Item");
        RecordUndoTitles = titles;
        // This goes through the whole list, so selected visible blocks that were not added to the
        // library are deselected too. A "Select" record with the item number is logged for each,
        // for undo to act on.
        for (displaylist& e : DisplayList)
            if (e.Selected && e.Visible && e.DisplayType == DisplayType::Block) {
                AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
                e.Selected = false;
            }
    }
    BlockLibraryModified = true;
    RedrawImage();
    EnableBlockButtons(*this, true);
    UpdateLibraryBlockButton();
}

// Removes the blocks chosen in the dialogue, then makes sure that the current block is one that
// still exists. No undo record is written here.
void TImageEditorForm::DeleteBlockfromLibrary1Click()
{
    CancelCurrentOperation();
    BlockLibraryStore& store = BlockLibraryFile;
    TDeleteLibraryBlockForm dialog(store.BlockLibrary, this);
    dialog.SetSectionTitles(store.BlockSectionTitles);
    dialog.CurrentBlock = Tools.CurrentLibraryBlock;
    dialog.SelectCurrentBlockCategory();
    if (platform::ShowModal(dialog) != platform::mrOk)
        return;
    store.DeleteEntries(dialog.ChosenBlocks);
    BlockLibraryModified = true;
    // With nothing left the current number goes back to 0, and the button update finds no block
    // for it and clears the icon.
    if (store.BlockLibrary.empty()) {
        EnableBlockButtons(*this, false);
        Tools.CurrentLibraryBlock = 0;
        UpdateLibraryBlockButton();
        return;
    }
    // A deleted current block gives way to the first remaining entry.
    if (store.Find(Tools.CurrentLibraryBlock) < 0)
        Tools.CurrentLibraryBlock = store.BlockLibrary.front().LibraryNumber;
    UpdateLibraryBlockButton();
}

// Uses the delete dialogue as a chooser with its title and caption changed. The store is held as
// const here, so the chosen blocks are written out and stay in the library.
void TImageEditorForm::NExportLibraryBlocks1Click()
{
    CancelCurrentOperation();
    const BlockLibraryStore& store = BlockLibraryFile;
    TDeleteLibraryBlockForm dialog(store.BlockLibrary, this);
    dialog.setWindowTitle("Select Blocks to Export");
    dialog.ChosenCaption->setText("Blocks that will be Exported");
    dialog.SetSectionTitles(store.BlockSectionTitles);
    dialog.CurrentBlock = Tools.CurrentLibraryBlock;
    dialog.SelectCurrentBlockCategory();
    if (platform::ShowModal(dialog) != platform::mrOk)
        return;
    QString path;
    if (AskSaveFile("Export Selected Blocks, File Name = Block Category Name When Imported", BlockFilter, path))
        store.WriteChosenBlocks(path, dialog.ChosenBlocks);
}

void TImageEditorForm::NExportAllBlocks1Click()
{
    QString path;
    if (AskSaveFile("Export All Blocks", BlockFilter, path))
        BlockLibraryFile.WriteBlockLibrary(path);
}

void TImageEditorForm::NImportBlockLibrary1Click()
{
    QString path;
    if (!ChooseImportFile("Import Block Library", "Block Library (*.csv)|*.csv", path))
        return;
    // Must be read before the import, since afterwards an import into an empty library looks like
    // any other. When the library already had entries, the current block and the button are left
    // alone.
    const bool wasEmpty = BlockLibraryFile.BlockLibrary.empty();
    BlockLibraryFile.ImportBlockLibrary(path);
    BlockLibraryModified = true;
    // An import into an empty library makes the tool usable, as loading does.
    if (wasEmpty && !BlockLibraryFile.BlockLibrary.empty())
    {
        ShowLoadedBlockLibrary();
        // ShowLoadedBlockLibrary has just cleared the flag, but the imported entries have not been
        // saved yet.
        BlockLibraryModified = true;
    }
}

// ---- Speciality-stitch library

void TImageEditorForm::ShowLoadedStitchLibrary()
{
    const auto& library = StitchLibrary.SpecialityStitchLibrary;
    EnableStitchButtons(*this, !library.empty());
    // The first item becomes current, or 0 if the library is empty. The button's picture is
    // redrawn below just when there is an item to draw.
    Tools.CurrentLibraryStitch = library.empty() ? 0 : library.front().LibraryNumber;
    StitchLibraryModified = false;
    if (!library.empty())
        ToolSurface.UpdateSpecialityStitchButton(Tools.CurrentLibraryStitch);
}

// As with the block library, the flag is cleared after a save that returned, so one that throws
// leaves the library marked as modified.
void TImageEditorForm::SaveSpecialityStitchLibrary1Click()
{
    StitchLibrary.SaveLibrary();
    StitchLibraryModified = false;
}

// Returns true when the caller may go on: nothing was modified, the user declined to save, or the
// saves went through. Cancel and a failed save return false.
bool TImageEditorForm::SaveLibrariesFirst()
{
    if (!BlockLibraryModified && !StitchLibraryModified)
        return true;
    const QString libraries = BlockLibraryModified && StitchLibraryModified
                                  ? "the Block Library and the Speciality Stitch Library"
                              : BlockLibraryModified ? "the Block Library"
                                                     : "the Speciality Stitch Library";
    const int answer = platform::MessageBox("Save changes to " + libraries + "?", "Confirm",
                                            platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL)
        return false;
    // Declining leaves both modified flags set, so calling this again would ask again.
    if (answer != platform::IDYES)
        return true;
    try {
        // The flags are cleared one library at a time. If the block library is saved and the
        // stitch library then fails, the next attempt asks about the stitch library alone.
        if (BlockLibraryModified)
            SaveBlockLibrary1Click();
        if (StitchLibraryModified)
            SaveSpecialityStitchLibrary1Click();
    } catch (const platform::FileError& e) {
        // The editor stays open with the library unsaved, so nothing is lost.
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

// Makes one library item out of the selected visible back stitches. The dialogue opens even when
// there are none, but nothing is added in that case.
void TImageEditorForm::CreateSpeciality1Click()
{
    std::vector<BackStitchData> chosen;
    RebuildIdIndex();
    for (const displaylist& e : DisplayList)
        if (e.Selected && e.Visible && e.DisplayType == DisplayType::BackStitch)
            if (const int index = FindObject(DisplayType::BackStitch, e.ItemNumber); index >= 0)
                chosen.push_back(BackStitches[size_t(index)]);
    // Built before the dialogue opens, because the size text shown there is worked out from the
    // finished item.
    const librarydata item = StitchItemFromBackStitches(chosen);

    TAddToLibraryForm dialog(this);
    dialog.SetSectionTitles(StitchLibrary.StitchSectionTitles);
    for (const librarydata& entry : StitchLibrary.SpecialityStitchLibrary) {
        librarydata copy;
        copy.LibraryNumber = entry.LibraryNumber;
        copy.SectionNumber = entry.SectionNumber;
        copy.Name = entry.Name;
        dialog.LibraryItems.push_back(copy);
    }
    if (const librarydata* current = StitchLibrary.Item(Tools.CurrentLibraryStitch))
        dialog.SectionName->setCurrentIndex(current->SectionNumber);
    dialog.SizeText = StitchSizeText(item);
    dialog.ItemNameChange();
    dialog.SectionNameChange();
    if (platform::ShowModal(dialog) != platform::mrOk || chosen.empty())
        return;
    // As for blocks, the titles are taken over before AddItem, whose section number is an index
    // into the dialogue's list.
    AdoptDialogSectionTitles(StitchLibrary.StitchSectionTitles, dialog.SectionTitles());
    // Must be read before AddItem, after which the library is no longer empty.
    const bool firstItem = StitchLibrary.SpecialityStitchLibrary.empty();
    StitchLibrary.AddItem(item, dialog.SectionName->currentIndex(), dialog.EntryName());
    if (DeselectAfterOperation) {
        AddUndoTitle("Deselect Back Stitches after creating Speciality Stitch");
        for (displaylist& e : DisplayList)
            if (e.Selected && e.Visible && e.DisplayType == DisplayType::BackStitch) {
                AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
                e.Selected = false;
            }
    }
    StitchLibraryModified = true;
    RedrawImage();
    EnableStitchButtons(*this, true);
    if (firstItem || StitchLibrary.Item(Tools.CurrentLibraryStitch) == nullptr) {
        // The first item of a library that had none becomes the current one.
        Tools.CurrentLibraryStitch = StitchLibrary.SpecialityStitchLibrary.front().LibraryNumber;
        ToolSurface.UpdateSpecialityStitchButton(Tools.CurrentLibraryStitch);
    }
}

// Deletes the chosen library items and first turns their placed copies in the drawing into
// ordinary back stitches. The steps depend on their order: keep a copy of the library, convert the
// placed copies, then delete the items.
void TImageEditorForm::DeleteSpecialityStitch1Click()
{
    CancelCurrentOperation();
    TDeleteSpecialityStitchForm dialog(StitchLibrary, this);
    dialog.SetSectionTitles(StitchLibrary.StitchSectionTitles);
    dialog.CurrentStitch = Tools.CurrentLibraryStitch;
    dialog.SelectCurrentStitchCategory();
    if (platform::ShowModal(dialog) != platform::mrOk)
        return;
    const std::vector<int32_t>& chosen = dialog.ChosenStitches;
    const auto isChosen = [&](int32_t number) { return std::find(chosen.begin(), chosen.end(), number) != chosen.end(); };
    // Placed copies of the chosen items become back stitches. Undo takes
    // those away and puts back both the placed copies and the library items
    // they show, so that nothing drawn is lost.
    const bool placedCopies = std::any_of(LibraryReferences.begin(), LibraryReferences.end(),
                                          [&](const libraryreference& r) { return isChosen(r.LibraryNumber); });
    if (placedCopies) {
        // Undo records are text, so the record carries just a key. The items, titles and current
        // number as they were before the delete wait under it until RestoreStitchLibrary takes
        // them back. Without placed copies no such entry is made.
        const int32_t key = nextStitchLibraryKey_++;
        deletedStitchLibraries_[key] = {StitchLibrary.SpecialityStitchLibrary, StitchLibrary.StitchSectionTitles,
                                        Tools.CurrentLibraryStitch};
        AddUndoTitle("Delete Speciality Stitch Library Items " + std::to_string(NextItemNumber));
        AddUndoRecord("StitchLibrary,Restore," + std::to_string(key) + ",");
    }
    const bool titles = RecordUndoTitles;
    // The conversions below belong to the one title written above. Titles of their own would split
    // the delete into several undo steps.
    RecordUndoTitles = false;
    for (size_t i = 0; i < LibraryReferences.size();) {
        // A copy and not a reference, because the entry is removed from the vector further down
        // while its item number is still needed.
        const libraryreference placed = LibraryReferences[i];
        const librarydata* item = StitchLibrary.Item(placed.LibraryNumber);
        if (!isChosen(placed.LibraryNumber) || !item) {
            ++i;
            continue;
        }
        // Also copied, since AddBackStitchesOf appends to DisplayList and may move its contents.
        // The new back stitches take over the selected and visible state of the copy they replace.
        const int entry = FindDisplayEntry(DisplayType::SpecialityStitch, placed.ItemNumber);
        const displaylist shown = entry >= 0 ? DisplayList[size_t(entry)] : displaylist{};
        AddBackStitchesOf(placed, *item, shown.Selected, shown.Visible);
        // Logs what re-creates the placed copy where it stood.
        DeleteSpecialityStitchObject(placed.ItemNumber);
        // The reference is erased here if it still stands at position i. In both cases i is not
        // advanced, because the next reference has moved into its place: after entry 2 goes, the
        // old entry 3 is entry 2.
        if (i < LibraryReferences.size() && LibraryReferences[i].ItemNumber == placed.ItemNumber)
            LibraryReferences.erase(LibraryReferences.begin() + std::ptrdiff_t(i));
        RebuildIdIndex();
    }
    RecordUndoTitles = titles;
    // This has to follow the loop, which needs the items' segments to draw the replacements.
    StitchLibrary.DeleteItems(chosen);
    StitchLibraryModified = true;
    if (StitchLibrary.SpecialityStitchLibrary.empty()) {
        EnableStitchButtons(*this, false);
        Tools.CurrentLibraryStitch = 0;
    } else {
        // A deleted current stitch gives way to the first remaining item.
        if (StitchLibrary.Item(Tools.CurrentLibraryStitch) == nullptr)
            Tools.CurrentLibraryStitch = StitchLibrary.SpecialityStitchLibrary.front().LibraryNumber;
        ToolSurface.UpdateSpecialityStitchButton(Tools.CurrentLibraryStitch);
    }
    RedrawImage();
}

// Appends one back stitch for each segment of a placed item, together with its undo record and
// display entry. It writes no undo title, so the caller must have opened the undo step.
void TImageEditorForm::AddBackStitchesOf(const libraryreference& placed, const librarydata& item, bool selected,
                                         bool visible)
{
    for (const stitch& segment : item.Stitches) {
        const int32_t id = NextItemNumber;
        AddUndoRecord("Delete," + std::to_string(id) + ",");
        BackStitchData back;
        // Segments are stored relative to the item's top left corner. A segment starting at (0.5,
        // 1) in a copy placed at Left 10, Top 20 becomes a back stitch starting at (10.5, 21).
        back.StartX = segment.StartX + float(placed.Area.Left);
        back.StartY = segment.StartY + float(placed.Area.Top);
        back.EndX = segment.EndX + float(placed.Area.Left);
        back.EndY = segment.EndY + float(placed.Area.Top);
        // A placed copy with a colour of its own overrides the colour of its segments, so the back
        // stitches look like the copy that was drawn.
        back.Colour = placed.UseOwnColour == 1 ? placed.OwnColour : segment.StitchColour;
        back.NumberOfThreads = segment.NumberOfThreads;
        back.ItemNumber = id;
        BackStitches.push_back(back);
        displaylist e = toolrecords::NewEntry(id, DisplayType::BackStitch, "Back Stitch (" + std::to_string(id) + ")");
        e.Selected = selected;
        e.Visible = visible;
        DisplayList.push_back(e);
        ++NextItemNumber;
        // The new entry has to be in the index before its display item is refreshed by number, so
        // the rebuild is done for each segment and not once at the end.
        RebuildIdIndex();
        RefreshDisplayItem(id);
    }
}

// Tells whether a placed copy is both selected and visible. It goes from item number through XRef
// to the display entry, so the index should be current.
bool TImageEditorForm::SelectedPlacedStitch(const libraryreference& placed) const
{
    const int32_t id = placed.ItemNumber;
    if (id < 0 || size_t(id) >= XRef.size())
        return false;
    const xref& index = XRef[size_t(id)];
    if (index.DisplayType != DisplayType::SpecialityStitch || index.DisplayIndex < 0 ||
        size_t(index.DisplayIndex) >= DisplayList.size())
        return false;
    const displaylist& e = DisplayList[size_t(index.DisplayIndex)];
    // The item number is compared once more, so an index entry that now points at another object
    // gives false and not that object's state.
    return e.ItemNumber == id && e.DisplayType == DisplayType::SpecialityStitch && e.Selected && e.Visible;
}

// Makes the selected speciality stitches use the colours of their library item again. OwnColour is
// left as it was; clearing UseOwnColour is enough, since it decides which colour counts.
void TImageEditorForm::UseDefaultStitchColour1Click()
{
    // Leaving here keeps an undo title with no records under it out of the list.
    if (CountSelected(*this, DisplayType::SpecialityStitch) == 0)
        return;
    AddUndoTitle("Change Speciality Stitch Colour");
    for (displaylist& e : DisplayList) {
        if (!e.Selected || !e.Visible || e.DisplayType != DisplayType::SpecialityStitch)
            continue;
        const int p = FindObject(DisplayType::SpecialityStitch, e.ItemNumber);
        if (p < 0)
            continue;
        // The contents must be saved before the flag is changed, or undo would put back the new
        // state.
        SaveSpecialityStitchContentsForUndo(e.ItemNumber);
        LibraryReferences[size_t(p)].UseOwnColour = 0;
        if (DeselectAfterOperation) {
            AddUndoRecord("Select," + std::to_string(e.ItemNumber) + ",");
            e.Selected = false;
        }
    }
    RedrawImage();
}

// Replaces the selected placed stitches by separate back stitches. The library items themselves
// stay in the library.
void TImageEditorForm::Explode1Click()
{
    RebuildIdIndex();
    // Gives the library item of a placed stitch that can be exploded, or null if the stitch is not
    // selected and visible or its item is not in the library. The count and the conversion share
    // this test and so agree on what is affected.
    const auto explodable = [this](const libraryreference& placed) -> const librarydata* {
        return placed.LibraryNumber >= 0 && SelectedPlacedStitch(placed) ? StitchLibrary.Item(placed.LibraryNumber)
                                                                         : nullptr;
    };
    // Counted in advance so that no undo title is written when there would be nothing under it.
    size_t segments = 0;
    for (const libraryreference& placed : LibraryReferences)
        if (const librarydata* item = explodable(placed))
            segments += item->Stitches.size();
    if (segments == 0)
        return;
    AddUndoTitle("Explode Selected Speciality Stitches");
    RecordUndoTitles = false;
    // Runs from the last reference to the first. A deletion moves just the entries behind it, so
    // the positions still to be visited stay valid.
    for (size_t i = LibraryReferences.size(); i-- > 0;) {
        const libraryreference placed = LibraryReferences[i];
        const librarydata* item = explodable(placed);
        if (!item)
            continue;
        // The new back stitches are left unselected, unlike those made when a library item is
        // deleted, which keep the state of the copy.
        AddBackStitchesOf(placed, *item, false, true);
        DeleteSpecialityStitchObject(placed.ItemNumber);
    }
    RecordUndoTitles = true;
    RedrawImage();
}

// The undo side of DeleteSpecialityStitch1Click: puts the kept library back and merges in what has
// been added since. An unknown key changes nothing.
void TImageEditorForm::RestoreStitchLibrary(int32_t key)
{
    const auto found = deletedStitchLibraries_.find(key);
    if (found == deletedStitchLibraries_.end())
        return;
    DeletedStitchLibrary kept = std::move(found->second);
    // The kept library is taken out of the map, so a key works once and a second call with it
    // returns at the test above.
    deletedStitchLibraries_.erase(found);
    // Items added since the delete stay, in their own sections.
    for (const librarydata& item : StitchLibrary.SpecialityStitchLibrary) {
        // An item whose number is in the kept library is skipped, so the kept version wins and no
        // number appears twice.
        if (std::any_of(kept.Items.begin(), kept.Items.end(),
                        [&](const librarydata& k) { return k.LibraryNumber == item.LibraryNumber; }))
            continue;
        librarydata added = item;
        const std::vector<std::string>& titles = StitchLibrary.StitchSectionTitles;
        // Sections are matched by title, because the same number may mean another section in the
        // kept list. A section number outside the current titles counts as an empty title.
        const std::string title = item.SectionNumber >= 0 && size_t(item.SectionNumber) < titles.size()
                                      ? titles[size_t(item.SectionNumber)]
                                      : std::string();
        const auto section = std::find(kept.Titles.begin(), kept.Titles.end(), title);
        // If the title is not found, this is the size of the list, which is just where the title
        // is appended next: with 3 titles the new section is number 3. It is worked out first
        // because appending may invalidate the iterator.
        added.SectionNumber = int32_t(section - kept.Titles.begin());
        if (section == kept.Titles.end())
            kept.Titles.push_back(title);
        kept.Items.push_back(added);
    }
    StitchLibrary.SpecialityStitchLibrary = std::move(kept.Items);
    StitchLibrary.StitchSectionTitles = std::move(kept.Titles);
    // The index belongs to the list that has just been replaced, so it is rebuilt before the Item
    // lookups below.
    StitchLibrary.BuildLibraryIndex();
    StitchLibraryModified = true;
    if (StitchLibrary.SpecialityStitchLibrary.empty())
        return;
    EnableStitchButtons(*this, true);
    // The stitch that was current at the time of the delete comes first, then the present one if
    // it still exists, and last the first item of the library.
    if (StitchLibrary.Item(kept.Current) != nullptr)
        Tools.CurrentLibraryStitch = kept.Current;
    else if (StitchLibrary.Item(Tools.CurrentLibraryStitch) == nullptr)
        Tools.CurrentLibraryStitch = StitchLibrary.SpecialityStitchLibrary.front().LibraryNumber;
    ToolSurface.UpdateSpecialityStitchButton(Tools.CurrentLibraryStitch);
}

// Borrows the delete dialogue as a chooser, as the block export does. The chosen stitches are
// written to the file and stay in the library.
void TImageEditorForm::ExportSelectedStitches1Click()
{
    CancelCurrentOperation();
    TDeleteSpecialityStitchForm dialog(StitchLibrary, this);
    dialog.setWindowTitle("Select Speciality Stitches to Export");
    dialog.ChosenCaption->setText("Stitches that will be Exported");
    dialog.SetSectionTitles(StitchLibrary.StitchSectionTitles);
    dialog.CurrentStitch = Tools.CurrentLibraryStitch;
    dialog.SelectCurrentStitchCategory();
    if (platform::ShowModal(dialog) != platform::mrOk)
        return;
    QString path;
    if (AskSaveFile("Export Selected Speciality Stitches, File Name = Stitch Category Name When Imported", StitchFilter,
                    path))
        StitchLibrary.WriteSelectedStitches(path, dialog.ChosenStitches);
}

void TImageEditorForm::ExportAllStitches1Click()
{
    QString path;
    if (AskSaveFile("Export All Speciality Stitches", StitchFilter, path))
        StitchLibrary.WriteSpecialityStitchLibrary(path);
}

// Unlike the block import, this does not reset the tool state: the current stitch stays if the
// library has it, and the first item is taken otherwise.
void TImageEditorForm::NImportStitchLibrary1Click()
{
    QString path;
    if (!ChooseImportFile("Import Speciality Stitch Library", "Stitch Library (*.csv)|*.csv", path))
        return;
    StitchLibrary.ImportStitchLibrary(path);
    if (!StitchLibrary.SpecialityStitchLibrary.empty()) {
        EnableStitchButtons(*this, true);
        if (StitchLibrary.Item(Tools.CurrentLibraryStitch) == nullptr)
            Tools.CurrentLibraryStitch = StitchLibrary.SpecialityStitchLibrary.front().LibraryNumber;
        ToolSurface.UpdateSpecialityStitchButton(Tools.CurrentLibraryStitch);
    }
    StitchLibraryModified = true;
}

// Connects the library commands to their handlers and sets the menu states to be refreshed as the
// menus open. The menus and buttons must exist by then. Call it once, as a second call would
// connect the handlers again and run them twice.
void TImageEditorForm::InstallLibraryCommands()
{
    // A command name that the form's menus do not have is passed over. The form is the context
    // object, so the connections end with it.
    const auto on = [this](const QString& name, void (TImageEditorForm::*handler)()) {
        if (QAction* item = MenuItem(name))
            connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on("SelectBlockLibraryItem1", &TImageEditorForm::SelectBlockLibraryButtonClick);
    on("SaveBlockLibrary1", &TImageEditorForm::SaveBlockLibrary1Click);
    on("AddBlocktoLibrary1", &TImageEditorForm::AddtoBlockLibrary1Click);
    on("DeleteBlockfromLibrary1", &TImageEditorForm::DeleteBlockfromLibrary1Click);
    on("ExportCertainBlocks1", &TImageEditorForm::NExportLibraryBlocks1Click);
    on("ExportAllBlocks1", &TImageEditorForm::NExportAllBlocks1Click);
    on("ImportBlockLibrary1", &TImageEditorForm::NImportBlockLibrary1Click);
    on("LinkLibraryBlocks1", &TImageEditorForm::LinkLibraryBlocks1Click);
    on("SaveSpecialityStitchLibrary1", &TImageEditorForm::SaveSpecialityStitchLibrary1Click);
    on("CreateSpecialityStitch1", &TImageEditorForm::CreateSpeciality1Click);
    on("DeleteSpecialityStitch1", &TImageEditorForm::DeleteSpecialityStitch1Click);
    on("ExportSelectedStitches1", &TImageEditorForm::ExportSelectedStitches1Click);
    on("ExportAllStitches1", &TImageEditorForm::ExportAllStitches1Click);
    on("ImportStitchLibrary1", &TImageEditorForm::NImportStitchLibrary1Click);
    if (QToolButton* button = ToolButton("SelectBlockLibraryButton"))
        connect(button, &QToolButton::clicked, this, [this] { SelectBlockLibraryButtonClick(); });
    // The menu is found by the object name of its action, not by its title. The states are worked
    // out each time it opens, so the code that changes the selection or the library need not
    // update them.
    for (QMenu* menu : findChildren<QMenu*>())
        if (menu->menuAction()->objectName() == "BlockLibrary2")
            connect(menu, &QMenu::aboutToShow, this, [this] {
                const bool anyBlock = std::any_of(DisplayList.begin(), DisplayList.end(), [](const displaylist& e) {
                    return e.Selected && e.DisplayType == DisplayType::Block;
                });
                MenuItem("AddBlocktoLibrary1")->setEnabled(anyBlock);
                MenuItem("DeleteBlockfromLibrary1")->setEnabled(!BlockLibraryFile.BlockLibrary.empty());
                // The check mark is set from the tool state, which is what LinkLibraryBlocks1Click
                // switches, so the two cannot stay out of step.
                MenuItem("LinkLibraryBlocks1")->setChecked(Tools.LinkLibraryBlocks);
            });
    // The name must be spelt exactly as the menu's action has it; with another spelling nothing is
    // connected and the command's state is not refreshed.
    for (QMenu* menu : findChildren<QMenu*>())
        if (menu->menuAction()->objectName() == "SpeciallityStitchLibrary1")
            connect(menu, &QMenu::aboutToShow, this, [this] {
                MenuItem("CreateSpecialityStitch1")->setEnabled(CountSelected(*this, DisplayType::BackStitch) != 0);
            });
    connect(FileMenu, &QMenu::aboutToShow, this, [this] {
        // Saving is offered while there are unsaved changes, so each place that alters a library
        // has to set its modified flag.
        MenuItem("SaveBlockLibrary1")->setEnabled(BlockLibraryModified);
        MenuItem("SaveSpecialityStitchLibrary1")->setEnabled(StitchLibraryModified);
        // These submenus are recognised by their visible titles, so a changed title has to be
        // changed here as well. Exporting is disabled while the library in question is empty.
        for (QMenu* menu : FileMenu->findChildren<QMenu*>()) {
            if (menu->title() == "Export Block Library")
                menu->menuAction()->setEnabled(!BlockLibraryFile.BlockLibrary.empty());
            if (menu->title() == "Export Stitch Library")
                menu->menuAction()->setEnabled(!StitchLibrary.SpecialityStitchLibrary.empty());
        }
    });
}
