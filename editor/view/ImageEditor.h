#pragma once
// "Image Editor": the modal window in which the user draws over a copy of the
// chart picture (one pixel per stitch). It holds the drawing model (objects,
// identifier index, undo log), the view (zoom, pan, display styles, grid,
// rulers), the thread and blend palettes with the drawing colours, and the
// settings of the stitch generators. The main window fills it, calls
// InitialiseEditor, shows it, and on OK takes the baked picture and the
// objects back.
#include "editor/view/EditorToolHost.h"
#include "editor/view/EditorWidgets.h"
#include "editor/view/ImageEditorOwner.h"
#include "editor/view/ObjectPainter.h"
#include "editor/view/StitchGenerator.h"
#include "editor/view/ViewGeometry.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include "editor/tools/EditorTools.h"
#include "editor/tools/MenuStates.h"
#include "threads/EnterColourOwner.h"
#include <QCursor>
#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QPointF>
#include <map>
#include <string>
#include <vector>

struct GridView;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QScrollArea;
class QScrollBar;
class QTimer;
class QToolButton;

class TImageEditorForm : public QDialog, public EditorServices, public EditorModel {
    Q_OBJECT
public:
    // `owner` may be null (no Save Project, no size dialog, no conversion dialog).
    TImageEditorForm(QWidget* parent, ImageEditorOwner* owner);
    ~TImageEditorForm() override;

    // ---- Hand-over and lifecycle
    void FormCreate();
    void FormDestroy();
    void SetFabricCount(int32_t count);
    void ShowBlendPalette(bool blends);
    void InitialiseEditor();
    void Exit1Click();        // "Accept and Exit"
    void Cancel1Click();      // "Cancel"
    // The Escape key: ends what is under way, else closes the window.
    void EscapePressed();
    // Every way of closing the editor comes here: the close box (or Escape)
    // with work not handed over offers to accept it, a library changed since
    // it was loaded or saved is offered for saving, and Cancel keeps the
    // editor open.
    void done(int result) override;
    void SaveProjectClick();  // "Save Project"
    // True when something was drawn or undone since the editor opened or its
    // work was last handed over (by the owner's Save Project).
    bool HasUnacceptedChanges() const;
    // The owner took the editor's work as it is now.
    void MarkChangesHandedOver();
    // Draws every visible object into BasePicture at zoom 1 and no pan.
    void BakeObjects();
    // BasePicture with every visible object drawn in as BakeObjects draws
    // them, leaving BasePicture, the objects and the view as they are.
    platform::Bitmap BakedPicture() const;
    // Frees the pictures the editor keeps for its own work (its view, the
    // pan picture, the base pictures kept for Undo) once its work is handed
    // back and it closes: what the owner builds next has their room.
    void FreeWorkingPictures();
    // BasePicture with every visible object drawn in, one pixel per stitch.
    platform::Bitmap ComposeAtStitchScale(bool withBase = true) const;
    int32_t HighestItemNumber() const;
    // The back stitches with every placed speciality stitch turned into back
    // stitches after them, as Accept hands them over.
    std::vector<BackStitchData> BackStitchesWithSpecialityStitches() const;
    void NAutoOutlineArea1Click();

    // ---- Document (besides the model's)
    bool PictureChanged = false;

    // ---- Palettes and colours
    std::vector<DMCColourData> StandardPalette;
    std::vector<DMCColourData> BlendPalette;
    bool UseBlends = false;
    threadconvsettings ConversionSettings;
    QString RangeTitle;   // the range's short title, before every thread number
    int32_t KeySortMethod = 0;
    stitchingdata Stitching;
    platform::Bitmap FabricPicture;
    int32_t StatusColourIndex = 0;
    bool StatusColourStandard = true;
    int32_t ReplaceFromColour = 0, ReplaceToColour = 0;

    // ---- View
    int32_t Zoom = 5;
    int32_t ActualSizeZoom = 7;
    int32_t FabricCount = 14;
    int32_t DisplayStyle = 0;
    bool ShowBackgroundImage = true;
    bool ShowGrid = true;
    bool ShowBlockLinks = true;
    int32_t RulerUnit = 0;
    bool GridEvery1 = false, GridEvery5 = false;
    int32_t SnapInterval = 0;
    bool ShowFabric = true;
    bool LayoutReady = true;
    platform::Bitmap PanPicture;
    int ScreenPixelsPerInch = 96;   // the screen's; tests pin it

