#pragma once
// The main window: shows the chart document it holds for as long as the
// program runs (the chart picture, the key, the symbol strip, the fabric and
// stitch settings and the page layout) and carries the commands that change it.
// The chart's names (UsedThreads, Printout, ...) refer into the document.
#include "app/KeyListView.h"
#include "app/PictureBox.h"
#include "app/ResizeImage.h"
#include "chart/ChartDocument.h"
#include "chart/ChartProjectFiles.h"
#include "document/ChartChoices.h"
#include "document/PageGrid.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"
#include <QMainWindow>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ChartSettings;
namespace platform {
class LongWork;
}
class ConversionOwner;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPainter;
class QScrollArea;
class SymbolStripView;
class TPaletteListForm;
class TBackStitchListForm;
class TDMCListForm;
class TBlendListForm;
struct ColourTally;

class TPlanForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPlanForm(QWidget* parent = nullptr);
    ~TPlanForm() override;

    // ---- Lifecycle
    void FormCreate();
    void FormDestroy();
    // The chart forgets what belonged to the chart before; the window's
    // settings are read again.
    void ResetChartState();
    void About1Click();
    // The list windows the entry point creates with the main window.
    void SetListForms(TPaletteListForm* palette, TBackStitchListForm* backStitches, TDMCListForm* threads,
                      TBlendListForm* blends);

    // ---- Range, symbols and settings
    void LoadThreadRange();
    // Makes range `index` the current range and loads it, where its file can
    // be read; else tells the user why and keeps the range in use (false).
    bool TakeThreadRange(int32_t index);
    int32_t RangeLoads = 0;   // how often the range was read: the start reads it once
    void LoadSymbolToGlyphXRef();
    // Draws the key's symbols and colours for the current cell size; the
    // pages follow only through AfterKeyChanged.
    void RedrawSymbolStrip();
    // The number of symbols the key was last found short of, -1 when it was not.
    int32_t WarnedSymbolCount = -1;
    // The key outgrew the symbols: told once the refresh has laid the window out.
    bool SymbolShortageToTell = false;
    // A chart is arriving: until its own key is built and the window laid out
    // for it, the key shown may be the previous chart's, and no shortage of
    // symbols is judged.
    bool ChartArriving = false;
    // Key builds finished: by it a build knows that a conversion it offered
    // was accepted and the converted chart's key built and judged inside it.
    uint64_t KeysBuilt = 0;
    // A message of the key build, shown once the refresh has laid the window
    // out for the chart, so that it never stands over a half-placed window.
    struct MessageAfterLayout {
        QString Text, Caption;
        unsigned Flags = 0;
    };
    std::vector<MessageAfterLayout> MessagesAfterLayout;
    // At start-up (`reportDamage`) a settings file whose values could not
    // all be used is reported once, naming the settings that have their defaults.
    void LoadSettings(bool reportDamage = false);
    // Takes the settings into the window and the chart; with `before`, only
    // those that differ from it, so that the chart keeps its own where the
    // user left a default as it was.
    void TakeSettings(const ChartSettings& settings, const ChartSettings* before);

    // ---- Layout
    void FormResize();
    // Scrolls the window, where it is smaller than the chart and its
    // controls, so that the controls stand whole in sight, across and down;
    // across, where the chart and its page index fit the view but the
    // controls cannot stand whole beside them, the chart shows from the
    // view's left edge instead: as it is laid out (`chartLaidOut`) where the
    // controls are wider than the view, and as long as `chartFirst_` holds
    // where they are not.
    void KeepControlsInSight(bool chartLaidOut = false);
    // The page index under the chart and the groups right of both: the chart
    // never lies under the groups, whose backgrounds let it show through.
    // `exactly` sets the groups' edge there; else they only move right where
    // a picture reaches them.
    void PlaceBesideChart(bool exactly);
    // Moves the controls beside the colour count, the page counts and the
    // symbol list's caption a gap away from them, as the texts grow.
    void KeepCaptionsApart();
    void FinishedSizeChoiceChange();
    void FileMenuPopup();
    static double RoundHalfUp(double value);
    static double RoundToDigits(int32_t digits, double value);

    // ---- Fabric and stitch settings
    void ReadStitchingDataFromControls();
    void ShowStitchingDataInControls();
    void ThreadNumberComboBoxChange();
    void ThreadNumberComboBoxDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);

    // ---- Opening and pasting
    void OpenChartImageClick();
    // Opens OpenChartImageFileName (a picture, or a text project and the
    // picture beside it); false where nothing was opened (refused, failed,
    // declined or cancelled), the chart as it was.
    bool OpenChartImage();
    void PasteChartImageClick();
    void EditMenuPopup();
    void CopyChartImageClick();
    void Exit1Click();
    void PrintSetup1Click();

    // ---- The used-thread key
    void BuildUsedThreadList();
    // The key a command replaces, taken aside to give back should it stop.
    void SetKeyAside();
    void BuildSolidThreadList();
    void BuildBlendThreadList();
    bool CountKeyColours(bool blends, std::optional<platform::LongWork>& work, std::vector<ColourTally>& tally);
    void UpdateFinishedSize();
    // The chart's miniature and its corner numbers.
    void ShowChartMiniature();
    void ReconcileBackStitchColours();
    void AddBackStitchLengths();
    // Numbers the key entries and groups those with the same equivalent thread.
    void NumberKeyEntries();
    void ShowKeyList();
    void BackgroundClick();
    int32_t ThreadIndexAtPixel(int32_t x, int32_t y) const;
    void RemoveZeroLengthBackStitches();
    void SortUsedThreads();
    bool MoveFabricToFront();
    // The key in its one order, whichever road built it: sorted by the sort
    // method over the entries' whole counts (back stitches included), the
    // fabric in front, numbered.
    void OrderKey();
    void ThreadSortMethodClick();

    // ---- Complexity
    complexityresult AnalyseComplexity();
    void StitchingComplexityMenuPopup();
    void StitchingComplexityClick(QAction* item);
    void ColourCountGraphClick();

    // ---- Commands that change the chart (StitchForm_Refresh.cpp)
    // Every command that changes the chart runs through here, as one change:
    // where it stops half way (the system refused memory, the user cancelled
    // long work) the chart is put back as it was before it (ChartChange), the
    // window shows it so, and a refusal is told with what it needed; the
    // session goes on. A command run inside another is part of that one.
    void RunChartCommand(const std::function<void()>& command);
    // `item` runs `command` through RunChartCommand.
    void ConnectChartCommand(QAction* item, void (TPlanForm::*command)());
    // The window shows the chart put back by a change that stopped, titled
    // `title` as it was (empty: by its file's name); the key is built again
    // where its copy was not kept.
    void ShowChartPutBack(bool keyKept, const QString& title);
    // The window as before any chart: a picture put back whose key the
    // system refused to build again is let go, rather than shown with
    // stitches of no thread.
    void ShowNoChart();

    // ---- Refreshes after a change (StitchForm_Refresh.cpp); every command
    // that changes the chart ends with the one that matches its change.
    // The chart picture changed: the key is built again from it.
    void AfterPictureChanged();
    // The picture's colours are those of the key, the stitches moved or the
    // back stitches changed: the key keeps its entries, recounted.
    void AfterStitchesChanged();
    // The key's stitch counts are new: back-stitch lengths, numbering, the list.
    void AfterCountsChanged();
    // The key's order, its symbols or the chart count changed: strip and pages.
    void AfterKeyChanged();
    // The paper, the printer or the margins changed: the pages and their
    // index; and where the chart now has another size than the window last
    // grew to (a chart of another size arrived, or this one was made larger
    // or smaller), the window grows to it.
    void AfterLayoutChanged();
    // The key build's messages, then a key longer than the symbols, are told
    // over the window laid out for the chart.
    void TellAfterLayout();
    // Before a dialog or message stands over the window: the window shows
    // the chart beside its controls, grown and (`paintNow`) drawn; else it is
    // drawn when the dialog's event loop runs, and the dialog does not wait
    // for a drawing of the whole window.
    void ShowLaidOut(bool paintNow = true);
    // A chart arrived or was edited: a window the user has not sized grows to
    // show it, and the controls beside it are in sight, the chart scrolled
    // where the window has no room for both; a chart that `arrived` from
    // outside (a project or picture opened, a picture pasted, File|New) shows
    // first where it fits the view without the controls beside it.
    void GrowToChart(bool arrived = false);
    // The size of the chart the window last grew to.
    QSize GrownToChart;
    // The window's title: the name of the chart's picture file.
    void ShowChartNameInTitle();
    // The window's title as the chart's own name, for print jobs.
    QString TitleAsName() const;

    // ---- Page layout and page index
    // The one place the printed cell is sized: from the chosen chart count,
    // measured in the layout's own font on the printer.
    void FixCellSize();
    void UpdatePageLayout();
    // "# Pages" and "# Symbols per page" of `grid`.
    void ShowPageCounts(const pagegrid& grid);
    pagegrid GetPageGrid();
    void PageLayoutChoiceChange();
    void LayoutChartSheetXRef();
    // The page index of `grid`: the window's own, or the pages a document
    // dialog lists while it is open.
    void LayoutChartSheetXRef(const pagegrid& grid);
    void CopyPageIndexClick();
    // The chart sheet cross-reference as a picture of its own pixels.
    platform::Bitmap ChartSheetXRefPicture();
    void SavePageIndexClick();

    // ---- List dump
    void DebugLists1Click();

    // Conversion and fabric commands
    void CreateConversionAndFabricMenus();
    void ColourReduction1Click();
    void ReverttoOriginalImage1Click();
    // Whether the original picture fits back as the chart beside what the
    // chart keeps (its page index and key built again); tells the user why
    // not when it does not.
    bool OriginalFitsBack();
    // The key build's range test: whether the picture holds colours of
    // neither the range, its blends (in the blend build) nor the chosen
    // fabric, and no conversion was declined for it.
    bool ConversionCalledFor(bool blendVariant, const std::vector<ColourTally>& tally) const;
    // Where the test calls for it, runs the conversion command. Returns true
    // when the conversion changed the blend mode, so the other build variant
    // takes over; else the caller counts the picture's colours again.
    // `tally`, the picture's colour tally, is given up for the dialog's room.
    bool ConvertUnknownColours(bool blendVariant, std::vector<ColourTally>& tally);
    // Opening's test of a new picture: converts it unless its first top-row
    // pixels (up to four) are all thread or blend colours.
    // True when the conversion dialog was shown and the user cancelled it.
    bool ConvertNewPicture();
    // Set while an opened picture's conversion was cancelled: the key is then
    // built from the picture as it is, without offering the dialog again.
    bool ConversionDeclined = false;
    void SelectFabricColour1Click();
    void FabricColourMenuPopup();
    void AutoFabricColourClick();
    void ReloadBackgroundFabricDefinitions1Click();
    void OpenFabricPicture1Click();
    QMenu* FabricColour = nullptr;
    QAction *AutoFabricColour = nullptr, *AutoFabricColourSeparator = nullptr, *SelectFabricColour1 = nullptr;
    QAction* ReloadBackgroundFabricDefinitions1 = nullptr;

    // ---- The chart
    // The chart this window shows and changes; the names below refer into it.
    ChartDocument& Chart() { return *chart_; }
    const ChartDocument& Chart() const { return *chart_; }
    // The window's choices that the chart's documents read.
    ChartChoices Choices() const;
    // The choices a project file keeps: "Simple Key on Each Page" as the user
    // chose it, also while the margins leave the key no room.
    ChartChoices ProjectChoices() const;
    // The choices the PDF document is laid out with: the simple key as the
    // user chose it, shown where the PDF paper has room for it, whatever room
    // the printer's paper leaves (which the box shows while a document dialog
    // tries a definition).
    ChartChoices PDFChoices() const;

