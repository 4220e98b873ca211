// The main window's floss range commands (Settings > "Floss Type"): choosing
// the current range, registering and de-registering ranges, and making or
// editing a range in the range editor.
#include "app/ChartSettings.h"
#include "app/StitchForm.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "project/OpenDialogue.h"
#include "threads/AddThreadRange.h"
#include "threads/DeleteThreadRange.h"
#include "threads/ObtainRGB.h"
#include "threads/RangeRegistry.h"
#include "platform/FormControls.h"
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

using forms::Item;

namespace {

// A floss range is known throughout by one number: its position in Catalogue.RangeFiles, its menu
// item's "Tag" and Catalogue.CurrentRange. Positions 0 to 2 are the supplied ranges, and
// registered ones follow from 3 in the order the settings file gives them. The menu is filled from
// that file each time it opens, and the list is read again whenever a dialog has registered or
// removed a range. Choosing a range loads it, stores its number and then builds the chart's key
// again.
constexpr int kRangeHelp = 10128;

// The action's data is taken by the help number, so the range number travels in the "Tag"
// property, where ChooseRangeMenuPopup and OpenFlossRange read it.
QAction* RangeItem(QMenu* menu, const QString& caption, int tag)
{
    QAction* a = menu->addAction(caption);
    a->setData(kRangeHelp);
    a->setProperty("Tag", tag);
    a->setCheckable(true);
    return a;
}

} // namespace

// The three supplied ranges must stay the first entries of ChooseRangeMenu, in this order: the
// popup handler removes whatever stands from position 3 on, and their tags are positions in
// RangeFiles.
void TPlanForm::InstallRangeCommands()
{
    FlossType->menuAction()->setData(kRangeHelp);
    ChooseRangeMenu = FlossType->addMenu("Choose Floss Range");
    ChooseRangeMenu->menuAction()->setData(kRangeHelp);
    DMC1 = RangeItem(ChooseRangeMenu, "DMC Cotton Floss", 0);
    DMCMonochromeFloss1 = RangeItem(ChooseRangeMenu, "DMC Monochrome Floss", 1);
    AnchorFloss1 = RangeItem(ChooseRangeMenu, "Anchor Floss", 2);
    FlossType->addSeparator();
    AddFlossRange1 = Item(FlossType, "Register Floss Range", 0);
    FlossType->addSeparator();
    DeleteRange1 = Item(FlossType, "De-Register Floss Range", 10130);
    FlossType->addSeparator();
    CreateRangeMenu = FlossType->addMenu("Create Floss Range");
    FromScratch1 = Item(CreateRangeMenu, "From Scratch", 10132);
    CopyARange1 = Item(CreateRangeMenu, "Copy A Range", 10132);
    EditRangeColours1 = Item(FlossType, "Edit Range Colours", 10132);

    OpenRangeDialog.Caption = "Open New Thread Range";
    OpenRangeDialog.Filter = "Thread Definition Files (*.csv)|*.csv";
    OpenRangeDialog.DefaultExt = "csv";
    OpenRangeDialog.MustExist = true;

    connect(FlossType, &QMenu::aboutToShow, this, &TPlanForm::FlossTypeClick);
    connect(ChooseRangeMenu, &QMenu::aboutToShow, this, &TPlanForm::ChooseRangeMenuPopup);
    // Connected to the menu and not to its items, so that items made anew at each opening need no
    // connection of their own. Running as a chart command lets a cancelled or memory-starved
    // change of range give the chart back.
    connect(ChooseRangeMenu, &QMenu::triggered, this,
            [this](QAction* item) { RunChartCommand([this, item] { OpenFlossRange(item); }); });
    connect(AddFlossRange1, &QAction::triggered, this, &TPlanForm::AddFlossRange1Click);
    connect(DeleteRange1, &QAction::triggered, this, &TPlanForm::DeleteRange1Click);
    ConnectChartCommand(FromScratch1, &TPlanForm::FromScratch1Click);
    connect(CopyARange1, &QAction::triggered, this, &TPlanForm::CopyARange1Click);
    ConnectChartCommand(EditRangeColours1, &TPlanForm::EditARange1Click);
}

void TPlanForm::ReadRangeFiles()
{
    const platform::IniFile ini(platform::SettingsFilePath());
    // Drops the registered ranges of the last reading and keeps the supplied ones; without this
    // each call would append them again. With five entries and one range still registered, the
    // list is cut to three and ends at four. The minimum keeps a shorter list from being padded
    // with empty names.
    Catalogue.RangeFiles.resize(std::min<size_t>(Catalogue.RangeFiles.size(), 3));
    for (const threadfile& range : ReadRegisteredRanges(ini))
        Catalogue.RangeFiles.push_back(range.FileName);
}