    // ---- Tools: the tool mode, interaction state and tool settings live in
    // Tools; the window forwards its pointer, key and menu events to them.
    EditorToolHost ToolSurface{*this};
    EditorTools Tools{*this, *this, ToolSurface};
    bool SystemDialogues = false;
    void InstallToolCommands();
    // The menu states of one menu applied to its items (by object name, else caption).
    void ApplyMenuState(QMenu* menu, const MenuState& state);
    // The picture of a menu item by its number in the editor's image list:
    // the three line widths (36 to 38), the free-form shape filled (46) and
    // not (47); no picture for other numbers.
    static QIcon MenuPicture(int index);

    // ---- Libraries
    StitchLibraryStore StitchLibrary;
    BlockLibraryStore BlockLibraryFile;
    bool BlockLibraryModified = false;   // enables "Save Block Library"
    // The file last imported into either library: the next import opens in its folder.
    QString BlockImportDialogFileName;
    // The import's file, from the system dialog or the program's own.
    bool ChooseImportFile(const QString& caption, const QString& filter, QString& path);
    // Block library: the tool buttons and glyph after loading, the picker,
    // saving, and the commands that add, delete, export and import entries.
    void ShowLoadedBlockLibrary();
    void UpdateLibraryBlockButton();
    // The placing tools' cursors, built from the current library block and
    // stitch; each stays as it was while its current item is not found.
    QCursor LibraryBlockCursor{Qt::CrossCursor};
    QCursor SpecialityStitchCursor{Qt::CrossCursor};
    void MakeLibraryBlockCursor();
    void MakeSpecialityStitchCursor();
    void SelectBlockLibraryButtonClick();
    void SaveBlockLibrary1Click();
    void LinkLibraryBlocks1Click();
    void AddtoBlockLibrary1Click();
    void DeleteBlockfromLibrary1Click();
    void NExportLibraryBlocks1Click();
    void NExportAllBlocks1Click();
    void NImportBlockLibrary1Click();
    // Speciality-stitch library: the tool buttons after loading, saving,
    // creating an item from back stitches, export and import.
    bool StitchLibraryModified = false;   // enables "Save Speciality Stitch Library"
    void ShowLoadedStitchLibrary();
    void SaveSpecialityStitchLibrary1Click();
    // Asks whether to save the libraries changed since they were loaded or
    // saved, and saves them on Yes. False when the user cancels or a save fails.
    bool SaveLibrariesFirst();
    void CreateSpeciality1Click();
    // Placed copies of the deleted items become back stitches first.
    void DeleteSpecialityStitch1Click();
    void RestoreStitchLibrary(int32_t key) override;
    // "Use Default Stitch Colour" and "Explode into Back Stitches" of the
    // selected placed speciality stitches.
    void UseDefaultStitchColour1Click();
    void Explode1Click();
    void ExportSelectedStitches1Click();
    void ExportAllStitches1Click();
    void NImportStitchLibrary1Click();
    void InstallLibraryCommands();

    // ---- View geometry
    ViewGeometry Geometry() const;
    QPoint ViewToStitch(int vx, int vy, bool* off = nullptr) const { return Geometry().ViewToStitch(vx, vy, off); }
    QPointF ViewToStitchF(int vx, int vy, bool* off = nullptr) const { return Geometry().ViewToStitchF(vx, vy, off); }
    QPoint StitchToView(int x, int y, bool* off = nullptr) const { return Geometry().StitchToView(x, y, off); }
    QPoint StitchToViewF(double x, double y, bool* off = nullptr) const { return Geometry().StitchToViewF(x, y, off); }
    arearect StitchRectToView(const arearect& r) const { return Geometry().StitchRectToView(r); }
    void ZoomIn1Click();
    void ZoomOut1Click();
    void Zoom100Click();
    void ZoomMinimumSize1Click();
    void FormMouseWheelUp();
    void FormMouseWheelDown();
    void HorizontalScrollBarScroll();
    void VerticalScrollBarScroll();
    void PanImageButtonClick();
    void PanImage1Click();
    void UpdateScrollBars();
    void FormResize();

    // ---- Redraw (EditorServices::RedrawImage too)
    void RedrawImage() override;
    void DrawBackground();
    // `scale`: the image's pixels to a pixel of the view (2 on a finer screen).
    void DrawBackgroundOnCanvas(platform::Bitmap& target, int width, int height, int scale);
    // The grid lines over the view, and the back stitches and speciality stitches over them.
    void DrawGrid();
    void DrawObjects(platform::Bitmap& target, bool displayCanvas);
    void Squares1Click(int32_t style);
    void ShowGrid1Click();
    void ShowFabric1Click();
    void ShowBackgroundItemClick();
    void ShowBlockLinksItemClick();
    int ThreadPenWidth() const;
    PaintSettings ViewPaintSettings() const;

