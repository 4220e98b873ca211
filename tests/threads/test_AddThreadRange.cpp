// The register dialog: reading the range file, the swatches and hints, the
// limit edits, and what Register writes (short title, blend file, settings).
#include "tests/support/DesktopFont.h"
#include "tests/support/FilesInFolder.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Colour.h"
#include "platform/IniFile.h"
#include "platform/PathText.h"
#include "platform/TextLines.h"
#include "threads/AddThreadRange.h"
#include "threads/BlendFile.h"
#include "threads/FlossRangeFile.h"
#include "threads/SwatchGrid.h"
#include "threads/RangeRegistry.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace {

// Fifteen greys and reds: one full swatch row.
QStringList FifteenThreads(bool titled)
{
    QStringList lines{"# Bead Colours"};
    if (titled)
        lines << "# DO NOT DELETE THIS LINE Short Title=Bd";
    for (int i = 0; i < 15; ++i) {
        const int v = 10 + i * 16;
        lines << QString("%1,Shade %1,%2,%3,%4,%5,Comment")
                     .arg(100 + i)
                     .arg(v)
                     .arg(v / 2)
                     .arg(v / 2)
                     .arg(v + 256 * (v / 2) + 65536 * (v / 2));
    }
    return lines;
}

std::vector<std::string> Lines(const QString& path)
{
    platform::TextLines t;
    t.LoadFromFile(path);
    return t.Lines;
}

class AddThreadRangeTest : public ::testing::Test {
protected:
    std::unique_ptr<TAddThreadRangeForm> Open(const QString& path)
    {
        auto form = std::make_unique<TAddThreadRangeForm>(nullptr);
        form->RangeFile = path.toStdString();
        form->SetupRegisterDialog();
        return form;
    }
    platform::IniFile Ini() const { return platform::IniFile(platform::SettingsFilePath()); }

    // The blend file Register writes for the untitled range file at `path`,
    // the range file and the settings put back as they were before.
    QByteArray OwnBlendFile(const QString& path)
    {
        const QString blend = folder.file(QFileInfo(path).completeBaseName() + "Blend.csv");
        auto form = Open(path);
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        EXPECT_EQ(form->result(), platform::mrOk);
        const QByteArray own = FileBytes(blend);
        QFile::remove(blend);
        QFile::remove(platform::SettingsFilePath());
        folder.write(QFileInfo(path).fileName(), FifteenThreads(false));
        return own;
    }

    // Register pressed over an existing blend file of `contents`, answering
    // `answer` to a question about it (0: no question expected). True when
    // asked, as the one question about replacing that file.
    bool RegisterOver(const QString& path, const QByteArray& contents, int answer)
    {
        const QString blend = folder.file(QFileInfo(path).completeBaseName() + "Blend.csv");
        WriteFileBytes(blend, contents);
        auto form = Open(path);
        dialogs.clear();
        if (answer)
            dialogs.Answer(answer);
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        const auto asked = dialogs.messages();
        EXPECT_EQ(form->result() == platform::mrOk, answer != platform::IDNO);
        if (asked.empty())
            return false;
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Text, QFileInfo(blend).fileName() + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(asked[0].Caption, "Register Thread Range - Define Blends");
        EXPECT_EQ(asked[0].Flags, platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
        return true;
    }

    TempAppFolder folder;
    ScriptedResponder dialogs;
};

} // namespace

TEST_F(AddThreadRangeTest, SetupReadsTheFileAndDrawsTheSwatches)
{
    const QString path = folder.write("Beads.csv", FifteenThreads(false));
    auto form = Open(path);
    EXPECT_EQ(form->windowTitle(), "Register Thread Range - Define Blends");
    EXPECT_EQ(form->RangeFileLabel->text(), path);
    EXPECT_EQ(form->BlendFileLabel->text(), folder.file("BeadsBlend.csv"));
    EXPECT_EQ(form->ThreadName->text(), "Beads");
    EXPECT_EQ(form->ShortThreadName->text(), "Beads");
    EXPECT_FALSE(form->TitleInFile);
    EXPECT_TRUE(form->ShortThreadName->isEnabled());
    ASSERT_EQ(form->Threads.size(), 15u);
    EXPECT_EQ(form->Threads[0].Number, "100");
    EXPECT_TRUE(form->Threads[0].Dark);
    EXPECT_FALSE(form->Threads[14].Dark);
    EXPECT_FALSE(form->Blends.empty());
    EXPECT_EQ(form->BlendCountLabel->text(), "Number of Blends = " + QString::number(form->Blends.size()));

    // Fifteen threads fill a row, and an empty row follows.
    const QImage range = form->RangeSwatches->grab().toImage();
    EXPECT_EQ(range.size(), QSize(150, 20));
    EXPECT_EQ(platform::toColourValue(range.pixel(17, 7)), form->Threads[1].Colour);   // 8 x 8 squares on a 10 pitch
    EXPECT_EQ(platform::toColourValue(range.pixel(18, 7)), 0xFFFFFF);

    form->RangeSwatchesMouseMove(12, 3);
    const QString hint = " Beads 101  Shade 101  R:26  G:13  B:13";
    EXPECT_EQ(form->RangeSwatches->toolTip(), hint);
    EXPECT_EQ(form->StatusBar->currentMessage(), " " + hint);
    form->RangeSwatchesMouseMove(5, 15);   // below the last swatch: the hint stays
    EXPECT_EQ(form->RangeSwatches->toolTip(), hint);
}

