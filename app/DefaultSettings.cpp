/*
 * Edits the stored defaults for charts, printouts and image conversion in one dialog. The
 * constructor builds and connects the controls and calls FormCreate, which fills them from the
 * settings file; OKButtonClick writes the same keys back, so the two must be changed together.
 * ResetButtonClick changes only the controls and the Printout member and writes nothing itself.
 * Margins and their units have no control here: Printout carries them between reading, the margins
 * dialog and writing. setVisible fits the layout to the screen each time the dialog opens.
 */
#include "app/DefaultSettings.h"
#include "app/ChartSettings.h"
#include "document/MarginSet.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "platform/NumberBox.h"
#include "platform/FormControls.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using forms::SelectIndex;

namespace {

// Reading and writing share these section names; a changed name would leave the values already
// stored under the old one unread.
const char* const kPrintSection = "PrintSettings";
const char* const kConversionSection = "ConversionSettings";

QComboBox* DropDownList(const QStringList& items)
{
    auto* list = new QComboBox;
    list->addItems(items);
    list->setMaxVisibleItems(24);
    return list;
}

// Nine fixed sizes, then 28 to 72 in steps of 2, 32 entries in all. They stay text because the
// chosen size is stored and looked up again as text.
QStringList FontSizes()
{
    QStringList sizes{"8", "10", "12", "14", "16", "18", "20", "22", "24"};
    for (int size = 28; size <= 72; size += 2)
        sizes << QString::number(size);
    return sizes;
}

// Selected by text without regard to case; a text not in the list leaves no
// selection. Runs no handler, as a list set from code does not.
void SelectByText(QComboBox* list, const std::string& text)
{
    // findText gives -1 for a text that is not listed, and index -1 is what clears the selection.
    list->setCurrentIndex(list->findText(QString::fromStdString(text), Qt::MatchFixedString));
}

// The selected entry's text; empty without a selection.
std::string SelectedText(const QComboBox* list)
{
    return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
}

// Each button's id is its position from 0, so checkedId() can be stored as a setting and given
// back to SetRadioIndex. Reordering the items changes what a stored number means.
QButtonGroup* RadioGroup(QGroupBox* box, const QStringList& items)
{
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i]);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

// A radio group given a stored index: no button is checked for an index
// outside the group.
void SetRadioIndex(QButtonGroup* group, int index)
{
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. Without this an index outside the group would leave the earlier
    // choice standing.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// Lays the parts side by side with a stretch at the end, which keeps them together at the left. An
// empty list gives a row holding only the stretch; LayStitchingSentence inserts its widgets in
// front of it.
QWidget* Sentence(std::initializer_list<QWidget*> parts)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* part : parts)
        layout->addWidget(part);
    layout->addStretch();
    return row;
}

// A disabled edit shows the button face, an enabled one the window colour.
void ShowEnabled(QWidget* edit, bool enabled)
{
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    // The colour is taken from a fresh palette and not from the edit's own, whose Base may still
    // be the button face set when it was last disabled.
    const QPalette standard;
    palette.setColor(QPalette::Base, standard.color(enabled ? QPalette::Base : QPalette::Button));
    edit->setPalette(palette);
}

} // namespace

