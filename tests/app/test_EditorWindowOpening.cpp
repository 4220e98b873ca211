// Edit|Image Editor on a chart converted from a photograph with blends, then
// Cancel, again and again: each time the editor shows, maximised, with its
// whole view drawn. Under a window manager the editor opens twenty times
// (a window shown, hidden and shown again raced the manager: now and then
// it never showed, blocking the program, or opened at its design size).
// A right-click on any tool button (greyed ones too: a library tool while its
// library is empty) shows its "What's This?" under every desktop and scale.
#include "tests/support/DescribeControl.h"
#include "tests/support/HangGuard.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/editor/view/EditorFixture.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "editor/view/EditorWidgets.h"
#include "editor/view/ImageEditor.h"
#include "platform/Shell.h"
#include "platform/WindowPlacement.h"
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Whether the grid changes some column of the view from the top to the
// bottom of the picture: a line down it, as the screen shows it.
bool GridLinesDown(TImageEditorForm& editor)
{
    editor.MenuItem("ShowGrid1")->trigger();
    const QImage bare = editor.EditorPicture->grab().toImage();
    editor.MenuItem("ShowGrid1")->trigger();
    const QImage grid = editor.EditorPicture->grab().toImage();
    if (bare.size() != grid.size())
        return false;
    std::vector<int> changedInColumn(size_t(grid.width()), 0);
    int changedRows = 0;
    for (int y = 0; y < grid.height(); ++y) {
        bool changed = false;
        for (int x = 0; x < grid.width(); ++x)
            if (grid.pixel(x, y) != bare.pixel(x, y)) {
                ++changedInColumn[size_t(x)];
                changed = true;
            }
        changedRows += changed ? 1 : 0;
    }
    return changedRows > 0 && std::any_of(changedInColumn.begin(), changedInColumn.end(),
                                          [&](int rows) { return rows * 10 >= changedRows * 9; });
}

// What is wrong with the editor as shown: not shown, not maximised, a view
// that a redraw (Zoom In, then Zoom Out) changes, or (`checkGrid`) a grid without lines down it.
QStringList EditorFaults(TImageEditorForm& editor, bool checkGrid)
{
    if (!QTest::qWaitForWindowExposed(&editor, HangGuardMs))
        return {"the editor was never shown"};
    // The window manager maximises the window a moment after it shows.
    // (The room the desktop leaves as it tells it: a desktop without a work
    // area leaves the toolkit the whole screen.)
    const QRect area = RoomInPoints(editor);
    // A desktop may put the thin borders of a maximised window past the
    // screen's edges: then its title bar and content fill the area.
    const auto fills = [&] {
        const QRect frame = editor.windowHandle()->frameGeometry();
        const QRect inner = editor.geometry();
        const QRect titleAndContent(QPoint(inner.left(), frame.top() + inner.left() - frame.left()),
                                    inner.bottomRight());
        const auto sameSize = [&](QRect r) {
            return std::abs(r.width() - area.width()) <= 1 && std::abs(r.height() - area.height()) <= 1;
        };
        // (A desktop that offers no maximise for a dialog leaves the editor
        // to fill the area itself, its whole frame inside.)
        const bool maximised = editor.windowState() & Qt::WindowMaximized;
        return maximised ? sameSize(frame) || sameSize(titleAndContent)
                         : !editor.windowHandle()->frameMargins().isNull() && !OffersMaximise(editor) &&
                               sameSize(frame) && area.contains(frame);
    };
    if (!QTest::qWaitFor(fills, HangGuardMs))
        return {"the editor opened " + Describe(editor.windowHandle()->frameGeometry()) + ", not maximised to " + Describe(area)};
    QCoreApplication::processEvents();
    QStringList faults;
    const QImage shown = editor.EditorPicture->grab().toImage();
    editor.MenuItem("ZoomIn1")->trigger();
    editor.MenuItem("ZoomOut1")->trigger();
    const QImage redrawn = editor.EditorPicture->grab().toImage();
    if (shown != redrawn)
        faults << "the view of " + Describe(editor.EditorPicture->geometry()) +
                      " showed a picture drawn at another size until it was zoomed";
    // The grid's lines show down the view as well as across it, in the
    // screen's own pixels at any scale, at 100 % and the zooms just above it.
    if (checkGrid) {
        editor.MenuItem("Zoom1001")->trigger();
        for (const char* zoom : {"100 %", "one zoom in", "two zooms in"}) {
            if (!GridLinesDown(editor))
                faults << QString("at %1 the view of %2 shows no grid lines down it")
                              .arg(zoom, Describe(editor.EditorPicture->geometry()));
            editor.MenuItem("ZoomIn1")->trigger();
        }
    }
    return faults;
}

} // namespace

