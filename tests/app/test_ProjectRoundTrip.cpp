// Every setting the main window and its document, margin and PDF dialogs can
// change, set through them to a value other than the default, saved as a
// text project and as a binary project, and opened in a fresh window: the
// window shows the same, with the same pages and document definition.
#include "tests/support/GeneratedNames.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/StitchForm.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/MarginSet.h"
#include "document/PageSize.h"
#include "platform/Ansi.h"
#include "platform/Numbers.h"
#include "common/DocumentRecords.h"
#include "platform/PathText.h"
#include "project/BinaryProjectReader.h"
#include "project/BinaryProjectWriter.h"
#include "symbols/SymbolStripView.h"
#include "threads/ColourEntry.h"
#include "threads/FabricSelection.h"
#include "threads/ObtainRGB.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <rapidcheck/gtest.h>

namespace test_ProjectRoundTrip {

namespace {

using Shown = std::map<std::string, std::string>;

// A choice picked from a drop-down list, as the list's popup gives it.
void Choose(QComboBox* list, const QString& text)
{
    const int i = list->findText(text, Qt::MatchExactly);
    ASSERT_GE(i, 0) << text.toStdString();
    list->setCurrentIndex(i);
    emit list->activated(i);
}

std::string Real(double v)
{
    return platform::FloatToStrPoint(v);
}

void Describe(const printout& p, Shown& s)
{
    const std::pair<const char*, bool> flags[] = {
        {"FrontSheet", p.FrontSheet},     {"ContentsPage", p.ContentsPage},   {"ColourChart", p.ColourChart},
        {"MonochromeChart", p.MonochromeChart}, {"DetailedKey", p.DetailedKey}, {"BackStitches", p.BackStitches},
        {"StitchInfo", p.StitchInfo},     {"FabricDetails", p.FabricDetails}, {"XRefImage", p.XRefImage},
        {"MonochromeKey", p.MonochromeKey}, {"Mockup", p.Mockup},           {"LabelBackStitches", p.LabelBackStitches}};
    for (const auto& [name, value] : flags)
        s[std::string("definition ").append(name)] = std::string(1, value ? '1' : '0');
    const std::pair<const char*, std::string> texts[] = {
        {"Title", p.Title},           {"TitleFont", p.TitleFont},   {"ImageCopyright", p.ImageCopyright},
        {"ImageFont", p.ImageFont},   {"ChartCopyright", p.ChartCopyright},
        {"ChartCopyrightFont", p.ChartCopyrightFont}, {"ChartFont", p.ChartFont},
        {"TitleSize", std::to_string(p.TitleSize)},   {"ImageFontSize", std::to_string(p.ImageFontSize)},
        {"ChartCopyrightFontSize", std::to_string(p.ChartCopyrightFontSize)},
        {"ChartFontSize", std::to_string(p.ChartFontSize)},
        {"TopMargin", Real(p.TopMargin)},             {"BottomMargin", Real(p.BottomMargin)},
        {"LeftMargin", Real(p.LeftMargin)},           {"RightMargin", Real(p.RightMargin)},
        {"DisplayUnits", std::to_string(p.DisplayUnits)}};
    for (const auto& [name, value] : texts)
        s[std::string("definition ").append(name)] = value;
}

// What the window shows and the chart's settings its documents use.
Shown WhatTheWindowShows(TPlanForm& f)
{
    Shown s;
    const std::pair<const char*, QComboBox*> lists[] = {
        {"fabric count", f.FabricCountComboBox}, {"chart count", f.ChartCountComboBox},
        {"strands", f.ThreadNumberComboBox},     {"holes", f.HolesComboBox},
        {"fabric type", f.FabricComboBox},       {"stitch type", f.StitchTypeComboBox}};
    for (const auto& [name, list] : lists)
        s[name] = list->currentText().toStdString();
    const std::pair<const char*, QCheckBox*> boxes[] = {
        {"Stitch Background", f.Background}, {"Simple Key on Each Page", f.SimpleKey},
        {"Multiples of Ten", f.MultiplesofTenCheckBox}};
    for (const auto& [name, box] : boxes)
        s[name] = std::string(box->isChecked() ? "checked" : "clear") + (box->isEnabled() ? "" : ", disabled");
    s["sort method"] = std::to_string(f.ThreadSortButtons->checkedId());
    const std::pair<const char*, QLabel*> labels[] = {{"height", f.HeightLabel},
                                                      {"width", f.WidthLabel},
                                                      {"stitch total", f.StitchTotalLabel},
                                                      {"finished size", f.FinishedHeightLabel},
                                                      {"finished size 2", f.FinishedWidthLabel},
                                                      {"key entries", f.ColourCountLabel},
                                                      {"pages", f.PageCountLabel},
                                                      {"symbols per page", f.SymbolsPerPageLabel},
                                                      {"first column", f.MiniatureFirstColumnLabel},
                                                      {"last column", f.MiniatureLastColumnLabel},
                                                      {"first row", f.MiniatureFirstRowLabel},
                                                      {"last row", f.MiniatureLastRowLabel}};
    for (const auto& [name, label] : labels)
        s[name] = label->text().toStdString();
    s["key list"] = f.KeyList->toPlainText().toStdString();
    s["symbol strip"] = std::to_string(f.SymbolStrip->Cells().Count()) + " cells of " +
                        std::to_string(f.SymbolStrip->Cells().CellSize());
    std::string symbols = std::to_string(f.NumberofSymbols) + (f.ChartSymbols ? " own:" : ":");
    for (size_t i = 0; i < std::min<size_t>(f.SymbolMap.size(), 8); ++i)
        symbols.append(" ").append(std::to_string(f.SymbolMap[i].Kind)).append("/").append(std::to_string(f.SymbolMap[i].Glyph));
    s["symbols"] = symbols;
    uint64_t pixels = 0;
    for (int y = 0; y < f.ChartPicture().Height(); ++y)
        for (int x = 0; x < f.ChartPicture().Width(); ++x)
            pixels = pixels * 31 + uint32_t(f.ChartPicture().Pixel(x, y));
    s["chart picture"] = std::to_string(pixels);
    s["page index picture"] = std::to_string(f.PageIndexPictureBox->Picture.Width()) + " x " +
                              std::to_string(f.PageIndexPictureBox->Picture.Height());
    std::string pages;
    for (int i = 0; i < f.PageNumber->count(); ++i)
        pages += f.PageNumber->itemText(i).toStdString() + ";";
    s["page list"] = pages;
    Describe(f.Printout, s);
    s["PDF paper"] = std::to_string(f.PDFPage.PaperSize) + " " + std::to_string(f.PDFPage.Orientation) + " " +
                     Real(f.PDFPage.Width) + " x " + Real(f.PDFPage.Height) + " " + std::to_string(f.PDFPage.Dpi);
    s["full-size mock-up"] = f.MockupFullSize ? "1" : "0";
    const DMCColourData& fabric = f.Catalogue.SelectedFabric;
    s["fabric colour"] = std::string(f.UserSelectsFabricColour ? "chosen " : "automatic ") + fabric.Number + " " +
                         fabric.Name + " " + std::to_string(fabric.Colour) + " rgb " + std::to_string(fabric.Red) +
                         "," + std::to_string(fabric.Green) + "," + std::to_string(fabric.Blue);
    s["complexity"] = std::string(f.OverrideComplexity ? "set " : "found ") + std::to_string(f.Complexity);
    s["back stitches"] = std::to_string(f.BackStitches.size());
    const stitchingdata& st = f.Stitching;
    s["stitching"] = std::to_string(st.FabricCount) + " " + std::to_string(st.Strands) + " " +
                     std::to_string(st.HolesSkipped) + " " + std::to_string(st.StitchType) + " " +
                     std::to_string(st.FabricType) + " " + std::to_string(st.StitchBackground);
    return s;
}

class ProjectRoundTripTest : public ::testing::Test {
protected:
    std::unique_ptr<TPlanForm> NewWindow()
    {
        auto form = std::make_unique<TPlanForm>();
        form->SystemDialogues = true;
        return form;
    }

