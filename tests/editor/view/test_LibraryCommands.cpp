// The block library commands of the editor window: add the selected block,
// place library blocks with the tool, delete entries, save.
#include "tests/editor/view/EditorFixture.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/ScriptedResponder.h"
#include "editor/library/AddToLibrary.h"
#include "editor/library/DeleteLibraryBlock.h"
#include "editor/library/DeleteSpecialityStitch.h"
#include "editor/library/BlockLibraryStore.h"
#include "editor/library/StitchLibraryStore.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace test_LibraryCommands {

namespace {
constexpr int32_t Red = 0x2814C8;   // thread 321 of the fixture

// One selected block of 3 x 2 stitches at (2, 2), one stitch of it a hole.
void AddSelectedBlock(TImageEditorForm& f)
{
    blockitem block;
    block.ItemNumber = 0;
    block.Area = {2, 2, 5, 4};
    block.Points = {{2, 2, 2, 2, Red, false}, {4, 3, 4, 3, Red, false}, {3, 2, 3, 2, Red, true}};
    f.BlockList.push_back(block);
    displaylist e;
    e.ItemNumber = 0;
    e.DisplayType = DisplayType::Block;
    e.Area = block.Area;
    e.Visible = true;
    e.Selected = true;
    f.DisplayList.push_back(e);
    f.NextItemNumber = 1;
    f.RebuildIdIndex();
}

// Add Block to Library from the editor's menu, the block named `name` in its dialog.
void AddToLibraryAs(TImageEditorForm& f, ScriptedResponder& dialogs, const QString& name)
{
    dialogs.Modal([name](QDialog& d) {
        dynamic_cast<TAddToLibraryForm&>(d).ItemNameEdit->setText(name);
        return platform::mrOk;
    });
    f.MenuItem("AddBlocktoLibrary1")->trigger();
}
} // namespace

TEST(LibraryCommands, AddPlaceDeleteAndSave)
{
    EditorFixture f;
    f->InitialiseEditor();
    f->Zoom = 5;
    EXPECT_FALSE(f->ToolButton("InsertBlockLibraryButton")->isEnabled());   // no library file
    AddSelectedBlock(*f);
    f->DeselectAfterOperation = true;

    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        auto& add = dynamic_cast<TAddToLibraryForm&>(d);
        EXPECT_EQ(add.SizeText, "3x2");
        add.ItemNameEdit->setText("Ro,se");
        add.IncludeSizeCheckBox->setChecked(true);
        add.ItemNameChange();
        return platform::mrOk;
    });
    f->AddtoBlockLibrary1Click();
    const auto& library = f->BlockLibraryFile.BlockLibrary;
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].LibraryNumber, 0);
    EXPECT_EQ(library[0].Name, "Rose 3x2");
    EXPECT_EQ(library[0].Block.Area, (arearect{0, 0, 3, 2}));
    ASSERT_EQ(library[0].Block.Points.size(), 2u);   // the hole is left out
    EXPECT_EQ(library[0].Block.Points[1].X, 2);
    EXPECT_EQ(library[0].Block.Points[1].Y, 1);
    EXPECT_FALSE(f->DisplayList[0].Selected);
    EXPECT_TRUE(f->BlockLibraryModified);
    EXPECT_TRUE(f->ToolButton("InsertBlockLibraryButton")->isEnabled());

    // The tool places the current library block where the pointer is pressed.
    f->ToolButton("InsertBlockLibraryButton")->click();
    EXPECT_EQ(f->Tools.ToolMode, ToolMode::InsertLibraryBlock);
    f->EditorPicture->OnMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 6 * 5 + 2, 5 * 5 + 2);
    f->EditorPicture->OnMouseUp(Qt::LeftButton, Qt::NoModifier, 6 * 5 + 2, 5 * 5 + 2);
    ASSERT_EQ(f->BlockList.size(), 2u);
    EXPECT_EQ(f->BlockList[1].Points.size(), 2u);

    f->SaveBlockLibrary1Click();
    EXPECT_TRUE(QFileInfo::exists(BlockLibraryStore::LibraryFilePath()));
    EXPECT_FALSE(f->BlockLibraryModified);

    // Cancel deletes nothing; OK deletes the chosen entries, and an empty
    // library leaves the tool buttons disabled.
    dialogs.Modal([](QDialog&) { return platform::mrCancel; });
    f->DeleteBlockfromLibrary1Click();
    EXPECT_EQ(library.size(), 1u);
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDeleteLibraryBlockForm&>(d).ChosenBlocks = {0};
        return platform::mrOk;
    });
    f->DeleteBlockfromLibrary1Click();
    EXPECT_TRUE(library.empty());
    EXPECT_FALSE(f->ToolButton("InsertBlockLibraryButton")->isEnabled());
    EXPECT_FALSE(f->ToolButton("SelectBlockLibraryButton")->isEnabled());
}