// Each blend shows as a swatch as large as a thread's, on the same grid
// (fifteen a row, 8 x 8 squares on a 10 pitch, a row more than they fill),
// and the pointer over it shows the blend as it shows a thread.
TEST_F(AddThreadRangeTest, EachBlendIsASwatchAsLargeAsAThreads)
{
    // The shipped greys: more than a row of blends.
    const QString greys = folder.file("Greys.csv");
    ASSERT_TRUE(QFile::copy(QString(CHART_RESOURCES) + "/DMCMonochromeFloss.csv", greys));
    auto form = Open(greys);
    const size_t blends = form->Blends.size();
    ASSERT_GT(blends, 16u) << "a second row of blends";
    const QImage shown = form->BlendSwatches->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(150, int(blends / 15) * 10 + 10));
    for (const size_t k : {size_t(0), size_t(1), size_t(15), size_t(16), blends - 1}) {
        SCOPED_TRACE(k);
        const int x = int(k % 15) * 10, y = int(k / 15) * 10;
        EXPECT_EQ(platform::toColourValue(shown.pixel(x, y)), form->Blends[k].Blend.Colour);
        EXPECT_EQ(platform::toColourValue(shown.pixel(x + 7, y + 7)), form->Blends[k].Blend.Colour);
        EXPECT_EQ(platform::toColourValue(shown.pixel(x + 8, y + 7)), 0xFFFFFF);   // the gap
        EXPECT_EQ(platform::toColourValue(shown.pixel(x + 7, y + 8)), 0xFFFFFF);
    }

    ShowForInput(form.get());
    QTest::mouseMove(form->BlendSwatches, QPoint(5, 5));
    QTest::mouseMove(form->BlendSwatches, QPoint(14, 14));
    const DMCColourData& blend = form->Blends[16].Blend;
    EXPECT_TRUE(form->BlendSwatches->toolTip().endsWith(
        " " + platform::TextFromStored(blend.Number) + "  " + platform::TextFromStored(blend.Name) + "  R:" +
        QString::number(blend.Red) + "  G:" + QString::number(blend.Green) + "  B:" + QString::number(blend.Blue)))
        << form->BlendSwatches->toolTip().toStdString();
}

// However many blends a range gives (the shipped cotton range gives some
// twelve thousand), the swatches scroll inside their boxes: on a screen with
// room the window opens at the height of its controls, none of them moved
// onto a scrolling page, the blend panel beside the lists, and no blank band
// between the boxes and the status bar.
TEST_F(AddThreadRangeTest, TheSwatchesScrollInsideTheirBoxesHoweverManyBlends)
{
    const QString cotton = folder.file("Cotton.csv");
    ASSERT_TRUE(QFile::copy(QString(CHART_RESOURCES) + "/DMCCottonFloss.csv", cotton));
    auto form = Open(cotton);
    ASSERT_GT(form->Blends.size(), 10000u);
    form->show();
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    ASSERT_EQ(form->BlendPanel->parentWidget(), form.get()) << "on a scrolling page";
    int lowest = form->BlendPanel->geometry().bottom();
    for (SwatchGrid* grid : {form->RangeSwatches, form->BlendSwatches}) {
        auto* view = qobject_cast<QScrollArea*>(grid->parentWidget()->parentWidget());
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
        EXPECT_GT(grid->height(), view->viewport()->height());
        const QWidget* box = view->parentWidget();
        EXPECT_GE(box->geometry().left(), 0);
        EXPECT_LT(box->geometry().right(), form->BlendPanel->x()) << "the panel beside the lists";
        lowest = std::max(lowest, box->geometry().bottom());
    }
    EXPECT_LE(form->StatusBar->y() - lowest - 1, 12)
        << "blank below the boxes in a window of " << form->width() << "x" << form->height();
}

