#include "threads/AddThreadRange.h"
#include "common/FileBounds.h"
#include "platform/AnsiField.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/AppFolder.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FormControls.h"
#include "platform/FramedScrollArea.h"
#include "platform/InputFile.h"
#include "platform/NumberBox.h"
#include "platform/Numbers.h"
#include "platform/SaveName.h"
#include "platform/Shell.h"
#include "platform/TextLines.h"
#include "threads/BlendFile.h"
#include "threads/BlendGenerator.h"
#include "threads/FlossRangeFile.h"
#include "threads/SwatchGrid.h"
#include "threads/RangeRegistry.h"
#include "threads/TextHelpers.h"
#include "platform/ErrorText.h"
#include "platform/NameDirection.h"
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <algorithm>

namespace {

using forms::Button;
using forms::Caption;
using forms::Edit;

constexpr int kPanelWidth = 236;
constexpr int kLeftWidth = 390;   // the two swatch pictures side by side

QString SwatchHint(const QString& shortName, const DMCColourData& c)
{
    return " " + shortName + " " + platform::Isolated(platform::TextFromStored(c.Number)) + "  " + platform::TextFromStored(c.Name) +
           "  R:" + QString::number(c.Red) + "  G:" + QString::number(c.Green) + "  B:" + QString::number(c.Blue);
}

// Whether the file at `path` is a blend file this dialog wrote for the range
// file `rangePath` of `threads`, and nobody changed since: generated blends
// only (IsGeneratedBlendFile), in the bytes the dialog writes for them. Any
// other file there is the user's (notes, a blend file edited by hand or made
// for another range).
bool WrittenForRange(const QString& path, const std::string& rangePath, const std::vector<DMCColourData>& threads)
{
    platform::InputFile file(path);
    const std::optional<QByteArray> bytes = file.ReadAll(text_bounds::Blends.MaxBytes);
    if (!bytes)
        return false;
    platform::TextLines text;
    try {
        text.LoadWholeFromFile(path, text_bounds::Blends);
    } catch (const platform::FileError&) {
        return false;
    }
    return text.Bytes() == bytes->toStdString() && IsGeneratedBlendFile(text, rangePath, threads);
}

} // namespace