TEST(LibraryCommands, ExportAndImportGoThroughTheFileDialogs)
{
    EditorFixture f;
    f->InitialiseEditor();
    AddSelectedBlock(*f);
    ScriptedResponder dialogs;
    AddToLibraryAs(*f, dialogs, "Star");
    const QString path = f.folder.file("Stars.csv");
    dialogs.SaveFile(path);
    f->NExportAllBlocks1Click();
    ASSERT_TRUE(QFileInfo::exists(path));
    dialogs.OpenFile(path);
    f->NImportBlockLibrary1Click();
    EXPECT_EQ(f->BlockLibraryFile.BlockLibrary.size(), 2u);   // appended, never merged into the old
    dialogs.OpenFile(QString());                             // cancelled
    f->NImportBlockLibrary1Click();
    EXPECT_EQ(f->BlockLibraryFile.BlockLibrary.size(), 2u);
}

// A block's name typed in any script keeps every letter: in the library
// file the program writes (in 1252 where every letter fits), and as the
// delete dialog lists it after the file is exported and imported again.
TEST(LibraryCommands, ABlocksNameInAnyScriptIsKeptWhole)
{
    const char* names[] = {"שלום", "絹の花 Ω", "Łódź Москва", "Zaun Öl", "שָׁלוֹם עוֹלָם"};
    EditorFixture f;
    f->InitialiseEditor();
    AddSelectedBlock(*f);
    ScriptedResponder dialogs;
    for (const char* name : names) {
        for (displaylist& shown : f->DisplayList)
            shown.Selected = true;
        AddToLibraryAs(*f, dialogs, QString::fromUtf8(name));
    }
    const QString path = f.folder.file("Blumen.csv");
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDeleteLibraryBlockForm&>(d).ChosenBlocks = {0, 1, 2, 3, 4};
        return platform::mrOk;
    });
    dialogs.SaveFile(path);
    f->MenuItem("ExportCertainBlocks1")->trigger();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains(",Zaun \xD6l 3x2,")) << "a name 1252 holds is written in it: " << bytes.toStdString();
    EXPECT_EQ(f->BlockLibraryFile.BlockLibrary.size(), std::size(names));

    dialogs.OpenFile(path);
    f->MenuItem("ImportBlockLibrary1")->trigger();
    QStringList listed;
    dialogs.Modal([&listed](QDialog& d) {
        auto& form = dynamic_cast<TDeleteLibraryBlockForm&>(d);
        form.SectionName->setCurrentIndex(form.SectionName->count() - 1);
        emit form.SectionName->activated(form.SectionName->currentIndex());
        for (int i = 0; i < form.BlockName->count(); ++i)
            listed << form.BlockName->item(i)->text();
        return platform::mrCancel;
    });
    f->MenuItem("DeleteBlockfromLibrary1")->trigger();
    QStringList expected;
    for (const char* name : names)
        expected << QString::fromUtf8(name) + " 3x2";   // the size is added as the dialog proposes
    EXPECT_EQ(listed.join(" | ").toStdString(), expected.join(" | ").toStdString());
}

// An export's file name becomes the title of the section its blocks are
// imported into: whatever script the name is in, the title shows it whole,
// and a name Windows-1252 holds is written in it, as older libraries have it.
struct ExportedSection {
    QByteArray written;   // the export file
    QStringList titles;   // the sections' titles after the import, as the delete dialog lists them
};

