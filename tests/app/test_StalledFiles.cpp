// A file the user chose on a file system that stopped answering (a network
// share whose server went away): the command that reads it gives up after
// the answer time with a message that says so, the window goes on working,
// and the opening left waiting ends harmlessly when the answer comes later.
// The stall is made by a step on the opening thread that waits until the test
// lets it go; the answer time is shortened.
#include "app/StitchForm.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/InputFile.h"
#include "tests/support/TempAppFolder.h"
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace test_StalledFiles {

namespace {

// Holds every open of the file named `name` until Release.
class Stall {
public:
    explicit Stall(const QString& name)
    {
        platform::SetFileAnswerWaitForTests(200);
        platform::SetFileOpenStepForTests([this, name](const QString& path) {
            if (QFileInfo(path).fileName() != name)
                return;
            std::unique_lock<std::mutex> locked(lock_);
            ++waiting_;
            done_.wait(locked, [this] { return released_; });
            --waiting_;
            done_.notify_all();
        });
    }
    ~Stall()
    {
        Release();
        platform::SetFileOpenStepForTests(nullptr);
        platform::SetFileAnswerWaitForTests(0);
    }
    int Waiting()
    {
        const std::lock_guard<std::mutex> locked(lock_);
        return waiting_;
    }
    // Lets every held open go on, and waits until they all did.
    void Release()
    {
        std::unique_lock<std::mutex> locked(lock_);
        released_ = true;
        done_.notify_all();
        done_.wait(locked, [this] { return waiting_ == 0; });
    }

private:
    std::mutex lock_;
    std::condition_variable done_;
    int waiting_ = 0;
    bool released_ = false;
};

class Answers : public platform::UnattendedResponder {
public:
    Answers() { platform::SetDialogResponder(this); }
    ~Answers() override { platform::SetDialogResponder(nullptr); }
    QString FileName;
    QStringList Messages;
    int MessageBox(const QString& text, const QString&, unsigned flags) override
    {
        Messages << QString(text).replace('\n', ' ');
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDYES : platform::IDOK;
    }
    int ShowModal(QDialog&) override { return platform::mrCancel; }
    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        fileName = FileName;
        return true;
    }
};

} // namespace

TEST(StalledFiles, AChosenFileThatDoesNotAnswerIsRefusedAndTheWindowGoesOn)
{
    struct Case {
        const char* file;
        bool project;   // File > Open Project File, else Open Chart Image
    };
    for (const Case c : {Case{"stalled.bmp", false}, Case{"stalled.bs", true}}) {
        SCOPED_TRACE(c.file);
        TempAppFolder folder(true);
        platform::Bitmap(24, 16).SaveToFile(folder.file("stalled.bmp"));
        platform::Bitmap(30, 20).SaveToFile(folder.file("chart.bmp"));
        QFile::copy(folder.file("stalled.bmp"), folder.file("stalled.bs"));
        Answers answers;
        Stall stall(c.file);
        TPlanForm form;
        form.OpeningWizard = false;
        form.SystemDialogues = true;
        answers.FileName = folder.file(c.file);
        (c.project ? form.OpenProjectFileItem : form.OpenChartImageItem)->trigger();
        ASSERT_FALSE(answers.Messages.isEmpty());
        const QString said = answers.Messages.join(" | ");
        EXPECT_TRUE(said.contains(c.file) && said.contains("the disk or server that holds it did not answer within 10 "
                                                           "seconds"))
            << said.toStdString();
        EXPECT_NE(form.ChartPicture().Width(), 24);
        EXPECT_GE(stall.Waiting(), 1);

        // The window goes on: another picture opens while the first still waits.
        answers.Messages.clear();
        answers.FileName = folder.file("chart.bmp");
        form.OpenChartImageItem->trigger();
        EXPECT_EQ(form.ChartPicture().Width(), 30) << answers.Messages.join(" | ").toStdString();

        // The answer comes late: the openings left waiting end without harm.
        stall.Release();
        QCoreApplication::processEvents();
    }
}

} // namespace test_StalledFiles
