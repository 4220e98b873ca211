// The main window's refreshes: each change of the chart reaches the key, the
// symbol strip and the pages in this one order, so the pages are always laid
// out last, on the cell size and key the strip was drawn with.
#include "app/StitchForm.h"
#include "chart/ChartChange.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include <QAction>
#include "platform/Ansi.h"
#include "platform/Cursors.h"
#include "platform/FitToText.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include "platform/WindowPlacement.h"
#include "symbols/SymbolStrip.h"
#include "symbols/SymbolStripView.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <exception>
#include <optional>
#include <utility>

void TPlanForm::RunChartCommand(const std::function<void()>& command)
{
    if (chartChanging_) {
        command();
        return;
    }
    std::optional<ChartChange> change;
    // The memory the command was refused, told once the command is given
    // up: its figures are what is held then, not what the command held.
    std::exception_ptr refused;
    const auto refusal = [&refused](const QString& stopped = QString()) {
        try {
            std::rethrow_exception(refused);
        } catch (const std::exception& e) {
            return stopped.isEmpty() ? platform::ErrorText(e) : platform::ErrorText(e, stopped);
        }
        return QString();
    };
    NoteChartBefore();
    // Where the window stands and its size: a chart that came grew it, and
    // given up, it leaves the window as it was.
    const platform::GivenPlace placeBefore = platform::PlaceGiven(this);
    bool stopped = false;
    // The texts of a stop, of the chart before as the command last took it.
    const auto letGo = [this] {
        return "The command was stopped where it was, and the picture it brought is kept." + chartBeforeFile_;
    };
    const auto allGone = [this] {
        return "The command was stopped where it was, and the picture it brought was closed as well: "
               "the memory its key needs was refused again." +
               chartBeforeFile_;
    };
    // Stopped before its picture was read, after that chart was closed for
    // the picture's room: the window is left empty.
    const auto closed = [this] { return "The command was stopped where it was." + chartBeforeFile_; };
    try {
        change.emplace(Chart());
    } catch (const std::bad_alloc& e) {
        // Not even the chart's copy fits: nothing is changed yet.
        platform::Application::ShowTopLevelError(platform::ErrorText(e));
        return;
    }
    chartChanging_ = true;
    chartChange_ = &*change;
    replacingChart_ = false;
    struct Running {
        TPlanForm& form;
        ~Running()
        {
            form.chartChanging_ = false;
            form.chartChange_ = nullptr;
            form.replacingChart_ = false;
        }
    } running{*this};
    try {
        command();
    } catch (const platform::WorkCancelled&) {
        stopped = true;
    } catch (const std::bad_alloc&) {
        stopped = true;
        // Told where the command let the chart shown until now go for its
        // room (a picture opened, converted at its full size): that chart and
        // the file it can be opened again from, where it has one; and the
        // picture the command brought, kept, or closed as well where the
        // memory its key needs was refused again as it was put back.
        refused = std::current_exception();
    }
    chartChanging_ = false;
    chartChange_ = nullptr;
    if (!stopped) {
        // A shortage of symbols is told of the chart the command made, once
        // it has made it whole: told while it was being taken in, it spoke
        // of a chart that a Cancel after it never brought.
        if (SymbolShortageToTell)
            TellAfterLayout();
        return;
    }
    platform::SetBusy(false);
    bool keyKept = change->KeyKept();
    // A chart that keeps the command's new picture is no longer the one the
    // command began with: its own name titles it, and its commands (Convert,
    // Change Chart Image Size …) are offered, as for a chart that arrived.
    bool arrived = change->NewPictureKept();
    change->Restore();
    // Where the chart shown before was closed for the room of the one the
    // user asked for in its place, Cancel gives the command up whole
    // (building the new chart's key again, with nothing to stop it, would
    // finish what the user stopped), and so does any stop that left no
    // picture. On Cancel, a small chart set aside whole as it was closed
    // comes back as it was (where the system refused memory, it would be
    // refused again as it is shown). Else the window is as a fresh one, and
    // the user is told where the chart before opens again.
    const bool givenUp = arrived && ((replacingChart_ && !refused) || !HasChart());
    const bool chartBack = givenUp && !refused && change->PutBackSetAside();
    change.reset();   // the pictures the command made are given back before the window draws
    if (givenUp && !chartBack) {
        MessagesAfterLayout.clear();
        ShowNoChart();
        if (refused)
            platform::Application::ShowTopLevelError(refusal(closed()));
        else if (!chartBeforeFile_.isEmpty())
            platform::MessageBox(closed(), platform::ApplicationTitle(), platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    if (chartBack) {
        arrived = false;
        keyKept = true;
    }
    const uint64_t keysBuilt = KeysBuilt;
    // A chart that arrived in place of the one shown (a picture opened or
    // pasted) holds nothing of the user's own beside its new picture.
    const bool arriving = ChartArriving;
    try {
        // What the window shows of the chart put back (its key, its page
        // index) runs to its end: a second Cancel would leave it half shown.
        const platform::UncancellableWork whole;
        ShowChartPutBack(keyKept, arrived ? QString() : chartBeforeTitle_);
    } catch (const std::bad_alloc& e) {
        // The chart is whole; what the window draws of it waits for the next
        // refresh. But a key built again that the system refused too would
        // leave the picture kept without its key, its stitches of no thread
        // and without symbols: where it arrived in place of the chart shown
        // before, which was let go already, that picture goes as well, and
        // the window is as before any chart.
        if (!keyKept && arrived && arriving && KeysBuilt == keysBuilt && HasChart()) {
            ShowNoChart();
            platform::GiveBackPlace(this, placeBefore);
            platform::Application::ShowTopLevelError(!refused ? platform::ErrorText(e, allGone()) : refusal(allGone()));
            return;
        }
    }
    // The window shows the chart it showed before the command, or none: it
    // stands where it stood, at its size (a picture kept stays in the window
    // grown for it).
    if (!(arrived && HasChart()))
        platform::GiveBackPlace(this, placeBefore);
    // Its commands are offered: a conversion or a smaller size may be what
    // makes it the chart the user wants.
    if (arrived && HasChart())
        try {
            EnableChartCommands(false);
        } catch (const std::bad_alloc&) {
            // Laid out again at the window's next refresh.
        }
    // The chart put back was told of its shortage of symbols as it came; a
    // picture the command brought and kept has its own told once, as the
    // put back ends, and never after a later command.
    const bool shortage = std::exchange(SymbolShortageToTell, false) && arrived && HasChart();
    if (refused)
        platform::Application::ShowTopLevelError(refusal(!arrived ? QString() : HasChart() ? letGo() : closed()));
    if (shortage)
        WarnOfTooManyColours(NumberofSymbols);
}

void TPlanForm::NoteChartBefore()
{
    // The title as the chart has it ("Pasted Picture" names no file).
    chartBeforeTitle_ = windowTitle();
    chartBeforeFile_.clear();
    if (!HasChart())
        return;
    // The binary project it was opened from or saved as, else the chart
    // picture it was saved as, else the picture or project it was opened
    // from, whose name its chart picture takes ("Pasted Picture.bmp" names
    // none).
    const QFileInfo chartFile(platform::QPath(ChartFileName)), opened(OpenChartImageFileName);
    QFileInfo file;
    if (ProjectIsBinary && !BinaryProjectFile.empty() && BinaryProjectChartName == ChartFileName)
        file = QFileInfo(platform::QPath(BinaryProjectFile));
    else if (OwnsFile(ChartFileName, OwnFileRole::ChartPicture))
        file = chartFile;
    else if (!OpenChartImageFileName.isEmpty() && opened.absolutePath() == chartFile.absolutePath() &&
             opened.completeBaseName() == chartFile.completeBaseName())
        file = opened;
    const QString closed = " The chart shown before it was closed to make room for the command";
    if (file.fileName().isEmpty() || !file.isAbsolute() || !file.isFile())
        chartBeforeFile_ = closed + "; it had no file to open it again from.";
    else
        chartBeforeFile_ = closed + ": open it again from its file, " + platform::ShownName(file.fileName()) + ".";
}

void TPlanForm::ChartSavedFirst()
{
    // Saved before the command changed anything: a stop gives back the chart
    // as saved, and tells of the file it was saved to.
    if (!chartChange_)
        return;
    try {
        chartChange_->TakeChartAsItStands();
    } catch (const std::bad_alloc&) {
        // The chart as it was is put back, still marked changed: the next
        // command asks to save it again.
        return;
    }
    NoteChartBefore();
}

void TPlanForm::ConnectChartCommand(QAction* item, void (TPlanForm::*command)())
{
    connect(item, &QAction::triggered, this, [this, command] { RunChartCommand([this, command] { (this->*command)(); }); });
}

void TPlanForm::ShowChartPutBack(bool keyKept, const QString& title)
{
    ChartArriving = false;
    MessagesAfterLayout.clear();
    // Nothing is told of the chart the command was stopped making: a key
    // with more colours than symbols was its key, not the one put back, whose
    // own shortage, if it has one, was told when it came.
    SymbolShortageToTell = false;
    WarnedSymbolCount = NumberofSymbols < int32_t(UsedThreads.size()) ? NumberofSymbols : -1;
    ChartPictureBox->PictureChanged();
    if (!title.isEmpty())
        setWindowTitle(title);
    else if (ChartFileName.empty())
        setWindowTitle(platform::ApplicationTitle());   // as before any chart
    else
        ShowChartNameInTitle();
    HeightLabel->setText(QString::number(ChartPicture().Height()) + " Pixels");
    WidthLabel->setText(QString::number(ChartPicture().Width()) + " Pixels");
    ShowStitchingDataInControls();
    if (!keyKept) {
        // The key counted again runs to its end: a second Cancel would
        // leave the chart put back without its key. It asks and tells
        // nothing: the chart put back is the one the user had, its
        // conversion declined and its unknown colours told when it came (a
        // pasted picture's conversion offered again here stood in for the
        // command that was stopped).
        const platform::UncancellableWork whole;
        const QScopedValueRollback declined(ConversionDeclined, true);
        const QScopedValueRollback quiet(chartPutBack_, true);
        AfterPictureChanged();
        return;
    }
    ShowKeyList();
    UpdateFinishedSize();
    AfterKeyChanged();
}

void TPlanForm::ShowNoChart()
{
    ResetChartState();
    ChartArriving = false;
    ChartPicture() = platform::Bitmap();
    std::vector<DMCColourData>().swap(UsedThreads);
    std::vector<BlendXRef>().swap(KeyXRef);
    BackStitches.clear();
    ChartFileName.clear();
    PageIndexPictureBox->Picture = platform::Bitmap();
    PageIndexPictureBox->PictureChanged();
    ChartPictureBox->PictureChanged();
    setWindowTitle(platform::ApplicationTitle());
    HeightLabel->setText("0 Pixels");
    WidthLabel->setText("0 Pixels");
    FinishedHeightLabel->clear();
    FinishedWidthLabel->clear();
    PageCountLabel->setText("# Pages");
    ShowKeyList();
    SymbolStrip->SetCells(SymbolStripCells());
    ShowChartMiniature();
    // The chart's commands are greyed again, as in a window that has had none.
    for (QWidget* w : std::initializer_list<QWidget*>{PrintPagesCaption, PageCountLabel, SymbolsPerPageLabel,
                                                      PageNumber, UseAnchor, PrintColour})
        w->setEnabled(false);
    for (QAction* item : {CopyPlanSheetXRef1, PrintWholeChartDocument1, SavePDFFile1, SetPageMargins1, CropImage1,
                          ChangeChartImageSize1, ColourReduction1, MergeSubstituteColours1, OpenFabricPicture1,
                          BackStitch1, ImageEditor1, SaveChartImageAsItem, SaveProjectFile1, TransparencyBackStitch1,
                          ReverttoOriginalImage1, SetChartSymbolsItem, CopyHighResImage1, PasteHighResImage1})
        item->setEnabled(false);
    // Laid out as a window that has had no chart: its page index and its
    // groups where such a window has them, nothing left of the chart's
    // width or height to scroll over.
    GrownToChart = QSize();
    try {
        LayoutChartSheetXRef();
    } catch (const std::exception&) {
        // The empty index drawn at the next layout; the groups meanwhile
        // beside no chart.
        ChartPictureBox->move(0, 0);
        PlaceBesideChart(true);
        FormResize();
    }
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
}

void TPlanForm::AfterPictureChanged()
{
    BuildUsedThreadList();
    // The new key is ordered as an opened chart's key is, by what each entry
    // takes with its back stitches: a resize or an edit keeps the reference
    // numbers that the back stitches decided.
    AddBackStitchLengths();
    OrderKey();
    ShowKeyList();
    AfterKeyChanged();
    platform::SetBusy(false);
}

void TPlanForm::AfterStitchesChanged()
{
    RecountStitches();
    AfterCountsChanged();
}

void TPlanForm::ShowChartNameInTitle()
{
    setWindowTitle(platform::LeftToRightTitle(QFileInfo(platform::QPath(ChartFileName)).fileName()));
}

QString TPlanForm::TitleAsName() const
{
    return platform::NameOfLeftToRightTitle(windowTitle());
}

void TPlanForm::AfterCountsChanged()
{
    AddBackStitchLengths();
    NumberKeyEntries();
    ShowKeyList();
    AfterKeyChanged();
    platform::SetBusy(false);
}

void TPlanForm::AfterKeyChanged()
{
    RedrawSymbolStrip();
    AfterLayoutChanged();
    TellAfterLayout();
}

void TPlanForm::TellAfterLayout()
{
    if (chartPutBack_) {
        MessagesAfterLayout.clear();
        return;
    }
    if ((!SymbolShortageToTell || chartChanging_) && MessagesAfterLayout.empty())
        return;
    ShowLaidOut();
    const std::vector<MessageAfterLayout> messages = std::exchange(MessagesAfterLayout, {});
    for (const MessageAfterLayout& message : messages)
        platform::MessageBox(message.Text, message.Caption, message.Flags);
    if (SymbolShortageToTell && !chartChanging_) {
        SymbolShortageToTell = false;
        WarnOfTooManyColours(NumberofSymbols);
    }
}

void TPlanForm::ShowLaidOut(bool paintNow)
{
    // Laid out for a message, the chart shown is not changed.
    GrowToChart(chartFirst_);
    if (isVisible()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (paintNow)
            repaint();
        else
            update();
    }
}

void TPlanForm::GrowToChart(bool arrived)
{
    chartFirst_ = arrived;
    GrownToChart = QSize(ChartPicture().Width(), ChartPicture().Height());
    GrowToContent();
    KeepControlsInSight(true);
}

void TPlanForm::GrowToContent()
{
    if (!platform::GrowsToContent(this))
        return;
    keyTakesAll_ = true;
    FormResize();
    platform::GrowWindowToContent(this);
    keyTakesAll_ = false;
    // Where the screen had too little room, the key gives back what the
    // view cannot show.
    FormResize();
}

void TPlanForm::AfterLayoutChanged()
{
    UpdatePageLayout();
    // The captions the key and the pages wrote (the stitch count, the number
    // of pages) may now reach where the narrowed boxes moved their controls:
    // the boxes fit to them, also in a window the user sized, which does not
    // grow to its content.
    FormResize();
    // A new key (a conversion keeps the chart's size) may need more width
    // than the window has: it grows for it as for a new chart.
    if (QSize(ChartPicture().Width(), ChartPicture().Height()) != GrownToChart)
        GrowToChart();
    else if (keyLacking_ > 0 || keyDownLacking_ > 0)
        GrowToContent();
}