TDefaultSettingsForm::TDefaultSettingsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Default Settings");

    // "Chart Creation Settings"
    auto* chartBox = new QGroupBox("Chart Creation Settings");
    ThreadSortMethod = DropDownList({"Stitch Count", "Floss Number (Blends Separated)", "Floss Number (Blends Mixed In)",
                                     "Hue"});
    // Thread number, holes, fabric and stitch type are stored as list positions, not as text:
    // position 1 here means two threads. New entries therefore belong at the end, or stored
    // settings change their meaning. The sort method and both counts are stored by their text
    // instead.
    ThreadNumberComboBox = DropDownList({"1", "2", "3", "4", "5", "6"});
    HolesComboBox = DropDownList({"0", "1"});
    StitchCount = DropDownList({"6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "18", "20", "22", "25",
                                "28", "30", "32", "36", "40"});
    FabricComboBox = DropDownList({"fabric", "aida", "evenweave", "linen"});
    StitchTypeComboBox = DropDownList({"full cross", "half cross (tent stitch)"});
    PlanCount = DropDownList({"3", "4", "5", "6", "8", "10", "11", "12", "14", "15", "16", "18", "20", "22", "25", "30",
                              "32", "36", "40"});
    ShowBackground = new QCheckBox("Show Background Fabric in Chart");
    SimpleKey = new QCheckBox("Simple Key on each Chart Page");
    MultiplesofTenCheckBox = new QCheckBox("Page is Multiples of Ten Stitches");
    WizardCheckBox = new QCheckBox("Show Startup Options Window");
    UseSystemDialogueBoxes = new QCheckBox("Use System Dialogue Boxes");
    {
        auto* layout = new QVBoxLayout(chartBox);
        layout->addWidget(Sentence({new QLabel("Thread Sort Method"), ThreadSortMethod}));
        // The ten parts stand in reading order, and LayStitchingSentence breaks the rows by
        // position in this list. Adding or removing a part means changing its row ends too.
        stitchingParts_ = {new QLabel("The picture will be stitched using"), ThreadNumberComboBox,
                           new QLabel("threads, skipping  over"), HolesComboBox, new QLabel("hole(s) on "),
                           StitchCount, new QLabel("count (tpi) "), FabricComboBox, new QLabel("with a "),
                           StitchTypeComboBox};
        for (int row = 0; row < 3; ++row) {
            QWidget* sentence = Sentence({});
            // The cast holds because Sentence gives its row a QHBoxLayout, which is a QBoxLayout.
            stitchingRows_.push_back(static_cast<QBoxLayout*>(sentence->layout()));
            layout->addWidget(sentence);
        }
        // Called after the rows have joined the box's layout and so have a parent: it makes rows
        // visible, and a widget without a parent would open as a window of its own.
        LayStitchingSentence(false);
        layout->addWidget(Sentence({new QLabel("Chart Stitch Count"), PlanCount}));
        for (QWidget* w : {ShowBackground, SimpleKey, MultiplesofTenCheckBox, WizardCheckBox, UseSystemDialogueBoxes})
            layout->addWidget(w);
        layout->addStretch();
    }

    // "Printout Settings"
    auto* printBox = new QGroupBox("Printout Settings");
    const QStringList fonts = platform::InstalledFontNames();
    const QStringList sizes = FontSizes();
    FrontSheet = new QCheckBox("Print Front Sheet");
    TitleFont = DropDownList(fonts);
    TitleSize = DropDownList(sizes);
    ImageFont = DropDownList(fonts);
    ImageFontSize = DropDownList(sizes);
    ChartCopyright = DropDownList(fonts);
    ChartCopyrightFontSize = DropDownList(sizes);
    ContentsPage = new QCheckBox("Print Contents Page");
    XRefImage = new QCheckBox("Chart Sheet XRef Image on Contents Page");
    ColourChart = new QCheckBox("Print Colour Chart");
    MonochromeChart = new QCheckBox("Print Monochrome Chart");
    BackStitches = new QCheckBox("Print Back Stitches");
    ChartFont = DropDownList(fonts);
    ChartFontSize = DropDownList({"8", "10", "12", "14", "16"});
    LabelBackStitchesCheckBox = new QCheckBox("Label Back Stitches");
    DetailedKey = new QCheckBox("Print Detailed Key");
    MonochromeKey = new QCheckBox("Monochrome Key");
    StitchInfo = new QCheckBox("Print Stitch Info for each Chart Page");
    FabricDetails = new QCheckBox("Print Fabric Details");
    Mockup = new QCheckBox("Mock-up of Stitched Image");
    MarginsButton = new QPushButton("Margins");
    {
        auto* grid = new QGridLayout(printBox);
        // row goes up with the last cell of each grid row, so the widgets before it on that row
        // must use plain row.
        int row = 0;
        grid->addWidget(new QLabel("Font Name"), row, 1);
        grid->addWidget(new QLabel("Font Size"), row++, 2);
        grid->addWidget(FrontSheet, row++, 0);
        const std::tuple<const char*, QComboBox*, QComboBox*> fontRows[] = {
            {"Title Font", TitleFont, TitleSize},
            {"Image Copyright", ImageFont, ImageFontSize},
            {"Chart Copyright", ChartCopyright, ChartCopyrightFontSize}};
        for (const auto& [caption, font, size] : fontRows) {
            grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight);
            grid->addWidget(font, row, 1);
            grid->addWidget(size, row++, 2);
        }
        grid->addWidget(ContentsPage, row++, 0);
        grid->addWidget(XRefImage, row++, 0, 1, 3);
        grid->addWidget(ColourChart, row, 0);
        grid->addWidget(new QLabel("Chart Font"), row, 1);
        grid->addWidget(new QLabel("Chart Font Size"), row++, 2);
        grid->addWidget(MonochromeChart, row, 0);
        grid->addWidget(ChartFont, row, 1);
        grid->addWidget(ChartFontSize, row++, 2);
        grid->addWidget(BackStitches, row, 0);
        grid->addWidget(LabelBackStitchesCheckBox, row++, 1);
        grid->addWidget(DetailedKey, row, 0);
        grid->addWidget(MonochromeKey, row++, 1);
        grid->addWidget(StitchInfo, row++, 0, 1, 3);
        grid->addWidget(FabricDetails, row++, 0);
        grid->addWidget(Mockup, row++, 0);
        grid->addWidget(MarginsButton, row++, 0);
        // The empty row after the last one takes the spare height, so the rows above keep together
        // at the top.
        grid->setRowStretch(row, 1);
    }

    // "Image Conversion Settings"
    auto* conversionBox = new QGroupBox("Image Conversion Settings");
    ColourSpaceUpDown = new platform::NumberBox("number of colour space divisions");
    ColourSpaceUpDown->setRange(1, 100);
    Dithering = new QCheckBox("Dither Converted Image");
    DitherMethodGroup = new QGroupBox(" Dithering Technique to Use ");
    // The order is the stored "dithersetting": its fallback of 5 is "Sierra 2-4a", counted from 0.
    DitherButtons = RadioGroup(DitherMethodGroup, {"Floyd Steinberg", "Jarvis et al", "Stuki", "Burkes", "Sierra",
                                                   "Sierra 2-4a", "Ostravellinor Randomised 1",
                                                   "Ostravellinor Randomised 2", "Custom Dither (Very Advanced)"});
    MergeColours = new QCheckBox("Merge Colours with fewer than");
    MergeCountUpDown = new platform::NumberBox("number of stitches to merge below");
    MergeCountUpDown->setRange(2, 25);
    BlendCheckBox = new QCheckBox("Blend Colours");
    BlendPreferenceGroup = new QGroupBox(" Blending: Preference for Solid Colours ");
    // The ids run from 0 to 3 but are stored one higher, so "No Preference" is kept as 1.
    // FormCreate subtracts the one and OKButtonClick adds it.
    PreferenceButtons = RadioGroup(BlendPreferenceGroup,
                                   {"No Preference", "Low Preference", "Medium Preference", "Strong Preference"});
    AutoUpdate = new QCheckBox("Update on Setting Change");
    {
        auto* layout = new QVBoxLayout(conversionBox);
        layout->addWidget(Sentence({new QLabel("Colour Space Divisions"), ColourSpaceUpDown}));
        layout->addWidget(Dithering);
        layout->addWidget(DitherMethodGroup);
        layout->addWidget(Sentence({MergeColours, MergeCountUpDown, new QLabel("Stitches")}));
        layout->addWidget(BlendCheckBox);
        layout->addWidget(BlendPreferenceGroup);
        layout->addWidget(AutoUpdate);
        layout->addStretch();
    }

    OKButton = new QPushButton("OK");
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel");
    ResetButton = new QToolButton;
    ResetButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ResetButton->setAutoRaise(true);
    ResetButton->setToolTip("Factory Reset");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ResetButton);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    // The settings scroll where the screen is too small for them at the desktop's font.
    auto* page = new QWidget;
    // The page and its column layout are kept because setVisible measures the one and turns the
    // other.
    page_ = page;
    auto* columns = new QHBoxLayout(page);
    columns_ = columns;
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(chartBox);
    left->addWidget(printBox);
    columns->addLayout(left);
    columns->addWidget(conversionBox);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page grow with the scroll area; otherwise it would keep its own size when the
    // window is enlarged.
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &TDefaultSettingsForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    connect(ResetButton, &QToolButton::clicked, this, &TDefaultSettingsForm::ResetButtonClick);
    connect(MarginsButton, &QPushButton::clicked, this, &TDefaultSettingsForm::MarginsButtonClick);
    // toggled also fires when code changes a tick, so loading and resetting run these handlers
    // too, but not when the tick already has the wanted state. That is why both handlers are also
    // called directly where the first state must be right.
    connect(ContentsPage, &QCheckBox::toggled, this, &TDefaultSettingsForm::ContentsPageClick);
    connect(MergeColours, &QCheckBox::toggled, this, &TDefaultSettingsForm::MergeColoursClick);
    // As designed: the merge count is off while "Merge Colours" is not ticked.
    MergeColoursClick();
    // Comes last, as it fills the controls made above and counts on the connected MergeColours
    // handler to enable the merge count when the stored tick is set.
    FormCreate();
}