void TPlanForm::FlossTypeClick()
{
    // More than three entries means that at least one range is registered, and the supplied ones
    // cannot be removed.
    DeleteRange1->setEnabled(Catalogue.RangeFiles.size() > 3);
}

void TPlanForm::ChooseRangeMenuPopup()
{
    // This is a copy of the menu's list, so removing actions inside the loop does not shift the
    // positions it walks over.
    const QList<QAction*> items = ChooseRangeMenu->actions();
    for (int i = 3; i < items.size(); ++i) {
        ChooseRangeMenu->removeAction(items[i]);
        delete items[i];
    }
    const platform::IniFile ini(platform::SettingsFilePath());
    for (const threadfile& range : ReadRegisteredRanges(ini)) {
        // An "&" of the user's title is shown, not taken for an Alt letter's mark.
        const QString title = platform::QPath(platform::PathFromStored(range.Title));
        // The first registered range has Index 0 and gets tag 3, which must be its position in
        // RangeFiles as ReadRangeFiles fills it.
        QAction* item = RangeItem(ChooseRangeMenu, QString(title).replace('&', "&&"), range.Index + 3);
        item->setStatusTip("Open Floss defined by '" + platform::QPath(range.FileName) + ".csv'");
    }
    // The actions are fetched again because the earlier list still holds pointers to the deleted
    // ones.
    for (QAction* item : ChooseRangeMenu->actions())
        item->setChecked(item->property("Tag").toInt() == Catalogue.CurrentRange);
}

// Qt has already toggled the clicked item when this runs, so its tick is first set back and is
// given only once the range has been taken.
void TPlanForm::OpenFlossRange(QAction* item)
{
    if (!item)
        return;
    bool isTag = false;
    const int t = item->property("Tag").toInt(&isTag);
    // The ticks follow the current range, not the click.
    item->setChecked(t == Catalogue.CurrentRange);
    // An item without a tag would read as 0, a valid range, hence the separate isTag test. The
    // upper bound matters because the menu comes from the settings file and RangeFiles from an
    // earlier reading of it. Choosing the range in use does nothing.
    if (!isTag || t < 0 || t >= int(Catalogue.RangeFiles.size()) || t == Catalogue.CurrentRange)
        return;
    // A range whose file cannot be read is not taken (the user is told why):
    // the chart keeps the range in use, and so does the setting.
    if (!TakeThreadRange(t))
        return;
    // The former range keeps its tick until the menu next opens and every tick is set again.
    item->setChecked(true);
    {
        platform::IniFile ini(platform::SettingsFilePath());
        ChartSettings::WriteCurrentRange(ini, t);
    }
    // Without a chart the range is only a setting, already stored: there is
    // nothing to save.
    if (!ChartPicture().Empty())
        ChartModified = true;
    // The key still names threads of the former range, so it is built again from the picture after
    // the new range is loaded.
    AfterPictureChanged();
}

bool TPlanForm::OpenWithOwnDialogue(QWidget* owner, const QString& caption, const QString& filter,
                                    const QString& folder, QString& fileName)
{
    return TOpenDialogueForm::Execute(owner, caption, filter, folder, fileName);
}

