#pragma once
// "Create Thread Definition File": the range editor. The user pastes a
// picture, takes colours from it (the average of an area or one pixel), gives
// each a number and a name, builds a list of them and saves it as a floss
// range file, which can then be registered.
//
// The main window creates it, gives it what it needs and shows it modally:
//   TObtainRGBForm editor(owner);
//   editor.RangeFiles = Catalogue.RangeFiles;            // refused by Save As
//   editor.OpenDialogue = ...;                            // the program's own open dialogue
//   editor.AppendColoursClick();                          // optional: load a range first
//   platform::ShowModal(editor);
//   if (editor.RangeRegistered) ... read the range paths again
#include "threads/RangeColourList.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/StatusText.h"
#include <QCursor>
#include <QDialog>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class ColourSwatch;
class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;
class QWidget;
class RangePictureArea;

// What a press on the picture does.
enum class RangePickMode : int32_t { None = 0, AreaSelect = 4, EyeDropper = 6, Pan = 12 };

class TObtainRGBForm : public QDialog {
    Q_OBJECT
public:
    explicit TObtainRGBForm(QWidget* owner);
    ~TObtainRGBForm() override;

    // ---- Given by the caller
    // Base paths (without ".csv") of every known range; Save As refuses them
    // and their blend files.
    std::vector<std::string> RangeFiles;
    // The program's own open dialogue: shows it with this caption and filter in
    // this folder (empty: where it opens) and gives the chosen existing file.
    // Without it the system's open dialog is used.
    std::function<bool(const QString& caption, const QString& filter, const QString& folder, QString& fileName)>
        OpenDialogue;

    // ---- State
    platform::Bitmap SourcePicture;
    RangePickMode PickMode = RangePickMode::None;
    QPoint PanOffset, DragStartPixel, LastMousePoint, PanStart;
    int32_t Zoom = 1;
    bool MouseIsDown = false;
    bool FocusRectHidden = true;
    bool UseSystemDialogues = false;
    QCursor AreaCursor, PanCursor, DropperCursor;
    std::vector<colourdefineundo> UndoJournal;
    std::vector<DMCColourData> Colours;
    skeindata Skein;
    bool RangeRegistered = false;
    bool NoFileChosen = false;
    // The list or the skein settings changed since the file was last read or written.
    bool ListChanged = false;

    platform::FileDialogOptions OpenRangeDialog, SaveRangeDialog;
    QString OpenRangeFileName, SaveRangeFileName;

    // ---- Window, picture view and sampling
    void FormCreate();
    void DrawPicture();
    // Picture pixel under a point of the picture area; false off the picture.
    bool ScreenToPicture(const QPoint& point, QPoint& pixel) const;
    QPoint PictureToScreen(const QPoint& pixel) const;
    // Puts a colour into the three colour edits as the program (not the user) does.
    void SetColourEdits(int32_t red, int32_t green, int32_t blue);
    // The colour of the three edits, each 255 when its text is not a number.
    int32_t CurrentRed() const;
    int32_t CurrentGreen() const;
    int32_t CurrentBlue() const;

    void PictureMouseDown(Qt::MouseButton button, const QPoint& point);
    void PictureMouseMove(const QPoint& point);
    void PictureMouseUp(Qt::MouseButton button, const QPoint& point);
    void PanButtonClick();
    void PickRectangleClick();
    void PickEyeDropperClick();
    void ZoomInClick();
    void ZoomOutClick();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void PasteImageClick();
    void EditMenuPopup();
    void RgbEditChange(QLineEdit* sender);
    void HelpContentsClick();

    // ---- Colour list and undo
    void RefreshColourList(bool keepTop = false, int topShift = 0);
    void AddButtonClick();
    void ColourNumberChange(QLineEdit* sender);
    void ColourListDblClick();
    void ColourListMenuPopup();
    void SetAsCurrentColourClick();
    void MoveUpClick();
    void MoveDownClick();
    void DeleteClick();
    void UndoClick();
    // Position of the first selected entry, or -1.
    int FirstSelected() const;

    // ---- Files
    void AppendColoursClick();
    void SaveAsClick();
    // Whether Save As refuses `name`, one of the supplied or registered
    // ranges, after telling the user.
    bool RefuseRangeFile(const QString& name);
    void SaveButtonClick();
    // Writes the list to SaveRangeFileName; false (after saying why) when the file cannot be written.
    bool WriteRangeFile();
    void RegisterDefinitionClick();
    void SkeinSettingsClick();
    void ExitClick();
    // Enables "Save", the save button and "Register Definition File".
    void EnableFileCommands(bool enabled);

    // ---- Controls
    QMenuBar* MenuBar = nullptr;
    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *HelpMenu = nullptr, *ColourListMenu = nullptr;
    QAction *AppendColoursItem = nullptr, *AppendSeparator = nullptr, *SaveItem = nullptr, *SaveAsItem = nullptr,
            *ExitItem = nullptr;
    QAction *PasteImageItem = nullptr, *UndoItem = nullptr, *SkeinSettingsItem = nullptr, *RegisterSeparator = nullptr,
            *RegisterDefinitionItem = nullptr, *HelpContents = nullptr;
    QAction *EditColourDataItem = nullptr, *SetAsCurrentColourItem = nullptr, *MoveUpItem = nullptr,
            *MoveDownItem = nullptr, *DeleteItem = nullptr, *ListUndoItem = nullptr;
    RangePictureArea* PictureArea = nullptr;
    QWidget* ControlPanel = nullptr;
    QFrame* SettingsRule = nullptr;   // the rule under the zoom, over the settings
    QToolButton *PanButton = nullptr, *PickRectangle = nullptr, *PickEyeDropper = nullptr, *SaveButton = nullptr,
                *PasteButton = nullptr, *ZoomIn = nullptr, *ZoomOut = nullptr;
    QButtonGroup* PickButtons = nullptr;
    QLabel* ZoomLabel = nullptr;
    platform::StatusText* CountLabel = nullptr;   // the count, and the number an addition replaced
    QLineEdit *ThreadName = nullptr, *ShortThreadName = nullptr, *ColourNumber = nullptr, *ColourName = nullptr;
    QLineEdit *Red = nullptr, *Green = nullptr, *Blue = nullptr;
    ColourSwatch* RgbSwatch = nullptr;
    QPushButton* AddButton = nullptr;
    QListWidget* ColourList = nullptr;

public slots:
    void reject() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list below the count label, its panel as wide as its lines need.
    void PlaceColourList();
    // A window the user has not sized widens, where the screen has room, for a
    // panel as wide as the list's lines need beside a picture as wide.
    void WidenForColourList();
    void CreateControls();
    void CreateMenus();
    void ShowZoom();
    void SelectPickMode(RangePickMode mode, QToolButton* button, const QCursor& cursor);
    // Asks to save a changed list before the window closes; false keeps it open.
    bool ConfirmLeave();
    int32_t channel(const QLineEdit* edit) const;
    bool leaving_ = false;
    int wheelRemainder_ = 0;
    // The short title of the range file opened, whole, and what its box
    // showed of it: written back whole while the box still shows that.
    QString titleInFile_, titleShown_;
};
