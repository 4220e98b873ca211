// The symbol commands of the main window: this chart's own symbols, and the
// default symbols of all charts (rearranged, added and deleted), which are
// kept in the symbol map file and the settings.
#include "app/ChartSettings.h"
#include "app/StitchForm.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"
#include "symbols/AddSymbol.h"
#include "symbols/DeleteSymbol.h"
#include "symbols/SetDefaultSymbols.h"
#include "symbols/SetSymbols.h"
#include "symbols/SymbolMapFile.h"
#include "platform/FormControls.h"
#include "platform/ErrorText.h"
#include <QAction>
#include <QMenu>
#include <algorithm>

using forms::Item;

namespace {

void ShowWriteError(const std::exception& e)
{
    // A file kept at the user's word is no error.
    if (dynamic_cast<const platform::WriteDeclined*>(&e))
        return;
    platform::MessageBox(platform::ErrorText(e), "Error", platform::MB_OK | platform::MB_ICONERROR);
}

// The font characters of a map, in map order: what the add and delete
// dialogs know of it.
std::vector<symboltoglyphxref> FontCharacters(const std::vector<symboltoglyphxref>& map)
{
    std::vector<symboltoglyphxref> characters;
    std::copy_if(map.begin(), map.end(), std::back_inserter(characters),
                 [](const symboltoglyphxref& s) { return s.Kind == 1; });
    return characters;
}

// Writes the number of symbols to the settings; an error box when it cannot.
void WriteNumberofSymbols(int32_t count)
{
    try {
        platform::IniFile ini(platform::SettingsFilePath());
        ChartSettings::WriteNumberofSymbols(ini, count);
    } catch (const platform::IniWriteError& e) {
        ShowWriteError(e);
    }
}

} // namespace

void TPlanForm::InstallSymbolsCommands()
{
    SetDefaultSymbolsItem = Item(ManageSymbolsMenu, "Set Default Symbols", 10134);
    AddSymbols1 = Item(ManageSymbolsMenu, "Add Symbols", 10135);
    DeleteSymbols1 = Item(ManageSymbolsMenu, "Delete Symbols", 10136);
    ConnectChartCommand(SetChartSymbolsItem, &TPlanForm::SetChartSymbolsClick);
    connect(SetDefaultSymbolsItem, &QAction::triggered, this, &TPlanForm::SetDefaultSymbolsClick);
    connect(AddSymbols1, &QAction::triggered, this, &TPlanForm::AddSymbols1Click);
    connect(DeleteSymbols1, &QAction::triggered, this, &TPlanForm::DeleteSymbols1Click);
    // Like "Image Editor", for any chart, one stitch wide or high included.
    connect(EditMenu, &QMenu::aboutToShow, this, [this] { SetChartSymbolsItem->setEnabled(HasChart()); });
}

bool TPlanForm::SaveSymbolToGlyphXRef()
{
    try {
        SaveSymbolMap(platform::UserDataFile(SymbolMapFileName), SymbolMap);
        return true;
    } catch (const platform::FileError& e) {
        ShowWriteError(e);
        return false;
    }
}

