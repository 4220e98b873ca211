// Select Fabric Colour on a chart whose fabric the user chose: a fabric
// colour added (numbered in any script) becomes the chart's fabric on every
// cell the fabric held, and every stitched cell keeps its thread.
#include "app/StitchForm.h"
#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "threads/FabricSelection.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "tests/app/WindowScripts.h"
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace test_FabricColourChange {

namespace {

// The fabric first chosen: the first row of the fabric list, or a colour of
// no thread typed in as a new one.
enum class FirstFabric { FabricList, NewColour };

void ChooseFabric(ScriptedResponder& dialogs, TPlanForm& form, FirstFabric how, QStringList& faults)
{
    dialogs.Modal([how](QDialog& d) {
        auto& f = dynamic_cast<TFabricSelectionForm&>(d);
        Show(f);
        if (how == FirstFabric::NewColour) {
            TypeInto(f.NewRed, "23");
            TypeInto(f.NewGreen, "31");
            TypeInto(f.NewBlue, "57");
            TypeInto(f.ColourNumber, "Old");
            QTest::mouseClick(f.UseNewColourButton, Qt::LeftButton);
        } else {
            QListWidget* list = f.FabricListBox;
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            QTest::mouseClick(f.UseColourButton, Qt::LeftButton);
        }
        f.hide();
        return f.result();
    });
    Choose(form, "Settings|Fabric Colour|Select Fabric Colour", faults);
}

// Adds a fabric colour numbered `number`, of `red`, `green` and `blue`, with Add Colour.
void AddFabric(ScriptedResponder& dialogs, TPlanForm& form, const QString& number, QStringList& faults,
               int red = 201, int green = 183, int blue = 47)
{
    dialogs.Modal([number, red, green, blue](QDialog& d) {
        auto& f = dynamic_cast<TFabricSelectionForm&>(d);
        Show(f);
        TypeInto(f.ColourNumber, number);
        TypeInto(f.ColourName, "Leinen");
        TypeInto(f.NewRed, QString::number(red));
        TypeInto(f.NewGreen, QString::number(green));
        TypeInto(f.NewBlue, QString::number(blue));
        QTest::mouseClick(f.AddColourButton, Qt::LeftButton);
        f.hide();
        return f.result();
    });
    Choose(form, "Settings|Fabric Colour|Select Fabric Colour", faults);
}

}   // namespace

TEST(FabricColourChange, AnAddedFabricTakesTheFabricsCellsAndLeavesTheStitches)
{
    const struct {
        FirstFabric First;
        const char* Number;
    } rows[] = {
        {FirstFabric::NewColour, "F1"},
        {FirstFabric::NewColour, "Ф12"},
        {FirstFabric::NewColour, "ב2"},
        {FirstFabric::FabricList, "F1"},
        {FirstFabric::FabricList, "Ткань"},
    };
    for (const auto& row : rows) {
        const QString number = QString::fromUtf8(row.Number);
        SCOPED_TRACE(std::string(row.First == FirstFabric::NewColour ? "new colour, " : "fabric list, ") + row.Number);
        QStringList faults;
        TempAppFolder folder{true};
        ScriptedResponder dialogs;
        auto form = std::make_unique<TPlanForm>();
        ChooseFabric(dialogs, *form, row.First, faults);
        ASSERT_TRUE(form->UserSelectsFabricColour);
        const int32_t oldFabric = form->Catalogue.SelectedFabric.Colour;

        // 8 x 4: two threads on the left half, the fabric on the right.
        const std::vector<DMCColourData>& threads = form->Catalogue.RangeThreads;
        const DMCColourData& a = threads[10];
        const DMCColourData& b = threads[20];
        ASSERT_NE(a.Colour, oldFabric);
        ASSERT_NE(b.Colour, oldFabric);
        platform::Bitmap picture(8, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                picture.SetPixel(x, y, x >= 4 ? oldFabric : (x + y) % 2 ? b.Colour : a.Colour);
        OpenChartPicture(*form, dialogs, picture, folder.file("chart.png"));
        ASSERT_FALSE(form->UsedThreads.empty());
        ASSERT_EQ(form->UsedThreads[0].Count, 16);

        AddFabric(dialogs, *form, number, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        for (const ScriptedResponder::Shown& shown : dialogs.messages())
            ADD_FAILURE() << "a message: " << shown.Text.toStdString();
        const DMCColourData& fabric = form->Catalogue.SelectedFabric;
        EXPECT_EQ(platform::TextFromStored(fabric.Number).toStdString(), number.toStdString());

        // The key: the new fabric on the sixteen cells, each thread on its eight.
        std::map<std::string, int32_t> key;
        for (const DMCColourData& entry : form->UsedThreads)
            key[platform::TextFromStored(entry.Number).toStdString()] += entry.Count;
        const std::map<std::string, int32_t> expected = {{number.toStdString(), 16},
                                                          {platform::TextFromStored(a.Number).toStdString(), 8},
                                                          {platform::TextFromStored(b.Number).toStdString(), 8}};
        EXPECT_EQ(key, expected);
        ASSERT_FALSE(form->UsedThreads.empty());
        EXPECT_EQ(form->UsedThreads[0].Colour, fabric.Colour);
        const platform::Bitmap& chart = form->ChartPicture();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(chart.Pixel(x, y), x >= 4 ? fabric.Colour : picture.Pixel(x, y)) << x << "," << y;
        dialogs.DropUnused();
    }
}

// The chart knows its cells by colour only: a fabric given the colour of a
// stitched thread, then another colour, leaves that thread's stitches where
// they were. (The fabric first chosen is the fabric list's white, a thread's
// colour too: its cells stay known as that thread's.)
TEST(FabricColourChange, AFabricOfAStitchedThreadsColourLeavesItsStitchesWhenChangedAgain)
{
    {
        const FirstFabric first = FirstFabric::FabricList;
        QStringList faults;
        TempAppFolder folder{true};
        ScriptedResponder dialogs;
        dialogs.AllowMessages();
        auto form = std::make_unique<TPlanForm>();
        ChooseFabric(dialogs, *form, first, faults);
        const int32_t oldFabric = form->Catalogue.SelectedFabric.Colour;
        const DMCColourData a = form->Catalogue.RangeThreads[10];
        const DMCColourData b = form->Catalogue.RangeThreads[20];
        platform::Bitmap picture(8, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                picture.SetPixel(x, y, x >= 4 ? oldFabric : (x + y) % 2 ? b.Colour : a.Colour);
        OpenChartPicture(*form, dialogs, picture, folder.file("chart.png"));

        AddFabric(dialogs, *form, "F1", faults, a.Red, a.Green, a.Blue);
        AddFabric(dialogs, *form, "F2", faults, 201, 183, 47);
        const platform::Bitmap& chart = form->ChartPicture();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(chart.Pixel(x, y), picture.Pixel(x, y)) << "the stitch at " << x << "," << y;
        dialogs.DropUnused();
    }
}

}   // namespace test_FabricColourChange