private:
    // Made before the names that refer into it.
    std::unique_ptr<ChartDocument> chart_ = std::make_unique<ChartDocument>();

public:
    platform::Bitmap& ChartPicture() { return chart_->ChartPicture; }
    const platform::Bitmap& ChartPicture() const { return chart_->ChartPicture; }
    // A chart is there to save, edit and copy: any the program makes, one
    // stitch high or wide too.
    bool HasChart() const { return !chart_->ChartPicture.Empty(); }
    EditorLists& Lists() { return chart_->EditorObjects; }
    const EditorLists& Lists() const { return chart_->EditorObjects; }
    ThreadCatalogue& Catalogue = chart_->Catalogue;
    std::vector<DMCColourData>& UsedThreads = chart_->UsedThreads;
    std::vector<BlendXRef>& KeyXRef = chart_->KeyXRef;
    std::vector<BackStitchData>& BackStitches = chart_->BackStitches;
    std::vector<frenchknotitem>& FrenchKnots = chart_->FrenchKnots;
    std::vector<symboltoglyphxref>& SymbolMap = chart_->SymbolMap;
    int32_t& NumberofSymbols = chart_->NumberofSymbols;
    bool& ChartSymbols = chart_->ChartSymbols;
    bool& UserSelectsFabricColour = chart_->UserSelectsFabricColour;
    bool& FabricListLoaded = chart_->FabricListLoaded;
    stitchingdata& Stitching = chart_->Stitching;
    printout& Printout = chart_->Printout;
    printout& PagePrintout = chart_->PagePrintout;
    PageTables& DocumentPageTables = chart_->DocumentPageTables;
    threadconvsettings& ConversionSettings = chart_->ConversionSettings;
    pagesizedata& PDFPage = chart_->PDFPage;
    originalimagefile& OriginalImage = chart_->OriginalImage;
    platform::Bitmap& HighResPicture = chart_->HighResPicture;
    platform::Bitmap& OriginalPicture = chart_->OriginalPicture;
    PictureFrame& OriginalFrame = chart_->OriginalFrame;
    platform::Bitmap& FabricPictureImage = chart_->FabricPictureImage;
    platform::Bitmap& EditorBaseImage = chart_->EditorBaseImage;
    platform::Bitmap& EditorBaseImageOriginal = chart_->EditorBaseImageOriginal;
    std::string& ChartFileName = chart_->ChartFileName;
    std::string& BinaryProjectFile = chart_->BinaryProjectFile;
    std::string& BinaryProjectChartName = chart_->BinaryProjectChartName;
    std::vector<OwnFile>& OwnFiles = chart_->OwnFiles;
    int32_t& CellSize = chart_->CellSize;
    bool& FabricInKey = chart_->FabricInKey;
    bool& BackStitchPageMode = chart_->BackStitchPageMode;
    bool& ProjectModified = chart_->ProjectModified;
    bool& ChartModified = chart_->ChartModified;
    bool& CheckNewImage = chart_->CheckNewImage;
    bool& ProjectIsBinary = chart_->ProjectIsBinary;
    int32_t& CropOffsetX = chart_->CropOffsetX;
    int32_t& CropOffsetY = chart_->CropOffsetY;
    int32_t& SortMethod = chart_->SortMethod;
    int32_t& Complexity = chart_->Complexity;
    bool& OverrideComplexity = chart_->OverrideComplexity;
    bool& MockupFullSize = chart_->MockupFullSize;
    int32_t& EditorForeColour = chart_->EditorForeColour;
    int32_t& EditorBackColour = chart_->EditorBackColour;
    bool& EditorColoursUnset = chart_->EditorColoursUnset;
    bool& EditorFillDiagonals = chart_->EditorFillDiagonals;
    int32_t& EditorRulerUnits = chart_->EditorRulerUnits;
    std::vector<int32_t>& ComplexityHistogram = chart_->ComplexityHistogram;
    int32_t& ComplexitySamples = chart_->ComplexitySamples;

    // ---- Program settings
    bool OpeningWizard = true;
    bool SystemDialogues = false;

    // The picture open dialog; its file name is what Open Chart Image opens.
    platform::FileDialogOptions OpenChartImageDialog;
    QString OpenChartImageFileName;
    // Open High Res. Image's own dialog and the file it opened last: the
    // high-resolution picture is not the chart's, and its folder is often another.
    platform::FileDialogOptions OpenHighResDialog;
    QString OpenHighResFileName;

    // ---- Image commands, default settings, swatches, wizard and help
    void InstallImageCommands();
    void InstallHelpCommands();
    void New1Click();
    void DefaultSettings1Click();
    void CropImage1Click();
    void ChangeChartImageSize1Click();
    void ImageInfoMenuPopup();
    void ImageDetailsClick(QAction* item);
    // A swatch picture of kind 0 (fabric colours), 1 (range threads) or 2 (blends).
    void DrawSwatch(platform::Bitmap& picture, int32_t kind);
    void SaveSwatch(QAction* item);
    void CopySwatch(QAction* item);
    void PageIndexPictureBoxMouseUp(Qt::MouseButton button, int x, int y);
    void ChartPictureBoxContextPopup();
    void PageIndexPictureBoxContextPopup();
    void TechnicalSupportClick();
    // The first activation of the window: the opening wizard, once per run.
    void FormActivate();
    // Opens the help page of a help context number; always false.
    bool FormHelp(int32_t context);
    void HelpContentsClick();
    void QuickStartTutorial1Click();
    QMenu *SaveSwatchMenu = nullptr, *CopySwatchMenu = nullptr;
    QAction *SaveBackgroundFabricSwatch1 = nullptr, *SaveThreadSwatch1 = nullptr, *SaveBlendedThreadSwatch1 = nullptr;
    QAction *CopyBackgroundFabricSwatch1 = nullptr, *CopyThreadSwatch1 = nullptr, *CopyBlendedThreadSwatch1 = nullptr;
    QAction *ImageDetails1 = nullptr, *ImageThreadDetails1 = nullptr, *ColourCountDetailsItem = nullptr;
    QAction *DefaultSettings1 = nullptr, *HelpContents = nullptr, *QuickStartTutorial1 = nullptr,
            *TechnicalSupportItem = nullptr;
    bool FormActivateAttached = true;   // the wizard has not run yet

    // ---- Symbols
    void InstallSymbolsCommands();
    void SetChartSymbolsClick();
    void SetDefaultSymbolsClick();
    void AddSymbols1Click();
    void DeleteSymbols1Click();
    // Writes SymbolMap to the symbol map file. When the file cannot be
    // written, shows an "Error" box naming it and returns false.
    bool SaveSymbolToGlyphXRef();
    QMenu* ManageSymbolsMenu = nullptr;
    QAction *SetDefaultSymbolsItem = nullptr, *AddSymbols1 = nullptr, *DeleteSymbols1 = nullptr;

    // ---- Floss ranges
    void InstallRangeCommands();
    void FlossTypeClick();
    void ChooseRangeMenuPopup();
    void OpenFlossRange(QAction* item);
    void AddFlossRange1Click();
    void DeleteRange1Click();
    void FromScratch1Click();
    void EditARange1Click();
    void CopyARange1Click();
    // Reads the registered range paths again from the settings file; the
    // current range stays.
    void ReadRangeFiles();
    // The program's own open dialogue, owned by `owner`: shows it with this
    // caption and filter (in `folder` when given) and gives the chosen file
    // when it exists.
    bool OpenWithOwnDialogue(QWidget* owner, const QString& caption, const QString& filter, const QString& folder,
                             QString& fileName);
    QMenu *FlossType = nullptr, *ChooseRangeMenu = nullptr, *CreateRangeMenu = nullptr;
    QAction *DMC1 = nullptr, *DMCMonochromeFloss1 = nullptr, *AnchorFloss1 = nullptr, *AddFlossRange1 = nullptr;
    QAction *DeleteRange1 = nullptr, *FromScratch1 = nullptr, *CopyARange1 = nullptr, *EditRangeColours1 = nullptr;
    // The system open dialog for range files.
    platform::FileDialogOptions OpenRangeDialog;
    QString OpenRangeFileName;

    // ---- Project files
    void InstallProjectCommands();
    void OpenProjectFileClick();
    // Both true when the chart was saved. `agreed`: the files the save
    // dialog already asked about replacing; `command`: the title of the
    // writing's progress window.
    bool SaveChartImageAsClick();
    bool SaveChartProject(const std::string& fileName, const QStringList& agreed, const QString& command);
    // The files besides `chosen` that a save of the chart's text project
    // under that name writes (its chart picture when `chartPicture`, its
    // project, high-resolution and editor pictures) and that are not yet the
    // chart's own: the save dialog asks about them with the chosen file.
    QStringList ChartProjectCompanions(const QString& chosen, bool chartPicture) const;
    // True when `path` was written for this chart, or opened as its own, as
    // a file of `role`.
    bool OwnsFile(const std::string& path, OwnFileRole role) const;
    // Counts `path` as the chart's own file of `role`, and of no other: it
    // holds what that save wrote.
    void Own(const std::string& path, OwnFileRole role);
    // The name a save dialog proposes, with the extension `ext`: the chart's
    // own file of that kind while it has one, else one after the chart's name
    // under which none of its files would replace an existing file.
    std::string ProposedSaveName(const char* ext) const;
    // The name Save High Res. Image proposes: the picture's file while it is
    // the chart's own, else one after the chart's name that is no existing file.
    std::string ProposedHighResName() const;
    // The folder of the chart's file; with none, of the picture last opened,
    // else of the file last opened in the program's own dialogue; empty when
    // the program has used none.
    QString ChartFolder() const;
    // `stem` + `ext`, or, when that is an existing file not the chart's own
    // file of `role`, `stem` + " 2" + `ext`, " 3", ... the first that is not.
    std::string ProposedFreeName(const std::string& stem, const char* ext, OwnFileRole role) const;
    // A save dialog for this chart's files of `roles`: it replaces the
    // chart's own files of those roles without asking, and asks about any other.
    platform::FileDialogOptions ChartSaveDialog(std::initializer_list<OwnFileRole> roles) const;
    // What a file among those a save of the chart picture `chartFile` writes holds.
    OwnFileRole RoleWritten(const QString& path, const std::string& chartFile) const;
    // Before `files` are written for the chart picture `chartFile`: existing
    // files that are not the chart's own file of the role they are written
    // in, and not among those `agreed` to in the save dialog, are named in one
    // question. False when the user does not want them replaced.
    bool ConfirmReplacing(const std::vector<platform::FileContents>& files, const std::string& chartFile,
                          const QStringList& agreed) const;
    // Writes `files` for the chart picture `chartFile` together and counts
    // them as the chart's own; false (after telling the user) when they
    // could not be written.
    bool WriteChartFiles(const std::vector<platform::FileContents>& files, const std::string& chartFile);
    void SaveProjectDataClick();
    // Where a text save of the chart picture `chartFile` writes the
    // high-resolution picture: under the chart's own name made with `suffix`,
    // or nothing when there is none or it already lies under one of the
    // chart's own names. `keepPastedName`: a picture still named "Pasted
    // Picture.bmp" goes beside the chart under that name.
    std::string HighResFileToWrite(const std::string& chartFile, const char* suffix, bool keepPastedName) const;
    // Reads the text project file beside the chart picture `chartPath`, when
    // there is one, changing nothing of the chart. The pictures it names share
    // one memory budget with the chart of `chartSize`; `chartRead`, when
    // given, is the picture just read from `chartPath`, which a picture of
    // the same bytes shares when it was read whole. False (after telling the user) when it cannot
    // be read. A text beside the picture that does not read as a project is
    // the user's own, not the picture's project: it is left alone (no
    // project) unless the user opened it as the project (`opened`), when it
    // cannot be read.
    bool ReadProjectData(const std::string& chartPath, const platform::Bitmap* chartRead, QSize chartSize,
                         std::optional<StagedProject>& staged, bool opened);
    void ApplyProjectData(StagedProject&& staged);
    // True when the project was saved.
    bool SaveBinaryProjectClick();
    // False (after telling the user) when the file could not be written.
    bool WriteBinaryProject(const std::string& fileName);
    // False (after telling the user) when the file could not be read; the
    // chart is then unchanged.
    bool ReadBinaryProject(const std::string& fileName);
    // The image editor's Save Project: `importEditorResult` takes the editor's
    // work into the main window as its Accept does, then Save Project File
    // runs, unless the work was refused (the import said why).
    void SaveProjectFromImageEditor(const std::function<bool()>& importEditorResult);
    // The picture dialogue of Open Chart Image: true when a picture was
    // chosen (its fabric colour and range are then taken over).
    bool OpenImageWithOwnDialogue();
    // The save prompt of closing: false keeps the window open.
    bool FormCloseQuery();
    // Asked before a command replaces the chart (open, new, paste, the
    // opening wizard's choices) and when the window closes: the question of
    // saving unsaved changes. True when the command may go on: nothing was
    // changed, the user chose No, or the changes were saved. False (Cancel, or
    // a save that failed) leaves everything as it was.
    bool SaveChangesFirst();
    // The close prompt's save of a chart that has a file of its own: the
    // picture (when `chartToo`), its high-resolution picture and its project.
    bool SaveOwnChartFiles(bool chartToo);