// A limit is kept as typed, key by key. Enter on one past its range, or on
// one that is no number, shows the limit the blends are calculated with and
// says so; the dialog stays open and registers nothing.
TEST_F(AddThreadRangeTest, LimitsAreKeptAsTypedAndTakenWhenComplete)
{
    const QString path = folder.write("Beads.csv", FifteenThreads(false));
    auto form = Open(path);
    const auto told = [](const char* limit, const char* range, const char* taken) {
        return QString("The largest %1 is a number from %2: it is set to %3.").arg(limit, range, taken);
    };
    const struct {
        QLineEdit* Edit;
        QString Typed, Shown, Told;   // Told empty: taken as typed
    } cases[] = {{form->MaxHueAngleEdit, "0.5", "0.5", ""},
                 {form->MaxSaturationEdit, "0.05", "0.05", ""},
                 {form->MaxHueAngleEdit, "0", "0.1", told("hue angle", "0.1 to 180", "0.1")},
                 {form->MaxHueAngleEdit, "200", "180", told("hue angle", "0.1 to 180", "180")},
                 {form->MaxSaturationEdit, "", "0.5", told("saturation difference", "0.01 to 1", "0.5")},
                 {form->MaxBrightnessEdit, "abc", "0.5", told("brightness difference", "0.01 to 1", "0.5")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        dialogs.clear();
        dialogs.AllowMessages();
        TypeInto(c.Edit, c.Typed);
        EXPECT_EQ(c.Edit->text(), c.Typed);
        if (c.Told.isEmpty()) {
            QTest::mouseClick(form->CalculateButton, Qt::LeftButton);
            EXPECT_TRUE(dialogs.messages().empty());
            continue;
        }
        QTest::keyClick(c.Edit, Qt::Key_Return);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].Text, c.Told);
        EXPECT_EQ(c.Edit->text(), c.Shown);
        EXPECT_EQ(form->result(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file("BeadsBlend.csv")));
}

TEST_F(AddThreadRangeTest, RegisterWritesTitleBlendFileAndSettings)
{
    const QString path = folder.write("Beads.csv", FifteenThreads(false));
    auto form = Open(path);
    form->ThreadName->setText("My Beads");
    form->ShortThreadName->setText("Bead");
    form->OKButtonClick();
    EXPECT_EQ(form->result(), platform::mrOk);

    const std::vector<std::string> range = Lines(path);
    EXPECT_EQ(range.back(), "# DO NOT DELETE THIS LINE Short Title=Bead");
    const std::vector<std::string> blends = Lines(folder.file("BeadsBlend.csv"));
    EXPECT_EQ(blends.size(), form->Blends.size() + 3);
    EXPECT_NE(blends[0].find(path.toStdString()), std::string::npos);

    platform::IniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 4);
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeTitle3", ""), "My Beads");
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeFilename3", ""), folder.file("Beads").toStdString());
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "CurrentRange"));

    // The same file again, named with other letter case: a new title only.
    auto again = Open(path);
    EXPECT_TRUE(again->TitleInFile);
    EXPECT_FALSE(again->ShortThreadName->isEnabled());
    EXPECT_EQ(again->ShortThreadName->text(), "Bead");
    again->RangeFile = folder.file("BEADS.CSV").toStdString();
    again->ThreadName->setText("Beads Renamed");
    again->OKButtonClick();
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 4);
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeTitle3", ""), "Beads Renamed");
    EXPECT_EQ(Lines(path).size(), range.size());   // no second title line
}

