// Long work through the window's commands: its window names each step and
// has a Cancel. Cancel pressed part way leaves the user's file as it was and
// nothing beside it, prints nothing, says nothing more, and the main window
// stays where it was, shown, all along; the next run is whole.
#include "tests/support/HangGuard.h"
#include "tests/app/GardenChart.h"
#include "app/StitchForm.h"
#include "chart/ChartChange.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "threads/ThreadColourCombo.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "platform/LongWork.h"
#include "platform/StatusText.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include "tests/app/RangeThreads.h"
#include "tests/app/WindowScripts.h"
#include "app/IncreaseSize.h"
#include <QSpinBox>
#include "platform/MemoryAccount.h"
#include "tests/support/Photograph.h"
#include "symbols/SymbolStripView.h"
#include "threads/PictureView.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace test_LongWork {

namespace {

QByteArray Checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Watches the long work's window while a command runs, as a user looks at it:
// the steps it names, whether the main window stayed put, and presses its
// Cancel with the mouse once it names a step that begins with `cancelAt`
// (empty: at once) — or asks the same by Escape or by the title bar's close
// button.
enum class CancelBy { Mouse, Escape, CloseButton };

class Watcher {
public:
    Watcher(QWidget& main, const QString& titleStart, const QString& cancelAt, CancelBy how = CancelBy::Mouse)
        : main_(main), title_(titleStart), cancelAt_(cancelAt), how_(how), place_(main.geometry())
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(0);
    }
    QStringList Steps;
    // How many windows of that title showed, one after another or at once.
    int Windows = 0;
    bool Pressed = false;
    bool MainMoved = false;
    // A window of that title other than the one whose Cancel was pressed
    // shown after the press: the work went on.
    bool AgainAfterCancel = false;

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->windowTitle().startsWith(title_))
                continue;
            if (!w->property("watched").toBool()) {
                w->setProperty("watched", true);
                ++Windows;
            }
            if (!main_.isVisible() || main_.geometry() != place_)
                MainMoved = true;
            if (Pressed && w != pressedIn_.data())
                AgainAfterCancel = true;
            QString step;
            for (QLabel* label : w->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    step = label->text();
            if (Steps.isEmpty() || Steps.last() != step)
                Steps << step;
            if (Pressed || (!cancelAt_.isEmpty() && !step.startsWith(cancelAt_)))
                continue;
            for (QPushButton* button : w->findChildren<QPushButton*>())
                if (button->text() == "Cancel" && button->isVisible() && button->isEnabled()) {
                    if (how_ == CancelBy::Mouse)
                        QTest::mouseClick(button, Qt::LeftButton);
                    else if (how_ == CancelBy::Escape)
                        QTest::keyClick(w, Qt::Key_Escape);
                    else
                        w->close();   // what the window manager asks of the close button
                    Pressed = true;
                    pressedIn_ = w;
                }
        }
    }
    QWidget& main_;
    QString title_, cancelAt_;
    CancelBy how_;
    QRect place_;
    QPointer<QWidget> pressedIn_;
    QTimer timer_;
};

class LongWorkTest : public GardenChartTest {
protected:
    void SetUp() override
    {
        GardenChartTest::SetUp();
        // A 120 x 90 chart with a block of 50 x 50 stitches: several pages at count 5.
        OpenGarden(120, 90, QRect(20, 10, 50, 50), 70);
        form->ChartCountComboBox->setCurrentIndex(form->ChartCountComboBox->findText("5"));
        form->PageLayoutChoiceChange();
        form->ProjectModified = false;
        form->OpeningWizard = false;
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
    }

    // A picture of 200 x 150 stitches, each of a colour of its own.
    static platform::Bitmap ManyColours()
    {
        platform::Bitmap many(200, 150);
        for (int y = 0; y < many.Height(); ++y)
            for (int x = 0; x < many.Width(); ++x)
                many.SetPixel(x, y, (x * 1237 + y * 40503) & 0xFFFFFF);
        return many;
    }

    // That picture opened through the menu, its conversion declined: the
    // chart's key holds its 30,000 colours.
    void OpenManyColoursUnconverted()
    {
        ManyColours().Image().save(folder.file("many.png"));
        form->SystemDialogues = true;
        form->ChartModified = form->ProjectModified = false;
        dialogs.OpenFile(folder.file("many.png"));
        dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the conversion declined
        dialogs.AllowMessages();   // what the key says of its colours and symbols
        form->OpenChartImageItem->trigger();
    }

    // File > Open Chart Image as a user chooses it, with Cancel pressed in
    // "Building the Key" at `step`: the open ends, Cancel was pressed, and
    // no key build came after it.
    void OpenCancellingTheKey(const QString& step)
    {
        Watcher watch(*form, "Building the Key", step);
        bool ended = false;
        QTimer::singleShot(0, form.get(), [&] {
            const auto end = qScopeGuard([&] { ended = true; });
            form->OpenChartImageItem->trigger();
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, HangGuardMs));
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_FALSE(watch.AgainAfterCancel) << watch.Steps.join(" | ").toStdString();
    }

    static void EverySection(TDocumentDefinitionForm& d)
    {
        for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                               d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
            box->setChecked(true);
    }

    // Save PDF File through the menu, every section chosen, into `file`.
    void SavePDF(const QString& file)
    {
        dialogs.Modal([](QDialog& d) {
            EverySection(dynamic_cast<TDefinePDFForm&>(d));
            return int(platform::mrOk);
        });
        dialogs.SaveFile(file);
        // A file of that name that is not the chart's own is replaced when the user agrees.
        if (QFile::exists(file))
            dialogs.Answer(platform::IDYES);
        form->SavePDFFile1->trigger();
    }

    // Print Chart Document through the menu, every section chosen.
    void Print()
    {
        dialogs.Modal([](QDialog& d) {
            EverySection(dynamic_cast<TDefinePrintoutForm&>(d));
            return int(platform::mrOk);
        });
        form->PrintWholeChartDocument1->trigger();
    }

};

} // namespace

// Save PDF File over the user's own earlier file, cancelled at a first, a
// middle and a last step: the file keeps every byte, nothing is left beside
// it, nothing is opened or said. Saved again without Cancel, it is replaced.
TEST_F(LongWorkTest, CancelledPDFLeavesTheFileAsItWas)
{
    const QString file = dir.filePath("garden.pdf");
    for (const QString step : {"Writing Front Sheet", "Writing Monochrome Chart", "Writing Mockup Page"}) {
        SCOPED_TRACE(step.toStdString());
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("%PDF-1.4\n% the user's own chart document\n");
        }
        const QByteArray before = Checksum(file);
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        Watcher watch(*form, "Creating '", step);
        SavePDF(file);
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_FALSE(watch.MainMoved);
        EXPECT_EQ(Checksum(file), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(dialogs.messages().empty() || dialogs.messages().size() == 1);   // the replace question only
        EXPECT_TRUE(form->isVisible());
        dialogs.clear();
    }
    // The session goes on: the next run writes the whole document.
    SavePDF(file);
    EXPECT_GT(QFile(file).size(), 1000);
    EXPECT_EQ(opened.size(), 1);
}

// Escape in the progress window, or its title bar's close button, is Cancel:
// the save stops and the user's file keeps every byte.
TEST_F(LongWorkTest, EscapeOrClosingTheProgressWindowCancelsAsCancelDoes)
{
    const QString file = dir.filePath("garden.pdf");
    for (CancelBy how : {CancelBy::Escape, CancelBy::CloseButton}) {
        SCOPED_TRACE(int(how));
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("%PDF-1.4\n% the user's own chart document\n");
        }
        const QByteArray before = Checksum(file);
        Watcher watch(*form, "Creating '", "Writing Monochrome Chart", how);
        SavePDF(file);
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_EQ(Checksum(file), before);
        EXPECT_TRUE(opened.isEmpty());
        dialogs.clear();
    }
}

