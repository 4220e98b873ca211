// "Image Editor" from the main window: the editor works on copies; Accept
// brings the baked picture, the objects and the back stitches back, Cancel
// leaves the chart as it was, and Save Project from inside the editor leaves
// the editor's own picture and view alone.
#include "tests/app/RangeThreads.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/NewImage.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "threads/PictureView.h"
#include "editor/view/ImageEditor.h"
#include "project/OpenDialogue.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EditorHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TPlanForm>();
        platform::Bitmap b = FabricPicture(*form, 12, 8);
        for (int x = 2; x < 6; ++x)
            b.SetPixel(x, 4, Thread("310").Colour);
        OpenChartPicture(*form, dialogs, b, folder.file("leaf.png"));
        chart = form->ChartPicture();
        BackStitchData stitch;
        stitch.StartX = 1;
        stitch.StartY = 1;
        stitch.EndX = 3;
        stitch.EndY = 1;
        stitch.Colour = Thread("310").Colour;
        form->BackStitches = {stitch};
    }

    const DMCColourData& Thread(const std::string& number) const { return RangeThread(*form, number); }

    // Adds a pencil object of one stitch to the editor, as the pencil tool does.
    static void Draw(TImageEditorForm& editor, QPoint at, int32_t colour)
    {
        const int32_t id = editor.NextItemNumber++;
        pointitem pencil;
        pencil.ItemNumber = id;
        pencil.Colour = colour;
        pencil.Points = {at};
        editor.PointList.push_back(pencil);
        displaylist entry;
        entry.ItemNumber = id;
        entry.DisplayType = DisplayType::PencilObject;
        editor.DisplayList.push_back(entry);
        editor.RefreshDisplayItem(id);
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    platform::Bitmap chart;
};

} // namespace

TEST_F(EditorHandOverTest, AcceptBringsTheWorkBackAndReopeningContinuesIt)
{
    ASSERT_TRUE(form->ImageEditor1->isEnabled());
    const int32_t red = Thread("321").Colour;
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        EXPECT_TRUE(editor.BasePicture == chart);
        EXPECT_EQ(editor.StandardPalette.size(), form->Catalogue.RangeThreads.size());
        EXPECT_TRUE(editor.StandardPalette[0].AnchorNumber.empty());
        // The back stitch has a display entry of its own while the editor is open.
        EXPECT_EQ(editor.DisplayList.size(), 1u);
        EXPECT_EQ(editor.DisplayList[0].DisplayType, DisplayType::BackStitch);
        Draw(editor, QPoint(1, 1), red);
        editor.ForegroundColour = red;
        editor.Exit1Click();
        return platform::mrOk;
    });
    form->ImageEditor1->trigger();
    EXPECT_EQ(form->ChartPicture().Pixel(1, 1), red);
    EXPECT_TRUE(form->EditorBaseImage == chart);   // kept without the objects
    ASSERT_EQ(form->Lists().DisplayList.size(), 1u);
    EXPECT_EQ(form->Lists().DisplayList[0].DisplayType, DisplayType::PencilObject);
    EXPECT_EQ(form->Lists().PointList.size(), 1u);
    EXPECT_EQ(form->BackStitches.size(), 1u);
    EXPECT_FALSE(form->EditorColoursUnset);
    EXPECT_EQ(form->EditorForeColour, red);
    EXPECT_TRUE(form->ChartModified);

    // The next opening starts from the kept base picture and objects, with
    // the back stitches numbered afresh above them.
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        EXPECT_TRUE(editor.BasePicture == chart);
        EXPECT_EQ(editor.DisplayList.size(), 2u);
        EXPECT_GT(editor.BackStitches[0].ItemNumber, editor.PointList[0].ItemNumber);
        EXPECT_EQ(editor.ForegroundColour, red);
        return platform::mrOk;
    });
    form->ImageEditor1->trigger();
    EXPECT_EQ(form->Lists().DisplayList.size(), 1u);
}