// Titles in any script are kept whole: two ranges named in Hebrew keep their
// own names in the settings, and a Latin title is stored as ever.
TEST_F(AddThreadRangeTest, RegisteredTitlesKeepEveryLetter)
{
    const struct {
        QString file, title;
    } rows[] = {{"Threads.csv", QString::fromUtf8("חוטים")},
                {"World.csv", QString::fromUtf8("עולם")},
                {"Plain.csv", QString::fromUtf8("Café Perlé")}};
    for (const auto& row : rows) {
        auto form = Open(folder.write(row.file, FifteenThreads(false)));
        form->ThreadName->setText(row.title);
        form->ShortThreadName->setText("T");
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        ASSERT_EQ(form->result(), platform::mrOk) << row.file.toStdString();
    }
    const std::vector<threadfile> ranges = ReadRegisteredRanges(Ini());
    ASSERT_EQ(ranges.size(), std::size(rows));
    for (size_t i = 0; i < ranges.size(); ++i)
        EXPECT_EQ(platform::QPath(platform::PathFromStored(ranges[i].Title)), rows[i].title);
    EXPECT_EQ(Ini().ReadString("ThreadSettings", "RangeTitle5", ""), "Caf\xe9 Perl\xe9");
}

// The short title typed for an untitled range is written as paths are stored:
// in 1252 byte for byte where every letter fits, else whole after the UTF-8
// byte-order mark; either reads back as typed. A title an older file holds in
// 1252 reads as ever.
TEST_F(AddThreadRangeTest, TheShortTitleKeepsEveryLetter)
{
    const struct {
        const char* typed;
        const char* written;   // the range file's last line after "Short Title="
    } rows[] = {
        {"חוט", "\xEF\xBB\xBF" "חוט"},
        {"絹糸 Ω", "\xEF\xBB\xBF" "絹糸 Ω"},
        {"Perlé", "Perl\xE9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        const QString path = folder.write("Beads.csv", FifteenThreads(false));
        auto form = Open(path);
        form->ThreadName->setText("Beads");
        TypeInto(form->ShortThreadName, QString::fromUtf8(row.typed));
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        ASSERT_EQ(form->result(), platform::mrOk);
        EXPECT_EQ(Lines(path).back(), std::string("# DO NOT DELETE THIS LINE Short Title=") + row.written);
        EXPECT_EQ(Open(path)->ShortThreadName->text().toStdString(), row.typed);
        QFile::remove(folder.file("BeadsBlend.csv"));
    }
    folder.write("Old.csv", {QString::fromLatin1("# DO NOT DELETE THIS LINE Short Title=Perl\xE9"), "1,Red,200,10,10,657096,Comment"});
    EXPECT_EQ(Open(folder.file("Old.csv"))->ShortThreadName->text().toStdString(), "Perlé");
}

// Registering a Unicode range file without a title adds the title line in
// the file's own encoding: every other letter of the file stays as it was.
TEST_F(AddThreadRangeTest, AUnicodeRangeFileKeepsEveryLetterWhenItsTitleIsAdded)
{
    const QString threads = QString::fromUtf8("1,Пурпур,200,10,10,657096,Комментарий\r\n"
                                              "2,藍色,10,12,190,12455946,Comment\r\n");
    const struct {
        const char* name;
        QByteArray mark;
        QStringConverter::Encoding encoding;
    } rows[] = {{"utf-8", "\xEF\xBB\xBF", QStringConverter::Utf8},
                {"utf-16le", "\xFF\xFE", QStringConverter::Utf16LE},
                {"utf-16be", "\xFE\xFF", QStringConverter::Utf16BE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folder.file(QString("Seide-%1.csv").arg(row.name));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QStringEncoder encoder(row.encoding);
            file.write(row.mark + QByteArray(encoder.encode(threads)));
        }
        auto form = Open(path);
        form->ThreadName->setText("Seide");
        TypeInto(form->ShortThreadName, QString::fromUtf8("Шёлк"));
        QTest::mouseClick(form->OKButton, Qt::LeftButton);
        ASSERT_EQ(form->result(), platform::mrOk);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_TRUE(bytes.startsWith(row.mark));
        QStringDecoder decoder(row.encoding);
        EXPECT_EQ(QString(decoder.decode(bytes.mid(row.mark.size()))),
                  threads + QString::fromUtf8("# DO NOT DELETE THIS LINE Short Title=Шёлк\r\n"));
    }
}

// A range whose numbers 1252 cannot hold gets a UTF-8 blend file though its
// path is Latin; registered again, that file is known as the dialog's own and
// replaced unasked, while a 1252 file over it is not the dialog's.
TEST_F(AddThreadRangeTest, TheBlendFileOfNumbersInAnyScriptIsKnownAsItsOwn)
{
    QStringList lines = FifteenThreads(true);
    for (QString& line : lines)
        if (line.startsWith("10"))
            line.replace(0, 2, QString::fromUtf8("Ω"));   // "Ω0,Shade 100,...", "Ω1,..."
    const QString path = folder.file("Omega.csv");
    WriteFileBytes(path, "\xEF\xBB\xBF" + lines.join("\r\n").toUtf8() + "\r\n");
    const QString blendPath = folder.file("OmegaBlend.csv");
    auto form = Open(path);
    form->ThreadName->setText("Omega");
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ASSERT_EQ(form->result(), platform::mrOk);
    const QByteArray own = FileBytes(blendPath);
    EXPECT_TRUE(own.startsWith("\xEF\xBB\xBF# Blend Colours Generated by Ostravellinor Charting Program for " +
                               path.toUtf8() + "\r\n"));
    EXPECT_TRUE(own.contains(QString::fromUtf8("Ω0+Ω1,").toUtf8()));
    EXPECT_FALSE(RegisterOver(path, own, 0));
    EXPECT_EQ(FileBytes(blendPath), own);

    // The same lines in 1252, the numbers lost: not what the dialog writes.
    const std::string ansi = platform::ToAnsi(QString::fromUtf8(own.mid(3)));
    EXPECT_TRUE(RegisterOver(path, QByteArray::fromStdString(ansi), platform::IDYES));
}

// Limits that give more blends than the range loader reads register nothing:
// the dialog says so and stays open, and no file is written.
TEST_F(AddThreadRangeTest, MoreBlendsThanABlendFileHoldsAreRefused)
{
    const QString path = folder.write("Beads.csv", FifteenThreads(false));
    auto form = Open(path);
    ASSERT_FALSE(form->Blends.empty());
    form->Blends.resize(500'000, form->Blends[0]);
    dialogs.Answer(platform::IDOK);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.startsWith("These limits give 500000 blends, more than a blend file holds "
                                                      "(at most 499997 blends"))
        << dialogs.messages()[0].Text.toStdString();
    EXPECT_NE(form->result(), platform::mrOk);
    EXPECT_FALSE(QFileInfo::exists(folder.file("BeadsBlend.csv")));
    EXPECT_FALSE(QFileInfo::exists(platform::SettingsFilePath()));
    EXPECT_EQ(Lines(path).size(), size_t(FifteenThreads(false).size()));
}

// A range title too long for any settings file the program reads registers
// nothing: the refused write is reported and the settings file, with every
// setting in it, still reads.
TEST_F(AddThreadRangeTest, TitleLongerThanTheSettingsFileHoldsIsRefused)
{
    const QString path = folder.write("Beads.csv", FifteenThreads(false));
    Ini().WriteInteger("ChartSettings", "FabricCount", 18);
    auto form = Open(path);
    form->ThreadName->setText(QString(int(platform::SettingsFileBound.MaxLineLength), 'B'));
    dialogs.Answer(platform::IDOK);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("no settings file this program reads holds"))
        << dialogs.messages()[0].Text.toStdString();
    EXPECT_NE(form->result(), platform::mrOk);
    const platform::IniFile ini = Ini();
    EXPECT_TRUE(ini.ReadProblem().isEmpty()) << ini.ReadProblem().toStdString();
    EXPECT_EQ(ini.ReadInteger("ChartSettings", "FabricCount", 0), 18);
    EXPECT_FALSE(ini.ValueExists("ThreadSettings", "NumberofRanges"));
}

