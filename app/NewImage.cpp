/*
 * Builds a fixed-size dialog that takes a width and height and, once asked to, a fabric colour and
 * a floss range. The constructor places the controls, connects them and ends by filling the range
 * list from the supplied ranges and the settings. Position in the range list is the key shared by
 * ThreadComboBox, RangeFiles and CurrentRange, so the first two must grow in step. Choosing a
 * range reads its file into RangeThreads, which the fabric dialog then works on. The caller sets
 * the public fields before showing the form and reads the results from them afterwards.
 */
#include "app/NewImage.h"
#include "common/FileBounds.h"
#include "app/ChartSettings.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/InputFile.h"
#include "platform/SaveName.h"
#include "platform/TextLines.h"
#include "threads/ColourSwatch.h"
#include "threads/FabricSelection.h"
#include "threads/FlossRangeFile.h"
#include "threads/ThreadCatalogue.h"
#include "platform/ErrorText.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

TNewImageForm::TNewImageForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Create New Image");
    setFixedSize(313, 294);
    PictureSizeLabel = new QLabel("Picture Size (Stitches & Pixels)", this);
    PictureSizeLabel->setGeometry(16, 12, 280, 18);
    WidthLabel = new QLabel("Width", this);
    WidthLabel->setGeometry(40, 44, 60, 18);
    ImageWidth = new QLineEdit("100", this);
    ImageWidth->setGeometry(110, 42, 80, 22);
    HeightLabel = new QLabel("Height", this);
    HeightLabel->setGeometry(40, 76, 60, 18);
    ImageHeight = new QLineEdit("100", this);
    ImageHeight->setGeometry(110, 74, 80, 22);
    TouchingCheckBox = new QCheckBox("Make Copies Touch each other", this);
    TouchingCheckBox->setGeometry(40, 106, 250, 20);
    UpwardsCheckBox = new QCheckBox("Copy Upwards", this);
    UpwardsCheckBox->setGeometry(56, 128, 200, 20);
    LeftwardsCheckBox = new QCheckBox("Copy Left", this);
    LeftwardsCheckBox->setGeometry(56, 150, 200, 20);
    FabricColourLabel = new QLabel("Fabric Colour", this);
    FabricColourLabel->setGeometry(40, 164, 90, 18);
    FabricColour = new ColourSwatch(this);
    FabricColour->setGeometry(40, 184, 75, 41);
    FabricColour->setToolTip("Click to change Fabric Colour");
    FlossRangeLabel = new QLabel("Floss Range", this);
    FlossRangeLabel->setGeometry(132, 164, 120, 18);
    ThreadComboBox = new QComboBox(this);
    ThreadComboBox->setGeometry(132, 184, 165, 22);
    ThreadComboBox->setToolTip("Select Floss Range");
    // These three captions take list positions 0 to 2, so the supplied files that FormCreate puts
    // in RangeFiles must come in this same order.
    ThreadComboBox->addItems({"DMC Cotton Floss", "DMC Monochrome Floss", "Anchor Floss"});
    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(64, 250, 85, 28);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(164, 250, 85, 28);
    // Hidden explicitly, these stay out of sight when the dialog is shown. ShowFabricAndRange
    // brings back the fabric and range controls, but not the three check boxes.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{FabricColourLabel, FabricColour, FlossRangeLabel, ThreadComboBox,
                                         TouchingCheckBox, UpwardsCheckBox, LeftwardsCheckBox})
        hidden->hide();

    FabricColour->OnMouseUp = [this](Qt::MouseButton) { FabricColourMouseUp(); };
    // The activated signal comes from the user's choice alone, so setting the index in code, as
    // FormCreate does, reads no file.
    connect(ThreadComboBox, &QComboBox::activated, this, &TNewImageForm::ThreadComboBoxChange);
    connect(TouchingCheckBox, &QCheckBox::toggled, this, &TNewImageForm::TouchingCheckBoxClick);
    for (QLineEdit* size : {ImageWidth, ImageHeight})
        connect(size, &QLineEdit::textChanged, this, [this, size] { ImageSizeChange(size); });
    // The dialog ends with the platform's own result codes, as callers compare what ShowModal
    // returns with mrOk.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    FormCreate();
}

// Must run once per form: a second run would start RangeFiles anew but append the titles to the
// list again, and positions would no longer match.
void TNewImageForm::FormCreate()
{
    RangeFiles = ThreadCatalogue::SuppliedRangeFiles();
    const platform::IniFile ini(platform::SettingsFilePath());
    ChartSettings::ThreadSection threads;
    threads.Read(ini);
    // Title and file name are paired by index, so RangeFilenames needs an entry for each title.
    for (size_t i = 0; i < threads.RangeTitles.size(); ++i) {
        ThreadComboBox->addItem(platform::QPath(platform::PathFromStored(threads.RangeTitles[i])));
        RangeFiles.push_back(threads.RangeFilenames[i]);
    }
    // The stored number is kept as it is, even when the list has no such item and shows none
    // selected.
    CurrentRange = threads.CurrentRange;
    UserSelectsFabricColour = false;
    // A range the list does not hold leaves no item selected.
    ThreadComboBox->setCurrentIndex(CurrentRange >= 0 && CurrentRange < ThreadComboBox->count() ? CurrentRange : -1);
}

// SelectedFabric must be set before this call, since the swatch takes its colour here.
void TNewImageForm::ShowFabricAndRange()
{
    FabricColour->SetColour(SelectedFabric.Colour);
    for (QWidget* w : std::initializer_list<QWidget*>{FabricColour, ThreadComboBox, FabricColourLabel, FlossRangeLabel})
        w->show();
    UserSelectsFabricColour = true;
}