    // ---- Rulers, status bar and settings
    void DrawRulers();
    // As wide as the widest number the left ruler shows for the picture and units.
    int LeftRulerWidth() const;
    int TopRulerHeight() const;
    GridView RulerView() const;
    void SetStatus(int panel, const QString& text);   // panel 4 starts the prompt timer
    void ClearPrompt();
    void FormMouseMove();
    void ShowHintInStatusBar(const QString& hint);
    void RulerUnitItemClick(int32_t unit);
    void ShowGridLineEvery5Units1Click();
    void ShowGridLineEveryUnit1Click();
    void SetGridEvery1(bool on);
    void SetGridEvery5(bool on);
    void ChangeSnap(int32_t interval);
    void ViewMenuPopup();
    void RulerUnitsClick();
    void SnapInterval1Click();
    void FormKeyDown(int key);

    // ---- Help and hints
    static QString HelpPageFor(int32_t context);
    static QString WhatsThisAnchor(int32_t tag);
    bool FormHelp(int32_t context);
    void PointHelpClick(int32_t tag);
    void WhatsThisMenuPopup(const QWidget* clicked);
    void UndoButtonMouseMove();
    void EditMenuPopup();

    // ---- Stitch generation (EditorServices)
    void GenerateLineStitches(int index, int32_t id) override;
    void GeneratePolyLineStitches(int index, int32_t id) override;
    void GenerateFreeFormStitches(int index, int32_t id) override;
    void GenerateTextStitches(int index, int32_t id) override;
    void GenerateRectangleStitches(int index, int32_t id) override;
    void GenerateCircleStitches(int index, int32_t id) override;
    void RegenerateObject(int32_t kind);

    // ---- Nearest thread colour
    int32_t NearestStandardColour(int32_t colour) const;
    int32_t NearestStandardOrBlendColour(int32_t colour);

    // ---- Palettes and swatches
    void DrawPalettes();
    void SizePaletteColumn();
    void StandardPaletteMouseMove(Qt::MouseButtons buttons, int x, int y);
    void BlendPaletteMouseMove(Qt::MouseButtons buttons, int x, int y);
    void BlendColours1Click();
    void ForegroundMouseDown(bool foreground);
    void MarkUsedColours();
    void UpdateColourSwatches() override;
    void RepaintBackgroundSwatch() override;
    void MakeReplacementPencilObject();

    // ---- Clipboard
    void CopyChartImage1Click();
    void CopyStandardPaletteClick();
    void CopyBlendPaletteClick();
    void CopyDisplayedImage1Click();
    void CopyBackgroundImage1Click();
    void PasteAsBackgroundImage1Click();
    void PasteAsBlock1Click();

    // ---- Picture-level commands
    void CountColours1Click();
    void ChangeImageSize1Click();
    void Mockup1Click();
    void CollapseAllEditsintoOneBlock1Click();
    void MirrorWholeImage1Click(int32_t tag);

    // ---- Fabric colour and flood fill
    void FabricColourMouseDown(Qt::MouseButton button);
    void ChangeFabricColour1Click();
    void RegenerateFloodFill1Click();

    // ---- Tool state shared with the tools (EditorServices)
    void CancelCurrentOperation() override;
    void FinishCurrentOperation();
    void ReleaseToolButtons() override;
    void ApplyBlockTransform(int index, int32_t id) override;
    void SetBlockLink(int32_t id, bool linked, int32_t master) override;
    void ShowShapeFill(bool filled) override;
    void ShowLineWidth(int32_t width) override;
    void SetElasticBandStart(QPoint stitch) override;
    void SetViewCursor(const QString& name);

