// The main window's used-thread key: building, ordering, numbering and showing it.
#include "app/ComplexityAnalysis.h"
#include "app/KeyListView.h"
#include "app/KeySort.h"
#include "app/StitchForm.h"
#include "app/UsedThreadKey.h"
#include "chart/ChartChange.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/ColourBudget.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include <QButtonGroup>
#include <algorithm>
#include <functional>
#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

namespace {

// The key's threads (numbers and colours) in order, folded into one number:
// two keys of the same threads give the same number, two others almost never.
const QString KeyWork = "Building the Key";

uint64_t KeyThreadsFingerprint(const std::vector<DMCColourData>& key)
{
    uint64_t fingerprint = 14695981039346656037u ^ key.size();
    const auto fold = [&fingerprint](uint64_t value) { fingerprint = (fingerprint ^ value) * 1099511628211u; };
    for (const DMCColourData& thread : key) {
        fold(std::hash<std::string>{}(thread.Number));
        fold(uint32_t(thread.Colour));
    }
    return fingerprint;
}

// The chart's colours counted for its key, a step of the key's long work.
std::vector<ColourTally> CountChartColours(platform::LongWork& work, const platform::Bitmap& picture)
{
    work.Step(QString("Counting the colours of %1 x %2 stitches").arg(picture.Width()).arg(picture.Height()));
    return TallyColoursByColumn(picture);
}

}   // namespace

void TPlanForm::BuildUsedThreadList()
{
    // Every road to a chart picture (a project, the image editor, a resize)
    // passes here: the key is built only for colours the budget holds
    // beside whatever else is alive now (the high-resolution, fabric and
    // editor pictures, a window's copies), the key it replaces left out.
    // The page index held now is the one drawn for the chart before (it is
    // drawn again after the key). A chart picture whose pixels another
    // picture kept holds too (the original brought back, a project's editor
    // picture) is merged in a copy of its own: those pixels stay beside it.
    // A key the command set aside, to give back should it stop, goes as
    // the command ends: the new key has its room.
    const auto besideChart = [this] {
        return platform::MemoryHeld() - int64_t(UsedThreads.size()) * platform::KeyEntryBytes - PageIndexBytes() -
               ChartOwnPixelBytes() - (chartChange_ ? chartChange_->KeyAsideBytes() : 0);
    };
    int64_t heldBeside = besideChart();
    // A chart arriving in place of another (a picture opened or pasted)
    // keeps the chart it replaces only to put it back should the command
    // stop: where that chart alone would have the new one's colours merged,
    // it is let go, as it is at the command's end, and the new chart keeps
    // every colour a fresh window gives it.
    if (ChartArriving && chartChange_ && !chartChange_->NewPictureKept()) {
        const platform::Bitmap& chart = ChartPicture();
        const int64_t most = platform::LargestKeyColours(QSize(chart.Width(), chart.Height()), heldBeside);
        if (platform::CountColours(chart, most) > most) {
            chartChange_->KeepChartAsItStands();
            heldBeside = besideChart();
        }
    }
    int64_t colours = 0;
    if (KeepKeyWithinBudget(ChartPicture(), QFileInfo(platform::QPath(ChartFileName)).fileName(), QString(),
                            heldBeside, &colours) > 0) {
        ChartPictureBox->PictureChanged();
        ChartModified = true;
    }
    // The key before is known by its threads in order: a copy of a key of
    // millions of colours would take as much again as the key being built.
    const uint64_t threadsBefore = KeyThreadsFingerprint(UsedThreads);
    const uint64_t builtBefore = KeysBuilt;
    // The key grows with the chart's colours: where the system refuses its
    // room the command stops with what the key needs, an entry a colour the
    // picture keeps (counted above, no more than the budget lets a key take),
    // not the most a key may take: a limit of the system's that holds the
    // key would refuse that.
    const int64_t keyNeeds =
        std::min<int64_t>(int64_t(ChartPicture().Width()) * ChartPicture().Height(), std::max<int64_t>(colours, 1)) *
        platform::KeyEntryBytes;
    try {
        platform::AnnounceAllocation(keyNeeds);
        if (Catalogue.UseBlends)
            BuildBlendThreadList();
        else
            BuildSolidThreadList();
    } catch (const platform::MemoryRefused&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw platform::MemoryRefused(keyNeeds);
    }
    // A key of other threads is told about its own shortage of symbols; the
    // same key built again (the converted chart refreshed as its opening ends)
    // is not. A conversion this build offered and the user accepted built the
    // converted chart's key and told its shortage: `before` is the key from
    // before that conversion, and this build only makes that key again.
    if (KeysBuilt == builtBefore && KeyThreadsFingerprint(UsedThreads) != threadsBefore)
        WarnedSymbolCount = -1;
    ++KeysBuilt;
    // A key built in place of a much larger one gives back the room the
    // larger one took (the copy this makes is small beside that room).
    if (UsedThreads.capacity() > 2 * UsedThreads.size())
        UsedThreads.shrink_to_fit();
    if (KeyXRef.capacity() > 2 * KeyXRef.size())
        KeyXRef.shrink_to_fit();
    // The key is the chart's own now.
    ChartArriving = false;
}