void TDefaultSettingsForm::setVisible(bool visible)
{
    // On a screen too narrow for the two columns of settings at the desktop's
    // font, the conversion settings go below the chart and print settings:
    // the page scrolls down, never sideways.
    if (visible && !isVisible()) {
        // Style and font must be applied to the dialog and its children before anything is
        // measured, or the widths would be those of another font.
        ensurePolished();
        for (QWidget* w : findChildren<QWidget*>())
            w->ensurePolished();
        // Each opening starts from the widest layout, two columns, two sentence rows and unlimited
        // font lists, so that narrowing done for an earlier opening does not remain on a roomier
        // screen.
        columns_->setDirection(QBoxLayout::LeftToRight);
        // The width needed besides the page itself: the dialog's margins on both sides, some
        // spacing, and a vertical scroll bar, which would otherwise cover room the page counts on.
        const int frame = 2 * layout()->contentsMargins().left() + 2 * layout()->spacing() +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // Layouts cache their size hints. Dropping them makes each call measure the arrangement
        // just set, which matters because it is asked again after the columns are stacked.
        const auto fits = [&] {
            for (QLayout* l : page_->findChildren<QLayout*>())
                l->invalidate();
            page_->layout()->invalidate();
            return page_->minimumSizeHint().width() + frame <= platform::RoomForWindow(this).width();
        };
        LayStitchingSentence(false);
        for (QComboBox* list : {TitleFont, ImageFont, ChartCopyright, ChartFont})
            list->setMaximumWidth(QWIDGETSIZE_MAX);
        if (!fits())
            columns_->setDirection(QBoxLayout::TopToBottom);
        // One column still wider than the screen (a small screen at a large
        // scale and font): the stitching sentence takes three rows, and the
        // font lists show the length of a usual font's name, the longer
        // names whole in their lists as they open.
        if (!fits()) {
            LayStitchingSentence(true);
            for (QComboBox* list : {TitleFont, ImageFont, ChartCopyright, ChartFont}) {
                const QFontMetrics metrics = list->fontMetrics();
                int longest = 0;
                for (int i = 0; i < list->count(); ++i)
                    longest = std::max(longest, metrics.horizontalAdvance(list->itemText(i)));
                // At least the selected name is shown whole, and never less than twelve letters n.
                const int shown = std::max(metrics.horizontalAdvance(list->currentText()),
                                           metrics.horizontalAdvance(QString(12, QLatin1Char('n'))));
                // Swapping the longest text for the shown one keeps the width of the frame and the
                // arrow: a hint of 230 with a longest name of 200 and 90 to show gives 120. A list
                // whose names are all short enough is left alone.
                if (shown < longest)
                    list->setMaximumWidth(list->minimumSizeHint().width() - longest + shown);
            }
        }
    }
    // The base class shows the dialog only after the layout is settled, so it does not change
    // shape before the user's eyes.
    QDialog::setVisible(visible);
}