void TPlanForm::SetChartSymbolsClick()
{
    // The dialog needs at least one spare symbol to exchange.
    if (UsedThreads.size() >= SymbolMap.size()) {
        platform::MessageBox("Sorry, There are not enough symbols in the program for the number of colours in the "
                             "image.\n\nSetting Symbols Aborted\n\nPlease add extra symbols using menu "
                             "option:-\n'Settings \u2192 Manage Symbols \u2192 Add Symbols'",
                             "Warning", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    const size_t k = UsedThreads.size();
    TSetSymbolsForm form(this);
    form.UsedThreads = UsedThreads;
    form.RangeTitle = Catalogue.RangeTitle;
    form.UsedSymbols.assign(SymbolMap.begin(), SymbolMap.begin() + std::ptrdiff_t(k));
    form.SpareSymbols.assign(SymbolMap.begin() + std::ptrdiff_t(k), SymbolMap.end());
    form.FillSymbolLists();
    if (platform::ShowModal(form) != platform::mrOk)
        return;

    bool changed = false;
    auto take = [&](size_t position, const symboltoglyphxref& symbol) {
        if (!(SymbolMap[position] == symbol)) {
            SymbolMap[position] = symbol;
            changed = true;
        }
    };
    for (size_t i = 0; i < k && i < form.UsedSymbols.size(); ++i)
        take(i, form.UsedSymbols[i]);
    for (size_t j = 0; k + j < SymbolMap.size() && j < form.SpareSymbols.size(); ++j)
        take(k + j, form.SpareSymbols[j]);
    if (!changed)
        return;
    // This chart's own order: stored with the project, never in the map file.
    ChartSymbols = true;
    ProjectModified = true;
    AfterKeyChanged();
}

void TPlanForm::SetDefaultSymbolsClick()
{
    if (SymbolMap.empty()) {
        platform::MessageBox("Sorry, There are no symbols in the program.\n\nSetting Symbols Aborted.\n\nPlease "
                             "contact Technical Support or add some symbols.",
                             "Warning", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    TSetDefaultSymbolsForm form(this);
    form.Symbols = SymbolMap;
    form.FillSymbolLists();
    if (platform::ShowModal(form) != platform::mrOk)
        return;

    const bool lengthChanged = int64_t(form.Symbols.size()) != NumberofSymbols;
    if (!lengthChanged && form.Symbols == SymbolMap)
        return;
    // The file first: when it cannot be written the map stays as it was.
    std::vector<symboltoglyphxref> previous = std::move(SymbolMap);
    SymbolMap = form.Symbols;
    if (!SaveSymbolToGlyphXRef()) {
        SymbolMap = std::move(previous);
        return;
    }
    if (lengthChanged) {
        NumberofSymbols = int32_t(SymbolMap.size());
        WriteNumberofSymbols(NumberofSymbols);
    }
    AfterKeyChanged();
}

void TPlanForm::AddSymbols1Click()
{
    TAddSymbolForm form(this);
    form.ExistingSymbols = FontCharacters(SymbolMap);
    const bool shortBefore = SymbolMap.size() < UsedThreads.size();
    form.ShowGlyphGrid();
    if (platform::ShowModal(form) != platform::mrOk)
        return;

    const std::vector<symboltoglyphxref> previous = SymbolMap;
    SymbolMap.insert(SymbolMap.end(), form.ChosenSymbols.begin(), form.ChosenSymbols.end());
    if (!SaveSymbolToGlyphXRef()) {
        SymbolMap = previous;
        return;
    }
    NumberofSymbols = int32_t(SymbolMap.size());
    WriteNumberofSymbols(NumberofSymbols);
    if (shortBefore)
        AfterKeyChanged();
}

void TPlanForm::DeleteSymbols1Click()
{
    TDeleteSymbolForm form(this);
    form.ExistingSymbols = FontCharacters(SymbolMap);
    form.ShowGlyphGrid();
    if (platform::ShowModal(form) != platform::mrOk)
        return;

    const std::vector<symboltoglyphxref> previous = SymbolMap;
    // Each chosen character removes its first occurrence; every later symbol
    // moves to the key position before it.
    for (const symboltoglyphxref& chosen : form.ChosenSymbols) {
        const auto found = std::find_if(SymbolMap.begin(), SymbolMap.end(), [&](const symboltoglyphxref& s) {
            return s.Kind == 1 && s.Glyph == chosen.Glyph && s.FontName == chosen.FontName;
        });
        if (found != SymbolMap.end())
            SymbolMap.erase(found);
    }
    if (!SaveSymbolToGlyphXRef()) {
        SymbolMap = previous;
        return;
    }
    NumberofSymbols = int32_t(SymbolMap.size());
    WriteNumberofSymbols(NumberofSymbols);
    if (SymbolMap.size() < UsedThreads.size())
        AfterKeyChanged();
}