TAddThreadRangeForm::TAddThreadRangeForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Register Thread Range - Define Blends");

    RangeFileCaption = Caption(this, "Range Filename", 8, 8);
    RangeFileLabel = Caption(this, QString(), 120, 8);
    BlendFileCaption = Caption(this, "Blend Filename", 8, 30);
    BlendFileLabel = Caption(this, QString(), 120, 30);
    setHint(BlendFileLabel, "Filename used for Blend List");
    RangeNameCaption = Caption(this, "Range Name", 8, 60);
    ThreadName = Edit(this, 120, 56, 260);
    setHint(ThreadName, "'Range Name' Appears in the 'Choose Floss Range' Menu");
    ShortRangeNameCaption = Caption(this, "Short Range Name", 8, 90);
    ShortThreadName = Edit(this, 120, 86, 80);
    ShortThreadName->setMaxLength(6);
    setHint(ShortThreadName, "Maximum 6 Characters");
    // The titles are kept a line each in the range file and the settings.
    for (QLineEdit* title : {ThreadName, ShortThreadName})
        platform::RefuseControlCharacters(title);

    // (Framed whole at every scale: their blank shows where the frame is.)
    RangeColoursCaption = Caption(this, "Range Colours", 8, 120);
    auto* rangeBox = new platform::FramedScrollArea(this);
    rangeBox->setGeometry(8, 138, 172, 260);
    RangeSwatches = new SwatchGrid;
    rangeBox->Area()->setWidget(RangeSwatches);
    BlendColoursCaption = Caption(this, "Blend Colours", 200, 120);
    auto* blendBox = new platform::FramedScrollArea(this);
    blendBox->setGeometry(200, 138, 172, 260);
    BlendSwatches = new SwatchGrid;
    blendBox->Area()->setWidget(BlendSwatches);

    BlendPanel = new QFrame(this);
    BlendPanel->setFrameShape(QFrame::StyledPanel);
    BlendPanel->resize(kPanelWidth, 392);
    CreatingBlendsHeading = Caption(BlendPanel, "Creating Blends", 8, 8);
    QFont underlined = CreatingBlendsHeading->font();
    underlined.setUnderline(true);
    CreatingBlendsHeading->setFont(underlined);
    MaxHueAngleCaption = Caption(BlendPanel, "Max Hue Angle", 8, 40);
    MaxHueAngleEdit = Edit(BlendPanel, 160, 36, 64, "45");
    setHint(MaxHueAngleEdit, "Minimum 1, Maximum 180 degrees");
    MaxSaturationCaption = Caption(BlendPanel, "Max Saturation Difference", 8, 70);
    MaxSaturationEdit = Edit(BlendPanel, 160, 66, 64, "0.26");
    setHint(MaxSaturationEdit, "Value 0.01 to 1.0");
    MaxBrightnessCaption = Caption(BlendPanel, "Max Brightness Difference", 8, 100);
    MaxBrightnessEdit = Edit(BlendPanel, 160, 96, 64, "0.26");
    setHint(MaxBrightnessEdit, "Value 0.01 to 1.0");
    CalculateButton = Button(BlendPanel, "Calculate Blends", 8, 132, 216);
    setHint(CalculateButton, "Calculate Blends");
    BlendCountLabel = Caption(BlendPanel, "Number of Blends", 8, 170);
    BlendCountLabel->resize(216, BlendCountLabel->height());
    setHint(BlendCountLabel, "Aim for less than 12000 blends.");
    OKButton = Button(BlendPanel, "Register", 8, 280, 216);
    setHint(OKButton, "Accept These Settings");
    OKButton->setDefault(true);
    CancelButton = Button(BlendPanel, "Cancel", 8, 314, 216);
    setHint(CancelButton, "Exit this window");
    HelpButton = Button(BlendPanel, "Help", 8, 348, 216);
    setHint(HelpButton, "HELP!!!!");

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);

    RangeSwatches->OnMouseMove = [this](int x, int y) { RangeSwatchesMouseMove(x, y); };
    BlendSwatches->OnMouseMove = [this](int x, int y) { BlendSwatchesMouseMove(x, y); };
    // A limit is kept as typed until it is complete: Enter in it is the limit's.
    for (QLineEdit* limit : {MaxHueAngleEdit, MaxSaturationEdit, MaxBrightnessEdit})
        platform::TakeNumberOnEnter(limit, [this] { return TakeTypedLimits(); });
    connect(CalculateButton, &QPushButton::clicked, this, &TAddThreadRangeForm::CalculateButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TAddThreadRangeForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    connect(HelpButton, &QPushButton::clicked, this, &TAddThreadRangeForm::HelpButtonClick);

    // The width follows the path labels once they are known.
    const int width = kLeftWidth + kPanelWidth + 3;
    setFixedSize(width, 430);
    BlendPanel->move(width - kPanelWidth - 3, 4);
    StatusBar->setGeometry(0, height() - 22, width, 22);
}

void TAddThreadRangeForm::setHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setStatusTip(hint);
}

