// The main window's fabric commands: choosing the fabric colour, the automatic
// choice, reloading the fabric colours and naming a fabric picture.
#include "app/StitchForm.h"
#include "app/UsedThreadKey.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/SaveName.h"
#include "platform/PathText.h"
#include "threads/FabricSelection.h"
#include <QAction>
#include <QFileInfo>
#include <algorithm>

void TPlanForm::SelectFabricColour1Click()
{
    TFabricSelectionForm form(this);
    form.Threads = Catalogue.RangeThreads;
    form.SelectedColour = Catalogue.SelectedFabric;
    form.ColourDivisions = ConversionSettings.ColourSpace;
    form.LoadFabricColours();
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    const bool fabricChosenBefore = UserSelectsFabricColour;
    const int32_t fabricBefore = Catalogue.SelectedFabric.Colour;
    UserSelectsFabricColour = true;
    Catalogue.SelectedFabric = form.SelectedColour;
    AutoFabricColour->setVisible(false);
    AutoFabricColourSeparator->setVisible(false);
    if (ChartPicture().Empty())
        return;
    // The cells of the fabric chosen before are the fabric still, now in its
    // new colour: a fabric colour of no thread would otherwise leave them
    // unknown, one of a thread would make them that thread's stitches. The
    // chart knows its cells by their colour only: where the new colour is
    // stitched already, the moved cells could never be told from those
    // stitches again, and where the old fabric took the colour of stitches,
    // its cells are those stitches too. The cells then stay as they are.
    const int32_t fabricNow = Catalogue.SelectedFabric.Colour;
    const bool newIsStitched = std::any_of(UsedThreads.begin(), UsedThreads.end(), [&](const DMCColourData& t) {
        return t.Colour == fabricNow && t.Colour != fabricBefore && t.Count > 0;
    });
    const bool moveCells = fabricChosenBefore && fabricBefore != fabricNow && !newIsStitched && !fabricSharesStitches_;
    if (fabricBefore != fabricNow)
        fabricSharesStitches_ = newIsStitched;
    if (moveCells && ReplaceColour(ChartPicture(), fabricBefore, fabricNow) > 0) {
        ChartPictureBox->PictureChanged();
        ChartModified = true;
    }
    // The key names and places the fabric by the chosen colour, as opening
    // the chart again would.
    ProjectModified = true;
    AfterPictureChanged();
}

void TPlanForm::FabricColourMenuPopup()
{
    AutoFabricColour->setChecked(!UserSelectsFabricColour);
    if (UserSelectsFabricColour) {
        AutoFabricColour->setVisible(false);
        AutoFabricColourSeparator->setVisible(false);
    }
}

void TPlanForm::AutoFabricColourClick()
{
    UserSelectsFabricColour = !UserSelectsFabricColour;
    AutoFabricColour->setChecked(!UserSelectsFabricColour);
    if (!UserSelectsFabricColour)
        return;
    ChartModified = true;
    AfterPictureChanged();
}

void TPlanForm::ReloadBackgroundFabricDefinitions1Click()
{
    // A missing file is reported by the loader, which keeps the old fabric list then.
    FabricListLoaded = QFileInfo(ThreadCatalogue::FabricFilePath()).isFile();
    Catalogue.LoadFabricColours();
}

void TPlanForm::OpenFabricPicture1Click()
{
    // The fabric picture always goes through the system's dialog.
    QString fileName;
    platform::FileDialogOptions options = OpenChartImageDialog;
    if (!platform::Dialogs().OpenFile(options, fileName))
        return;
    // The picture is read when a mock-up shows it; a name that holds none (a
    // typed pipe, device or text file) is refused now, not told again at
    // every mock-up.
    const QString name = platform::ShownName(QFileInfo(fileName).fileName());
    if (!platform::IsPictureExtension(QFileInfo(fileName).suffix().toLower())) {
        platform::MessageBox("Sorry, " + name + " is not a kind of picture the program can open.", "Error",
                             platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    try {
        platform::PictureFileSize(fileName);
    } catch (const platform::PictureError& e) {
        platform::MessageBox("Sorry, the picture " + name + " could not be opened.\n\n" + platform::ErrorText(e),
                             "Error", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    Stitching.FabricPictureFile = platform::Utf8Path(fileName);
    ProjectModified = true;
}
