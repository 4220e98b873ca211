// The main window's side of the image editor: "Image Editor" fills a new
// editor window with copies of the chart's state and shows it; Accept takes
// the baked picture, the objects, the back stitches and the editor's
// settings back. The editor's Save Project takes the same result without
// closing the editor.
#include "app/IncreaseSize.h"
#include "app/StitchForm.h"
#include "chart/ChartChange.h"
#include "conversion/ConversionOwner.h"
#include "editor/view/ImageEditor.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// What the editor asks of the main window while it is open.
class PlanEditorOwner : public ImageEditorOwner {
public:
    explicit PlanEditorOwner(TPlanForm& form)
        : ChartWasModified(form.ChartModified), ProjectWasModified(form.ProjectModified), form_(form),
          conversion_(form.NewConversionOwner())
    {
    }

    void SaveProjectFromImageEditor(TImageEditorForm& editor) override
    {
        form_.SaveProjectFromImageEditor([&] { return form_.TakeImageEditorWork(editor, true); });
        // Saved: what the editor holds now is the chart's saved state.
        if (!form_.ChartModified && !form_.ProjectModified) {
            editor.MarkChangesHandedOver();
            ChartWasModified = ProjectWasModified = false;
        }
    }

    bool ChooseImageSize(QWidget* editor, const platform::Bitmap& picture, int32_t fillColour,
                         const std::vector<DMCColourData>& palette, ImageSizeChoice& choice) override
    {
        TIncreaseSizeForm form(editor);
        form.SourcePicture = picture;
        form.BackgroundColour = fillColour;
        form.InitialiseFromImage();
        form.PickerColours = palette;
        if (platform::ShowModal(form) != platform::mrOk)
            return false;
        choice.Width = form.WidthUpDown->value();
        choice.Height = form.HeightUpDown->value();
        choice.OffsetX = form.OldImageX;
        choice.OffsetY = form.OldImageY;
        choice.FillColour = form.BackgroundColour;
        return true;
    }

    const std::vector<TweedColourData>& RangeBlends() const override { return form_.Catalogue.RangeBlends; }

    bool OpenWithOwnDialogue(QWidget* editor, const QString& caption, const QString& filter, const QString& folder,
                             QString& fileName) override
    {
        return form_.OpenWithOwnDialogue(editor, caption, filter, folder, fileName);
    }

    ConversionOwner& ConversionDialogOwner() override { return *conversion_; }

    bool TakeBackgroundPicture(const QString& failure, platform::Bitmap& picture, int copies) override
    {
        return form_.TakeClipboardPicture(failure, picture, copies, LargePictureUse::EditorBackground);
    }

    bool AcceptImageEditorWork(TImageEditorForm& editor) override
    {
        const bool changed = editor.HasUnacceptedChanges();
        if (!form_.TakeImageEditorWork(editor))
            return false;
        // Accepting nothing new leaves the chart as saved as it was.
        if (!changed) {
            form_.ChartModified = ChartWasModified;
            form_.ProjectModified = ProjectWasModified;
        }
        Accepted = true;
        return true;
    }

    // The chart's change flags when the editor's work was last handed over.
    bool ChartWasModified, ProjectWasModified;
    // Whether the editor's work was accepted.
    bool Accepted = false;

private:
    TPlanForm& form_;
    std::unique_ptr<ConversionOwner> conversion_;
};

// The fields of a thread that the editor's palettes carry.
DMCColourData PaletteEntry(const DMCColourData& thread)
{
    DMCColourData entry;
    entry.Number = thread.Number;
    entry.Name = thread.Name;
    entry.Colour = thread.Colour;
    entry.Dark = thread.Dark;
    entry.Count = thread.Count;
    entry.Red = thread.Red;
    entry.Green = thread.Green;
    entry.Blue = thread.Blue;
    entry.Hue = thread.Hue;
    return entry;
}

} // namespace

void TPlanForm::InstallEditorCommands()
{
    ConnectChartCommand(ImageEditor1, &TPlanForm::ImageEditor1Click);
}

