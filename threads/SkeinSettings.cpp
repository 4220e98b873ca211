/*
 * Builds the thread settings dialog in code and moves a skein record between the form's Skein
 * member and the controls. ShowSkeinData() fills the controls from Skein; StoreSkeinData() reads
 * them back, converts sizes to millimetres and copies the result to the caller's record. The floss
 * width can be typed directly or derived from a strand count and a fabric count, and each way
 * updates the other. Signal blocking, and signals that only a user's choice raises, keep these two
 * from calling each other in a loop.
 */
#include "threads/SkeinSettings.h"
#include "platform/PathText.h"
#include "threads/TextHelpers.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/FormControls.h"
#include "platform/Numbers.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cmath>

namespace {

using forms::Caption;
using forms::Edit;

// BestIndirectEntry() returns a position in this list and the combo box is filled from it, so both
// must keep the same order. Each text must be a whole number.
const QStringList kCounts = {"6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
                             "16", "18", "20", "22", "25", "28", "30", "32", "36", "40"};

QComboBox* List(QWidget* parent, const QStringList& items, int chosen, int x, int y, int width)
{
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setCurrentIndex(chosen);
    list->setGeometry(x, y, width, 22);
    // Twenty is the length of kCounts, the longest list on the form.
    list->setMaxVisibleItems(20);
    return list;
}

// Each button's id is its position in `items`, which is why the rest of the form can test
// checkedId() against 0 and 1. `items` must not be empty, since the first button is checked at the
// end. The button group belongs to the box and is handed back through `group`.
QGroupBox* RadioGroup(QWidget* parent, const QString& caption, const QStringList& items, QButtonGroup*& group,
                      int x, int y, int w, int h)
{
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(x, y, w, h);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setGeometry(12, 20 + 22 * i, w - 24, 20);
        group->addButton(radio, i);
    }
    group->button(0)->setChecked(true);
    return box;
}

// Reads a number from an edit field, with `def` as the fallback for text that does not convert.
double Real(const QLineEdit* edit, double def)
{
    return AnsiToFloatDef(platform::ToAnsi(edit->text()), def);
}

QString Shortest(double value)
{
    return platform::FromAnsi(platform::FloatToStr(value));
}

} // namespace

