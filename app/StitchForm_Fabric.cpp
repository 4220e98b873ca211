// The main window's fabric commands: choosing the fabric colour, the automatic
// choice, reloading the fabric colours and naming a fabric picture.
#include "app/StitchForm.h"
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
    UserSelectsFabricColour = true;
    Catalogue.SelectedFabric = form.SelectedColour;
    AutoFabricColour->setVisible(false);
    AutoFabricColourSeparator->setVisible(false);
    // The key names and places the fabric by the chosen colour, as opening
    // the chart again would.
    if (!ChartPicture().Empty()) {
        ProjectModified = true;
        AfterPictureChanged();
    }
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
