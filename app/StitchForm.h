#pragma once
// The main window: owns the chart document for as long as the program runs:
// the chart picture, the used-thread key, the back stitches, the floss range,
// the fabric and stitch settings, the document definition and the page layout.
#include "PictureBox.h"
#include "common/Stitchstructures.h"
#include "document/PageGrid.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "threads/ThreadCatalogue.h"
#include <QMainWindow>
#include <QString>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QScrollArea;
class TPaletteListForm;
class TBackStitchListForm;
class TDMCListForm;
class TBlendListForm;

class TPlanForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPlanForm(QWidget* parent = nullptr);
    ~TPlanForm() override;

    // ---- Lifecycle
    void FormCreate();
    void FormDestroy();
    void ResetChartState();
    void ClearEditorLists();
    void About1Click();
    // The list windows the entry point creates with the main window.
    void SetListForms(TPaletteListForm* palette, TBackStitchListForm* backStitches, TDMCListForm* threads,
                      TBlendListForm* blends);

    // ---- Range, symbols and settings
    void LoadThreadRange();
    void LoadSymbolToGlyphXRef();
    void DrawSymbolStrip();
    void LoadSettings();

    // ---- Layout
    void FormResize();
    void StitchCountChange();
    void File1Click();
    static double RoundHalfUp(double value);
    static double RoundToDigits(int32_t digits, double value);

    // ---- Fabric and stitch settings
    void ReadStitchingDataFromControls();
    void ShowStitchingDataInControls();
    void ThreadNumberComboBoxChange();
    void ThreadNumberComboBoxDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);

    // ---- Opening and pasting
    void Open1Click();
    void OpenChartImage();
    void Paste1Click();
    void Edit1Click();
    void Copy1Click();
    void Exit1Click();
    void PrintSetup1Click();

    // ---- The used-thread key
    void BuildUsedThreadList();
    void BuildSolidThreadList();
    void BuildBlendThreadList();
    void UpdateFinishedSize();
    void ReconcileBackStitchColours();
    void AddBackStitchLengths();
    void NumberKeyEntries();
    void ShowKeyList();
    void BackgroundClick();
    int32_t ThreadIndexAtPixel(int32_t x, int32_t y) const;
    void RemoveZeroLengthBackStitches();
    void SortUsedThreads();
    bool MoveFabricToFront();
    void ThreadSortMethodClick();

    // ---- Complexity
    complexityresult AnalyseComplexity();
    void ImageComplexity1Click();
    void LowComplexity1Click(QAction* item);
    void ImageColourCountDetails2Click();

    // ---- Page layout and page index
    void UpdatePageLayout();
    pagegrid GetPageGrid();
    void PrintCountChange();
    void LayoutChartSheetXRef();
    void CopyPlanXRef1Click();
    void SavePageIndex1Click();

    // ---- List dump
    void DebugLists1Click();

    // The chart picture, one pixel per stitch.
    platform::Bitmap& ChartPicture() { return Image1->Picture; }
    const platform::Bitmap& ChartPicture() const { return Image1->Picture; }

    // ---- The chart document
    ThreadCatalogue Catalogue;   // RangeThreads, RangeBlends, FabricColours, SelectedFabric, UseBlends, ...
    std::vector<DMCColourData> UsedThreads;
    std::vector<BlendXRef> KeyXRef;
    std::vector<BackStitchData> BackStitches;
    std::vector<frenchknotitem> FrenchKnots;
    std::vector<symboltoglyphxref> SymbolMap;
    int32_t NumberofSymbols = 602;
    bool ChartSymbols = false;
    bool UserSelectsFabricColour = false;
    stitchingdata Stitching;
    printout Printout;
    printout PagePrintout;
    threadconvsettings ConversionSettings;
    pagesizedata PDFPage;
    originalimagefile OriginalImage;
    platform::Bitmap HighResPicture, OriginalPicture, FabricPictureImage, EditorBaseImage, EditorBaseImageOriginal;
    std::string ChartFileName;
    int32_t CellSize = 1;
    bool FabricInKey = false;
    bool BackStitchPageMode = false;
    bool ProjectModified = false;
    bool ChartModified = false;
    bool CheckNewImage = true;
    bool ProjectIsBinary = true;
    int32_t CropOffsetX = 0, CropOffsetY = 0;
    int32_t SortMethod = 0;
    int32_t Complexity = 0;
    bool OverrideComplexity = false;
    bool MockupFullSize = false;
    bool OpeningWizard = true;
    bool SystemDialogues = false;
    int32_t EditorForeColour = 0;
    int32_t EditorBackColour = 0xFFFFFF;
    bool EditorColoursUnset = true;
    bool EditorFillDiagonals = false;
    int32_t EditorRulerUnits = 0;
    std::vector<int32_t> ComplexityHistogram;
    int32_t ComplexitySamples = 0;

    // The image editor's objects, kept while the editor is closed.
    std::vector<displaylist> DisplayList;
    std::vector<pointitem> PointList;
    std::vector<floodfillitem> FloodFillList;
    std::vector<textitem> TextList;
    std::vector<lineitem> LineList;
    std::vector<freeformshapeitem> PolyLineList;
    std::vector<eraseitem> EraseList;
    std::vector<stdshapeitem> RectangleList;
    std::vector<stdshapeitem> CircleList;
    std::vector<freeformshapeitem> FreeFormList;
    std::vector<blockitem> BlockList;

    // The picture open dialog; its file name is what Open Chart Image opens.
    platform::FileDialogOptions OpenDialog1;
    QString OpenDialog1FileName;

    // ---- Controls
    PictureBox *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr;
    QLabel *HeightLabel = nullptr, *WidthLabel = nullptr, *Label13 = nullptr;
    QLabel *Label10 = nullptr, *Label11 = nullptr, *Label5 = nullptr;
    QLabel *Label3 = nullptr, *Label26 = nullptr, *Label27 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* ThreadSortMethod = nullptr;
    QButtonGroup* ThreadSortButtons = nullptr;
    QComboBox *ThreadNumberComboBox = nullptr, *HolesComboBox = nullptr, *StitchCount = nullptr;
    QComboBox *FabricComboBox = nullptr, *StitchTypeComboBox = nullptr, *PrintCount = nullptr;
    QComboBox* PageNumber = nullptr;
    QCheckBox *Background = nullptr, *SimpleKey = nullptr, *MultiplesofTenCheckBox = nullptr;
    QCheckBox *PrintColour = nullptr, *UseAnchor = nullptr;
    QScrollArea* ScrollBox1 = nullptr;

    // ---- Menus
    QMenu *File1 = nullptr, *Edit1 = nullptr, *ImageInfo1 = nullptr, *Settings1 = nullptr, *Help2 = nullptr;
    QMenu* ImageComplexity1 = nullptr;
    QAction *New1 = nullptr, *Open1 = nullptr, *Open2 = nullptr, *SaveAs1 = nullptr, *SaveProjectData1 = nullptr;
    QAction *SaveProjectFile1 = nullptr, *OpenImage1 = nullptr, *SaveHighResImage1 = nullptr;
    QAction *SavePDFFile1 = nullptr, *PrintWholeChartDocument1 = nullptr, *PrintSetup1 = nullptr;
    QAction *SetPageMargins1 = nullptr, *OpenFabricPicture1 = nullptr, *Exit1 = nullptr;
    QAction *PrintImage1 = nullptr, *PrintKey = nullptr, *PrintChart = nullptr, *PrintFabricDetails1 = nullptr;
    QAction *PrintFronticePiece1 = nullptr, *PrintBackStitches1 = nullptr, *PrintPageStitchInfo = nullptr;
    QAction *Copy1 = nullptr, *Paste1 = nullptr, *ImageEditor1 = nullptr, *BackStitch1 = nullptr;
    QAction *TransparencyBackStitch1 = nullptr, *ColourReduction1 = nullptr, *MergeSubstituteColours1 = nullptr;
    QAction *CropImage1 = nullptr, *ChangeChartImageSize1 = nullptr, *DebugLists1 = nullptr;
    QAction *ReverttoOriginalImage1 = nullptr, *CopyPlanSheetXRef1 = nullptr, *CopyHighResImage1 = nullptr;
    QAction *PasteHighResImage1 = nullptr, *SetSymbols1 = nullptr;
    QAction *LowComplexity1 = nullptr, *MediumComplexity1 = nullptr, *HighlyComplex1 = nullptr;
    QAction *AlmostImpossiblyComplex1 = nullptr, *ImageColourCountDetails2 = nullptr;
    QAction *About1 = nullptr;
    QAction *Copy2 = nullptr, *Paste2 = nullptr, *Copy3 = nullptr, *SavePageIndex1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void SetSortMethodButton(int index);
    void EnableChartCommands(bool pasted);
    // Shows the chart picture with the key's first colour transparent while
    // the background is not stitched.
    void ShowChartPicture();
    void SetScrollRanges(int horizontal, int vertical);
    int SelectedNumber(const QComboBox* list, int fallback) const;
    // Installs a decoded picture as the chart picture, after the large-picture question.
    bool LoadChartPicture(const QString& fileName);

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    TPaletteListForm* paletteList_ = nullptr;
    TBackStitchListForm* backStitchList_ = nullptr;
    TDMCListForm* dmcList_ = nullptr;
    TBlendListForm* blendList_ = nullptr;
};