// Creates the controls first and connects them last, so setting the starting choices runs no
// handler. Units start at millimetres, the unit in which ShowSkeinData() fills in the sizes.
TSkeinSettingsForm::TSkeinSettingsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Define Thread Settings");
    setFixedSize(600, 480);

    StitchNameCaption = Caption(this, "Name of Single Stitch/Brick/Sequin", 8, 12);
    StitchName = Edit(this, 270, 8, 120);
    StitchName->setMaxLength(10);
    CountIndividually = RadioGroup(this, " Each Stitch/Brick/Sequin comes from a Larger Quantity ",
                                   {"Yes, as part of a Skein/Hank.", "No, on its own; Count individually."},
                                   CountIndividuallyItems, 8, 38, 584, 70);
    FixedSize = RadioGroup(this, " Size of Stitch/Brick/Sequin is ", {"Variable", "Fixed"}, FixedSizeItems, 8, 114,
                           260, 70);
    StitchSizeCaption = Caption(this, "Fixed Size", 280, 136);
    StitchSize = Edit(this, 350, 132, 70);
    StitchSizeUnits = List(this, {"mm", "cm", "inches"}, 0, 426, 132, 80);
    // Matches the starting choice "Variable"; FixedSizeClick() switches these on when "Fixed" is
    // chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{StitchSizeCaption, StitchSize, StitchSizeUnits})
        w->setEnabled(false);
    Blendable = new QCheckBox("Colours CAN be Blended", this);
    Blendable->setGeometry(8, 192, 250, 22);

    SkeinNameCaption = Caption(this, "Name of Skein/Hank", 8, 226);
    SkeinName = Edit(this, 270, 222, 120);
    SkeinName->setMaxLength(10);
    SkeinLengthCaption = Caption(this, "Length of Skein/Hank", 8, 256);
    SkeinLength = Edit(this, 270, 252, 80);
    SkeinLengthUnits = List(this, {"mm", "cm", "metres", "inches", "feet", "yards"}, 0, 356, 252, 90);
    SkeinStrandsCaption = Caption(this, "Number of Strands in Skein/Hank", 8, 286);
    SkeinStrands = Edit(this, 270, 282, 60);

    FlossWidthHeading = Caption(this, "To Obtain Floss Width:", 8, 318);
    DirectEntryCaption = Caption(this, "Direct Entry:", 24, 346);
    DirectWidth = Edit(this, 120, 342, 90);
    WidthUnits = List(this, {"mm", "cm", "inches"}, 0, 216, 342, 80);
    IndirectEntryCaption = Caption(this, "Indirect Entry:", 24, 376);
    QStringList strands{"1 Thread"};
    // Position i stands for i + 1 threads, the rule the calculations below rely on; the starting
    // position 1 is therefore "2 Threads".
    for (int i = 2; i <= 10; ++i)
        strands << QString::number(i) + " Threads";
    StrandsChoice = List(this, strands, 1, 120, 372, 100);
    FillCaption = Caption(this, "Fill a", 226, 376);
    FabricCountChoice = List(this, kCounts, kCounts.indexOf("28"), 262, 372, 60);
    CountSquareCaption = Caption(this, "Count Square when using Tent Stitch", 328, 376);

    DisplayStyleCaption = Caption(this, "Default Display Style of the Stitch/Brick/Sequin in the Mock-up is to be ", 8,
                                  410);
    DisplayStyle =
        List(this, {"Rectangle", "Small Rectangle", "Stitch", "5D Diamond", "Lego Brick"}, 2, 0, 406, 130);
    // The x of 0 above is only provisional: the list goes 8 pixels to the right of the caption,
    // whose width is known only once it exists.
    DisplayStyle->move(DisplayStyleCaption->x() + DisplayStyleCaption->width() + 8, 406);

    OKButton = new QPushButton("OK", this);
    OKButton->setGeometry(326, 444, 80, 25);
    OKButton->setDefault(true);
    HelpButton = new QPushButton("Help", this);
    HelpButton->setGeometry(416, 444, 80, 25);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(506, 444, 80, 25);

    connect(StitchName, &QLineEdit::textChanged, this, &TSkeinSettingsForm::StitchNameChange);
    connect(SkeinName, &QLineEdit::textChanged, this, &TSkeinSettingsForm::SkeinNameChange);
    // A change of choice toggles two buttons, one off and one on; reacting to `on` alone runs the
    // handler once.
    connect(CountIndividuallyItems, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            CountIndividuallyClick();
    });
    connect(FixedSizeItems, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            FixedSizeClick();
    });
    // activated is raised by the user's choice and not by setCurrentIndex(), so DirectWidthClick()
    // can set both lists without coming back through IndirectEntryChange().
    connect(StrandsChoice, &QComboBox::activated, this, &TSkeinSettingsForm::IndirectEntryChange);
    connect(FabricCountChoice, &QComboBox::activated, this, &TSkeinSettingsForm::IndirectEntryChange);
    connect(DirectWidth, &QLineEdit::textChanged, this, &TSkeinSettingsForm::DirectWidthClick);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}

// Millimetres per unit, in the order of the SkeinLengthUnits list. An index outside the table,
// such as -1 for no choice, counts as millimetres.
double TSkeinSettingsForm::LengthFactor(int unitIndex)
{
    static const double factors[] = {1, 10, 1000, 25.4, 304.8, 914.4};
    return unitIndex >= 0 && unitIndex < 6 ? factors[unitIndex] : 1;
}

// The same for the shorter lists of StitchSizeUnits and WidthUnits, which must both keep the order
// mm, cm, inches.
double TSkeinSettingsForm::SizeFactor(int unitIndex)
{
    static const double factors[] = {1, 10, 25.4};
    return unitIndex >= 0 && unitIndex < 3 ? factors[unitIndex] : 1;
}

// `index` must be an existing id, because button() returns null for others. Checking a button that
// was not checked also runs the connected handler.
void TSkeinSettingsForm::SetItemIndex(QButtonGroup* group, int index)
{
    group->button(index)->setChecked(true);
}

