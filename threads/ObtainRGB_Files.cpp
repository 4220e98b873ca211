// The range editor's files: loading a range into the list, Save As, Save,
// writing the range file, registering it, the skein settings and leaving.
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FileNameRules.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/InputFile.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "threads/AddThreadRange.h"
#include "threads/FlossRangeFile.h"
#include "threads/ObtainRGB.h"
#include "threads/RangePictureArea.h"
#include "threads/RangeRegistry.h"
#include "threads/SkeinSettings.h"
#include "platform/ErrorText.h"
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

// Loads, saves and registers the range that Colours, Skein and the two title boxes describe.
// Opening a file fills these and sets SaveRangeFileName, the target WriteRangeFile writes to for
// Save, Save As and registration. ListChanged ties the steps together: a load or a successful
// write clears it, an accepted skein dialogue sets it, and ConfirmLeave asks about it before the
// window closes. leaving_ is set once closing is settled, so that reject() does not ask a second
// time.
void TObtainRGBForm::AppendColoursClick()
{
    QString chosen;
    // Both branches leave `chosen` empty on cancel, which is what NoFileChosen is taken from
    // below.
    if (UseSystemDialogues || !OpenDialogue) {
        QString name = OpenRangeFileName;
        if (platform::Dialogs().OpenFile(OpenRangeDialog, name)) {
            chosen = name;
            OpenRangeFileName = name;
        }
    } else {
        const QString folder = OpenRangeFileName.isEmpty() ? QString() : QFileInfo(OpenRangeFileName).path();
        QString name;
        if (OpenDialogue(OpenRangeDialog.Caption, OpenRangeDialog.Filter, folder, name) && platform::PathExists(name)) {
            chosen = name;
            OpenRangeFileName = name;
        }
    }
    NoFileChosen = chosen.isEmpty();
    if (NoFileChosen)
        return;
    SaveRangeFileName = chosen;
    // A range the install ships is read there; a copy of it is offered a
    // place among the user's documents, never the install's folder, which is
    // not the user's to write.
    if (platform::RunsInstalled() && platform::SamePath(QFileInfo(chosen).absolutePath(), platform::ApplicationFolder()))
        SaveRangeFileName = QDir(platform::DocumentFolder()).filePath(QFileInfo(chosen).fileName());

    if (platform::PathExists(chosen)) {
        platform::TextLines text;
        try {
            // The file is read whole before anything is parsed, so a read error leaves Colours,
            // Skein and the title boxes as they were.
            text.LoadFromFile(chosen, text_bounds::FlossRange, FlossRangeLine);
        } catch (const platform::FileError& e) {
            platform::Application::ShowTopLevelError(platform::ErrorText(e));
            RefreshColourList();
            return;
        }
        // Entries gather in a local vector and replace the list in one step below; despite the
        // method's name, the old entries are not kept.
        std::vector<DMCColourData> loaded;
        for (const std::string& line : text.Lines) {
            if (!line.empty() && line[0] == '#') {
                std::string title;
                // The name line is tried before the header line, and a '#' line that neither
                // reader accepts is passed over. The header line also fills Skein.
                if (ReadRangeNameLine(line, title))
                    ThreadName->setText(platform::QPath(platform::PathFromStored(title)));
                else if (ReadRangeHeaderLine(line, Skein, title)) {
                    // The whole title and the text the box really shows are both remembered,
                    // because WriteRangeFile compares them to tell a shortened display from a
                    // title the user typed.
                    titleInFile_ = platform::QPath(platform::PathFromStored(title));
                    titleShown_ = forms::ShowInBox(ShortThreadName, titleInFile_);
                }
            } else {
                loaded.push_back(ReadThreadLine(line));
            }
        }
        Colours = std::move(loaded);
        ListChanged = false;
    }
    RefreshColourList();
    // The range arrived: the window widens to show its lines.
    WidenForColourList();
}

void TObtainRGBForm::EnableFileCommands(bool enabled)
{
    // These three change together; ConfirmLeave reads the state of SaveItem to choose between a
    // plain write and Save As.
    SaveItem->setEnabled(enabled);
    SaveButton->setEnabled(enabled);
    RegisterDefinitionItem->setEnabled(enabled);
}

void TObtainRGBForm::SaveAsClick()
{
    // The dialogue works on a copy, so cancelling it leaves the current save target alone.
    QString name = SaveRangeFileName;
    if (!platform::Dialogs().SaveFile(SaveRangeDialog, name))
        return;
    SaveRangeFileName = name;
    // The commands are enabled only after a successful write; on failure they keep the state they
    // had.
    if (WriteRangeFile())
        EnableFileCommands(true);
}