// Print Chart Document cancelled part way: the job is dropped (nothing
// reaches the printer), the printer is free and the next job prints whole.
TEST_F(LongWorkTest, CancelledPrintJobPrintsNothing)
{
    if (!platform::Printer().Virtual())
        GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
    const QString output = dir.filePath("printed.pdf");
    platform::Printer().SetOutputFile(output);
    for (const QString step : {"Printing Front Sheet", "Printing Monochrome Chart", "Printing Mock-up of Stitched Image"}) {
        SCOPED_TRACE(step.toStdString());
        Watcher watch(*form, "Printing '", step);
        Print();
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_FALSE(watch.MainMoved);
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_FALSE(platform::Printer().Printing());
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
        EXPECT_TRUE(form->isVisible());
        dialogs.clear();
    }
    Print();
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_TRUE(dialogs.messages().empty());
}

// A conversion in the conversion dialog cancelled part way: the picture
// converted before comes back, the dialog says so, and the next Update
// converts (and the saying goes); OK then takes that conversion to the chart.
TEST_F(LongWorkTest, CancelledConversionKeepsThePictureConvertedBefore)
{
    form->ChartPicture() = Photo(400, 300);
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    platform::Bitmap before, cancelled, after;
    QString status, statusAfter;
    bool pressed = false;
    dialogs.Modal([&](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        // A setting changed, converted only on Update.
        if (!c.UpdateButton->isVisibleTo(&c))
            c.AutoUpdateItem->trigger();
        EXPECT_TRUE(c.UpdateButton->isVisibleTo(&c));
        before = c.ConvertedPicture->Picture;
        c.Dithering->click();
        {
            Watcher watch(c, "Converting the Picture", QString());
            c.UpdateButton->click();
            pressed = watch.Pressed;
        }
        cancelled = c.ConvertedPicture->Picture;
        status = c.StatusPanels[3]->Text();
        c.UpdateButton->click();
        after = c.ConvertedPicture->Picture;
        statusAfter = c.StatusPanels[3]->Text();
        c.OKButton->click();
        return c.result();
    });
    form->ColourReduction1->trigger();
    EXPECT_TRUE(pressed);
    ASSERT_FALSE(before.Empty());
    EXPECT_TRUE(cancelled == before);
    EXPECT_EQ(status, " The conversion was cancelled.");
    EXPECT_EQ(statusAfter.toStdString(), "") << "the next conversion left the cancel told";
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(form->ChartPicture() == after);
    EXPECT_TRUE(dialogs.messages().empty());
}

// Cancel at any poll of the PDF's run, up to its last (the file's last
// objects and the replacing of the file): each run either stops and leaves
// the user's file byte for byte and nothing beside it, or, past the last
// poll, writes the whole document.
TEST_F(LongWorkTest, PDFCancelledAtAnyPollKeepsTheFileOrWritesItWhole)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    const QString file = dir.filePath("garden.pdf");
    const QByteArray old("%PDF-1.4\n% the user's own chart document\n");
    const auto writeOld = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    };
    int looks = 0, cancelAt = 0;
    platform::SetProgressHook([&](platform::ProgressWindow& window) {
        if (++looks == cancelAt)
            QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    });
    // A whole run into another file counts the polls (the file written
    // becomes the chart's own, which is replaced without a question).
    SavePDF(dir.filePath("count.pdf"));
    const int polls = looks;
    ASSERT_GT(polls, 10);
    const auto isWhole = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.size() > 1000 && f.readAll().trimmed().endsWith("%%EOF");
    };
    ASSERT_TRUE(isWhole(dir.filePath("count.pdf")));
    for (const int at : {1, polls / 2, polls - 2, polls - 1, polls, polls + 1}) {
        SCOPED_TRACE(at);
        writeOld();
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        looks = 0;
        cancelAt = at;
        SavePDF(file);
        const QByteArray now = Checksum(file);
        if (at <= polls)
            EXPECT_EQ(now, QCryptographicHash::hash(old, QCryptographicHash::Sha256)) << polls;
        else
            EXPECT_TRUE(isWhole(file));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
        EXPECT_TRUE(form->isVisible());
        dialogs.clear();
    }
}

// Save Project File over the user's earlier project, and Open Project File
// with unsaved changes in the window, cancelled at each look of their
// progress window in turn: the earlier file keeps every byte and nothing is
// left beside it; the window keeps its chart, title and unsaved mark. The
// first run that is not cancelled saves, or opens, whole (before, both ran
// with nothing shown and nothing to stop them).
TEST_F(LongWorkTest, CancelledProjectSaveOrOpenLeavesTheFileAndTheWindowAsTheyWere)
{
    platform::SetProgressShowAfter(0);
    int looks = 0, cancelAt = 0;
    QString watched, shown;
    // Only the command's own window is looked at: the page index drawn for
    // the project opened has a window of its own.
    platform::SetProgressHook([&](platform::ProgressWindow& window) {
        if (window.windowTitle() != watched)
            return;
        shown = window.windowTitle() + ": " + window.StepLabel->text();
        if (++looks == cancelAt)
            QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    });
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    form->SystemDialogues = true;
    // The chart has a high-resolution picture, which the text project names
    // and reads beside the chart picture.
    platform::Bitmap highRes(600, 450);
    highRes.Fill(0x336699);
    ASSERT_TRUE(highRes.Image().save(folder.file("detail.png")));
    dialogs.OpenFile(folder.file("detail.png"));
    emit form->FileMenu->aboutToShow();
    form->OpenImage1->trigger();
    ASSERT_EQ(form->HighResPicture, highRes);
    // The user's earlier projects, in both forms.
    for (const char* file : {"first.bs", "first.bsb"}) {
        dialogs.SaveFile(dir.filePath(file));
        form->SaveProjectFile1->trigger();
    }
    ASSERT_EQ(form->windowTitle(), "Project: first");
    for (const char* ext : {".bsb", ".bs", ".bmp"})
        ASSERT_TRUE(QFile::copy(dir.filePath(QString("first") + ext), dir.filePath(QString("garden") + ext)));
    const auto saveProject = [&](const char* file) {
        dialogs.SaveFile(dir.filePath(file));
        // The user's earlier file, not yet the chart's own, is replaced when the user agrees.
        dialogs.Answer(platform::IDYES);
        form->SaveProjectFile1->trigger();
    };
    struct Road {
        const char* Name;
        const char* CountAfter;   // the count the window shows once the road ran whole (null: the one chosen)
        QString Shown, TitleAfter;
        std::function<void()> Take;
    };
    const std::vector<Road> roads = {
        {"Save Project File", nullptr, "Save Project File: Writing garden.bsb", "Project: garden",
         [&] { saveProject("garden.bsb"); }},
        // The text project: its chart picture and project file.
        {"Save Project File", nullptr, "Save Project File: Writing garden.bs", "garden.bmp",
         [&] { saveProject("garden.bs"); }},
        {"Open Project File", "5", "Open Project File: Reading first.bsb", "Project: first",
         [&] {
             dialogs.Answer(platform::IDNO);   // the unsaved changes are not saved
             dialogs.OpenFile(dir.filePath("first.bsb"));
             form->OpenProjectFileItem->trigger();
         }},
        // The text project: its chart picture, its project file and the pictures it names.
        {"Open Project File", "5", "Open Project File: Reading first.bs", "first.bmp",
         [&] {
             dialogs.Answer(platform::IDNO);
             dialogs.OpenFile(dir.filePath("first.bs"));
             form->OpenProjectFileItem->trigger();
         }},
        // Save Chart Image As: the chart picture, its high-resolution picture and its project.
        {"Save As", nullptr, "Save As: Writing garden.bmp", "garden.bmp",
         [&] {
             dialogs.SaveFile(dir.filePath("garden.bmp"));
             dialogs.Answer(platform::IDYES);
             form->SaveChartImageAsItem->trigger();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Shown.toStdString());
        watched = road.Name;
        // A change to save: the next count chosen.
        QTest::keyClick(form->ChartCountComboBox, Qt::Key_Down);
        ASSERT_TRUE(form->ProjectModified);
        const QString title = form->windowTitle(), count = form->ChartCountComboBox->currentText();
        const auto checksums = [&] {
            QList<QByteArray> sums;
            for (const char* ext : {".bsb", ".bs", ".bmp"})
                sums << Checksum(dir.filePath(QString("garden") + ext));
            return sums;
        };
        const QList<QByteArray> old = checksums();
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        for (cancelAt = 1; cancelAt < 1000; ++cancelAt) {
            SCOPED_TRACE(cancelAt);
            looks = 0;
            shown.clear();
            road.Take();
            EXPECT_TRUE(dialogs.messages().size() <= 1u);   // the replace or unsaved-changes question only
            dialogs.DropUnused();
            dialogs.clear();
            if (looks < cancelAt)
                break;   // no look was left to cancel at: the run was whole
            EXPECT_EQ(checksums(), old);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
            EXPECT_EQ(form->windowTitle(), title);
            EXPECT_EQ(form->ChartCountComboBox->currentText(), count);
            EXPECT_TRUE(form->ProjectModified);
            EXPECT_TRUE(form->isVisible());
        }
        // Cancel was there to press at the start, part way and at the end.
        EXPECT_GE(cancelAt, 4);
        EXPECT_EQ(shown.toStdString(), road.Shown.toStdString());
        EXPECT_EQ(form->windowTitle(), road.TitleAfter);
        EXPECT_EQ(form->ChartCountComboBox->currentText(), road.CountAfter ? road.CountAfter : count);
        EXPECT_FALSE(form->ProjectModified);
    }
}

// Work that comes before a window: cancelled, the window does not open and
// the chart is as it was (the scripted dialogs fail on any window shown).
TEST_F(LongWorkTest, CancelledWorkBeforeAWindowOpensNone)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    const platform::Bitmap chart = form->ChartPicture();
    {
        Watcher watch(*form, "Full Size Mock-up Preview", QString());
        form->ImageInfoMenu->popup(form->mapToGlobal(QPoint(0, 0)));
        form->Preview1->trigger();
        form->ImageInfoMenu->hide();
        EXPECT_TRUE(watch.Pressed);
        EXPECT_FALSE(watch.MainMoved);
    }
    bool pressed = false;
    dialogs.Modal([&](QDialog& d) {
        auto& definition = dynamic_cast<TDefinePrintoutForm&>(d);
        EverySection(definition);
        Watcher watch(definition, "Print Preview", QString());
        definition.PrintPreviewButton->click();
        pressed = watch.Pressed;
        return int(platform::mrCancel);
    });
    form->PrintWholeChartDocument1->trigger();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(form->ChartPicture() == chart);
    EXPECT_FALSE(form->ProjectModified);
    EXPECT_TRUE(dialogs.messages().empty());
}