// Setting a control to the value it already has raises no change signal, so the handlers for the
// stitch name, the fixed size and the width are called outright at the end. This brings captions,
// enabled states and indirect choices into line even when nothing differed.
void TSkeinSettingsForm::ShowSkeinData()
{
    StitchName->setText(platform::TextFromStored(Skein.StitchName));
    SkeinName->setText(platform::TextFromStored(Skein.SkeinName));
    SetItemIndex(CountIndividuallyItems, Skein.CountIndividually ? 1 : 0);
    SetItemIndex(FixedSizeItems, Skein.FixedSize ? 1 : 0);
    StitchSize->setText(Shortest(Skein.StitchSize));
    Blendable->setChecked(Skein.CanBeBlended);
    SkeinLength->setText(QString::number(Skein.SkeinLengthmm));
    SkeinStrands->setText(QString::number(Skein.NumberOfStrandsInSkein));
    // A style number outside the list leaves the box without a choice instead of selecting a wrong
    // one.
    DisplayStyle->setCurrentIndex(Skein.DefaultDisplayStyle >= 0 && Skein.DefaultDisplayStyle < DisplayStyle->count()
                                      ? Skein.DefaultDisplayStyle
                                      : -1);
    {
        // Without the blocker the new text would run DirectWidthClick() here as well as at the
        // end.
        const QSignalBlocker detached(DirectWidth);
        DirectWidth->setText(Shortest(Skein.ThreadWidthmm));
    }
    StitchNameChange();
    FixedSizeClick();
    DirectWidthClick();
}

// Reads every control, including disabled ones, so the values of the option not chosen are kept
// too. The skein length loses its fraction after conversion: 7 inches is 177.8 mm and is stored as
// 177. Both Skein and the caller's record hold the result, and the returned reference is to the
// caller's record.
skeindata& TSkeinSettingsForm::StoreSkeinData(skeindata& record)
{
    // The names are the user's own, in any script: kept as thread names are.
    Skein.StitchName = platform::StoredText(StitchName->text());
    Skein.SkeinName = platform::StoredText(SkeinName->text());
    Skein.CountIndividually = CountIndividuallyItems->checkedId() == 1;
    Skein.FixedSize = FixedSizeItems->checkedId() == 1;
    Skein.StitchSize = Real(StitchSize, 2.54) * SizeFactor(StitchSizeUnits->currentIndex());
    Skein.CanBeBlended = Blendable->isChecked();
    // Cut toward zero, not rounded.
    Skein.SkeinLengthmm = int32_t(
        std::trunc(Real(SkeinLength, 8000.0) * LengthFactor(SkeinLengthUnits->currentIndex())));
    Skein.NumberOfStrandsInSkein = platform::StrToIntDef(platform::ToAnsi(SkeinStrands->text()), 6);
    // The fallback 0.4535714 is 25.4 / (2 * 28): two threads on 28 count, the same pair the form
    // starts with.
    Skein.ThreadWidthmm = Real(DirectWidth, 0.4535714) * SizeFactor(WidthUnits->currentIndex());
    Skein.DefaultDisplayStyle = DisplayStyle->currentIndex();
    // Strands times count: 2 threads on 28 count give 56, the number of single threads that lie
    // side by side in an inch.
    Skein.SmallestFabricCount = platform::StrToIntDef(platform::ToAnsi(FabricCountChoice->currentText()), 28) *
                                (StrandsChoice->currentIndex() + 1);
    record = Skein;
    return record;
}

// Puts the typed name into the captions that mention it. The last caption changes width with the
// name, so it is resized first and the list beside it is then moved; in the other order the list
// would be placed by the old width.
void TSkeinSettingsForm::StitchNameChange()
{
    const QString s = StitchName->text();
    CountIndividually->setTitle(" Each " + s + " comes from a Larger Quantity ");
    FixedSize->setTitle(" Size of " + s + " is ");
    DisplayStyleCaption->setText("Default Display Style of the " + s + " in the Mock-up is to be");
    DisplayStyleCaption->adjustSize();
    DisplayStyle->move(DisplayStyleCaption->x() + DisplayStyleCaption->width() + 8, DisplayStyle->y());
}