// Can be called repeatedly and in either direction, since it takes the parts out of their rows
// before placing them again.
void TDefaultSettingsForm::LayStitchingSentence(bool narrow)
{
    // Two rows as designed: "... skipping over [n] hole(s) on" / "[count]
    // count (tpi) [fabric] with a [stitch]"; narrow, three rows broken
    // before "hole(s) on" and after "count (tpi)".
    const size_t ends[] = {narrow ? 4u : 5u, narrow ? 7u : 10u, 10u};
    // The row that holds a part is not recorded, so each row is asked to give it up; removeWidget
    // on a row without it changes nothing.
    for (QBoxLayout* layout : stitchingRows_)
        for (QWidget* w : stitchingParts_)
            layout->removeWidget(w);
    size_t part = 0;
    for (size_t row = 0; row < stitchingRows_.size(); ++row) {
        QBoxLayout* layout = stitchingRows_[row];
        int at = 0;
        // part runs on from row to row, while at starts again and counts the places in front of
        // the row's closing stretch.
        for (; part < ends[row]; ++part)
            layout->insertWidget(at++, stitchingParts_[part]);
        // In the wide form the third row is left without parts and is hidden, so that it takes no
        // spacing in the box.
        layout->parentWidget()->setVisible(at > 0);
    }
}

