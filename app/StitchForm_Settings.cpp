// The main window's settings, floss range, symbol map and the fabric and
// stitch settings shown in its controls.
#include "app/ChartSettings.h"
#include "app/CountChoice.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/SaveName.h"
#include "platform/TextLines.h"
#include "symbols/SymbolMapFile.h"
#include "symbols/SymbolStrip.h"
#include "symbols/SymbolStripView.h"
#include "platform/IniFile.h"
#include "platform/PathText.h"
#include "platform/FormControls.h"
#include "platform/ErrorText.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QSignalBlocker>
#include <algorithm>

using forms::SelectIndex;

namespace {

// Selects the entry with this text, compared without regard to case; a text
// that is not in the list leaves it without a selection. Runs no handler.
void SelectItemByText(QComboBox* list, const std::string& text)
{
    list->setCurrentIndex(list->findText(QString::fromStdString(text), Qt::MatchFixedString));
}

// Says once which settings a damaged settings file could not give, so that
// none is silently back at its default.
void ReportSettingsDamage(const platform::IniFile& ini, const std::vector<std::string>& unused)
{
    const QString file = platform::ShownName(QDir::toNativeSeparators(ini.FileName()));
    QString text;
    if (const QString problem = ini.ReadProblem(); !problem.isEmpty()) {
        text = problem + "\n\nEvery setting has its default; the file is left as it is.";
        platform::IniFile::LeaveAsItIs(ini.FileName());
    } else {
        if (!unused.empty()) {
            QStringList keys;
            for (const std::string& key : unused)
                keys << platform::FromAnsi(key);
            text = "The settings file " + file + " holds values this program cannot use. These settings have "
                   "their defaults: " + keys.join(", ") + ".";
        }
        if (const int stray = ini.StrayLines(); stray > 0)
            text += (text.isEmpty() ? "The settings file " + file + " " : QString("\n\nThe file also ")) +
                    QString("holds %1 damaged %2 that %3 no settings: %4 passed over.")
                        .arg(stray)
                        .arg(stray == 1 ? "line" : "lines", stray == 1 ? "is" : "are", stray == 1 ? "it was" : "they were");
    }
    if (!text.isEmpty())
        platform::MessageBox(text, "Settings", platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace

void TPlanForm::LoadThreadRange()
{
    // Open Chart Image stays offered whether the range's file was read or
    // not, as the start window's "Open a Chart Image" and Paste are: the
    // picture's own dialogue and the conversion dialog name the range, say
    // when its thread list is empty, and take another range that reads.
    Catalogue.LoadThreadRange();
    ++RangeLoads;
    LoadSymbolToGlyphXRef();
}

bool TPlanForm::TakeThreadRange(int32_t index)
{
    if (!Catalogue.RangeReadable(index))
        return false;
    Catalogue.CurrentRange = index;
    LoadThreadRange();
    ReadKeptGridsAhead();
    return true;
}

void TPlanForm::ReadKeptGridsAhead()
{
    keptGridsAhead_ = TThreadConversionForm::ReadKeptGridsAhead(Catalogue.RangeThreads, Catalogue.RangeBlends,
                                                                Catalogue.UseBlends, ConversionSettings);
}

void TPlanForm::LoadSymbolToGlyphXRef()
{
    try {
        if (LoadSymbolMap(platform::DataFile(SymbolMapFileName), NumberofSymbols, SymbolMap))
            ChartSymbols = false;
    } catch (const platform::FileError& e) {
        platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
    }
}

void TPlanForm::RedrawSymbolStrip()
{
    BackStitchPageMode = false;
    FixCellSize();
    // The printed key keeps the printer's cell; on the screen a cell of a
    // fine printer or a low count would be cut by the box, so the strip's
    // cells are no larger than the box shows whole.
    const SymbolStripInput input{UsedThreads,
                                 SymbolMap,
                                 NumberofSymbols,
                                 std::min(CellSize, SymbolStrip->CellRoom()),
                                 ChartPicture().Width(),
                                 ChartPicture().Height(),
                                 Background->isChecked(),
                                 PrintColour->isChecked(),
                                 BackStitches};
    SymbolStripCells cells;
    const SymbolStripResult result = ::DrawSymbolStrip(input, cells);
    // The strip is redrawn many times for one key (sorting, the background,
    // the reset before the next chart): the shortage is told once per key
    // and number of symbols, after the refresh has laid the window out. As a
    // chart arrives, its settings redraw the previous chart's key: the
    // shortage told is the new chart's own, once its key is built.
    if (!ChartArriving) {
        const bool shortage = NumberofSymbols < int32_t(UsedThreads.size());
        if (shortage && WarnedSymbolCount != NumberofSymbols)
            SymbolShortageToTell = true;
        WarnedSymbolCount = shortage ? NumberofSymbols : -1;
    }
    SymbolStrip->SetCells(std::move(cells));
    StitchTotalLabel->setText(result.StitchCount);
}

void TPlanForm::SetSortMethodButton(int index)
{
    if (index >= 0) {
        ThreadSortButtons->button(index)->setChecked(true);
        return;
    }
    // No entry: every button cleared, which runs no handler.
    const QSignalBlocker blocker(ThreadSortButtons);
    ThreadSortButtons->setExclusive(false);
    for (QAbstractButton* b : ThreadSortButtons->buttons())
        b->setChecked(false);
    ThreadSortButtons->setExclusive(true);
}

void TPlanForm::LoadSettings(bool reportDamage)
{
    const platform::IniFile ini(platform::SettingsFilePath());
    ChartSettings s;
    s.Read(ini);
    if (reportDamage)
        ReportSettingsDamage(ini, s.UnusedValues);
    TakeSettings(s, nullptr);
}

void TPlanForm::TakeSettings(const ChartSettings& s, const ChartSettings* before)
{
    const auto changed = [&s, before](auto ChartSettings::ChartSection::*field) {
        return !before || !(before->Chart.*field == s.Chart.*field);
    };
    if (changed(&ChartSettings::ChartSection::SortMethod)) {
        int sort = -1;
        for (QAbstractButton* b : ThreadSortButtons->buttons())
            if (b->text().compare(QString::fromStdString(s.Chart.SortMethod), Qt::CaseInsensitive) == 0)
                sort = ThreadSortButtons->id(b);
        SetSortMethodButton(sort);
    }
    if (changed(&ChartSettings::ChartSection::StitchCount))
        SelectItemByText(FabricCountComboBox, s.Chart.StitchCount);
    if (changed(&ChartSettings::ChartSection::PlanCount))
        SelectNearestCount(ChartCountComboBox, s.Chart.PlanCount, ChartSettings::ChartSection().PlanCount);
    if (changed(&ChartSettings::ChartSection::ShowBackground))
        Background->setChecked(s.Chart.ShowBackground);
    if (changed(&ChartSettings::ChartSection::SimpleKey))
        ChooseSimpleKey(s.Chart.SimpleKey);
    if (changed(&ChartSettings::ChartSection::MultiplesofTen))
        MultiplesofTenCheckBox->setChecked(s.Chart.MultiplesofTen);
    if (changed(&ChartSettings::ChartSection::ThreadNumber))
        SelectIndex(ThreadNumberComboBox, s.Chart.ThreadNumber);
    if (changed(&ChartSettings::ChartSection::HoleNumber))
        SelectIndex(HolesComboBox, s.Chart.HoleNumber);
    if (changed(&ChartSettings::ChartSection::FabricType))
        SelectIndex(FabricComboBox, s.Chart.FabricType);
    if (changed(&ChartSettings::ChartSection::StitchType))
        SelectIndex(StitchTypeComboBox, s.Chart.StitchType);

    if (before)
        ChartSettings::CopyChangedPrintSettings(before->Print, s.Print, Printout);
    else
        ChartSettings::CopyPrintSettings(s.Print, Printout);
    if ((!before || !(before->Threads == s.Threads)) && s.Threads.ApplyTo(Catalogue))
        LoadThreadRange();
    if (before)
        s.Conversion.ApplyChangesTo(before->Conversion, ConversionSettings);
    else
        s.Conversion.ApplyTo(ConversionSettings);
    if (!before || before->Conversion.UseBlends != s.Conversion.UseBlends)
        Catalogue.UseBlends = s.Conversion.UseBlends;
    if (!before || before->NumberofSymbols != s.NumberofSymbols)
        NumberofSymbols = s.NumberofSymbols;
    if (!before || !(before->Chart == s.Chart))
        ReadStitchingDataFromControls();
    if (!before || before->Initial.OpeningWizard != s.Initial.OpeningWizard)
        OpeningWizard = s.Initial.OpeningWizard;
    if (!before || before->Initial.SystemDialogues != s.Initial.SystemDialogues)
        SystemDialogues = s.Initial.SystemDialogues;
    ReadKeptGridsAhead();
}

void TPlanForm::ReadStitchingDataFromControls()
{
    Stitching.Strands = SelectedNumber(ThreadNumberComboBox, 2);
    Stitching.FabricCount = SelectedNumber(FabricCountComboBox, 14);
    Stitching.HolesSkipped = HolesComboBox->currentIndex();
    Stitching.StitchType = StitchTypeComboBox->currentIndex();
    Stitching.DisplayStyle = 2;
    Stitching.StitchBackground = Background->isChecked();
    if (!Background->isChecked() && FabricInKey && !UsedThreads.empty()) {
        Stitching.FabricColour = UsedThreads[0].Colour;
        Stitching.FabricUnstitched = true;
    } else {
        Stitching.FabricColour = 0xFFFFFF;
        Stitching.FabricUnstitched = false;
    }
    Stitching.FabricType = FabricComboBox->currentIndex();
    Stitching.ThreadWidth = 1.0 / 56.0;
}

void TPlanForm::ShowStitchingDataInControls()
{
    SelectItemByText(ThreadNumberComboBox, std::to_string(Stitching.Strands));
    SelectItemByText(FabricCountComboBox, std::to_string(Stitching.FabricCount));
    SelectIndex(HolesComboBox, Stitching.HolesSkipped);
    SelectIndex(StitchTypeComboBox, Stitching.StitchType);
    Background->setChecked(Stitching.StitchBackground);
    if (Stitching.FabricType < 4)
        SelectIndex(FabricComboBox, Stitching.FabricType);
}

void TPlanForm::ThreadNumberComboBoxChange()
{
    if (!Catalogue.UseBlends)
        return;
    const QSignalBlocker blocker(ThreadNumberComboBox);
    const int index = ThreadNumberComboBox->currentIndex();
    ThreadNumberComboBox->setCurrentIndex((index < 0 ? 0 : index / 2 * 2) + 1);
}

void TPlanForm::ThreadNumberComboBoxDrawItem(QPainter& painter, int index, const QRect& rect, bool selected)
{
    const QPalette& palette = QApplication::palette();
    QColor brush = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    // In blend mode only even strand counts can be threaded: "1", "3" and "5" are greyed.
    if (Catalogue.UseBlends && index % 2 == 0) {
        text = palette.color(QPalette::Disabled, QPalette::Text);
        brush = palette.color(QPalette::Button);
    }
    painter.save();
    painter.fillRect(rect, brush);
    painter.setPen(text);
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     "  " + ThreadNumberComboBox->itemText(index));
    painter.restore();
}
