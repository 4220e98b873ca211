/*
 * Adds a fabric colour swatch and a floss range list to the open dialogue for chart pictures. The
 * constructor builds both hidden and fills the list from the settings file; the caller then sets
 * the fabric and threads and calls ShowFabricAndRange to show them. Picking a range reads its
 * thread file into RangeThreads, which the fabric colour dialog then offers. On such a choice
 * CurrentRange moves only after the file has been read, so a failed choice leaves range and
 * threads as they were.
 */
#include "project/OpenImageDialogue.h"
#include "common/FileBounds.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/InputFile.h"
#include "platform/SaveName.h"
#include "platform/TextLines.h"
#include "threads/ColourSwatch.h"
#include "threads/FabricSelection.h"
#include "threads/FlossRangeFile.h"
#include "threads/ThreadCatalogue.h"
#include "platform/ErrorText.h"
#include <QComboBox>
#include <QHBoxLayout>

namespace {

const char* const ThreadSection = "ThreadSettings";
// Bounds a hand-edited range count.
constexpr int32_t MaxRanges = 1000;

} // namespace

TOpenImageDialogueForm::TOpenImageDialogueForm(QWidget* owner) : TOpenDialogueForm(owner, LastFile::Ignored)
{
    setWindowTitle("Open Chart Image");
    FabricColour = new ColourSwatch(BottomRow);
    FabricColour->setFixedSize(65, 33);
    FabricColour->setToolTip("Select Fabric Colour");
    FabricColour->OnMouseUp = [this](Qt::MouseButton) { FabricColourMouseUp(); };
    ThreadComboBox = new QComboBox(BottomRow);
    ThreadComboBox->setMinimumWidth(149);
    ThreadComboBox->setToolTip("Select Floss Range");
    ThreadComboBox->addItems({"DMC Cotton Floss", "DMC Monochrome Floss", "Anchor Floss"});
    auto* row = new QHBoxLayout(BottomRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FabricColour);
    row->addWidget(ThreadComboBox, 1);
    FabricColour->setVisible(false);
    ThreadComboBox->setVisible(false);
    // Qt sends activated only for the user's choice, not for setCurrentIndex, so filling the list
    // in FormCreate reads no thread file.
    connect(ThreadComboBox, &QComboBox::activated, this, [this](int) { ThreadComboBoxChange(); });
    FormCreate();
}

TOpenImageDialogueForm::~TOpenImageDialogueForm()
{
    FormDestroy();
}

void TOpenImageDialogueForm::FormCreate()
{
    const platform::IniFile ini(platform::SettingsFilePath());
    RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
    // The constructor has already listed the first three ranges, so the stored count matters only
    // above 3: a count of 5 reads RangeTitle3 and RangeTitle4, and 5000 is held to 1000.
    const int32_t ranges = std::min(ini.ReadInteger(ThreadSection, "NumberofRanges", 3), MaxRanges);
    for (int32_t i = 3; i < ranges; ++i) {
        const std::string n = std::to_string(i);
        ThreadComboBox->addItem(platform::QPath(platform::PathFromStored(ini.ReadString(ThreadSection, "RangeTitle" + n, "DMC Cotton Floss"))));
        // Title and file are added together because the position chosen in the list is the index
        // into RangeFiles.
        RangeFiles.push_back(platform::PathFromStored(ini.ReadString(ThreadSection, "RangeFilename" + n, "DMCCottonFloss")));
    }
    CurrentRange = ini.ReadInteger(ThreadSection, "CurrentRange", 0);
    UserSelectsFabricColour = false;
    // A stored number outside the list leaves no row chosen: with 4 rows, 0 to 3 are taken and 4
    // selects none.
    ThreadComboBox->setCurrentIndex(CurrentRange >= 0 && CurrentRange < ThreadComboBox->count() ? CurrentRange : -1);
}

void TOpenImageDialogueForm::ShowFabricAndRange()
{
    // The caller sets SelectedFabric before this call; changing the field alone afterwards does
    // not recolour the swatch.
    FabricColour->SetColour(SelectedFabric.Colour);
    FabricColour->setVisible(true);
    ThreadComboBox->setVisible(true);
    UserSelectsFabricColour = true;
}

void TOpenImageDialogueForm::ThreadComboBoxChange()
{
    const int32_t chosen = ThreadComboBox->currentIndex();
    if (chosen < 0 || chosen >= int32_t(RangeFiles.size()))
        return;
    // A range that cannot be read is not taken: the list shows again the
    // range whose threads the picture will be converted to.
    const auto keepRangeInUse = [this] {
        const QSignalBlocker quiet(ThreadComboBox);
        ThreadComboBox->setCurrentIndex(CurrentRange < ThreadComboBox->count() ? CurrentRange : -1);
    };
    const std::string file = RangeFiles[size_t(chosen)] + ".csv";
    const QString path = platform::QPath(file);
    if (!platform::PathExists(path)) {
        platform::MessageBox("Thread Colour List (" + platform::ShownName(path) + ") not found in the application directory", "Error",
                             platform::MB_OKCANCEL | platform::MB_ICONERROR);
        keepRangeInUse();
        return;
    }
    platform::TextLines text;
    try {
        text.LoadFromFile(path, text_bounds::FlossRange);
    } catch (const platform::FileError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
        keepRangeInUse();
        return;
    }
    CurrentRange = chosen;
    std::vector<std::string> lines;
    // Comment lines are dropped, but an empty line stays and takes up a record: 10 lines with 2
    // comments give 8 records.
    for (const std::string& line : text.Lines)
        if (line.empty() || line[0] != '#')
            lines.push_back(line);
    // Records already held keep what the line does not set (their reference number).
    RangeThreads.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // The assignment replaces the whole record, so the number is held aside and put back. It
        // goes by position in the list, not by thread.
        const int32_t kept = RangeThreads[i].RefNumber;
        RangeThreads[i] = ReadThreadLine(lines[i]);
        RangeThreads[i].RefNumber = kept;
    }
}

void TOpenImageDialogueForm::FabricColourMouseUp()
{
    TFabricSelectionForm form(this);
    form.Threads = RangeThreads;
    form.SelectedColour = SelectedFabric;
    form.ColourDivisions = ColourSpace;
    form.LoadFabricColours();
    // The fabric is taken back from the form only after OK, so cancelling changes neither it nor
    // the swatch.
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    UserSelectsFabricColour = true;
    SelectedFabric = form.SelectedColour;
    FabricColour->SetColour(SelectedFabric.Colour);
}

void TOpenImageDialogueForm::FormDestroy()
{
    RangeThreads.clear();
    RangeFiles.clear();
}
