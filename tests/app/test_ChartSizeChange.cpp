// Change Chart Image Size as a user goes through it, from the menus and the
// dialogs' own widgets: the area it adds to the chart is the chart's fabric
// in every range and with every fabric, and a size whose chart would pass the
// memory the program keeps within is refused with that reason, the numbers
// typed left as typed; the key keeps the order its back stitches gave it.
#include "app/IncreaseSize.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "platform/ColourBudget.h"
#include "threads/FabricSelection.h"
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "tests/app/RangeThreads.h"
#include "tests/app/WindowScripts.h"
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <map>
#include <memory>

namespace test_ChartSizeChange {

namespace {

const QString kRanges[] = {"DMC Cotton Floss", "DMC Monochrome Floss", "Anchor Floss"};

// How the fabric is chosen in "Select Fabric Colour": a row of the fabric
// list, a row of the range's threads, or a colour typed in as a new one.
struct FabricChoice {
    enum Kind { FabricList, ThreadList, NewColour } How;
    int Row = 0;                 // of the list
    QRgb Colour = 0;             // the new colour
};

std::ostream& operator<<(std::ostream& os, const FabricChoice& c)
{
    if (c.How == FabricChoice::NewColour)
        return os << "new colour " << std::hex << c.Colour << std::dec;
    return os << (c.How == FabricChoice::FabricList ? "fabric list row " : "thread list row ") << c.Row;
}

void ChooseFabric(ScriptedResponder& dialogs, TPlanForm& form, const FabricChoice& choice, QStringList& faults)
{
    dialogs.Modal([choice](QDialog& d) {
        auto& f = dynamic_cast<TFabricSelectionForm&>(d);
        Show(f);
        if (choice.How == FabricChoice::NewColour) {
            TypeInto(f.NewRed, QString::number(qRed(choice.Colour)));
            TypeInto(f.NewGreen, QString::number(qGreen(choice.Colour)));
            TypeInto(f.NewBlue, QString::number(qBlue(choice.Colour)));
            TypeInto(f.ColourNumber, "Mine");
            TypeInto(f.ColourName, "My Fabric");
            QTest::mouseClick(f.UseNewColourButton, Qt::LeftButton);
        } else {
            QListWidget* list = choice.How == FabricChoice::FabricList ? f.FabricListBox : f.ThreadListBox;
            QListWidgetItem* item = list->item(choice.Row % std::max(list->count(), 1));
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            QTest::mouseClick(choice.How == FabricChoice::FabricList ? f.UseColourButton : f.UseThreadButton,
                              Qt::LeftButton);
        }
        f.hide();
        return f.result();
    });
    Choose(form, "Settings|Fabric Colour|Select Fabric Colour", faults);
}

// In `range` with the fabric `choice`, a new 6 x 4 chart (all fabric) grown
// to 10 x 8, centred, with the colour the dialog proposes. What the new
// border cells were, if not the fabric.
QStringList BorderFaults(const QString& range, const FabricChoice& choice)
{
    QStringList faults;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    auto form = std::make_unique<TPlanForm>();
    Choose(*form, "Settings|Floss Type|Choose Floss Range|" + range, faults);
    ChooseFabric(dialogs, *form, choice, faults);
    if (!form->UserSelectsFabricColour)
        return faults << "no fabric was chosen";
    const int32_t fabric = form->Catalogue.SelectedFabric.Colour;
    // Asked whether to save the empty chart the choices touched: No.
    if (form->ChartModified || form->ProjectModified)
        dialogs.Answer(platform::IDNO);
    ScriptNewImage(dialogs, "6", "4");
    Choose(*form, "File|New", faults);
    dialogs.Modal([](QDialog& d) {
        auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
        Show(s);
        TypeInto(s.WidthUpDown->findChild<QLineEdit*>(), "10");
        TypeInto(s.HeightUpDown->findChild<QLineEdit*>(), "8");
        QTest::mouseClick(s.OKButton, Qt::LeftButton);
        s.hide();
        return s.result();
    });
    Choose(*form, "Edit|Change Chart Image Size", faults);
    const platform::Bitmap& chart = form->ChartPicture();
    if (chart.Width() != 10 || chart.Height() != 8)
        return faults << QString("the chart is %1x%2").arg(chart.Width()).arg(chart.Height());
    std::map<int32_t, int> others;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            if (chart.Pixel(x, y) != fabric)
                ++others[chart.Pixel(x, y)];
    for (const auto& [colour, count] : others)
        faults << QString("%1 cells are %2, not the fabric %3").arg(count).arg(colour, 6, 16, QChar('0')).arg(
                      fabric, 6, 16, QChar('0'));
    // The key counts the whole chart as its fabric.
    if (form->UsedThreads.empty() || form->UsedThreads[0].Colour != fabric || form->UsedThreads[0].Count != 80)
        faults << "the key's first entry is not the fabric counted on every cell";
    dialogs.DropUnused();
    return faults;
}

}   // namespace

TEST(ChartSizeChange, NewAreaIsTheFabric)
{
    const struct {
        QString Range;
        FabricChoice Choice;
    } rows[] = {
        {"Anchor Floss", {FabricChoice::FabricList, 1}},   // Antique White
        {"Anchor Floss", {FabricChoice::FabricList, 0}},   // White
        {"Anchor Floss", {FabricChoice::NewColour, 0, qRgb(20, 30, 50)}},
        {"DMC Cotton Floss", {FabricChoice::FabricList, 0}},
        {"DMC Cotton Floss", {FabricChoice::FabricList, 1}},
        {"DMC Cotton Floss", {FabricChoice::ThreadList, 40}},
        {"DMC Monochrome Floss", {FabricChoice::FabricList, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Range.toStdString() + ", " + ::testing::PrintToString(row.Choice));
        const QStringList faults = BorderFaults(row.Range, row.Choice);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// Every range with any fabric: a row of the fabric list or of the range's
// threads, or a colour of the user's own.
RC_GTEST_PROP(ChartSizeChange, NewAreaIsTheFabricInAnyRange, ())
{
    const QString range = kRanges[*rc::gen::inRange(0, int(std::size(kRanges)))];
    FabricChoice choice{FabricChoice::Kind(*rc::gen::inRange(0, 3))};
    choice.Row = *rc::gen::inRange(0, 500);
    choice.Colour = qRgb(*rc::gen::inRange(0, 256), *rc::gen::inRange(0, 256), *rc::gen::inRange(0, 256));
    RC_LOG() << range.toStdString() << ", " << choice << "\n";
    const QStringList faults = BorderFaults(range, choice);
    RC_LOG() << faults.join("\n").toStdString();
    RC_ASSERT(faults.isEmpty());
}

namespace {

// A white picture of the size given opened as the chart, kept at its full size.
void OpenWhitePictureWhole(TPlanForm& form, ScriptedResponder& dialogs, TempAppFolder& folder, QSize size,
                           QStringList& faults)
{
    form.SystemDialogues = true;   // the system's open dialog answers the script
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (!picture.save(folder.file("picture.png")))
        faults << "the picture was not written";
    dialogs.OpenFile(folder.file("picture.png"));
    dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // kept at its full size
    Choose(form, "File|Open Chart Image", faults);
    if (QSize(form.ChartPicture().Width(), form.ChartPicture().Height()) != size)
        faults << "the picture was not opened at its full size";
    dialogs.clear();
}

// Edit > Change Chart Image Size with `height` typed and OK (Cancel where
// the dialog stays open after a refusal): the messages shown meanwhile.
QString ResizeToHeight(TPlanForm& form, ScriptedResponder& dialogs, const QString& height, QStringList& faults)
{
    QString refusal;
    const size_t before = dialogs.messages().size();
    dialogs.Modal([&](QDialog& d) {
        auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
        Show(s);
        TypeInto(s.HeightUpDown->findChild<QLineEdit*>(), height);
        QTest::mouseClick(s.OKButton, Qt::LeftButton);
        for (size_t i = before; i < dialogs.messages().size(); ++i)
            refusal += dialogs.messages()[i].Text;
        if (s.isVisible() && s.result() != platform::mrOk)
            QTest::mouseClick(s.CancelButton, Qt::LeftButton);
        s.hide();
        return s.result();
    });
    Choose(form, "Edit|Change Chart Image Size", faults);
    return refusal;
}

// A window with a white picture of the size given opened as its chart, kept
// at its full size; what went wrong on the way is in `faults`.
struct WhiteChart {
    QStringList faults;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    explicit WhiteChart(QSize size)
    {
        dialogs.AllowMessages();
        form = std::make_unique<TPlanForm>();
        OpenWhitePictureWhole(*form, dialogs, folder, size, faults);
    }
};

}   // namespace

// A chart of 10000 x 1000 stitches may grow to what the memory beside its
// pictures holds, some 90 million stitches: 9500 x 10000 is more. The numbers
// typed stay as typed while the user types them, and OK says why it refuses
// them and leaves the chart as it was.
TEST(ChartSizeChange, SizePastTheMemoryIsRefusedWithTheReason)
{
    WhiteChart chart(QSize(10000, 1000));
    QStringList& faults = chart.faults;
    ScriptedResponder& dialogs = chart.dialogs;
    std::unique_ptr<TPlanForm>& form = chart.form;
    ASSERT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    QString typed, refusal;
    bool stayedOpen = false;
    dialogs.Modal([&](QDialog& d) {
        auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
        Show(s);
        QLineEdit* width = s.WidthUpDown->findChild<QLineEdit*>();
        QLineEdit* height = s.HeightUpDown->findChild<QLineEdit*>();
        TypeInto(width, "5000");
        TypeInto(height, "10000");
        TypeInto(width, "9500");
        typed = width->text() + " x " + height->text();
        if (typed != "9500 x 10000") {
            // A number changed behind the user's back is not one to accept.
            QTest::mouseClick(s.CancelButton, Qt::LeftButton);
        } else {
            QTest::mouseClick(s.OKButton, Qt::LeftButton);
            stayedOpen = s.isVisible() && s.result() != platform::mrOk;
            typed = width->text() + " x " + height->text();
            for (const ScriptedResponder::Shown& m : dialogs.messages())
                refusal += m.Text;
            if (stayedOpen)
                QTest::mouseClick(s.CancelButton, Qt::LeftButton);
        }
        s.hide();
        return s.result();
    });
    Choose(*form, "Edit|Change Chart Image Size", faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_EQ(typed, "9500 x 10000") << "a number typed was changed";
    EXPECT_TRUE(stayedOpen) << "OK took a size past the memory";
    EXPECT_TRUE(refusal.contains("9500 x 10000") && refusal.contains("memory")) << refusal.toStdString();
    EXPECT_EQ(form->ChartPicture().Width(), 10000);
    EXPECT_EQ(form->ChartPicture().Height(), 1000);
}

// A smaller size is refused where its picture does not fit beside what the
// account holds, even with the page index given up; the chart and its page
// index stay. A smaller size that fits once the page index is given up is
// taken.
TEST(ChartSizeChange, SmallerSizePastTheMemoryIsRefusedAndTheChartStays)
{
    WhiteChart chart(QSize(4000, 2000));
    QStringList& faults = chart.faults;
    ScriptedResponder& dialogs = chart.dialogs;
    std::unique_ptr<TPlanForm>& form = chart.form;
    ASSERT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    ASSERT_FALSE(form->PageIndexPictureBox->Picture.Empty());
    // Something else alive leaves 8 MB of the budget beside the chart's
    // picture: about a million stitches once the page index is given up.
    const platform::MemoryMeter other([] {
        return platform::PictureMemoryBudget - (int64_t(40) << 20);
    });

    const auto resize = [&](const QString& height) { return ResizeToHeight(*form, dialogs, height, faults); };
    const bool modified = form->ChartModified;
    const QString refusal = resize("1500");
    EXPECT_TRUE(refusal.contains("4000 x 1500") && refusal.contains("memory")) << refusal.toStdString();
    EXPECT_EQ(form->ChartPicture().Width(), 4000);
    EXPECT_EQ(form->ChartPicture().Height(), 2000);
    EXPECT_EQ(form->ChartModified, modified);
    EXPECT_FALSE(form->PageIndexPictureBox->Picture.Empty()) << "the page index was not drawn again";

    EXPECT_EQ(resize("200").toStdString(), "");
    EXPECT_EQ(form->ChartPicture().Width(), 4000);
    EXPECT_EQ(form->ChartPicture().Height(), 200);
    EXPECT_FALSE(form->PageIndexPictureBox->Picture.Empty());
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// A chart of 262,144 colours, each one stitch, not converted: its key holds
// 64 MB. Beside it only about a megabyte is left, too little for a new
// picture and its page index beside that key; but the new picture's key
// replaces it, so a smaller chart is taken, its key built anew, its page
// index drawn. Where even that does not fit, the refusal names the picture
// the chart keeps, which the change of size does not let go.
TEST(ChartSizeChange, SmallerChartOfManyColoursTakesTheRoomOfItsKey)
{
    QStringList faults;
    TempAppFolder folder(true);
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    QImage picture(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            picture.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) | (y >> 8) << 1));
    ASSERT_TRUE(picture.save(folder.file("colours.png")));
    TPlanForm form;
    form.SystemDialogues = true;
    dialogs.OpenFile(folder.file("colours.png"));
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        QTest::mouseClick(c.CancelButton, Qt::LeftButton);   // kept as it is
        return c.result();
    });
    Choose(form, "File|Open Chart Image", faults);
    dialogs.DropUnused();
    ASSERT_EQ(form.Chart().UsedThreads.size(), size_t(512 * 512)) << faults.join("\n").toStdString();
    ASSERT_FALSE(form.PageIndexPictureBox->Picture.Empty());
    // Something else alive leaves 1.2 MB of the budget once the page index
    // is given up: a chart of 512 x 300 fits beside the key (157,286
    // stitches), 512 x 400 only in the key's place.
    int64_t otherBytes = 0;
    const platform::MemoryMeter other([&otherBytes] { return otherBytes; });
    const auto leave = [&](int64_t bytes) {
        otherBytes = 0;
        const int64_t index = platform::PictureBytes(form.PageIndexPictureBox->Picture.Image().size());
        otherBytes = platform::PictureMemoryBudget - (platform::MemoryHeld() - index) - bytes;
    };
    leave(1258291);
    const QScopedValueRollback declined(form.ConversionDeclined, true);

    const auto resize = [&](const QString& height) { return ResizeToHeight(form, dialogs, height, faults); };
    const QString taken = resize("400");
    EXPECT_FALSE(taken.contains("memory")) << taken.toStdString();
    EXPECT_EQ(form.ChartPicture().Height(), 400);
    EXPECT_EQ(form.Chart().UsedThreads.size(), size_t(512 * 400));
    EXPECT_FALSE(form.PageIndexPictureBox->Picture.Empty()) << "the page index was not drawn";

    // A chart larger than the chart now is made beside the original picture
    // (512 x 512, kept for Revert) and the key: with 1.2 MB left again,
    // 512 x 600 does not fit.
    leave(1258291);
    const QString refused = resize("600");
    EXPECT_TRUE(refused.contains("A chart of 512 x 600 stitches needs more memory") &&
                refused.contains("beside what this chart keeps (the original picture of 512 x 512 pixels, which "
                                 "Revert to Original Image brings back; the key of " +
                                 QLocale().toString(204800) + " colours)"))
        << refused.toStdString();
    EXPECT_EQ(form.ChartPicture().Height(), 400);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// The chart's own size is never refused where the chart stays in its place,
// for the preview is then the chart's own pixels. Moved within its own size
// it is a new picture beside the chart: where that does not fit, OK refuses
// it and the chart stays, whether the place was typed or the picture dragged.
TEST(ChartSizeChange, OwnSizeMovedPastTheMemoryIsRefused)
{
    WhiteChart chart(QSize(4000, 2000));
    QStringList& faults = chart.faults;
    ScriptedResponder& dialogs = chart.dialogs;
    std::unique_ptr<TPlanForm>& form = chart.form;
    ASSERT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    // 8 MB of the budget left beside the chart's 32 MB picture.
    const platform::MemoryMeter other([] { return platform::PictureMemoryBudget - (int64_t(40) << 20); });
    const bool modified = form->ChartModified;
    for (const bool drag : {false, true}) {
        QString refusal;
        bool stayedOpen = false;
        const size_t before = dialogs.messages().size();
        dialogs.Modal([&](QDialog& d) {
            auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
            Show(s);
            if (drag) {
                QTest::mousePress(s.PreviewPicture, Qt::LeftButton, {}, QPoint(20, 20));
                QTest::mouseMove(s.PreviewPicture, QPoint(25, 23));
                QTest::mouseRelease(s.PreviewPicture, Qt::LeftButton, {}, QPoint(25, 23));
            } else {
                QTest::mouseClick(s.CentreX, Qt::LeftButton);
                TypeInto(s.TopLeftXUpDown->findChild<QLineEdit*>(), "5");
            }
            QTest::mouseClick(s.OKButton, Qt::LeftButton);
            stayedOpen = s.isVisible() && s.result() != platform::mrOk;
            for (size_t i = before; i < dialogs.messages().size(); ++i)
                refusal += dialogs.messages()[i].Text;
            if (stayedOpen)
                QTest::mouseClick(s.CancelButton, Qt::LeftButton);
            s.hide();
            return s.result();
        });
        Choose(*form, "Edit|Change Chart Image Size", faults);
        EXPECT_TRUE(stayedOpen) << (drag ? "dragged: " : "typed: ") << "OK took a moved picture past the memory";
        EXPECT_TRUE(refusal.contains("4000 x 2000") && refusal.contains("memory")) << refusal.toStdString();
        EXPECT_EQ(form->ChartModified, modified);
        EXPECT_EQ(form->ChartPicture().Image().pixel(0, 0), QColor(Qt::white).rgb()) << "the chart was moved";
        EXPECT_FALSE(form->PageIndexPictureBox->Picture.Empty()) << "the page index was not drawn again";
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// A chart whose back stitches decide its key's order: 321 has more cells,
// 310 more thread with its back stitches. Opened from its project, the key
// lists 310 first; a resize keeps that order and those reference numbers, as
// it keeps the stitches.
TEST(ChartSizeChange, KeyKeepsTheOrderItsBackStitchesDecided)
{
    QStringList faults;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    auto form = std::make_unique<TPlanForm>();
    const int32_t fabric = form->Catalogue.FabricColours.at(0).Colour;
    platform::Bitmap chart(30, 20);
    chart.Fill(fabric);
    for (int x = 0; x < 10; ++x)
        chart.SetPixel(x, 2, RangeThreadColour(*form, "310"));
    for (int x = 0; x < 12; ++x)
        chart.SetPixel(x, 5, RangeThreadColour(*form, "321"));
    form->ChartPicture() = chart;
    form->ChartPictureBox->PictureChanged();
    BackStitchData b;
    b.StartX = 2;
    b.StartY = 10;
    b.EndX = 22;
    b.EndY = 10;
    b.NumberOfThreads = 2;
    b.Colour = RangeThreadColour(*form, "310");
    form->BackStitches = {b};
    form->AfterPictureChanged();
    const QString stem = folder.file("poppies");
    dialogs.SaveFile(stem + ".bsb");
    Choose(*form, "File|Save Project File", faults);
    auto opened = std::make_unique<TPlanForm>();
    ScriptOpenProject(dialogs, stem + ".bsb");
    Choose(*opened, "File|Open Project File", faults);

    // The threads in key order, each with its reference number.
    const auto key = [&opened] {
        std::vector<std::pair<std::string, int32_t>> entries;
        for (const DMCColourData& e : opened->UsedThreads)
            entries.emplace_back(e.Number, e.RefNumber);
        return entries;
    };
    const auto before = key();
    ASSERT_EQ(before.size(), 3u) << faults.join("\n").toStdString();
    ASSERT_EQ(before[1].first, "310");   // 10 cells and 40 of thread beat 321's 12 cells
    ASSERT_EQ(before[2].first, "321");

    dialogs.Modal([](QDialog& d) {
        auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
        Show(s);
        TypeInto(s.WidthUpDown->findChild<QLineEdit*>(), "34");
        TypeInto(s.HeightUpDown->findChild<QLineEdit*>(), "24");
        QTest::mouseClick(s.OKButton, Qt::LeftButton);
        s.hide();
        return s.result();
    });
    Choose(*opened, "Edit|Change Chart Image Size", faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    ASSERT_EQ(opened->ChartPicture().Width(), 34);
    EXPECT_EQ(key(), before);
}

}   // namespace test_ChartSizeChange
