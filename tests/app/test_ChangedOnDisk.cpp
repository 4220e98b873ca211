// A file that another program changed or replaced since the program opened
// or saved it is not written over without a question: every save road that
// would write over one asks once, naming the files that changed, with No
// the default; No leaves every file as the other program left it, Yes
// writes. A file only deleted, made read-only or given other permissions
// since is no change of its contents: nothing is asked (a deleted file is
// simply written).
#include "tests/app/WindowScripts.h"
#include "tests/support/FilesInFolder.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "document/DefinePDF.h"
#include "platform/FileIdentity.h"
#include "platform/Bitmap.h"
#include "platform/Shell.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <rapidcheck/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_ChangedOnDisk {

namespace {

const QString ChangedCaption = QStringLiteral("File Changed on Disk");

// Answers the question about changed files as the case says, Yes to a save
// dialog's question about replacing an existing file (which tells nothing of
// a change), and OK to every other message.
class ChangeAnswering : public ScriptedResponder {
public:
    ChangeAnswering() { AllowMessages(); }
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override
    {
        if (caption != ChangedCaption) {
            const int answer = ScriptedResponder::MessageBox(text, caption, flags);
            return (flags & platform::MB_BUTTONMASK) == platform::MB_YESNO ? int(platform::IDYES) : answer;
        }
        Questions << text;
        EXPECT_TRUE(flags & platform::MB_DEFBUTTON2) << "Enter must keep the files";
        return ChangedAnswer;
    }
    int ChangedAnswer = platform::IDNO;
    QStringList Questions;
};

// What another program did to a file between the open and the save.
enum class Change {
    None,
    Replaced,
    EditedSameSize,
    EditedInPlaceTimeKept,
    EditedLonger,
    Deleted,
    MadeReadOnly,
    PermissionsChanged
};

const char* const ChangeNames[] = {"none",    "replaced",       "edited, same size", "edited in place, its time kept",
                                   "edited, longer", "deleted", "made read-only",    "permissions changed"};

bool ChangesContents(Change c)
{
    return c == Change::Replaced || c == Change::EditedSameSize || c == Change::EditedInPlaceTimeKept ||
           c == Change::EditedLonger;
}

void Apply(Change change, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (change) {
    case Change::None:
        break;
    case Change::Replaced: {   // a new file renamed over it, as sync tools and editors save
        const QString other = path + ".other";
        WriteFileBytes(other, "a notes file another program put here\r\n");
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), name.constData()), 0);
        break;
    }
    case Change::EditedSameSize: {   // written in place to the same length, an older time kept (a restore)
        struct stat before;
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write("XYZ");
        f.close();
        const timespec older[2] = {before.st_atim, {before.st_mtim.tv_sec - 3600, before.st_mtim.tv_nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), older, 0), 0);
        break;
    }
    case Change::EditedInPlaceTimeKept: {   // as a copy in place that keeps the times does
        struct stat before;
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray middle = (f.seek(f.size() / 2), f.read(3));
        f.seek(f.size() / 2);
        QByteArray other = middle;
        for (char& c : other)
            c = char(c ^ 0x55);
        f.write(other);
        f.close();
        const timespec same[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), same, 0), 0);
        break;
    }
    case Change::EditedLonger: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("one more line\r\n");
        break;
    }
    case Change::Deleted:
        ASSERT_TRUE(QFile::remove(path));
        break;
    case Change::MadeReadOnly:
        ASSERT_EQ(::chmod(name.constData(), 0444), 0);
        break;
    case Change::PermissionsChanged: {   // as chmod and chown do: the inode changes, the contents do not
        struct stat before;
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        ASSERT_EQ(::chmod(name.constData(), (before.st_mode & 07777) ^ S_IROTH), 0);
        ASSERT_EQ(::chown(name.constData(), before.st_uid, before.st_gid), 0);
        break;
    }
    }
}

// A photograph-like picture of flat patches, no pixel a thread colour, wider
// than a first conversion's stitches: its chart keeps a high-resolution picture.
platform::Bitmap Photograph()
{
    platform::Bitmap b(310, 40);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, 3 + 20 * (x / 60) + 256 * (7 + 30 * (y / 20)) + 65536 * 101);
    return b;
}

// A chart of its own files "tm.bmp", "tm.bs", "tm High Res.bmp" and "tm.bsb",
// saved and opened again in the same window.
struct Session {
    QTemporaryDir charts;
    TempAppFolder app{true};
    ChangeAnswering dialogs;
    std::unique_ptr<TPlanForm> form;

    QString File(const QString& name) const { return charts.filePath(name); }

    void FileCommand(QAction* item, const QString& chosen)
    {
        emit form->FileMenu->aboutToShow();
        dialogs.SaveFile(File(chosen));
        item->trigger();
    }

    void Start(bool openBinary)
    {
        platform::SetOpenDocumentHook([](const QString&) { return true; });
        // No start-up window: the PDF's progress window hands the activation back.
        app.write("ChartCreator.ini", {"[InitialSettings]", "OpeningWizard=0"});
        form = std::make_unique<TPlanForm>();
        Photograph().Image().save(File("Garden.jpg"));
        dialogs.OpenFile(File("Garden.jpg"));
        ScriptConversionAccepted(dialogs);
        form->SystemDialogues = true;
        form->OpenChartImageItem->trigger();
        FileCommand(form->SaveChartImageAsItem, "tm.bmp");
        FileCommand(form->SaveProjectFile1, "tm.bsb");
        for (const char* name : {"tm.bmp", "tm.bs", "tm High Res.bmp", "tm.bsb"})
            RC_ASSERT(QFileInfo::exists(File(name)));
        ScriptOpenProject(dialogs, File(openBinary ? "tm.bsb" : "tm.bs"));
        form->SystemDialogues = false;
        form->OpenProjectFileItem->trigger();
        form->SystemDialogues = true;
        dialogs.clear();
    }
    ~Session() { platform::SetOpenDocumentHook(nullptr); }
};