// Fills the controls from the settings file; a key that is absent gets the fallback given with it.
// A stored text that its list does not offer leaves that list without a selection.
void TDefaultSettingsForm::FormCreate()
{
    const platform::IniFile ini(platform::SettingsFilePath());
    ChartSettings::ChartSection chart;
    chart.Read(ini);
    SelectByText(ThreadSortMethod, chart.SortMethod);
    SelectByText(StitchCount, chart.StitchCount);
    SelectByText(PlanCount, chart.PlanCount);
    ShowBackground->setChecked(chart.ShowBackground);
    SimpleKey->setChecked(chart.SimpleKey);
    MultiplesofTenCheckBox->setChecked(chart.MultiplesofTen);
    SelectIndex(ThreadNumberComboBox, chart.ThreadNumber);
    SelectIndex(HolesComboBox, chart.HoleNumber);
    SelectIndex(FabricComboBox, chart.FabricType);
    SelectIndex(StitchTypeComboBox, chart.StitchType);

    // A freshly made printout supplies the fallbacks for the print ticks.
    const printout d;
    const std::pair<const char*, QCheckBox*> flags[] = {
        {"FrontSheet", FrontSheet},         {"ContentsPage", ContentsPage},   {"ColourChart", ColourChart},
        {"MonochromeChart", MonochromeChart}, {"BackStitches", BackStitches}, {"DetailedKey", DetailedKey},
        {"StitchInfo", StitchInfo},         {"FabricDetails", FabricDetails}, {"XRefImage", XRefImage},
        {"MonochromeKey", MonochromeKey},   {"LabelBackStitches", LabelBackStitchesCheckBox}, {"Mockup", Mockup}};
    // Matched to flags by position alone: a new tick must be put at the same place in both lists,
    // or the fallbacks shift to the wrong boxes.
    const bool defaults[] = {d.FrontSheet, d.ContentsPage,  d.ColourChart, d.MonochromeChart,
                             d.BackStitches, d.DetailedKey, d.StitchInfo,  d.FabricDetails,
                             d.XRefImage,  d.MonochromeKey, d.LabelBackStitches, d.Mockup};
    for (size_t i = 0; i < std::size(flags); ++i)
        flags[i].second->setChecked(ini.ReadBool(kPrintSection, flags[i].first, defaults[i]));
    const std::tuple<const char*, QComboBox*, const char*> texts[] = {
        {"TitleFont", TitleFont, "Arial"},     {"TitleSize", TitleSize, "20"},
        {"ImageFont", ImageFont, "Arial"},     {"ImageFontSize", ImageFontSize, "12"},
        {"ChartCopyright", ChartCopyright, "Arial"}, {"ChartCopyrightFontSize", ChartCopyrightFontSize, "12"},
        {"ChartFont", ChartFont, "Arial"},     {"ChartFontSize", ChartFontSize, "8"}};
    for (const auto& [key, list, def] : texts)
        SelectByText(list, ini.ReadString(kPrintSection, key, def));
    // If the stored tick equals the one the box already had, toggled did not fire, so the state of
    // XRefImage is set here in any case.
    ContentsPageClick();
    Printout.TopMargin = ini.ReadFloat(kPrintSection, "TopMargin", 0.0);
    Printout.BottomMargin = ini.ReadFloat(kPrintSection, "BottomMargin", 0.0);
    Printout.LeftMargin = ini.ReadFloat(kPrintSection, "LeftMargin", 0.0);
    Printout.RightMargin = ini.ReadFloat(kPrintSection, "RightMargin", 0.0);
    Printout.DisplayUnits = ini.ReadInteger(kPrintSection, "DisplayUnits", 0);

    ColourSpaceUpDown->setValue(ini.ReadInteger(kConversionSection, "colourspace", 11));
    Dithering->setChecked(ini.ReadBool(kConversionSection, "dither", true));
    SetRadioIndex(DitherButtons, ini.ReadInteger(kConversionSection, "dithersetting", 5));
    MergeColours->setChecked(ini.ReadBool(kConversionSection, "mergecolours", false));
    MergeCountUpDown->setValue(ini.ReadInteger(kConversionSection, "mergecolournumber", 3));
    BlendCheckBox->setChecked(ini.ReadBool(kConversionSection, "blend", false));
    // Stored 1 to 4 become buttons 0 to 3. A stored 0 becomes -1, no button is checked, and
    // OKButtonClick turns the -1 of checkedId() back into 0.
    SetRadioIndex(PreferenceButtons, ini.ReadInteger(kConversionSection, "blendpreferenceforsolids", 1) - 1);
    AutoUpdate->setChecked(ini.ReadBool(kConversionSection, "autoupdate", true));
    ChartSettings::InitialSection initial;
    initial.Read(ini);
    WizardCheckBox->setChecked(initial.OpeningWizard);
    UseSystemDialogueBoxes->setChecked(initial.SystemDialogues);
}

