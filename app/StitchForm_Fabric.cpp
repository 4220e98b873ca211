// The main window's fabric commands: choosing the fabric colour, the automatic
// choice, reloading the fabric colours and naming a fabric picture.
#include "app/StitchForm.h"
#include "app/UsedThreadKey.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "threads/FabricSelection.h"
#include <QAction>
#include <QFileInfo>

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
    // unknown, one of a thread would make them that thread's stitches.
    if (fabricChosenBefore && fabricBefore != Catalogue.SelectedFabric.Colour &&
        ReplaceColour(ChartPicture(), fabricBefore, Catalogue.SelectedFabric.Colour) > 0) {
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
    Stitching.FabricPictureFile = platform::Utf8Path(fileName);
    ProjectModified = true;
}
