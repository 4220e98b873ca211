// Makes the pictures of the README with the program itself, as a user makes a
// first chart: File > Open Chart Image opens a photograph (shrunk to 1000
// pixels a side, as offered), the conversion dialog that follows converts it
// to a chart of the width it proposes or one typed, the main window is grabbed
// at a fixed size, and File > Save PDF File writes the chart document.
//   tool_app_pictures <photograph> <resources folder> <out folder> [stitches wide]
// Writes <out>/main-window.png and <out>/chart.pdf. The program's settings
// and data files are those of a temporary application folder filled from the
// resources folder; every dialog is answered here and named on the output.
// Run it headless with a fixed screen and font, as tools/make_pictures.sh does.
#include "app/BackStitchList.h"
#include "app/BlendList.h"
#include "app/DMCList.h"
#include "app/PaletteList.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "document/DefinePDF.h"
#include "platform/AppFolder.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Shell.h"
#include "project/OpenImageDialogue.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

void Say(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Answers the dialogs of a first chart as its user does.
class FirstChartUser : public platform::DialogResponder {
public:
    QString Photograph, PdfFile;
    int StitchesWide = 0;   // the width the dialog proposes

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        Say("message \"" + caption + "\": " + QString(text).replace('\n', ' '));
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDYES : platform::IDOK;
    }

    int ShowModal(QDialog& dialog) override
    {
        Say("dialog \"" + dialog.windowTitle() + "\"");
        if (auto* large = dynamic_cast<TResizeImageForm*>(&dialog)) {
            large->YesButton->click();   // "Yes, It Is OK": shrunk to 1000 pixels a side
            return large->result();
        }
        if (auto* open = dynamic_cast<TOpenImageDialogueForm*>(&dialog)) {
            // The photograph's folder typed, the photograph clicked in its list.
            dialog.show();
            open->DirectoryEdit->setFocus();
            open->DirectoryEdit->selectAll();
            QTest::keyClicks(open->DirectoryEdit, QFileInfo(Photograph).absolutePath());
            QTest::keyClick(open->DirectoryEdit, Qt::Key_Return);
            const QList<QListWidgetItem*> found =
                open->FileListBox->findItems(QFileInfo(Photograph).fileName(), Qt::MatchExactly);
            if (found.isEmpty())
                return platform::mrCancel;
            QTest::mouseClick(open->FileListBox->viewport(), Qt::LeftButton, {},
                              open->FileListBox->visualItemRect(found.front()).center());
            Say("open: " + open->SelectedFile());
            open->OpenButton->click();
            return open->result();
        }
        if (auto* conversion = dynamic_cast<TThreadConversionForm*>(&dialog)) {
            // The width proposed, or the one typed, which the converted
            // picture follows.
            dialog.show();
            if (StitchesWide > 0) {
                conversion->ImageWidth->setFocus();
                conversion->ImageWidth->selectAll();
                QTest::keyClicks(conversion->ImageWidth, QString::number(StitchesWide));
                QTest::keyClick(conversion->ImageWidth, Qt::Key_Tab);
            }
            Say("converted to " + conversion->ImageWidth->text() + " x " + conversion->ImageHeight->text() +
                " stitches");
            conversion->OKButton->click();
            return conversion->result();
        }
        if (auto* pdf = dynamic_cast<TDefinePDFForm*>(&dialog)) {
            pdf->Title->setText(QFileInfo(Photograph).completeBaseName());
            pdf->OKButton->click();
            return pdf->result();
        }
        return platform::mrCancel;   // the start-up window and anything else
    }

    bool OpenFile(platform::FileDialogOptions&, QString&) override { return false; }
    bool PickColour(int32_t&) override { return false; }
    bool PickFont(platform::FontSpec&, platform::FontSizeChoice) override { return false; }
    bool AskInput(const QString&, const QString&, QString&) override { return false; }
    bool PrinterSetup() override { return false; }

protected:
    bool ChooseSaveFile(platform::FileDialogOptions& options, QString& fileName, QString& agreed) override
    {
        Say("save \"" + options.Caption + "\": " + PdfFile);
        fileName = agreed = PdfFile;
        return true;
    }
};

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s <photograph> <resources folder> <out folder> [stitches wide]\n", argv[0]);
        return 2;
    }
    platform::Application app(argc, argv);
    QApplication::setApplicationName("ChartCreator");
    platform::SetApplicationTitle("Ostravellinor Chart Creator with Thread Blending");
    platform::InstallFontSubstitutes();
    // One font and one decimal point wherever the pictures are made.
    QApplication::setFont(QFont("DejaVu Sans", 9));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

    const QString photograph = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QDir resources(QString::fromLocal8Bit(argv[2]));
    const QDir out(QString::fromLocal8Bit(argv[3]));
    QTemporaryDir folder;
    if (!QFileInfo::exists(photograph) || !folder.isValid() || !out.exists()) {
        std::fprintf(stderr, "cannot read the photograph or write the pictures\n");
        return 1;
    }
    for (const QString& file : resources.entryList({"*.csv"}, QDir::Files))
        QFile::copy(resources.filePath(file), folder.filePath(file));
    platform::SetApplicationFolder(folder.path());

    FirstChartUser user;
    user.Photograph = photograph;
    user.PdfFile = out.filePath("chart.pdf");
    if (argc == 5)
        user.StitchesWide = std::atoi(argv[4]);
    platform::SetDialogResponder(&user);
    // The PDF written is not shown in a viewer.
    platform::SetOpenDocumentHook([](const QString&) { return true; });
    QFile::remove(user.PdfFile);

    int status = 0;
    {
        TPlanForm form;
        TPaletteListForm paletteList;
        TBackStitchListForm backStitchList;
        TDMCListForm dmcList;
        TBlendListForm blendList;
        form.SetListForms(&paletteList, &backStitchList, &dmcList, &blendList);
        form.OpeningWizard = false;
        form.show();
        QCoreApplication::processEvents();

        // A picture opened goes on into the conversion dialog.
        form.OpenChartImageItem->trigger();
        form.resize(1280, 800);   // the user's own size, which the chart leaves alone
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        if (!form.grab().save(out.filePath("main-window.png"), "PNG")) {
            std::fprintf(stderr, "cannot write the main window's picture\n");
            status = 1;
        }
        form.SavePDFFile1->trigger();
        if (!QFileInfo::exists(user.PdfFile)) {
            std::fprintf(stderr, "no PDF was written\n");
            status = 1;
        }
        form.ProjectModified = false;   // nothing to ask about on the way out
    }
    platform::SetOpenDocumentHook(nullptr);
    platform::SetDialogResponder(nullptr);
    platform::SetApplicationFolder(QString());
    return status;
}