bool TObtainRGBForm::RefuseRangeFile(const QString& name)
{
    // The range files and their blend files, as the file system tells them
    // apart: a range "ρόδο" may be saved beside the registered "Ρόδο".
    const std::string chosen = platform::Utf8Path(name);
    // Holds a position in RangeFiles, not just a yes or no, because the message depends on it. If
    // several entries match, the last one counts.
    int match = -1;
    for (int i = 0; i < int(RangeFiles.size()); ++i) {
        // Entries carry no extension, so a base "Foo" blocks both "Foo.csv" and "FooBlend.csv".
        const std::string base = FoundRangePath(RangeFiles[size_t(i)]);
        if (platform::SamePath(chosen, base + ".csv") || platform::SamePath(chosen, base + "Blend.csv"))
            match = i;
    }
    if (match < 0)
        return false;
    // Positions 0 to 2 get the message about supplied ranges and 3 onwards the one about
    // registered files, so the order of the first three entries in RangeFiles matters.
    platform::MessageBox(match <= 2 ? "Sorry, that would overwrite one of the Anchor, DMC or DMC Monochrome thread "
                                      "definitions supplied with the program."
                                    : "Sorry, That would overwrite a registered thread file.",
                         "SaveAs Aborted", platform::MB_OKCANCEL | platform::MB_ICONWARNING);
    EnableFileCommands(false);
    return true;
}

void TObtainRGBForm::SaveButtonClick()
{
    SaveButton->setToolTip(QString());
    // The result can be dropped: WriteRangeFile has already shown any error, and the list still
    // counts as changed.
    WriteRangeFile();
}

bool TObtainRGBForm::WriteRangeFile()
{
    platform::TextLines text;
    // A title the box shows cut is the file's, whole, until the user types another.
    const QString shown = ShortThreadName->text();
    // If the file's title was shown cut and the box is untouched, the whole title is written; once
    // the text differs by even one character, the box's text is written instead.
    const QString title = !titleShown_.isEmpty() && shown == titleShown_ ? titleInFile_ : shown;
    // The descriptive name is kept with the range, stored as the short title is.
    text.Lines = FlossRangeFileLines(platform::StoredPath(platform::Utf8Path(title)), Skein, Colours,
                                     platform::StoredPath(platform::Utf8Path(ThreadName->text())));
    try {
        text.SaveToFile(SaveRangeFileName, text_bounds::FlossRange);
    } catch (const platform::FileError& e) {
        platform::Application::ShowTopLevelError(platform::ErrorText(e));
        return false;
    }
    // Reached only after a successful write, so callers can read ListChanged as "not yet on disk".
    ListChanged = false;
    return true;
}

void TObtainRGBForm::RegisterDefinitionClick()
{
    EnableFileCommands(true);
    // The list has to be on disk first, since registering passes on only the file's path, not the
    // colours.
    if (!WriteRangeFile())
        return;
    const std::string rangeFile = platform::Utf8Path(SaveRangeFileName);
    // A range that can be blended goes through its own dialogue, which is handed the file and the
    // name; any other is entered in the settings file directly.
    if (Skein.CanBeBlended) {
        TAddThreadRangeForm form(this);
        form.RangeFile = rangeFile;
        form.SetupRegisterDialog();
        form.ThreadName->setText(ThreadName->text());
        if (platform::ShowModal(form) == platform::mrOk)
            RangeRegistered = true;
    } else {
        try {
            platform::IniFile ini(platform::SettingsFilePath());
            // The path is registered without its extension. RangeRegistered is set only when an
            // entry was really added; otherwise the window stays open.
            if (RegisterRange(ini, WithoutExtension(rangeFile),
                              platform::StoredPath(platform::Utf8Path(ThreadName->text())))
                    .Added)
                RangeRegistered = true;
        } catch (const std::exception& e) {
            platform::Application::ShowTopLevelError(platform::ErrorText(e));
            return;
        }
    }
    if (RangeRegistered) {
        // Set before done(), so a reject() that follows closes without the question about saving.
        leaving_ = true;
        done(platform::mrOk);
    }
}

void TObtainRGBForm::SkeinSettingsClick()
{
    TSkeinSettingsForm form(this);
    // The dialogue edits its own copy; Skein is written only after OK, and OK counts as a change
    // even if no value differs.
    form.Skein = Skein;
    form.ShowSkeinData();
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    form.StoreSkeinData(Skein);
    ListChanged = true;
}

bool TObtainRGBForm::ConfirmLeave()
{
    if (!ListChanged)
        return true;
    const int answer = platform::MessageBox("The thread list has changed since it was last saved.\n\nSave it now?",
                                            windowTitle(), platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDNO)
        return true;
    // Anything but Yes or No, such as Cancel, keeps the window open.
    if (answer != platform::IDYES)
        return false;
    if (SaveItem->isEnabled())
        WriteRangeFile();
    else
        SaveAsClick();
    // Judged by the flag, not by which way was taken: a cancelled Save As or a failed write leaves
    // ListChanged set, so the window stays open and the list is not lost.
    return !ListChanged;
}

void TObtainRGBForm::ExitClick()
{
    if (!ConfirmLeave())
        return;
    leaving_ = true;
    // The picture area's resize callback is dropped first, so a resize while the window closes no
    // longer calls into this form.
    PictureArea->OnResize = nullptr;
    done(platform::mrOk);
}

void TObtainRGBForm::reject()
{
    // QDialog also sends the window's close button here, so that way out gets the same question as
    // Exit.
    if (!leaving_ && !ConfirmLeave())
        return;
    leaving_ = true;
    QDialog::reject();
}
