// A command that changes the chart is taken whole or not at all: wherever
// in it the system refuses memory (a picture, the key, the page index, a
// dialog's copies), the user is told what it needed, the chart is as it was
// before the command (its pictures, key, back stitches, objects, size, file
// name and changed flags), and the same command then works. The refusal is
// arranged at each allocation of the command in turn.
#include "app/CropChartImage.h"
#include "app/IncreaseSize.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "conversion/ConversionEngine.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "editor/view/ImageEditor.h"
#include "platform/MemoryAccount.h"
#include "symbols/SymbolStripView.h"
#include "tests/app/RangeThreads.h"
#include "threads/PictureView.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace test_RefusedCommands {

namespace {

// What a user can see of the chart, and what its files would hold.
struct ChartState {
    QImage Chart, Original, EditorBase, HighRes;
    std::vector<std::tuple<std::string, int32_t, int32_t>> Key;   // number, colour, count
    std::vector<BackStitchData> BackStitches;
    size_t PointItems = 0;
    std::string FileName;
    bool ChartModified = false, ProjectModified = false, UseBlends = false;
    QPoint CropOffset;
    QString KeyCountShown, SizeShown, Title;

    bool operator==(const ChartState&) const = default;
};

ChartState StateOf(const TPlanForm& form)
{
    ChartState s;
    s.Chart = form.ChartPicture().Image();
    s.Original = form.Chart().OriginalPicture.Image();
    s.EditorBase = form.Chart().EditorBaseImage.Image();
    s.HighRes = form.Chart().HighResPicture.Image();
    for (const DMCColourData& t : form.Chart().UsedThreads)
        s.Key.emplace_back(t.Number, t.Colour, t.Count);
    s.BackStitches = form.Chart().BackStitches;
    s.PointItems = form.Lists().PointList.size();
    s.FileName = form.Chart().ChartFileName;
    s.ChartModified = form.Chart().ChartModified;
    s.ProjectModified = form.Chart().ProjectModified;
    s.UseBlends = form.Chart().Catalogue.UseBlends;
    s.CropOffset = QPoint(form.Chart().CropOffsetX, form.Chart().CropOffsetY);
    s.KeyCountShown = form.ColourCountLabel->text();
    s.SizeShown = form.WidthLabel->text() + " x " + form.HeightLabel->text();
    s.Title = form.windowTitle();
    return s;
}

// gtest prints a state by what a user tells apart.
void PrintTo(const ChartState& s, std::ostream* out)
{
    *out << s.Chart.width() << "x" << s.Chart.height() << " (" << s.Chart.cacheKey() << "), original "
         << s.Original.width() << "x" << s.Original.height() << ", editor " << s.EditorBase.width() << "x"
         << s.EditorBase.height() << ", high-res " << s.HighRes.width() << ", key " << s.Key.size() << " ["
         << s.KeyCountShown.toStdString() << "], shown " << s.SizeShown.toStdString() << " in \"" << s.Title.toStdString()
         << "\", back " << s.BackStitches.size() << ", points " << s.PointItems
         << ", file " << s.FileName << ", modified " << s.ChartModified << s.ProjectModified << ", blends "
         << s.UseBlends;
}

std::string Describe(const ChartState& s)
{
    return std::to_string(s.Chart.width()) + "x" + std::to_string(s.Chart.height()) + ", " +
           std::to_string(s.Key.size()) + " key entries, " + std::to_string(s.BackStitches.size()) +
           " back stitches, modified " + std::to_string(s.ChartModified) + std::to_string(s.ProjectModified);
}

// The key is the one the chart's own picture and back stitches build: a
// chart whose picture changed without its key (or the other way about)
// names and counts stitches it does not have.
bool KeyIsTheChartsOwn(TPlanForm& form)
{
    const ChartState held = StateOf(form);
    form.AfterPictureChanged();
    return StateOf(form).Key == held.Key;
}

// The item chosen as a click on it is: from the event loop, through the
// application object, which tells of what a command lets out and goes on.
void ChooseItem(QAction* item)
{
    QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

class RefusedCommandsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        form = std::make_unique<TPlanForm>();
        dialogs.AllowMessages();
    }
    void TearDown() override { platform::RefuseAllocationAfter(0); }

    int32_t Thread(const std::string& number) const { return RangeThreadColour(*form, number); }

    // Saves a picture of `width` x `height` in the thread `fill` with one
    // stitch of the thread `dot` at (x, x) as the file `name` of the test's folder.
    QString SavedPicture(const QString& name, int32_t width, int32_t height, const std::string& fill,
                         const std::string& dot, int32_t x)
    {
        const QString file = folder.file(name);
        platform::Bitmap picture(width, height);
        picture.Fill(Thread(fill));
        picture.SetPixel(x, x, Thread(dot));
        EXPECT_TRUE(picture.Image().save(file));
        return file;
    }

    // Opens `file` through the menu and presses Cancel in each conversion
    // offered (a refusal that stops the open's first conversion has the
    // picture's key build offer it again), the memory beside the chart,
    // until the first shows, no more than a 45 x 35 conversion at full size
    // takes. Returns the conversions offered.
    int OpenCancellingConversions(const QString& file, int64_t& besideBytes)
    {
        int conversions = 0;
        dialogs.OpenFile(file);
        for (int shown = 0; shown < 3; ++shown)
            dialogs.Modal([&](QDialog& dialog) {
                ++conversions;
                besideBytes = 0;
                auto& c = dynamic_cast<TThreadConversionForm&>(dialog);
                QTest::mouseClick(c.CancelButton, Qt::LeftButton);
                return c.result();
            });
        besideBytes = platform::PictureMemoryBudget - platform::MemoryHeld() -
                      int64_t(45) * 35 * (8 + ConversionEngine::WorkingBytesPerStitch);
        form->SystemDialogues = true;
        ChooseItem(form->OpenChartImageItem);
        besideBytes = 0;
        dialogs.DropUnused();
        return conversions;
    }