static ExportedSection ExportAndImport(const QString& name)
{
    EditorFixture f;
    f->InitialiseEditor();
    AddSelectedBlock(*f);
    ScriptedResponder dialogs;
    AddToLibraryAs(*f, dialogs, "Star");

    const QString path = f.folder.file(name + ".csv");
    dialogs.Modal([](QDialog& d) {
        dynamic_cast<TDeleteLibraryBlockForm&>(d).ChosenBlocks = {0};
        return platform::mrOk;
    });
    dialogs.SaveFile(path);
    f->MenuItem("ExportCertainBlocks1")->trigger();
    ExportedSection section;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        section.written = file.readAll();

    dialogs.OpenFile(path);
    f->MenuItem("ImportBlockLibrary1")->trigger();
    dialogs.Modal([&section](QDialog& d) {
        QComboBox* sections = dynamic_cast<TDeleteLibraryBlockForm&>(d).SectionName;
        for (int i = 0; i < sections->count(); ++i)
            section.titles << sections->itemText(i);
        return platform::mrCancel;
    });
    f->MenuItem("DeleteBlockfromLibrary1")->trigger();
    return section;
}

// (A name that begins with the three characters a UTF-8 byte-order mark
// reads as in 1252 is not written in 1252: it would read as UTF-8.)
static bool WrittenIn1252(const ExportedSection& section, const QString& name)
{
    const std::string ansi = platform::ToAnsi(name);
    return platform::FromAnsi(ansi) != name || ansi.starts_with("\xEF\xBB\xBF") ||
           section.written.contains(QByteArray::fromStdString("SectionTitle,0," + ansi + "\r\n"));
}

TEST(LibraryCommands, AnExportedFilesNameIsTheImportedSectionsTitle)
{
    for (const char* name : {"عالم", "שלום", "Łódź Москва", "Zaun Öl", "ï»¿Oma"}) {
        SCOPED_TRACE(name);
        const ExportedSection section = ExportAndImport(QString::fromUtf8(name));
        ASSERT_FALSE(section.titles.isEmpty());
        EXPECT_EQ(section.titles.back().toStdString(), name);
        EXPECT_TRUE(WrittenIn1252(section, QString::fromUtf8(name)));
    }
}

RC_GTEST_PROP(LibraryCommands, AnExportedFilesNameOfAnyScriptIsTheImportedSectionsTitle, ())
{
    const QString name = *GeneratedFileName();
    const ExportedSection section = ExportAndImport(name);
    RC_ASSERT(!section.titles.isEmpty());
    RC_ASSERT(section.titles.back().toStdString() == name.toStdString());
    RC_ASSERT(WrittenIn1252(section, name));
}

// A library file another editor saved in Unicode (with its byte-order mark)
// gives its section titles and its blocks' and stitches' names whole,
// imported or read as the library at start; so does a title or name this
// program stored after the mark once a text editor has saved the file again
// (the mark's character then stands before it). A file in 1252 reads byte
// for byte as ever.
TEST(LibraryCommands, TitlesAndNamesOfAUnicodeLibraryFileReadWhole)
{
    enum class Written { Utf8, Utf16, Ansi };
    struct Case {
        Written written;
        std::string title;   // the section's title and its entry's name as the file holds them:
                             // UTF-8 for a Unicode file, else its bytes
        const char* listed;
    };
    const Case cases[] = {
        {Written::Utf8, "שלום עולם", "שלום עולם"},
        {Written::Utf8, "\uFEFFΩmega chart.v1.2", "Ωmega chart.v1.2"},
        {Written::Utf8, "\uFEFFZaun Öl", "Zaun Öl"},
        {Written::Utf8, "Zaun Öl", "Zaun Öl"},
        {Written::Utf16, "日本の絵 🧵", "日本の絵 🧵"},
        {Written::Utf16, "\uFEFFعالم", "عالم"},
        {Written::Ansi, "Zaun \xD6l", "Zaun Öl"},
        {Written::Ansi, "\xEF\xBB\xBF" "Łódź Москва", "Łódź Москва"},
    };
    struct Road {
        const char* name;
        bool blocks, atStart;
    };
    const Road roads[] = {{"block import", true, false},
                          {"stitch import", false, false},
                          {"block library at start", true, true},
                          {"stitch library at start", false, true}};
    for (const Road& road : roads)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << road.name << ": " << c.listed);
            const std::string text = "# written by hand\r\nSectionTitle,0," + c.title + "\r\n" +
                                     (road.blocks ? "Block,0,0," + c.title + ",0,0,0,1,1,1,(0,0,255),"
                                                  : "Stitch,0,0," + c.title + ",0,0,0,0,1,1,(0,0,1,1,2,255),") +
                                     "\r\n";
            const QString unicode = QString::fromStdString(text);
            QByteArray bytes;
            if (c.written == Written::Utf8)
                bytes = "\xEF\xBB\xBF" + unicode.toUtf8();
            else if (c.written == Written::Utf16)
                bytes = QByteArray("\xFF\xFE", 2) +
                        QByteArray(reinterpret_cast<const char*>(unicode.utf16()), unicode.size() * 2);
            else
                bytes = QByteArray::fromStdString(text);

            EditorFixture f;
            const QString path = !road.atStart ? f.folder.file("Hand edited.csv")
                                 : road.blocks ? BlockLibraryStore::LibraryFilePath()
                                               : StitchLibraryStore::LibraryFilePath();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            ScriptedResponder dialogs;
            if (road.atStart)
                f.editor = std::make_unique<TImageEditorForm>(nullptr, nullptr);
            f->InitialiseEditor();
            if (!road.atStart) {
                dialogs.OpenFile(path);
                f->MenuItem(road.blocks ? "ImportBlockLibrary1" : "ImportStitchLibrary1")->trigger();
            }
            QStringList titles, names;
            dialogs.Modal([&](QDialog& d) {
                const QComboBox* sections = dynamic_cast<LibraryChoiceForm&>(d).SectionName;
                for (int i = 0; i < sections->count(); ++i)
                    titles << sections->itemText(i);
                const QListWidget* entries = road.blocks ? dynamic_cast<TDeleteLibraryBlockForm&>(d).BlockName
                                                         : dynamic_cast<TDeleteSpecialityStitchForm&>(d).StitchName;
                for (int i = 0; i < entries->count(); ++i)
                    names << entries->item(i)->text();
                return platform::mrCancel;
            });
            f->MenuItem(road.blocks ? "DeleteBlockfromLibrary1" : "DeleteSpecialityStitch1")->trigger();
            EXPECT_EQ(titles.join('|').toStdString(), c.listed);
            EXPECT_EQ(names.join('|').toStdString(), c.listed);
        }
}