    // Saves the window's chart as `stem`.bmp with its text project, then its
    // binary project, and opens each in a window of its own for `look`.
    void ReopenedInBothFormats(TPlanForm& form, const QString& stem, const std::function<void(TPlanForm&)>& look)
    {
        dialogs.SaveFile(stem + ".bmp");
        form.SaveChartImageAsItem->trigger();
        dialogs.SaveFile(stem + ".bsb");
        form.SaveProjectFile1->trigger();
        EXPECT_TRUE(dialogs.messages().empty());
        for (const QString& file : {stem + ".bs", stem + ".bsb"}) {
            SCOPED_TRACE(file.toStdString());
            const auto fresh = NewWindow();
            dialogs.OpenFile(file);
            fresh->OpenProjectFileItem->trigger();
            look(*fresh);
        }
    }

    // The document title each project brings back opened.
    std::vector<QString> TitlesReopened(TPlanForm& form, const QString& stem)
    {
        std::vector<QString> titles;
        ReopenedInBothFormats(form, stem, [&](TPlanForm& fresh) {
            titles.push_back(platform::TextFromStored(fresh.Printout.Title));
        });
        return titles;
    }

    int32_t Colour(const TPlanForm& f, const std::string& number) const
    {
        for (const DMCColourData& t : f.Catalogue.RangeThreads)
            if (t.Number == number)
                return t.Colour;
        ADD_FAILURE() << "no thread " << number;
        return 0;
    }

