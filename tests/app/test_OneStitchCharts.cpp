// A chart one stitch high or wide, made by File > New, is a chart like any
// other: the File and Edit menus offer to save it, edit it and copy it, and
// the project saved opens again as the chart it was.
#include "app/CropChartImage.h"
#include "app/StitchForm.h"
#include "editor/view/ImageEditor.h"
#include "platform/Clipboard.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>

namespace {

// Every command of the window's menus, by its path, and whether it can be
// chosen as the menus stand when they drop down.
void CollectCommands(const QList<QAction*>& items, const QString& path, std::map<QString, bool>& commands)
{
    for (QAction* a : items) {
        if (a->isSeparator())
            continue;
        const QString name = path + QString(a->text()).remove('&');
        if (QMenu* menu = a->menu()) {
            emit menu->aboutToShow();
            commands[name] = a->isEnabled();
            CollectCommands(menu->actions(), name + "|", commands);
        } else {
            commands[name] = a->isEnabled();
        }
    }
}

std::map<QString, bool> CommandsOfANewChart(QSize size)
{
    ScriptedResponder dialogs;
    QStringList faults;
    TPlanForm form;
    ScriptNewImage(dialogs, QString::number(size.width()), QString::number(size.height()));
    Choose(form, "File|New", faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    std::map<QString, bool> commands;
    CollectCommands(form.menuBar()->actions(), QString(), commands);
    return commands;
}

} // namespace

TEST(OneStitchCharts, AreSavedEditedAndCopied)
{
    TempAppFolder folder{true};
    for (const QSize size : {QSize(80, 1), QSize(1, 50), QSize(1, 1)}) {
        const QString name = QString("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        ScriptedResponder dialogs;
        QStringList faults;
        auto form = std::make_unique<TPlanForm>();
        ScriptNewImage(dialogs, QString::number(size.width()), QString::number(size.height()));
        Choose(*form, "File|New", faults);
        ASSERT_EQ(QSize(form->ChartPicture().Width(), form->ChartPicture().Height()), size);

        // The editor opens on it.
        dialogs.Modal([&](QDialog& d) {
            const auto& editor = dynamic_cast<TImageEditorForm&>(d);
            EXPECT_EQ(QSize(editor.BasePicture.Width(), editor.BasePicture.Height()), size);
            return int(platform::mrCancel);
        });
        Choose(*form, "Edit|Image Editor", faults);

        // Copied, it is the chart.
        Choose(*form, "Edit|Copy Chart Image", faults);
        platform::Bitmap copied;
        ASSERT_TRUE(platform::ClipboardGetBitmap(copied));
        EXPECT_EQ(copied, form->ChartPicture());

        // Saved as a project and as a picture, it opens again as it was.
        const QString stem = folder.file(name);
        dialogs.SaveFile(stem + ".bsb");
        Choose(*form, "File|Save Project File", faults);
        auto opened = std::make_unique<TPlanForm>();
        ScriptOpenProject(dialogs, stem + ".bsb");
        Choose(*opened, "File|Open Project File", faults);
        EXPECT_EQ(opened->ChartPicture(), form->ChartPicture());
        dialogs.SaveFile(folder.file(name + " picture.bmp"));
        Choose(*form, "File|Save Chart Image As", faults);
        EXPECT_TRUE(QFile::exists(folder.file(name + " picture.bmp")));
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// A chart one stitch wide or high offers every command a larger chart offers.
TEST(OneStitchCharts, OfferEveryCommandOfALargerChart)
{
    TempAppFolder folder{true};
    const std::map<QString, bool> larger = CommandsOfANewChart(QSize(3, 3));
    for (const QSize size : {QSize(80, 1), QSize(1, 50)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const std::map<QString, bool> commands = CommandsOfANewChart(size);
        QStringList greyed;
        for (const auto& [name, enabled] : larger)
            if (const auto it = commands.find(name); enabled && (it == commands.end() || !it->second))
                greyed << name;
        EXPECT_TRUE(greyed.isEmpty()) << greyed.join("\n").toStdString();
    }
}

// The commands a chart one stitch wide or high once had greyed run on it:
// each window opens, and no error reaches the user.
TEST(OneStitchCharts, RunTheCommandsOnceGreyedOnThem)
{
    TempAppFolder folder{true};
    struct EveryWindowCancelled : ScriptedResponder {
        QStringList Windows;
        int ShowModal(QDialog& d) override
        {
            Windows << d.windowTitle();
            return int(platform::mrCancel);
        }
    };
    for (const QSize size : {QSize(80, 1), QSize(1, 50)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        QStringList faults;
        TPlanForm form;
        {
            ScriptedResponder dialogs;
            ScriptNewImage(dialogs, QString::number(size.width()), QString::number(size.height()));
            Choose(form, "File|New", faults);
        }
        EveryWindowCancelled dialogs;
        QStringList commands = {"Edit|Set Chart Symbols for This Chart Only", "Edit|Crop Chart Image"};
        for (QAction* a : MenuCommand(form, "Image Info")->menu()->actions())
            if (!a->isSeparator() && !a->menu() && a->isEnabled())
                commands << "Image Info|" + QString(a->text()).remove('&');
        for (const QString& command : commands) {
            dialogs.Windows.clear();
            Choose(form, command, faults);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &form && w->isVisible() && !qobject_cast<QMenu*>(w)) {
                    dialogs.Windows << w->windowTitle();
                    w->close();
                }
            EXPECT_FALSE(dialogs.Windows.isEmpty()) << command.toStdString() << " showed no window";
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// Crop Chart Image crops the rows of a chart one stitch wide (the columns of
// one a stitch high): the picture is shown large enough to aim at, its far
// edge dragged in is taken, and so is a new rectangle drawn along it.
TEST(OneStitchCharts, CropTakesTheRowsOfAChartOneStitchAcross)
{
    TempAppFolder folder{true};
    for (const QSize size : {QSize(1, 40), QSize(40, 1)}) {
        const bool wide = size.width() == 1;   // one stitch wide: its rows are cropped
        SCOPED_TRACE(wide ? "1x40" : "40x1");
        QStringList faults;
        TPlanForm form;
        ScriptedResponder dialogs;
        ScriptNewImage(dialogs, QString::number(size.width()), QString::number(size.height()));
        Choose(form, "File|New", faults);
        const auto cut = [wide](int from, int length) { return wide ? QRect(0, from, 1, length) : QRect(from, 0, length, 1); };
        dialogs.Modal([&](QDialog& d) {
            auto& crop = dynamic_cast<TCropChartImageForm&>(d);
            ShowForInput(&crop);
            QWidget* view = crop.OriginalPicture;
            EXPECT_GE(std::min(view->width(), view->height()), 12) << "too narrow to aim at";
            // A point at a part of the picture's length, in its middle across.
            const auto along = [&](double part) {
                return wide ? QPoint(view->width() / 2, int(view->height() * part))
                            : QPoint(int(view->width() * part), view->height() / 2);
            };
            const auto drag = [&](QPoint from, QPoint to) {
                QTest::mouseMove(view, from);
                QTest::mousePress(view, Qt::LeftButton, {}, from);
                QTest::mouseMove(view, (from + to) / 2);
                QTest::mouseMove(view, to);
                QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            };
            drag(along(1.0) - (wide ? QPoint(0, 1) : QPoint(1, 0)), along(0.5));
            EXPECT_EQ(crop.Selection(), cut(0, 20)) << "the far edge dragged to the middle";
            drag(along(0.25), along(0.75));
            EXPECT_EQ(crop.Selection(), cut(10, 20)) << "a new rectangle from a quarter to three quarters";
            crop.hide();
            return int(platform::mrOk);
        });
        Choose(form, "Edit|Crop Chart Image", faults);
        EXPECT_EQ(form.ChartPicture().Width(), wide ? 1 : 20);
        EXPECT_EQ(form.ChartPicture().Height(), wide ? 20 : 1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}