// With as many ranges as the program keeps, another registers nothing: the
// dialog says so, and the settings file keeps no range the loader would pass
// over (and report as damage at the next start).
TEST_F(AddThreadRangeTest, NoRangeBeyondTheLastTheProgramKeepsIsRegistered)
{
    const QString path = folder.write("Beads.csv", FifteenThreads(false));
    QStringList settings = {"[ThreadSettings]", "NumberofRanges=1000"};
    for (int k = 3; k < 1000; ++k)
        settings << QString("RangeTitle%1=Range %1").arg(k) << QString("RangeFilename%1=/ranges/r%1").arg(k);
    folder.write("ChartCreator.ini", settings);
    auto form = Open(path);
    form->ThreadName->setText("My Beads");
    dialogs.Answer(platform::IDOK);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("at most 1000 ranges")) << dialogs.messages()[0].Text.toStdString();
    EXPECT_NE(form->result(), platform::mrOk);
    EXPECT_EQ(Ini().ReadInteger("ThreadSettings", "NumberofRanges", 0), 1000);
    EXPECT_FALSE(Ini().ValueExists("ThreadSettings", "RangeTitle1000"));
}

// A short title the range file holds that is longer than the box takes shows
// cut with "…" (never inside a letter), the whole title as the box's tip and
// in the swatches' hints; one that fits shows whole.
TEST_F(AddThreadRangeTest, ALongTitleInTheFileShowsCutWithAnEllipsis)
{
    const struct {
        const char* title;
        const char* shown;
        const char* tip;
    } rows[] = {
        {"Seidengarn", "Seide…", "Seidengarn"},
        {"Шёлковая нить", "Шёлко…", "Шёлковая нить"},
        {"𝔖𝔢𝔦𝔡𝔢", "𝔖𝔢…", "𝔖𝔢𝔦𝔡𝔢"},
        {"Perlé", "Perlé", "Maximum 6 Characters"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        QStringList lines = FifteenThreads(false);
        lines.insert(1, "# DO NOT DELETE THIS LINE Short Title=" + QString::fromUtf8(row.title));
        const QString path = folder.file("Silk.csv");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("\xEF\xBB\xBF" + lines.join("\r\n").toUtf8() + "\r\n");
        }
        auto form = Open(path);
        ShowForInput(form.get());
        EXPECT_EQ(form->ShortThreadName->text().toStdString(), row.shown);
        EXPECT_EQ(HoverTip(form->ShortThreadName).toStdString(), row.tip);
        // (From another swatch: the pointer may rest where the last row left it.)
        QTest::mouseMove(form->RangeSwatches, QPoint(15, 5));
        QTest::mouseMove(form->RangeSwatches, QPoint(5, 5));
        EXPECT_TRUE(form->StatusBar->currentMessage().startsWith("  " + QString::fromUtf8(row.title) + " "))
            << form->StatusBar->currentMessage().toStdString();
    }
}