bool TAddThreadRangeForm::event(QEvent* e)
{
    // Shown, the names take the font the window shows in.
    if (e->type() == QEvent::Show)
        PlaceBlendPanel();
    if (e->type() == QEvent::StatusTip) {
        ShowHintInStatusBar(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QDialog::event(e);
}

void TAddThreadRangeForm::ShowHintInStatusBar(const QString& hint)
{
    StatusBar->showMessage(" " + hint.section('|', -1));
}

std::string TAddThreadRangeForm::BlendFile() const
{
    return WithoutExtension(RangeFile) + "Blend.csv";
}

void TAddThreadRangeForm::SetupRegisterDialog()
{
    const QString name = QFileInfo(platform::QPath(WithoutExtension(RangeFile))).fileName();
    ThreadName->setText(name);
    ShortThreadName->setText(name.left(6));
    LoadRangeThreads();
    DrawRangeSwatches();
    CalculateButtonClick();
    PlaceBlendPanel();
}

void TAddThreadRangeForm::PlaceBlendPanel()
{
    // The blend panel stands right of the file names as long as they are in
    // the font shown, with a clear gap, and the window widens to hold it.
    // A name longer than the screen leaves room for loses the middle of its
    // path; the whole path shows over the label in place of its hint.
    const int screenWidth = screen() ? screen()->availableGeometry().width() - 16 : QWIDGETSIZE_MAX;
    const int nameRoom = std::max(100, screenWidth - BlendPanel->width() - 3 - 12 - RangeFileLabel->x());
    int left = kLeftWidth;
    const std::pair<QLabel*, QString> names[] = {{RangeFileLabel, platform::QPath(RangeFile)},
                                                 {BlendFileLabel, platform::QPath(BlendFile())}};
    for (const auto& [name, path] : names) {
        const QString shown = name->fontMetrics().elidedText(path, Qt::ElideMiddle, nameRoom);
        name->setText(shown);
        name->setToolTip(shown == path ? name->statusTip() : path);
        name->adjustSize();
        left = std::max(left, name->x() + name->width() + 12);
    }
    // On a screen too small for the window its controls scroll on a page,
    // where the panel may stand below the lists: it keeps that place.
    if (BlendPanel->parentWidget() != this)
        return;
    const int width = std::max(this->width(), left + BlendPanel->width() + 3);
    setFixedSize(width, height());
    BlendPanel->move(std::max(left, width - BlendPanel->width() - 3), BlendPanel->y());
    StatusBar->setGeometry(0, height() - StatusBar->height(), width, StatusBar->height());
}

void TAddThreadRangeForm::ShowTitleInFile(const QString& title)
{
    // A title longer than may be typed shows cut, whole as the box's tip.
    titleInFile_ = title;
    forms::ShowInBox(ShortThreadName, title, ShortThreadName->statusTip());
}

QString TAddThreadRangeForm::ShortTitle() const
{
    return TitleInFile ? titleInFile_ : ShortThreadName->text();
}

void TAddThreadRangeForm::LoadRangeThreads()
{
    const QString path = platform::QPath(RangeFile);
    if (!platform::PathExists(path)) {
        platform::MessageBox("Thread List (" + platform::ShownName(path) + ") not found.", "Error",
                             platform::MB_OKCANCEL | platform::MB_ICONERROR);
        return;
    }
    platform::TextLines text;
    try {
        text.LoadFromFile(path, text_bounds::FlossRange, FlossRangeLine);
    } catch (const platform::FileError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OKCANCEL | platform::MB_ICONERROR);
        return;
    }
    Threads.clear();
    for (const std::string& line : text.Lines) {
        if (!line.empty() && line[0] == '#') {
            // The descriptive name the range editor saved is proposed as the range's name.
            std::string name;
            if (ReadRangeNameLine(line, name))
                ThreadName->setText(platform::QPath(platform::PathFromStored(name)));
            else if (line.find("Title=") != std::string::npos) {
                ShowTitleInFile(platform::QPath(platform::PathFromStored(line.substr(line.find('=') + 1))));
                TitleInFile = true;
                ShortThreadName->setEnabled(false);
            }
            continue;
        }
        Threads.push_back(ReadThreadLine(line));
    }
}

void TAddThreadRangeForm::CalculateBlends()
{
    const BlendLimits limits = BlendLimitsFromTexts(platform::ToAnsi(MaxHueAngleEdit->text()),
                                                    platform::ToAnsi(MaxSaturationEdit->text()),
                                                    platform::ToAnsi(MaxBrightnessEdit->text()));
    Blends = ::CalculateBlends(Threads, limits, [this](int count) {
        BlendCountLabel->setText("Number of Blends = " + QString::number(count));
        BlendCountLabel->repaint();
    });
}

void TAddThreadRangeForm::CalculateButtonClick()
{
    if (TakeTypedLimits())
        return;
    CalculateBlends();
    BlendCountLabel->setText("Number of Blends = " + QString::number(Blends.size()));
    DrawBlendSwatches();
}

void TAddThreadRangeForm::DrawRangeSwatches()
{
    std::vector<int32_t> colours;
    colours.reserve(Threads.size());
    for (const DMCColourData& thread : Threads)
        colours.push_back(thread.Colour);
    RangeSwatches->SetColours(std::move(colours));
}

void TAddThreadRangeForm::DrawBlendSwatches()
{
    // A blend is told from its neighbours, and pointed at for its hint, as
    // easily as a thread: its swatch is as large.
    std::vector<int32_t> colours;
    colours.reserve(Blends.size());
    for (const TweedColourData& blend : Blends)
        colours.push_back(blend.Blend.Colour);
    BlendSwatches->SetColours(std::move(colours));
}

void TAddThreadRangeForm::RangeSwatchesMouseMove(int x, int y)
{
    const int index = RangeSwatches->IndexAt(x, y);
    if (index < 0)
        return;
    const QString hint = SwatchHint(ShortTitle(), Threads[size_t(index)]);
    setHint(RangeSwatches, hint);
    ShowHintInStatusBar(hint);
}

void TAddThreadRangeForm::BlendSwatchesMouseMove(int x, int y)
{
    const int index = BlendSwatches->IndexAt(x, y);
    if (index < 0)
        return;
    const QString hint = SwatchHint(ShortTitle(), Blends[size_t(index)].Blend);
    setHint(BlendSwatches, hint);
    ShowHintInStatusBar(hint);
}

bool TAddThreadRangeForm::TakeTypedLimit(QLineEdit* edit, const QString& what, double whenNoNumber, double low,
                                         double high)
{
    double typed = 0;
    const bool number = platform::TryStrToFloatAny(platform::ToAnsi(edit->text().trimmed()), typed);
    if (number && typed >= low && typed <= high)
        return false;
    const double taken = number ? std::clamp(typed, low, high) : whenNoNumber;
    const auto shown = [](double value) { return platform::FromAnsi(platform::FloatToStr(value)); };
    platform::TellNumberTaken(edit, what, false, shown(low), shown(high), shown(taken));
    return true;
}

bool TAddThreadRangeForm::TakeTypedLimits()
{
    // A limit that is no number is the generator's own default; the hue
    // angle's floor is 0.1 degrees.
    const BlendLimits defaults = BlendLimitsFromTexts("", "", "");
    return TakeTypedLimit(MaxHueAngleEdit, "largest hue angle", defaults.MaxHueAngle, 0.1, 180.0) ||
           TakeTypedLimit(MaxSaturationEdit, "largest saturation difference", defaults.MaxSaturationDifference, 0.01, 1.0) ||
           TakeTypedLimit(MaxBrightnessEdit, "largest brightness difference", defaults.MaxBrightnessDifference, 0.01, 1.0);
}

void TAddThreadRangeForm::OKButtonClick()
{
    if (TakeTypedLimits())
        return;
    // Nothing is written for a range the settings could not name.
    if (const QString refusal = UnregistrableRange(WithoutExtension(RangeFile)); !refusal.isEmpty()) {
        platform::MessageBox(refusal, "Error", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    const platform::TextLines blendFile = BlendFileText(RangeFile, Blends);
    // A blend file larger than the range loader reads would be written for nothing.
    if (!blendFile.FitsIn(text_bounds::Blends)) {
        platform::MessageBox(QString("These limits give %1 blends, more than a blend file holds (at most %2 blends "
                                     "in %3 MB): narrow the limits and press Calculate again.")
                                 .arg(Blends.size())
                                 .arg(text_bounds::Blends.MaxLines - 3)
                                 .arg(text_bounds::Blends.MaxBytes >> 20),
                             "Error", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The blend file is written beside the range file the user chose: a file
    // of that name the dialog did not write for this range is replaced only
    // when the user agrees. No registers nothing and leaves the dialog open.
    const QString blendPath = platform::QPath(BlendFile());
    platform::FileDialogOptions replacing;
    replacing.Caption = windowTitle();
    if (WrittenForRange(blendPath, RangeFile, Threads))
        replacing.OwnFiles = {blendPath};
    // A folder of that name is told about when the write fails.
    if (!QFileInfo(blendPath).isDir() && !platform::AgreeToReplace(replacing, blendPath))
        return;
    try {
        const QString rangePath = platform::QPath(RangeFile);
        if (!TitleInFile && QFileInfo(rangePath).isFile())
            AddShortTitleLine(rangePath, platform::StoredPath(platform::Utf8Path(ShortThreadName->text())));
        blendFile.SaveToFile(blendPath, text_bounds::Blends);
        platform::IniFile ini(platform::SettingsFilePath());
        // The title is kept whole in any script, stored as paths are.
        RegisterRange(ini, WithoutExtension(RangeFile), platform::StoredPath(platform::Utf8Path(ThreadName->text())));
    } catch (const std::exception& e) {
        // The steps after the failing one are not done; the dialog stays open.
        platform::Application::ShowTopLevelError(platform::ErrorText(e));
        return;
    }
    done(platform::mrOk);
}

void TAddThreadRangeForm::HelpButtonClick()
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() +
                           "\\BackStitch.chm::/addthreadrange.html#start");
}