void TPlanForm::AddFlossRange1Click()
{
    QString chosen;
    if (SystemDialogues) {
        // The dialogue starts from the file chosen last time. Working on a copy leaves both that
        // name and the empty "chosen" untouched when the user cancels.
        QString name = OpenRangeFileName;
        if (platform::Dialogs().OpenFile(OpenRangeDialog, name))
            chosen = name;
    } else if (OpenWithOwnDialogue(this, OpenRangeDialog.Caption, OpenRangeDialog.Filter, QString(), chosen)) {
        OpenRangeFileName = chosen;
    }
    if (chosen.isEmpty())
        return;
    OpenRangeFileName = chosen;
    // A range the program ships is in the menu already; registering it again
    // would write its blend file over the one shipped beside it (in an
    // install, every user's).
    const std::string base = WithoutExtension(platform::Utf8Path(chosen));
    // Range files are listed without their extension, so the chosen path is compared without its
    // own.
    for (const std::string& supplied : ThreadCatalogue::SuppliedRangeFiles())
        if (SameRangeFile(supplied, base)) {
            platform::MessageBox("Sorry, that is one of the Anchor, DMC and DMC Monochrome thread definitions "
                                 "supplied with the program: it is registered already, under Choose Floss Range.",
                                 "Warning", platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
    TAddThreadRangeForm form(this);
    form.RangeFile = platform::Utf8Path(chosen);
    form.SetupRegisterDialog();
    // The list is read again only after OK; a cancelled dialog leaves it as it was.
    if (platform::ShowModal(form) == platform::mrOk)
        ReadRangeFiles();
}

void TPlanForm::DeleteRange1Click()
{
    // The same limit as in FlossTypeClick, tested here too because the menu item's state is
    // refreshed only when the menu opens.
    if (Catalogue.RangeFiles.size() < 4)
        return;
    TDeleteThreadRangeForm form(this);
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    // Removing the range at position 3 moves the one at 4 down to 3, so a number remembered from
    // before could name another range or none. The list and the current number are therefore both
    // read again.
    ReadRangeFiles();
    // The loaded range stays; only its number moved.
    Catalogue.CurrentRange = ReadCurrentRange(platform::IniFile(platform::SettingsFilePath()));
}

namespace {

// What every range editor gets from the main window before it is shown.
void PrepareRangeEditor(TPlanForm& form, TObtainRGBForm& editor)
{
    editor.RangeFiles = form.Catalogue.RangeFiles;
    // The dialogue is owned by the editor, not the main window behind it. Both are captured by
    // reference, so they must outlive every call; the callers keep the editor on their stack until
    // it has closed.
    editor.OpenDialogue = [&form, &editor](const QString& caption, const QString& filter, const QString& folder,
                                           QString& fileName) {
        return form.OpenWithOwnDialogue(&editor, caption, filter, folder, fileName);
    };
}

// How the editor was closed is not looked at: RangeRegistered alone decides whether the list must
// be read again.
void ShowRangeEditor(TPlanForm& form, TObtainRGBForm& editor)
{
    platform::ShowModal(editor);
    if (editor.RangeRegistered)
        form.ReadRangeFiles();
}

} // namespace

void TPlanForm::FromScratch1Click()
{
    TObtainRGBForm editor(this);
    PrepareRangeEditor(*this, editor);
    ShowRangeEditor(*this, editor);
}

// The file is chosen and checked before the editor is shown, so a refused range never appears in
// it.
void TPlanForm::EditARange1Click()
{
    TObtainRGBForm editor(this);
    PrepareRangeEditor(*this, editor);
    editor.AppendColoursClick();
    if (editor.NoFileChosen)
        return;
    const std::string p = WithoutExtension(platform::Utf8Path(editor.OpenRangeFileName));
    // Stays -1 for a file in no list, which may be edited; 0 to 2 means a supplied range and 3 or
    // more a registered one, each with its own refusal below.
    int known = -1;
    for (int i = 0; i < int(Catalogue.RangeFiles.size()); ++i)
        if (SameRangeFile(Catalogue.RangeFiles[size_t(i)], p))
            known = i;
    QString refusal;
    // The word, not a file: "Blend" in any letter case, folders included.
    if (platform::QPath(p).contains("blend", Qt::CaseInsensitive))
        refusal = "Sorry, that file is a blend reference file & cannot be copied.";
    else if (known >= 0 && known <= 2)
        refusal = "Sorry, you cannot edit the Anchor, DMC or DMC Monochrome thread definitions supplied with the "
                  "program.";
    else if (known > 2)
        refusal = "Sorry, you cannot edit a registered thread definition, please de-register it first.\n\n"
                  "The reason for this is that the blend colours can get in a terrible muddle.";
    if (!refusal.isEmpty()) {
        // OK and Cancel have the same effect here, as the command ends either way.
        platform::MessageBox(refusal, "Warning", platform::MB_OKCANCEL | platform::MB_ICONWARNING);
        return;
    }
    // An edited range keeps its file, so Save is offered and Save As is not. Registering can be
    // offered because the checks above let through only a range that is not registered yet.
    editor.SaveItem->setEnabled(true);
    editor.SaveAsItem->setEnabled(false);
    editor.SaveButton->setEnabled(true);
    editor.RegisterSeparator->setEnabled(true);
    editor.RegisterDefinitionItem->setEnabled(true);
    editor.setWindowTitle("Edit Thread Range");
    ShowRangeEditor(*this, editor);
}

void TPlanForm::CopyARange1Click()
{
    TObtainRGBForm editor(this);
    PrepareRangeEditor(*this, editor);
    // Set before AppendColoursClick asks for the file, so that the question speaks of copying.
    editor.OpenRangeDialog.Caption = "Enter Name of Range to Copy";
    // Unlike editing, this method refuses no supplied or registered range, since it takes the file
    // as the source of a copy.
    editor.AppendColoursClick();
    editor.setWindowTitle("Copy a Thread Range");
    ShowRangeEditor(*this, editor);
}