// Merge/Substitute Colours opening on a key of the range's every thread,
// cancelled while it takes the key in: no dialog opens (the scripted dialogs
// fail on any), the chart and its key are as they were, nothing is said, and
// the main window stays where it was. Opened again, the dialog lists the key.
TEST_F(LongWorkTest, CancelledMergeOpeningLeavesTheChart)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    const auto& threads = form->Catalogue.RangeThreads;
    platform::Bitmap every(40, int(threads.size() + 39) / 40);
    every.Fill(form->Catalogue.FabricColours.at(0).Colour);
    for (size_t i = 0; i < threads.size(); ++i)
        every.SetPixel(int(i % 40), int(i / 40), threads[i].Colour);
    form->ChartPicture() = every;
    form->AfterPictureChanged();
    form->ChartModified = form->ProjectModified = false;
    const platform::Bitmap chart = form->ChartPicture();
    const std::vector<DMCColourData> key = form->UsedThreads;
    ASSERT_GT(key.size(), 300u);
    {
        Watcher watch(*form, "Merge/Substitute Colours", QString());
        form->MergeSubstituteColours1->trigger();
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_FALSE(watch.MainMoved);
    }
    EXPECT_TRUE(form->ChartPicture() == chart);
    ASSERT_EQ(form->UsedThreads.size(), key.size());
    for (size_t i = 0; i < key.size(); ++i)
        EXPECT_TRUE(form->UsedThreads[i].Number == key[i].Number && form->UsedThreads[i].Count == key[i].Count) << i;
    EXPECT_FALSE(form->ChartModified || form->ProjectModified);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(form->isVisible());
    int listed = 0;
    dialogs.Modal([&](QDialog& d) {
        listed = dynamic_cast<TThreadMergeForm&>(d).MergeColour1->count();
        return int(platform::mrCancel);
    });
    form->MergeSubstituteColours1->trigger();
    EXPECT_EQ(listed, int(key.size()));
}

// Open Chart Image of a picture of many colours, the conversion declined:
// the key's count shows its progress and stops on Cancel, says nothing of
// the colours it did not reach, and the main window stays where it was. The
// picture opened again gets its whole key.
TEST_F(LongWorkTest, CancelledKeyBuildStopsAndTellsNothing)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    const platform::Bitmap many = ManyColours();
    const auto open = [&](const QString& name) {
        many.Image().save(folder.file(name));
        form->SystemDialogues = true;
        form->ChartModified = form->ProjectModified = false;
        dialogs.OpenFile(folder.file(name));
        // The conversion offered is declined; the key keeps the picture's colours.
        dialogs.Modal([](QDialog& d) {
            EXPECT_TRUE(dynamic_cast<TThreadConversionForm*>(&d));
            return int(platform::mrCancel);
        });
        // A user's click reaches the command through the event loop, whose
        // top level ends cancelled work quietly.
        bool ended = false;
        QTimer::singleShot(0, form.get(), [&] {
            const auto end = qScopeGuard([&] { ended = true; });
            form->OpenChartImageItem->trigger();
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, HangGuardMs));
    };
    const platform::Bitmap before = form->ChartPicture();
    const size_t keyBefore = form->UsedThreads.size();
    const QString titleBefore = form->windowTitle();
    {
        Watcher watch(*form, "Building the Key", "Counting the colours of 200 x 150 stitches");
        open("many.png");
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_FALSE(watch.MainMoved);
    }
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(form->isVisible());
    // The window holds the chart it held before the command, key and all.
    EXPECT_EQ(form->ChartPicture().Width(), before.Width());
    EXPECT_EQ(form->ChartPicture().Height(), before.Height());
    EXPECT_EQ(form->UsedThreads.size(), keyBefore);
    EXPECT_EQ(form->windowTitle(), titleBefore);
    dialogs.clear();
    // The whole key says what it holds: colours the range does not have.
    dialogs.AllowMessages();
    open("many again.png");
    EXPECT_EQ(form->UsedThreads.size(), 200u * 150u);
}

// The key of a picture opened (its conversion declined) is built under one
// window, up from the count of its colours to its last step: a Cancel
// pressed in it at any moment is heard, and pressed as it shows, the open
// stops there. Before, the count and the listing each had a window: the
// first went as the count ended, taking a Cancel pressed in it along, and
// the next showed only a second later.
TEST_F(LongWorkTest, TheKeyIsBuiltUnderOneWindowFromItsCountToItsEnd)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    ASSERT_TRUE(ManyColours().Image().save(folder.file("many.png")));
    const int widthBefore = form->ChartPicture().Width();
    struct Row {
        const char* why;
        QString cancelAt;   // "(never)": not cancelled
    };
    for (const Row& row : {Row{"whole", "(never)"}, Row{"cancelled as its window shows", QString()}}) {
        SCOPED_TRACE(row.why);
        form->SystemDialogues = true;
        form->ChartModified = form->ProjectModified = false;
        dialogs.clear();
        dialogs.AllowMessages();   // what a whole key says of its colours and symbols
        dialogs.OpenFile(folder.file("many.png"));
        dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the conversion declined
        Watcher watch(*form, "Building the Key", row.cancelAt);
        bool ended = false;
        QTimer::singleShot(0, form.get(), [&] {
            const auto end = qScopeGuard([&] { ended = true; });
            form->OpenChartImageItem->trigger();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, HangGuardMs));
        const QString steps = watch.Steps.join(" | ");
        EXPECT_EQ(watch.Windows, 1) << steps.toStdString();
        if (row.cancelAt == "(never)") {
            EXPECT_EQ(steps.toStdString(), "Building the Key… | Counting the colours of 200 x 150 stitches | "
                                           "Listing the key's 30000 colours | Analysing the Chart's Complexity");
            EXPECT_EQ(form->UsedThreads.size(), 200u * 150u);
        } else {
            EXPECT_TRUE(watch.Pressed) << steps.toStdString();
            EXPECT_FALSE(watch.AgainAfterCancel) << steps.toStdString();
            EXPECT_EQ(form->ChartPicture().Width(), widthBefore);
        }
        dialogs.DropUnused();
        // The next open starts from the garden chart again.
        OpenGarden(120, 90, QRect(20, 10, 50, 50), 70);
    }
}