int64_t TPlanForm::PageIndexBytes() const
{
    const QImage& index = PageIndexPictureBox->Picture.Image();
    return PageIndexPictureBox->Picture.Empty() ? 0 : platform::PictureBytes(index.size());
}

int64_t TPlanForm::ChartOwnPixelBytes() const
{
    const platform::Bitmap& chart = ChartPicture();
    for (const platform::Bitmap* p : {&OriginalPicture, &HighResPicture, &FabricPictureImage, &EditorBaseImage,
                                      &EditorBaseImageOriginal})
        if (!p->Empty() && p->Image().constBits() == chart.Image().constBits())
            return 0;
    return platform::PictureBytes(QSize(chart.Width(), chart.Height()));
}

// Counts the chart's colours for its key under `work`, one long work whose
// window stays up from the count to the end of the build: a window gone
// between two steps took a Cancel pressed in it along, and the next one
// waited its second again. Where the colours call for the conversion, its
// dialog stands alone (the window goes first) and they are counted again
// after it under a window of their own. False where the conversion switched
// blends on or off: the other build took over, and this build's class stands.
bool TPlanForm::CountKeyColours(bool blends, std::optional<platform::LongWork>& work, std::vector<ColourTally>& tally)
{
    work.emplace(KeyWork, this);
    tally = CountChartColours(*work, ChartPicture());
    if (!ConversionCalledFor(blends, tally))
        return true;
    work.reset();
    if (ConvertUnknownColours(blends, tally)) {
        if (blends)
            BuildSolidThreadList();
        else
            BuildBlendThreadList();
        if (!OverrideComplexity)
            Complexity = ComplexityClass(AnalyseComplexity(), blends);
        return false;
    }
    work.emplace(KeyWork, this);
    tally = CountChartColours(*work, ChartPicture());
    return true;
}

void TPlanForm::BuildSolidThreadList()
{
    platform::SetBusy(true);
    HeightLabel->setText(QString::number(ChartPicture().Height()) + " Pixels");
    WidthLabel->setText(QString::number(ChartPicture().Width()) + " Pixels");
    UpdateFinishedSize();
    std::optional<platform::LongWork> work;
    std::vector<ColourTally> tally;
    if (!CountKeyColours(false, work, tally)) {
        platform::SetBusy(false);
        return;
    }
    work->Step("Listing the key's " + QString::number(tally.size()) + " colours");
    SetKeyAside();
    const bool unknown = BuildSolidKey(tally, Catalogue.RangeThreads, UserSelectsFabricColour,
                                       Catalogue.SelectedFabric, UsedThreads);
    ReconcileBackStitchColours();
    if (unknown)
        MessagesAfterLayout.push_back(
            {keymessages::UnknownSolid, "Error", platform::MB_OKCANCEL | platform::MB_ICONERROR});
    SortUsedThreads();
    MoveFabricToFront();
    work->Step("Analysing the Chart's Complexity");
    if (!OverrideComplexity)
        Complexity = ComplexityClass(AnalyseComplexity(), false);
    platform::SetBusy(false);
}