protected:
    void closeEvent(QCloseEvent* event) override;

public:
    // The size of a mock-up picture drawn for a page of `page` pixels that the
    // picture budget leaves room for.
    QSize MockupPictureRoom(QSize page) const;
    // ---- Merge
    // "Merge/Substitute Colours": the merge dialog on copies of the picture and
    // the key; on OK its picture becomes the chart and every operation a pencil object.
    void InstallMergeCommands();
    void MergeSubstituteColours1Click();

    // ---- Printing
    void InstallPrintCommands();
    void PrintWholeChartDocument1Click();
    void SetPageMargins1Click();
    // The PDF definition dialog on copies of the definition, the PDF paper,
    // the stitching settings and the full-size choice; stores them back and
    // returns true after Save, and the dialog's page choice in `selectedPage`.
    bool DefinePDFDocument(int& selectedPage);
    // The page grid of the printer for a definition; GetPageGrid uses Printout.
    pagegrid PageGridFor(const printout& definition);
    // The same with how the definition's margins sit on the printer's paper.
    PageGridResult PrinterLayout(const printout& definition);
    // The definition with the margins the printer's pages are laid out with:
    // margins that leave too little of the paper give way; the stored
    // definition keeps what the user chose.
    printout PrinterPagesDefinition(const printout& definition);
    // Why the definition's margins leave too little of the printer's paper
    // for a readable page; empty when they leave enough, and when the paper
    // without margins has too little room (SmallPagesProblem tells of that).
    QString PrinterMarginProblem(const printout& definition);
    // The same for the printer's paper and the PDF paper, one after the other.
    QString MarginProblems(const printout& definition, const pagesizedata& pdfPaper);
    // The PDF document's page grid on a paper with how the definition's
    // margins sit on it.
    PageGridResult PDFLayout(const printout& definition, const pagesizedata& paper);
    // Why the printer's pages hold too little of the chart to read, even
    // without margins, with the margins they are then laid out with where
    // those set gave way; empty when they hold enough.
    QString SmallPagesProblem(const printout& definition);
    // The same of the PDF document's pages on its paper.
    QString SmallPagesProblem(const printout& definition, const pagesizedata& pdfPaper);
    // What the printer's paper and, with `withPDFPaper`, the PDF paper leave
    // of the definition's pages, one after the other: pages too small to read
    // and margins that give way; empty when every page has its room.
    QString PageRoomProblems(const printout& definition, bool withPDFPaper);
    // Tells the user, under `caption` and in one message, of PageRoomProblems
    // of Printout: run where a paper, the margins or the chart count change.
    void CheckPageRoom(const QString& caption, bool withPDFPaper);
    // Tells the user, under `caption`, of margins of Printout that give way
    // on the printer's paper or the PDF's: run where the document dialogs
    // open and where printing or saving a PDF starts.
    void CheckMarginRoom(const QString& caption);
    // The chart count was chosen: tells the user of the printer's pages and
    // the PDF's it leaves too small to read, and of margins it makes give way.
    void ChartCountChosen();
    pagegrid GetDocumentPageGrid();
    // Sets "Simple Key on Each Page" as a file or the settings choose it: the
    // box shows the choice while the key has room on the page.
    void ChooseSimpleKey(bool on);

    // ---- PDF
    // "Save PDF File": the PDF definition dialog, the file name, then the
    // chart document written as a PDF file and opened in the desktop's viewer.
    void InstallPDFCommands();
    void SavePDFFile1Click();
    // Reports a file that cannot be created or completed itself. Writes
    // chart page `selectedPage` of the PDF's page grid only, or all for 0.
    void WritePDFDocument(const QString& fileName, int selectedPage);
    // The page grid of the PDF document for a definition and its paper.
    pagegrid LayoutPDFPages(const printout& definition, const pagesizedata& paper);
    // The definition with the margins the PDF pages are laid out with on the paper.
    printout PDFPagesDefinition(const printout& definition, const pagesizedata& paper);
    platform::FileDialogOptions SavePDFDialog;   // the PDF file's save dialog

    // ---- Back stitches and the high-resolution picture
    // The back-stitch editor and the back stitches over the high-resolution
    // picture get copies of the chart and give back what changed on OK.
    void InstallBackStitchCommands();
    void BackStitch1Click();
    void TransparencyBackStitch1Click();
    void OpenImage1Click();
    void SaveHighResImage1Click();
    void CopyHighResImage1Click();
    void PasteHighResImage1Click();
    // The picture on the clipboard taken beside the chart, to be held
    // `copies` times by the window that takes it: read within the limits of
    // an opened picture, asked an opened picture's size questions, and kept
    // whole only within what the chart's pictures leave of the budget. Its
    // colours are not merged: it is converted or kept beside the chart, not
    // keyed. False when it is refused (having said why, after `failure`) or
    // the user cancels.
    // `use`: what the picture is kept as (the high-resolution picture, the
    // image editor's background image), which the size questions say.
    bool TakeClipboardPicture(const QString& failure, platform::Bitmap& picture, int copies,
                              LargePictureUse use = LargePictureUse::Chart);
    // The picture file `fileName` read beside the chart as TakeClipboardPicture
    // takes a pasted one: a large one decoded shrunk where its codec can, and
    // whole only when the user keeps it whole and it fits, its reading shown
    // with Cancel (WorkCancelled). Kept whole, it is counted against the room
    // the picture it replaces leaves (`replacedBytes`), which goes
    // (`letReplacedGo`, which says so in words the messages add) only where
    // the new one does not fit beside it.
    bool LoadPictureBeside(const QString& fileName, platform::Bitmap& picture, int copies,
                           int64_t replacedBytes = 0, const std::function<QString()>& letReplacedGo = {});
    // What letting the high-resolution picture go frees: nothing where
    // another of the chart's pictures shares its pixels.
    int64_t HighResPictureBytes() const;
    // Lets the high-resolution picture go, so that the one opened in its
    // place has its room: a stop after this leaves the chart without one.
    // Says so in a sentence the stop's message adds.
    QString LetHighResPictureGo();
    // "View High Res. Image": the picture alone in the preview window.
    void ViewHighResImage1Click();
    // Every key entry's count from the chart picture's stitches.
    void RecountStitches();
    // The key made again from a back-stitch window's current palette;
    // `warning` is shown for each entry no range thread names.
    void TakeBackPalette(const std::vector<ColourData>& palette, const QString& warning);
    // Enables the Edit and File items of this topic as the menus open.
    void BackStitchMenusOpen();

    // ---- Mock-up
    // "Full Size Mock-up Preview", also run by a left press on the chart picture.
    void InstallMockupCommands();
    void Preview1Click();
    void ChartPictureBoxMouseDown(Qt::MouseButton button);
    // The mock-up window for the chart. A chart whose full-size mock-up is
    // too large is told in a box only when the command was asked for
    // (`askedFor`); a press on the chart picture, which a user also makes to
    // bring the window forward, gets a passing tip at the pointer instead.
    void ShowChartMockup(bool askedFor);
    // The conversion dialog's mock-up of its converted picture, owned by
    // `dialog`; after OK a non-empty fabric picture of the window comes back
    // in `fabricPicture`.
    // The main window as owner of a conversion dialog opened elsewhere (the
    // image editor's Paste As Background Image): histogram and mock-up.
    std::unique_ptr<ConversionOwner> NewConversionOwner();
    void ShowConversionMockup(QWidget* dialog, const platform::Bitmap& chart,
                              const std::vector<BackStitchData>& backStitches, const stitchingdata& stitching,
                              bool userSelectsFabricColour, const DMCColourData& selectedFabric,
                              platform::Bitmap& fabricPicture);
    QAction *Preview1 = nullptr, *ViewHighResImage1 = nullptr;

    // ---- Image editor
    // "Image Editor": the editor on copies of the chart's state; Accept takes its result.
    void InstallEditorCommands();
    void ImageEditor1Click();
    // Takes the editor's baked picture, objects, back stitches and settings.
    // With `editorStaysOpen` (Save Project inside the editor) the editor's own
    // base picture and view stay as they are and a baked copy is taken.
    // Whole or not at all: where the system refuses memory on the way, the
    // chart is put back as it was, the editor's objects given back to it,
    // and the refusal raised.
    void ImportImageEditorResult(class TImageEditorForm& editor, bool editorStaysOpen = false);
    // The same, telling the user of a refusal (what it needs, and that the
    // editor keeps its work): false then.
    bool TakeImageEditorWork(class TImageEditorForm& editor, bool editorStaysOpen = false);

    // ---- Controls
    PictureBox *ChartPictureBox = nullptr, *ChartMiniatureBox = nullptr, *PageIndexPictureBox = nullptr;
    QGroupBox *ImageInformationGroup = nullptr, *PictureInformationGroup = nullptr, *ChartInformationGroup = nullptr;
    QLabel *HeightLabel = nullptr, *WidthLabel = nullptr, *ColourCountLabel = nullptr;
    QLabel *FinishedHeightLabel = nullptr, *FinishedWidthLabel = nullptr, *StitchTotalLabel = nullptr;
    QLabel *PrintPagesCaption = nullptr, *PageCountLabel = nullptr, *SymbolsPerPageLabel = nullptr;
    // Beside the chart's miniature (ChartMiniatureBox): its first and last column above
    // it, its first and last row left of it.
    QLabel *MiniatureFirstColumnLabel = nullptr, *MiniatureLastColumnLabel = nullptr, *MiniatureFirstRowLabel = nullptr,
           *MiniatureLastRowLabel = nullptr;
    KeyListView* KeyList = nullptr;   // the key list
    QGroupBox* ThreadSortMethod = nullptr;
    QButtonGroup* ThreadSortButtons = nullptr;
    QComboBox *ThreadNumberComboBox = nullptr, *HolesComboBox = nullptr, *FabricCountComboBox = nullptr;
    QComboBox *FabricComboBox = nullptr, *StitchTypeComboBox = nullptr, *ChartCountComboBox = nullptr;
    QComboBox* PageNumber = nullptr;
    QCheckBox *Background = nullptr, *SimpleKey = nullptr, *MultiplesofTenCheckBox = nullptr;
    QCheckBox *PrintColour = nullptr, *UseAnchor = nullptr;
    SymbolStripView* SymbolStrip = nullptr;   // the symbol strip, drawn as it is shown
    QLabel* SymbolStripCaption = nullptr;   // "List of All Symbols Used in the Chart"
    QLabel *FabricCountCaption = nullptr, *StitchTypeCaption = nullptr;   // "count (tpi) ", "with a "

    // ---- Menus
    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *ImageInfoMenu = nullptr, *SettingsMenu = nullptr,
          *HelpMenu = nullptr;
    QMenu* StitchingComplexityMenu = nullptr;
    QAction *New1 = nullptr, *OpenChartImageItem = nullptr, *OpenProjectFileItem = nullptr,
            *SaveChartImageAsItem = nullptr, *SaveProjectData1 = nullptr;
    QAction *SaveProjectFile1 = nullptr, *OpenImage1 = nullptr, *SaveHighResImage1 = nullptr;
    QAction *SavePDFFile1 = nullptr, *PrintWholeChartDocument1 = nullptr, *PrintSetup1 = nullptr;
    QAction *SetPageMargins1 = nullptr, *OpenFabricPicture1 = nullptr, *Exit1 = nullptr;
    QAction *PrintImage1 = nullptr, *PrintKey = nullptr, *PrintChart = nullptr, *PrintFabricDetails1 = nullptr;
    QAction *PrintFronticePiece1 = nullptr, *PrintBackStitches1 = nullptr, *PrintPageStitchInfo = nullptr;
    QAction *CopyChartImageItem = nullptr, *PasteChartImageItem = nullptr, *ImageEditor1 = nullptr,
            *BackStitch1 = nullptr;
    QAction *TransparencyBackStitch1 = nullptr, *ColourReduction1 = nullptr, *MergeSubstituteColours1 = nullptr;
    QAction *CropImage1 = nullptr, *ChangeChartImageSize1 = nullptr, *DebugLists1 = nullptr;
    QAction *ReverttoOriginalImage1 = nullptr, *CopyPlanSheetXRef1 = nullptr, *CopyHighResImage1 = nullptr;
    QAction *PasteHighResImage1 = nullptr, *SetChartSymbolsItem = nullptr;
    QAction *LowComplexity1 = nullptr, *MediumComplexity1 = nullptr, *HighlyComplex1 = nullptr;
    QAction *AlmostImpossiblyComplex1 = nullptr, *ColourCountGraphItem = nullptr;
    QAction *About1 = nullptr;
    QAction *ChartPopupCopyItem = nullptr, *ChartPopupPasteItem = nullptr, *PageIndexCopyItem = nullptr,
            *PageIndexSaveItem = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set while a command runs through RunChartCommand, with its change.
    bool chartChanging_ = false;
    class ChartChange* chartChange_ = nullptr;
    // The chart the running command began with, as a stop tells of it: its
    // title, and where it opens again should the command close it ("" where
    // there was no chart). Taken as the command begins, and again where the
    // command saved it first.
    QString chartBeforeTitle_, chartBeforeFile_;
    void NoteChartBefore();
    // The chart the running command began with was saved as it asked first.
    void ChartSavedFirst();
    // Set while the chart a stopped command changed is shown put back.
    bool chartPutBack_ = false;
    // Set by a command that puts a chart the user asked for (a picture or a
    // project opened, a picture pasted) in place of the one shown, which the
    // user has let go (saved, or declined to save): a Cancel after that
    // chart was closed for the new one's room gives the command up whole.
    bool replacingChart_ = false;
    // Set while the fabric the user chose has the colour of stitches the
    // chart held as it was chosen: its cells are those stitches too.
    bool fabricSharesStitches_ = false;
    void CreateControls();
    void CreateMenus();
    void SetSortMethodButton(int index);
    void EnableChartCommands(bool pasted);
    void SetScrollRanges(int horizontal, int vertical);
    int SelectedNumber(const QComboBox* list, int fallback) const;
    // Installs a decoded picture as the chart picture, after the large-picture question.
    bool LoadChartPicture(const QString& fileName, platform::Bitmap& picture);
    // The questions a new chart picture (opened or pasted, named `name` in
    // them) of `size` is asked: shrunk to 1000 pixels a side or kept whole,
    // and, kept whole, within what a chart may take; then its colours within
    // the budget. When `reduced`, `picture` holds it already shrunk and
    // `loadWhole` reads it whole (given a size, decoded to that size
    // instead). False when the user cancels.
    // `shrinkAnswer`: the shrink question answered already (asked while the
    // picture was decoded).
    bool SettleNewPicture(const QString& name, platform::Bitmap& picture, QSize size, bool reduced,
                          const std::function<bool(QSize)>& loadWhole, std::optional<bool> shrinkAnswer = std::nullopt);
    // The most pixels a new chart picture may keep at its full size: kept
    // whole, it comes on top of all the memory account holds now, the chart
    // shown until now with its key and pictures among it (`replaced`, the
    // picture read so far, goes); the new chart then holds it twice.
    // `freed`: what the chart shown until now holds that goes before the
    // picture is read whole (ReplacedChartBytes).
    // Nor more than the process's own limit of address space leaves for it
    // and its page index: `bySystem`, where given, tells whether that limit
    // is what sets the most.
    static int64_t LargestWholePicture(const platform::Bitmap& replaced, int64_t freed = 0,
                                       bool* bySystem = nullptr);
    // What the chart a picture opened or pasted replaces holds (its pictures,
    // key, page index and editor's objects), where it is still kept to be
    // put back should the command stop; else 0.
    int64_t ReplacedChartBytes() const;
    // Closes the chart a picture opened or pasted replaces before the
    // picture is read whole, for its room: the user has let it go already
    // (saved, or No to saving). A stop after this leaves the window empty.
    void LetReplacedChartGo();
    // The size questions alone, for a picture that is converted or kept
    // beside the chart rather than keyed: one of more than `largestWhole`
    // pixels is kept only shrunk, offered at the largest size within them
    // (refused with the reason where not a pixel fits).
    // `use`: what the picture is kept as, which the questions say.
    // `bySystem`: the most is what the process's own limit of address space
    // leaves, not the budget, and the refusal of the full size says so.
    bool SettlePictureSize(const QString& name, platform::Bitmap& picture, QSize size, bool reduced,
                           const std::function<bool(QSize)>& loadWhole, int64_t largestWhole,
                           LargePictureUse use = LargePictureUse::Chart,
                           std::optional<bool> shrinkAnswer = std::nullopt, bool bySystem = false);
    // "Large Image Loaded" for a picture of `size`: whether the user lets it
    // be shrunk; none where the question was closed unanswered (the command
    // then stops). Its preview is what `preview` gives, asked again until it
    // gives a picture (one still being decoded).
    std::optional<bool> AskToShrink(QSize size, const std::function<const platform::Bitmap*()>& preview,
                                    LargePictureUse use = LargePictureUse::Chart);
    // A picture whose key would pass the budget has its neighbouring colours
    // merged: where `asking` names what the command does ("Open it"), after
    // the user agrees to do it so, else (empty) with a message. Every key is
    // built from a picture that passed here. The bits of red, green and blue
    // merged (0 when none need be), -1 when the user declines.
    // `heldBeside`: what is alive beside the chart picture, its page index
    // and its key, which the key's room leaves out.
    // `colours`, where given, receives how many colours the picture keeps.
    int KeepKeyWithinBudget(platform::Bitmap& picture, const QString& name, const QString& asking,
                            int64_t heldBeside = 0, int64_t* colours = nullptr);
    // The most pixels a new chart picture may have while the chart's own
    // pictures and page index are held: the new picture and its page index,
    // with `workingBytes` a pixel of what making it takes, come on top.
    int64_t LargestNewChartPixels(int64_t workingBytes) const;
    // What the pictures the chart holds take (each once, the page index as a copy of the chart).
    int64_t HeldPictureBytes() const;
    // The pictures the chart keeps beside its own picture, each with its size, for a refusal to name.
    QString PicturesKeptBesideChart() const;
    // How many structures of `bytesEach` fit in `room`, or in what the
    // process's own limit of address space leaves now where that is less.
    static int64_t LimitedByAddressSpace(int64_t room, int64_t bytesEach);
    // What the page index under the chart holds now.
    int64_t PageIndexBytes() const;
    // What the chart's picture alone holds: nothing where a picture kept
    // beside it (the original, the editor's, the fabric's) holds its pixels.
    int64_t ChartOwnPixelBytes() const;
    // What the memory account holds, and never less than the pictures.
    int64_t AccountHeldBytes() const;
    // The colour of the fabric the chart is stitched on: the fabric chosen,
    // else the key's fabric entry, else the range's first thread (white
    // without one). Area a command adds to the chart is this fabric.
    int32_t ChartFabricColour() const;


    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    TPaletteListForm* paletteList_ = nullptr;
    TBackStitchListForm* backStitchList_ = nullptr;
    TDMCListForm* dmcList_ = nullptr;
    TBlendListForm* blendList_ = nullptr;
    // "Simple Key on Each Page" as last chosen; margins or a font that leave
    // the key no room untick the box without changing the choice.
    bool simpleKeyChosen_ = true;
    // Widens the key and the symbol strip (and the boxes with them) into the
    // room the window's view has beside the boxes, as far as the key's lines
    // or the strip's cells need, and gives the width back as the view narrows.
    // A view narrower than the boxes as designed (a small screen, a large
    // font) narrows them further: the key and the strip give width, and the
    // controls at the boxes' right move left with them.
    void FitKeyToView();
    // How much narrower the boxes can yet become, their controls kept apart
    // (with the picture box's sentence folded, if asked).
    int BoxesCanNarrow(bool sentenceFolded = false) const;
    // The picture box's sentence ("…hole(s) on 14 count (tpi) aida / with a
    // full cross") carries its fabric to its second line, where even the
    // narrowed boxes lack the view's width, and takes it back where the
    // boxes have the width of its whole first line.
    void FoldPictureSentence(bool fold);
    // Where the sentence's first line would end, whole (in its box).
    int PictureSentenceEnd() const;
    bool pictureSentenceFolded_ = false;
    // The fabric's gaps, before its caption and between caption and list, as they stood unfolded.
    int fabricGap_ = 0, fabricCaptionGap_ = 0, fabricLineShift_ = 0;
    // How far the folded sentence's second line stands lower than the line
    // it took, what below it moved down with it, and how much the box grew
    // for them.
    int sentenceLowered_ = 0, sentenceBoxGrown_ = 0;
    std::vector<QWidget*> loweredBelowSentence_;
    // The width FitKeyToView added to the key (below zero: took from it).
    int keyWidened_ = 0;
    // What the key's lines or the strip's cells still lack of the width
    // FitKeyToView gave them.
    int keyLacking_ = 0;
    // Deepens the key (its box grows, the boxes below move down) into the
    // room the window's view has below the boxes, as far as its lines need,
    // and gives the height back as the view gets lower.
    void FitKeyDown();
    // The height FitKeyDown added to the key, and what its lines still lack.
    int keyDeepened_ = 0;
    int keyDownLacking_ = 0;
    bool deepeningKey_ = false;
    // While the window grows to what it holds, the key takes the whole width
    // and height its lines need, whatever room the view has yet.
    bool keyTakesAll_ = false;
    // A chart that has just arrived waits for its conversion with its key
    // empty; the key built once the dialog closes has a cell in the symbol
    // strip for each of its colours. The window grows for the chart as it
    // arrives as wide as it will for that key: the strip counts a cell for
    // each colour the picture holds (the key of the picture left as it is
    // lists each; a photograph's conversion, too, lists more than a screen
    // shows), counted only as far as the screen is wide. Nothing while no
    // key is awaited.
    int64_t awaitedStripWidth_ = 0;
    // The chart shown arrived from outside and neither the user has scrolled
    // across since nor an edit changed it: where it fits the view but the
    // controls cannot stand whole beside it, the view keeps it from its left
    // edge as the window grows or the controls change, and the user scrolls
    // across to the controls.
    bool chartFirst_ = false;
    // The page index was given up for the room of the conversion a new
    // picture calls for: the conversion dialog does not draw it again.
    bool pageIndexGivenUp_ = false;
    // A window the user has not sized grows to show its controls, and the
    // key's lines and the strip's cells whole, where the screen has room; the
    // key keeps only the width and height the view has for it then.
    void GrowToContent();
    // The simple key box's tip while the page has room for the key.
    static constexpr const char* SimpleKeyTip = "Switch off for more plan per page.";
    // What the page index picture was last drawn from, and the picture as it
    // was left. A large chart's index takes seconds to draw and every layout
    // step asks for it: drawn again only when the chart's pixels, its pages
    // (the paper, the margins and the count lay them out), or the screen's
    // scale change, or the picture was replaced (a binary project brings its own).
    struct PageIndexSource {
        qint64 Chart = 0;     // the chart picture's contents, as QImage::cacheKey names them
        pagegrid Grid;
        int Scale = 0;
        qint64 Picture = 0;   // the index picture drawn
        bool operator==(const PageIndexSource&) const = default;
    };
    std::optional<PageIndexSource> pageIndexDrawn_;
    // The grids the next conversion of a picture will search, read from
    // those a session before kept while the window waits for the picture
    // (the first conversion would wait for them); joined on the window's end.
    void ReadKeptGridsAhead();
    std::jthread keptGridsAhead_;
};
