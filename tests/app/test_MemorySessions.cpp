// One long session, whatever order the user takes the roads in: a picture
// opened or pasted, kept whole or shrunk, converted, the image editor with
// its paste, size and block commands (and Undo) accepted, colours merged, a
// range made from scratch from a pasted picture, a project opened, the whole
// document previewed or saved as PDF, the chart's windows (its details,
// crop, back stitches, mock-up and high-resolution picture) opened, its size
// changed, the chart reverted. After every step
// the process's peak stays within a gigabyte, and what it holds on its heap
// stays within the program's margin of what its memory account says it
// holds: a structure that grows with the picture and is not on the account
// is found at the step that leaves it alive.
//
// A process's peak only grows, so each session runs in a process of its
// own: this test program again, running the session named in its
// environment, which prints what it measured after each step.
#include "app/CropChartImage.h"
#include "app/IncreaseSize.h"
#include "backstitch/Backstitchedit.h"
#include "backstitch/PaletteList.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "bench/PeakMemory.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/PrintPreview.h"
#include "editor/view/ImageEditor.h"
#include "platform/Bitmap.h"
#include "platform/ColourBudget.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/FreedMemory.h"
#include "platform/MemoryAccount.h"
#include "threads/ObtainRGB.h"
#include "threads/PictureView.h"
#include <QLineEdit>
#include "tests/support/MemoryInputs.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/state.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace test_MemorySessions {

