// "Merge/Substitute Colours": hands copies of the chart picture and the key
// to the merge dialog and takes back the recoloured picture, with one image
// editor pencil object for every merge or replacement made there.
#include "app/StitchForm.h"
#include "conversion/ThreadMerge.h"
#include "editor/tools/ToolRecords.h"
#include "platform/ColourBudget.h"
#include "platform/Dialogs.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include <QAction>
#include <QLabel>
#include <algorithm>
#include <memory>

namespace {

// The editor's display entry of a pencil object: its stitches' bounding box,
// right and bottom exclusive.
displaylist PencilEntry(const pointitem& pencil)
{
    displaylist entry = toolrecords::NewEntry(pencil.ItemNumber, DisplayType::PencilObject,
                                              "Replace Colour Pencil Object (" + std::to_string(pencil.ItemNumber) + ")");
    const QPoint& first = pencil.Points.front();
    entry.Area = {first.x(), first.y(), first.x() + 1, first.y() + 1};
    for (const QPoint& p : pencil.Points) {
        entry.Area.Left = std::min(entry.Area.Left, p.x());
        entry.Area.Top = std::min(entry.Area.Top, p.y());
        entry.Area.Right = std::max(entry.Area.Right, p.x() + 1);
        entry.Area.Bottom = std::max(entry.Area.Bottom, p.y() + 1);
    }
    return entry;
}

} // namespace

void TPlanForm::InstallMergeCommands()
{
    ConnectChartCommand(MergeSubstituteColours1, &TPlanForm::MergeSubstituteColours1Click);
}

void TPlanForm::MergeSubstituteColours1Click()
{
    // The dialog's copies of the key and the picture are charged before it
    // opens, beside all the memory account holds now (the chart's pictures
    // and key, the high-resolution, fabric and editor pictures) and the
    // original kept for "Revert to Original Image", which holds pixels of its
    // own once the merge changes the chart.
    const QSize chartSize(ChartPicture().Width(), ChartPicture().Height());
    const bool originalShared = OriginalPicture.Empty() ||
                                OriginalPicture.Image().constBits() == ChartPicture().Image().constBits();
    const int64_t left = platform::PictureMemoryBudget - platform::MemoryHeld() -
                         (originalShared ? platform::PictureBytes(chartSize) : 0);
    if (const int64_t needed = TThreadMergeForm::WorkingBytes(UsedThreads.size(), chartSize); needed > left) {
        platform::MessageBox(QString("Merge/Substitute Colours cannot open for this chart of %1 colours: its copies "
                                     "of the key and the picture need %2 MB, and the chart leaves %3 MB free.\n\n"
                                     "Convert the picture again with fewer colours, or make the chart smaller.")
                                 .arg(UsedThreads.size())
                                 .arg((needed + (1 << 20) - 1) >> 20)
                                 .arg(std::max<int64_t>(left, 0) >> 20),
                             "Merge/Substitute Colours", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // A key of many colours takes a while to take in: the opening shows its
    // progress from the click on and stops on Cancel, the chart untouched.
    std::unique_ptr<TThreadMergeForm> opened;
    try {
        platform::LongWork work("Merge/Substitute Colours", this);
        // One bar over the whole opening, from the click on.
        const platform::ProgressShare opening(0, 1);
        work.Step("Taking in the key of " + QString::number(UsedThreads.size()) + " colours");
        opened = std::make_unique<TThreadMergeForm>(this);
        TThreadMergeForm& dialog = *opened;
        dialog.RangeThreads = Catalogue.RangeThreads;
        {
            // The key's copy takes a second for a million colours: entry by
            // entry, its bar moving, Cancel heard.
            const platform::ProgressShare copying(0, 0.35);
            const int64_t entries = int64_t(UsedThreads.size());
            dialog.UsedThreads.reserve(UsedThreads.size());
            for (int64_t i = 0; i < entries; ++i) {
                if (i % 4096 == 0)
                    platform::ReportProgress(i, entries);
                dialog.UsedThreads.push_back(UsedThreads[size_t(i)]);
            }
        }
        dialog.RangeBlends = Catalogue.RangeBlends;
        dialog.RangeTitle = Catalogue.RangeTitle;
        dialog.InitialPicture = ChartPicture();
        dialog.ModifiedPicture = ChartPicture();
        dialog.StatusPanels[0]->SetText("No. Colours = " + QString::number(UsedThreads.size()));
        dialog.UseBlends = Catalogue.UseBlends;
        dialog.NextItemNumber = Chart().LargestItemNumber();
        const platform::ProgressShare setting(0.35, 1);
        dialog.SetupMergeDialog();
    } catch (const platform::WorkCancelled&) {
        return;
    }
    TThreadMergeForm& dialog = *opened;
    // Kept for "Revert to Original Image".
    Chart().KeepOriginalPicture();
    if (platform::ShowModal(dialog) != platform::mrOk || !dialog.Changed)
        return;

    ChartModified = true;
    ProjectModified = true;
    ChartPicture() = dialog.ModifiedPicture;
    ChartPictureBox->PictureChanged();
    for (const pointitem& pencil : dialog.PixelLog) {
        // An operation on colours no stitch had set nothing: there is no object to keep.
        if (pencil.Points.empty())
            continue;
        Chart().EditorObjectsChanging(false);
        Lists().PointList.push_back(pencil);
        Lists().DisplayList.push_back(PencilEntry(pencil));
    }
    Catalogue.UseBlends = dialog.UseBlends;
    AfterPictureChanged();
}