TEST(EditorWindowOpening, ShowsMaximisedWithItsWholeViewEachTime)
{
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    TPlanForm form;
    form.OpeningWizard = false;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, HangGuardMs));

    // A photograph converted with "Blend Thread Colours" ticked.
    const QString path = folder.file("photograph.png");
    Photo(1000, 625).Image().save(path);
    dialogs.OpenFile(path);
    dialogs.Modal([](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        if (!conversion.BlendCheckBox->isChecked())
            QTest::mouseClick(conversion.BlendCheckBox, Qt::LeftButton);
        conversion.OKButton->click();
        return conversion.result();
    });
    form.SystemDialogues = true;
    form.OpenChartImageClick();
    ASSERT_TRUE(form.Catalogue.UseBlends);

    const int openings = QGuiApplication::platformName() == "xcb" ? 20 : 1;
    QStringList faults;
    for (int opening = 1; opening <= openings; ++opening) {
        dialogs.Modal([&](QDialog& d) {
            d.setAttribute(Qt::WA_ShowModal, true);   // shown as the modal run shows it
            d.show();
            for (const QString& fault : EditorFaults(dynamic_cast<TImageEditorForm&>(d), opening == 1))
                faults << QString("opening %1: %2").arg(opening).arg(fault);
            d.hide();
            return int(platform::mrCancel);
        });
        ASSERT_TRUE(form.ImageEditor1->isEnabled());
        form.ImageEditor1->trigger();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST(EditorWindowOpening, WhatsThisShowsOnEveryToolButton)
{
    struct Row {
        const char* control;
        const char* item;
        const char* anchor;
    };
    const Row rows[] = {
        {"PixelEditButton", "PointHelp", "PencilTool"},
        {"EyedropperButton", "EyeDropperHelp", "ColourPicker"},
        {"LineButton", "LineHelp", "LineTool"},
        {"PolyLineButton", "PolyLineHelp", "PolyLineTool"},
        {"FloodFillButton", "FloodFillHelp", "FloodFillTool"},
        {"ReplaceColourButton", "ReplaceHelp", "ReplaceColourTool"},
        {"TextButton", "TextHelp", "TextTool"},
        {"FontButton", "FontHelp", "FontPicker"},
        {"", "TextHeightHelp", "TextHeight"},   // the text height list
        {"RectangleButton", "RectangleHelp", "Rectangle"},
        {"CircleButton", "CircleHelp", "Circle"},
        {"FreeFormButton", "FreeFormHelp", "FreeForm"},
        {"BackStitchButton", "BackStitchHelp", "BackStitchTool"},
        {"SpecialityStitchButton", "SpecialityStitchHelp", "SpecialityStitchTool"},
        {"SelectStitchButton", "SelectStitchHelp", "SelectSpecialityStitch"},
        {"LineWidth1Button", "LineWidthHelp", "LineWidth"},
        {"LineWidth2Button", "LineWidthHelp", "LineWidth"},
        {"LineWidth4Button", "LineWidthHelp", "LineWidth"},
        {"FillShapeButton", "FilledHelp", "FillSetting"},
        {"UndoButton", "UndoHelp", "Undo"},
        {"SelectButton", "SelectHelp", "Select"},
        {"EraseButton", "EraseHelp", "EraseTool"},
        {"BlockButton", "BlockHelp", "BlockTool"},
        {"InsertBlockLibraryButton", "BlockLibraryHelp", "BlockLibrary"},
        {"SelectBlockLibraryButton", "SelectBlockLibraryHelp", "SelectBlockLibraryItem"},
        {"ZoomInButton", "ZoomInHelp", "ZoomIn"},
        {"ZoomOutButton", "ZoomOutHelp", "ZoomOut"},
        {"Zoom1to1Button", "Zoom1to1Help", "ZoomOneToOne"},
        {"PanButton", "PanHelp", "Pan"},
    };
    EditorFixture f(60, 40);
    f->InitialiseEditor();
    f->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.editor.get(), HangGuardMs));
    // The clicks come once the window stands as the desktop leaves it: a
    // desktop that maximises no window (i3) has it fill the screen's room a
    // moment after it shows, and a click aimed before that (the pointer's
    // move lets the toolkit take the new size in) lands where the tool
    // column's buttons no longer stand.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->isMaximized() || platform::FrameLookedAt(f.editor.get()); },
                                HangGuardMs));
    QStringList opened;
    platform::SetOpenDocumentHook([&](const QString& url) {
        opened << url;
        return true;
    });
    QStringList faults;
    for (const Row& row : rows) {
        QWidget* control = *row.control ? static_cast<QWidget*>(f->ToolButton(row.control))
                                        : static_cast<QWidget*>(f->FontHeightComboBox);
        ASSERT_TRUE(control) << row.control;
        static_cast<QScrollArea*>(f->ToolPanel)->ensureWidgetVisible(control);
        const QPoint middle = control->rect().center();
        // The click as the mouse gives it, and the click arriving while the
        // status bar still shows the hint of where the pointer rested before
        // (a window manager may send the pointer's crossing after the click).
        for (const bool rested : {true, false}) {
            const QString road = QString("%1 (%2)").arg(row.item, rested ? "right-click" : "hint of another control");
            if (rested) {
                // As the window system gives it to the window, over the control.
                QWindow* window = f->windowHandle();
                const QPoint at = control->mapTo(f.editor.get(), middle);
                QTest::mouseMove(window, at);
                QTest::mouseClick(window, Qt::RightButton, {}, at);
            } else {
                QTest::mouseMove(f->EditorPicture, f->EditorPicture->rect().center());
                QContextMenuEvent click(QContextMenuEvent::Mouse, middle, control->mapToGlobal(middle));
                QCoreApplication::sendEvent(control, &click);
            }
            QMenu* menu = f->WhatsThisMenu;
            if (!QTest::qWaitFor([&] { return menu->isVisible(); }, HangGuardMs)) {
                faults << road + ": no menu shown";
                continue;
            }
            QStringList shown;
            QAction* item = nullptr;
            for (QAction* action : menu->actions())
                if (action->isVisible()) {
                    shown << action->objectName();
                    item = action;
                }
            if (shown != QStringList{row.item}) {
                faults << road + ": the menu shows " + shown.join(", ");
                menu->close();
                continue;
            }
            opened.clear();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            if (opened.size() != 1 || !opened.front().endsWith(QString("imageeditor.html#") + row.anchor))
                faults << road + ": What's This? opened " + opened.join(", ");
            if (!QTest::qWaitFor([&] { return !menu->isVisible(); }, HangGuardMs))
                faults << road + ": the menu stayed open";
        }
    }
    platform::SetOpenDocumentHook(nullptr);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