// A picture opened over a chart whose key is too large to keep a copy of,
// and the open cancelled in its key's count: the chart's key comes back as
// it was, set aside, not built again. Before, the conversion offered for the
// picture let that key go, and the chart put back had its key counted again,
// seconds for a photograph's, under a window whose Cancel was greyed.
TEST_F(LongWorkTest, CancelledOpenOverAChartOfManyColoursGivesItsKeyBackUnbuilt)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    OpenManyColoursUnconverted();
    dialogs.DropUnused();
    ASSERT_EQ(form->UsedThreads.size(), 200u * 150u);
    ASSERT_GT(int64_t(form->UsedThreads.size() * sizeof(DMCColourData)), ChartChange::LargestKeptKey);
    const std::vector<DMCColourData> keyBefore = form->UsedThreads;
    const uint64_t builtBefore = form->KeysBuilt;
    // A small picture of colours of no thread: its conversion is offered.
    platform::Bitmap other(120, 80);
    other.Fill(0x0A0B0C);
    other.SetPixel(3, 3, 0x102030);
    ASSERT_TRUE(other.Image().save(folder.file("other.png")));
    form->SystemDialogues = true;
    form->ChartModified = form->ProjectModified = false;
    dialogs.clear();
    dialogs.OpenFile(folder.file("other.png"));
    dialogs.Modal([](QDialog& d) {
        EXPECT_TRUE(dynamic_cast<TThreadConversionForm*>(&d));
        return int(platform::mrCancel);
    });
    OpenCancellingTheKey("Counting the colours of 120 x 80 stitches");
    EXPECT_EQ(form->KeysBuilt, builtBefore);
    EXPECT_TRUE(form->UsedThreads == keyBefore) << form->UsedThreads.size();
    EXPECT_EQ(form->ChartPicture().Width(), 200);
    EXPECT_EQ(form->ColourCountLabel->text(), "30000");
}

// A picture opened over a chart whose room it needs, so that the chart (the
// user saved it or said No) is closed on the way, and the open cancelled in
// its key's count: Cancel gives the open up. The chart before cannot come
// back, so the window is left exactly as a fresh one, and the user is told
// where that chart opens again; nothing runs on after the Cancel, and the
// next open asks nothing of the empty window. Before, the picture's key was
// built again in a window whose Cancel was greyed and the open completed
// all the same; or, where the chart went before the picture was read, the
// window kept a key of one thread, its symbol, and a modified mark that made
// the next open ask to save a chart of 0 x 0, and nothing told of the chart
// closed. Two roads close the chart: the conversion offered at the
// picture's full size does not fit beside it, or the picture read whole
// ("No, I want a detailed conversion") does not.
TEST_F(LongWorkTest, CancelledOpenOfAPictureThatClosedTheChartLeavesAFreshWindow)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    const QString before = folder.file("before.png");
    {
        platform::Bitmap chart(1000, 1000);
        chart.Fill(RangeThreadColour(*form, "3865"));
        chart.SetPixel(5, 5, RangeThreadColour(*form, "310"));
        ASSERT_TRUE(chart.Image().save(before));
        ASSERT_TRUE(ManyColours().Image().save(folder.file("many.png")));
        // Colours of no thread, as a photograph's.
        platform::Bitmap large(1100, 1000);
        large.Fill(0x0A0B0C);
        for (int x = 0; x < large.Width(); ++x)
            large.SetPixel(x, 9, 0x102030 + x);
        ASSERT_TRUE(large.Image().save(folder.file("large.png")));
    }
    const TPlanForm fresh;
    const auto shown = [](const TPlanForm& f) {
        return QStringList{f.windowTitle(),
                           f.WidthLabel->text(),
                           f.HeightLabel->text(),
                           f.ColourCountLabel->text(),
                           QString::number(f.KeyList->LineCount()),
                           QString::number(f.SymbolStrip->Cells().Count()),
                           QString::number(f.UsedThreads.size()),
                           f.ChartModified || f.ProjectModified ? "modified" : "saved"}
            .join(" | ")
            .toStdString();
    };
    // Others hold all the memory but `left` beside the chart before, and
    // let it go as the conversion is offered, or as the chart is closed
    // for the picture read whole.
    struct Road {
        const char* why;
        const char* picture;
        QString counting;
        int64_t left;
        bool askedItsSize;
    };
    for (const Road& road : {Road{"its conversion does not fit beside the chart", "many.png",
                                  "Counting the colours of 200 x 150 stitches", int64_t(300) << 10, false},
                             Road{"read whole, it does not fit beside the chart", "large.png",
                                  "Counting the colours of 1100 x 1000 stitches", int64_t(2) << 20, true}}) {
        SCOPED_TRACE(road.why);
        form = std::make_unique<TPlanForm>();
        form->OpenChartImageFileName = before;
        form->OpenChartImage();
        form->ChartModified = form->ProjectModified = false;
        form->OpeningWizard = false;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
        ASSERT_EQ(form->ChartPicture().Width(), 1000);
        const int64_t held = platform::MemoryHeld();
        bool crowded = true;
        const platform::MemoryMeter others{[&] {
            crowded = crowded && form->HasChart();
            return crowded ? platform::PictureMemoryBudget - held - road.left : 0;
        }};
        form->SystemDialogues = true;
        dialogs.clear();
        dialogs.OpenFile(folder.file(road.picture));
        if (road.askedItsSize)
            dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // "No, I want a detailed conversion"
        dialogs.Modal([&](QDialog& d) {
            EXPECT_TRUE(dynamic_cast<TThreadConversionForm*>(&d));
            crowded = false;
            return int(platform::mrCancel);
        });
        dialogs.AllowMessages();
        OpenCancellingTheKey(road.counting);
        dialogs.DropUnused();
        EXPECT_FALSE(form->HasChart());
        EXPECT_EQ(shown(*form), shown(fresh));
        const auto messages = dialogs.messages();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.empty() ? std::string() : messages.back().Text.toStdString(),
                  "The command was stopped where it was. The chart shown before it was closed to make room for the "
                  "command: open it again from its file, before.png.");
        emit form->EditMenu->aboutToShow();
        for (QAction* command : {form->ColourReduction1, form->ImageEditor1, form->SavePDFFile1})
            EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
        // Open Chart Image asks nothing before its dialog (here cancelled).
        dialogs.clear();
        dialogs.AllowMessages(false);
        dialogs.OpenFile(QString());
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
        dialogs.DropUnused();
    }
}