TEST_F(AddThreadRangeTest, TitledFileKeepsItsTitle)
{
    const QString path = folder.write("Beads.csv", FifteenThreads(true));
    auto form = Open(path);
    EXPECT_TRUE(form->TitleInFile);
    EXPECT_EQ(form->ShortThreadName->text(), "Bd");
    EXPECT_FALSE(form->ShortThreadName->isEnabled());
    const size_t before = Lines(path).size();
    form->OKButtonClick();
    EXPECT_EQ(Lines(path).size(), before);
}

TEST_F(AddThreadRangeTest, MissingFileIsReportedAndStillRegistered)
{
    dialogs.Answer(platform::IDOK);
    auto form = Open(folder.file("Gone.csv"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].Text, "Thread List (" + folder.file("Gone.csv") + ") not found.");
    EXPECT_EQ(dialogs.messages()[0].Caption, "Error");
    EXPECT_TRUE(form->Threads.empty());
    EXPECT_EQ(form->BlendCountLabel->text(), "Number of Blends = 0");
    form->OKButtonClick();
    EXPECT_FALSE(QFileInfo::exists(folder.file("Gone.csv")));
    EXPECT_EQ(Lines(folder.file("GoneBlend.csv")).size(), 3u);
    EXPECT_EQ(Ini().ReadString("ThreadSettings", "RangeFilename3", ""), folder.file("Gone").toStdString());
}

// A range is the file the settings name, as the file system tells files
// apart: letter case is part of its name.
TEST_F(AddThreadRangeTest, RegistrationRuleMatchesTheSameFile)
{
    platform::IniFile ini = Ini();
    ini.WriteInteger("ThreadSettings", "NumberofRanges", 5);
    ini.WriteString("ThreadSettings", "RangeFilename3", "/a/One");
    ini.WriteString("ThreadSettings", "RangeTitle3", "One");
    // Entry 4 has no file name: it reads as the supplied default.
    EXPECT_EQ(RegisterRange(ini, "/a/One", "First").Entry, 3);
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeTitle3", ""), "First");
    const RangeRegistration added = RegisterRange(ini, "/a/Two", "Second");
    EXPECT_TRUE(added.Added);
    EXPECT_EQ(added.Entry, 5);
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 6);
    EXPECT_EQ(RegisterRange(ini, "DMCCottonFloss", "Hmm").Entry, 4);
    // Another case names another file.
    const RangeRegistration other = RegisterRange(ini, "/a/one", "Third");
    EXPECT_TRUE(other.Added);
    EXPECT_EQ(other.Entry, 6);
    EXPECT_EQ(ini.ReadString("ThreadSettings", "RangeTitle3", ""), "First");
    // A file whose name holds a line break, or ends with a blank, is not
    // registered: the settings could not name it.
    EXPECT_THROW(RegisterRange(ini, "/a/Line\nbreak", "Fourth"), std::runtime_error);
    EXPECT_THROW(RegisterRange(ini, "/a/Blank ", "Fourth"), std::runtime_error);
    EXPECT_EQ(ini.ReadInteger("ThreadSettings", "NumberofRanges", 0), 7);
    EXPECT_EQ(WithoutExtension("/x.y/file"), "/x.y/file");
    EXPECT_EQ(WithoutExtension("/x/file.csv"), "/x/file");
}