// A save as the user gives it, and the files of the chart it writes over.
struct Road {
    const char* Name;
    QStringList Targets;
    std::function<void(Session&)> Run;
    bool WritesFirst = false;   // its targets are written by the road itself once, after the open
};

// Save PDF File with the document as it is, as "tm.pdf".
void SavePdf(Session& s)
{
    s.dialogs.Modal([&s](QDialog& d) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
        s.dialogs.SaveFile(s.File("tm.pdf"));
        pdf.OKButton->click();
        return pdf.result();
    });
    emit s.form->FileMenu->aboutToShow();
    s.form->SavePDFFile1->trigger();
}

const std::vector<Road>& Roads()
{
    static const std::vector<Road> roads = {
        {"Save Chart Image As tm.bmp", {"tm.bmp", "tm.bs"},
         [](Session& s) { s.FileCommand(s.form->SaveChartImageAsItem, "tm.bmp"); }},
        {"Save Project File as tm.bs", {"tm.bmp", "tm.bs"},
         [](Session& s) { s.FileCommand(s.form->SaveProjectFile1, "tm.bs"); }},
        {"Save Project File as tm.bsb", {"tm.bsb"},
         [](Session& s) { s.FileCommand(s.form->SaveProjectFile1, "tm.bsb"); }},
        {"Save High Res. Image", {"tm High Res.bmp"},
         [](Session& s) { s.FileCommand(s.form->SaveHighResImage1, "tm High Res.bmp"); }},
        {"Save PDF File as tm.pdf", {"tm.pdf"}, SavePdf, true},
    };
    return roads;
}

} // namespace

// Every save road, after the project was opened as text or binary, with its
// files changed in every way between the open and the save, answered Yes or No.
RC_GTEST_PROP(ChangedOnDisk, EverySaveOverAChangedFileAsksFirst, ())
{
    const auto road = *rc::gen::elementOf(Roads());
    const bool openBinary = *rc::gen::arbitrary<bool>();
    std::vector<Change> changes;
    for (qsizetype i = 0; i < road.Targets.size(); ++i)
        changes.push_back(*rc::gen::element(Change::None, Change::Replaced, Change::EditedSameSize,
                                            Change::EditedInPlaceTimeKept, Change::EditedLonger, Change::Deleted,
                                            Change::MadeReadOnly, Change::PermissionsChanged));
    const bool yes = *rc::gen::arbitrary<bool>();
    QString trace = QString(road.Name) + ", " + (openBinary ? "tm.bsb" : "tm.bs") + " opened, answered " +
                    (yes ? "Yes" : "No");
    for (qsizetype i = 0; i < road.Targets.size(); ++i)
        trace += ", " + road.Targets[i] + " " + ChangeNames[int(changes[size_t(i)])];
    RC_LOG() << trace.toStdString() << "\n";
    SCOPED_TRACE(trace.toStdString());

    Session s;
    s.Start(openBinary);
    if (road.WritesFirst) {
        road.Run(s);
        s.dialogs.DropUnused();
        s.dialogs.clear();
    }
    QStringList changed;
    for (qsizetype i = 0; i < road.Targets.size(); ++i) {
        Apply(changes[size_t(i)], s.File(road.Targets[i]));
        if (ChangesContents(changes[size_t(i)]))
            changed << road.Targets[i];
    }
    const auto left = FilesInFolder(s.charts.path());
    s.dialogs.ChangedAnswer = yes ? platform::IDYES : platform::IDNO;
    road.Run(s);
    s.dialogs.DropUnused();
    const auto after = FilesInFolder(s.charts.path());
    for (const ScriptedResponder::Shown& shown : s.dialogs.shown())
        RC_LOG() << shown.Kind.toStdString() << ": " << shown.Caption.toStdString() << ": " << shown.Text.toStdString()
                 << "\n";

    if (changed.isEmpty()) {
        RC_ASSERT(s.dialogs.Questions.isEmpty());
    } else {
        // One question names every file changed, and only those.
        RC_ASSERT(s.dialogs.Questions.size() == 1);
        for (const QString& target : road.Targets)
            RC_ASSERT(s.dialogs.Questions.first().contains(QDir::toNativeSeparators(s.File(target))) ==
                      changed.contains(target));
    }
    if (!changed.isEmpty() && !yes) {
        // Nothing written: every file as the other program left it, no new one.
        RC_ASSERT(after == left);
        // The user's No is the end of it: no error box follows it.
        for (const ScriptedResponder::Shown& shown : s.dialogs.shown())
            RC_ASSERT(!shown.Text.contains(platform::KeptChangedFileReason()));
        return;
    }
    const bool writable = ::geteuid() == 0;   // a read-only file is refused, except to the administrator
    for (qsizetype i = 0; i < road.Targets.size(); ++i) {
        const QString& target = road.Targets[i];
        if (changes[size_t(i)] == Change::MadeReadOnly && !writable)
            continue;
        RC_ASSERT(after.count(target) == 1);
        if (ChangesContents(changes[size_t(i)]))
            RC_ASSERT(after.at(target) != left.at(target));
    }
    // What the save wrote is known again: saving once more asks nothing.
    s.dialogs.Questions.clear();
    road.Run(s);
    s.dialogs.DropUnused();
    RC_ASSERT(s.dialogs.Questions.isEmpty());
}

} // namespace test_ChangedOnDisk