// After File > New and the image editor, the conversion the colours no
// thread has call for converts what the user drew, not the blank picture
// the editor opened on: its Original Image shows the drawing, and OK keeps
// the drawing in the threads nearest its colour.
TEST_F(EditorHandOverTest, TheConversionAfterTheEditorConvertsWhatWasDrawn)
{
    const int32_t drawn = 0x123456;   // a colour no thread of the range has
    form->ChartModified = form->ProjectModified = false;
    ASSERT_TRUE(std::none_of(form->Catalogue.RangeThreads.begin(), form->Catalogue.RangeThreads.end(),
                             [&](const DMCColourData& t) { return t.Colour == drawn; }));
    dialogs.Modal([](QDialog& d) {
        auto& size = dynamic_cast<TNewImageForm&>(d);
        size.ImageWidth->setText("90");
        size.ImageHeight->setText("30");
        return int(platform::mrOk);
    });
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        for (int y = 10; y < 20; ++y)
            for (int x = 20; x < 60; ++x)
                Draw(editor, QPoint(x, y), drawn);
        editor.ForegroundColour = drawn;
        editor.Exit1Click();
        return platform::mrOk;
    });
    dialogs.Modal([&](QDialog& d) {
        auto& conversion = dynamic_cast<TThreadConversionForm&>(d);
        const platform::Bitmap& original = conversion.OriginalPicture->Picture;
        EXPECT_EQ(original.Pixel(30, 15), drawn);
        EXPECT_NE(original.Pixel(5, 5), drawn);
        // Each stitch converted from its own colour alone.
        if (conversion.Dithering->isChecked())
            QTest::mouseClick(conversion.Dithering, Qt::LeftButton);
        if (conversion.UpdateButton->isVisible())
            QTest::mouseClick(conversion.UpdateButton, Qt::LeftButton);
        QTest::mouseClick(conversion.OKButton, Qt::LeftButton);
        return conversion.result();
    });
    QStringList faults;
    Choose(*form, "File|New", faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    ASSERT_EQ(form->ChartPicture().Width(), 90);
    // The drawing is there, in the thread nearest its colour, on the fabric.
    EXPECT_NE(form->ChartPicture().Pixel(30, 15), form->ChartPicture().Pixel(5, 5));
    EXPECT_EQ(form->ChartPicture().Pixel(30, 15), form->ChartPicture().Pixel(55, 12));
}

// A text of a project saved as binary stands where it stood when it is first
// edited after the project is opened again, and Undo brings back its words in
// their place.
TEST_F(EditorHandOverTest, ATextOfABinaryProjectKeepsItsPlaceWhenEdited)
{
    platform::Bitmap wide(60, 30);
    wide.Fill(form->Catalogue.FabricColours.at(0).Colour);
    wide.Image().save(folder.file("wide.png"));
    dialogs.OpenFile(folder.file("wide.png"));
    form->ChartModified = form->ProjectModified = false;
    form->SystemDialogues = true;
    form->OpenChartImageClick();
    const int32_t black = Thread("310").Colour;
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        const int32_t id = editor.NextItemNumber++;
        textitem text;
        text.ItemNumber = id;
        text.Text = "Hi";
        text.FontName = "Arial";
        text.TextHeight = -12;
        text.Colour = black;
        text.StartPoint = QPoint(20, 9);
        editor.TextList.push_back(text);
        editor.GenerateTextStitches(0, id);
        displaylist entry;
        entry.ItemNumber = id;
        entry.DisplayType = DisplayType::Text;
        editor.DisplayList.push_back(entry);
        editor.RefreshDisplayItem(id);
        editor.Exit1Click();
        return platform::mrOk;
    });
    form->ImageEditor1->trigger();
    ASSERT_EQ(form->Lists().TextList.size(), 1u);
    const textitem placed = form->Lists().TextList[0];
    ASSERT_FALSE(placed.Points.empty());

    dialogs.SaveFile(folder.file("wide.bsb"));
    form->SaveProjectFile1->trigger();
    form->ChartModified = form->ProjectModified = false;
    dialogs.OpenFile(folder.file("wide.bsb"));
    form->SystemDialogues = true;
    form->OpenProjectFileItem->trigger();
    ASSERT_EQ(form->Lists().TextList.size(), 1u);
    EXPECT_EQ(form->Lists().TextList[0], placed);

    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        for (displaylist& e : editor.DisplayList)
            e.Selected = e.DisplayType == DisplayType::Text;
        // Change Text, as the picture's pop-up menu offers it.
        emit editor.PicturePopupMenu->aboutToShow();
        QAction* textMenu = editor.PicturePopupMenu->findChild<QAction*>("EditText1");
        EXPECT_TRUE(textMenu && textMenu->isVisible() && textMenu->isEnabled());
        if (textMenu) {
            emit textMenu->menu()->aboutToShow();
            QAction* change = editor.PicturePopupMenu->findChild<QAction*>("ChangeText1");
            EXPECT_TRUE(change && change->isEnabled());
            dialogs.Input(true, "Ho");
            if (change)
                change->trigger();
        }
        const textitem& edited = editor.TextList.at(0);
        EXPECT_EQ(edited.Text, "Ho");
        EXPECT_EQ(edited.StartPoint, placed.StartPoint);
        // The first columns of the stitches, the left of the H.
        const auto columnOfH = [](const std::vector<pixel>& points) {
            int left = points.front().X;
            for (const pixel& p : points)
                left = std::min(left, p.X);
            std::vector<pixel> h;
            for (const pixel& p : points)
                if (p.X < left + 3)
                    h.push_back(p);
            return h;
        };
        EXPECT_EQ(columnOfH(edited.Points), columnOfH(placed.Points));   // the H has not moved
        editor.MenuItem("Undo1")->trigger();
        EXPECT_EQ(editor.TextList.at(0).Text, "Hi");
        EXPECT_EQ(editor.TextList.at(0).Points, placed.Points);
        return platform::mrCancel;
    });
    form->ImageEditor1->trigger();
}

