#pragma once
// The main window's own dialogs as a user goes through them, scripted for the
// next command.
#include "app/NewImage.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "project/OpenDialogue.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/WidgetInput.h"
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// New: the size of the new picture is typed and accepted, then the image
// editor that opens on it is cancelled.
inline void ScriptNewImage(ScriptedResponder& dialogs, const QString& width, const QString& height)
{
    dialogs.Modal([width, height](QDialog& d) {
        auto& size = dynamic_cast<TNewImageForm&>(d);
        size.ImageWidth->setText(width);
        size.ImageHeight->setText(height);
        return int(platform::mrOk);
    });
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the image editor
}

// Open Project File through the program's own open dialogue: the filter of
// the project's format, then the file.
inline void ScriptOpenProject(ScriptedResponder& dialogs, const QString& path)
{
    dialogs.Modal([path](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Open Project File");
        auto& dialogue = dynamic_cast<TOpenDialogueForm&>(d);
        dialogue.FilterComboBox->setCurrentIndex(path.endsWith(".bs") ? 1 : 0);
        emit dialogue.FilterComboBox->activated(dialogue.FilterComboBox->currentIndex());
        dialogue.ApplyFilePath(path);
        return int(platform::mrOk);
    });
}

// Open Chart Image on `picture`, written as the file `path`, through the
// system's open dialog, which the script answers.
inline void OpenChartPicture(TPlanForm& form, ScriptedResponder& dialogs, const platform::Bitmap& picture,
                             const QString& path)
{
    picture.Image().save(path);
    dialogs.OpenFile(path);
    form.SystemDialogues = true;
    form.OpenChartImageClick();
}

// The conversion dialog of the picture opened next, accepted with OK.
inline void ScriptConversionAccepted(ScriptedResponder& dialogs)
{
    dialogs.Modal([](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        conversion.OKButton->click();
        return conversion.result();
    });
}

// The menu command at `path` chosen as the user chooses it, or a fault noted
// where it is missing or greyed.
inline void Choose(QMainWindow& window, const QString& path, QStringList& faults)
{
    QAction* item = MenuCommand(window, path);
    if (!item || !item->isEnabled())
        faults << path + " is not there to choose";
    else
        item->trigger();
}

// A dialog the scripted responder hands over, shown and active as the user meets it.
inline void Show(QDialog& d)
{
    d.show();
    d.activateWindow();
    (void)QTest::qWaitForWindowActive(&d);
}
