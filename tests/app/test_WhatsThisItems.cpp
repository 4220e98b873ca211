// The "What's This?" items of the windows that offer them: right-clicked
// where the user asks, each shows its picture beside its text.
#include "app/StitchForm.h"
#include "platform/InputRules.h"
#include "backstitch/Transparency.h"
#include "conversion/ThreadConversion.h"
#include "editor/view/ImageEditor.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/HangGuard.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace test_WhatsThisItems {

namespace {

// A window's command, the control right-clicked in the window it opens, and
// that window's "What's This?" menu.
struct Row {
    const char* Command;
    std::function<QWidget*(QDialog&)> Control;
    std::function<QMenu*(QDialog&)> Menu;
};

// Right-clicks the control as the mouse gives it to the window, and what the
// menu that opens shows: its items' texts, each with "(no picture)" where it has none.
QStringList ShownItems(QDialog& window, QWidget& control, QMenu& menu)
{
    QStringList shown;
    bool looked = false;
    // The menu may hold the click until it closes: it is looked at while it shows.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!menu.isVisible())
            return;
        for (const QAction* item : menu.actions())
            if (item->isVisible() && !item->isSeparator())
                shown << platform::WithoutAltLetter(item->text()) + (item->icon().isNull() ? " (no picture)" : "");
        looked = true;
        menu.close();
    });
    look.start(10);
    const QPoint at = control.mapTo(&window, control.rect().center());
    QTest::mouseMove(window.windowHandle(), at);
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, at);
    (void)QTest::qWaitFor([&] { return looked; }, HangGuardMs);
    return shown;
}

} // namespace

TEST(WhatsThisItems, ShowTheirPictureBesideTheirText)
{
    TempAppFolder app{true};
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    TPlanForm form;
    form.OpeningWizard = false;
    // A photograph converted with the conversion dialog's OK, and a picture of it at a high resolution.
    Photo(60, 40).Image().save(app.file("chart.png"));
    dialogs.OpenFile(app.file("chart.png"));
    ScriptConversionAccepted(dialogs);
    form.SystemDialogues = true;
    MenuCommand(form, "File|Open Chart Image")->trigger();
    Photo(600, 400).Image().save(app.file("high.png"));
    dialogs.OpenFile(app.file("high.png"));
    MenuCommand(form, "File|Open High Res. Image")->trigger();

    const Row rows[] = {
        {"Edit|Image Editor",
         [](QDialog& d) -> QWidget* { return dynamic_cast<TImageEditorForm&>(d).ToolButton("PixelEditButton"); },
         [](QDialog& d) { return dynamic_cast<TImageEditorForm&>(d).WhatsThisMenu; }},
        {"Edit|Convert Picture to Thread Colours",
         [](QDialog& d) -> QWidget* { return dynamic_cast<TThreadConversionForm&>(d).NumberofColoursEdit; },
         [](QDialog& d) { return dynamic_cast<TThreadConversionForm&>(d).WhatsThisMenu; }},
        {"Edit|Back Stitches over High Res. Image",
         [](QDialog& d) -> QWidget* { return dynamic_cast<TTransparencyForm&>(d).AddStitchesButton; },
         [](QDialog& d) { return dynamic_cast<TTransparencyForm&>(d).WhatsThisMenu; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Command);
        QStringList shown;
        dialogs.Modal([&](QDialog& d) {
            Show(d);
            QWidget* control = row.Control(d);
            if (control && row.Menu(d))
                shown = ShownItems(d, *control, *row.Menu(d));
            d.hide();
            return int(platform::mrCancel);
        });
        QAction* command = MenuCommand(form, row.Command);
        ASSERT_TRUE(command && command->isEnabled());
        command->trigger();
        EXPECT_EQ(shown.join(", ").toStdString(), "What's This?");
    }
}

} // namespace test_WhatsThisItems