void TPlanForm::BuildBlendThreadList()
{
    platform::SetBusy(true);
    HeightLabel->setText(QString::number(ChartPicture().Height()) + " Pixels");
    WidthLabel->setText(QString::number(ChartPicture().Width()) + " Pixels");
    UpdateFinishedSize();
    std::optional<platform::LongWork> work;
    std::vector<ColourTally> tally;
    if (!CountKeyColours(true, work, tally)) {
        platform::SetBusy(false);
        return;
    }
    work->Step("Listing the key's " + QString::number(tally.size()) + " colours");
    SetKeyAside();
    std::vector<KeyBuildError> errors;
    const bool unknown = BuildBlendKey(tally, ChartPicture().Height(), Catalogue.RangeThreads, Catalogue.RangeBlends,
                                       UserSelectsFabricColour, Catalogue.SelectedFabric, UsedThreads, KeyXRef, errors);
    for (const KeyBuildError& e : errors)
        MessagesAfterLayout.push_back({platform::FromAnsi(e.Text), platform::FromAnsi(e.Caption), e.Flags});
    ReconcileBackStitchColours();
    if (unknown)
        MessagesAfterLayout.push_back(
            {keymessages::UnknownBlend, "Error", platform::MB_OKCANCEL | platform::MB_ICONERROR});
    SortUsedThreads();
    MoveFabricToFront();
    work->Step("Analysing the Chart's Complexity");
    if (!OverrideComplexity)
        Complexity = ComplexityClass(AnalyseComplexity(), true);
    platform::SetBusy(false);
}

void TPlanForm::SetKeyAside()
{
    // The key replaced in a command is given back as it was should the
    // command stop, rather than built again (which nothing could stop). Set
    // aside, it stays beside the new key until the command ends: where the
    // process's limit of address space leaves no room for that, it goes
    // now, as it would without a command.
    if (chartChange_ &&
        platform::AddressSpaceLeft() > 2 * int64_t(UsedThreads.size() + 1) * platform::KeyEntryBytes)
        chartChange_->SetKeyAside();
}

void TPlanForm::UpdateFinishedSize()
{
    const int count = SelectedNumber(FabricCountComboBox, 14);
    const bool skipped = HolesComboBox->currentIndex() == 1;
    // Without a chart there is no size, as in a window that has had none.
    if (ChartPicture().Empty()) {
        FinishedHeightLabel->clear();
        FinishedWidthLabel->clear();
        ShowChartMiniature();
        return;
    }
    FinishedHeightLabel->setText(QString::fromStdString(FinishedSizeText(ChartPicture().Height(), count, skipped)));
    FinishedWidthLabel->setText(QString::fromStdString(FinishedSizeText(ChartPicture().Width(), count, skipped)));
    ShowChartMiniature();
}

void TPlanForm::ShowChartMiniature()
{
    const platform::Bitmap& chart = ChartPicture();
    const bool any = !chart.Empty();
    MiniatureFirstColumnLabel->setText(any ? "1" : QString());
    MiniatureLastColumnLabel->setText(any ? QString::number(chart.Width()) : QString());
    MiniatureFirstRowLabel->setText(any ? "1" : QString());
    MiniatureLastRowLabel->setText(any ? QString::number(chart.Height()) : QString());
    for (QLabel* l :
         {MiniatureFirstColumnLabel, MiniatureLastColumnLabel, MiniatureFirstRowLabel, MiniatureLastRowLabel})
        l->adjustSize();
    // The numbers stand a gap from the miniature and from one another; the
    // miniature stands low enough below the lists above it, and far enough
    // right of Stitch Background, for its numbers to keep a gap from them too
    // (the lists above it are those of the sentence's first line).
    constexpr int gap = 4, columnGap = 8;
    if (any) {
        const int rowNumbers = std::max(MiniatureFirstRowLabel->width(), MiniatureLastRowLabel->width());
        const int left =
            std::max(ChartMiniatureBox->x(), Background->geometry().right() + 1 + columnGap + rowNumbers + gap);
        const int top = std::max(ChartMiniatureBox->y(), ThreadNumberComboBox->geometry().bottom() + 1 + gap +
                                                             MiniatureFirstColumnLabel->height() + gap);
        ChartMiniatureBox->move(left, top);
    }
    // Without a chart there is no miniature, as in a window that has had none.
    const int side = ChartMiniatureBox->width();
    ChartMiniatureBox->Picture = any ? platform::Bitmap(side, side) : platform::Bitmap();
    QRect shown;
    if (any) {
        ChartMiniatureBox->Picture.Fill(0xFFFFFF);
        // The whole chart in its proportions, centred.
        const QSize size = QSize(chart.Width(), chart.Height()).scaled(side, side, Qt::KeepAspectRatio);
        shown = QRect(QPoint((side - std::max(size.width(), 1)) / 2, (side - std::max(size.height(), 1)) / 2),
                      size.expandedTo(QSize(1, 1)));
        platform::Canvas canvas(ChartMiniatureBox->Picture);
        canvas.StretchDraw(shown, chart);
    }
    ChartMiniatureBox->PictureChanged();
    const QRect place = shown.translated(ChartMiniatureBox->pos());
    MiniatureFirstColumnLabel->move(place.left(), ChartMiniatureBox->y() - MiniatureFirstColumnLabel->height() - gap);
    MiniatureLastColumnLabel->move(std::max(place.right() + 1 - MiniatureLastColumnLabel->width(),
                                            MiniatureFirstColumnLabel->x() + MiniatureFirstColumnLabel->width() + gap),
                                   MiniatureFirstColumnLabel->y());
    MiniatureFirstRowLabel->move(ChartMiniatureBox->x() - MiniatureFirstRowLabel->width() - gap, place.top());
    MiniatureLastRowLabel->move(ChartMiniatureBox->x() - MiniatureLastRowLabel->width() - gap,
                                std::max(place.bottom() + 1 - MiniatureLastRowLabel->height(),
                                         MiniatureFirstRowLabel->y() + MiniatureFirstRowLabel->height() + gap));
}

