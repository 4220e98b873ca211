#pragma once
// The start of a benchmark program that drives the main window: the
// application as the program starts it (off screen, with its title, its font
// substitutes and "." as the decimal separator), then the benchmarks.
#include "bench/BenchMain.h"
#include "platform/AppFolder.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace windowbench {

// `started` runs once the application stands, before the benchmarks.
inline int Run(int argc, char** argv, const std::function<void()>& started = {})
{
    return benchmain::Run<platform::Application>(argc, argv, [&started] {
        platform::SetApplicationTitle("Ostravellinor Chart Creator with Thread Blending");
        platform::SetDecimalSeparator('.');
        if (started)
            started();
    });
}

// An application folder with the shipped ranges, where the window's files go.
struct AppFolder {
    AppFolder()
    {
        const QDir res(CHART_RESOURCES);
        for (const QString& f : res.entryList({"*.csv"}, QDir::Files))
            QFile::copy(res.filePath(f), dir.filePath(f));
        platform::SetApplicationFolder(dir.path());
    }
    ~AppFolder() { platform::SetApplicationFolder(QString()); }
    QString file(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The user of a benchmark, answering the program's dialogs while it stands:
// every open and save dialog is given `FileName`.
class FileAnswers : public platform::UnattendedResponder {
public:
    FileAnswers() { platform::SetDialogResponder(this); }
    ~FileAnswers() override { platform::SetDialogResponder(nullptr); }
    QString FileName;

    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        fileName = FileName;
        return true;
    }

protected:
    bool ChooseSaveFile(platform::FileDialogOptions&, QString& fileName, QString&) override
    {
        fileName = FileName;
        return true;
    }
};

} // namespace windowbench