void TNewImageForm::FabricColourMouseUp()
{
    TFabricSelectionForm fabrics(this);
    fabrics.Threads = RangeThreads;
    fabrics.SelectedColour = SelectedFabric;
    fabrics.ColourDivisions = ColourSpace;
    fabrics.LoadFabricColours();
    // Any result but OK leaves before SelectedFabric and the swatch are assigned, so the earlier
    // fabric stands.
    if (platform::ShowModal(fabrics) != platform::mrOk)
        return;
    UserSelectsFabricColour = true;
    SelectedFabric = fabrics.SelectedColour;
    FabricColour->SetColour(SelectedFabric.Colour);
}

void TNewImageForm::ThreadComboBoxChange()
{
    const int32_t chosen = ThreadComboBox->currentIndex();
    if (chosen < 0 || chosen >= int32_t(RangeFiles.size()))
        return;
    // A range that cannot be read is not taken: the list shows again the
    // range whose threads the chart will use.
    const auto keepRangeInUse = [this] {
        const QSignalBlocker quiet(ThreadComboBox);
        ThreadComboBox->setCurrentIndex(CurrentRange < ThreadComboBox->count() ? CurrentRange : -1);
    };
    const QString file = platform::QPath(RangeFiles[chosen] + ".csv");
    if (!platform::PathExists(file)) {
        platform::MessageBox("Thread Colour List (" + platform::ShownName(file) + ") not found in the application directory", "Error",
                             platform::MB_OKCANCEL | platform::MB_ICONERROR);
        keepRangeInUse();
        return;
    }
    // The file is read into a local, so a failed read leaves CurrentRange and RangeThreads as they
    // were.
    platform::TextLines text;
    try {
        text.LoadFromFile(file, text_bounds::FlossRange, FlossRangeLine);
    } catch (const platform::FileError& e) {
        // A file that is there but was refused says why (too large, unreadable).
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OKCANCEL | platform::MB_ICONERROR);
        keepRangeInUse();
        return;
    }
    // From here the choice is taken: the file has been read, and the index and the threads change
    // together.
    CurrentRange = chosen;
    // Only lines that begin with '#' are left out; an empty line still takes a place among the
    // threads.
    std::vector<std::string> threads;
    for (const std::string& line : text.Lines)
        if (line.empty() || line[0] != '#')
            threads.push_back(line);
    // Records already held keep what the file does not give.
    RangeThreads.resize(threads.size());
    for (size_t i = 0; i < threads.size(); ++i) {
        // The assignment below replaces the whole record, so RefNumber is saved first and put
        // back. It stays with the position, not the thread: going from 3 records to 5, the first 3
        // keep theirs and the last 2 keep that of a newly made record.
        const int32_t refNumber = RangeThreads[i].RefNumber;
        RangeThreads[i] = ReadThreadLine(threads[i]);
        RangeThreads[i].RefNumber = refNumber;
    }
}

void TNewImageForm::TouchingCheckBoxClick()
{
    UpwardsCheckBox->setEnabled(TouchingCheckBox->isChecked());
    LeftwardsCheckBox->setEnabled(TouchingCheckBox->isChecked());
}

// Runs on each text change, including the one made by its own setText below. That inner call sees
// 5000, which is within the limit, and returns, so the message appears once.
void TNewImageForm::ImageSizeChange(QLineEdit* size)
{
    // Digits alone make a number, however long; anything else is no size yet
    // (and counts as 100 when the chart is made).
    QString digits = size->text().trimmed();
    // One leading plus sign is accepted: "+250" is checked as 250, while "++250" fails the digit
    // test and is left alone.
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return;
    // A number too long for 64 bits converts to 0, which would pass the size test by itself; fits
    // is then false, so twenty nines are cut to 5000 like 5001 is.
    bool fits = false;
    if (digits.toLongLong(&fits) <= LargestSide && fits)
        return;
    // The box shows the size taken while the user reads why.
    size->setText(QString::number(LargestSide));
    platform::MessageBox(QStringLiteral("The largest new chart is %1 x %1 stitches.").arg(LargestSide), "Warning",
                         platform::MB_OK | platform::MB_ICONWARNING);
}

// Positions are worked out at each showing from the fabric controls, which do not move, so showing
// the form again does not push the column further. The swatch asks for 40 + 75 + 16 = 131, so 132
// holds until the caption is wider than 76.
void TNewImageForm::showEvent(QShowEvent* event)
{
    // The floss range column starts a clear gap after the fabric colour's
    // caption and swatch, so that the two captions never read as one.
    const int left = std::max({132, FabricColourLabel->x() + FabricColourLabel->sizeHint().width() + 16,
                               FabricColour->x() + FabricColour->width() + 16});
    FlossRangeLabel->move(left, FlossRangeLabel->y());
    ThreadComboBox->move(left, ThreadComboBox->y());
    // The window, of a fixed size, opens wide enough for the moved column.
    const int right = std::max(FlossRangeLabel->x() + FlossRangeLabel->sizeHint().width(),
                               ThreadComboBox->x() + ThreadComboBox->width()) + 8;
    // The window only grows. With the column at 132 the list ends at 297, and 305 fits in 313; a
    // caption 100 wide moves the column to 156, and the window becomes at least 156 + 165 + 8 =
    // 329 wide.
    if (right > width())
        setFixedWidth(right);
    QDialog::showEvent(event);
}