void TPlanForm::ReconcileBackStitchColours()
{
    if (::ReconcileBackStitchColours(UsedThreads, Catalogue.UseBlends ? &KeyXRef : nullptr, Catalogue.RangeThreads,
                                     BackStitches))
        platform::MessageBox(keymessages::UnknownBackStitch, "Error", platform::MB_OKCANCEL | platform::MB_ICONERROR);
}

void TPlanForm::AddBackStitchLengths()
{
    ::AddBackStitchLengths(UsedThreads, BackStitches);
}

void TPlanForm::NumberKeyEntries()
{
    ::NumberKeyEntries(UsedThreads);
}

void TPlanForm::ShowKeyList()
{
    ColourCountLabel->setText(QString::number(UsedThreads.size()));
    // Lines are made as they come into sight, from the key as this listing
    // found it: the refresh chain lists the key again whenever it changes.
    const int count = static_cast<int>(UsedThreads.size());
    auto inKey = [this, count](int row) { return row < count && size_t(row) < UsedThreads.size(); };
    KeyList->SetLines(
        count,
        [this, inKey, title = platform::Isolated(Catalogue.RangeTitle), fabric = FabricInKey](int row) {
            return inKey(row) ? KeyListLine(UsedThreads, size_t(row), title, fabric) : QString();
        },
        [this, inKey, title = platform::Isolated(Catalogue.RangeTitle), fabric = FabricInKey](int row) {
            return inKey(row) ? KeyListLineLength(UsedThreads, size_t(row), title, fabric) : size_t(0);
        });
}

void TPlanForm::BackgroundClick()
{
    if (!UsedThreads.empty()) {
        OrderKey();
        ShowKeyList();
        AfterKeyChanged();
        ChartModified = true;
    }
}

int32_t TPlanForm::ThreadIndexAtPixel(int32_t x, int32_t y) const
{
    const int32_t colour = ChartPicture().Pixel(x, y);
    for (size_t i = 0; i < UsedThreads.size(); ++i)
        if (UsedThreads[i].Colour == colour)
            return int32_t(i);
    return int32_t(UsedThreads.size());
}

void TPlanForm::RemoveZeroLengthBackStitches()
{
    ::RemoveZeroLengthBackStitches(BackStitches);
}

void TPlanForm::SortUsedThreads()
{
    KeySortContext context;
    context.SortMethod = SortMethod;
    context.UseBlends = Catalogue.UseBlends;
    context.UserSelectsFabricColour = UserSelectsFabricColour;
    context.RangeThreads = &Catalogue.RangeThreads;
    context.RangeBlends = &Catalogue.RangeBlends;
    ::SortUsedThreads(UsedThreads, KeyXRef, BackStitches, context);
}

void TPlanForm::OrderKey()
{
    SortUsedThreads();
    MoveFabricToFront();
    NumberKeyEntries();
}

bool TPlanForm::MoveFabricToFront()
{
    FabricInKey = ::MoveFabricToFront(UsedThreads, KeyXRef, Catalogue.UseBlends, UserSelectsFabricColour,
                                      Catalogue.SelectedFabric.Colour, Background->isChecked(), Catalogue.FabricColours,
                                      &BackStitches);
    return FabricInKey;
}

void TPlanForm::ThreadSortMethodClick()
{
    const int selected = ThreadSortButtons->checkedId();
    if (selected >= 0)
        SortMethod = selected;
    if (UsedThreads.empty())
        return;
    platform::BusyCursor busy;
    OrderKey();
    ShowKeyList();
    AfterKeyChanged();
}
