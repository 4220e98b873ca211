// The main window's road from a picture file or the clipboard to a chart.
#include "app/PictureOnTheWay.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "chart/ChartChange.h"
#include "platform/MemoryAccount.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Clipboard.h"
#include "platform/ColourBudget.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/LongWork.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "platform/SafeFile.h"
#include "platform/ErrorText.h"
#include "platform/SaveName.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The file name with its extension replaced.
QString WithExtension(const QString& fileName, const QString& extension)
{
    const QFileInfo info(fileName);
    const QString folder = info.path() == "." && !fileName.startsWith("./") ? QString() : info.path() + "/";
    return folder + info.completeBaseName() + extension;
}

// The size a large picture is shrunk to: 1000 on its longer side.
QSize ShrunkPictureSize(int width, int height)
{
    if (width > height)
        return QSize(1000, std::max(1, int(int64_t(height) * 1000 / width)));
    return QSize(std::max(1, int(int64_t(width) * 1000 / height)), 1000);
}

// The largest size of the proportions of `width` x `height` whose pixels
// are no more than `most`; empty where not even one pixel is.
QSize LargestSizeWithin(int width, int height, int64_t most)
{
    if (most < 1)
        return QSize();
    const double scale = std::sqrt(double(most) / (double(width) * double(height)));
    int w = std::min(width, int(width * scale)), h = std::min(height, int(height * scale));
    while (w > 0 && h > 0 && int64_t(w) * h > most) {
        if (int64_t(w) * height > int64_t(h) * width)
            --w;
        else
            --h;
    }
    if (w < 1 || h < 1)
        return QSize();
    return QSize(w, h);
}

// Whether a large picture's shrunk decoding goes on while its question is
// asked: a raster picture the decoders take at the size asked. A metafile is
// drawn at that size quickly, and a picture refused for its size is refused
// before any question.
// A picture of millions of pixels takes seconds to decode whole: its rows
// show in a window with Cancel, which stops the open with the chart as it was.
// `at`, where given: the size it is decoded to instead.
void LoadWholeUnderWork(QWidget* owner, platform::Bitmap& picture, const QString& fileName, int32_t background,
                        QSize size, bool& whole, platform::PictureBreak* broken, QSize at = QSize())
{
    platform::LongWork work("Opening the Picture", owner);
    work.Step(QString("Reading %1 (%2 x %3 pixels)")
                  .arg(platform::ShownName(QFileInfo(fileName).fileName()))
                  .arg(at.isValid() ? at.width() : size.width())
                  .arg(at.isValid() ? at.height() : size.height()));
    whole = picture.LoadFromFile(fileName, background, at, broken);
}

// The most pixels of `bytesEach` a picture read now may have under the
// process's own limit of address space (ulimit -v, a container's), beside
// what the process holds and once `freed` is let go; without such a limit,
// the largest number there is.
int64_t PixelsTheSystemGives(int64_t freed, int64_t bytesEach)
{
    const int64_t left = platform::AddressSpaceLeft();
    if (left == std::numeric_limits<int64_t>::max())
        return left;
    return std::max<int64_t>(0, left + std::max<int64_t>(freed, 0)) / bytesEach;
}

bool DecodedWhileAsked(const QString& fileName, QSize size, QSize shrunk)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    return shrunk.isValid() && extension != "emf" && extension != "wmf"
           && int64_t(size.width()) * size.height() <= platform::LargestPicturePixels
           && platform::PictureDecodingBytes(fileName, shrunk) <= platform::PictureMemoryBudget;
}

} // namespace

void TPlanForm::OpenChartImageClick()
{
    if (!SaveChangesFirst())
        return;
    if (SystemDialogues) {
        QString fileName = OpenChartImageFileName;
        if (!platform::Dialogs().OpenFile(OpenChartImageDialog, fileName))
            return;
        OpenChartImageFileName = fileName;
        OpenChartImage();
        return;
    }
    if (OpenImageWithOwnDialogue())
        OpenChartImage();
}

