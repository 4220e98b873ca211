// After every command that refreshes the key, the symbols or the settings, the
// window's page count, its page list, the page index under the chart, the
// print preview, the printed chart sheets, the PDF preview and the PDF file
// describe the same pages, and the printed stitch has the chosen chart count.
#include "tests/app/WindowScripts.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/CropChartImage.h"
#include "app/DefaultSettings.h"
#include "app/IncreaseSize.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "document/PrintPreview.h"
#include "editor/view/ImageEditor.h"
#include "platform/Clipboard.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "symbols/OwnerDrawList.h"
#include "symbols/SetDefaultSymbols.h"
#include "symbols/SetSymbols.h"
#include "threads/ThreadColourCombo.h"
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include "tests/support/PdfInfo.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace test_PageAgreement {

namespace {

// A photograph-like picture: smooth shading, no pixel a thread colour.
platform::Bitmap Photo(int w, int h)
{
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, (40 + x * 200 / w) + 256 * (30 + y * 180 / h) + 65536 * (90 + (x * y) % 61));
    return b;
}

// The menu item of this caption (its accelerator marks ignored), in the menu or its submenus.
QAction* MenuItem(QMenu* menu, const QString& caption)
{
    emit menu->aboutToShow();   // the menu sets its items' states as it opens
    for (QAction* a : menu->actions()) {
        if (a->menu())
            if (QAction* found = MenuItem(a->menu(), caption))
                return found;
        if (QString(a->text()).remove('&') == caption)
            return a;
    }
    return nullptr;
}

class PageAgreementTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (!platform::Printer().Virtual())
            GTEST_SKIP() << "a real printer is installed; no test jobs are sent to it";
        platform::SetOpenDocumentHook([](const QString&) { return true; });
        platform::Printer().SetOutputFile(dir.filePath("job.pdf"));
        // The user's chart count, which every new chart starts with; the
        // system's file dialogs, which answer the script; no opening wizard.
        folder.write("ChartCreator.ini", {"[ChartSettings]", "PlanCount=" + QString::number(GetParam()),
                                          "[InitialSettings]", "SystemDialogues=1", "OpeningWizard=0"});
        form = std::make_unique<TPlanForm>();
        Photo(170, 24).Image().save(folder.file("meadow.png"));
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }

    // Chooses the printed chart count as a user does, in its drop-down list.
    void ChooseCount(const QString& count)
    {
        const int index = form->ChartCountComboBox->findText(count);
        ASSERT_GE(index, 0);
        form->ChartCountComboBox->setCurrentIndex(index);
        emit form->ChartCountComboBox->activated(index);
    }

    void Trigger(QMenu* menu, const QString& caption)
    {
        QAction* item = MenuItem(menu, caption);
        ASSERT_TRUE(item) << caption.toStdString();
        ASSERT_TRUE(item->isEnabled()) << caption.toStdString();
        item->trigger();
    }

    // A command that replaces the chart asks first: the changes are dropped.
    void DropChanges()
    {
        if (form->ChartModified || form->ProjectModified)
            dialogs.Answer(platform::IDNO);
    }

    void AcceptConversion()
    {
        dialogs.Modal([](QDialog& d) {
            auto& c = dynamic_cast<TThreadConversionForm&>(d);
            c.OKButton->click();
            return c.result();
        });
    }

    // The chart section alone, in the print or PDF definition dialog.
    static void OnlyColourChart(TDocumentDefinitionForm& d)
    {
        for (QCheckBox* box : {d.FrontSheet, d.IndexPage, d.ColourChart, d.MonochromeChart, d.BackStitches,
                               d.DetailedKey, d.StitchesPerPage, d.FabricDetails, d.Mockup})
            box->setChecked(box == d.ColourChart);
    }

    // Previews, then prints the colour chart on the virtual printer; the
    // preview's pages and the printed pages.
    std::pair<int, int> PrintedPages()
    {
        QFile::remove(dir.filePath("job.pdf"));
        int preview = -1;
        dialogs.Modal([&](QDialog& d) {
            auto& print = dynamic_cast<TDefinePrintoutForm&>(d);
            OnlyColourChart(print);
            dialogs.Modal([&](QDialog& p) {
                preview = dynamic_cast<TPrintPreviewForm&>(p).PageCount();
                return int(platform::mrOk);
            });
            print.PrintPreviewButton->click();
            print.OKButton->click();
            return print.result();
        });
        Trigger(form->FileMenu, "Print Chart Document");
        return {preview, PdfPageCount(dir.filePath("job.pdf"))};
    }

    // Previews, then writes the colour chart as a PDF file; the preview's
    // pages and the file's pages.
    std::pair<int, int> PDFPages()
    {
        const QString file = dir.filePath("chart.pdf");
        QFile::remove(file);
        int preview = -1;
        dialogs.Modal([&](QDialog& d) {
            auto& pdf = dynamic_cast<TDefinePDFForm&>(d);
            OnlyColourChart(pdf);
            dialogs.Modal([&](QDialog& p) {
                preview = dynamic_cast<TPrintPreviewForm&>(p).PageCount();
                return int(platform::mrOk);
            });
            pdf.PreviewButton->click();
            dialogs.SaveFile(file);
            pdf.OKButton->click();
            return pdf.result();
        });
        Trigger(form->FileMenu, "Save PDF File");
        return {preview, PdfPageCount(file)};
    }

    void ExpectPagesAgree()
    {
        const int count = GetParam();
        const int w = form->ChartPicture().Width(), h = form->ChartPicture().Height();
        const QRegularExpressionMatch m = QRegularExpression(
                                              "^There are (\\d+) Pages\\. Rows = (\\d+), Columns = (\\d+)\\.$")
                                              .match(form->PageCountLabel->text());
        ASSERT_TRUE(m.hasMatch()) << form->PageCountLabel->text().toStdString();
        const int pages = m.captured(1).toInt(), rows = m.captured(2).toInt(), columns = m.captured(3).toInt();
        EXPECT_EQ(pages, rows * columns);

        // The printed stitch measures the chosen count.
        EXPECT_NEAR(double(platform::Printer().Resolution()) / form->CellSize, count, 0.03 * count);
        // The page list and the page index tiles.
        ASSERT_EQ(form->PageNumber->count(), pages + 1);
        EXPECT_EQ(form->PageNumber->itemText(pages),
                  QString("Page %1; Row %2, Column %3.").arg(pages).arg(rows).arg(columns));
        EXPECT_EQ(form->PageIndexPictureBox->Picture.Width(), w + columns + 1);
        EXPECT_EQ(form->PageIndexPictureBox->Picture.Height(), h + rows + 1);
        // The print preview and the print, the PDF preview and the PDF file.
        EXPECT_EQ(PrintedPages(), std::make_pair(pages, pages));
        EXPECT_EQ(PDFPages(), std::make_pair(pages, pages));
        // Drawing the document leaves the window's layout as it was.
        EXPECT_EQ(form->PageCountLabel->text(), m.captured(0));
    }

    QTemporaryDir dir;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};

} // namespace