    // ---- Controls
    EditorImage *EditorPicture = nullptr, *StandardPalettePicture = nullptr, *BlendPalettePicture = nullptr,
                *TopRuler = nullptr, *LeftRuler = nullptr;
    QScrollBar *HorizontalScrollBar = nullptr, *VerticalScrollBar = nullptr;
    QWidget *PalettePanel = nullptr, *LeftRulerPanel = nullptr, *TopRulerPanel = nullptr,
            *PalettePanelContents = nullptr;
    QScrollArea* ToolPanel = nullptr;
    QLabel *StandardPaletteTitle = nullptr, *BlendPaletteTitle = nullptr;
    SwatchShape *Foreground = nullptr, *Background = nullptr, *FabricColour = nullptr;
    EditorStatusBar* StatusBar = nullptr;
    QMenuBar* MenuBar = nullptr;
    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *ViewMenu = nullptr, *DrawingToolsMenu = nullptr,
          *SettingsMenu = nullptr, *HelpMenu = nullptr, *PicturePopupMenu = nullptr, *WhatsThisMenu = nullptr;
    QMenu *DisplayStyleMenu = nullptr, *RulerUnitsMenu = nullptr, *SnapIntervalMenu = nullptr;
    QTimer *PromptTimer = nullptr, *UsedColoursTimer = nullptr;
    QComboBox* FontHeightComboBox = nullptr;
    QPlainTextEdit* HiddenMemo = nullptr;
    QAction *UndoItem = nullptr, *DeleteSelectedItem = nullptr, *EditSelectItem = nullptr, *EditDeselectItem = nullptr,
            *CopyBlendPalette1 = nullptr;
    QAction *PasteAsBackgroundImage1 = nullptr, *PasteAsBlock1 = nullptr;
    QAction *PanImage1 = nullptr, *BlendColours1 = nullptr, *ViewShowBackgroundItem = nullptr,
            *ViewShowBlockLinksItem = nullptr;
    QAction *ShowGrid1 = nullptr, *ShowFabric1 = nullptr, *ViewShowItem = nullptr, *ViewHideItem = nullptr,
            *ViewSelectItem = nullptr, *ViewDeselectItem = nullptr;
    QAction *ShowGridLineEvery5Units1 = nullptr, *ShowGridLineEveryUnit1 = nullptr;
    QAction *CollapseAllEditsintoOneBlock1 = nullptr;
    std::vector<QAction*> OrderItems;   // Bring to Front, Forward One, Back One, Send to Back and their separator
    std::vector<QAction*> SelectionItems;   // the Edit menu's items that need a selection
    std::map<QString, QToolButton*> ToolButtons;   // by name: "PixelEditButton", ...
    // A menu item by its name ("Undo1", "CopyChartImage1", ...); null when there is none.
    QAction* MenuItem(const QString& name) const;
    QToolButton* ToolButton(const QString& name) const;
    // The tool tip and the status bar's hint of a control.
    void SetHint(QWidget* widget, const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Answers the Enter Colour dialog without switching the editor into blend
    // mode: only a blend actually chosen does that.
    class ColourMatcher : public EnterColourOwner {
    public:
        explicit ColourMatcher(TImageEditorForm& form) : form_(form) {}
        std::optional<int32_t> NearestStandardColour(int32_t colour) override;
        std::optional<int32_t> NearestStandardOrBlendColour(int32_t colour) override;

    private:
        TImageEditorForm& form_;
    };

    void CreateControls();
    void CreateMenus();
    void CreatePicturePopupMenu();
    void CreateToolButtons(QWidget* panel);
    QAction* AddItem(QMenu* menu, const QString& caption, const QString& name, int32_t tag = 0,
                     int32_t helpContext = 0);
    StitchGenerator Generator();
    void AfterZoom();
    void PaletteMove(bool standard, Qt::MouseButtons buttons, int x, int y);
    void PaletteForegroundPick(int32_t colour, bool foreground, bool withTitle);
    void RecolourSelected(int32_t kind, int32_t colour, bool left, const char* title);
    void RecolourSelection(int32_t colour, bool left, bool blendPalette);
    void PickEnded(bool fromBlends);
    std::vector<uint8_t> UsedColourFlags(const platform::Bitmap& composed) const;
    void ScrollBarMoved(bool horizontal);
    int32_t FindBlockEntry(int32_t id) const;
    // The back stitches a placed speciality stitch is made of, appended with
    // the undo records that delete them again.
    void AddBackStitchesOf(const libraryreference& placed, const librarydata& item, bool selected, bool visible);
    // The placed stitch is consistent with the id index and its entry is selected and visible.
    bool SelectedPlacedStitch(const libraryreference& placed) const;

    ImageEditorOwner* owner_;
    // The undo log and the next object id when the work was last handed over.
    std::vector<std::string> handedOverLog_;
    int32_t handedOverNextItem_ = 0;
    ColourMatcher matcher_;
    static int wheelUpCount_, wheelDownCount_;
    int wheelRemainder_ = 0;
    int lastHorizontal_ = 0, lastVertical_ = 0;
    bool settingScrollBars_ = false;
    QString foregroundHint_, backgroundHint_;
    // The library as it was before each Delete Speciality Stitch from Library
    // that turned placed copies into back stitches, until that step is undone.
    struct DeletedStitchLibrary {
        std::vector<librarydata> Items;
        std::vector<std::string> Titles;
        int32_t Current = 0;
    };
    std::map<int32_t, DeletedStitchLibrary> deletedStitchLibraries_;
    int32_t nextStitchLibraryKey_ = 0;
};
