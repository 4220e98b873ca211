// The main window's project files: the chart picture with its text project
// file, the binary project file, opening either, and the save prompt of
// closing the window.
#include "app/ChartSettings.h"
#include "app/CountChoice.h"
#include "app/StitchForm.h"
#include "app/UsedThreadKey.h"
#include "common/FileBounds.h"
#include "document/PaperSize.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Article.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/FileIdentity.h"
#include "platform/FileNameRules.h"
#include "platform/FormControls.h"
#include "platform/IniFile.h"
#include "platform/InputFile.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include "platform/SaveName.h"
#include "platform/TextLines.h"
#include "project/BinaryProjectReader.h"
#include "project/EditorLines.h"
#include "project/FileNames.h"
#include "project/OpenDialogue.h"
#include "project/OpenImageDialogue.h"
#include "project/ProjectFormatError.h"
#include "project/TextProjectReader.h"
#include "threads/RangeRegistry.h"
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>
#include <cerrno>
#include <string_view>

using forms::SelectIndex;

namespace {

const QString ProjectFilter = "Project Files (Binary)|*.bsb|Project Files (Text)|*.bs";

QString Q(const std::string& path)
{
    return platform::QPath(path);
}

bool Exists(const std::string& path)
{
    return QFileInfo(Q(path)).isFile();
}

// Whether anything is found under the name: a file a project names that is
// no regular file is reported when it is read, not passed over as missing.
bool Found(const std::string& path)
{
    return platform::PathExists(Q(path));
}

void ErrorBox(const QString& text)
{
    platform::MessageBox(text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

// The "Error" box of the binary project files (OK and Cancel, the answer unused).
void ProjectErrorBox(const QString& text)
{
    platform::MessageBox(text, "Error", platform::MB_OKCANCEL | platform::MB_ICONERROR);
}

// A binary project keeps the definition's texts in fields of fixed length. A
// longer text (from a text project) is saved shortened only when the user
// agrees; the chart keeps it whole.
bool AgreeToShortenedTexts(const printout& p)
{
    const std::pair<const char*, const std::string*> texts[] = {
        {"Title", &p.Title},
        {"Image Copyright", &p.ImageCopyright},
        {"Chart Copyright", &p.ChartCopyright},
        {"Title Font", &p.TitleFont},
        {"Image Copyright Font", &p.ImageFont},
        {"Chart Copyright Font", &p.ChartCopyrightFont},
        {"Chart Font", &p.ChartFont}};
    QString longer;
    for (const auto& [name, text] : texts)
        if (text->size() > size_t(PrintoutTextLength))
            longer += QString("\n%1 (%2 characters)").arg(name).arg(platform::TextFromStored(*text).size());
    if (longer.isEmpty())
        return true;
    return platform::MessageBox("A binary project file keeps at most " + QString::number(PrintoutTextLength) +
                                    " characters of each of these texts, fewer outside the Western (Windows-1252) "
                                    "character set:\n" + longer +
                                    "\n\nSave the project with them shortened? A text project file (.bs) keeps "
                                    "them whole.",
                                "Confirm", platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
}

// What a save of a chart under a name writes: the picture, its text
// project, the binary project and the high-resolution pictures.
const std::pair<const char*, OwnFileRole> SavedFileSuffixes[] = {{".bmp", OwnFileRole::ChartPicture},
                                                                 {".bs", OwnFileRole::TextProject},
                                                                 {".bsb", OwnFileRole::BinaryProject},
                                                                 {" High Res.bmp", OwnFileRole::HighResPicture},
                                                                 {"high res image.bmp", OwnFileRole::HighResPicture}};

// `path` with the extension `ext`: kept as it is when it has that extension
// in any capitals (the dialog asked about that very file), else changed.
std::string WithOwnExt(const std::string& path, const char* ext)
{
    return LowerCaseExt(path) == ext ? path : ChangeFileExt(path, ext);
}

using platform::SamePath;

// Selects the entry whose text is exactly `text`, or none; runs no handler.
void SelectExactText(QComboBox* list, const std::string& text)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(list->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// What a file the program opens as a project is, in its messages.
constexpr const char* ProjectFileKind = "Ostravellinor Chart Creator Project File";

bool IsHighResPicture(const std::string& ext)
{
    return ext == ".bmp" || ext == ".jpg" || ext == ".jpeg" || ext == ".emf" || ext == ".gif" || ext == ".png";
}

// Counts a picture a project names against what the chart's pictures may
// still take, before it is decoded: what decoding it costs (a progressive
// JPEG's coefficients, the pictures a metafile holds) must fit, and the
// picture made stays. Throws PictureError when it does not fit or has no size.
// `counted` gathers what the project's pictures counted so far will hold,
// none of them decoded yet: the message tells them apart from what is held.
void ChargePicture(const std::string& file, int64_t& budgetLeft, int64_t& counted)
{
    const QSize size = platform::PictureFileSize(Q(file));
    const int64_t decoding = std::max(platform::PictureDecodingBytes(Q(file)), platform::PictureBytes(size));
    if (decoding > budgetLeft) {
        const QString beside =
            counted > 0 ? QString("left beside the pictures and key held now and the %1 MB the project's pictures "
                                  "before it will take")
                              .arg(counted >> 20)
                        : QString("left beside the pictures and key held now");
        throw platform::PictureError(QString("The picture file %1 is %2 x %3 pixels: with the chart and the "
                                             "project's other pictures it needs more memory than a chart's "
                                             "pictures may take (%4 MB). Decoding it takes %5 MB, and %6 MB is "
                                             "%7.")
                                         .arg(platform::ShownName(Q(file)))
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(platform::PictureMemoryBudget >> 20)
                                         .arg(decoding >> 20)
                                         .arg(std::max<int64_t>(budgetLeft, 0) >> 20)
                                         .arg(beside)
                                         .toStdString());
    }
    budgetLeft -= platform::PictureBytes(size);
    counted += platform::PictureBytes(size);
}

// Whether two files hold the same bytes, read a bounded chunk at a time (a
// chart's picture is hundreds of megabytes).
bool SameFileBytes(const std::string& a, const std::string& b)
{
    platform::InputFile first(Q(a)), second(Q(b));
    if (!first.IsOpen() || !second.IsOpen() || first.Size() != second.Size())
        return false;
    constexpr qint64 Chunk = 1 << 20;
    for (;;) {
        const QByteArray x = first.File().read(Chunk), y = second.File().read(Chunk);
        if (x != y)
            return false;
        if (x.isEmpty())
            return first.File().atEnd() && second.File().atEnd();
    }
}

// The file of a picture named by a project file: none when the file is
// missing or its extension is not one of the list (Windows metafiles are
// listed only for the fabric picture). A bare name is the picture beside the
// project, where the close prompt writes a pasted picture's high-resolution
// picture.
std::string NamedPictureFile(const std::string& path, const std::string& projectPath, bool metafileListed)
{
    const std::string ext = LowerCaseExt(path);
    if (!IsHighResPicture(ext) && !(metafileListed && ext == ".wmf"))
        return {};
    const std::string beside = projectPath.substr(0, projectPath.size() - ExtractFileName(projectPath).size()) + path;
    // A path written where letter case is not told apart finds the one file it names.
    const std::string found = ExtractFileName(path) == path && Found(beside) ? beside : platform::FoundPath(path);
    return Found(found) ? found : std::string();
}

// Passes a file's bytes on while files are written together, and reports
// how far the writing of them all is: `made` of `total` bytes. Inside long
// work, Cancel raises there, and nothing of the save replaces anything.
class ReportingSink : public platform::FileSink {
public:
    ReportingSink(platform::FileSink& sink, int64_t& made, int64_t total) : sink_(sink), made_(made), total_(total) {}
    bool Write(const char* data, qint64 size) override
    {
        const bool written = sink_.Write(data, size);
        made_ += size;
        if (made_ >= reportAt_) {
            reportAt_ = made_ + (int64_t(1) << 16);
            platform::ReportProgress(std::min(made_, total_), total_);
        }
        return written;
    }

private:
    platform::FileSink& sink_;
    int64_t& made_;
    int64_t total_;
    int64_t reportAt_ = 0;
};

// The files' writers made to report how far they are; `total` is about the
// bytes they will write, all of them.
void ReportWriting(std::vector<platform::FileContents>& files, int64_t total)
{
    const auto made = std::make_shared<int64_t>(0);
    for (platform::FileContents& f : files)
        f.Write = [write = std::move(f.Write), made, total](platform::FileSink& sink) {
            ReportingSink reporting(sink, *made, std::max<int64_t>(total, 1));
            write(reporting);
        };
}

// About the bytes of a picture written as a 24-bit bitmap.
int64_t BmpBytes(const platform::Bitmap& picture)
{
    return picture.Empty() ? 0 : 54 + int64_t((picture.Width() * 3 + 3) / 4 * 4) * picture.Height();
}

} // namespace

void TPlanForm::InstallProjectCommands()
{
    OpenProjectFileItem->setEnabled(true);
    SaveChartImageAsItem->setShortcut(QKeySequence("Ctrl+A"));
    SaveChartImageAsItem->setStatusTip("Save the picture");
    SaveProjectData1->setVisible(false);
    ConnectChartCommand(OpenProjectFileItem, &TPlanForm::OpenProjectFileClick);
    connect(SaveChartImageAsItem, &QAction::triggered, this, &TPlanForm::SaveChartImageAsClick);
    connect(SaveProjectData1, &QAction::triggered, this, &TPlanForm::SaveProjectDataClick);
    connect(SaveProjectFile1, &QAction::triggered, this, &TPlanForm::SaveBinaryProjectClick);
}

// ---- Opening

void TPlanForm::OpenProjectFileClick()
{
    if (!SaveChangesFirst())
        return;
    QString chosen;
    if (SystemDialogues) {
        platform::FileDialogOptions options;
        options.Caption = "Open Project File";
        options.DefaultExt = "bs";
        options.Filter = ProjectFilter;
        if (!platform::Dialogs().OpenFile(options, chosen))
            return;
    } else if (!TOpenDialogueForm::Execute(this, "Open Project File", ProjectFilter, QString(), chosen)) {
        return;
    }
    const std::string path = platform::Utf8Path(chosen);
    const std::string ext = LowerCaseExt(path);
    if (ext == ".bs") {
        const bool wasBinary = ProjectIsBinary, wasNew = CheckNewImage;
        const QString wasOpened = OpenChartImageFileName;
        ProjectIsBinary = false;
        CheckNewImage = false;
        OpenChartImageFileName = chosen;
        // A project not opened leaves the chart, how it is saved and where
        // its picture came from as they were.
        if (!OpenChartImage()) {
            ProjectIsBinary = wasBinary;
            CheckNewImage = wasNew;
            OpenChartImageFileName = wasOpened;
        }
    } else if (ext == ".bsb") {
        const bool wasBinary = ProjectIsBinary, wasNew = CheckNewImage;
        ProjectIsBinary = true;
        CheckNewImage = false;
        // A file that cannot be read leaves the chart, and how it is saved, as they were.
        if (!ReadBinaryProject(path)) {
            ProjectIsBinary = wasBinary;
            CheckNewImage = wasNew;
        }
    }
}

bool TPlanForm::OpenImageWithOwnDialogue()
{
    TOpenImageDialogueForm dialogue(this);
    dialogue.setWindowTitle(OpenChartImageDialog.Caption);
    dialogue.SetFilter(OpenChartImageDialog.Filter);
    dialogue.UserSelectsFabricColour = UserSelectsFabricColour;
    dialogue.SelectedFabric = Catalogue.SelectedFabric;
    dialogue.ColourSpace = ConversionSettings.ColourSpace;
    dialogue.RangeThreads = Catalogue.RangeThreads;
    dialogue.ShowFabricAndRange();
    if (platform::ShowModal(dialogue) != platform::mrOk || !QFileInfo(dialogue.SelectedFile()).isFile())
        return false;
    OpenChartImageFileName = dialogue.SelectedFile();
    UserSelectsFabricColour = dialogue.UserSelectsFabricColour;
    Catalogue.SelectedFabric = dialogue.SelectedFabric;
    if (dialogue.CurrentRange != Catalogue.CurrentRange) {
        Catalogue.CurrentRange = dialogue.CurrentRange;
        try {
            platform::IniFile ini(platform::SettingsFilePath());
            ChartSettings::WriteCurrentRange(ini, dialogue.CurrentRange);
        } catch (const platform::IniWriteError& e) {
            ErrorBox(platform::ErrorText(e));
        }
        LoadThreadRange();
    }
    return true;
}

bool TPlanForm::ReadProjectData(const std::string& chartPath, const platform::Bitmap* chartRead, QSize chartSize,
                                std::optional<StagedProject>& staged, bool opened)
{
    staged.reset();
    const std::string projectPath = ChangeFileExt(chartPath, ".bs");
    if (!Found(projectPath))
        return true;

    // The whole file and the pictures it names are read before anything of
    // the chart changes: a damaged file changes nothing.
    StagedProject read;
    try {
        platform::TextLines text;
        text.LoadFromFile(Q(projectPath), text_bounds::Project);
        // Every project the program writes has lines: an empty file is no
        // project, and taking it as one would reset the chart's settings.
        // Nor is a note of the user's that happens to share the picture's
        // name: taken for the project, it would make the picture the chart's
        // own file, which the next save replaces. Beside a picture, only a
        // file that begins as the program writes them is its project; a file
        // the user chose as a project may be one written by hand.
        if (!(opened ? ReadsAsTextProject(text.Lines) : BeginsAsWrittenTextProject(text.Lines))) {
            if (!opened)
                return true;
            throw std::runtime_error(
                std::all_of(text.Lines.begin(), text.Lines.end(),
                            [](const std::string& l) { return l.find_first_not_of(" \t") == std::string::npos; })
                    ? "The file is empty."
                    : "It is not a project file.");
        }
        // A file cut short (a copy or download broken off) could pass for a
        // project of fewer settings: the user decides whether the part that
        // was read is worth opening. Not opening it leaves a project chosen
        // unopened, and a picture opened beside it a photograph.
        const bool incomplete = TrimIncompleteTextProject(Q(projectPath), text.Lines);
        read.File = ReadTextProjectLines(text.Lines);
        if (incomplete && platform::MessageBox("The project file " + platform::ShownName(QFileInfo(Q(projectPath)).fileName()) +
                                                   " is incomplete: its file ends before the project's last line.\n\n"
                                                   "Open the part that was read?",
                                               "Incomplete Project",
                                               platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
            return !opened;
        const TextProjectFile& file = read.File;
        // The project's pictures come on top of all the memory account holds
        // while they are read (the chart shown until now, its key and its
        // pictures, and the chart picture just read), and stay beside the
        // new chart held twice, as the chart and as its page index.
        int64_t budgetLeft = platform::PictureMemoryBudget -
                             std::max(platform::MemoryHeld(), 2 * platform::PictureBytes(chartSize));
        const std::string highRes = file.Original ? NamedPictureFile(file.Original->FileName, projectPath, false) : "";
        const std::string mockup =
            file.MockupBackgroundPicture ? NamedPictureFile(*file.MockupBackgroundPicture, projectPath, true) : "";
        // Of several editor pictures, the last whose file exists is the one kept.
        std::vector<std::string> basePaths;
        for (const std::string& path : file.EditorBaseImagePaths)
            basePaths.push_back(platform::FoundPath(path));
        const auto base = std::find_if(basePaths.rbegin(), basePaths.rend(), Found);
        // A chart saved with the editor's picture unchanged writes the chart
        // picture twice: that picture is shared, read and held once, as the
        // binary project holds it, so that whatever chart the program saves
        // opens again. A chart picture shrunk as it was opened is not the
        // file's picture.
        const bool baseIsChart = base != basePaths.rend() && chartRead && SameFileBytes(*base, chartPath) &&
                                 QSize(chartRead->Width(), chartRead->Height()) == platform::PictureFileSize(Q(*base));
        const std::string editorBase = base != basePaths.rend() && !baseIsChart ? *base : "";
        // Every picture is counted before any is decoded: a project whose
        // pictures do not fit together is refused before one of them is read.
        int64_t counted = 0;
        for (const std::string* picture : {&highRes, &mockup, &editorBase})
            if (!picture->empty())
                ChargePicture(*picture, budgetLeft, counted);
        struct Named {
            const std::string& File;
            platform::Bitmap& Picture;
            platform::PictureBreak Broken;
            bool Whole = true;
        };
        std::vector<Named> pictures;
        for (auto [file, picture] : {std::pair{&highRes, &read.HighRes}, std::pair{&mockup, &read.Mockup},
                                     std::pair{&editorBase, &read.EditorBase}})
            if (!file->empty())
                pictures.push_back({*file, *picture, {}, true});
        if (!pictures.empty()) {
            // Pictures of millions of pixels take seconds to read: in a window
            // naming the project, its bar measured by their pixels, with
            // Cancel, which leaves the window as it was (nothing of the file
            // is taken before it is read whole). A picture cut short is asked
            // about once the window is gone.
            platform::LongWork work("Open Project File", this);
            work.Step("Reading " + platform::ShownName(QFileInfo(Q(projectPath)).fileName()));
            const auto pixels = [](const std::string& file) {
                const QSize size = platform::PictureFileSize(Q(file));
                return std::max<int64_t>(1, int64_t(size.width()) * size.height());
            };
            int64_t total = 0, done = 0;
            for (const Named& named : pictures)
                total += pixels(named.File);
            for (Named& named : pictures) {
                const int64_t own = pixels(named.File);
                const platform::ProgressShare share(double(done) / double(total), double(done + own) / double(total));
                named.Whole = named.Picture.LoadFromFile(Q(named.File), 0xFFFFFF, QSize(), &named.Broken);
                done += own;
            }
        }
        for (const Named& named : pictures)
            if (!named.Whole &&
                platform::MessageBox(platform::PartReadQuestion(platform::ShownName(QFileInfo(Q(named.File)).fileName()),
                                                                named.Broken),
                                     named.Broken.Damaged ? "Damaged Picture" : "Incomplete Picture",
                                     platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
                return false;
        read.HighResLoaded = !highRes.empty();
        read.MockupLoaded = !mockup.empty();
        if (baseIsChart)
            read.EditorBase = *chartRead;
        read.EditorBaseLoaded = base != basePaths.rend();
    } catch (const platform::WorkCancelled&) {
        return false;
    } catch (const std::runtime_error& e) {
        ErrorBox("Sorry, unable to read the project file " + Q(projectPath) + ".\n\n" +
                 platform::ErrorText(e));
        return false;
    }
    staged = std::move(read);
    return true;
}

void TPlanForm::ApplyProjectData(StagedProject&& staged)
{
    const TextProjectFile& file = staged.File;
    // A range switch comes first, so that the chart's own symbols, read
    // after it, are not replaced by the symbol map the switch reloads.
    for (const TextProjectFile::FlossLine& floss : file.Floss) {
        const int32_t i = floss.Index;
        if (i < 0 || i >= int32_t(Catalogue.RangeFiles.size()) || i == Catalogue.CurrentRange)
            continue;
        if (!SameRangeFile(floss.Path, Catalogue.RangeFiles[size_t(i)]))
            continue;
        Catalogue.CurrentRange = i;
        try {
            platform::IniFile ini(platform::SettingsFilePath());
            ChartSettings::WriteCurrentRange(ini, i);
        } catch (const platform::IniWriteError& e) {
            ErrorBox(platform::ErrorText(e));
        }
        LoadThreadRange();
    }
    ApplyTextProject(Chart(), staged);
    // The text project keeps no picture from before the conversion; the
    // high-resolution picture it names was made from that picture (unless
    // the user pasted another), so the chart can still be reverted to it,
    // and converts again from where it lay on it when saved.
    if (OriginalImage.Loaded && OriginalPicture.Empty()) {
        OriginalPicture = HighResPicture;
        OriginalFrame.TakeBack(QSize(OriginalPicture.Width(), OriginalPicture.Height()), file.OriginalFrame);
    }
    if (file.Count) {
        const TextProjectFile::CountLine& c = *file.Count;
        SelectExactText(FabricCountComboBox, c.FabricCountText);
        SelectNearestCount(ChartCountComboBox, c.ChartCountText, "10");
        const QSignalBlocker strands(ThreadNumberComboBox), holes(HolesComboBox), fabric(FabricComboBox),
            stitch(StitchTypeComboBox);
        SelectIndex(ThreadNumberComboBox, c.StrandIndex);
        SelectIndex(HolesComboBox, c.HolesIndex);
        SelectIndex(FabricComboBox, c.FabricTypeIndex);
        SelectIndex(StitchTypeComboBox, c.StitchTypeIndex);
    }

    // The options whose boxes run their handlers when they change.
    if (file.MultiplesofTen)
        MultiplesofTenCheckBox->setChecked(*file.MultiplesofTen);
    if (file.ShowBackground)
        Background->setChecked(*file.ShowBackground);
    if (file.SimpleKey)
        ChooseSimpleKey(*file.SimpleKey);
    if (file.SortMethod)
        SetSortMethodButton(*file.SortMethod);

    ProjectModified = false;
    if (file.Count)
        FinishedSizeChoiceChange();
    ReadStitchingDataFromControls();
}

bool TPlanForm::ReadBinaryProject(const std::string& fileName)
{
    BinaryProject p;
    std::string problem;
    platform::BusyCursor busy;
    BinaryReadResult result;
    try {
        // A project of large pictures takes seconds to read. Cancel leaves
        // the window as it was: nothing of the file is taken before it is read whole.
        platform::LongWork work("Open Project File", this);
        work.Step("Reading " + platform::ShownName(QFileInfo(Q(fileName)).fileName()));
        result = ReadBinaryProjectFile(Q(fileName), p, problem);
    } catch (const platform::WorkCancelled&) {
        return false;
    }
    switch (result) {
    case BinaryReadResult::Read:
        break;
    case BinaryReadResult::CannotOpen:
        ProjectErrorBox(platform::WithWriteFailure("Sorry, unable to read Project File. \n\nPlease check file read "
                                                   "permissions for this file/directory.",
                                                   Q(fileName), QString::fromStdString(problem)));
        return false;
    case BinaryReadResult::NotRegularFile:
        ProjectErrorBox("Sorry, unable to read Project File.\n\n" + platform::NotRegularFileText(Q(fileName)));
        return false;
    case BinaryReadResult::NotAProject:
        ProjectErrorBox("Sorry, unable to read Project File.\n\n" + Q(fileName) + " is not " +
                        platform::WithIndefiniteArticle(ProjectFileKind) +
                        ".\n\nCannot proceed with opening the file.");
        return false;
    case BinaryReadResult::Damaged:
        ProjectErrorBox("Sorry, unable to read Project File.\n\n" + Q(fileName) + " is damaged: " +
                        QString::fromLocal8Bit(problem.c_str()) + ".\n\nCannot proceed with opening the file.");
        return false;
    case BinaryReadResult::TooLarge:
        ProjectErrorBox("Sorry, unable to read Project File.\n\n" + Q(fileName) + "\n" +
                        QString::fromLocal8Bit(problem.c_str()) + "\n\nCannot proceed with opening the file.");
        return false;
    }

    // The chart arrives with its own key: its shortage of symbols is told
    // once the window shows it, not as its options are set.
    replacingChart_ = true;
    ChartArriving = true;
    SymbolShortageToTell = false;
    WarnedSymbolCount = -1;
    TakeBinaryProject(Chart(), p);
    // The chart is named after the file opened, not after the name stored in
    // it, which a copy or a rename leaves behind: the title and every name
    // proposed for a save follow the file the user chose.
    ChartFileName = ChangeFileExt(fileName, ".bmp");
    {
        // The window shows the stored sort method; the refresh below sorts by it.
        const QSignalBlocker quiet(ThreadSortButtons);
        SetSortMethodButton(SortMethod);
    }
    ChartPictureBox->PictureChanged();
    PageIndexPictureBox->Picture = std::move(p.PageIndexPicture);
    PageIndexPictureBox->PictureChanged();
    ChooseSimpleKey(p.SimpleKey);
    MultiplesofTenCheckBox->setChecked(p.MultiplesofTen);
    // Files of old hold no chart count: the window's choice stays.
    if (p.ChartCount != 0)
        SelectNearestCount(ChartCountComboBox, std::to_string(p.ChartCount), "10");
    BinaryProjectFile = fileName;
    BinaryProjectChartName = ChartFileName;
    OwnFiles = {{fileName, OwnFileRole::BinaryProject}};

    PageIndexPictureBox->move(ChartPictureBox->x(), ChartPictureBox->y() + ChartPictureBox->height());
    ChartModified = false;
    // The stored key is the chart's only when it counts the chart: a chart
    // changed outside the program (or damaged) has its key built again,
    // within the key's budget (its colours merged, with a message, when
    // there are more than the budget holds).
    if (!KeyCountsPicture(ChartPicture(), UsedThreads, BackStitches)) {
        BuildUsedThreadList();
        AddBackStitchLengths();
        NumberKeyEntries();
        ShowKeyList();
    }
    // Colours merged for the key are a change the file does not hold.
    const bool keyMerged = ChartModified;
    AfterKeyChanged();
    FormResize();
    ShowStitchingDataInControls();
    setWindowTitle("Project: " + Q(ChangeFileExt(ExtractFileName(ChartFileName), "")));
    HeightLabel->setText(QString::number(ChartPicture().Height()) + " Pixels");
    WidthLabel->setText(QString::number(ChartPicture().Width()) + " Pixels");
    UpdateFinishedSize();
    ChartArriving = false;
    BackgroundClick();
    // A project just opened holds no unsaved work, whatever the flags were
    // when it was written and whatever the refresh above touched, unless
    // its colours were merged for its key.
    ChartModified = keyMerged;
    ProjectModified = false;
    EnableChartCommands(false);
    // The project's margins may leave too little of this printer's paper or its own PDF paper.
    CheckPageRoom("Page Margins", true);
    return true;
}

// ---- Saving in text form

platform::FileDialogOptions TPlanForm::ChartSaveDialog(std::initializer_list<OwnFileRole> roles) const
{
    platform::FileDialogOptions options;
    for (const OwnFile& own : OwnFiles)
        if (std::find(roles.begin(), roles.end(), own.Role) != roles.end())
            options.OwnFiles << Q(own.Path);
    return options;
}

bool TPlanForm::SaveChartImageAsClick()
{
    platform::FileDialogOptions options = ChartSaveDialog({OwnFileRole::ChartPicture});
    options.Caption = "Save As";
    options.Filter = "Bitmaps (*.bmp)|*.bmp";
    options.DefaultExt = "bmp";
    options.MustExist = false;
    options.Companions = [this](const QString& chosen) { return ChartProjectCompanions(chosen, true); };
    QString fileName = Q(ProposedSaveName(".bmp"));
    return platform::Dialogs().SaveFile(options, fileName) &&
           SaveChartProject(platform::Utf8Path(fileName), QStringList{fileName} + ChartProjectCompanions(fileName, true),
                            options.Caption);
}

QStringList TPlanForm::ChartProjectCompanions(const QString& chosen, bool chartPicture) const
{
    const std::string fileName = platform::Utf8Path(chosen);
    const std::string ext = LowerCaseExt(fileName);
    if (ext != ".bmp" && ext != ".bs")
        return {};   // a binary project is one file
    const std::string chartFile = WithOwnExt(fileName, ".bmp");
    const std::string projectFile = WithOwnExt(fileName, ".bs");
    std::vector<std::pair<std::string, OwnFileRole>> written = {{projectFile, OwnFileRole::TextProject}};
    if (chartPicture)
        written.push_back({chartFile, OwnFileRole::ChartPicture});
    const std::string highRes = HighResFileToWrite(chartFile, " High Res.bmp", false);
    if (!highRes.empty())
        written.push_back({highRes, OwnFileRole::HighResPicture});
    if (!Chart().EditorBaseImage.Empty() || !Chart().EditorObjects.Empty())
        written.push_back({EditorBaseImageFileName(projectFile), OwnFileRole::EditorPicture});
    QStringList companions;
    for (const auto& [path, role] : written)
        if (!SamePath(path, fileName) && !OwnsFile(path, role))
            companions << Q(path);
    return companions;
}

bool TPlanForm::OwnsFile(const std::string& path, OwnFileRole role) const
{
    return std::any_of(OwnFiles.begin(), OwnFiles.end(),
                       [&](const OwnFile& own) { return own.Role == role && SamePath(own.Path, path); });
}

void TPlanForm::Own(const std::string& path, OwnFileRole role)
{
    std::erase_if(OwnFiles, [&path](const OwnFile& own) { return SamePath(own.Path, path); });
    OwnFiles.push_back({path, role});
}

std::string TPlanForm::ProposedSaveName(const char* ext) const
{
    // A binary project saves back where it lies while it holds the same chart.
    const bool sameBinary = !BinaryProjectFile.empty() && BinaryProjectChartName == ChartFileName;
    const bool bsb = std::string_view(ext) == ".bsb";
    const std::string own = bsb ? (sameBinary ? BinaryProjectFile : std::string()) : ChangeFileExt(ChartFileName, ext);
    const auto role = std::find_if(std::begin(SavedFileSuffixes), std::end(SavedFileSuffixes),
                                   [ext](const auto& suffix) { return std::string_view(suffix.first) == ext; });
    if (!own.empty() && role != std::end(SavedFileSuffixes) && OwnsFile(own, role->second))
        return own;
    // Every file a save under the name writes is free, or already this chart's file of that kind.
    const auto free = [this](const std::string& stem) {
        return std::none_of(std::begin(SavedFileSuffixes), std::end(SavedFileSuffixes), [&](const auto& suffix) {
            const std::string file = stem + suffix.first;
            return Exists(file) && !OwnsFile(file, suffix.second);
        });
    };
    // A binary project's chart is named after the project file where it lies.
    const std::string stem = ChangeFileExt(ProjectIsBinary && sameBinary ? BinaryProjectFile : ChartFileName, "");
    std::string proposed = stem;
    for (int n = 2; !free(proposed); ++n)
        proposed = stem + " " + std::to_string(n);
    return proposed + ext;
}

QString TPlanForm::ChartFolder() const
{
    const platform::IniFile ini(platform::SettingsFilePath());
    const std::string lastFile = ChartSettings::ReadLastFile(ini);
    // The open dialogue remembers the last file of whatever kind it opened:
    // only a chart (a project or a picture) says where the charts are; a
    // thread range or a library the user took from its own folder does not.
    const QString lastSuffix = QFileInfo(Q(lastFile)).suffix().toLower();
    const bool lastIsChart =
        lastSuffix == "bs" || lastSuffix == "bsb" || platform::IsPictureExtension(lastSuffix);
    const QString lastOpened =
        lastFile == platform::Utf8Path(ini.FileName()) || !lastIsChart ? QString() : Q(lastFile);
    for (const QString& file : {Q(ChartFileName), OpenChartImageFileName, lastOpened}) {
        const QFileInfo info(file);
        if (!file.isEmpty() && info.isAbsolute() && QFileInfo(info.absolutePath()).isDir())
            return info.absolutePath();
    }
    return {};
}

std::string TPlanForm::ProposedHighResName() const
{
    if (OriginalImage.Saved && OwnsFile(OriginalImage.FileName, OwnFileRole::HighResPicture))
        return OriginalImage.FileName;
    // The name the picture carries may be the photograph's or another chart's.
    return ProposedFreeName(ChangeFileExt(ChartFileName, "") + " High Res", ".bmp", OwnFileRole::HighResPicture);
}

std::string TPlanForm::ProposedFreeName(const std::string& stem, const char* ext, OwnFileRole role) const
{
    std::string proposed = stem;
    for (int n = 2; Exists(proposed + ext) && !OwnsFile(proposed + ext, role); ++n)
        proposed = stem + " " + std::to_string(n);
    return proposed + ext;
}

OwnFileRole TPlanForm::RoleWritten(const QString& path, const std::string& chartFile) const
{
    const std::string file = platform::Utf8Path(path);
    if (SamePath(file, chartFile))
        return OwnFileRole::ChartPicture;
    if (LowerCaseExt(file) == ".bs")
        return OwnFileRole::TextProject;
    // The savers name the high-resolution picture they write before writing it.
    return SamePath(file, OriginalImage.FileName) ? OwnFileRole::HighResPicture : OwnFileRole::EditorPicture;
}

bool TPlanForm::ConfirmReplacing(const std::vector<platform::FileContents>& files, const std::string& chartFile,
                                 const QStringList& agreed) const
{
    QStringList others;
    for (const platform::FileContents& f : files) {
        const std::string path = platform::Utf8Path(f.Path);
        if (Exists(path) && !OwnsFile(path, RoleWritten(f.Path, chartFile)) &&
            std::none_of(agreed.begin(), agreed.end(),
                         [&path](const QString& a) { return SamePath(path, platform::Utf8Path(a)); }))
            others << QFileInfo(f.Path).fileName();
    }
    if (others.isEmpty())
        return true;
    // Enter keeps the files, as in the save dialog's own question.
    return platform::MessageBox(platform::ReplaceQuestionText(others), "Confirm Save As",
                                platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) ==
           platform::IDYES;
}

bool TPlanForm::WriteChartFiles(const std::vector<platform::FileContents>& files, const std::string& chartFile)
{
    try {
        platform::WriteFilesTogether(files);
    } catch (const platform::WriteDeclined&) {
        return false;   // the user keeps the files another program changed: nothing more to say
    } catch (const std::runtime_error& e) {
        ErrorBox(platform::ErrorText(e));
        return false;
    }
    for (const platform::FileContents& f : files)
        Own(platform::Utf8Path(f.Path), RoleWritten(f.Path, chartFile));
    return true;
}

std::string TPlanForm::HighResFileToWrite(const std::string& chartFile, const char* suffix,
                                          bool keepPastedName) const
{
    if (!OriginalImage.Loaded || HighResPicture.Empty())
        return {};
    const std::string folder = chartFile.substr(0, chartFile.size() - ExtractFileName(chartFile).size());
    if (keepPastedName && !OriginalImage.Saved && OriginalImage.FileName == "Pasted Picture.bmp")
        return folder + OriginalImage.FileName;
    // A picture not yet saved has no file: the name it carries is the
    // chart's it was made from, or the photograph's, which a save must not
    // replace. One saved for another chart is copied, so that this chart's
    // project does not depend on that chart's files.
    if (OriginalImage.Saved && Exists(OriginalImage.FileName))
        for (const char* own : {" High Res.bmp", "high res image.bmp"})
            if (SamePath(OriginalImage.FileName, ChangeFileExt(chartFile, own)))
                return {};
    return ChangeFileExt(chartFile, suffix);
}

bool TPlanForm::SaveChartProject(const std::string& fileName, const QStringList& agreed, const QString& command)
{
    const std::string chartFile = WithOwnExt(fileName, ".bmp");
    // The high-resolution picture is kept beside the chart, and its project names it.
    const std::string highResFile = HighResFileToWrite(chartFile, " High Res.bmp", false);
    const originalimagefile original = OriginalImage;
    bool written = false;
    try {
        std::vector<platform::FileContents> files = {{Q(chartFile), ChartPicture().BmpContents()}};
        if (!highResFile.empty()) {
            files.push_back({Q(highResFile), HighResPicture.BmpContents()});
            OriginalImage.FileName = highResFile;
            OriginalImage.Saved = true;
        }
        // The picture and its project are one chart: both are replaced or neither.
        for (platform::FileContents& f : TextProjectFiles(Chart(), ProjectChoices(), WithOwnExt(fileName, ".bs")))
            files.push_back(std::move(f));
        if (ConfirmReplacing(files, chartFile, agreed)) {
            // A large chart's pictures take seconds to write. Cancel, like a
            // failed write, leaves the files there were as they were and the
            // chart still to be saved.
            platform::LongWork work(command, this);
            work.Step("Writing " + platform::ShownName(QFileInfo(Q(fileName)).fileName()));
            ReportWriting(files, BmpBytes(ChartPicture()) + (highResFile.empty() ? 0 : BmpBytes(HighResPicture)) +
                                     (int64_t(1) << 16));
            written = WriteChartFiles(files, chartFile);
        }
    } catch (const platform::WorkCancelled&) {
        written = false;
    } catch (const std::runtime_error& e) {
        ErrorBox(platform::ErrorText(e));
    }
    if (!written) {
        OriginalImage = original;
        return false;
    }
    setWindowTitle(platform::LeftToRightTitle(Q(ExtractFileName(chartFile))));
    ChartModified = ProjectModified = false;
    ChartFileName = chartFile;
    CropOffsetX = CropOffsetY = 0;
    return true;
}

void TPlanForm::SaveProjectDataClick()
{
    platform::FileDialogOptions options = ChartSaveDialog({OwnFileRole::TextProject});
    options.Filter = "Back Stitch File|*.bs;*.bmp";
    options.DefaultExt = "bs";
    options.MustExist = false;
    options.Companions = [this](const QString& chosen) { return ChartProjectCompanions(chosen, false); };
    QString fileName = Q(ProposedSaveName(".bs"));
    if (!platform::Dialogs().SaveFile(options, fileName))
        return;
    // Always a ".bs" file: project text written into a picture file would destroy it.
    const std::string projectFile = WithOwnExt(platform::Utf8Path(fileName), ".bs");
    const std::string chartFile = ChangeFileExt(projectFile, ".bmp");
    ProjectIsBinary = false;
    const std::string highResFile = HighResFileToWrite(chartFile, " High Res.bmp", false);
    const originalimagefile original = OriginalImage;
    try {
        std::vector<platform::FileContents> files;
        if (!highResFile.empty()) {
            files.push_back({Q(highResFile), HighResPicture.BmpContents()});
            OriginalImage.FileName = highResFile;
            OriginalImage.Saved = true;
        }
        for (platform::FileContents& f : TextProjectFiles(Chart(), ProjectChoices(), projectFile))
            files.push_back(std::move(f));
        if (!Exists(chartFile))
            files.push_back({Q(chartFile), ChartPicture().BmpContents()});
        if (!ConfirmReplacing(files, chartFile, QStringList{fileName} + ChartProjectCompanions(fileName, false)) ||
            !WriteChartFiles(files, chartFile)) {
            OriginalImage = original;
            return;
        }
    } catch (const std::runtime_error& e) {
        OriginalImage = original;
        ErrorBox(platform::ErrorText(e));
        return;
    }
    if (SamePath(chartFile, ChartFileName))
        ProjectModified = false;
}

// ---- Saving in binary form

bool TPlanForm::SaveBinaryProjectClick()
{
    platform::FileDialogOptions options = ChartSaveDialog({OwnFileRole::BinaryProject, OwnFileRole::TextProject});
    options.Caption = "Save Project File";
    options.DefaultExt = "bsb";
    options.Filter = "Project File (Binary)|*.bsb|Project File (Text)|*.bs";
    options.MustExist = false;
    options.Companions = [this](const QString& chosen) { return ChartProjectCompanions(chosen, true); };
    QString fileName = Q(ProposedSaveName(".bsb"));
    if (!platform::Dialogs().SaveFile(options, fileName))
        return false;
    const std::string chosen = platform::Utf8Path(fileName);
    const std::string ext = LowerCaseExt(chosen);
    if (ext == ".bsb") {
        const bool wasBinary = ProjectIsBinary;
        const std::string oldName = ChartFileName;
        ProjectIsBinary = true;
        ChartFileName = ChangeFileExt(chosen, ".bmp");
        // A file that could not be written leaves the chart's names and change
        // flags as they were, so the work is still offered for saving.
        if (!WriteBinaryProject(chosen)) {
            ProjectIsBinary = wasBinary;
            ChartFileName = oldName;
            return false;
        }
        return true;
    }
    if (ext == ".bs") {
        ProjectIsBinary = false;
        return SaveChartProject(chosen, QStringList{fileName} + ChartProjectCompanions(fileName, true), options.Caption);
    }
    return false;
}

bool TPlanForm::WriteBinaryProject(const std::string& fileName)
{
    if (!AgreeToShortenedTexts(Printout))
        return false;
    ReadStitchingDataFromControls();
    bool written;
    QString reason;
    int error = 0;
    try {
        // Cancel, like a failed write, leaves the file there was as it was
        // and the chart still to be saved.
        platform::BusyCursor busy;
        platform::LongWork work("Save Project File", this);
        work.Step("Writing " + platform::ShownName(QFileInfo(Q(fileName)).fileName()));
        written = WriteChartBinaryProject(Chart(), ProjectChoices(), PageIndexPictureBox->Picture, Q(fileName), &reason,
                                          &error);
    } catch (const platform::WorkCancelled&) {
        return false;
    }
    if (!written && reason == platform::KeptChangedFileReason())
        return false;   // the user keeps the file another program changed
    if (!written) {
        // A disk without room is no matter of permissions: its reason alone is given.
        const bool noRoom = error == ENOSPC || error == EDQUOT;
        ProjectErrorBox(platform::WithWriteFailure(noRoom ? "Sorry, unable to write Project File."
                                                          : "Sorry, unable to write Project File. \n\nPlease check "
                                                            "file write permissions for this file/directory.",
                                                   Q(fileName), reason));
        return false;
    }
    setWindowTitle("Project: " + Q(ChangeFileExt(ExtractFileName(fileName), "")));
    ChartModified = ProjectModified = false;
    // The chart is named after the file written, every dot of its name kept:
    // the saves after it name their files after this one.
    ChartFileName = ChangeFileExt(fileName, ".bmp");
    BinaryProjectFile = fileName;
    BinaryProjectChartName = ChartFileName;
    Own(fileName, OwnFileRole::BinaryProject);
    return true;
}

void TPlanForm::SaveProjectFromImageEditor(const std::function<bool()>& importEditorResult)
{
    if (!importEditorResult())
        return;
    SaveBinaryProjectClick();
}

// ---- The save prompt of closing

void TPlanForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TPlanForm::FormCloseQuery()
{
    return SaveChangesFirst();
}

bool TPlanForm::SaveChangesFirst()
{
    const bool chartToo = ChartModified;
    if (!chartToo && !ProjectModified)
        return true;
    // The question names the file a Yes writes: the binary project the user
    // opened or saved, while it holds this chart, else the chart picture. A
    // chart made from a picture the user opened is named by that picture,
    // whether or not it has a file of its own yet (a Yes without one asks
    // where it goes); a new or pasted chart, which no file is behind, by its
    // title.
    const bool ownBinary = ProjectIsBinary && !BinaryProjectFile.empty() && BinaryProjectChartName == ChartFileName &&
                           OwnsFile(BinaryProjectFile, OwnFileRole::BinaryProject);
    const bool hasFile = ProjectIsBinary ? ownBinary : OwnsFile(ChartFileName, OwnFileRole::ChartPicture);
    const std::string named = ownBinary ? BinaryProjectFile : ChartFileName;
    const bool nameable = hasFile || QFileInfo(Q(named)).isAbsolute();
    const QString title = Printout.Title.empty() ? QString("Untitled") : platform::TextFromStored(Printout.Title);
    const QString question =
        chartToo ? "Save changes to '" + (nameable ? platform::ShownName(Q(ChangeFileExt(named, ""))) : title) + "'?"
                 : "Save changes to " + (nameable ? platform::ShownName(Q(named)) : title) + " Project?";
    const int answer =
        platform::MessageBox(question, "Confirm", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL)
        return false;
    if (answer != platform::IDYES)
        return true;

    // A chart with no file of its own (a photograph, a pasted or a new
    // picture) is saved where the user chooses: never over the picture it
    // was made from, nor over another chart's files.
    bool saved;
    if (ProjectIsBinary)
        saved = ownBinary ? WriteBinaryProject(BinaryProjectFile) : SaveBinaryProjectClick();
    else if (!hasFile)
        saved = SaveChartImageAsClick();
    else
        saved = SaveOwnChartFiles(chartToo);
    // What was saved is asked about no more.
    if (saved) {
        ChartModified = ProjectModified = false;
        ChartSavedFirst();
    }
    return saved;
}

bool TPlanForm::SaveOwnChartFiles(bool chartToo)
{
    const originalimagefile original = OriginalImage;
    bool written = false;
    try {
        std::vector<platform::FileContents> files;
        if (chartToo)
            files.push_back({Q(ChartFileName), ChartPicture().BmpContents()});
        // The high-resolution picture goes beside the chart under a name of
        // its own, never over the chart, another chart or the photograph; the
        // project file is then written too, so that it names the picture.
        const std::string highRes = HighResFileToWrite(ChartFileName, "high res image.bmp", true);
        if (!highRes.empty()) {
            files.push_back({Q(highRes), HighResPicture.BmpContents()});
            OriginalImage.FileName = highRes;
            OriginalImage.Saved = true;
        }
        if (ProjectModified || !highRes.empty())
            for (platform::FileContents& f :
                 TextProjectFiles(Chart(), ProjectChoices(), ChangeFileExt(ChartFileName, ".bs")))
                files.push_back(std::move(f));
        written = ConfirmReplacing(files, ChartFileName, {}) && WriteChartFiles(files, ChartFileName);
    } catch (const std::runtime_error& e) {
        ErrorBox(platform::ErrorText(e));
    }
    if (!written)
        OriginalImage = original;
    return written;
}