void TDefaultSettingsForm::OKButtonClick()
{
    // The numbers the boxes show are the ones stored: one the user was just
    // told was taken for what was typed is shown first, until OK again.
    bool corrected = false;
    // The |= calls TakeTyped on both boxes even when the first has already reported a correction;
    // with || the second would be skipped.
    for (platform::NumberBox* box : {ColourSpaceUpDown, MergeCountUpDown})
        corrected |= box->TakeTyped();
    if (corrected)
        return;
    platform::IniFile ini(platform::SettingsFilePath());
    // Every key in one write of the whole file: a save the disk refuses
    // leaves the old settings whole and the dialog open.
    ini.BeginUpdate();
    ChartSettings::ChartSection chart;
    chart.SortMethod = SelectedText(ThreadSortMethod);
    chart.StitchCount = SelectedText(StitchCount);
    chart.PlanCount = SelectedText(PlanCount);
    chart.ShowBackground = ShowBackground->isChecked();
    chart.SimpleKey = SimpleKey->isChecked();
    chart.MultiplesofTen = MultiplesofTenCheckBox->isChecked();
    // currentIndex() is the stored form and is -1 when nothing is selected.
    chart.ThreadNumber = ThreadNumberComboBox->currentIndex();
    chart.HoleNumber = HolesComboBox->currentIndex();
    chart.FabricType = FabricComboBox->currentIndex();
    chart.StitchType = StitchTypeComboBox->currentIndex();
    chart.Write(ini);

    const std::pair<const char*, QCheckBox*> flags[] = {
        {"FrontSheet", FrontSheet},         {"ContentsPage", ContentsPage},   {"ColourChart", ColourChart},
        {"MonochromeChart", MonochromeChart}, {"BackStitches", BackStitches}, {"DetailedKey", DetailedKey},
        {"StitchInfo", StitchInfo},         {"FabricDetails", FabricDetails}, {"XRefImage", XRefImage},
        {"MonochromeKey", MonochromeKey},   {"LabelBackStitches", LabelBackStitchesCheckBox}, {"Mockup", Mockup}};
    // The keys must match those read in FormCreate letter for letter, or a setting would be saved
    // and then not found at the next opening. XRefImage is written even while it is disabled, so
    // its tick survives.
    for (const auto& [key, box] : flags)
        ini.WriteBool(kPrintSection, key, box->isChecked());
    const std::pair<const char*, QComboBox*> texts[] = {
        {"TitleFont", TitleFont}, {"TitleSize", TitleSize}, {"ImageFont", ImageFont},
        {"ImageFontSize", ImageFontSize}, {"ChartCopyright", ChartCopyright},
        {"ChartCopyrightFontSize", ChartCopyrightFontSize}, {"ChartFont", ChartFont},
        {"ChartFontSize", ChartFontSize}};
    for (const auto& [key, list] : texts)
        ini.WriteString(kPrintSection, key, SelectedText(list));
    // The margins come from the Printout member, as last read, reset or accepted in the margins
    // dialog.
    ini.WriteFloat(kPrintSection, "TopMargin", Printout.TopMargin);
    ini.WriteFloat(kPrintSection, "BottomMargin", Printout.BottomMargin);
    ini.WriteFloat(kPrintSection, "LeftMargin", Printout.LeftMargin);
    ini.WriteFloat(kPrintSection, "RightMargin", Printout.RightMargin);
    ini.WriteInteger(kPrintSection, "DisplayUnits", Printout.DisplayUnits);

    ini.WriteInteger(kConversionSection, "colourspace", ColourSpaceUpDown->value());
    ini.WriteBool(kConversionSection, "dither", Dithering->isChecked());
    // With no button checked checkedId() is -1; stored as such, it leaves the group unchecked
    // again when read.
    ini.WriteInteger(kConversionSection, "dithersetting", DitherButtons->checkedId());
    ini.WriteBool(kConversionSection, "mergecolours", MergeColours->isChecked());
    ini.WriteInteger(kConversionSection, "mergecolournumber", MergeCountUpDown->value());
    ini.WriteBool(kConversionSection, "blend", BlendCheckBox->isChecked());
    ini.WriteInteger(kConversionSection, "blendpreferenceforsolids", PreferenceButtons->checkedId() + 1);
    ini.WriteBool(kConversionSection, "autoupdate", AutoUpdate->isChecked());
    ChartSettings::InitialSection initial;
    initial.OpeningWizard = WizardCheckBox->isChecked();
    initial.SystemDialogues = UseSystemDialogueBoxes->isChecked();
    initial.Write(ini);
    // The values gathered since BeginUpdate go out here, and done stands after it so that the
    // dialog closes only once the write has returned.
    ini.UpdateFile();
    done(platform::mrOk);
}