    // A 60 x 50 chart in a few thread colours with a back stitch, opened through the menu.
    void OpenChart(TPlanForm& f)
    {
        platform::Bitmap b(60, 50);
        b.Fill(f.Catalogue.FabricColours.at(0).Colour);
        for (int x = 0; x < 60; ++x)
            b.SetPixel(x, 7, Colour(f, "310"));
        for (int y = 0; y < 50; ++y)
            b.SetPixel(9, y, Colour(f, "321"));
        b.SetPixel(30, 30, Colour(f, "797"));
        b.Image().save(folder.file("garden.png"));
        dialogs.OpenFile(folder.file("garden.png"));
        f.OpenChartImageItem->trigger();
        ASSERT_GE(f.UsedThreads.size(), 3u);
        f.BackStitches = {{0.5f, 0.5f, 4.5f, 0.5f, 0, Colour(f, "321"), 2, 0}};
        f.ReconcileBackStitchColours();
        f.AfterStitchesChanged();
    }

    // Every setting to a value other than its default, through the window
    // and its dialogs.
    void ChangeEverySetting(TPlanForm& f)
    {
        Choose(f.FabricCountComboBox, "18");
        Choose(f.ChartCountComboBox, "14");
        Choose(f.ThreadNumberComboBox, "3");
        Choose(f.HolesComboBox, "1");
        Choose(f.FabricComboBox, "linen");
        Choose(f.StitchTypeComboBox, "half cross (tent stitch)");
        f.Background->click();
        f.SimpleKey->click();
        f.MultiplesofTenCheckBox->click();
        f.ThreadSortButtons->button(3)->click();
        f.MediumComplexity1->trigger();

        // The fabric colour chosen from the fabric list.
        dialogs.Modal([](QDialog& d) {
            auto& fabric = dynamic_cast<TFabricSelectionForm&>(d);
            const QString row = fabric.FabricListBox->item(2)->text();
            const QPoint at = RowCentre(fabric.FabricListBox, row);
            QTest::mouseDClick(fabric.FabricListBox->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            fabric.UseColourButton->click();
            return fabric.result();
        });
        f.SelectFabricColour1->trigger();

        // Sections, titles and fonts in the print definition, kept with Accept Settings.
        dialogs.Modal([](QDialog& d) {
            auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
            TypeInto(print.Title, "Roses, red");
            TypeInto(print.ImageCopyright, "Photo, mine");
            TypeInto(print.ChartCopyright, "Chart, mine");
            Choose(print.TitleFont, "Times New Roman");
            Choose(print.TitleSize, "28");
            Choose(print.ImageCopyrightSize, "14");
            Choose(print.ChartCopyrightSize, "16");
            Choose(print.ChartFont, "Courier New");
            Choose(print.ChartFontSize, "10");
            // The titles are kept without a front sheet.
            for (QCheckBox* box : {print.FrontSheet, print.StitchesPerPage, print.MonochromeKey,
                                   print.LabelBackStitchesCheckBox, print.Mockup})
                box->click();
            print.AcceptButton->click();
            return print.result();
        });
        f.PrintWholeChartDocument1->trigger();

        // The margins shown in inches.
        dialogs.Modal([](QDialog& d) {
            auto& margins = dynamic_cast<TMarginSetForm&>(d);
            Choose(margins.Units, "inches");
            margins.OKButton->click();
            return margins.result();
        });
        f.SetPageMargins1->trigger();

        // A0 landscape at 1200 dpi with an 80 mm margin (the printer's A4 keeps
        // room for the texts at the least size), and the full-size mock-up, in
        // the PDF definition; no file is written.
        dialogs.Modal([this](QDialog& d) {
            auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
            dialogs.Modal([](QDialog& p) {
                auto& page = dynamic_cast<TPageSizeForm&>(p);
                Choose(page.PageSize, page.PageSize->itemText(0));
                page.OrientationButtons->button(1)->click();
                page.ResolutionButtons->button(2)->click();
                Choose(page.Units, "mm");
                TypeInto(page.LeftEdit, "80");
                TypeInto(page.RightEdit, "20");
                TypeInto(page.TopEdit, "25");
                TypeInto(page.BottomEdit, "30");
                page.OKButton->click();
                return page.result();
            });
            pdf.PageSizeButton->click();
            pdf.FullSize->click();
            dialogs.SaveFile(QString());
            pdf.OKButton->click();
            return pdf.result();
        });
        f.SavePDFFile1->trigger();
    }

    TempAppFolder folder{true};
    ScriptedResponder dialogs;
};

} // namespace

TEST_F(ProjectRoundTripTest, EverySettingComesBackInBothFormats)
{
    const auto form = NewWindow();
    OpenChart(*form);
    const Shown before = WhatTheWindowShows(*form);
    ChangeEverySetting(*form);
    const Shown changed = WhatTheWindowShows(*form);
    // Each setting took a value other than the default (the pages follow them).
    for (const char* name : {"fabric count", "chart count", "strands", "holes", "fabric type", "stitch type",
                             "Stitch Background", "Simple Key on Each Page", "Multiples of Ten", "sort method",
                             "complexity", "fabric colour", "definition FrontSheet", "definition StitchInfo",
                             "definition MonochromeKey", "definition LabelBackStitches", "definition Mockup",
                             "definition Title", "definition ImageCopyright", "definition ChartCopyright",
                             "definition TitleFont", "definition TitleSize", "definition ImageFontSize",
                             "definition ChartCopyrightFontSize", "definition ChartFont", "definition ChartFontSize",
                             "definition LeftMargin", "definition RightMargin", "definition TopMargin",
                             "definition BottomMargin", "definition DisplayUnits", "PDF paper", "full-size mock-up",
                             "pages"})
        EXPECT_NE(changed.at(name), before.at(name)) << name;
    EXPECT_EQ(changed.at("definition LeftMargin"), "80");

    dialogs.SaveFile(folder.file("Roses.bmp"));
    form->SaveChartImageAsItem->trigger();
    dialogs.SaveFile(folder.file("Roses.bsb"));
    form->SaveProjectFile1->trigger();
    EXPECT_TRUE(dialogs.messages().empty());
    // Saving changed nothing the window shows.
    EXPECT_EQ(WhatTheWindowShows(*form), changed);

    for (const char* file : {"Roses.bs", "Roses.bsb"}) {
        SCOPED_TRACE(file);
        const auto fresh = NewWindow();
        dialogs.OpenFile(folder.file(file));
        fresh->OpenProjectFileItem->trigger();
        EXPECT_TRUE(dialogs.messages().empty());
        const Shown reopened = WhatTheWindowShows(*fresh);
        for (const auto& [name, value] : changed)
            EXPECT_EQ(reopened.at(name), value) << name;
    }
}

// The texts of the document definitions are kept in both project formats as
// the dialogs took them: the dialogs take no more characters than the binary
// project's fields hold, and none its 8-bit text lacks.
TEST_F(ProjectRoundTripTest, DefinitionTextsComeBackAsTheDialogsTookThem)
{
    const QString typed = QString::fromUtf8(
        "Ladybird \xC5\x81\xE2\x82\xAC on Forget-Me-Nots In the Garden by the Old Stone Wall, photographed in June 2026");
    // The Ł is no Windows-1252 character: the text is kept in UTF-8, and the
    // box takes as many characters as a binary project's field holds after
    // the mark, each as many bytes as UTF-8 gives it (the € three).
    const QString kept = QString::fromUtf8(
        "Ladybird \xC5\x81\xE2\x82\xAC on Forget-Me-Nots In the Garden by the Old Stone Wall, photog");
    const struct {
        const char* Name;
        QLineEdit* TDocumentDefinitionForm::*Box;
        std::string printout::*Text;
    } fields[] = {{"Title", &TDocumentDefinitionForm::Title, &printout::Title},
                  {"Image Copyright", &TDocumentDefinitionForm::ImageCopyright, &printout::ImageCopyright},
                  {"Chart Copyright", &TDocumentDefinitionForm::ChartCopyright, &printout::ChartCopyright}};
    const struct {
        const char* Dialog;
        std::function<void(TPlanForm&, ScriptedResponder&, QLineEdit* TDocumentDefinitionForm::*)> Type;
    } definitions[] = {
        {"print definition",
         [&typed](TPlanForm& f, ScriptedResponder& d, QLineEdit* TDocumentDefinitionForm::*box) {
             d.Modal([&typed, box](QDialog& dialog) {
                 auto& print = dynamic_cast<TDefinePrintoutForm&>(dialog);
                 TypeInto(print.*box, typed);
                 print.AcceptButton->click();
                 return print.result();
             });
             f.PrintWholeChartDocument1->trigger();
         }},
        {"PDF definition",
         [&typed](TPlanForm& f, ScriptedResponder& d, QLineEdit* TDocumentDefinitionForm::*box) {
             d.Modal([&typed, box, &d](QDialog& dialog) {
                 auto& pdf = dynamic_cast<TDefinePDFForm&>(dialog);
                 TypeInto(pdf.*box, typed);
                 d.SaveFile(QString());
                 pdf.OKButton->click();
                 return pdf.result();
             });
             f.SavePDFFile1->trigger();
         }},
    };
    int saved = 0;
    for (const auto& dialog : definitions)
        for (const auto& field : fields) {
            SCOPED_TRACE(std::string(dialog.Dialog) + ", " + field.Name);
            const auto form = NewWindow();
            OpenChart(*form);
            dialog.Type(*form, dialogs, field.Box);
            EXPECT_EQ(platform::TextFromStored(form->Printout.*field.Text).toStdString(), kept.toStdString());
            ReopenedInBothFormats(*form, folder.file("Roses " + QString::number(++saved)), [&](TPlanForm& fresh) {
                EXPECT_EQ(platform::TextFromStored(fresh.Printout.*field.Text).toStdString(), kept.toStdString());
            });
            dialogs.clear();
        }
}

namespace {

// The PDF definition's Title box after `typed` was typed into it, the tool
// tip shown beside it then, and the chart's title once the dialog was closed
// with OK.
struct TitleTyped {
    QString box, tip;
};

TitleTyped TypeTitle(TPlanForm& form, ScriptedResponder& dialogs, const QString& typed,
                     const std::function<void(QLineEdit*)>& more = {})
{
    TitleTyped result;
    dialogs.Modal([&](QDialog& dialog) {
        auto& pdf = dynamic_cast<TDefinePDFForm&>(dialog);
        QToolTip::hideText();
        TypeInto(pdf.Title, typed);
        result.tip = ShownTipText();
        if (more)
            more(pdf.Title);
        result.box = pdf.Title->text();
        dialogs.SaveFile(QString());
        pdf.OKButton->click();
        return pdf.result();
    });
    form.SavePDFFile1->trigger();
    QToolTip::hideText();
    return result;
}

// The character of `text` that takes the most bytes in UTF-8.
} // namespace

// The title box stops taking characters at one count for a script, a blank
// counted as a letter of the text, says why when it refuses a key, and
// every text it took comes back whole from both project formats.
// Each character takes the room the project's field gives it: a byte while
// every one is of Windows-1252, else its bytes in UTF-8 after the 3 of the
// mark. A key refused says why; the text comes back from both projects.
TEST_F(ProjectRoundTripTest, TheTitleBoxCountsEachCharacterAsTheProjectKeepsItAndSaysWhy)
{
    const QString a = "a", shin = QString::fromUtf8("\xD7\xA9"), zhe = QString::fromUtf8("\xD0\x96"),
                  sun = QString::fromUtf8("\xE6\x97\xA5"), smile = QString::fromUtf8("\xF0\x9F\x98\x80"),
                  eacute = QString::fromUtf8("\xC3\xA9");
    const struct {
        const char* name;
        QString typed, kept;
    } rows[] = {
        {"1252 letters, a byte each", a.repeated(80), a.repeated(79)},
        {"accented 1252 letters", eacute.repeated(80), eacute.repeated(79)},
        {"two bytes: no room for a blank", shin.repeated(38) + " " + shin, shin.repeated(38)},
        {"a blank fits where a letter does not", zhe.repeated(37) + " " + zhe + " ", zhe.repeated(37) + "  "},
        {"three bytes", sun.repeated(25) + " " + sun, sun.repeated(25) + " "},
        {"four bytes", smile.repeated(19) + " ", smile.repeated(19)},
        {"one Hebrew letter among Latin ones", a.repeated(47) + shin + a.repeated(30),
         a.repeated(47) + shin + a.repeated(27)},
        {"a Hebrew letter after 78 Latin ones", a.repeated(78) + shin, a.repeated(78)},
    };
    int saved = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto form = NewWindow();
        OpenChart(*form);
        const TitleTyped title = TypeTitle(*form, dialogs, row.typed);
        EXPECT_EQ(title.box.toStdString(), row.kept.toStdString());
        EXPECT_TRUE(title.tip.contains("at most 79 characters")) << title.tip.toStdString();
        const std::vector<QString> reopened = TitlesReopened(*form, folder.file("Title " + QString::number(++saved)));
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_EQ(reopened, std::vector<QString>(2, row.kept)) << "text project, then binary";
        dialogs.clear();
    }
}

// Generated titles of several scripts: whatever the box took, a blank is
// taken after it exactly when the project's field has a byte left for it,
// a key refused says why, and the text comes back whole from both project
// formats.
RC_GTEST_FIXTURE_PROP(ProjectRoundTripTest, AGeneratedTitleTheBoxTookComesBackWhole, ())
{
    QString typed;
    while (typed.size() < 100)
        typed += *GeneratedFileName();
    const auto form = NewWindow();
    OpenChart(*form);
    bool blankTaken = false, roomLeft = false;
    const TitleTyped title = TypeTitle(*form, dialogs, typed, [&](QLineEdit* box) {
        const QString before = box->text();
        roomLeft = platform::StoredText(before).size() < size_t(PrintoutTextLength);
        QTest::keyClick(box, ' ');
        blankTaken = box->text() != before;
        if (blankTaken)
            QTest::keyClick(box, Qt::Key_Backspace);
    });
    RC_ASSERT(blankTaken == roomLeft);
    RC_ASSERT(title.box == typed || title.tip.contains("at most"));
    static int saved = 0;
    const std::vector<QString> reopened = TitlesReopened(*form, folder.file("Generated " + QString::number(++saved)));
    RC_ASSERT(reopened == std::vector<QString>(2, title.box));
    RC_ASSERT(dialogs.messages().empty());
    dialogs.clear();
}

// A longer title from a text project of old stays whole in the dialog and in
// text project saves; a binary save says what it would shorten and writes
// nothing unless the user agrees.
TEST_F(ProjectRoundTripTest, ALongerTitleOfOldIsNotShortenedUnasked)
{
    const std::string title(120, 'T');
    platform::Bitmap(6, 4).SaveToFile(folder.file("old.bmp"));
    folder.write("old.bs", {QString::fromStdString("Title," + title)});
    const auto form = NewWindow();
    dialogs.OpenFile(folder.file("old.bs"));
    form->OpenProjectFileItem->trigger();
    ASSERT_EQ(form->Printout.Title, title);

    // Accepted unchanged in the print definition, the title stays whole.
    dialogs.Modal([](QDialog& d) {
        auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
        print.AcceptButton->click();
        return print.result();
    });
    form->PrintWholeChartDocument1->trigger();
    EXPECT_EQ(form->Printout.Title, title);

    // The binary save asks; No writes nothing.
    dialogs.clear();
    dialogs.SaveFile(folder.file("old.bsb")).Answer(platform::IDNO);
    form->SaveProjectFile1->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].Text.contains("Title (120 characters)"))
        << dialogs.messages()[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file("old.bsb")));

    // Yes writes it shortened; the chart keeps the whole title for a text save.
    dialogs.SaveFile(folder.file("old.bsb")).Answer(platform::IDYES);
    form->SaveProjectFile1->trigger();
    EXPECT_TRUE(QFileInfo::exists(folder.file("old.bsb")));
    EXPECT_EQ(form->Printout.Title, title);
    dialogs.SaveFile(folder.file("again.bs"));
    form->SaveProjectFile1->trigger();
    const auto fresh = NewWindow();
    dialogs.OpenFile(folder.file("again.bs"));
    fresh->OpenProjectFileItem->trigger();
    EXPECT_EQ(fresh->Printout.Title, title);
}