TEST(LibraryCommands, SpecialityStitchItemsFromBackStitches)
{
    EditorFixture f;
    f->InitialiseEditor();
    EXPECT_FALSE(f->ToolButton("SpecialityStitchButton")->isEnabled());   // no library file
    const auto addBackStitch = [&](int32_t id, float sx, float sy, float ex, float ey) {
        f->BackStitches.push_back({sx, sy, ex, ey, 0, Red, 2, id});
        displaylist e;
        e.ItemNumber = id;
        e.DisplayType = DisplayType::BackStitch;
        e.Visible = true;
        e.Selected = true;
        f->DisplayList.push_back(e);
    };
    addBackStitch(0, 2.5f, 1, 4, 1);
    addBackStitch(1, 2, 3, 2, 4);
    f->NextItemNumber = 2;
    f->RebuildIdIndex();
    for (int32_t id : {0, 1})
        f->RefreshDisplayItem(id);

    ScriptedResponder dialogs;
    dialogs.Modal([](QDialog& d) {
        auto& add = dynamic_cast<TAddToLibraryForm&>(d);
        EXPECT_EQ(add.SizeText, "2x3");
        add.ItemNameEdit->setText("Cross");
        return platform::mrOk;
    });
    f->CreateSpeciality1Click();
    const auto& library = f->StitchLibrary.SpecialityStitchLibrary;
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0].Area.Right, 2.0f);
    EXPECT_EQ(library[0].Area.Bottom, 3.0f);
    ASSERT_EQ(library[0].Stitches.size(), 2u);
    EXPECT_EQ(library[0].Stitches[0].StartX, 0.5f);
    EXPECT_EQ(library[0].Stitches[1].EndY, 3.0f);
    EXPECT_EQ(f->BackStitches.size(), 2u);   // the back stitches stay
    EXPECT_TRUE(f->StitchLibraryModified);
    EXPECT_TRUE(f->ToolButton("SpecialityStitchButton")->isEnabled());
    EXPECT_EQ(f->Tools.CurrentLibraryStitch, library[0].LibraryNumber);
    EXPECT_EQ(f->ToolButton("SpecialityStitchButton")->toolTip().toStdString(), "Insert 'Cross 2x3'");   // the size goes into the name

    f->SaveSpecialityStitchLibrary1Click();
    EXPECT_TRUE(QFileInfo::exists(StitchLibraryStore::LibraryFilePath()));
    EXPECT_FALSE(f->StitchLibraryModified);

    const QString path = f.folder.file("Crosses.csv");
    dialogs.SaveFile(path);
    f->ExportAllStitches1Click();
    dialogs.OpenFile(path);
    f->NImportStitchLibrary1Click();
    EXPECT_EQ(library.size(), 2u);
    EXPECT_TRUE(f->StitchLibraryModified);

    // Deleting the items turns their placed copies into back stitches at the
    // placement, in the copy's own colour; undo takes those away again.
    const int32_t id = f->NextItemNumber;
    f->LibraryReferences.push_back({id, library[0].LibraryNumber, {10, 20, 12, 23}, 1, 0x123456});
    displaylist placed;
    placed.ItemNumber = id;
    placed.DisplayType = DisplayType::SpecialityStitch;
    f->DisplayList.push_back(placed);
    f->NextItemNumber = id + 1;
    f->RebuildIdIndex();
    const size_t backStitches = f->BackStitches.size();
    dialogs.Modal([&](QDialog& d) {
        dynamic_cast<TDeleteSpecialityStitchForm&>(d).ChosenStitches = {library[0].LibraryNumber, library[1].LibraryNumber};
        return platform::mrOk;
    });
    const std::vector<librarydata> before = library;
    const libraryreference placedBefore = f->LibraryReferences.front();
    f->MenuItem("DeleteSpecialityStitch1")->trigger();
    EXPECT_TRUE(library.empty());
    EXPECT_TRUE(f->LibraryReferences.empty());
    ASSERT_EQ(f->BackStitches.size(), backStitches + 2);
    const BackStitchData& first = f->BackStitches[backStitches];
    EXPECT_EQ(first.StartX, 10.5f);
    EXPECT_EQ(first.StartY, 20.0f);
    EXPECT_EQ(first.Colour, 0x123456);
    EXPECT_EQ(first.NumberOfThreads, 2);
    EXPECT_FALSE(f->ToolButton("SpecialityStitchButton")->isEnabled());
    // Undo gives back exactly what was there: the placed copy, the items it
    // shows, and no back stitches in its place.
    f->MenuItem("Undo1")->trigger();
    EXPECT_EQ(f->BackStitches.size(), backStitches);
    ASSERT_EQ(f->LibraryReferences.size(), 1u);
    EXPECT_EQ(f->LibraryReferences[0], placedBefore);
    EXPECT_EQ(f->DisplayList.back().ItemNumber, id);
    EXPECT_EQ(f->DisplayList.back().DisplayType, DisplayType::SpecialityStitch);
    EXPECT_EQ(library, before);
    EXPECT_NE(f->StitchLibrary.Item(placedBefore.LibraryNumber), nullptr);
    EXPECT_TRUE(f->ToolButton("SpecialityStitchButton")->isEnabled());
}