    // A chart of 60 x 40 stitches of three threads, converted from an
    // original of another thread, with a back stitch and a pencil object,
    // saved as it is.
    void MakeChart()
    {
        form->Chart().Reset();
        form->Catalogue.UseBlends = false;
        form->CropOffsetX = form->CropOffsetY = 0;
        form->UserSelectsFabricColour = false;
        form->Catalogue.SelectedFabric = ThreadCatalogue::WhiteFabric();
        platform::Bitmap chart(60, 40);
        chart.Fill(Thread("3865"));
        for (int y = 5; y < 25; ++y)
            for (int x = 10; x < 30; ++x)
                chart.SetPixel(x, y, Thread("310"));
        for (int x = 0; x < 60; ++x)
            chart.SetPixel(x, 30, Thread("321"));
        platform::Bitmap original = chart;
        original.SetPixel(0, 0, Thread("699"));
        form->ChartPicture() = chart;
        form->Chart().OriginalPicture = original;
        form->Chart().ChartFileName = folder.file("garden.bmp").toStdString();
        form->ChartPictureBox->PictureChanged();
        BackStitchData b;
        b.StartX = 12.5f;
        b.StartY = 6;
        b.EndX = 20;
        b.EndY = 15;
        b.Colour = Thread("310");
        form->BackStitches = {b};
        form->Lists().PointList = {pointitem{7, Thread("321"), {QPoint(12, 7)}}};
        form->AfterPictureChanged();
        form->ShowChartNameInTitle();
        form->ChartModified = form->ProjectModified = false;
        for (QAction* a : {form->CropImage1, form->ChangeChartImageSize1, form->ColourReduction1,
                           form->MergeSubstituteColours1, form->ReverttoOriginalImage1})
            a->setEnabled(true);   // as a chart that arrives enables them
    }

    // Opens `path` with Open Chart Image as the user does, OK pressed in the
    // conversion dialog where it shows; `converted`, where given, gets the
    // width of each picture the dialog showed; `besideBytes`, where given,
    // is what others hold until the dialog shows, then nothing.
    void OpenPicture(const QString& path, std::vector<int>* converted = nullptr, int64_t* besideBytes = nullptr)
    {
        dialogs.OpenFile(path);
        dialogs.Modal([converted, besideBytes](QDialog& dialog) {
            if (besideBytes)
                *besideBytes = 0;
            auto& c = dynamic_cast<TThreadConversionForm&>(dialog);
            if (converted)
                converted->push_back(c.OriginalPicture->Picture.Width());
            c.OKButton->click();
            return c.result();
        });
        form->SystemDialogues = true;
        ChooseItem(form->OpenChartImageItem);
        dialogs.DropUnused();
    }

    // A picture of 45 x 35 saved as `name`: its first pixels are a thread's,
    // its others no thread's, so that its key's build calls for the
    // conversion.
    QString PictureToConvert(const QString& name)
    {
        const QString path = folder.file(name);
        platform::Bitmap picture(45, 35);
        picture.Fill(0x336699);
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, 0, Thread("310"));
        EXPECT_TRUE(picture.Image().save(path));
        return path;
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

// A command as the user gives it: its dialogs scripted, then its menu item.
struct Road {
    const char* Name;
    std::function<void(RefusedCommandsTest&, ScriptedResponder&, TPlanForm&)> Give;
};

} // namespace