// A chart saved as an open asked ("Save changes?" Yes, to a file the user
// names), closed on the way for the room of the picture opened over it, and
// the open cancelled in its key's count. A small chart comes back as it was
// saved: its file in the title, its key, nothing to save, nothing told. A
// larger one leaves the window as a fresh one, laid out as such (no
// miniature, nothing to scroll to), and the message names the file it was
// just saved to. Before, the small chart was not put back, the message said
// it "had no file to open it again from" (or named the picture it came
// from), and the empty window kept the cancelled picture's miniature and
// the width of its panel.
TEST_F(LongWorkTest, CancelledOpenAfterTheChartWasSavedGivesItBackOrNamesItsFile)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    ASSERT_TRUE(ManyColours().Image().save(folder.file("many.png")));
    const TPlanForm fresh;
    const auto laidOut = [](const TPlanForm& f) {
        return QStringList{QString::number(f.ImageInformationGroup->x()),
                           QString::number(f.ChartInformationGroup->x()),
                           QString::number(f.PageIndexPictureBox->y()),
                           QString::number(f.ChartPictureBox->width()),
                           f.ChartMiniatureBox->Picture.Empty() ? "no miniature" : "miniature",
                           f.MiniatureLastColumnLabel->text()}
            .join(" | ")
            .toStdString();
    };
    const auto shown = [](const TPlanForm& f) {
        return QStringList{f.windowTitle(),
                           f.WidthLabel->text(),
                           f.ColourCountLabel->text(),
                           QString::number(f.KeyList->LineCount()),
                           QString::number(f.UsedThreads.size()),
                           f.ChartModified || f.ProjectModified ? "modified" : "saved"}
            .join(" | ")
            .toStdString();
    };
    struct Road {
        const char* why;
        int side;
        bool comesBack;
    };
    for (const Road& road : {Road{"small: it comes back", 60, true},
                             Road{"too large to keep aside: its file is named", 1000, false}}) {
        SCOPED_TRACE(road.why);
        const QString before = folder.file(QString("before%1.png").arg(road.side));
        const QString saved = folder.file(QString("saved%1.bmp").arg(road.side));
        {
            platform::Bitmap chart(road.side, road.side);
            chart.Fill(RangeThreadColour(*form, "3865"));
            chart.SetPixel(5, 5, RangeThreadColour(*form, "310"));
            ASSERT_TRUE(chart.Image().save(before));
        }
        form = std::make_unique<TPlanForm>();
        form->OpenChartImageFileName = before;
        form->OpenChartImage();
        form->OpeningWizard = false;
        form->ChartModified = true;   // changed since it was opened
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
        const std::string chartBefore = shown(*form);
        // Others hold all the memory but a little beside the chart: the
        // conversion offered at the picture's full size does not fit.
        const int64_t held = platform::MemoryHeld();
        bool crowded = true;
        const platform::MemoryMeter others{
            [&] { return crowded ? platform::PictureMemoryBudget - held - (int64_t(300) << 10) : 0; }};
        form->SystemDialogues = true;
        dialogs.clear();
        dialogs.Answer(platform::IDYES);   // "Save changes …?"
        dialogs.SaveFile(saved);
        dialogs.OpenFile(folder.file("many.png"));
        dialogs.Modal([&](QDialog& d) {
            EXPECT_TRUE(dynamic_cast<TThreadConversionForm*>(&d));
            crowded = false;
            return int(platform::mrCancel);
        });
        dialogs.AllowMessages();
        OpenCancellingTheKey("Counting the colours of 200 x 150 stitches");
        dialogs.DropUnused();
        ASSERT_TRUE(QFileInfo(saved).isFile());
        std::vector<std::string> told;
        for (const auto& m : dialogs.messages())
            if (!m.Text.startsWith("Save changes"))
                told.push_back(m.Text.toStdString());
        if (road.comesBack) {
            QString expected = QString::fromStdString(chartBefore);
            expected.replace(QFileInfo(before).completeBaseName() + ".bmp", QFileInfo(saved).fileName());
            expected.replace("modified", "saved");
            EXPECT_EQ(shown(*form), expected.toStdString());
            EXPECT_EQ(form->ChartPicture().Width(), road.side);
            EXPECT_TRUE(told.empty()) << told.front();
        } else {
            EXPECT_FALSE(form->HasChart());
            EXPECT_EQ(laidOut(*form), laidOut(fresh));
            EXPECT_EQ(told, std::vector<std::string>{"The command was stopped where it was. The chart shown before it "
                                                     "was closed to make room for the command: open it again from "
                                                     "its file, " +
                                                     QFileInfo(saved).fileName().toStdString() + "."});
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

// The same in a window that held no chart (the start window's "Open a Chart
// Image"): there was no chart to let go for the conversion's room, so Cancel
// in the key's count gives the open up whole and the window is as it was,
// empty, its chart commands greyed. Before, it kept the picture the user
// stopped opening (and built its key again, seconds of a count nothing could
// stop for a picture of 64 million pixels).
TEST_F(LongWorkTest, CancelledKeyBuildOfAPictureOpenedInAnEmptyWindowLeavesItEmpty)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    form = std::make_unique<TPlanForm>();
    form->OpeningWizard = false;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
    const QString titleBefore = form->windowTitle();
    const platform::Bitmap many = ManyColours();
    many.Image().save(folder.file("many.png"));
    // Others hold the memory but a little more than the picture takes as it
    // is opened: its conversion at its full size does not fit beside it.
    const int64_t held = platform::MemoryHeld();
    bool crowded = true;
    const platform::MemoryMeter others{
        [&] { return crowded ? platform::PictureMemoryBudget - held - (int64_t(300) << 10) : 0; }};
    form->SystemDialogues = true;
    dialogs.OpenFile(folder.file("many.png"));
    dialogs.Modal([&](QDialog& d) {
        EXPECT_TRUE(dynamic_cast<TThreadConversionForm*>(&d));
        crowded = false;
        return int(platform::mrCancel);
    });
    OpenCancellingTheKey("Counting the colours of 200 x 150 stitches");
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(form->HasChart());
    EXPECT_EQ(form->windowTitle(), titleBefore);
    EXPECT_EQ(form->ColourCountLabel->text(), "0");
    EXPECT_EQ(form->WidthLabel->text(), "0 Pixels");
    emit form->EditMenu->aboutToShow();
    emit form->ImageInfoMenu->aboutToShow();
    for (QAction* command : {form->ColourReduction1, form->ChangeChartImageSize1, form->ImageEditor1,
                             form->SetChartSymbolsItem, form->ImageDetails1, form->PrintWholeChartDocument1,
                             form->SavePDFFile1})
        EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
}

// Open Chart Image of a large picture kept at its full size ("No, I want a
// detailed conversion"): its decoding, then the count of its colours (which
// decides whether a key of them fits), show in a window with Cancel, which
// stops the open with the chart as it was (before, the window froze for the
// seconds a picture of 64 million pixels takes, with nothing to stop it).
TEST_F(LongWorkTest, ALargePictureOpenedWholeShowsItsReadingAndStopsOnCancel)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    platform::Bitmap large(2400, 1800);
    for (int y = 0; y < large.Height(); ++y)
        for (int x = 0; x < large.Width(); ++x)
            large.SetPixel(x, y, (x * 1237 + y * 40503) & 0xFFFFFF);
    large.Image().save(folder.file("large.png"));
    const platform::Bitmap before = form->ChartPicture();
    const size_t keyBefore = form->UsedThreads.size();
    const QString titleBefore = form->windowTitle();
    const std::pair<const char*, const char*> stops[] = {
        {"Opening the Picture", "Reading large.png (2400 x 1800 pixels)"},
        {"Counting the Colours", "Counting the colours of 2400 x 1800 pixels"},
    };
    for (const auto& [title, step] : stops) {
        SCOPED_TRACE(step);
        form->SystemDialogues = true;
        form->ChartModified = form->ProjectModified = false;
        dialogs.OpenFile(folder.file("large.png"));
        dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // "No, I want a detailed conversion"
        {
            Watcher watch(*form, title, step);
            bool ended = false;
            QTimer::singleShot(0, form.get(), [&] {
                const auto end = qScopeGuard([&] { ended = true; });
                form->OpenChartImageItem->trigger();
            });
            EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, HangGuardMs));
            EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
            EXPECT_FALSE(watch.MainMoved);
        }
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_TRUE(form->isVisible());
        // No conversion offered, no key built: the chart as it was.
        EXPECT_EQ(form->ChartPicture().Width(), before.Width());
        EXPECT_EQ(form->ChartPicture().Height(), before.Height());
        EXPECT_EQ(form->UsedThreads.size(), keyBefore);
        EXPECT_EQ(form->windowTitle(), titleBefore);
        dialogs.clear();
    }
}