// The file names stand clear of the blend panel: left of it, or above it
// where a screen too narrow for the window folded the panel below them.
TEST_F(AddThreadRangeTest, TheFileNamesStandClearOfTheBlendPanelAtEveryDesktopFontSize)
{
    const QString path = folder.write("A Range of Beads with a Long Descriptive Name.csv", FifteenThreads(false));
    ForEachDesktopFont({9, 11, 12}, [&](int points, bool styleSheet) {
        auto form = Open(path);
        form->show();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        const std::string at = std::to_string(points) + (styleSheet ? " pt by a style sheet" : " pt");
        for (QLabel* name : {form->RangeFileLabel, form->BlendFileLabel})
            EXPECT_TRUE(name->x() + name->sizeHint().width() < form->BlendPanel->x() ||
                        name->geometry().bottom() < form->BlendPanel->y())
                << at << ": name to " << name->x() + name->sizeHint().width() << ", panel at "
                << form->BlendPanel->x() << "," << form->BlendPanel->y();
        // (Inside the window, or on the page it scrolls where the screen is
        // too narrow for it.)
        EXPECT_TRUE(form->BlendPanel->parentWidget()->rect().contains(form->BlendPanel->geometry()))
            << at << " panel " << form->BlendPanel->x() << "," << form->BlendPanel->y() << " "
            << form->BlendPanel->width() << "x" << form->BlendPanel->height() << " in " << form->width() << "x"
            << form->height();
        form->hide();
    });
}