TEST_F(RefusedCommandsTest, ACommandRefusedMemoryAnywhereLeavesTheChartAsItWas)
{
    const QString opened = folder.file("meadow.png");
    const QString pasted = folder.file("pasted.png");
    {
        platform::Bitmap other(45, 35);
        other.Fill(Thread("666"));
        for (int x = 0; x < 45; ++x)
            other.SetPixel(x, 3, Thread("310"));
        ASSERT_TRUE(other.Image().save(opened));
        other.SetPixel(1, 1, Thread("3865"));
        ASSERT_TRUE(other.Image().save(pasted));
    }
    const std::vector<Road> roads = {
        {"Edit > Change Chart Image Size",
         [](RefusedCommandsTest&, ScriptedResponder& d, TPlanForm& f) {
             d.Modal([](QDialog& dialog) {
                 auto& s = dynamic_cast<TIncreaseSizeForm&>(dialog);
                 s.WidthUpDown->setValue(90);
                 s.HeightUpDown->setValue(70);
                 s.NumberArrowsMouseUp();
                 s.OKButtonClick();
                 return s.result();
             });
             ChooseItem(f.ChangeChartImageSize1);
         }},
        {"Edit > Crop Chart Image",
         [](RefusedCommandsTest&, ScriptedResponder& d, TPlanForm& f) {
             d.Modal([](QDialog& dialog) {
                 auto& c = dynamic_cast<TCropChartImageForm&>(dialog);
                 c.OriginalPictureMouseDown(Qt::LeftButton, 8, 4);
                 c.OriginalPictureMouseMove(50, 35);
                 c.OriginalPictureMouseUp(Qt::LeftButton, 50, 35);
                 return int(platform::mrOk);
             });
             ChooseItem(f.CropImage1);
         }},
        {"Edit > Convert Picture to Thread Colours",
         [](RefusedCommandsTest&, ScriptedResponder& d, TPlanForm& f) {
             d.Modal([](QDialog& dialog) {
                 auto& c = dynamic_cast<TThreadConversionForm&>(dialog);
                 c.ImageWidth->setText("30");
                 emit c.ImageWidth->textEdited("30");
                 c.OKButton->click();
                 return c.result();
             });
             ChooseItem(f.ColourReduction1);
         }},
        {"Edit > Merge/Substitute Colours",
         [](RefusedCommandsTest& t, ScriptedResponder& d, TPlanForm& f) {
             d.Modal([&t, &f](QDialog& dialog) {
                 auto& m = dynamic_cast<TThreadMergeForm&>(dialog);
                 m.SubstituteColour->setCurrentIndex(m.FindKeyColour(t.Thread("321")));
                 m.ReplacementColour2->setCurrentIndex(
                     int(&RangeThread(f, "666") - &f.Catalogue.RangeThreads[0]));
                 m.ReplaceButtonClick();
                 m.OKButtonClick();
                 return m.result();
             });
             ChooseItem(f.MergeSubstituteColours1);
         }},
        {"Edit > Revert to Original Image",
         [](RefusedCommandsTest&, ScriptedResponder&, TPlanForm& f) { ChooseItem(f.ReverttoOriginalImage1); }},
        {"File > Open Chart Image",
         [opened](RefusedCommandsTest&, ScriptedResponder& d, TPlanForm& f) {
             d.OpenFile(opened);
             f.SystemDialogues = true;
             ChooseItem(f.OpenChartImageItem);
         }},
        {"Edit > Paste",
         [pasted](RefusedCommandsTest&, ScriptedResponder&, TPlanForm& f) {
             QGuiApplication::clipboard()->setImage(QImage(pasted));
             f.PasteChartImageItem->setEnabled(true);
             ChooseItem(f.PasteChartImageItem);
         }},
        {"File > New",
         [](RefusedCommandsTest&, ScriptedResponder& d, TPlanForm& f) {
             ScriptNewImage(d, "50", "30");
             ChooseItem(f.New1);
         }},
    };

    for (const Road& road : roads) {
        SCOPED_TRACE(road.Name);
        // The command given once with nothing refused: what it makes of the
        // chart, and how many allocations it announces on the way.
        MakeChart();
        const ChartState before = StateOf(*form);
        platform::RefuseAllocationAfter(0);
        road.Give(*this, dialogs, *form);
        const int64_t allocations = platform::RefuseAllocationAfter(0);
        dialogs.DropUnused();
        const ChartState after = StateOf(*form);
        ASSERT_NE(after, before) << "the command changed nothing: " << Describe(after);
        ASSERT_GT(allocations, 0);
        dialogs.clear();

        for (int64_t n = 1; n <= allocations; ++n) {
            MakeChart();
            ASSERT_EQ(StateOf(*form), before);
            dialogs.clear();
            platform::RefuseAllocationAfter(n);
            road.Give(*this, dialogs, *form);
            platform::RefuseAllocationAfter(0);
            dialogs.DropUnused();
            const ChartState now = StateOf(*form);
            bool told = false;
            for (const auto& m : dialogs.messages())
                told = told || m.Text.startsWith("This command needs ");
            // Whole or not at all, and where not at all, the user was told
            // why. A dialog refused a picture of its own goes on with the one
            // it had, and its OK takes that: a whole chart of another picture.
            if (now == after)
                continue;
            if (now != before && told) {
                EXPECT_TRUE(KeyIsTheChartsOwn(*form)) << "refused at allocation " << n << ": " << Describe(now);
                continue;
            }
            EXPECT_EQ(now, before) << "refused at allocation " << n << " of " << allocations << ": "
                                   << Describe(now) << " where it was " << Describe(before) << " and would be "
                                   << Describe(after);
            EXPECT_TRUE(told) << "refused at allocation " << n << " without a word";
            // The same command then works.
            dialogs.clear();
            road.Give(*this, dialogs, *form);
            dialogs.DropUnused();
            EXPECT_EQ(StateOf(*form), after) << "given again after the refusal at allocation " << n;
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Accept and Exit, and Yes to the question of the image editor's close box
// or of Escape, hand the editor's work to the chart whole or not at all:
// wherever the system refuses memory on the way (arranged at each
// allocation of the hand-over in turn), the user is told what it needed and
// that the editor keeps its work, the chart is as it was, and the editor
// stays open with its picture, objects and undo steps as they were; Accept
// and Exit then takes the work. Before, the editor closed and its work was
// lost.
TEST_F(RefusedCommandsTest, AnEditorsWorkRefusedMemoryStaysInTheOpenEditor)
{
    enum class Way { AcceptAndExit, CloseBox, Escape };
    const struct {
        const char* Name;
        Way How;
    } roads[] = {{"File > Accept and Exit", Way::AcceptAndExit},
                 {"the close box, Yes to accepting", Way::CloseBox},
                 {"Escape, Yes to accepting", Way::Escape}};
    int refused = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.Name);
        int64_t allocations = 0;
        ChartState after;
        // First with nothing refused: what the chart becomes, and how many
        // allocations the hand-over announces.
        for (int64_t n = 0; n == 0 || n <= allocations; ++n) {
            SCOPED_TRACE(n);
            MakeChart();
            const ChartState before = StateOf(*form);
            dialogs.clear();
            bool stayedOpen = false;
            dialogs.Modal([&](QDialog& d) {
                auto& editor = dynamic_cast<TImageEditorForm&>(d);
                ShowForInput(&editor);
                editor.ToolButton("FloodFillButton")->click();
                QTest::mouseClick(editor.EditorPicture, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
                QTest::keyClick(&editor, Qt::Key_Escape);   // the tool put down
                const platform::Bitmap picture = editor.BasePicture;
                const EditorLists objects = editor.Lists();
                const std::vector<std::string> undo = editor.UndoLog;
                EXPECT_FALSE(objects.Empty());
                // (The chart keeps the editor's base picture from its opening on.)
                const ChartState handedTo = StateOf(*form);
                if (road.How != Way::AcceptAndExit)
                    dialogs.Answer(platform::IDYES);
                platform::RefuseAllocationAfter(n);
                switch (road.How) {
                case Way::AcceptAndExit: editor.MenuItem("Exit1")->trigger(); break;
                case Way::CloseBox: editor.close(); break;
                case Way::Escape: QTest::keyClick(&editor, Qt::Key_Escape); break;
                }
                const int64_t announced = platform::RefuseAllocationAfter(0);
                if (n == 0)
                    allocations = announced;
                stayedOpen = editor.isVisible();
                if (stayedOpen) {
                    EXPECT_TRUE(editor.BasePicture == picture);
                    EXPECT_TRUE(editor.Lists() == objects);
                    EXPECT_EQ(editor.UndoLog, undo);
                    EXPECT_EQ(StateOf(*form), handedTo);
                    editor.MenuItem("Exit1")->trigger();
                    EXPECT_FALSE(editor.isVisible());
                }
                return editor.result();
            });
            emit form->EditMenu->aboutToShow();
            ChooseItem(form->ImageEditor1);
            platform::RefuseAllocationAfter(0);
            dialogs.DropUnused();
            if (n == 0) {
                after = StateOf(*form);
                ASSERT_FALSE(stayedOpen);
                ASSERT_NE(after, before) << "the editor's work changed nothing";
                ASSERT_GT(allocations, 0);
                continue;
            }
            EXPECT_EQ(StateOf(*form), after) << "refused at allocation " << n << " of " << allocations;
            if (stayedOpen) {
                ++refused;
                bool told = false;
                for (const auto& m : dialogs.messages())
                    told = told || (m.Text.startsWith("This command needs ") &&
                                    m.Text.contains("The editor's work was not handed over"));
                EXPECT_TRUE(told) << "refused at allocation " << n << " without a word";
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(refused, 0);
}

// An open refused memory part way puts back the chart the user had, asking
// and telling nothing of it: a pasted picture whose conversion the user
// cancelled comes back as it was, neither its conversion offered again (the
// dialog, of the pasted picture, stood in for the open that was stopped) nor
// its unknown colours told again.
TEST_F(RefusedCommandsTest, AnOpenRefusedMemoryPutsBackAPastedPictureAskingNothing)
{
    const QString opened = folder.file("meadow.png");
    // Of 30,000 colours: a key too large to be kept aside while a command
    // runs, built again when the chart is put back.
    platform::Bitmap pasted(200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            pasted.SetPixel(x, y, 0x102030 + x + (y << 8));
    {
        platform::Bitmap other(45, 35);
        other.Fill(0x336699);
        for (int x = 0; x < 45; ++x)
            other.SetPixel(x, 3, 0x010203 * (x + 1));
        ASSERT_TRUE(other.Image().save(opened));
    }
    // Pasted, its conversion cancelled and its unknown colours told.
    const auto paste = [&] {
        MakeChart();
        QGuiApplication::clipboard()->setImage(pasted.Image());
        form->PasteChartImageItem->setEnabled(true);
        dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
        ChooseItem(form->PasteChartImageItem);
        dialogs.DropUnused();
        dialogs.clear();
    };
    std::vector<int> converted;   // the width of each picture a conversion dialog showed
    const auto open = [&] { OpenPicture(opened, &converted); };
    paste();
    ASSERT_EQ(form->ChartPicture().Width(), 200);
    const ChartState before = StateOf(*form);
    platform::RefuseAllocationAfter(0);
    open();
    const int64_t allocations = platform::RefuseAllocationAfter(0);
    ASSERT_EQ(form->ChartPicture().Width(), 45);
    ASSERT_GT(allocations, 0);
    for (int64_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        paste();
        ASSERT_EQ(StateOf(*form), before);
        converted.clear();
        platform::RefuseAllocationAfter(n);
        open();
        platform::RefuseAllocationAfter(0);
        for (const int width : converted)
            EXPECT_EQ(width, 45) << "a conversion of the picture put back was offered";
        // Put back, the chart is the one pasted, as it was, and nothing but
        // the refusal is told.
        if (form->ChartPicture().Width() == 200) {
            EXPECT_EQ(StateOf(*form), before);
            for (const auto& m : dialogs.messages())
                EXPECT_TRUE(m.Text.startsWith("This command needs ")) << m.Text.toStdString();
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

// An open refused memory after the picture it replaced was given up for its
// conversion's room keeps the new picture: the chart's commands are offered
// for it (Convert, Change Chart Image Size), as for a chart that arrived.
// Before, they stayed greyed over a picture that nothing could then convert
// or shrink.
TEST_F(RefusedCommandsTest, AnOpenRefusedAfterItGaveUpThePreviousPictureOffersTheChartsCommands)
{
    const QString opened = PictureToConvert("meadow.png");
    const auto open = [&] { OpenPicture(opened); };
    platform::RefuseAllocationAfter(0);
    open();
    const int64_t allocations = platform::RefuseAllocationAfter(0);
    ASSERT_TRUE(form->ColourReduction1->isEnabled());
    int keptNew = 0;
    for (int64_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        form = std::make_unique<TPlanForm>();   // no chart yet, its commands greyed
        dialogs.clear();
        platform::RefuseAllocationAfter(n);
        open();
        platform::RefuseAllocationAfter(0);
        if (!form->HasChart())
            continue;
        ++keptNew;
        EXPECT_TRUE(form->ColourReduction1->isEnabled());
        EXPECT_TRUE(form->ChangeChartImageSize1->isEnabled());
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(keptNew, 0);
}

// An open refused memory after it let the chart shown until now go for the
// conversion's room (others hold all but what the conversion of the picture
// at its full size needs, until its dialog shows) keeps the new picture, and
// its refusal says so: that chart was closed, and it opens again from its
// file, named, where it had one. Before, it said that what the open had
// begun was given up, as though the chart before it were back.
TEST_F(RefusedCommandsTest, AnOpenRefusedAfterItLetThePreviousChartGoSaysWhereItIs)
{
    const QString opened = PictureToConvert("meadow.png");
    const QString garden = folder.file("garden.png");
    {
        // Of threads only: it opens as a chart without a conversion.
        platform::Bitmap chart(60, 40);
        chart.Fill(Thread("3865"));
        chart.SetPixel(5, 5, Thread("310"));
        ASSERT_TRUE(chart.Image().save(garden));
    }
    const struct {
        const char* name;
        std::function<void()> previous;
        QString says;
    } cases[] = {
        {"opened from a file", [&] { OpenPicture(garden); },
         "The chart shown before it was closed to make room for the command: open it again from its file, "
         "garden.png."},
        {"made here", [&] { MakeChart(); form->Chart().ChartFileName = "Pasted Picture.bmp"; },
         "The chart shown before it was closed to make room for the command; it had no file to open it again "
         "from."},
    };
    int64_t besideBytes = 0;
    const platform::MemoryMeter beside{[&besideBytes] { return besideBytes; }};
    const auto crowd = [&] {
        besideBytes = platform::PictureMemoryBudget - platform::MemoryHeld() -
                      int64_t(45) * 35 * (8 + ConversionEngine::WorkingBytesPerStitch);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TPlanForm>();
        c.previous();
        ASSERT_EQ(form->ChartPicture().Width(), 60);
        platform::RefuseAllocationAfter(0);
        crowd();
        OpenPicture(opened, nullptr, &besideBytes);
        besideBytes = 0;
        const int64_t allocations = platform::RefuseAllocationAfter(0);
        int letGo = 0;
        for (int64_t n = 1; n <= allocations; ++n) {
            SCOPED_TRACE(n);
            form = std::make_unique<TPlanForm>();
            c.previous();
            dialogs.clear();
            crowd();
            platform::RefuseAllocationAfter(n);
            OpenPicture(opened, nullptr, &besideBytes);
            besideBytes = 0;
            platform::RefuseAllocationAfter(0);
            // The open stopped by the refusal: it is the last word. (A
            // conversion refused in its dialog is told there, and the open
            // goes on.)
            const auto messages = dialogs.messages();
            const auto refusal = messages.empty() ? messages.end() : messages.end() - 1;
            if (form->ChartPicture().Width() != 45 || refusal == messages.end() ||
                !(refusal->Text.startsWith("This command needs ") ||
                  refusal->Text.startsWith("There is not enough memory")))
                continue;
            ++letGo;
            EXPECT_TRUE(refusal->Text.contains("The command was stopped where it was, and the picture it brought is "
                                               "kept. " + c.says))
                << refusal->Text.toStdString();
            EXPECT_FALSE(refusal->Text.contains("given up")) << refusal->Text.toStdString();
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_GT(letGo, 0);
    }
}

// A picture opened over a chart, whose conversion is cancelled where the
// memory beside that chart would not hold it at its full size, lets that
// chart go for its room. Where the system then refuses the picture's key,
// and refuses it again as the picture is put back, the window is never
// left with the picture and no key (its stitches of no thread, no symbols,
// its commands offered): it is as before any chart, and the refusal says
// that the picture was closed as well, and where the chart before can be
// opened again. The system is short from the refusal on.
TEST_F(RefusedCommandsTest, AnOpenWhosePictureIsRefusedItsKeyTwiceLeavesNoHalfChart)
{
    const QString opened = PictureToConvert("meadow.png");
    const QString garden = folder.file("garden.png");
    {
        platform::Bitmap chart(60, 40);
        chart.Fill(Thread("3865"));
        chart.SetPixel(5, 5, Thread("310"));
        ASSERT_TRUE(chart.Image().save(garden));
    }
    // Until the dialog shows, the memory beside the chart leaves no more than
    // the picture's conversion at its full size takes: with the picture
    // read, less.
    int64_t besideBytes = 0;
    const platform::MemoryMeter beside{[&besideBytes] { return besideBytes; }};
    const auto openCancelled = [&] { OpenCancellingConversions(opened, besideBytes); };
    const auto previous = [&] {
        form = std::make_unique<TPlanForm>();
        form->SystemDialogues = true;
        OpenPicture(garden);
        ASSERT_EQ(form->ChartPicture().Width(), 60);
    };
    previous();
    platform::RefuseAllocationAfter(0);
    openCancelled();
    const int64_t allocations = platform::RefuseAllocationAfter(0);
    ASSERT_EQ(form->ChartPicture().Width(), 45);
    int closed = 0;
    for (int64_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        previous();
        dialogs.clear();
        platform::RefuseAllocationAfter(n, -1);
        openCancelled();
        platform::RefuseAllocationAfter(0);
        const auto messages = dialogs.messages();
        if (form->HasChart()) {
            // A chart shown has its own key (its conversion declined, it is
            // not offered again here).
            EXPECT_FALSE(form->Chart().UsedThreads.empty());
            const QScopedValueRollback declined(form->ConversionDeclined, true);
            EXPECT_TRUE(KeyIsTheChartsOwn(*form));
        } else {
            ++closed;
            EXPECT_EQ(form->windowTitle(), TPlanForm().windowTitle());
            EXPECT_EQ(form->ColourCountLabel->text(), "0");
            emit form->EditMenu->aboutToShow();
            for (QAction* command : {form->ColourReduction1, form->ChangeChartImageSize1, form->ImageEditor1,
                                     form->PrintWholeChartDocument1, form->SavePDFFile1})
                EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
            ASSERT_FALSE(messages.empty());
            EXPECT_TRUE(messages.back().Text.contains(
                "The command was stopped where it was, and the picture it brought was closed as well: the memory its "
                "key needs was refused again. The chart shown before it was closed to make room for the command: "
                "open it again from its file, garden.png."))
                << messages.back().Text.toStdString();
            // The session goes on: the chart before opens again from its file.
            OpenPicture(garden);
            EXPECT_EQ(form->ChartPicture().Width(), 60);
            EXPECT_FALSE(form->Chart().UsedThreads.empty());
            EXPECT_TRUE(form->ColourReduction1->isEnabled());
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(closed, 0);
}

// The same open in a window that held no chart (the start window's "Open a
// Chart Image"), the memory beside it too short for the picture's conversion
// at its full size: there is no chart to let go for the room, and wherever
// the system refuses memory after the conversion was cancelled, the open is
// given up whole, as its refusal says: the window is empty again, titled as
// before, "Number of Colours 0", its chart commands greyed. Before, the
// picture stayed as a chart the user had been told was given up, or was
// kept though nothing had been closed for it.
TEST_F(RefusedCommandsTest, AnOpenRefusedInAnEmptyWindowLeavesItEmpty)
{
    // Of no thread's colours from its first pixels on: the conversion is
    // offered as it opens.
    const QString opened = folder.file("meadow.png");
    {
        platform::Bitmap picture(45, 35);
        picture.Fill(0x336699);
        ASSERT_TRUE(picture.Image().save(opened));
    }
    int64_t besideBytes = 0;
    const platform::MemoryMeter beside{[&besideBytes] { return besideBytes; }};
    int conversions = 0;
    const auto openCancelled = [&] { conversions = OpenCancellingConversions(opened, besideBytes); };
    const QString emptyTitle = form->windowTitle();
    platform::RefuseAllocationAfter(0);
    openCancelled();
    const int64_t allocations = platform::RefuseAllocationAfter(0);
    ASSERT_EQ(form->ChartPicture().Width(), 45);
    int emptied = 0;
    for (int64_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        form = std::make_unique<TPlanForm>();
        dialogs.clear();
        platform::RefuseAllocationAfter(n);
        openCancelled();
        platform::RefuseAllocationAfter(0);
        const auto messages = dialogs.messages();
        const bool stopped =
            !messages.empty() && messages.back().Text.contains("The command was stopped");
        if (form->HasChart()) {
            // A chart kept is whole: its own key, its commands offered; and
            // no refusal stopped an open that had closed nothing (a second
            // conversion offered, after the first was refused, may have
            // given up the picture it was offered on).
            EXPECT_FALSE(form->Chart().UsedThreads.empty());
            const QScopedValueRollback declined(form->ConversionDeclined, true);
            EXPECT_TRUE(KeyIsTheChartsOwn(*form));
            EXPECT_TRUE(form->ColourReduction1->isEnabled());
            if (conversions <= 1) {
                EXPECT_FALSE(stopped) << messages.back().Text.toStdString();
            }
        } else {
            ++emptied;
            EXPECT_EQ(form->windowTitle(), emptyTitle);
            EXPECT_EQ(form->ColourCountLabel->text(), "0");
            EXPECT_EQ(form->WidthLabel->text(), "0 Pixels");
            emit form->EditMenu->aboutToShow();
            for (QAction* command : {form->ColourReduction1, form->ChangeChartImageSize1, form->ImageEditor1,
                                     form->SetChartSymbolsItem, form->PrintWholeChartDocument1, form->SavePDFFile1})
                EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
            if (stopped) {
                EXPECT_FALSE(messages.back().Text.contains("is kept")) << messages.back().Text.toStdString();
            }
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(emptied, 0);
}

// A picture opened over a chart that holds much of the memory, kept at its
// full size ("No, I want a detailed conversion"): the user has let that
// chart go (it was saved), so the picture is counted against the room left
// once it is closed, and opens whole. Before, it was offered only shrunk, as
// though "a chart may take" no more than what the chart being replaced left.
// Where the open then stops, the window is left empty, and the refusal says
// where the chart before can be opened again.
TEST_F(RefusedCommandsTest, APictureOpenedWholeOverALargeChartHasTheRoomThatChartLeaves)
{
    const QString before = folder.file("before.png"), opened = folder.file("opened.png");
    {
        platform::Bitmap chart(1000, 1000);
        chart.Fill(Thread("3865"));
        chart.SetPixel(5, 5, Thread("310"));
        ASSERT_TRUE(chart.Image().save(before));
        platform::Bitmap picture(1100, 1000);
        picture.Fill(Thread("310"));
        picture.SetPixel(7, 7, Thread("3865"));
        ASSERT_TRUE(picture.Image().save(opened));
    }
    // Others hold all but 2 MB beside the chart before.
    int64_t othersBytes = 0;
    const platform::MemoryMeter others{[&othersBytes] { return othersBytes; }};
    const auto previous = [&] {
        form = std::make_unique<TPlanForm>();
        OpenPicture(before);
        ASSERT_EQ(form->ChartPicture().Width(), 1000);
        othersBytes = platform::PictureMemoryBudget - platform::MemoryHeld() - (int64_t(2) << 20);
    };
    const auto openWhole = [&] {
        dialogs.Answer(platform::IDNO);   // "Save changes …?" No: the chart before is let go
        dialogs.OpenFile(opened);
        dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // "No, I want a detailed conversion"
        form->SystemDialogues = true;
        ChooseItem(form->OpenChartImageItem);
        dialogs.DropUnused();
    };
    previous();
    dialogs.clear();
    platform::RefuseAllocationAfter(0);
    openWhole();
    const int64_t allocations = platform::RefuseAllocationAfter(0);
    for (const auto& m : dialogs.messages())
        if (!m.Text.startsWith("Save changes"))
            ADD_FAILURE() << m.Caption.toStdString() << ": " << m.Text.toStdString();
    EXPECT_EQ(form->ChartPicture().Width(), 1100);
    EXPECT_EQ(form->windowTitle(), "opened.bmp");
    EXPECT_FALSE(form->Chart().UsedThreads.empty());
    if (::testing::Test::HasFailure())
        return;
    int emptied = 0;
    for (int64_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        previous();
        dialogs.clear();
        platform::RefuseAllocationAfter(n);
        openWhole();
        platform::RefuseAllocationAfter(0);
        const auto messages = dialogs.messages();
        if (form->ChartPicture().Width() == 1000)
            continue;   // refused before the chart before was closed: it is back
        if (form->HasChart()) {
            EXPECT_EQ(form->ChartPicture().Width(), 1100);
            const QScopedValueRollback declined(form->ConversionDeclined, true);
            EXPECT_TRUE(KeyIsTheChartsOwn(*form));
        } else {
            ++emptied;
            EXPECT_EQ(form->windowTitle(), TPlanForm().windowTitle());
            EXPECT_EQ(form->ColourCountLabel->text(), "0");
            emit form->EditMenu->aboutToShow();
            for (QAction* command : {form->ColourReduction1, form->ImageEditor1, form->SavePDFFile1})
                EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
            ASSERT_FALSE(messages.empty());
            EXPECT_TRUE(messages.back().Text.contains(
                "The command was stopped where it was. The chart shown before it was closed to make room for the "
                "command: open it again from its file, before.png."))
                << messages.back().Text.toStdString();
            // Its figures are what is held as it is read, the open given up:
            // not the picture and key the open held as it was refused.
            if (messages.back().Text.startsWith("This command needs")) {
                EXPECT_TRUE(messages.back().Text.contains(
                    QString("The chart's pictures and key hold %1 MB of").arg(platform::MemoryHeld() >> 20)))
                    << messages.back().Text.toStdString();
            }
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(emptied, 0);
}

// A chart that keeps a large block of the image editor's (one pasted from a
// picture keeps a stitch for each of its pixels): no command copies it (each
// copy took seconds and held it twice, so that a picture opened after it was
// offered "0.0 million pixels at most"), and a picture opened at its full size
// in its place has the room it leaves. Where the open stops with the chart
// before put back, its block is back as it was; crowded, the chart and its
// block are let go for the picture's room.
TEST_F(RefusedCommandsTest, AChartsLargeEditorBlockIsNeverCopiedAndGoesWithIt)
{
    const QString opened = SavedPicture("opened.png", 1100, 1000, "310", "3865", 7);
    ASSERT_FALSE(::testing::Test::HasFailure());
    blockitem block;
    block.ItemNumber = 9;
    block.Area = {0, 0, 800, 600};
    block.Points.reserve(800 * 600);
    for (int x = 0; x < 800; ++x)
        for (int y = 0; y < 600; ++y)
            block.Points.push_back({x, y, x, y, Thread(x % 2 ? "310" : "321"), false});
    const int64_t blockBytes = int64_t(block.Points.size() * sizeof(transpixel));
    int64_t othersBytes = 0;
    const platform::MemoryMeter others{[&othersBytes] { return othersBytes; }};
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "others hold all but 2 MB" : "room to spare");
        const auto previous = [&] {
            othersBytes = 0;
            MakeChart();
            form->Lists().BlockList = {block};
            form->Lists().DisplayList.push_back({9, DisplayType::Block, block.Area, "Block (9)"});
            if (crowded)
                othersBytes = platform::PictureMemoryBudget - platform::MemoryHeld() - (int64_t(2) << 20);
        };
        int64_t heldBefore = 0, heldAsked = 0;
        const auto openWhole = [&] {
            heldBefore = platform::MemoryHeld();
            dialogs.OpenFile(opened);
            dialogs.Modal([&heldAsked](QDialog&) {   // "No, I want a detailed conversion"
                heldAsked = platform::MemoryHeld();
                return int(platform::mrNo);
            });
            form->SystemDialogues = true;
            ChooseItem(form->OpenChartImageItem);
            dialogs.DropUnused();
        };
        previous();
        dialogs.clear();
        platform::RefuseAllocationAfter(0);
        openWhole();
        const int64_t allocations = platform::RefuseAllocationAfter(0);
        for (const auto& m : dialogs.messages())
            ADD_FAILURE() << m.Caption.toStdString() << ": " << m.Text.toStdString();
        // The block is on the account once, with the chart, while the open asks.
        EXPECT_LT(heldAsked - heldBefore, blockBytes / 2);
        EXPECT_EQ(form->ChartPicture().Width(), 1100);
        EXPECT_TRUE(form->Lists().BlockList.empty());
        if (::testing::Test::HasFailure())
            return;
        int putBack = 0;
        for (int64_t n = 1; n <= allocations; ++n) {
            SCOPED_TRACE(n);
            previous();
            dialogs.clear();
            platform::RefuseAllocationAfter(n);
            openWhole();
            platform::RefuseAllocationAfter(0);
            if (form->ChartPicture().Width() != 60)
                continue;
            ++putBack;
            ASSERT_EQ(form->Lists().BlockList.size(), 1u);
            EXPECT_TRUE(form->Lists().BlockList[0] == block);
            EXPECT_EQ(form->Lists().DisplayList.size(), 1u);
        }
        EXPECT_GT(putBack, 0);
    }
}

// A picture kept at its full size ("No, I want a detailed conversion") where
// the budget leaves less than even its usual shrunk size: it is offered at
// the largest size that fits, and where nothing fits the message says so and
// the chart stays. Before, both were offered 1000 pixels a side, "0.0 million
// pixels at most" where nothing fitted.
TEST_F(RefusedCommandsTest, APictureKeptWholeWhereLittleFitsIsOfferedWhatFits)
{
    const QString opened = SavedPicture("wide.png", 3000, 2000, "310", "3865", 7);
    ASSERT_FALSE(::testing::Test::HasFailure());
    int64_t othersBytes = 0;
    const platform::MemoryMeter others{[&othersBytes] { return othersBytes; }};
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room ? "room for a picture of less than 1000 a side" : "no room");
        MakeChart();
        othersBytes = room ? platform::PictureMemoryBudget - platform::MemoryHeld() - (int64_t(1) << 20)
                           : 2 * platform::PictureMemoryBudget;
        dialogs.clear();
        dialogs.OpenFile(opened);
        dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // "No, I want a detailed conversion"
        form->SystemDialogues = true;
        ChooseItem(form->OpenChartImageItem);
        dialogs.DropUnused();
        othersBytes = 0;
        const auto messages = dialogs.messages();
        ASSERT_FALSE(messages.empty());
        const QString text = messages[0].Text;
        EXPECT_FALSE(text.contains("0.0 million")) << text.toStdString();
        if (!room) {
            EXPECT_EQ(text, "The picture wide.png is 3000 x 2000 pixels: there is no room left for it, at its full "
                            "size or shrunk, in the memory a chart may take.");
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(form->ChartPicture().Width(), 60);
            continue;
        }
        const QRegularExpressionMatch offered =
            QRegularExpression("which leaves room for it at (\\d+) x (\\d+) pixels at most\\.\n\nOpen it shrunk to "
                               "\\1 x \\2\\?$")
                .match(text);
        ASSERT_TRUE(offered.hasMatch()) << text.toStdString();
        const int width = offered.captured(1).toInt(), height = offered.captured(2).toInt();
        EXPECT_LT(width, 1000);
        EXPECT_NEAR(height, width * 2 / 3, 1);
        // Kept at that size, or refused later with what it needed.
        const bool refused = messages.size() > 1 && messages.back().Text.startsWith("This command needs");
        EXPECT_TRUE(refused || (form->ChartPicture().Width() == width && form->ChartPicture().Height() == height))
            << form->ChartPicture().Width() << " x " << form->ChartPicture().Height();
    }
}

// A dialog left with Cancel or Escape draws the chart's page index again as
// the command ends; refused its memory there (the index of a chart left
// without one by an earlier refusal), the command ends quietly, the index
// is drawn at the next layout, and the program goes on. Before, the refusal
// escaped from where the command was ending and the program was ended.
TEST_F(RefusedCommandsTest, APageIndexRefusedAsADialogIsLeftEndsNothing)
{
    const struct {
        const char* name;
        QAction* TPlanForm::*command;
    } roads[] = {{"Print Chart Document", &TPlanForm::PrintWholeChartDocument1},
                 {"Change Chart Image Size", &TPlanForm::ChangeChartImageSize1}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        MakeChart();
        const ChartState before = StateOf(*form);
        dialogs.Modal([this](QDialog&) {
            form->PageIndexPictureBox->Picture = platform::Bitmap();
            platform::RefuseAllocationAfter(1);
            return int(platform::mrCancel);
        });
        (form.get()->*road.command)->setEnabled(true);
        ChooseItem(form.get()->*road.command);
        platform::RefuseAllocationAfter(0);
        dialogs.DropUnused();
        EXPECT_EQ(StateOf(*form), before);
        form->LayoutChartSheetXRef();
        EXPECT_FALSE(form->PageIndexPictureBox->Picture.Empty());
    }
}

// A refusal says what the step refused needs: the key's build, of an entry a
// colour the picture keeps. Before, the key's room was asked for as the
// most a key may take beside the picture (here some 700 MB for a key of two
// threads), and a limit of the system's that held the key refused it.
TEST_F(RefusedCommandsTest, ARefusalSaysWhatTheRefusedStepNeeds)
{
    const QString opened = folder.file("halves.png");
    {
        platform::Bitmap picture(2000, 1500);
        picture.Fill(Thread("310"));
        for (int y = 0; y < 750; ++y)
            for (int x = 0; x < 2000; ++x)
                picture.SetPixel(x, y, Thread("3865"));
        ASSERT_TRUE(picture.Image().save(opened));
    }
    const auto open = [&] {
        dialogs.OpenFile(opened);
        dialogs.Modal([](QDialog& d) {   // "No, I want a detailed conversion"
            auto& question = dynamic_cast<TResizeImageForm&>(d);
            question.NoButton->click();
            return question.result();
        });
        form->SystemDialogues = true;
        ChooseItem(form->OpenChartImageItem);
        dialogs.DropUnused();
    };
    form = std::make_unique<TPlanForm>();   // no chart yet
    platform::RefuseAllocationAfter(0);
    open();
    const int64_t allocations = platform::RefuseAllocationAfter(0);
    ASSERT_EQ(form->UsedThreads.size(), 2u);
    // The largest step: a picture of the chart's size (12 MB), or its page index.
    const int64_t picture = platform::PictureBytes(QSize(2000, 1500)) >> 20;
    int told = 0;
    for (int64_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        form = std::make_unique<TPlanForm>();
        dialogs.clear();
        platform::RefuseAllocationAfter(n);
        open();
        platform::RefuseAllocationAfter(0);
        for (const auto& m : dialogs.messages()) {
            if (!m.Text.startsWith("This command needs "))
                continue;
            ++told;
            const int64_t needs = m.Text.section(' ', 3, 3).toLongLong();
            EXPECT_LE(needs, 4 * picture) << m.Text.toStdString();
        }
    }
    EXPECT_GT(told, 0);
}

// In the conversion dialog, a conversion with blends that the system refuses
// memory brings back the picture converted before, and its Blend box with
// it: OK then makes the chart the dialog shows (before, the box stayed
// ticked over a picture converted without blends).
TEST_F(RefusedCommandsTest, ARefusedConversionPutsItsBlendBoxBackWithItsPicture)
{
    MakeChart();
    bool ticked = true, kept = false, refused = false;
    dialogs.Modal([&](QDialog& dialog) {
        auto& c = dynamic_cast<TThreadConversionForm&>(dialog);
        EXPECT_FALSE(c.BlendCheckBox->isChecked());
        const QImage before = c.ConvertedPicture->Picture.Image();
        platform::RefuseAllocationAfter(1);
        c.BlendCheckBox->click();
        refused = platform::RefuseAllocationAfter(0) > 0;
        ticked = c.BlendCheckBox->isChecked();
        kept = c.ConvertedPicture->Picture.Image() == before;
        return int(platform::mrCancel);
    });
    ChooseItem(form->ColourReduction1);
    EXPECT_TRUE(refused);
    bool told = false;
    for (const auto& m : dialogs.messages())
        told = told || m.Text.startsWith("This command needs ");
    EXPECT_TRUE(told);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(ticked);
}

// The "Large Image Loaded" question's preview refused memory is no refusal of
// the open it belongs to: the question is asked without it, nothing told,
// and the open goes on (before, "This command needs ..." stood over the
// question, which then went on). Each allocation from the question's
// showing on is refused in turn.
TEST_F(RefusedCommandsTest, TheLargePicturesQuestionGoesOnWithoutAPreviewRefusedMemory)
{
    MakeChart();
    const QString large = folder.file("large.png");
    {
        platform::Bitmap picture(3000, 2200);
        picture.Fill(Thread("666"));
        ASSERT_TRUE(picture.Image().save(large));
    }
    for (int64_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        dialogs.clear();
        bool asked = false;
        size_t toldBefore = 0, toldDuring = 0;
        dialogs.OpenFile(large);
        dialogs.Modal([&](QDialog& dialog) {
            auto& question = dynamic_cast<TResizeImageForm&>(dialog);
            asked = true;
            toldBefore = dialogs.messages().size();
            platform::RefuseAllocationAfter(n);
            QTest::qWait(700);
            platform::RefuseAllocationAfter(0);
            toldDuring = dialogs.messages().size() - toldBefore;
            question.YesButton->click();
            return question.result();
        });
        dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the conversion dialog
        form->SystemDialogues = true;
        ChooseItem(form->OpenChartImageItem);
        platform::RefuseAllocationAfter(0);
        dialogs.DropUnused();
        ASSERT_TRUE(asked);
        EXPECT_EQ(toldDuring, 0u) << dialogs.messages().back().Text.toStdString();
    }
}

// A window's drawing refused memory by the system (here the symbol strip's
// picture of its cells) is no command's refusal: nothing is told, and the
// window is drawn whole once the memory is there again. Before, the refusal
// was told as "This command needs ..." in the middle of whatever command was
// running, a conversion being taken in among them.
TEST_F(RefusedCommandsTest, ADrawingRefusedMemoryTellsNothingAndIsDrawnAgain)
{
    MakeChart();
    form->OpeningWizard = false;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWidget* strip = form->SymbolStrip->viewport();
    ASSERT_TRUE(strip->isVisible());
    platform::RefuseAllocationAfter(1);
    strip->repaint();
    EXPECT_GT(platform::RefuseAllocationAfter(0), 0) << "the strip's drawing made no picture";
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
    // Drawn again a moment later, with nothing refused.
    QTest::qWait(800);
    EXPECT_GT(platform::RefuseAllocationAfter(0), 0) << "the strip was not drawn again";
    EXPECT_TRUE(dialogs.messages().empty());
}

} // namespace test_RefusedCommands