// File > Open High Res. Image of a large picture kept at its full size ("No,
// Keep Its Full Size"): its decoding shows in a window with Cancel, which
// leaves the high-resolution picture the chart had, and nothing is said
// (before, the window froze for the seconds the decoding takes, nothing to
// stop it).
TEST_F(LongWorkTest, AHighResPictureOpenedWholeShowsItsReadingAndStopsOnCancel)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    platform::Bitmap large(2400, 1800);
    large.Fill(0x336699);
    large.Image().save(folder.file("large.png"));
    platform::Bitmap small(300, 200);
    small.Fill(0x996633);
    small.Image().save(folder.file("small.png"));
    dialogs.OpenFile(folder.file("small.png"));
    emit form->FileMenu->aboutToShow();
    form->OpenImage1->trigger();
    ASSERT_EQ(form->HighResPicture, small);
    form->ProjectModified = false;
    const originalimagefile before = form->OriginalImage;

    dialogs.OpenFile(folder.file("large.png"));
    dialogs.Modal([](QDialog&) { return int(platform::mrNo); });   // "No, Keep Its Full Size"
    {
        Watcher watch(*form, "Opening the Picture", "Reading large.png (2400 x 1800 pixels)");
        bool ended = false;
        QTimer::singleShot(0, form.get(), [&] {
            const auto end = qScopeGuard([&] { ended = true; });
            emit form->FileMenu->aboutToShow();
            form->OpenImage1->trigger();
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, HangGuardMs));
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_FALSE(watch.MainMoved);
    }
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(form->HighResPicture, small);
    EXPECT_EQ(form->OriginalImage, before);
    EXPECT_FALSE(form->ProjectModified);
}

// Image Info > All Image Details counts the colours of every 10 x 10 square
// of the chart (seconds on a chart of 64 million stitches): the count shows
// its progress, and Cancel stops it with no details shown (before, the
// window froze with the menu drawn over it and nothing to stop it).
TEST_F(LongWorkTest, AllImageDetailsShowsItsCountAndStopsOnCancel)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    Watcher watch(*form, "Image Details", "Counting the colours of each 10 x 10 square of 120 x 90 stitches");
    form->ImageDetails1->trigger();   // no details window may open: the script has none
    EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
    EXPECT_FALSE(watch.MainMoved);
    EXPECT_TRUE(dialogs.messages().empty());
}

// Print Preview and PDF Preview of a chart whose key holds 30,000 colours:
// the page count measures every colour of the key for the stitch tables'
// columns, and looks in for Cancel as it goes (on a key of a million colours
// the measuring takes seconds, after the bar of the stitches' count is
// full). Cancel pressed half way through the measuring stops the count, and
// no preview opens.
TEST_F(LongWorkTest, PreviewCountStopsOnCancelWhileItMeasuresALargeKey)
{
    OpenManyColoursUnconverted();
    const int64_t colours = int64_t(form->UsedThreads.size());
    ASSERT_EQ(colours, 200 * 150);
    dialogs.clear();
    dialogs.AllowMessages(false);

    platform::SetProgressShowAfter(0);
    int looks = 0, cancelAt = 0;
    platform::SetProgressHook([&](platform::ProgressWindow& window) {
        if (++looks == cancelAt)
            QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    });
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    struct Road {
        const char* Name;
        QAction* Command;
        std::function<void(QDialog&)> Preview;
    };
    const std::vector<Road> roads = {
        {"Print Chart Document", form->PrintWholeChartDocument1,
         [](QDialog& d) {
             auto& definition = dynamic_cast<TDefinePrintoutForm&>(d);
             definition.StitchesPerPage->setChecked(true);
             definition.PrintPreviewButton->click();
         }},
        {"Save PDF File", form->SavePDFFile1,
         [](QDialog& d) {
             auto& definition = dynamic_cast<TDefinePDFForm&>(d);
             definition.StitchesPerPage->setChecked(true);
             definition.PreviewButton->click();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Name);
        // Whether the preview opened; the definition is closed with Cancel.
        bool previewed = false;
        const auto take = [&] {
            dialogs.Modal([&](QDialog& d) {
                dialogs.Modal([&](QDialog&) {
                    previewed = true;
                    return int(platform::mrCancel);
                });
                road.Preview(d);
                return int(platform::mrCancel);
            });
            road.Command->trigger();
            dialogs.DropUnused();
        };
        // A whole run counts the looks: at least one for each colour measured.
        looks = 0;
        cancelAt = 0;
        take();
        EXPECT_TRUE(previewed);
        const int polls = looks;
        EXPECT_GT(polls, colours);
        looks = 0;
        cancelAt = polls - int(colours / 2);
        previewed = false;
        take();
        EXPECT_GE(looks, cancelAt);
        EXPECT_FALSE(previewed) << polls << " looks in all";
        EXPECT_TRUE(dialogs.messages().empty());
        dialogs.clear();
    }
}

// OK in the conversion dialog: the window takes the conversion in (its key,
// its complexity, its page index, the window laid out for it), which for a
// large picture takes seconds. That work shows its steps in one window and
// stops on Cancel at any of them: the chart, its key and what the window
// shows are then those from before the conversion, nothing is said, and OK
// again takes the conversion in whole.
TEST_F(LongWorkTest, CancelledTakingInOfAConversionPutsTheChartBack)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    // A photograph converted at the size the dialog proposes.
    form->ChartPicture() = Photo(400, 300);
    dialogs.AllowMessages();
    const auto convert = [this](const QString& width) {
        dialogs.Modal([width](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            if (!width.isEmpty()) {
                c.ImageWidth->setText(width);
                emit c.ImageWidth->textEdited(width);
            }
            c.OKButton->click();
            return c.result();
        });
        form->ColourReduction1->trigger();
    };
    // The chart before has as many symbols as colours: the larger conversion
    // stopped has more colours than symbols, which is told of no chart.
    convert("100");
    const int32_t symbols = int32_t(form->UsedThreads.size());
    form->NumberofSymbols = symbols;
    form->ChartModified = form->ProjectModified = false;
    dialogs.clear();
    const auto shown = [this] {
        QStringList key;
        for (const DMCColourData& t : form->UsedThreads)
            key << QString::fromStdString(t.Number) + ":" + QString::number(t.Count);
        return QStringList{form->windowTitle(), form->WidthLabel->text(), form->HeightLabel->text(),
                           form->ColourCountLabel->text(), form->PageCountLabel->text(), key.join(' ')};
    };
    const platform::Bitmap before = form->ChartPicture();
    const QStringList shownBefore = shown();
    // Converted again at another size, the conversion's taking in cancelled.
    for (const QString step : {"Counting the colours of", "Listing the key's", "Analysing the Chart's Complexity",
                               "Drawing the page index of", "Laying out the window for the chart"}) {
        SCOPED_TRACE(step.toStdString());
        Watcher watch(*form, "Converting the Picture", step);
        convert("200");
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
        EXPECT_FALSE(watch.MainMoved);
        EXPECT_TRUE(form->ChartPicture() == before);
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_FALSE(form->ChartModified || form->ProjectModified);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
        EXPECT_TRUE(form->isVisible());
        dialogs.clear();
    }
    convert("200");
    EXPECT_EQ(form->ChartPicture().Width(), 200);
    EXPECT_TRUE(form->ChartModified);
    EXPECT_NE(shown(), shownBefore);
    EXPECT_GT(int32_t(form->UsedThreads.size()), symbols) << "the conversion taken in lacks no symbol";
}

