// The system may refuse any allocation that grows with the chart, the key or
// the document, below the program's own budget (a user's limit of address
// space, a container's). On the roads that make documents and pictures of
// the chart (Save PDF File, Print Preview, the full-size mock-up, the page
// index) such a refusal is told as the account tells its own, with what the
// work needed, never as a general "not enough memory"; the chart and the
// user's file are as they were, and the same command then works. The
// refusal is arranged at each large allocation of the road in turn, as a
// bare std::bad_alloc from the allocator, and at each allocation the road
// announces to the account.
#include "tests/app/GardenChart.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "platform/ErrorText.h"
#include "platform/MemoryAccount.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>
#include <vector>

namespace test_RefusedDocuments {

namespace {

// The allocator as the system has it, but for a test that arms it: then the
// large allocations of the test's thread are counted, and the one whose turn
// comes is refused.
constexpr std::size_t LargeAllocation = std::size_t(8) << 10;
std::atomic<bool> armed{false};
std::atomic<int64_t> largeSeen{0}, refuseAt{0};
std::thread::id armedThread;

void* Allocate(std::size_t size)
{
    if (size >= LargeAllocation && armed.load(std::memory_order_relaxed) &&
        std::this_thread::get_id() == armedThread) {
        const int64_t n = ++largeSeen;
        if (n == refuseAt.load())
            throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Counts the road's large allocations, refusing the `refused`-th (0 none);
// gives how many there were.
int64_t RunRefusing(int64_t refused, const std::function<void()>& road)
{
    largeSeen = 0;
    refuseAt = refused;
    armedThread = std::this_thread::get_id();
    armed = true;
    road();
    armed = false;
    return largeSeen.load();
}

QByteArray Checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class RefusedDocumentsTest : public GardenChartTest {
protected:
    void SetUp() override
    {
        GardenChartTest::SetUp();
        OpenGarden(120, 90, QRect(20, 10, 50, 50), 70);
        form->ChartCountComboBox->setCurrentIndex(form->ChartCountComboBox->findText("5"));
        form->PageLayoutChoiceChange();
        form->ProjectModified = form->ChartModified = false;
        form->OpeningWizard = false;
        form->show();
        dialogs.AllowMessages();
    }
    void TearDown() override
    {
        armed = false;
        platform::RefuseAllocationAfter(0);
        GardenChartTest::TearDown();
    }

public:
    static void EverySection(TDocumentDefinitionForm& d)
    {
        for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                               d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
            box->setChecked(true);
    }
};

// What the user chose, from the event loop, through the application object,
// which tells of what a command lets out and goes on.
void FromTheEventLoop(QObject* receiver, const std::function<void()>& choice)
{
    QMetaObject::invokeMethod(receiver, choice, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// Print Chart Document > Print Preview of every section, the preview's
// first page drawn as the user sees it.
void PrintPreview(ScriptedResponder& d, TPlanForm& f)
{
    d.Modal([&d](QDialog& dialog) {
        auto& definition = dynamic_cast<TDefinePrintoutForm&>(dialog);
        RefusedDocumentsTest::EverySection(definition);
        d.Modal([](QDialog& preview) {
            preview.grab();
            return int(platform::mrCancel);
        });
        definition.PrintPreviewButton->click();
        return int(platform::mrCancel);
    });
    FromTheEventLoop(&f, [&f] { f.PrintWholeChartDocument1->trigger(); });
}

struct Road {
    const char* Name;
    std::function<void(RefusedDocumentsTest&, ScriptedResponder&, TPlanForm&, const QString&)> Take;
};

// Whether a message speaks of memory.
bool OfMemory(const ScriptedResponder& dialogs)
{
    for (const auto& m : dialogs.messages())
        if (m.Text.contains("memory"))
            return true;
    return false;
}

// What a user can tell of the chart.
QStringList Shown(const TPlanForm& form)
{
    QStringList key;
    for (const DMCColourData& t : form.UsedThreads)
        key << QString::fromStdString(t.Number) + ":" + QString::number(t.Count);
    return {QString::number(form.ChartPicture().Image().cacheKey()), form.windowTitle(), key.join(' '),
            form.ColourCountLabel->text()};
}

} // namespace

TEST_F(RefusedDocumentsTest, ARefusedAllocationTellsWhatTheDocumentNeeded)
{
    const QString file = dir.filePath("garden.pdf");
    const QByteArray old("%PDF-1.4\n% the user's own chart document\n");
    const std::vector<Road> roads = {
        {"File > Save PDF File, every section",
         [](RefusedDocumentsTest&, ScriptedResponder& d, TPlanForm& f, const QString& pdf) {
             d.Modal([](QDialog& dialog) {
                 EverySection(dynamic_cast<TDefinePDFForm&>(dialog));
                 return int(platform::mrOk);
             });
             d.SaveFile(pdf);
             // Over the user's own file, which the user agrees to replace.
             d.Answer(platform::IDYES);
             FromTheEventLoop(&f, [&f] { f.SavePDFFile1->trigger(); });
         }},
        {"Print Chart Document > Print Preview",
         [](RefusedDocumentsTest&, ScriptedResponder& d, TPlanForm& f, const QString&) { PrintPreview(d, f); }},
        {"Image Info > Full Size Mock-up Preview",
         [](RefusedDocumentsTest&, ScriptedResponder& d, TPlanForm& f, const QString&) {
             d.Modal([](QDialog&) { return int(platform::mrCancel); });
             f.ImageInfoMenu->popup(f.mapToGlobal(QPoint(0, 0)));
             FromTheEventLoop(&f, [&f] { f.Preview1->trigger(); });
             f.ImageInfoMenu->hide();
         }},
        {"the page index, drawn for another count",
         [](RefusedDocumentsTest&, ScriptedResponder&, TPlanForm& f, const QString&) {
             FromTheEventLoop(&f, [&f] {
                 QComboBox* count = f.ChartCountComboBox;
                 count->setCurrentIndex(count->findText(count->currentText() == "5" ? "4" : "5"));
                 f.PageLayoutChoiceChange();
             });
         }},
    };
    const auto writeOld = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    };
    // Either way of refusing: a bare refusal at the allocator, or one at an
    // allocation the road announces to the account.
    for (const bool announced : {false, true}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.Name) + (announced ? ", announced" : ", at the allocator"));
            const auto take = [&](int64_t refused) {
                if (!announced)
                    return RunRefusing(refused, [&] { road.Take(*this, dialogs, *form, file); });
                platform::RefuseAllocationAfter(refused);
                road.Take(*this, dialogs, *form, file);
                return platform::RefuseAllocationAfter(0);
            };
            writeOld();
            dialogs.AllowMessages();
            const QStringList before = Shown(*form);
            const int64_t allocations = take(0);
            dialogs.DropUnused();
            ASSERT_FALSE(OfMemory(dialogs));
            // A road whose large structures are all pictures (which Qt
            // allocates) is refused only where it announces them.
            if (!announced && allocations == 0)
                continue;
            ASSERT_GT(allocations, 0);
            dialogs.clear();
            // A road of many allocations is refused at a dozen of them, spread over it.
            const int64_t stride = std::max<int64_t>(1, allocations / 12);
            for (int64_t n = 1; n <= allocations; n += stride) {
                SCOPED_TRACE(n);
                writeOld();
                const QStringList shown = Shown(*form);
                take(n);
                dialogs.DropUnused();
                for (const auto& m : dialogs.messages())
                    EXPECT_NE(m.Text, platform::OutOfMemoryText()) << "refused at " << n << " of " << allocations;
                // The user's file as it was, or, refused past its last byte, the whole document.
                const QByteArray now = Checksum(file);
                if (now != QCryptographicHash::hash(old, QCryptographicHash::Sha256)) {
                    QFile written(file);
                    EXPECT_TRUE(written.open(QIODevice::ReadOnly) && written.readAll().trimmed().endsWith("%%EOF"))
                        << "refused at " << n << " of " << allocations;
                }
                EXPECT_EQ(Shown(*form), shown);
                EXPECT_TRUE(form->isVisible());
                dialogs.clear();
                if (::testing::Test::HasFailure())
                    return;
            }
            // The session goes on: the road taken again works.
            take(0);
            dialogs.DropUnused();
            EXPECT_FALSE(OfMemory(dialogs));
            dialogs.clear();
            EXPECT_EQ(Shown(*form), before);
        }
    }
}

// The print preview's page count of a chart of many colours over many pages
// builds tables of its own: refused on the way, it says what they needed.
TEST_F(RefusedDocumentsTest, APreviewsPageCountRefusedTellsWhatItNeeded)
{
    const std::vector<DMCColourData>& threads = form->Catalogue.RangeThreads;
    platform::Bitmap many(400, 300);
    for (int y = 0; y < many.Height(); ++y)
        for (int x = 0; x < many.Width(); ++x)
            many.SetPixel(x, y, threads[size_t((x / 3 + y / 3 * 7) % int(threads.size()))].Colour);
    many.Image().save(folder.file("many.png"));
    form->OpenChartImageFileName = folder.file("many.png");
    form->OpenChartImage();
    form->ProjectModified = form->ChartModified = false;
    form->OpeningWizard = false;
    dialogs.clear();
    const QStringList before = Shown(*form);
    const int64_t allocations = RunRefusing(0, [&] { PrintPreview(dialogs, *form); });
    dialogs.DropUnused();
    ASSERT_FALSE(OfMemory(dialogs));
    ASSERT_GT(allocations, 0);
    const int64_t stride = std::max<int64_t>(1, allocations / 12);
    for (int64_t n = 1; n <= allocations; n += stride) {
        SCOPED_TRACE(n);
        dialogs.clear();
        RunRefusing(n, [&] { PrintPreview(dialogs, *form); });
        dialogs.DropUnused();
        for (const auto& m : dialogs.messages())
            EXPECT_NE(m.Text.toStdString(), platform::OutOfMemoryText().toStdString())
                << "refused at " << n << " of " << allocations;
        EXPECT_EQ(Shown(*form), before);
    }
}

} // namespace test_RefusedDocuments

// Every allocation of the tests' program passes the allocator above.
void* operator new(std::size_t size)
{
    return test_RefusedDocuments::Allocate(size);
}

void* operator new[](std::size_t size)
{
    return test_RefusedDocuments::Allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