// Works on the dialog alone: Cancel afterwards leaves the stored settings as they were. The
// numbers and texts repeat the fallbacks in FormCreate, such as 20 for the title size and 11
// colour space divisions, so a changed default has to be changed in both places.
void TDefaultSettingsForm::ResetButtonClick()
{
    ThreadSortMethod->setCurrentIndex(0);
    SelectByText(StitchCount, "14");
    SelectByText(PlanCount, "10");
    ShowBackground->setChecked(false);
    SimpleKey->setChecked(true);
    MultiplesofTenCheckBox->setChecked(true);
    // Positions, not values: 1 selects two threads here, and 1 in the fabric list below selects
    // "aida".
    ThreadNumberComboBox->setCurrentIndex(1);
    HolesComboBox->setCurrentIndex(0);
    FabricComboBox->setCurrentIndex(1);
    StitchTypeComboBox->setCurrentIndex(0);
    for (QCheckBox* box : {FrontSheet, ContentsPage, ColourChart, MonochromeChart, BackStitches, DetailedKey,
                           StitchInfo, FabricDetails, XRefImage, Mockup})
        box->setChecked(true);
    MonochromeKey->setChecked(false);
    // On a system without this font the four lists end up with no selection.
    for (QComboBox* font : {TitleFont, ImageFont, ChartCopyright, ChartFont})
        SelectByText(font, "Arial");
    SelectByText(TitleSize, "20");
    SelectByText(ImageFontSize, "12");
    SelectByText(ChartCopyrightFontSize, "12");
    SelectByText(ChartFontSize, "8");
    ContentsPageClick();
    Printout.TopMargin = Printout.BottomMargin = Printout.LeftMargin = Printout.RightMargin = 0.0;
    Printout.DisplayUnits = 0;
    ColourSpaceUpDown->setValue(11);
    Dithering->setChecked(true);
    SetRadioIndex(DitherButtons, 5);
    MergeColours->setChecked(false);
    MergeCountUpDown->setValue(3);
    BlendCheckBox->setChecked(false);
    // Button 0, "No Preference", is the stored value 1, the same fallback FormCreate uses.
    SetRadioIndex(PreferenceButtons, 0);
    AutoUpdate->setChecked(true);
    WizardCheckBox->setChecked(true);
    UseSystemDialogueBoxes->setChecked(false);
}

void TDefaultSettingsForm::MarginsButtonClick()
{
    TMarginSetForm margins(this);
    // Hands over the current margins before ShowMargins is called. They come back only on OK, and
    // then only into the member: they reach the settings file when this dialog is itself accepted.
    margins.Printout = Printout;
    margins.MarginProblem = MarginProblem;
    margins.ShowMargins();
    if (platform::ShowModal(margins) == platform::mrOk)
        Printout = margins.Printout;
}

// Only the enabling follows the contents page; the tick of XRefImage is kept, so it is back as it
// was when the contents page is ticked again.
void TDefaultSettingsForm::ContentsPageClick()
{
    XRefImage->setEnabled(ContentsPage->isChecked());
}

// The merge count keeps its number while disabled, and OKButtonClick stores it whether or not
// merging is ticked.
void TDefaultSettingsForm::MergeColoursClick()
{
    ShowEnabled(MergeCountUpDown, MergeColours->isChecked());
}