TEST_P(PageAgreementTest, AfterEveryCommandThatRefreshesTheChart)
{
    const QString project = folder.file("meadow.bsb");
    const struct Row {
        const char* command;
        std::function<void()> run;
    } rows[] = {
        {"open",
         [&] {
             dialogs.OpenFile(folder.file("meadow.png"));
             AcceptConversion();
             Trigger(form->FileMenu, "Open Chart Image");
             dialogs.SaveFile(project);   // kept for opening later
             Trigger(form->FileMenu, "Save Project File");
         }},
        {"convert",
         [&] {
             AcceptConversion();
             Trigger(form->EditMenu, "Convert Picture to Thread Colours");
         }},
        {"merge",
         [&] {
             dialogs.Modal([](QDialog& d) {
                 auto& merge = dynamic_cast<TThreadMergeForm&>(d);
                 merge.SubstituteColour->setCurrentIndex(1);
                 merge.ReplacementColour2->setCurrentIndex(5);
                 merge.ReplaceButtonClick();
                 merge.OKButtonClick();
                 return merge.result();
             });
             Trigger(form->EditMenu, "Merge/Substitute Colours");
         }},
        {"crop",
         [&] {
             dialogs.Modal([](QDialog& d) {
                 auto& crop = dynamic_cast<TCropChartImageForm&>(d);
                 crop.OriginalPictureMouseDown(Qt::LeftButton, 4, 2);
                 crop.OriginalPictureMouseMove(164, 22);
                 crop.OriginalPictureMouseUp(Qt::LeftButton, 164, 22);
                 return int(platform::mrOk);
             });
             Trigger(form->EditMenu, "Crop Chart Image");
         }},
        {"resize",
         [&] {
             dialogs.Modal([](QDialog& d) {
                 auto& size = dynamic_cast<TIncreaseSizeForm&>(d);
                 size.WidthUpDown->setValue(size.WidthUpDown->value() + 30);
                 size.NumberArrowsMouseUp();
                 size.OKButtonClick();
                 return size.result();
             });
             Trigger(form->EditMenu, "Change Chart Image Size");
         }},
        {"revert",
         [&] {
             AcceptConversion();   // the original is the photograph
             Trigger(form->EditMenu, "Revert to Original Image");
         }},
        {"editor return",
         [&] {
             dialogs.Modal([](QDialog& d) {
                 dynamic_cast<TImageEditorForm&>(d).Exit1Click();
                 return int(platform::mrOk);
             });
             Trigger(form->EditMenu, "Image Editor");
         }},
        {"Stitch Background", [&] { form->Background->click(); }},
        {"sort", [&] { form->ThreadSortButtons->button(3)->click(); }},
        {"chart symbols",
         [&] {
             dialogs.Modal([](QDialog& d) {
                 auto& symbols = dynamic_cast<TSetSymbolsForm&>(d);
                 symbols.show();
                 symbols.SymbolListMouseDown(symbols.SymbolList->ItemPoint(0));
                 symbols.ThreadListMouseDown(symbols.ThreadList->ItemPoint(1));
                 return int(platform::mrOk);
             });
             Trigger(form->EditMenu, "Set Chart Symbols for This Chart Only");
         }},
        {"default symbols",
         [&] {
             dialogs.Modal([](QDialog& d) {
                 auto& symbols = dynamic_cast<TSetDefaultSymbolsForm&>(d);
                 symbols.show();
                 symbols.SymbolListMouseDown(symbols.LeftSymbolList, symbols.LeftSymbolList->ItemPoint(0));
                 symbols.SymbolListMouseDown(symbols.LeftSymbolList, symbols.LeftSymbolList->ItemPoint(2));
                 return int(platform::mrOk);
             });
             Trigger(form->SettingsMenu, "Set Default Symbols");
         }},
        {"range switch",
         [&] {
             AcceptConversion();   // the chart's colours are not Anchor threads
             Trigger(form->SettingsMenu, "Anchor Floss");
         }},
        {"paste",
         [&] {
             ASSERT_TRUE(platform::ClipboardSetBitmap(form->ChartPicture()));
             DropChanges();
             Trigger(form->EditMenu, "Paste");
         }},
        {"new",
         [&] {
             DropChanges();
             ScriptNewImage(dialogs, "160", "24");
             Trigger(form->FileMenu, "New");
         }},
        {"project open",
         [&] {
             DropChanges();
             dialogs.OpenFile(project);
             Trigger(form->FileMenu, "Open Project File");
         }},
        {"count change",
         [&] {
             ChooseCount("16");
             ChooseCount(QString::number(GetParam()));
         }},
        {"default settings",
         [&] {
             // The chart takes a default chart count the user changes: to 16, then back.
             for (const QString& count : {QString("16"), QString::number(GetParam())}) {
                 dialogs.Modal([count](QDialog& d) {
                     auto& settings = dynamic_cast<TDefaultSettingsForm&>(d);
                     settings.PlanCount->setCurrentIndex(settings.PlanCount->findText(count));
                     settings.OKButton->click();
                     return settings.result();
                 });
                 Trigger(form->SettingsMenu, "Default Settings");
             }
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        row.run();
        ExpectPagesAgree();
    }
}

INSTANTIATE_TEST_SUITE_P(ChartCounts, PageAgreementTest, ::testing::Values(10, 14, 18));

}   // namespace test_PageAgreement
