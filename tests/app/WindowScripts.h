#pragma once
// The main window's own dialogs as a user goes through them, scripted for the
// next command.
#include "app/NewImage.h"
#include "project/OpenDialogue.h"
#include "tests/support/ScriptedResponder.h"
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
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