// A new fabric named in any script in Select Fabric Colour is shown whole in
// the key and comes back whole from both project formats, a name as long as
// the box takes included.
TEST_F(ProjectRoundTripTest, AFabricNamedInAnyScriptComesBackWhole)
{
    const QString names[] = {
        QString::fromUtf8("Лён \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE6\x97\xA5 \xF0\x9F\x98\x80 e\xCC\x81"),
        QString::fromUtf8("\xE6\x97\xA5").repeated(25), QString::fromUtf8("Cr\xC3\xA8me")};
    int saved = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto form = NewWindow();
        OpenChart(*form);
        const DMCColourData fill = form->Catalogue.FabricColours.at(0);
        dialogs.Modal([&](QDialog& d) {
            auto& fabric = dynamic_cast<TFabricSelectionForm&>(d);
            TypeInto(fabric.ColourNumber, "F1");
            TypeInto(fabric.ColourName, name);
            TypeInto(fabric.NewRed, QString::number(fill.Red));
            TypeInto(fabric.NewGreen, QString::number(fill.Green));
            TypeInto(fabric.NewBlue, QString::number(fill.Blue));
            QTest::mouseClick(fabric.UseNewColourButton, Qt::LeftButton);
            return fabric.result();
        });
        form->SelectFabricColour1->trigger();
        EXPECT_TRUE(form->KeyList->toPlainText().contains(name)) << form->KeyList->toPlainText().toStdString();

        ReopenedInBothFormats(*form, folder.file("Fabric " + QString::number(++saved)), [&](TPlanForm& fresh) {
            EXPECT_EQ(platform::TextFromStored(fresh.Catalogue.SelectedFabric.Name), name);
            EXPECT_TRUE(fresh.KeyList->toPlainText().contains(name));
        });
        dialogs.clear();
    }
}