void TSkeinSettingsForm::SkeinNameChange()
{
    const QString s = SkeinName->text();
    SkeinLengthCaption->setText("Length of " + s);
    SkeinLengthCaption->adjustSize();
    SkeinStrandsCaption->setText("Number of Strands in " + s);
    SkeinStrandsCaption->adjustSize();
}

// Id 0 means the stitch is part of a skein, the only case in which the skein's name, length and
// strands can be entered.
void TSkeinSettingsForm::CountIndividuallyClick()
{
    const bool fromSkein = CountIndividuallyItems->checkedId() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{SkeinNameCaption, SkeinLengthCaption, SkeinStrandsCaption,
                                                      SkeinName, SkeinLength, SkeinLengthUnits, SkeinStrands})
        w->setEnabled(fromSkein);
}

void TSkeinSettingsForm::FixedSizeClick()
{
    // A stitch of fixed size has no floss width to enter.
    const bool fixed = FixedSizeItems->checkedId() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{StitchSizeCaption, StitchSize, StitchSizeUnits})
        w->setEnabled(fixed);
    for (QWidget* w : std::initializer_list<QWidget*>{FlossWidthHeading, DirectEntryCaption, IndirectEntryCaption,
                                                      CountSquareCaption, FillCaption, DirectWidth, WidthUnits,
                                                      StrandsChoice, FabricCountChoice})
        w->setEnabled(!fixed);
}

// Computes the width of one thread when `strands` of them fill one square of the fabric, in the
// unit chosen for the direct entry. For 2 threads on 28 count, 1 / 2 / 28 is 0.01786 inch, which
// shows as about 0.4536 in mm or 0.04536 in cm.
void TSkeinSettingsForm::IndirectEntryChange()
{
    const int strands = StrandsChoice->currentIndex() + 1;
    const double count = AnsiToFloatDef(platform::ToAnsi(FabricCountChoice->currentText()), 28.0);
    // Units per inch, in the order of WidthUnits. This is the opposite direction to SizeFactor(),
    // which turns a unit into millimetres.
    static const double perInch[] = {25.4, 2.54, 1};
    const int unit = WidthUnits->currentIndex();
    const double factor = unit >= 0 && unit < 3 ? perInch[unit] : 25.4;
    // Without the blocker DirectWidthClick() would run and could replace the user's choice by an
    // equal one: 2 threads on 14 count would turn into 1 thread on 28.
    const QSignalBlocker detached(DirectWidth);
    DirectWidth->setText(Shortest(1.0 / strands / count * factor));
}

// Tries each strand number with each fabric count and returns the positions of the pair whose
// thread width is nearest to `widthmm`. The outputs are set only when the result is true.
bool TSkeinSettingsForm::BestIndirectEntry(double widthmm, int& strandIndex, int& countIndex)
{
    // Written as a negation so that a NaN is refused along with zero and negative widths, which
    // would spoil the ratio below.
    if (!(widthmm > 0))
        return false;
    double best = 999.9;
    strandIndex = countIndex = 0;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < kCounts.size(); ++j) {
            const double candidate = 25.4 / ((i + 1) * platform::StrToIntDef(kCounts[j].toStdString(), 28));
            // Larger over smaller gives 1 for a perfect match and treats too wide and too narrow
            // alike, in proportion to the width.
            const double misfit = std::max(candidate, widthmm) / std::min(candidate, widthmm);
            // The strict comparison keeps the first of equal matches, the one with fewest strands.
            // A width of 0.4535714 fits 2 x 28, 4 x 14, 7 x 8 and 8 x 7 equally well, and 2 x 28
            // is chosen.
            if (misfit < best) {
                best = misfit;
                strandIndex = i;
                countIndex = j;
            }
        }
    }
    return true;
}

// Converts the typed width to millimetres and shows the nearest strand and count pair. A width of
// zero or less leaves both lists as they are.
void TSkeinSettingsForm::DirectWidthClick()
{
    const double w = Real(DirectWidth, 0.4535714) * SizeFactor(WidthUnits->currentIndex());
    int strands = 0, count = 0;
    if (!BestIndirectEntry(w, strands, count))
        return;
    // Setting a choice from code runs no handler, so the typed text stays.
    StrandsChoice->setCurrentIndex(strands);
    FabricCountChoice->setCurrentIndex(count);
}
