#pragma once
// New's two windows as a user meets them: the size of the new picture is
// typed and accepted, then the image editor that opens on it is cancelled.
#include "app/NewImage.h"
#include "tests/support/ScriptedResponder.h"
#include <QDialog>
#include <QLineEdit>
#include <QString>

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