void TPlanForm::ImageEditor1Click()
{
    // The editor holds the picture it edits again once it is drawn on, and
    // hands back a baked copy: these come on top of all the memory account
    // holds now (the chart's pictures and key, the high-resolution, fabric
    // and editor pictures). The key is built again on the return only after
    // the editor's copies are freed, within what is left then.
    const platform::Bitmap& base = EditorBaseImage.Empty() ? ChartPicture() : EditorBaseImage;
    const int64_t copies = 2 * platform::PictureBytes(QSize(base.Width(), base.Height()));
    const int64_t held = platform::MemoryHeld();
    if (held + copies > platform::PictureMemoryBudget) {
        platform::MessageBox(QString("The image editor cannot open a picture of %1 x %2 pixels beside this chart: "
                                     "the copies it keeps need %3 MB, and the chart's pictures and key already "
                                     "hold %4 MB of the %5 MB a chart may take.\n\nShrink the chart (Change Chart "
                                     "Image Size), or convert it to fewer colours, to edit it.")
                                 .arg(base.Width())
                                 .arg(base.Height())
                                 .arg(copies >> 20)
                                 .arg(held >> 20)
                                 .arg(platform::PictureMemoryBudget >> 20),
                             "Image Editor", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    Chart().KeepOriginalPicture();
    if (EditorBaseImage.Empty())
        EditorBaseImage = ChartPicture();

    PlanEditorOwner owner(*this);
    TImageEditorForm editor(this, &owner);
    for (const DMCColourData& thread : Catalogue.RangeThreads)
        editor.StandardPalette.push_back(PaletteEntry(thread));
    for (const TweedColourData& blend : Catalogue.RangeBlends)
        editor.BlendPalette.push_back(PaletteEntry(blend.Blend));
    editor.BasePicture = EditorBaseImage;
    editor.Lists() = Lists();
    editor.SetFabricCount(SelectedNumber(FabricCountComboBox, 14));
    editor.ShowBlendPalette(Catalogue.UseBlends);
    editor.Tools.ColourDivisions = ConversionSettings.ColourSpace;
    editor.ConversionSettings = ConversionSettings;
    editor.RangeTitle = Catalogue.RangeTitle;
    ReadStitchingDataFromControls();
    editor.Stitching = Stitching;
    if (!FabricPictureImage.Empty())
        editor.FabricPicture = FabricPictureImage;
    editor.BackStitches = BackStitches;
    editor.KeySortMethod = SortMethod;
    editor.RulerUnit = EditorRulerUnits;
    editor.FrenchKnots = FrenchKnots;
    editor.FabricChosen = UserSelectsFabricColour;
    editor.FabricThread = Catalogue.SelectedFabric;

    // The editor is set up before it shows and then shown once, maximised: a
    // window shown, hidden and shown again races the window manager, which may
    // leave it unmapped (the modal editor then blocks the program unseen) or
    // not maximised.
    editor.InitialiseEditor();
    if (!EditorColoursUnset) {
        if (EditorForeColour != 0)
            editor.ForegroundColour = EditorForeColour;
        if (EditorBackColour != 0xFFFFFF)
            editor.BackgroundColour = EditorBackColour;
    }
    editor.UpdateColourSwatches();
    editor.Tools.FillDiagonals = EditorFillDiagonals;
    editor.setWindowState(editor.windowState() | Qt::WindowMaximized);
    // Accept and Exit took the work in while the editor was open; an editor
    // closed as accepted otherwise hands it over now.
    if (platform::ShowModal(editor) == platform::mrOk && !owner.Accepted)
        owner.AcceptImageEditorWork(editor);
}

bool TPlanForm::TakeImageEditorWork(TImageEditorForm& editor, bool editorStaysOpen)
{
    // What the hand-over makes of its own: the baked picture (the objects
    // change hands, not copied, where the editor closes).
    const int64_t needed = platform::PictureBytes(QSize(editor.BasePicture.Width(), editor.BasePicture.Height())) +
                           (editorStaysOpen ? editor.Lists().HeldBytes() : 0);
    try {
        platform::NeedingMemory(needed, [&] { ImportImageEditorResult(editor, editorStaysOpen); });
        return true;
    } catch (const platform::WorkCancelled&) {
        // The key's build stopped by the user: nothing was handed over.
        return false;
    } catch (const std::bad_alloc& e) {
        platform::SetBusy(false);
        platform::MessageBox(platform::ErrorText(e, "The editor's work was not handed over: the chart is as it was, "
                                                    "and the editor keeps its picture and objects, to undo or "
                                                    "remove what takes the room, or to cancel."),
                             "Image Editor", platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
}

void TPlanForm::ImportImageEditorResult(TImageEditorForm& editor, bool editorStaysOpen)
{
    // What may be refused memory comes first, while nothing has changed: the
    // picture with the objects drawn in (a copy: the editor's own stays as it
    // is until the chart has taken the work whole), the back stitches with
    // the placed speciality stitches, and where the editor stays open, a copy
    // of its objects. An editor that closes hands its objects over as they
    // are, and takes them back should the chart refuse them.
    platform::Bitmap baked = editorStaysOpen ? editor.ComposeAtStitchScale() : editor.BakedPicture();
    std::vector<BackStitchData> backStitches = editor.BackStitchesWithSpecialityStitches();
    EditorLists copied;
    if (editorStaysOpen) {
        platform::EnsureAddressSpaceFor(editor.Lists().HeldBytes());
        copied = editor.Lists();
    }
    const std::vector<displaylist> editorDisplay = editorStaysOpen ? std::vector<displaylist>() : editor.DisplayList;

    // The chart's own objects go aside, on the account while they are kept,
    // so that the chart's copy below does not copy them again.
    EditorLists chartObjects;
    std::swap(chartObjects, Lists());
    const platform::MemoryMeter chartObjectsHeld{[&chartObjects] { return chartObjects.HeldBytes(); }};
    std::optional<ChartChange> change;
    try {
        change.emplace(Chart());
    } catch (...) {
        std::swap(chartObjects, Lists());
        throw;
    }
    const QString title = windowTitle();
    const bool anchorChecked = UseAnchor->isChecked();
    // The chart's own commands set the key aside in this change, so that a
    // refusal gives it back as it was.
    const QScopedValueRollback<ChartChange*> inThisChange(chartChange_, &*change);
    bool objectsTaken = false;
    try {
        if (editorStaysOpen) {
            Lists() = std::move(copied);
        } else {
            Lists() = std::move(editor.Lists());
            objectsTaken = true;
        }
        std::erase_if(Lists().DisplayList,
                      [](const displaylist& e) { return e.DisplayType == DisplayType::BackStitch; });
        if (editor.PictureChanged) {
            EditorBaseImageOriginal = EditorBaseImage;
            EditorBaseImage = editor.BasePicture;
        }
        // What the user drew is the chart a conversion converts from now on, not
        // the picture it was made from. (The picture it replaces is kept by
        // the change alone.)
        if (baked != ChartPicture())
            OriginalFrame.Drawn(QSize(OriginalPicture.Width(), OriginalPicture.Height()));
        std::swap(ChartPicture(), baked);
        baked = platform::Bitmap();
        ChartPictureBox->PictureChanged();
        Catalogue.UseBlends = editor.UseBlends;
        ChartModified = true;
        UseAnchor->setEnabled(!Catalogue.UseBlends);
        if (Catalogue.UseBlends)
            UseAnchor->setChecked(false);
        BackStitches = std::move(backStitches);
        RemoveZeroLengthBackStitches();
        EditorColoursUnset = false;
        EditorForeColour = editor.ForegroundColour;
        EditorBackColour = editor.BackgroundColour;
        EditorFillDiagonals = editor.Tools.FillDiagonals;
        if (OriginalImage.Loaded) {
            OriginalImage.OffsetX += int32_t(std::trunc(editor.BaseOffsetX * OriginalImage.ScaleFactor));
            OriginalImage.OffsetY += int32_t(std::trunc(editor.BaseOffsetY * OriginalImage.ScaleFactor));
        }
        Stitching = editor.Stitching;
        if (!editor.FabricPicture.Empty())
            FabricPictureImage = editor.FabricPicture;
        ShowStitchingDataInControls();
        AfterPictureChanged();
        EditorRulerUnits = editor.RulerUnit;
        FrenchKnots = editor.FrenchKnots;
        UserSelectsFabricColour = editor.FabricChosen;
        Catalogue.SelectedFabric = editor.FabricThread;
    } catch (...) {
        // The editor's objects go back to it as they were, and the chart is
        // put back whole, its own objects with it.
        if (objectsTaken) {
            editor.Lists() = std::move(Lists());
            editor.DisplayList = editorDisplay;
        }
        const bool keyKept = change->KeyKept();
        change->Restore();
        std::swap(chartObjects, Lists());
        change.reset();
        UseAnchor->setEnabled(!Catalogue.UseBlends);
        UseAnchor->setChecked(anchorChecked);
        try {
            const platform::UncancellableWork whole;
            ShowChartPutBack(keyKept, title);
        } catch (const std::bad_alloc&) {
            // The chart is whole; what the window draws of it waits for the next refresh.
        }
        throw;
    }
    // The chart has taken the work: an editor that closes lets go of its
    // working pictures now, before anything else is built beside them.
    if (!editorStaysOpen)
        editor.FreeWorkingPictures();
    BackStitch1->setEnabled(true);
    MergeSubstituteColours1->setEnabled(true);
    ChangeChartImageSize1->setEnabled(true);
    CropImage1->setEnabled(true);
}