bool TPlanForm::LoadChartPicture(const QString& fileName, platform::Bitmap& picture)
{
    const int32_t background = UserSelectsFabricColour ? Catalogue.SelectedFabric.Colour : 0xFFFFFF;
    auto cannotOpen = [&fileName](const platform::PictureError& e) {
        platform::MessageBox("Sorry, the picture " + platform::ShownName(QFileInfo(fileName).fileName()) + " could not be opened.\n\n" +
                                 platform::ErrorText(e),
                             "Error", platform::MB_OK | platform::MB_ICONERROR);
    };
    QSize size, shrunk;
    bool whole = true;
    platform::PictureBreak broken;
    std::optional<bool> shrinkAnswer;
    try {
        // A large picture will most likely be shrunk: where the codec can,
        // it is decoded at the shrunk size at once, and whole only when the
        // user keeps the full size.
        size = platform::PictureFileSize(fileName);
        if (size.width() > 1000 || size.height() > 1000)
            shrunk = ShrunkPictureSize(size.width(), size.height());
        if (DecodedWhileAsked(fileName, size, shrunk)) {
            // The question needs only the size, which the header gave: it
            // is asked while the shrunk picture is decoded beside it, its
            // preview shown once there.
            PictureOnTheWay coming(fileName, background, shrunk);
            shrinkAnswer = AskToShrink(size, [&coming] { return coming.Arrived(); });
            if (!shrinkAnswer) {
                coming.Abandon();
                return false;
            }
            platform::BusyCursor busy;
            const platform::Bitmap* arrived = coming.Arrived();
            if (!*shrinkAnswer && int64_t(size.width()) * size.height() <=
                                      LargestWholePicture(arrived ? *arrived : platform::Bitmap())) {
                // Kept at its full size: the shrunk picture is not waited for.
                coming.Abandon();
                LoadWholeUnderWork(this, picture, fileName, background, size, whole, &broken);
            } else {
                whole = coming.Take(picture, &broken);
            }
        } else {
            whole = picture.LoadFromFile(fileName, background, shrunk, &broken);
        }
    } catch (const platform::PictureError& e) {
        cannotOpen(e);
        return false;
    }
    if (picture.Empty()) {
        platform::MessageBox("Sorry, the picture " + platform::ShownName(QFileInfo(fileName).fileName()) + " holds no pixels.", "Error",
                             platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // A file cut short (an interrupted download or copy) still decodes: the
    // user decides whether the part that was read is worth charting.
    if (!whole && platform::MessageBox(platform::PartReadQuestion(platform::ShownName(QFileInfo(fileName).fileName()),
                                                                  broken),
                                       broken.Damaged ? "Damaged Picture" : "Incomplete Picture",
                                       platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
        return false;
    const bool reduced = shrunk.isValid() && picture.Width() == shrunk.width() && picture.Height() == shrunk.height();
    const QSize fullSize = reduced ? size : QSize(picture.Width(), picture.Height());
    return SettleNewPicture(
        QFileInfo(fileName).fileName(), picture, fullSize, reduced,
        [&](QSize at) {
            try {
                bool read = true;
                LoadWholeUnderWork(this, picture, fileName, background, size, read, nullptr, at);
                return true;
            } catch (const platform::PictureError& e) {
                cannotOpen(e);
                return false;
            }
        },
        shrinkAnswer);
}

int64_t TPlanForm::LargestWholePicture(const platform::Bitmap& replaced, int64_t freed, bool* bySystem)
{
    // Kept whole, the picture comes on top of all the memory account holds
    // now, the chart shown until now with its key and pictures among it
    // unless it goes first (`freed`); the picture read so far is replaced.
    // The new chart then holds it twice.
    const int64_t replacedBytes = platform::PictureBytes(QSize(replaced.Width(), replaced.Height()));
    const int64_t room = platform::PictureMemoryBudget - platform::MemoryHeld() + freed + replacedBytes;
    const int64_t budgeted = std::clamp<int64_t>(room / 4, 0, platform::LargestFullSizeChartPixels);
    // Nor more than the process's own limit leaves for the picture and its
    // page index, made as the picture is read: offered there, the picture
    // would be refused once read.
    const int64_t given = PixelsTheSystemGives(freed + replacedBytes, 8);
    if (bySystem)
        *bySystem = given < budgeted;
    return std::min(budgeted, given);
}

int64_t TPlanForm::ReplacedChartBytes() const
{
    if (!chartChange_ || chartChange_->NewPictureKept() || !HasChart())
        return 0;
    // Each picture once: the chart and its original, say, may share their pixels.
    std::vector<const uchar*> counted;
    int64_t bytes = 0;
    for (const platform::Bitmap* p : std::initializer_list<const platform::Bitmap*>{
             &ChartPicture(), &OriginalPicture, &HighResPicture, &FabricPictureImage,
             &EditorBaseImage, &EditorBaseImageOriginal}) {
        if (p->Empty() || std::find(counted.begin(), counted.end(), p->Image().constBits()) != counted.end())
            continue;
        counted.push_back(p->Image().constBits());
        bytes += platform::PictureBytes(QSize(p->Width(), p->Height()));
    }
    // The editor's objects go with it: a block pasted from a picture keeps
    // a stitch for each of its pixels.
    return bytes + PageIndexBytes() + int64_t(UsedThreads.size()) * platform::KeyEntryBytes + Lists().HeldBytes();
}

void TPlanForm::LetReplacedChartGo()
{
    if (ReplacedChartBytes() == 0)
        return;
    // The window shows no chart while the picture is read; the copy kept to
    // put back is the empty window's.
    ShowNoChart();
    chartChange_->KeepChartAsItStands();
}

bool TPlanForm::SettleNewPicture(const QString& name, platform::Bitmap& picture, QSize size, bool reduced,
                                 const std::function<bool(QSize)>& loadWhole, std::optional<bool> shrinkAnswer)
{
    // The picture kept whole is counted against the room the chart it
    // replaces leaves once closed; that chart goes only where the picture
    // does not fit beside it.
    const int64_t beside = LargestWholePicture(picture);
    bool bySystem = false;
    const int64_t largest = LargestWholePicture(picture, ReplacedChartBytes(), &bySystem);
    const auto readWhole = [&](QSize at) {
        const QSize read = at.isValid() ? at : size;
        if (int64_t(read.width()) * read.height() > beside)
            LetReplacedChartGo();
        return loadWhole(at);
    };
    return SettlePictureSize(name, picture, size, reduced, readWhole, largest, LargePictureUse::Chart, shrinkAnswer,
                             bySystem) &&
           KeepKeyWithinBudget(picture, name, "Open it") >= 0;
}

std::optional<bool> TPlanForm::AskToShrink(QSize size, const std::function<const platform::Bitmap*()>& preview,
                                           LargePictureUse use)
{
    const int w = size.width(), h = size.height();
    TResizeImageForm question(this);
    question.PictureWidth = w;
    question.PictureHeight = h;
    question.Use = use;
    const int pw = question.LoadedPicture->width(), ph = question.LoadedPicture->height();
    if (int64_t(w) * ph > int64_t(h) * pw) {
        question.LoadedPicture->resize(pw, int(int64_t(h) * pw / w));
    } else {
        const int width = int(int64_t(w) * ph / h);
        question.LoadedPicture->setGeometry(question.LoadedPicture->x() + (pw - width) / 2,
                                            question.LoadedPicture->y(), width, ph);
    }
    // The preview stretches its picture over itself: a copy of that size
    // (twice over, for screens of two device pixels a point) serves, where
    // the whole of a large picture would be copied again for the screen.
    // The preview only shows the picture: one the system refuses memory is
    // left out this once and tried again a moment later, the question asked
    // all the same (told as a refusal, it read as the refusal of the command
    // the question belongs to, which went on).
    auto show = [&question](const platform::Bitmap& picture) {
        try {
            platform::Bitmap copy(std::max(2, 2 * question.LoadedPicture->width()),
                                  std::max(2, 2 * question.LoadedPicture->height()));
            platform::Canvas(copy).StretchDraw(QRect(0, 0, copy.Width(), copy.Height()), picture);
            question.LoadedPicture->Picture = std::move(copy);
            question.LoadedPicture->PictureChanged();
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    // A picture still on its way is shown when it arrives.
    QTimer arrival;
    const platform::Bitmap* ready = preview();
    if (!ready || !show(*ready)) {
        connect(&arrival, &QTimer::timeout, &question, [&] {
            if (const platform::Bitmap* arrived = preview()) {
                if (show(*arrived))
                    arrival.stop();
                else
                    arrival.setInterval(500);
            }
        });
        arrival.start(ready ? 500 : 10);
    }
    question.ShowPictureSize();
    // Escape or the close button takes neither answer: the command stops,
    // nothing taken (read as "No", it decoded the whole picture).
    const int answer = platform::ShowModal(question);
    if (answer != platform::mrYes && answer != platform::mrNo)
        return std::nullopt;
    return answer == platform::mrYes;
}

bool TPlanForm::SettlePictureSize(const QString& name, platform::Bitmap& picture, QSize size, bool reduced,
                                  const std::function<bool(QSize)>& loadWhole, int64_t largestWhole,
                                  LargePictureUse use, std::optional<bool> shrinkAnswer, bool bySystem)
{
    const int w = size.width(), h = size.height();
    if (w > 1000 || h > 1000) {
        const std::optional<bool> answer =
            shrinkAnswer ? shrinkAnswer : AskToShrink(size, [&picture] { return &picture; }, use);
        if (!answer)
            return false;
        bool shrink = *answer;
        // Shrunk when asked: to 1000 on its longer side.
        QSize target = ShrunkPictureSize(w, h);
        if (!shrink && int64_t(w) * h > largestWhole) {
            // The chart holds its picture twice (the chart and its page index):
            // a picture this large is kept only shrunk. Where the system's
            // limit sets the most, the user who wanted the detail is offered
            // the largest size it leaves room for, not the 1000 declined
            // already; so is everyone where not even that fits.
            const QString memory = bySystem ? "the system gives the program now"
                                   : use == LargePictureUse::HighResolution ? "the high resolution image may take"
                                   : use == LargePictureUse::EditorBackground
                                       ? "the image editor's background image may take"
                                       : "a chart may take";
            const bool largestThatFits = bySystem || int64_t(target.width()) * target.height() > largestWhole ||
                                         largestWhole < 100'000;
            // The share counts the picture and its page index alone; beside
            // them come the page index's lines and numbers, the key (a
            // photograph's half a million colours take as much as its
            // picture), its merged copy and the conversion's pictures: the
            // size offered leaves them half the room, so that it opens.
            if (largestThatFits)
                target = LargestSizeWithin(w, h, largestWhole / 2);
            if (target.isEmpty()) {
                platform::MessageBox(QString("The picture %1 is %2 x %3 pixels: there is no room left for it, at its "
                                             "full size or shrunk, in the memory %4.")
                                         .arg(name)
                                         .arg(w)
                                         .arg(h)
                                         .arg(memory),
                                     "Large Image Loaded", platform::MB_OK | platform::MB_ICONWARNING);
                return false;
            }
            const QString most =
                largestThatFits ? QString(", which leaves room for it at %1 x %2 pixels at most.")
                                      .arg(target.width())
                                      .arg(target.height())
                                : QString(" (%1 million pixels at most).")
                                      .arg(largestWhole >= 10'000'000
                                               ? QString::number(largestWhole / 1000000)
                                               : QLocale().toString(double(largestWhole) / 1e6, 'f', 1));
            if (platform::MessageBox(QString("The picture %1 is %2 x %3 pixels: at its full size it needs more "
                                             "memory than %4%5\n\n%6 it shrunk to %7 x %8?")
                                         .arg(name)
                                         .arg(w)
                                         .arg(h)
                                         .arg(memory, most, QString(use == LargePictureUse::EditorBackground ? "Paste" : "Open"))
                                         .arg(target.width())
                                         .arg(target.height()),
                                     "Large Image Loaded", platform::MB_OKCANCEL | platform::MB_ICONWARNING) !=
                platform::IDOK)
                return false;
            shrink = true;
        }
        if (shrink) {
            if (reduced && target.width() > picture.Width()) {
                // Decoded shrunk for the question: decoded again at the size kept.
                if (!loadWhole(target))
                    return false;
            } else if (QSize(picture.Width(), picture.Height()) != target) {
                const platform::Bitmap copy = picture;
                picture = platform::Bitmap(target.width(), target.height());
                platform::Canvas canvas(picture);
                canvas.StretchDraw(QRect(0, 0, picture.Width(), picture.Height()), copy);
            }
        } else if (reduced && !loadWhole(QSize())) {
            return false;
        }
    }
    return true;
}

int TPlanForm::KeepKeyWithinBudget(platform::Bitmap& picture, const QString& name, const QString& asking,
                                   int64_t heldBeside, int64_t* colours)
{
    const int64_t most = platform::LargestKeyColours(QSize(picture.Width(), picture.Height()), heldBeside);
    int64_t counted = 0;
    int bits = 0;
    {
        // Seconds for a picture of tens of millions of pixels: shown, with
        // Cancel; and so is finding how far its colours are merged, a count
        // for each step tried.
        platform::LongWork work("Counting the Colours", this);
        work.Step(QString("Counting the colours of %1 x %2 pixels").arg(picture.Width()).arg(picture.Height()));
        counted = platform::CountColours(picture, most);
        if (counted > most) {
            work.Step(QString("Finding how far the colours of %1 x %2 pixels are merged")
                          .arg(picture.Width())
                          .arg(picture.Height()));
            bits = platform::ColourBitsToMerge(picture, most);
        }
    }
    if (colours)
        *colours = std::min(counted, most);
    if (counted <= most)
        return 0;
    const QString why = QString("The picture %1 has more than %2 colours: at %3 x %4 pixels, a key of more "
                                "colours needs more memory than a chart may take.")
                            .arg(name)
                            .arg(QLocale().toString(qlonglong(most)))
                            .arg(picture.Width())
                            .arg(picture.Height());
    const QString merge = QString("neighbouring colours merged (red, green and blue in steps of %1)").arg(1 << bits);
    if (!asking.isEmpty()) {
        if (platform::MessageBox(why + "\n\n" + asking + " with " + merge + "?", "Too Many Colours",
                                 platform::MB_OKCANCEL | platform::MB_ICONWARNING) != platform::IDOK)
            return -1;
    } else {
        platform::MessageBox(why + "\n\nIt is kept with " + merge + ".", "Too Many Colours",
                             platform::MB_OK | platform::MB_ICONWARNING);
    }
    // A stop leaves the picture half merged: the chart's own picture is
    // merged to its end unless the command that changes it puts it back.
    std::optional<platform::UncancellableWork> whole;
    if (&picture == &ChartPicture() && !chartChange_)
        whole.emplace();
    platform::LongWork work("Merging the Colours", this);
    work.Step(QString("Merging the colours of %1 x %2 pixels").arg(picture.Width()).arg(picture.Height()));
    platform::MergeColours(picture, bits);
    return bits;
}

bool TPlanForm::OpenChartImage()
{
    platform::BusyCursor busy;
    replacingChart_ = true;
    // A save of the picture and its project that was cut short is finished
    // (or undone) first, so the two are read as they were saved together.
    platform::RecoverInterruptedSaves(QFileInfo(OpenChartImageFileName).absolutePath());
    // A text project opens the picture of its name beside it: the last of
    // these that exists.
    const bool textProject = QFileInfo(OpenChartImageFileName).suffix().toLower() == "bs";
    if (textProject)
        for (const char* ext : {".emf", ".jpeg", ".png", ".gif", ".jpg", ".bmp"})
            if (QFileInfo(WithExtension(OpenChartImageFileName, ext)).isFile())
                OpenChartImageFileName = WithExtension(OpenChartImageFileName, ext);
    const QString extension = "." + QFileInfo(OpenChartImageFileName).suffix().toLower();
    if (!textProject && !platform::IsPictureExtension(extension)) {
        // Going on would rename the chart shown after a file that was never read.
        platform::MessageBox("Sorry, " + platform::ShownName(QFileInfo(OpenChartImageFileName).fileName()) +
                                 " is not a kind of picture the program can open.",
                             "Error", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // A picture or a project file that cannot be read leaves the chart as it was.
    platform::Bitmap picture;
    const bool newPicture = platform::IsPictureExtension(extension);
    if (newPicture && !LoadChartPicture(OpenChartImageFileName, picture))
        return false;
    std::optional<StagedProject> project;
    const QSize chartSize = newPicture ? QSize(picture.Width(), picture.Height())
                                       : QSize(ChartPicture().Width(), ChartPicture().Height());
    if (!ReadProjectData(platform::Utf8Path(OpenChartImageFileName), newPicture ? &picture : nullptr, chartSize, project,
                         textProject))
        return false;
    if (newPicture) {
        ChartPicture() = std::move(picture);
        ChartPictureBox->PictureChanged();
    }
    ProjectIsBinary = false;
    CheckNewImage = !textProject;

    LoadSymbolToGlyphXRef();
    ResetChartState();
    OverrideComplexity = false;
    const bool projectOpened = project.has_value();
    if (project) {
        ApplyProjectData(std::move(*project));
        // The chart's files were written for it: its project, and its picture
        // when that is what was opened.
        Own(platform::Utf8Path(WithExtension(OpenChartImageFileName, ".bs")), OwnFileRole::TextProject);
        if (extension == ".bmp")
            Own(platform::Utf8Path(OpenChartImageFileName), OwnFileRole::ChartPicture);
    } else {
        // A new picture starts without back stitches: those held before were
        // the previous chart's.
        BackStitches.clear();
    }

    // The chart is named for its own picture before a conversion can run:
    // the conversion names the converted chart and its high-resolution
    // picture from this name, which must not be the previous chart's.
    ChartFileName = platform::Utf8Path(WithExtension(OpenChartImageFileName, ".bmp"));
    // Named in the title before a conversion or the key's messages speak over the window.
    ShowChartNameInTitle();
    ChartModified = ProjectModified = false;
    // A conversion cancelled once is not offered again by the key build.
    const QScopedValueRollback declined(ConversionDeclined, ConvertNewPicture());
    AfterPictureChanged();
    // Only a conversion changes what was opened.
    const bool chartChanged = ChartModified, projectChanged = ProjectModified;
    PageIndexPictureBox->move(ChartPictureBox->x(), ChartPictureBox->y() + ChartPictureBox->height() + 1);
    LayoutChartSheetXRef();
    FormResize();

    BackgroundClick();
    // A project just opened holds no unsaved work, so nothing is asked about
    // it; a picture opened without its project has not been saved as a chart.
    if (projectOpened) {
        ChartModified = chartChanged;
        ProjectModified = projectChanged;
    }
    EnableChartCommands(false);

    CropOffsetX = CropOffsetY = 0;
    LayoutChartSheetXRef();
    // The project's margins may leave too little of this printer's paper or its own PDF paper.
    if (projectOpened)
        CheckPageRoom("Page Margins", true);
    return true;
}

void TPlanForm::PasteChartImageClick()
{
    if (!platform::ClipboardHasBitmap())
        return;
    platform::BusyCursor busy;
    platform::Bitmap pasted;
    // The picture is decoded beside the chart shown until now, its key and
    // its pictures: it comes on top of all the memory account holds. Its
    // size is read from its header first, as soon as the header has come
    // over and again before any of it is decoded: a large one is decoded
    // shrunk for the question, as an opened one is, and whole only when the
    // user keeps it whole and it fits.
    const int64_t left = platform::PictureMemoryBudget - platform::MemoryHeld();
    const auto shrunkSize = [](QSize size) {
        return size.width() > 1000 || size.height() > 1000 ? ShrunkPictureSize(size.width(), size.height()) : size;
    };
    const auto noRoom = [&](QSize size) {
        const QSize shrunk = shrunkSize(size);
        if (platform::PictureBytes(shrunk) <= left)
            return QString();
        return QString("The picture on the clipboard is %1 x %2 pixels: here it needs %3 MB, more memory than "
                       "the chart's pictures leave (%4 MB).")
            .arg(size.width())
            .arg(size.height())
            .arg(platform::PictureBytes(shrunk) >> 20)
            .arg(std::max<int64_t>(left, 0) >> 20);
    };
    const platform::ClipboardPicture offered(noRoom);
    // Gone, or its read stopped by the user as it came over.
    if (!offered.Offered())
        return;
    // A failed paste leaves the chart as it was.
    auto refuse = [](const QString& why) {
        platform::SetBusy(false);
        platform::ShowMessage(why.isEmpty() ? QString("Error during Paste Operation")
                                            : "Error during Paste Operation\n\n" + why);
        return false;
    };
    QSize size;
    try {
        size = offered.Size();
        const QSize shrunk = shrunkSize(size);
        if (const QString refused = noRoom(size); !refused.isEmpty()) {
            refuse(refused);
            return;
        }
        offered.Decode(pasted, shrunk == size ? QSize() : shrunk);
    } catch (const platform::PictureError& e) {
        refuse(platform::ErrorText(e));
        return;
    }
    if (pasted.Empty()) {
        refuse(QString());
        return;
    }
    // The chart's unsaved work is asked about only now that the picture is
    // known to be taken: one refused leaves the chart without a question.
    platform::SetBusy(false);
    if (!SaveChangesFirst())
        return;
    replacingChart_ = true;
    platform::SetBusy(true);
    const bool reduced = QSize(pasted.Width(), pasted.Height()) != size;
    // A pasted picture is offered shrunk as an opened one is, and kept
    // within the same budget.
    if (!SettleNewPicture("from the clipboard", pasted, size, reduced, [&](QSize at) {
            try {
                offered.Decode(pasted, at);
                return true;
            } catch (const platform::PictureError& e) {
                return refuse(platform::ErrorText(e));
            }
        }))
        return;
    ChartPicture() = std::move(pasted);
    ChartPictureBox->PictureChanged();
    ResetChartState();

    PageIndexPictureBox->move(ChartPictureBox->x(), ChartPictureBox->y() + ChartPictureBox->height() + 1);
    OverrideComplexity = false;
    LayoutChartSheetXRef();
    FormResize();
    setWindowTitle("Pasted Picture");
    ChartFileName = "Pasted Picture.bmp";

    LoadSymbolToGlyphXRef();
    CheckNewImage = true;
    BackStitches.clear();
    AfterPictureChanged();
    ProjectModified = false;
    EnableChartCommands(true);
    CropOffsetX = CropOffsetY = 0;
}

bool TPlanForm::TakeClipboardPicture(const QString& failure, platform::Bitmap& picture, int copies,
                                     LargePictureUse use)
{
    const platform::BusyCursor busy;
    // The chart keeps its picture and its page index beside the new one,
    // which is decoded whole only where it fits beside them.
    // What the account holds now (the chart, its key, the picture this one
    // replaces and every other picture), and never less than the chart and
    // the copy a window makes of it.
    const platform::Bitmap& chart = ChartPicture();
    const int64_t held =
        std::max(platform::MemoryHeld(), 2 * platform::PictureBytes(QSize(chart.Width(), chart.Height())));
    const int64_t left = platform::PictureMemoryBudget - held;
    // A large picture is decoded shrunk for the question, and whole only
    // when the user keeps it whole and it fits: what it takes at least.
    const auto shrunkSize = [](QSize size) {
        return size.width() > 1000 || size.height() > 1000 ? ShrunkPictureSize(size.width(), size.height()) : size;
    };
    const auto noRoom = [&](QSize size) {
        const QSize shrunk = shrunkSize(size);
        if (platform::PictureBytes(shrunk) * copies <= left)
            return QString();
        return QString("The picture on the clipboard needs more memory than the chart's pictures leave "
                       "(%1 MB), even at %2 x %3 pixels.")
            .arg(std::max<int64_t>(left, 0) >> 20)
            .arg(shrunk.width())
            .arg(shrunk.height());
    };
    // Its size is read from its header and counted as soon as the header
    // has come, before the rest is read, and again before any of it is
    // decoded.
    const platform::ClipboardPicture offered(noRoom);
    if (!offered.Offered())
        return false;
    auto refuse = [&failure, &picture](const QString& why) {
        picture = platform::Bitmap();
        platform::SetBusy(false);
        platform::ShowMessage(why.isEmpty() ? failure : failure + "\n\n" + why);
        return false;
    };
    QSize size;
    try {
        size = offered.Size();
        const QSize shrunk = shrunkSize(size);
        if (const QString refused = noRoom(size); !refused.isEmpty())
            return refuse(refused);
        offered.Decode(picture, shrunk == size ? QSize() : shrunk);
    } catch (const platform::PictureError& e) {
        return refuse(platform::ErrorText(e));
    }
    if (picture.Empty())
        return refuse(QString());
    platform::SetBusy(false);
    const bool reduced = QSize(picture.Width(), picture.Height()) != size;
    const int64_t budgeted = std::min(platform::LargestFullSizeChartPixels, left / (4 * int64_t(copies)));
    // Nor more than the process's own limit leaves beside all it holds: the
    // picture it replaces is let go only once this one is read.
    const int64_t given = PixelsTheSystemGives(0, 4);
    const int64_t largestWhole = std::min(budgeted, given);
    if (!SettlePictureSize(
            "from the clipboard", picture, size, reduced,
            [&](QSize at) {
                try {
                    offered.Decode(picture, at);
                    return true;
                } catch (const platform::PictureError& e) {
                    return refuse(platform::ErrorText(e));
                }
            },
            largestWhole, use, std::nullopt, given < budgeted)) {
        picture = platform::Bitmap();
        return false;
    }
    return true;
}

bool TPlanForm::LoadPictureBeside(const QString& fileName, platform::Bitmap& picture, int copies,
                                  int64_t replacedBytes, const std::function<QString()>& letReplacedGo)
{
    const QString name = platform::ShownName(QFileInfo(fileName).fileName());
    // Where the picture it replaces was let go for its room, the message says so.
    QString letGo;
    auto cannotOpen = [&name, &letGo](const platform::PictureError& e) {
        platform::MessageBox("Sorry, the picture " + name + " could not be opened.\n\n" +
                                 platform::ErrorText(e) + (letGo.isEmpty() ? QString() : "\n\n" + letGo.trimmed()),
                             "Error", platform::MB_OK | platform::MB_ICONERROR);
    };
    // What the account holds now (the chart, its key, the picture this one
    // replaces and every other picture), and never less than the chart and
    // the copy a window makes of it.
    const platform::Bitmap& chart = ChartPicture();
    const int64_t held =
        std::max(platform::MemoryHeld(), 2 * platform::PictureBytes(QSize(chart.Width(), chart.Height())));
    const int64_t left = platform::PictureMemoryBudget - held;
    // Kept whole, the picture is counted against the room the picture it
    // replaces leaves once let go; that one goes only where the new one does
    // not fit beside it.
    const auto mostPixels = [copies](int64_t room) {
        return std::clamp<int64_t>(room / (4 * int64_t(copies)), 0, platform::LargestFullSizeChartPixels);
    };
    // Nor more than the process's own limit leaves for the picture read,
    // beside all it holds and with the picture it replaces let go.
    const int64_t given = PixelsTheSystemGives(replacedBytes, 4);
    const bool bySystem = given < mostPixels(left + replacedBytes);
    const int64_t beside = std::min(mostPixels(left), PixelsTheSystemGives(0, 4)),
                  largestWhole = std::min(mostPixels(left + replacedBytes), given);
    QSize size, shrunk;
    // Millions of pixels take seconds to decode: in a window with Cancel.
    const auto readWhole = [&](QSize at = QSize()) {
        const QSize read = at.isValid() ? at : size;
        if (int64_t(read.width()) * read.height() > beside && letReplacedGo)
            letGo = letReplacedGo();
        bool whole = true;
        LoadWholeUnderWork(this, picture, fileName, 0xFFFFFF, size, whole, nullptr, at);
    };
    std::optional<bool> shrinkAnswer;
    try {
        size = platform::PictureFileSize(fileName);
        if (size.width() > 1000 || size.height() > 1000)
            shrunk = ShrunkPictureSize(size.width(), size.height());
        if (platform::PictureBytes(shrunk.isValid() ? shrunk : size) * copies > left) {
            platform::MessageBox(QString("The picture %1 needs more memory than the chart, its key and its pictures leave (%2 MB), "
                                         "even at %3 x %4 pixels.")
                                     .arg(name)
                                     .arg(std::max<int64_t>(left, 0) >> 20)
                                     .arg((shrunk.isValid() ? shrunk : size).width())
                                     .arg((shrunk.isValid() ? shrunk : size).height()),
                                 "Large Image Loaded", platform::MB_OK | platform::MB_ICONWARNING);
            return false;
        }
        if (DecodedWhileAsked(fileName, size, shrunk)) {
            PictureOnTheWay coming(fileName, 0xFFFFFF, shrunk);
            shrinkAnswer = AskToShrink(size, [&coming] { return coming.Arrived(); }, LargePictureUse::HighResolution);
            if (!shrinkAnswer) {
                coming.Abandon();
                return false;
            }
            platform::BusyCursor busy;
            if (!*shrinkAnswer && int64_t(size.width()) * size.height() <= largestWhole) {
                // Kept at its full size: the shrunk picture is not waited for.
                coming.Abandon();
                readWhole();
            } else {
                coming.Take(picture);
            }
        } else {
            picture.LoadFromFile(fileName, 0xFFFFFF, shrunk);
        }
    } catch (const platform::PictureError& e) {
        cannotOpen(e);
        return false;
    }
    const bool reduced = shrunk.isValid() && picture.Width() == shrunk.width() && picture.Height() == shrunk.height();
    return SettlePictureSize(
        name, picture, reduced ? size : QSize(picture.Width(), picture.Height()), reduced,
        [&](QSize at) {
            try {
                readWhole(at);
                return true;
            } catch (const platform::PictureError& e) {
                cannotOpen(e);
                return false;
            }
        },
        largestWhole, LargePictureUse::HighResolution, shrinkAnswer, bySystem);
}

void TPlanForm::EnableChartCommands(bool pasted)
{
    for (QWidget* w : std::initializer_list<QWidget*>{PrintPagesCaption, PageCountLabel, SymbolsPerPageLabel,
                                                      PageNumber, UseAnchor, PrintColour})
        w->setEnabled(true);
    if (!pasted)
        CopyPlanSheetXRef1->setEnabled(true);
    PrintWholeChartDocument1->setEnabled(true);
    SavePDFFile1->setEnabled(true);
    SetPageMargins1->setEnabled(true);
    CropImage1->setEnabled(true);
    ChangeChartImageSize1->setEnabled(true);
    ColourReduction1->setEnabled(true);
    MergeSubstituteColours1->setEnabled(true);
    OpenFabricPicture1->setEnabled(true);
    BackStitch1->setEnabled(true);
    // The menus check again as they open.
    for (QAction* item : {ImageEditor1, SaveChartImageAsItem, SaveProjectFile1})
        item->setEnabled(HasChart());
    GrowToChart(true);
}

void TPlanForm::EditMenuPopup()
{
    const bool clipboard = platform::ClipboardHasBitmap();
    PasteChartImageItem->setEnabled(clipboard);
    ChartPopupPasteItem->setEnabled(clipboard);
    // Whichever command made the chart.
    ImageEditor1->setEnabled(HasChart());
    CopyChartImageItem->setEnabled(HasChart());
}

void TPlanForm::CopyChartImageClick()
{
    if (ChartPicture().Empty() || !platform::ClipboardSetBitmap(ChartPicture()))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TPlanForm::Exit1Click()
{
    close();
}

void TPlanForm::PrintSetup1Click()
{
    const bool setUp = platform::Dialogs().PrinterSetup();
    AfterLayoutChanged();
    if (setUp) {
        // Another paper may leave too little room within the margins, or
        // pages of the chosen chart count too small to read.
        CheckPageRoom("Print Setup", false);
    }
}