// A command that replaces the chart's picture and its key of many colours,
// cancelled on the way: Change Chart Image Size to a size whose colours are
// merged (the user agreed to the merge, and the merging shows its progress),
// Revert to Original Image after the conversion offered was declined. Cancel
// gives the chart back as it was, its picture and its key, with nothing
// built again after it. Before, the key of the chart put back was counted
// again in a window whose Cancel was greyed, the key list empty meanwhile;
// Revert kept the original picture the user had stopped bringing back; the
// merge showed no window at all.
TEST_F(LongWorkTest, CancelledKeyBuildOfACommandGivesTheChartBackAsItWas)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    // 400 x 300 stitches whose every 200 rows running hold 80,000 colours,
    // each once: a key of more colours than a key keeps a copy of.
    platform::Bitmap many(400, 300);
    for (int y = 0; y < many.Height(); ++y)
        for (int x = 0; x < many.Width(); ++x)
            many.SetPixel(x, y, 0x203040 + x + 400 * (y % 200));
    ASSERT_TRUE(many.Image().save(folder.file("many.png")));
    const auto resize = [this](int height) {
        dialogs.Modal([height](QDialog& d) {
            auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
            TypeInto(s.HeightUpDown->findChild<QLineEdit*>(), QString::number(height));
            QTest::mouseClick(s.OKButton, Qt::LeftButton);
            return s.result();
        });
    };
    const auto declineConversion = [this] {
        dialogs.Modal([](QDialog& d) {
            EXPECT_TRUE(dynamic_cast<TThreadConversionForm*>(&d));
            return int(platform::mrCancel);
        });
    };
    const auto shown = [this] {
        return QStringList{form->windowTitle(), form->WidthLabel->text(), form->HeightLabel->text(),
                           form->ColourCountLabel->text(), QString::number(form->KeyList->LineCount())}
            .join(" | ")
            .toStdString();
    };
    struct Road {
        const char* command;
        // The chart's height before the command, made from the picture
        // opened (300: the picture itself).
        int height;
        // The long work whose Cancel is pressed, at its step.
        QString work, cancelAt;
        // The question asked on the way, answered OK.
        QString question;
    };
    // Others hold the memory but what the chart 200 stitches high leaves:
    // its 80,000 colours are merged.
    const QString merge =
        "\n\nChange the chart to 400 x 200 pixels with neighbouring colours merged (red, green and blue in steps of ";
    const Road roads[] = {
        {"Edit|Change Chart Image Size", 300, "Building the Key", "Counting the colours of 400 x 200 stitches", merge},
        {"Edit|Change Chart Image Size", 300, "Merging the Colours", "Merging the colours of 400 x 200 pixels", merge},
        {"Edit|Revert to Original Image", 280, "Building the Key", "Listing the key's", QString()},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE((road.command + (" " + road.cancelAt)).toStdString());
        form = std::make_unique<TPlanForm>();
        form->OpeningWizard = false;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get(), HangGuardMs));
        dialogs.AllowMessages();
        form->SystemDialogues = true;
        dialogs.OpenFile(folder.file("many.png"));
        declineConversion();
        form->OpenChartImageItem->trigger();
        if (road.height != many.Height()) {
            resize(road.height);
            declineConversion();
            form->ChangeChartImageSize1->trigger();
        }
        dialogs.DropUnused();
        ASSERT_EQ(form->ChartPicture().Height(), road.height);
        ASSERT_EQ(form->UsedThreads.size(), 80000u);
        form->ChartModified = form->ProjectModified = false;
        const platform::Bitmap before = form->ChartPicture();
        const std::vector<DMCColourData> keyBefore = form->UsedThreads;
        const std::string shownBefore = shown();
        dialogs.clear();
        int64_t othersBytes = 0;
        const platform::MemoryMeter others{[&othersBytes] { return othersBytes; }};
        if (road.question.isEmpty()) {
            declineConversion();
        } else {
            resize(200);
            othersBytes = platform::PictureMemoryBudget - platform::MemoryHeld() +
                          platform::PictureBytes(form->PageIndexPictureBox->Picture.Image().size()) -
                          platform::PictureBytes(QSize(400, 200)) - (int64_t(64) << 10);
        }
        {
            Watcher watch(*form, road.work, road.cancelAt);
            bool ended = false;
            QTimer::singleShot(0, form.get(), [&] {
                const auto end = qScopeGuard([&] { ended = true; });
                QStringList faults;
                Choose(*form, road.command, faults);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(' ').toStdString();
            });
            EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, HangGuardMs));
            othersBytes = 0;
            EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
            EXPECT_FALSE(watch.AgainAfterCancel) << watch.Steps.join(" | ").toStdString();
        }
        dialogs.DropUnused();
        QStringList told;
        for (const auto& m : dialogs.messages())
            told << m.Text;
        EXPECT_EQ(told.size(), road.question.isEmpty() ? 0 : 1) << told.join('\n').toStdString();
        EXPECT_TRUE(road.question.isEmpty() || told.join('\n').contains(road.question))
            << told.join('\n').toStdString();
        EXPECT_TRUE(form->ChartPicture() == before);
        EXPECT_TRUE(form->UsedThreads == keyBefore) << form->UsedThreads.size();
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_FALSE(form->ChartModified || form->ProjectModified);
    }
}

// A chart of more colours than symbols is told of its shortage once, as it
// comes. Its conversion cancelled puts it back (its key, too large to keep a
// copy of, built again): nothing is told then, nor after the next click in
// the window. Before, the shortage was held back and told after a later,
// unrelated command, of whatever chart the window showed by then.
TEST_F(LongWorkTest, AShortageOfSymbolsIsToldAsTheChartComesNeverAfterACancelledCommand)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    const auto shortages = [this] {
        int told = 0;
        for (const auto& m : dialogs.messages())
            told += m.Text.startsWith("Too many colours, cannot create full pattern.");
        return told;
    };
    OpenManyColoursUnconverted();
    ASSERT_EQ(form->UsedThreads.size(), 200u * 150u);
    EXPECT_EQ(shortages(), 1);
    dialogs.clear();
    {
        Watcher watch(*form, "Converting the Picture", "Counting the colours of");
        dialogs.Modal([](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            c.OKButton->click();
            return c.result();
        });
        form->ColourReduction1->trigger();
        EXPECT_TRUE(watch.Pressed) << watch.Steps.join(" | ").toStdString();
    }
    ASSERT_EQ(form->UsedThreads.size(), 200u * 150u);
    QTest::mouseClick(form->ThreadSortButtons->button(1), Qt::LeftButton);
    QTest::mouseClick(form->ThreadSortButtons->button(0), Qt::LeftButton);
    EXPECT_EQ(shortages(), 0);
    for (const auto& m : dialogs.messages())
        ADD_FAILURE() << m.Text.toStdString();
}

// The bar of long work fills as the work goes where the work knows how far
// it is (pages and sections of a document, rows of a conversion or a
// mock-up, stitches and colours of a key, the rows a page count reads, the
// pages of the page index): at some look it is part way, and within a step
// it goes back only to its start, for a pass of its own.
TEST_F(LongWorkTest, TheBarFillsWhereTheWorkKnowsItsTotal)
{
    platform::SetProgressShowAfter(0);
    struct Look {
        QString Step;
        int Maximum, Value;
    };
    std::vector<Look> looks;
    platform::SetProgressHook([&](platform::ProgressWindow& window) {
        looks.push_back({window.StepLabel->text(), window.Bar->maximum(), window.Bar->value()});
    });
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    if (platform::Printer().Virtual())
        platform::Printer().SetOutputFile(dir.filePath("printed.pdf"));
    struct Road {
        const char* Name;
        std::function<void()> Take;
    };
    const std::vector<Road> roads = {
        {"Save PDF File, every section", [&] { SavePDF(dir.filePath("bar.pdf")); }},
        {"Print Chart Document, every section",
         [&] {
             if (platform::Printer().Virtual())
                 Print();
         }},
        {"Full Size Mock-up Preview",
         [&] {
             dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
             form->ImageInfoMenu->popup(form->mapToGlobal(QPoint(0, 0)));
             form->Preview1->trigger();
             form->ImageInfoMenu->hide();
         }},
        {"Print Preview's page count",
         [&] {
             dialogs.Modal([&](QDialog& d) {
                 auto& definition = dynamic_cast<TDefinePrintoutForm&>(d);
                 EverySection(definition);
                 dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });
                 definition.PrintPreviewButton->click();
                 return int(platform::mrCancel);
             });
             form->PrintWholeChartDocument1->trigger();
         }},
        {"conversion and its taking in",
         [&] {
             form->ChartPicture() = Photo(400, 300);
             dialogs.Modal([](QDialog& d) {
                 auto& c = dynamic_cast<TThreadConversionForm&>(d);
                 c.OKButton->click();
                 return c.result();
             });
             form->ColourReduction1->trigger();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Name);
        if (QString(road.Name).startsWith("Print Chart") && !platform::Printer().Virtual())
            continue;
        looks.clear();
        road.Take();
        dialogs.DropUnused();
        ASSERT_FALSE(looks.empty());
        bool partWay = false;
        for (size_t i = 0; i < looks.size(); ++i) {
            const Look& l = looks[i];
            partWay = partWay || (l.Maximum > 0 && l.Value > 0 && l.Value < l.Maximum);
            if (i > 0 && looks[i - 1].Step == l.Step && looks[i - 1].Maximum > 0 && l.Maximum > 0) {
                // A pass of its own (a second table counted) starts again.
                if (l.Value != 0)
                    EXPECT_GE(l.Value, looks[i - 1].Value) << l.Step.toStdString();
            }
        }
        EXPECT_TRUE(partWay) << looks.size() << " looks, the last at " << looks.back().Step.toStdString();
        dialogs.clear();
    }
}