// Register writes the blend file beside the range file the user chose. A
// file of that name the dialog did not write for this range (the user's
// notes, a blend file changed by hand or made for another range) is replaced
// only after the one question, No by default; No registers nothing and
// leaves every file as it was. The dialog's own blend file of the range is
// replaced without a word.
TEST_F(AddThreadRangeTest, RegisterAsksBeforeReplacingABlendFileItDidNotWrite)
{
    const QString path = folder.write("Oma 80. Geburtstag v1.2.csv", FifteenThreads(false));
    const QByteArray own = OwnBlendFile(path);
    ASSERT_GT(own.count("\r\n"), 4);
    const qsizetype firstBlend = own.indexOf("\r\n", own.indexOf("# Colour Component")) + 2;
    QByteArray recoloured = own;
    recoloured.insert(own.indexOf(",", own.indexOf(",", firstBlend) + 1) + 1, "1");   // a red value edited by hand
    const struct {
        const char* what;
        QByteArray contents;
        bool asked;
    } cases[] = {
        {"the user's notes", "Remember: buy 310 for Oma\r\n", true},
        {"the dialog's own file of the range", own, false},
        {"its own file, a note added", own + "# for Oma's tablecloth\r\n", true},
        {"its own file, a note among the blends", QByteArray(own).insert(firstBlend, "Oma's note\r\n"), true},
        {"its own file, a blend edited by hand", recoloured, true},
        {"its own file, saved again as UTF-8", "\xEF\xBB\xBF" + own, true},
        {"its own file, its line ends changed", QByteArray(own).replace("\r\n", "\n"), true},
        {"the blend file of another range", QByteArray(own).replace(path.toUtf8(), folder.file("Other.csv").toUtf8()),
         true},
        {"an empty file", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString blend = folder.file("Oma 80. Geburtstag v1.2Blend.csv");
        if (c.asked) {
            WriteFileBytes(blend, c.contents);
            const auto before = FilesInFolder(folder.path());
            EXPECT_TRUE(RegisterOver(path, c.contents, platform::IDNO));
            EXPECT_EQ(FilesInFolder(folder.path()), before);
            EXPECT_TRUE(RegisterOver(path, c.contents, platform::IDYES));
        } else {
            EXPECT_FALSE(RegisterOver(path, c.contents, 0));
        }
        EXPECT_EQ(FileBytes(blend), own);
        EXPECT_EQ(Ini().ReadString("ThreadSettings", "RangeFilename3", ""), WithoutExtension(path.toStdString()));
        folder.write(QFileInfo(path).fileName(), FifteenThreads(false));
        QFile::remove(platform::SettingsFilePath());
    }
}

// Whatever notes a user keeps in a file of the blend file's name, in any
// script, Register never replaces them unasked, and No changes no file.
RC_GTEST_FIXTURE_PROP(AddThreadRangeTest, NoNotesOfTheUserAreReplacedUnasked, ())
{
    const QString path = folder.write("Oma 80. Geburtstag v1.2.csv", FifteenThreads(false));
    const QByteArray own = OwnBlendFile(path);
    const auto lines = *rc::gen::container<std::vector<QString>>(rc::gen::resize(6, GeneratedFileName()));
    QByteArray notes;
    for (const QString& line : lines)
        notes += line.toUtf8() + "\r\n";
    // Kept alone, or put among the lines of the dialog's own blend file.
    const int at = *rc::gen::inRange(-1, int(own.count("\r\n")) + 1);
    QByteArray contents = notes;
    if (at >= 0) {
        qsizetype offset = 0;
        for (int line = 0; line < at; ++line)
            offset = own.indexOf("\r\n", offset) + 2;
        contents = QByteArray(own).insert(offset, notes);
    }
    RC_PRE(contents != own);
    const QString blend = folder.file("Oma 80. Geburtstag v1.2Blend.csv");
    WriteFileBytes(blend, contents);
    const auto before = FilesInFolder(folder.path());
    RC_ASSERT(RegisterOver(path, contents, platform::IDNO));
    RC_ASSERT(FilesInFolder(folder.path()) == before);
}

// A range file named in any script gets a blend file whose header names the
// range as the user reads it: 1252 text byte for byte as ever where the name
// fits, else a UTF-8 file, its mark only at its start. The range loader reads
// every blend of it back, and Register knows it again as its own.
RC_GTEST_FIXTURE_PROP(AddThreadRangeTest, TheBlendFileNamesARangeOfAnyNameAsTheUserReadsIt, ())
{
    const QString name = *GeneratedFileName();
    const QString path = folder.write(name + ".csv", FifteenThreads(false));
    auto form = Open(path);
    form->ThreadName->setText("Beads");
    TypeInto(form->ShortThreadName, "B");
    // The settings read a path back without the blanks at its end: a range
    // file named so is not registered, and says why.
    const bool unregistrable = name.endsWith(' ');
    if (unregistrable)
        dialogs.Answer(platform::IDOK);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    if (unregistrable) {
        RC_ASSERT(form->result() != platform::mrOk);
        RC_ASSERT(dialogs.messages().back().Text.startsWith("The range was not registered"));
        RC_ASSERT(!QFileInfo::exists(folder.file(name + "Blend.csv")));
        return;
    }
    RC_ASSERT(form->result() == platform::mrOk);

    const QString blendPath = folder.file(name + "Blend.csv");
    QFile file(blendPath);
    RC_ASSERT(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray mark = "\xEF\xBB\xBF";
    const QString header = "# Blend Colours Generated by Ostravellinor Charting Program for " + path + "\r\n";
    if (platform::FromAnsi(platform::ToAnsi(path)) == path) {
        const std::string ansi = platform::ToAnsi(header);
        RC_ASSERT(bytes.startsWith(QByteArray(ansi.data(), qsizetype(ansi.size()))));
        RC_ASSERT(!bytes.contains(mark));
    } else {
        RC_ASSERT(bytes.startsWith(mark + header.toUtf8()));
        RC_ASSERT(bytes.lastIndexOf(mark) == 0);
    }

    platform::TextLines read;
    read.LoadFromFile(blendPath);
    const BlendFileResult blends = ReadBlendLines(read.Lines, ReadFlossRangeLines(Lines(path)).Threads);
    RC_ASSERT(blends.FailureCount == 0);
    RC_ASSERT(blends.Blends.size() == form->Blends.size());

    // Registered again, its own blend file is replaced unasked.
    dialogs.clear();
    auto again = Open(path);
    again->ThreadName->setText("Beads");
    QTest::mouseClick(again->OKButton, Qt::LeftButton);
    RC_ASSERT(again->result() == platform::mrOk);
    RC_ASSERT(dialogs.messages().empty());
}
