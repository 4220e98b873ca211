// The README's first chart as a newcomer makes it, step by step through the
// windows: a photograph opened from the start-up window through the
// program's own open dialogue and shrunk as offered, converted at the size
// proposed, its key read in the main window and in Image Thread Details,
// the chart document saved as a PDF, and the project saved and opened again.
#include "app/ImageDetails.h"
#include "app/KeyListView.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "app/Wizard.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "platform/Shell.h"
#include "project/OpenImageDialogue.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace test_FirstChart {

TEST(FirstChart, TheReadmeStepsMakeAChartItsDocumentAndItsProject)
{
    TempAppFolder folder{true};
    QTemporaryDir photographs, mine;
    ScriptedResponder dialogs;
    QStringList viewed;
    platform::SetOpenDocumentHook([&viewed](const QString& url) {
        viewed << url;
        return true;
    });
    // A photograph larger than 1000 pixels a side, as a camera's is.
    const QString photograph = photographs.filePath("Garden.jpg");
    ASSERT_TRUE(Photo(1600, 1000).Image().save(photograph, "JPG"));
    TPlanForm form;
    form.show();

    // 1. "Open a Chart Image" in the first window; the photograph's folder
    // typed in Folder, the photograph clicked, Open; "Yes, It Is OK" to the
    // photograph shrunk.
    dialogs.Modal([](QDialog& d) {
        auto& first = dynamic_cast<TWizardForm&>(d);
        first.OpenImageButton->click();
        return first.result();
    });
    dialogs.Modal([&](QDialog& d) {
        auto& open = dynamic_cast<TOpenImageDialogueForm&>(d);
        EXPECT_EQ(d.windowTitle(), "Open Chart Image");
        Show(d);
        TypeInto(open.DirectoryEdit, photographs.path());
        PressEnter(open.DirectoryEdit);
        const QList<QListWidgetItem*> found = open.FileListBox->findItems("Garden.jpg", Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty())
            return int(platform::mrCancel);
        QTest::mouseClick(open.FileListBox->viewport(), Qt::LeftButton, {},
                          open.FileListBox->visualItemRect(found.front()).center());
        open.OpenButton->click();
        return open.result();
    });
    dialogs.Modal([](QDialog& d) {
        auto& large = dynamic_cast<TResizeImageForm&>(d);
        EXPECT_EQ(d.windowTitle(), "Large Image Loaded");
        large.YesButton->click();
        return large.result();
    });
    // 2. The conversion dialog follows at the size it proposes: OK.
    QSize proposed;
    dialogs.Modal([&proposed](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        proposed = QSize(conversion.ImageWidth->text().toInt(), conversion.ImageHeight->text().toInt());
        conversion.OKButton->click();
        return conversion.result();
    });
    form.FormActivate();
    EXPECT_EQ(proposed, QSize(300, 187));
    ASSERT_EQ(QSize(form.ChartPicture().Width(), form.ChartPicture().Height()), QSize(300, 187));

    // 3. The key in the main window: each thread's number, name and
    // stitches; Image Thread Details gives the same threads.
    ASSERT_GT(form.UsedThreads.size(), 20u);
    const QString firstThread = form.KeyList->toPlainText().section('\n', 1, 1);
    EXPECT_TRUE(QRegularExpression("^1, DMC \\S+, .+, \\d+ Stitches\\.\\s*$").match(firstThread).hasMatch())
        << firstThread.toStdString();
    QString details;
    dialogs.Modal([&details](QDialog& d) {
        details = dynamic_cast<TImageDetailsForm&>(d).DetailsText->toPlainText();
        return int(platform::mrOk);
    });
    QStringList faults;
    Choose(form, "Image Info|Image Thread Details", faults);
    EXPECT_TRUE(details.contains("Image is 300 Stitches Wide and 187 Stitches High.")) << details.toStdString();
    const QString number = firstThread.section(", ", 1, 1).section(' ', 1);
    EXPECT_TRUE(QRegularExpression("\\n1\\s+" + QRegularExpression::escape(number) + "\\s").match(details).hasMatch())
        << details.toStdString();

    // 4. Save PDF File: a title, Save, a file of the user's; the sheets, the
    // key on each and the detailed key are in it.
    const QString pdf = mine.filePath("Garden.pdf");
    dialogs.Modal([&dialogs, &pdf](QDialog& d) {
        auto& define = dynamic_cast<TDefinePDFForm&>(d);
        TypeInto(define.Title, "Garden");
        dialogs.SaveFile(pdf);
        define.OKButton->click();
        return define.result();
    });
    Choose(form, "File|Save PDF File", faults);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(viewed.size(), 1);
    const QString text = PdfText(pdf);
    for (const char* words : {"Garden", "This is Page 1 of 15", "Ref# Shape", "Stitch Information"})
        EXPECT_TRUE(text.contains(words)) << words;

    // 5. Save Project File keeps the work; Open Project File brings it back.
    const QString project = mine.filePath("Garden.bsb");
    dialogs.SaveFile(project);
    Choose(form, "File|Save Project File", faults);
    ASSERT_TRUE(QFileInfo::exists(project));
    const QString key = form.KeyList->toPlainText();
    TPlanForm again;
    again.OpeningWizard = false;
    ScriptOpenProject(dialogs, project);
    Choose(again, "File|Open Project File", faults);
    EXPECT_EQ(QSize(again.ChartPicture().Width(), again.ChartPicture().Height()), QSize(300, 187));
    EXPECT_EQ(again.KeyList->toPlainText(), key);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
    platform::SetOpenDocumentHook(nullptr);
}

}   // namespace test_FirstChart