// Every box whose text the binary project keeps in a field of fixed length
// takes no more than the field holds: a range thread's or a fabric's number
// and name in any script, each character counted as the field stores it (the
// Ł two bytes after the three of the UTF-8 mark).
TEST_F(ProjectRoundTripTest, TextBoxesTakeWhatTheBinaryProjectKeeps)
{
    const QString typed = QString::fromUtf8("\xC5\x81") + QString(100, 'n');
    const QString any = QString::fromUtf8("\xC5\x81") + QString(ThreadTextLength - 5, 'n');
    TFabricSelectionForm fabric(nullptr);
    TObtainRGBForm newRange(nullptr);
    TColourEntryForm colour(nullptr);
    const struct {
        const char* Box;
        QLineEdit* Edit;
    } boxes[] = {{"Fabric Colour, New Colour Number", fabric.ColourNumber},
                 {"Fabric Colour, New Colour Name", fabric.ColourName},
                 {"New Thread Range, Colour Number", newRange.ColourNumber},
                 {"New Thread Range, Colour Name", newRange.ColourName},
                 {"Revised Colour, Colour Number", colour.ColourNumber},
                 {"Revised Colour, Colour Name", colour.ColourName}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.Box);
        TypeInto(b.Edit, typed);
        EXPECT_EQ(b.Edit->text().toStdString(), any.toStdString());
    }
}

