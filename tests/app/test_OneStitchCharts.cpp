// A chart one stitch high or wide, made by File > New, is a chart like any
// other: the File and Edit menus offer to save it, edit it and copy it, and
// the project saved opens again as the chart it was.
#include "app/StitchForm.h"
#include "editor/view/ImageEditor.h"
#include "platform/Clipboard.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include <QAction>
#include <gtest/gtest.h>
#include <memory>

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