// Work of several passes over a key of many colours — the merge dialog's
// opening (the key and the picture taken in, the lists filled and measured),
// the preview's page count (the stitches counted twice, then the key's
// columns measured) — fills one bar: from the first look at which the bar
// measures, it measures at every look, never goes back, and passes through
// many places on the way. (A bar that moves to and fro tells nothing of how
// long is left; one that fills and starts over tells something untrue.)
TEST_F(LongWorkTest, WorkOfSeveralPassesFillsOneBar)
{
    OpenManyColoursUnconverted();
    ASSERT_EQ(form->UsedThreads.size(), 200u * 150u);
    dialogs.clear();
    dialogs.AllowMessages(false);

    platform::SetProgressShowAfter(0);
    struct Look {
        QString Title;
        int Maximum, Value;
    };
    std::vector<Look> looks;
    platform::SetProgressHook([&](platform::ProgressWindow& window) {
        looks.push_back({window.windowTitle(), window.Bar->maximum(), window.Bar->value()});
    });
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    struct Road {
        QString Title;
        std::function<void()> Take;
    };
    const std::vector<Road> roads = {
        {"Merge/Substitute Colours",
         [&] {
             dialogs.Modal([](QDialog& d) {
                 EXPECT_TRUE(dynamic_cast<TThreadMergeForm*>(&d));
                 return int(platform::mrCancel);
             });
             form->MergeSubstituteColours1->trigger();
         }},
        {"Print Preview",
         [&] {
             dialogs.Modal([&](QDialog& d) {
                 auto& definition = dynamic_cast<TDefinePrintoutForm&>(d);
                 for (QCheckBox* box : definition.findChildren<QCheckBox*>())
                     box->setChecked(box == definition.DetailedKey || box == definition.StitchesPerPage);
                 dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the preview
                 definition.PrintPreviewButton->click();
                 return int(platform::mrCancel);
             });
             form->PrintWholeChartDocument1->trigger();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Title.toStdString());
        looks.clear();
        road.Take();
        dialogs.DropUnused();
        EXPECT_TRUE(dialogs.messages().empty());
        dialogs.clear();
        std::vector<Look> work;
        for (const Look& l : looks)
            if (l.Title == road.Title)
                work.push_back(l);
        const auto first = std::find_if(work.begin(), work.end(), [](const Look& l) { return l.Maximum > 0; });
        ASSERT_NE(first, work.end()) << work.size() << " looks, none measured";
        std::set<int> places;
        for (auto l = first; l != work.end(); ++l) {
            const size_t at = size_t(l - work.begin());
            EXPECT_GT(l->Maximum, 0) << "look " << at << " of " << work.size();
            if (l != first && l->Maximum > 0 && (l - 1)->Maximum > 0)
                EXPECT_GE(l->Value * int64_t((l - 1)->Maximum), (l - 1)->Value * int64_t(l->Maximum))
                    << "look " << at << " of " << work.size();
            if (l->Maximum > 0)
                places.insert(l->Value * 100 / l->Maximum);
        }
        EXPECT_GE(places.size(), 10u);
    }
}

// The progress window is on the screen whole — its step, its bar, its
// Cancel — at the work's first look after it shows: the desktop has mapped
// it and it has drawn itself before the work goes on. (Left to the work's
// looks, a window shown by work that goes long without one stands empty,
// black under some desktops, its Cancel out of sight.)
TEST_F(LongWorkTest, TheProgressWindowIsDrawnBeforeTheWorkGoesOn)
{
    platform::SetProgressShowAfter(0);
    QImage onScreen, drawn;
    platform::SetProgressHook([&](platform::ProgressWindow& window) {
        if (!onScreen.isNull() || window.windowTitle() != "Image Details")
            return;
        onScreen = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (onScreen.isNull())
            onScreen = QImage(1, 1, QImage::Format_RGB32);   // nothing on the screen to grab
    });
    const auto usual = qScopeGuard([] {
        platform::SetProgressShowAfter(-1);
        platform::SetProgressHook(nullptr);
    });
    dialogs.Modal([](QDialog&) { return int(platform::mrCancel); });   // the details shown
    form->ImageDetails1->trigger();
    dialogs.DropUnused();
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(onScreen.size(), drawn.size());
    int64_t same = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            same += onScreen.pixel(x, y) == drawn.pixel(x, y);
    EXPECT_GE(same * 10, int64_t(drawn.width()) * drawn.height() * 9)
        << same << " of " << drawn.width() << " x " << drawn.height() << " pixels as the window draws them";
}

// A dialog closed just before long work is gone from the screen as the work
// goes on: where it stood, the main window beneath shows drawn as it draws
// itself. (Left to the work's looks, which come only once its window shows,
// a second later, the place stood black under a desktop without a
// compositor, or kept the closed dialog's picture.)
TEST_F(LongWorkTest, ADialogClosedJustBeforeTheWorkIsGoneFromTheScreen)
{
    QDialog closed(form.get());
    closed.setWindowTitle("Closed Before the Work");
    closed.setFixedSize(form->width() / 2, form->height() / 2);
    closed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&closed, HangGuardMs));
    QTest::qWait(200);   // drawn and framed
    const QRect stood = closed.frameGeometry() & form->geometry();
    ASSERT_FALSE(stood.isEmpty());
    QImage onScreen, drawn;
    // The details the work counted: by then the work has run without a window.
    dialogs.Modal([&](QDialog&) {
        onScreen = form->screen()->grabWindow(0, stood.x(), stood.y(), stood.width(), stood.height()).toImage();
        drawn = form->grab(QRect(form->mapFromGlobal(stood.topLeft()), stood.size())).toImage();
        return int(platform::mrCancel);
    });
    QTest::keyClick(&closed, Qt::Key_Escape);
    ASSERT_FALSE(closed.isVisible());
    form->ImageDetails1->trigger();
    dialogs.DropUnused();
    ASSERT_FALSE(drawn.isNull());
    if (onScreen.isNull())
        GTEST_SKIP() << "nothing on the screen to grab";
    onScreen = onScreen.convertToFormat(QImage::Format_RGB32);
    drawn = drawn.convertToFormat(QImage::Format_RGB32).scaled(onScreen.size());
    int64_t same = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            same += onScreen.pixel(x, y) == drawn.pixel(x, y);
    EXPECT_GE(same * 10, int64_t(drawn.width()) * drawn.height() * 9)
        << same << " of " << drawn.width() << " x " << drawn.height() << " pixels as the main window draws them";
}

// A PDF written whole and handed to a viewer that cannot open it: the
// viewer's message stands alone, the progress window is gone before it
// (it stayed up behind the message, its Cancel dead).
TEST_F(LongWorkTest, TheProgressWindowIsGoneWhenTheViewerSpeaks)
{
    platform::SetProgressShowAfter(0);
    const auto usual = qScopeGuard([] { platform::SetProgressShowAfter(-1); });
    bool handed = false, progressUp = false;
    platform::SetOpenDocumentHook([&](const QString&) {
        handed = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            progressUp = progressUp || (w->isVisible() && w->windowTitle().startsWith("Creating '"));
        return false;
    });
    dialogs.AllowMessages();
    SavePDF(dir.filePath("viewer.pdf"));
    EXPECT_TRUE(handed);
    EXPECT_FALSE(progressUp);
}

} // namespace test_LongWork
