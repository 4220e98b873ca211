// The open dialogue in a folder of many files (BENCH_FILES, 200,000 unless
// set; made once in a temporary folder): how long the window waits before
// the dialogue can show, the longest time the window answers nothing while
// the names come in, and how long one key typed in "File Name" takes.
#include "bench/BenchMain.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/FileLook.h"
#include "project/OpenDialogue.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

QTemporaryDir* folder = nullptr;

void MakeFolder()
{
    folder = new QTemporaryDir;
    // The dialogue's settings (the last file) go to the run's own folder.
    platform::SetApplicationFolder(folder->path());
    const int files = qEnvironmentVariableIsSet("BENCH_FILES") ? qEnvironmentVariableIntValue("BENCH_FILES") : 200000;
    for (int i = 0; i < files; ++i)
        QFile(folder->filePath(QString("f%1.png").arg(i, 6, 10, QChar('0')))).open(QIODevice::WriteOnly);
    platform::SetDocumentFolderSource(folder, [] { return folder->path(); });
}

// Runs the window's events until the dialogue has listed the folder whole;
// gives the longest time one turn of the event loop took.
qint64 ListWhole(TOpenDialogueForm& d)
{
    qint64 longest = 0;
    QElapsedTimer turn;
    while (d.Listing()) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        longest = std::max(longest, turn.elapsed());
    }
    return longest;
}

void Type(QLineEdit* box, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

void BM_OpenInALargeFolder(benchmark::State& state)
{
    qint64 frozen = 0, typing = 0;
    for (auto _ : state) {
        auto d = std::make_unique<TOpenDialogueForm>(nullptr);
        d->SetFilter("Pictures|*.png");
        state.PauseTiming();
        d->show();
        frozen = std::max(frozen, ListWhole(*d));
        d->FileName->clear();
        QElapsedTimer keys;
        keys.start();
        for (QChar c : QString("f123456.png"))
            Type(d->FileName, c);
        typing = keys.elapsed();
        d.reset();
        state.ResumeTiming();
    }
    state.counters["longest_freeze_ms"] = double(frozen);
    state.counters["eleven_keys_ms"] = double(typing);
}
BENCHMARK(BM_OpenInALargeFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run<QApplication>(argc, argv, MakeFolder);
}