TEST_F(EditorHandOverTest, CancelLeavesTheChartAsItWas)
{
    const std::vector<BackStitchData> stitches = form->BackStitches;
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        Draw(editor, QPoint(3, 3), Thread("321").Colour);
        editor.BackStitches.clear();
        editor.BasePicture.Fill(0);
        editor.Cancel1Click();
        return platform::mrCancel;
    });
    form->ImageEditor1->trigger();
    EXPECT_TRUE(form->ChartPicture() == chart);
    EXPECT_TRUE(form->Lists().DisplayList.empty());
    EXPECT_TRUE(form->Lists().PointList.empty());
    EXPECT_EQ(form->BackStitches, stitches);
    EXPECT_TRUE(form->EditorColoursUnset);
    // The copies made before the editor opened stay.
    EXPECT_TRUE(form->OriginalPicture == chart);
    EXPECT_TRUE(form->EditorBaseImage == chart);
}

TEST_F(EditorHandOverTest, SaveProjectInsideTheEditorBakesACopy)
{
    const int32_t red = Thread("321").Colour;
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        Draw(editor, QPoint(2, 2), red);
        editor.Zoom = 9;
        dialogs.SaveFile("");   // the project file's name is not asked for here
        editor.SaveProjectClick();
        // The main window has the result; the editor goes on as it was.
        EXPECT_EQ(form->ChartPicture().Pixel(2, 2), red);
        EXPECT_TRUE(editor.BasePicture == chart);
        EXPECT_EQ(editor.Zoom, 9);
        EXPECT_EQ(editor.PointList.size(), 1u);
        return platform::mrCancel;
    });
    form->ImageEditor1->trigger();
    EXPECT_EQ(form->Lists().PointList.size(), 1u);
}

TEST_F(EditorHandOverTest, LibraryImportsUseTheProgramsOwnOpenDialogue)
{
    const QString shared = QDir(folder.path()).filePath("shared");
    QDir().mkpath(shared);
    QFile::copy(folder.file("BlockLibrary.csv"), shared + "/Flowers.csv");
    QFile::copy(folder.file("SpecialityStitches.csv"), shared + "/Stars.csv");
    form->SystemDialogues = false;
    // The user finds the file in the dialogue's own lists and presses Open.
    const auto choose = [&](const QString& caption, const QString& file, bool typeFolder) {
        dialogs.Modal([=](QDialog& d) {
            auto& dialogue = dynamic_cast<TOpenDialogueForm&>(d);
            EXPECT_EQ(dialogue.windowTitle(), caption);
            EXPECT_EQ(dialogue.FilterComboBox->currentData().toString(), "*.csv");
            ShowForInput(&dialogue);
            if (typeFolder) {
                TypeInto(dialogue.FileName, shared);
                PressEnter(dialogue.FileName);
            } else {
                EXPECT_EQ(dialogue.Folder(), shared);   // where the last import was
            }
            ClickRow(dialogue.FileListBox, file);
            QTest::mouseClick(dialogue.OpenButton, Qt::LeftButton);
            return dialogue.result();
        });
    };
    dialogs.Modal([&](QDialog& d) {
        auto& editor = dynamic_cast<TImageEditorForm&>(d);
        const size_t blocks = editor.BlockLibraryFile.BlockLibrary.size();
        const size_t stitches = editor.StitchLibrary.SpecialityStitchLibrary.size();
        EXPECT_GT(blocks, 0u);
        EXPECT_GT(stitches, 0u);
        choose("Import Block Library", "Flowers.csv", true);
        editor.MenuItem("ImportBlockLibrary1")->trigger();
        EXPECT_EQ(editor.BlockLibraryFile.BlockLibrary.size(), 2 * blocks);
        EXPECT_TRUE(editor.BlockLibraryModified);
        choose("Import Speciality Stitch Library", "Stars.csv", false);
        editor.MenuItem("ImportStitchLibrary1")->trigger();
        EXPECT_EQ(editor.StitchLibrary.SpecialityStitchLibrary.size(), 2 * stitches);
        EXPECT_TRUE(editor.StitchLibraryModified);
        return int(platform::mrCancel);
    });
    form->ImageEditor1->trigger();
}
