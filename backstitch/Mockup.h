#pragma once
#include <functional>
// "Full Size Mock-up Preview": the chart stitched on fabric at its real size
// on the screen, with commands to change the fabric, the fabric count, the
// strands, the display and stitch style, to zoom and pan, to load a picture
// of the fabric, and to save or copy the mock-up.
//
// The caller fills ChartPicture, BackStitches, FrenchKnots, Stitching,
// FabricPicture (when it has one), UserSelectsFabricColour and
// SelectedFabric, calls PrepareMockup and shows the window modally. After OK
// ("Exit && Keep Current Settings") it takes Stitching back, and a non-empty
// FabricPicture. Callers that only want the picture use RenderMockupPicture
// (MockupRender.h) instead.
#include "backstitch/MockupRender.h"
#include "common/Stitchstructures.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include <QDialog>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QWheelEvent;

class TMockupForm : public QDialog, public MockupRender {
    Q_OBJECT
public:
    explicit TMockupForm(QWidget* owner);
    ~TMockupForm() override;

    // ---- Members besides the rendering's (MockupRender)
    std::vector<frenchknotitem> FrenchKnots;   // carried, not drawn
    int32_t Zoom = 1;                          // 1 to 30
    int32_t PanX = 0, PanY = 0;                // the picture's offset in the view, screen pixels
    bool Dragging = false;
    int32_t LastMouseX = 0, LastMouseY = 0;
    // Mouse-wheel notches up and down, shared by every mock-up window of the run.
    static int32_t WheelUpCount, WheelDownCount;
    // What the view shows: the visible part of the picture on bare fabric,
    // at one pixel per zoomed screen pixel.
    platform::Bitmap ViewPicture;

    // ---- Operations
    // Takes the settings from Stitching, starts on the fabric picture when
    // there is one, sizes the cells for the fabric count, renders and draws.
    void PrepareMockup();
    void DrawView();

    // ---- Handlers, named as the form's events
    void OpenFabricPicture1Click();
    void SaveMockup1Click();
    void ExitKeepSettings1Click();
    void Exit1Click();
    void Copy1Click();
    void Square1Click(int tag);        // display style
    void CrossStitch1Click(int tag);   // stitch style
    void Fabric1Click(int tag);        // fabric type
    void FabricCountClick(int tag);    // fabric count
    void ThreadsUsedClick(int tag);    // threads used
    void HolesSkippedClick(int tag);   // holes skipped
    void StitchBackground1Click();
    void ZoomIn1Click();
    void ZoomOut1Click();
    void Zoom111Click();
    void HelpContentsClick();
    // Menus opening: tick the current value, enable what applies.
    void EditMenuPopup();
    void DisplayStyle1Click();
    void StitchStyle1Click();
    void FabricStyle1Click();
    void StitchCount1Click();
    void ThreadsUsed1Click();
    void NumberofHolesSkipped1Click();
    // Pan by dragging with any button, zoom by every second wheel notch (up zooms out).
    void MockupDisplayMouseDown(int x, int y);
    void MockupDisplayMouseMove(int x, int y);
    void MockupDisplayMouseUp();
    void FormMouseWheelUp();
    void FormMouseWheelDown();

    QString StatusText() const;

    // ---- Controls
    QWidget* MockupDisplay = nullptr;   // the view
    QMenuBar* MenuBar = nullptr;
    QStatusBar* StatusBar = nullptr;
    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *ViewMenu = nullptr, *HelpMenu = nullptr,
          *PicturePopupMenu = nullptr;
    QMenu *DisplayStyle1 = nullptr, *StitchStyle1 = nullptr, *FabricStyle1 = nullptr, *StitchCount1 = nullptr,
          *ThreadsUsed1 = nullptr, *NumberofHolesSkipped1 = nullptr;
    QAction *OpenFabricPicture1 = nullptr, *SaveMockup1 = nullptr, *ExitKeepSettings1 = nullptr, *Exit1 = nullptr;
    QAction *Copy1 = nullptr, *StitchBackground1 = nullptr, *FabricImage1 = nullptr;
    QAction *ZoomIn1 = nullptr, *ZoomOut1 = nullptr, *Zoom111 = nullptr, *HelpContents = nullptr;
    platform::FileDialogOptions SaveMockupDialog, OpenFabricDialog;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void CreateMenus();
    // Items of a list share one handler and pass their Tag.
    QMenu* TaggedMenu(QMenu* parent, const QString& title, const QStringList& captions, const QList<int>& tags,
                      void (TMockupForm::*handler)(int));
    static void TickTag(QMenu* menu, int value);
    // Makes `change` to the settings and the mock-up anew; a mock-up refused
    // leaves the settings as they were, with the mock-up they show.
    void ChangeSetting(const std::function<void()>& change);
    bool SettingChanged();
    void ShowZoom();
    // On a finer screen, the mock-up drawn again for that screen's pixels.
    void RenderScreenMockup();

    QLabel* statusPanel_ = nullptr;
    // The mock-up at the screen's resolution (the screen's pixels per inch);
    // none where the screen's pixels are the view's.
    std::unique_ptr<MockupRender> screenMockup_;
    int wheelRemainder_ = 0;   // part of a notch a fine wheel has sent
};