TEST(LibraryCommands, ClosingTheEditorAsksBeforeDroppingLibraryChanges)
{
    struct Case {
        const char* item;   // the File menu's way out
        int answer;
        bool closes, saved;
    };
    for (const Case& c : {Case{"Exit1", platform::IDCANCEL, false, false}, Case{"Cancel1", platform::IDNO, true, false},
                          Case{"Exit1", platform::IDYES, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.answer);
        EditorFixture f;
        // The editor opens on a chart holding a selected block: nothing is drawn yet.
        AddSelectedBlock(*f);
        f->InitialiseEditor();
        f->show();
        ScriptedResponder dialogs;
        // Nothing changed, nothing asked: the window's own close goes through the same question.
        f->close();
        EXPECT_FALSE(f->isVisible());
        f->show();
        AddToLibraryAs(*f, dialogs, "Star");
        ASSERT_TRUE(f->BlockLibraryModified);
        dialogs.Answer(c.answer);
        f->MenuItem(c.item)->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Text, "Save changes to the Block Library?");
        EXPECT_EQ(f->isVisible(), !c.closes);
        EXPECT_EQ(QFileInfo::exists(BlockLibraryStore::LibraryFilePath()), c.saved);
        if (!c.closes) {
            // The next close asks again, after the question about the
            // editor's work (the block was deselected), answered Discard.
            dialogs.Answer(platform::IDNO).Answer(platform::IDNO);
            f->close();
            EXPECT_FALSE(f->isVisible());
            ASSERT_EQ(dialogs.messages().size(), 3u);
            EXPECT_EQ(dialogs.messages()[2].Text, "Save changes to the Block Library?");
        }
    }
}

}   // namespace test_LibraryCommands