namespace {

constexpr const char* SessionVariable = "CHART_MEMORY_SESSION";
constexpr const char* InputsVariable = "CHART_MEMORY_INPUTS";
// Set where the session runs under a user's limit of address space.
constexpr const char* LimitedVariable = "CHART_MEMORY_LIMITED";

// A PNG of every colour value once, row after row (at 4096 x 4096 each
// exactly once), as a scan or a rendered gradient holds millions of colours.
void WriteEveryColourPng(const QString& path, int width, int height)
{
    QImage every(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(every.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (quint32(y * width + x) & 0xFFFFFFu);
    }
    ASSERT_TRUE(every.save(path));
}

// The pictures the sessions take, by name: pictures of noise and of every
// colour, at the sizes the roads of the memory table take them.
struct Picture {
    const char* Name;
    int Width, Height;
    bool Noise;   // else every colour
};
constexpr Picture Pictures[] = {
    {"noise5000x4000.bmp", 5000, 4000, true}, {"noise8000.bmp", 8000, 8000, true},
    {"noise4096.bmp", 4096, 4096, true},      {"noise1000.bmp", 1000, 1000, true},
    {"every4096.png", 4096, 4096, false},     {"every2048x1024.png", 2048, 1024, false},
};

// A text project of a 3000 x 3000 chart of noise beside an 8000 x 8000
// high-resolution picture and a 5000 x 4000 image editor picture.
constexpr const char* ProjectName = "noise3000.bs";

void WriteInputs(const QString& folder, bool noise)
{
    for (const Picture& p : Pictures) {
        if (p.Noise != noise)
            continue;
        if (p.Noise)
            WriteNoiseBmp(folder + "/" + p.Name, p.Width, p.Height, quint32(p.Width + p.Height));
        else
            WriteEveryColourPng(folder + "/" + p.Name, p.Width, p.Height);
    }
    if (!noise)
        return;
    WriteNoiseBmp(folder + "/noise3000.bmp", 3000, 3000, 1);
    // The same pictures beside a chart of 1300 x 1300 noise, whose key of 1.6
    // million colours fits beside them unmerged.
    WriteNoiseBmp(folder + "/noise1300.bmp", 1300, 1300, 2);
    const QByteArray text = "# Project\r\nOriginalImageFile,0,0,1," + (folder + "/noise8000.bmp").toLocal8Bit() +
                            "\r\nImageEditorBaseImage," + (folder + "/noise5000x4000.bmp").toLocal8Bit() +
                            "\r\nStitch,0,1,2,3,0,1\r\n";
    for (const QString& name : {QString(ProjectName), QString("noise1300.bs")}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Offers a picture file's bytes on the clipboard, as another program offers a picture.
void OfferOnClipboard(const QString& path)
{
    auto* offered = new QMimeData;
    QByteArray bytes = ReadAll(path);
    bytes.squeeze();   // no more than its bytes: what the process holds of it is known
    offered->setData(path.endsWith(".png") ? "image/png" : "image/bmp", bytes);
    QGuiApplication::clipboard()->setMimeData(offered);
}

// What the clipboard's offer holds in this process: on a desktop, the
// program that offers it holds it, and this one reads it only to paste.
int64_t OfferedBytes()
{
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    int64_t bytes = 0;
    if (offered)
        for (const QString& format : offered->formats())
            bytes += offered->data(format).size();
    return bytes;
}

// ---- The steps of a session, as text: "verb" or "verb:argument:argument".
//
// open:<picture>:whole|shrunk   File > Open Chart Image, the large-picture question
//                               answered ("No, I want a detailed conversion" for
//                               whole), the conversion dialog cancelled
// paste:<picture>:whole|shrunk  the same picture offered on the clipboard, Edit > Paste
// convert:<width>               Edit > Convert Picture to Thread Colours at that width, OK
// editor[:<picture>][:size<h>][:block|:blockkept]
//                               Edit > Image Editor; Paste As Background Image of the
//                               picture (its conversion OK), Change Image Size to that
//                               height, Paste As Block then Undo (blockkept: of the
//                               largest picture of the session's kind, placed with a
//                               click and kept); Accept and Exit
// merge                         Edit > Merge/Substitute Colours, one merge, OK
// range:<picture>               Create Floss Range > From Scratch, Paste Image of the
//                               picture twice, the window closed
// project[:<project>][:whole]   File > Open Project File of the project of noise (its
//                               chart 3000 x 3000, or noise1300.bs: 1300 x 1300), the
//                               large-picture question answered as for open
// preview                       File > Save PDF File > Preview of every section, its last page shown
// print                         File > Print Chart Document > Print Preview of every section, its
//                               last page shown
// pdf:all                       File > Save PDF File of every section, the size question
//                               answered No
// preview:mockup, print:mockup, the same with the mock-up page alone (of the
// pdf:mockup[:fullsize]         chart's full size, as the PDF dialog offers)
// revert                        Edit > Revert to Original Image
// mockup, highres, details,     Image Information > Full Size Mock-up Preview, View High
// chartsize:size<h>, crop,      Res. Image, All Image Details; Edit > Change Chart Image Size
// backstitch                    to that height, Crop Chart Image, Back Stitch Editor: each
//                               window measured open, then closed (chartsize:...:moved
//                               also unticks Centre on Width and sets X to 1)
// convert:<width>:undo          the conversion again at half the width, then its Undo, OK
// crop:apply, backstitch:draw   the crop dragged over the chart's top-left quarter and
//                               applied; a range thread added, a back stitch and a pixel
//                               drawn, Accept
// pdf:only<n>[:yes], print:only<n>, preview:only<n>
//                               the document of its n-th section alone (1 front sheet ...
//                               9 mock-up); yes answers Yes to the size question; the
//                               file written is printed with its size
// exit                          ends the process at once, keeping all it holds (to look
//                               at what is alive with a heap profiler)

struct Step {
    QString Verb;
    QStringList Arguments;
    QString Text;
};

Step ParseStep(const QString& text)
{
    QStringList parts = text.split(':');
    Step step;
    step.Verb = parts.takeFirst();
    step.Arguments = parts;
    step.Text = text;
    return step;
}

// Answers as the user of a session: the step in hand says how.
class SessionAnswers : public platform::UnattendedResponder {
public:
    SessionAnswers() { platform::SetDialogResponder(this); }
    ~SessionAnswers() override { platform::SetDialogResponder(nullptr); }

    QString Inputs, Saved;
    Step Current;
    QStringList Messages;
    // What is measured while a dialog of the step is open.
    std::function<void(const QString&)> Measure;

    bool Has(const QString& argument) const { return Current.Arguments.contains(argument); }
    QString PictureArgument() const
    {
        for (const QString& a : Current.Arguments)
            if (a.contains('.'))
                return Inputs + "/" + a;
        return {};
    }
    int NumberAfter(const QString& prefix) const
    {
        for (const QString& a : Current.Arguments)
            if (a.startsWith(prefix))
                return a.mid(prefix.size()).toInt();
        return 0;
    }

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        Messages << caption + ": " + QString(text).replace('\n', ' ');
        if (caption == "Large PDF File")
            return Has("yes") ? platform::IDYES : platform::IDNO;
        if (text.startsWith("Save changes to"))
            return platform::IDNO;
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDYES : platform::IDOK;
    }

    int ShowModal(QDialog& dialog) override
    {
        if (dynamic_cast<TResizeImageForm*>(&dialog))
            return Has("whole") || Current.Verb == "editor" ? platform::mrNo : platform::mrYes;
        if (auto* size = dynamic_cast<TIncreaseSizeForm*>(&dialog)) {
            size->HeightUpDown->setValue(NumberAfter("size"));
            if (Has("moved")) {   // the old picture one stitch to the right
                size->CentreX->click();
                size->TopLeftXUpDown->setValue(1);
            }
            size->OKButton->click();
            return size->result();
        }
        if (auto* editor = dynamic_cast<TImageEditorForm*>(&dialog))
            return EditorSteps(*editor);
        if (auto* conversion = dynamic_cast<TThreadConversionForm*>(&dialog)) {
            if (Current.Verb == "convert") {
                TypeInto(conversion->ImageWidth, Current.Arguments.value(0));
                if (!conversion->AutoUpdating)
                    conversion->UpdateButton->click();
            }
            conversion->grab();   // the dialog painted, as the user sees it
            Measure(Current.Text + " conversion dialog open");
            if (Current.Verb == "convert" && Has("undo")) {
                // Converted again at half the width, then that conversion undone.
                TypeInto(conversion->ImageWidth, QString::number(Current.Arguments.value(0).toInt() / 2));
                if (!conversion->AutoUpdating)
                    conversion->UpdateButton->click();
                Measure(Current.Text + " converted again, width " + conversion->ImageWidth->text() + QString(" picture %1").arg(conversion->ConvertedPicture->Picture.Width()));
                conversion->UndoButton->click();
                Measure(Current.Text + " conversion undone, width " + conversion->ImageWidth->text() + QString(" picture %1").arg(conversion->ConvertedPicture->Picture.Width()));
            }
            if (Current.Verb == "convert" || Current.Verb == "editor") {
                conversion->OKButton->click();
                return conversion->result();
            }
            return platform::mrCancel;
        }
        if (auto* merge = dynamic_cast<TThreadMergeForm*>(&dialog)) {
            merge->MergeButton->click();
            Measure(Current.Text + " merge dialog open");
            merge->OKButton->click();
            return merge->result();
        }
        if (auto* range = dynamic_cast<TObtainRGBForm*>(&dialog)) {
            for (int i = 0; i < 2; ++i) {
                OfferOnClipboard(PictureArgument());
                range->PasteButton->click();
                // The offer, held in this process for the other program, ends
                // with the paste: the next is not read beside it.
                QGuiApplication::clipboard()->clear();
                Measure(Current.Text + " range window, paste " + QString::number(i + 1));
            }
            return platform::mrCancel;
        }
        if (auto* definition = dynamic_cast<TDocumentDefinitionForm*>(&dialog)) {
            int index = 0;
            for (QCheckBox* section : {definition->FrontSheet, definition->IndexPage, definition->ColourChart,
                                       definition->MonochromeChart, definition->BackStitches, definition->DetailedKey,
                                       definition->StitchesPerPage, definition->FabricDetails, definition->Mockup})
                if (++index; section->isEnabled() &&
                    section->isChecked() != (NumberAfter("only") > 0 ? index == NumberAfter("only")
                                                                     : (!Has("mockup") || section == definition->Mockup)))
                    section->click();
            if (auto* pdf = dynamic_cast<TDefinePDFForm*>(&dialog); pdf && Has("fullsize") && !pdf->FullSize->isChecked())
                pdf->FullSize->click();
            if (Current.Verb == "preview") {
                if (auto* pdf = dynamic_cast<TDefinePDFForm*>(&dialog))
                    pdf->PreviewButton->click();
                return platform::mrCancel;
            }
            if (Current.Verb == "print") {
                if (auto* print = dynamic_cast<TDefinePrintoutForm*>(&dialog))
                    print->PrintPreviewButton->click();
                return platform::mrCancel;
            }
            return platform::mrOk;
        }
        if (auto* preview = dynamic_cast<TPrintPreviewForm*>(&dialog)) {
            Measure(Current.Text + " first page shown");
            preview->LastBtn->click();
            Measure(Current.Text + " last page shown");
            return platform::mrOk;
        }
        if (auto* crop = dynamic_cast<TCropChartImageForm*>(&dialog); crop && Has("apply")) {
            crop->OriginalPictureMouseDown(Qt::LeftButton, 4, 4);
            crop->OriginalPictureMouseMove(crop->OriginalPicture->width() / 2, crop->OriginalPicture->height() / 2);
            crop->OriginalPictureMouseUp(Qt::LeftButton, crop->OriginalPicture->width() / 2,
                                         crop->OriginalPicture->height() / 2);
            Measure(Current.Text + " crop chosen");
            crop->OKButton->click();
            return crop->result();
        }
        if (auto* back = dynamic_cast<TBackStitchForm*>(&dialog); back && Has("draw")) {
            back->FullPallette->setCurrentRow(3);
            back->FullPalletteDblClick();
            back->Add1Click();
            back->StitchViewStartRubberBand(Qt::LeftButton, 0, 0);
            back->StitchViewContinueRubberBand(Qt::LeftButton, back->Zoom * 10, back->Zoom * 4);
            back->PixelEditor1Click();
            back->PixelEditMouseUp(Qt::LeftButton, back->Zoom * 3, back->Zoom * 3);
            Measure(Current.Text + " stitch drawn");
            back->Accept1Click();
            return back->result();
        }
        Measure(Current.Text + " " + dialog.metaObject()->className() + " open");
        return platform::mrCancel;
    }

    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        const QString named = PictureArgument();
        fileName = Current.Verb == "project" && named.isEmpty() ? Inputs + "/" + ProjectName : named;
        return true;
    }
    bool ChooseSaveFile(platform::FileDialogOptions& options, QString& fileName, QString&) override
    {
        fileName = Saved + "/session." + options.DefaultExt;
        return true;
    }

private:
    int EditorSteps(TImageEditorForm& editor)
    {
        Measure(Current.Text + " editor open");
        if (const QString picture = PictureArgument(); !picture.isEmpty()) {
            OfferOnClipboard(picture);
            editor.MenuItem("PasteAsBackgroundImage1")->trigger();
            // The offer, held in this process for the other program, ends
            // with the paste: the steps after it are measured without it.
            QGuiApplication::clipboard()->clear();
            Measure(Current.Text + " editor, background pasted");
        }
        if (NumberAfter("size") > 0) {
            editor.MenuItem("ChangeImageSize1")->trigger();
            Measure(Current.Text + " editor, size changed");
        }
        if (Has("block")) {
            // The smallest picture of the session's kind.
            const QString noise = Inputs + "/noise1000.bmp";
            OfferOnClipboard(QFile::exists(noise) ? noise : Inputs + "/every2048x1024.png");
            editor.MenuItem("PasteAsBlock1")->trigger();
            QGuiApplication::clipboard()->clear();
            Measure(Current.Text + " editor, block pasted");
            editor.MenuItem("Undo1")->trigger();
            Measure(Current.Text + " editor, block undone");
        }
        if (Has("blockkept")) {
            const QString noise = Inputs + "/noise5000x4000.bmp";
            OfferOnClipboard(QFile::exists(noise) ? noise : Inputs + "/every4096.png");
            editor.MenuItem("PasteAsBlock1")->trigger();
            QGuiApplication::clipboard()->clear();
            QTest::mouseClick(editor.EditorPicture, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            std::printf("editor blocks: %zu\n", editor.BlockList.size());
            Measure(Current.Text + " editor, block placed");
        }
        editor.MenuItem("Exit1")->trigger();
        return editor.result();
    }
};

double MB(int64_t bytes)
{
    return double(bytes) / double(1 << 20);
}

}   // namespace

// The session named in the environment, step by step, in this process: what
// it holds is printed after each step and while each step's dialogs are open.
TEST(MemorySession, DISABLED_Run)
{
    const QStringList steps = qEnvironmentVariable(SessionVariable).split(' ', Qt::SkipEmptyParts);
    TempAppFolder folder(true);
    QTemporaryDir saved;
    SessionAnswers answers;
    answers.Inputs = qEnvironmentVariable(InputsVariable);
    answers.Saved = saved.path();
    QString step = "start";
    answers.Measure = [&](const QString& where) {
        const int64_t heap = platform::HeapHeld() - OfferedBytes(), account = platform::MemoryHeld();
        std::printf("measured %s | peak %.0f | heap %.0f | account %.0f\n", qPrintable(where), benchmem::PeakMB(),
                    MB(heap), MB(account));
        std::fflush(stdout);
    };
    TPlanForm form;
    form.SystemDialogues = true;
    form.resize(1200, 800);
    form.grab();
    answers.Measure("no chart");
    for (const QString& text : steps) {
        answers.Current = ParseStep(text);
        answers.Messages.clear();
        const QString verb = answers.Current.Verb;
        // The system's file dialogs, every time (an opening turns them off).
        form.SystemDialogues = true;
        if (verb == "exit") {
            std::fflush(stdout);
            std::_Exit(0);
        }
        // An error that leaves a command reaches the top of the event handler
        // of the user's click, where the program shows it and the session goes
        // on (platform::Application). Within the program's own budget no step
        // is stopped so.
        try {
            if (verb == "open") {
                form.OpenChartImageItem->trigger();
            } else if (verb == "paste") {
                OfferOnClipboard(answers.PictureArgument());
                form.PasteChartImageItem->trigger();
            } else if (verb == "project") {
                form.OpenProjectFileItem->trigger();
            } else if (verb == "range") {
                form.FromScratch1->trigger();
            } else if (verb == "preview" || verb == "pdf" || verb == "print") {
                emit form.FileMenu->aboutToShow();
                (verb == "print" ? form.PrintWholeChartDocument1 : form.SavePDFFile1)->trigger();
            } else {
                emit form.EditMenu->aboutToShow();
                emit form.ImageInfoMenu->aboutToShow();
                QAction* command = verb == "convert"      ? form.ColourReduction1
                                   : verb == "editor"     ? form.ImageEditor1
                                   : verb == "merge"      ? form.MergeSubstituteColours1
                                   : verb == "revert"     ? form.ReverttoOriginalImage1
                                   : verb == "mockup"     ? form.Preview1
                                   : verb == "highres"    ? form.ViewHighResImage1
                                   : verb == "details"    ? form.ImageDetails1
                                   : verb == "chartsize"  ? form.ChangeChartImageSize1
                                   : verb == "crop"       ? form.CropImage1
                                   : verb == "backstitch" ? form.BackStitch1
                                                          : nullptr;
                ASSERT_NE(command, nullptr) << text.toStdString();
                command->trigger();
            }
        } catch (const std::exception& e) {
            answers.Messages << "stopped: " + platform::ErrorText(e);
            if (!qEnvironmentVariableIsSet(LimitedVariable))
                ADD_FAILURE() << text.toStdString() << " stopped by " << e.what();
        }
        form.grab();   // the window painted, as the user sees it
        // The other program's offer ends with the step.
        QGuiApplication::clipboard()->clear();
        for (const QString& message : answers.Messages)
            std::printf("message: %s\n", qPrintable(message));
        std::printf("chart: %d x %d, key of %zu colours\n", form.ChartPicture().Width(), form.ChartPicture().Height(),
                    form.UsedThreads.size());
        std::printf("modified: chart %d, project %d\n", int(form.ChartModified), int(form.ProjectModified));
        answers.Measure("after " + text);
        for (const QFileInfo& saved : QDir(answers.Saved).entryInfoList(QDir::Files)) {
            std::printf("written: %s %.1f MB\n", qPrintable(saved.fileName()), MB(saved.size()));
            // Kept to be looked at where the one who runs the session asks.
            if (const QString kept = qEnvironmentVariable("CHART_MEMORY_KEEP"); !kept.isEmpty())
                QFile::copy(saved.filePath(), kept + "/" + QString(text).replace(':', '_') + ".pdf");
            QFile::remove(saved.filePath());
        }
    }
}

namespace {

// What a session's process measured: each place with its peak, heap and
// account, in MB.
struct Measure {
    QString Where;
    double Peak = 0, Heap = 0, Account = 0;
};

struct SessionRun {
    std::vector<Measure> Measures;
    QString Output;
    bool Ended = false;
    bool Signalled = false;   // ended by a signal (a crash, the processor time guard)
};

// The inputs of each kind, written once for every session of the test program's run.
const QString& InputsFolder(bool noise)
{
    static QTemporaryDir folders[2];
    static bool written[2] = {false, false};
    QTemporaryDir& dir = folders[noise ? 1 : 0];
    if (!written[noise ? 1 : 0]) {
        written[noise ? 1 : 0] = true;
        WriteInputs(dir.path(), noise);
    }
    static QString paths[2];
    paths[noise ? 1 : 0] = dir.path();
    return paths[noise ? 1 : 0];
}

// With `addressSpace`, the session's process may take no more address space
// than that, as a user's limit (ulimit -v, a container) allows it.
SessionRun RunSession(const QStringList& steps, bool noise, rlim_t addressSpace = RLIM_INFINITY)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(SessionVariable, steps.join(' '));
    environment.insert(InputsVariable, InputsFolder(noise));
    if (addressSpace != RLIM_INFINITY)
        environment.insert(LimitedVariable, "1");
    environment.remove("GTEST_SHARD_INDEX");
    environment.remove("GTEST_TOTAL_SHARDS");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QDir::tempPath());
    // No session may hang the program: the guard is the processor time it
    // takes, not the clock's, far above what any session needs.
    child.setChildProcessModifier([addressSpace] {
        const rlimit processorTime{900, 900};
        setrlimit(RLIMIT_CPU, &processorTime);
        const rlimit space{addressSpace, addressSpace};
        setrlimit(RLIMIT_AS, &space);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=MemorySession.DISABLED_Run"});
    child.waitForFinished(-1);
    SessionRun run;
    run.Output = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.Ended = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    run.Signalled = child.exitStatus() != QProcess::NormalExit;
    const QRegularExpression line("measured (.*) \\| peak (\\d+) \\| heap (\\d+) \\| account (\\d+)");
    for (auto m = line.globalMatch(run.Output); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        run.Measures.push_back({found.captured(1), found.captured(2).toDouble(), found.captured(3).toDouble(),
                                found.captured(4).toDouble()});
    }
    return run;
}

// The faults of a session: a step past the gigabyte, a step whose heap
// passes the account by more than the program's margin, a step that leaves
// the account past the pictures' budget (with the key every chart is allowed),
// a session that did not end; empty when it held.
QString SessionFaults(const SessionRun& run)
{
    QString faults;
    if (!run.Ended)
        faults += "the session did not end normally\n";
    const double budget = MB(platform::PictureMemoryBudget + platform::KeyColoursAllowance * platform::KeyEntryBytes);
    for (const Measure& m : run.Measures) {
        if (m.Peak > 1024)
            faults += QString("%1: peak %2 MB, past 1024 MB\n").arg(m.Where).arg(m.Peak);
        if (m.Where.startsWith("after ") && m.Account > budget)
            faults += QString("%1: the account holds %2 MB, past the %3 MB a chart may take\n")
                          .arg(m.Where)
                          .arg(m.Account)
                          .arg(budget);
        if (m.Heap - m.Account > MB(platform::ProgramHeapMargin))
            faults += QString("%1: the heap holds %2 MB, the account %3 MB: %4 MB past it, more than the margin "
                              "of %5 MB\n")
                          .arg(m.Where)
                          .arg(m.Heap)
                          .arg(m.Account)
                          .arg(m.Heap - m.Account)
                          .arg(MB(platform::ProgramHeapMargin));
    }
    return faults;
}

// ---- Generated sessions

struct SessionModel {
    bool Noise = true;
    bool Chart = false;
};

struct SessionSteps {
    QStringList Steps;
};

using SessionCommand = rc::state::Command<SessionModel, SessionSteps>;

// The pictures of the session's kind, by name.
std::vector<std::string> PictureNames(const SessionModel& model)
{
    std::vector<std::string> names;
    for (const Picture& p : Pictures)
        if (p.Noise == model.Noise)
            names.push_back(p.Name);
    return names;
}

// A step whose text is made when it is generated; `needsChart`: only once a chart is shown.
struct TextStep : SessionCommand {
    QString Text;
    bool NeedsChart = false, MakesChart = false;
    void checkPreconditions(const SessionModel& model) const override { RC_PRE(!NeedsChart || model.Chart); }
    void apply(SessionModel& model) const override { model.Chart = model.Chart || MakesChart; }
    void run(const SessionModel&, SessionSteps& session) const override { session.Steps << Text; }
    void show(std::ostream& out) const override { out << Text.toStdString(); }
};

struct OpenOrPaste : TextStep {
    explicit OpenOrPaste(const SessionModel& model)
    {
        Text = QString("%1:%2:%3")
                   .arg(*rc::gen::element<std::string>("open", "paste") == "open" ? "open" : "paste",
                        QString::fromStdString(*rc::gen::elementOf(PictureNames(model))),
                        *rc::gen::arbitrary<bool>() ? "whole" : "shrunk");
        MakesChart = true;
    }
};

struct Convert : TextStep {
    explicit Convert(const SessionModel&)
    {
        Text = QString("convert:%1").arg(*rc::gen::element(300, 1000, 2048, 4096));
        NeedsChart = true;
    }
};

struct Editor : TextStep {
    explicit Editor(const SessionModel& model)
    {
        Text = "editor";
        if (*rc::gen::arbitrary<bool>())
            Text += ":" + QString::fromStdString(*rc::gen::elementOf(PictureNames(model)));
        if (*rc::gen::arbitrary<bool>())
            Text += QString(":size%1").arg(*rc::gen::element(2000, 5000));
        if (*rc::gen::arbitrary<bool>())
            Text += ":block";
        NeedsChart = true;
    }
};

struct Plain : TextStep {
    explicit Plain(const SessionModel&)
    {
        Text = QString::fromStdString(*rc::gen::element<std::string>("merge", "preview", "print", "pdf:all", "revert"));
        NeedsChart = true;
    }
};

// A window of the chart opened and closed, or its size changed.
struct ChartWindow : TextStep {
    explicit ChartWindow(const SessionModel&)
    {
        Text = QString::fromStdString(*rc::gen::element<std::string>("details", "crop", "backstitch", "highres",
                                                                      "chartsize:size2000", "chartsize:size5000"));
        NeedsChart = true;
    }
};

struct Range : TextStep {
    explicit Range(const SessionModel& model)
    {
        Text = "range:" + QString::fromStdString(*rc::gen::elementOf(PictureNames(model)));
    }
};

struct Project : TextStep {
    explicit Project(const SessionModel&)
    {
        Text = "project";
        MakesChart = true;
    }
    void checkPreconditions(const SessionModel& model) const override { RC_PRE(model.Noise); }
};

}   // namespace

// Sessions of noise and of every colour, generated: every step of each holds
// the peak and the margin. The sessions of noise take longest: two entries
// share them.
struct SessionKind {
    const char* Name;
    bool Noise;
};

class GeneratedSessions : public ::testing::TestWithParam<SessionKind> {};

TEST_P(GeneratedSessions, HoldTheGigabyteAndTheMargin)
{
    const bool noise = GetParam().Noise;
    InputsFolder(noise);
    const bool held = rc::check([noise] {
        SessionModel model;
        model.Noise = noise;
        const auto commands = *rc::state::gen::commands(
            model, rc::state::gen::execOneOfWithArgs<OpenOrPaste, Convert, Editor, Plain, ChartWindow, Range, Project>());
        SessionSteps session;
        rc::state::runAll(commands, model, session);
        const SessionRun run = RunSession(session.Steps, noise);
        double peak = 0, past = -1e9;
        for (const Measure& m : run.Measures) {
            peak = std::max(peak, m.Peak);
            past = std::max(past, m.Heap - m.Account);
        }
        std::printf("session: %s | peak %.0f MB | heap past the account by at most %.0f MB\n",
                    qPrintable(session.Steps.join(' ')), peak, past);
        const QString faults = SessionFaults(run);
        RC_ASSERT(faults.toStdString() == std::string());
    });
    EXPECT_TRUE(held);
}

INSTANTIATE_TEST_SUITE_P(PictureMemory, GeneratedSessions,
                         ::testing::Values(SessionKind{"noise_1", true}, SessionKind{"noise_2", true},
                                           SessionKind{"every_colour", false}),
                         [](const ::testing::TestParamInfo<SessionKind>& info) { return std::string(info.param.Name); });

// Sessions found to fail, kept as they shrank, and the roads users took.
struct FoundSession {
    const char* Name;
    bool Noise;
    const char* Steps;
};

const FoundSession FoundSessions[] = {
    // The largest conversion the account leaves beside a 4096 x 4096 chart kept whole.
    {"editor_pastes_5000x4000_noise_after_a_4096_chart_converted_whole", true,
     "open:noise4096.bmp:whole convert:3840 editor:noise5000x4000.bmp"},
    {"range_window_pastes_8000_noise_twice_beside_a_4096_chart", true, "open:noise4096.bmp:whole range:noise8000.bmp"},
    // Shrunk from a generated session: the key the editor's picture replaced kept its room.
    {"project_then_the_image_editor", true, "project editor"},
    // Shrunk from a generated session: the image editor opened on a project's
    // pictures and its picture sized to 2000 stitches high.
    {"project_then_the_image_editor_sized_2000", true, "project editor:size2000"},
    // Shrunk from a generated session: the key build's tally of the original
    // picture's colours stayed alive while its conversion dialog was open, and
    // the key list kept the room of the key of two million lines it showed.
    {"every_colour_converted_then_reverted", false, "open:every2048x1024.png:whole convert:2048 revert"},
    // Shrunk from a generated session: the image editor's Paste As Block,
    // after a PDF of every section and an earlier round of the editor, left
    // the heap 84 MB past the margin of the account.
    {"every_colour_pdf_then_the_editor_pastes_a_block", false,
     "open:every4096.png:shrunk editor pdf:all editor:every2048x1024.png:size2000:block"},
    // Shrunk from a generated session: the merge dialog's copy of the key was not on the account.
    {"noise_opened_shrunk_then_merged", true, "open:noise8000.bmp:shrunk merge"},
    // Shrunk from a generated session: the image editor opened on a project's
    // pictures refuses an 8000 x 8000 picture of noise as its background; the
    // session passed 1 GB only because the other program's offer (held in
    // this process) stayed alive through the editor's Accept and conversion.
    {"project_then_the_image_editor_pastes_8000_noise", true, "project editor:noise8000.bmp"},
    // All Image Details of a chart kept whole of a million colours: a
    // rich-text line for each held 837 MB of heap beside an account of 245 MB,
    // and took minutes to lay out.
    {"details_of_1000_noise_kept_whole", true, "open:noise1000.bmp:whole details"},
    // The mock-up of a million colours costs the generated sessions 20 s of
    // processor time a step: it has a row of its own instead.
    {"mockup_of_1000_noise_kept_whole", true, "open:noise1000.bmp:whole mockup"},
    // The colour chart of a PDF drew a cell of each of the key's 480,000
    // colours in each kind: the symbol cells kept for redrawing held 60 to 90
    // MB after the file was written, on no account.
    {"colour_chart_pdf_of_500_stitches_high_of_noise", true, "open:noise1000.bmp:whole chartsize:size500 pdf:only3:yes"},
    {"long_session_then_8000_noise_opened_whole", true,
     "open:noise5000x4000.bmp:whole merge convert:5000 editor:noise5000x4000.bmp open:noise8000.bmp:whole"},
    // Found by a generated session: Revert to Original Image brought back a
    // project's 8000 x 8000 picture of noise with its page index and key past
    // the budget (the account at 802 MB, the peak 1,001 MB), and the range
    // window's paste after it peaked at 1,202 MB.
    {"project_reverted_then_a_range_window_and_a_conversion", true,
     "range:noise4096.bmp project revert paste:noise5000x4000.bmp:shrunk range:noise8000.bmp convert:2048"},
    // Revert to Original Image of a project whose chart, kept whole, has a key
    // of 1.6 million colours: the old key (392 MB) stayed alive while the
    // original, its page index and merged copy arrived and the range test's
    // conversion dialog opened (1,075 MB, the account at 1,131 MB).
    {"project_kept_whole_with_a_key_of_millions_then_reverted", true, "project:noise1300.bs:whole revert"},
    // Found by a generated session: Change Chart Image Size of a project's
    // reverted 8000 x 8000 chart of noise to 5000 stitches high made its new
    // picture beside the chart, its original, page index and key (1,192 MB).
    {"project_reverted_then_its_chart_sized_5000", true, "project revert chartsize:size5000"},
    // Sized to 7990 stitches high (1,283 MB): the dialog's copy of the chart
    // also kept the chart's pixels alive beside the new picture's conversion.
    {"project_reverted_then_its_chart_sized_7990", true, "project revert chartsize:size7990"},
    // Moved one stitch within its own 8000 x 8000: a new picture beside the
    // chart (its own size in its own place is never refused), which fits once
    // the page index is given up.
    {"project_reverted_then_its_chart_moved_within_its_size", true, "project revert chartsize:size8000:moved"},
};

class FoundSessionsHold : public ::testing::TestWithParam<FoundSession> {};

void PrintTo(const FoundSession& session, std::ostream* out)
{
    *out << session.Name;
}

TEST_P(FoundSessionsHold, TheGigabyteAndTheMargin)
{
    const FoundSession& found = GetParam();
    const SessionRun run = RunSession(QString(found.Steps).split(' '), found.Noise);
    EXPECT_EQ(SessionFaults(run).toStdString(), "") << run.Output.toStdString();
    // What the user was told (a picture refused) and the chart each step left.
    for (const QString& line : run.Output.split('\n'))
        if (line.startsWith("message: ") || line.startsWith("chart: "))
            std::printf("%s\n", qPrintable(line));
    for (const Measure& m : run.Measures)
        std::printf("%s: peak %.0f, heap %.0f, account %.0f MB\n", qPrintable(m.Where), m.Peak, m.Heap, m.Account);
}

INSTANTIATE_TEST_SUITE_P(PictureMemory, FoundSessionsHold, ::testing::ValuesIn(FoundSessions),
                         [](const ::testing::TestParamInfo<FoundSession>& info) { return std::string(info.param.Name); });

// Edit > Revert to Original Image of a project whose original picture (8000 x
// 8000 of noise) does not fit back beside what the chart keeps (the editor's
// picture from before a crop): the user is told what it needs and what is
// left, and the chart, its key and whether the chart and project are
// modified stay as the step before left them.
class RevertThatDoesNotFit : public ::testing::TestWithParam<const char*> {};

TEST_P(RevertThatDoesNotFit, LeavesTheChart)
{
    const SessionRun run = RunSession(QString(GetParam()).split(' '), true);
    EXPECT_EQ(SessionFaults(run).toStdString(), "") << run.Output.toStdString();
    // The lines each step prints, its measure after it last.
    QList<QStringList> steps(1);
    for (const QString& line : run.Output.split('\n')) {
        if (line.startsWith("message: ") || line.startsWith("chart: ") || line.startsWith("modified: "))
            steps.back() << line;
        if (line.startsWith("measured after "))
            steps.append(QStringList());
    }
    ASSERT_GE(steps.size(), 3) << run.Output.toStdString();
    const QStringList& before = steps[steps.size() - 3];
    const QStringList& revert = steps[steps.size() - 2];
    const QStringList refusal = revert.filter("message: Revert to Original Image: ");
    ASSERT_EQ(refusal.size(), 1) << run.Output.toStdString();
    std::printf("%s\n", qPrintable(refusal[0]));   // what the user was told
    EXPECT_TRUE(refusal[0].contains(QRegularExpression("8000 x 8000 pixels.* needs \\d+ MB.* \\d+ MB is left")))
        << refusal[0].toStdString();
    const QRegularExpression state("^(chart|modified): ");
    EXPECT_EQ(revert.filter(state), before.filter(state)) << run.Output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(PictureMemory, RevertThatDoesNotFit, ::testing::Values("project crop:apply revert"),
                         [](const ::testing::TestParamInfo<const char*>&) {
                             return std::string("project_cropped");
                         });

// The account is the program's budget, not the system's: under a user's
// limit of address space (ulimit -v, a systemd slice, a container), which
// may refuse memory the account has room for, every step of a session
// completes or is refused with a message, and the session goes on to its
// end: no step ends it by a signal. The road that once ended so (an 8000 x
// 8000 picture of noise kept whole, converted whole) and generated sessions
// of noise, under each limit.
class SessionsUnderTheUsersLimit : public ::testing::TestWithParam<int> {};

// What is wrong with a session run under a limit: empty when every step ended.
QString LimitedSessionFaults(const QStringList& steps, const SessionRun& run)
{
    QString faults;
    if (run.Signalled)
        faults += "the session was ended by a signal\n";
    const qsizetype stepsEnded = run.Output.count("measured after ");
    if (stepsEnded != steps.size())
        faults += QString("%1 of %2 steps ended\n").arg(stepsEnded).arg(steps.size());
    return faults;
}

TEST_P(SessionsUnderTheUsersLimit, EveryStepEndsWithoutASignal)
{
    const rlim_t addressSpace = rlim_t(GetParam()) << 20;
    InputsFolder(true);
    const QStringList converted{"open:noise8000.bmp:whole", "convert:8000", "editor:noise5000x4000.bmp", "pdf:all"};
    const SessionRun run = RunSession(converted, true, addressSpace);
    EXPECT_EQ(LimitedSessionFaults(converted, run).toStdString(), "") << run.Output.toStdString();
    for (const QString& line : run.Output.split('\n'))
        if (line.startsWith("message: ") || line.startsWith("chart: "))
            std::printf("%s\n", qPrintable(line));
    // Two generated sessions a limit, of the longest the suite's sessions
    // take: their processes are the entry's time.
    int sessions = 0;
    const bool held = rc::check([&] {
        SessionModel model;
        model.Noise = true;
        const auto commands = *rc::gen::resize(
            8, rc::state::gen::commands(model, rc::state::gen::execOneOfWithArgs<OpenOrPaste, Convert, Editor, Plain,
                                                                                 ChartWindow, Range, Project>()));
        if (++sessions > 2)
            return;
        SessionSteps session;
        rc::state::runAll(commands, model, session);
        const SessionRun generated = RunSession(session.Steps, true, addressSpace);
        const QString faults = LimitedSessionFaults(session.Steps, generated);
        std::printf("session: %s\n%s", qPrintable(session.Steps.join(' ')),
                    qPrintable(faults.isEmpty() ? faults : faults + generated.Output));
        RC_ASSERT(faults.toStdString() == std::string());
    });
    EXPECT_TRUE(held);
}

// Sessions under a user's limit that once left the user a refusal where
// the memory was there, each with the chart its last step leaves.
struct LimitedSession {
    const char* Name;
    int AddressSpaceMB;
    const char* Steps;
    const char* LastChart;   // how the last "chart: " line begins
};

const LimitedSession LimitedSessions[] = {
    // A block of 5000 x 4000 pasted in the image editor and kept holds a
    // stitch for each of its pixels (458 MB), on the account with the chart
    // that keeps it. Every command copied it, so that the account held it
    // twice, and a picture opened after it at its full size was refused with
    // "(0.0 million pixels at most)" until File > New. Now no command copies
    // it, and it goes with the chart a picture replaces: the picture opens whole.
    {"block_kept_in_the_editor_then_8000_noise_opened_whole", 2048,
     "open:noise1000.bmp:shrunk convert:300 editor:blockkept open:noise8000.bmp:whole", "chart: 8000 x 8000"},
};

class FoundSessionsUnderTheUsersLimit : public ::testing::TestWithParam<LimitedSession> {};

TEST_P(FoundSessionsUnderTheUsersLimit, EndAsTheUserAsked)
{
    const QStringList steps = QString(GetParam().Steps).split(' ');
    const SessionRun run = RunSession(steps, true, rlim_t(GetParam().AddressSpaceMB) << 20);
    const std::string output = run.Output.toStdString();
    EXPECT_EQ(LimitedSessionFaults(steps, run).toStdString(), "") << output;
    if (steps.join(' ').contains("blockkept")) {
        EXPECT_TRUE(run.Output.contains("editor blocks: 1\n")) << output;
    }
    const QStringList charts = run.Output.split('\n').filter(QRegularExpression("^chart: "));
    ASSERT_EQ(charts.size(), steps.size()) << output;
    EXPECT_TRUE(charts.back().startsWith(GetParam().LastChart)) << output;
    EXPECT_FALSE(run.Output.contains("(0.0 million pixels at most)")) << output;
    for (const QString& line : run.Output.split('\n'))
        if (line.startsWith("message: ") || line.startsWith("chart: ") || line.startsWith("measured after "))
            std::printf("%s\n", qPrintable(line));
}

INSTANTIATE_TEST_SUITE_P(PictureMemory, FoundSessionsUnderTheUsersLimit, ::testing::ValuesIn(LimitedSessions),
                         [](const ::testing::TestParamInfo<LimitedSession>& info) {
                             return std::to_string(info.param.AddressSpaceMB) + "MB_" + info.param.Name;
                         });

INSTANTIATE_TEST_SUITE_P(PictureMemory, SessionsUnderTheUsersLimit, ::testing::Values(700, 1200, 2048),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "MB";
                         });

}   // namespace test_MemorySessions