// A binary project's stored key is the chart's only when it counts the
// chart: a file whose chart was changed elsewhere, or whose counts were,
// opens with a key built again from its chart, each colour's stitches
// counted; a key that counts its chart is kept as stored (a name given to
// one of its threads shows it).
TEST_F(ProjectRoundTripTest, AStoredKeyIsTrustedOnlyWhenItCountsItsChart)
{
    auto form = NewWindow();
    OpenChart(*form);
    dialogs.SaveFile(folder.file("garden.bsb"));
    form->SaveProjectFile1->trigger();
    const int32_t black = Colour(*form, "310"), red = Colour(*form, "321");
    form.reset();

    struct Case {
        const char* Name;
        std::function<void(BinaryProject&)> Doctor;
        bool KeptAsStored;
    };
    const Case cases[] = {
        {"as written", [](BinaryProject&) {}, true},
        {"its chart's pixels changed elsewhere",
         [black, red](BinaryProject& p) {
             for (int x = 20; x < 40; ++x)
                 p.ChartPicture.SetPixel(x, 40, x % 2 ? black : red);
         },
         false},
        {"a count of its key changed", [](BinaryProject& p) { p.UsedThreads.back().Count += 5; }, false},
        {"a colour of its key changed", [](BinaryProject& p) { p.UsedThreads.back().Colour ^= 0x010101; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BinaryProject p;
        std::string problem;
        ASSERT_EQ(ReadBinaryProjectFile(folder.file("garden.bsb"), p, problem), BinaryReadResult::Read) << problem;
        p.UsedThreads.front().Name = "As Stored";
        c.Doctor(p);
        const QString doctored = folder.file(QString("doctored %1.bsb").arg(&c - cases));
        ASSERT_TRUE(WriteBinaryProjectFile(doctored, p));

        dialogs.clear();
        dialogs.OpenFile(doctored);
        const auto fresh = NewWindow();
        fresh->OpenProjectFileItem->trigger();
        // The key counts each colour of the chart as the chart holds it, with
        // the thread its back stitches take.
        std::map<int32_t, int64_t> stitches;
        const platform::Bitmap& chart = fresh->ChartPicture();
        for (int y = 0; y < chart.Height(); ++y)
            for (int x = 0; x < chart.Width(); ++x)
                ++stitches[chart.Pixel(x, y)];
        for (const BackStitchData& b : fresh->BackStitches)
            stitches[b.Colour] += BackStitchThreadLength(b);
        std::map<int32_t, int64_t> counted;
        for (const DMCColourData& entry : fresh->UsedThreads)
            counted[entry.Colour] += entry.Count;
        std::erase_if(counted, [](const auto& entry) { return entry.second == 0; });
        EXPECT_EQ(counted, stitches);
        const bool kept = std::any_of(fresh->UsedThreads.begin(), fresh->UsedThreads.end(),
                                      [](const DMCColourData& entry) { return entry.Name == "As Stored"; });
        EXPECT_EQ(kept, c.KeptAsStored);
    }
}

// A text that a binary project of old holds with a line break (which no box
// of the program takes) stays on its one line of a text project: the chart
// saved as a text project opens again with the text whole, a blank in place
// of each break, and no part of it read as a line of its own (a title whose
// second line reads as a back stitch adds none).
TEST_F(ProjectRoundTripTest, ALineBreakInATextOfAnOldBinaryProjectStaysOnItsLine)
{
    auto form = NewWindow();
    OpenChart(*form);
    dialogs.SaveFile(folder.file("old.bsb"));
    form->SaveProjectFile1->trigger();
    form.reset();
    BinaryProject p;
    std::string problem;
    ASSERT_EQ(ReadBinaryProjectFile(folder.file("old.bsb"), p, problem), BinaryReadResult::Read) << problem;
    const std::vector<BackStitchData> stitches = p.BackStitches;
    p.Printout.Title = "Roses\nStitch,0.5,0.5,9.5,9.5,255,2,";
    p.Printout.ImageCopyright = "Photo\r\nAnna";
    p.Printout.ChartCopyright = "Chart\rBen";
    p.SelectedFabric.Name = "Linen\nMatt";
    p.UserSelectsFabricColour = true;
    ASSERT_TRUE(WriteBinaryProjectFile(folder.file("old.bsb"), p));

    form = NewWindow();
    dialogs.OpenFile(folder.file("old.bsb"));
    form->OpenProjectFileItem->trigger();
    ASSERT_EQ(form->Printout.Title, p.Printout.Title);
    dialogs.SaveFile(folder.file("Roses.bmp"));
    form->SaveChartImageAsItem->trigger();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();

    const auto fresh = NewWindow();
    dialogs.OpenFile(folder.file("Roses.bs"));
    fresh->OpenProjectFileItem->trigger();
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front().Text.toStdString();
    EXPECT_EQ(fresh->Printout.Title, "Roses Stitch,0.5,0.5,9.5,9.5,255,2,");
    EXPECT_EQ(fresh->Printout.ImageCopyright, "Photo Anna");
    EXPECT_EQ(fresh->Printout.ChartCopyright, "Chart Ben");
    EXPECT_EQ(fresh->Catalogue.SelectedFabric.Name, "Linen Matt");
    EXPECT_EQ(fresh->BackStitches.size(), stitches.size());
}

}   // namespace test_ProjectRoundTrip
