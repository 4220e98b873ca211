// The chart document's title and copyright lines typed in any script: the
// chart keeps them as typed, its dialogs show them again, the saved PDF and
// the printed front sheet carry them, and both project files give them back.
#include "tests/support/DocumentSections.h"
#include "tests/support/GeneratedNames.h"
#include "tests/support/PdfInfo.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/StitchForm.h"
#include "document/DefinePDF.h"
#include "document/DefinePrintout.h"
#include "pdf/PDFUnit.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <rapidcheck/gtest.h>
#include <string>

namespace test_DocumentTexts {

namespace {

// Title, image copyright and chart copyright, in the order of the dialog's boxes.
using Texts = std::array<QString, 3>;

bool Western(const QString& text)
{
    return platform::FromAnsi(platform::ToAnsi(text)) == text;
}

std::array<QLineEdit*, 3> Boxes(TDocumentDefinitionForm& d)
{
    return {d.Title, d.ImageCopyright, d.ChartCopyright};
}

Texts Typed(TDocumentDefinitionForm& d)
{
    Texts shown;
    for (size_t i = 0; i < 3; ++i)
        shown[i] = Boxes(d)[i]->text();
    return shown;
}

std::string Joined(const Texts& t)
{
    return (t[0] + " | " + t[1] + " | " + t[2]).toStdString();
}

class DocumentTextsTest : public ::testing::Test {
protected:
    std::unique_ptr<TPlanForm> NewWindow()
    {
        auto form = std::make_unique<TPlanForm>();
        form->SystemDialogues = true;
        form->OpeningWizard = false;   // no opening wizard when a window first comes to the front
        return form;
    }

    // A small chart of two range colours, opened through the menu.
    void OpenChart(TPlanForm& f)
    {
        platform::Bitmap b(16, 12);
        b.Fill(f.Catalogue.FabricColours.at(0).Colour);
        for (int x = 0; x < 16; ++x)
            b.SetPixel(x, 5, f.Catalogue.RangeThreads.at(3).Colour);
        b.Image().save(folder.file("garden.png"));
        dialogs.OpenFile(folder.file("garden.png"));
        f.OpenChartImageItem->trigger();
    }

    // Save PDF File with the front sheet alone, the texts typed into its
    // dialog's boxes; the document is not shown in the desktop's viewer.
    void TypeAndSavePDF(TPlanForm& f, const Texts& texts, const QString& file)
    {
        platform::SetOpenDocumentHook([](const QString&) { return true; });
        dialogs.Modal([&](QDialog& dialog) {
            auto& d = dynamic_cast<TDefinePDFForm&>(dialog);
            TickOnly(d, {d.FrontSheet});
            for (size_t i = 0; i < 3; ++i)
                TypeInto(Boxes(d)[i], texts[i]);
            dialogs.SaveFile(file);
            d.OKButton->click();
            return d.result();
        });
        f.SavePDFFile1->trigger();
        platform::SetOpenDocumentHook(nullptr);
    }

    // What the print definition dialog shows when the user opens it.
    Texts ShownByDialog(TPlanForm& f)
    {
        Texts shown;
        dialogs.Modal([&shown](QDialog& dialog) {
            shown = Typed(dynamic_cast<TDefinePrintoutForm&>(dialog));
            return int(platform::mrCancel);
        });
        f.PrintWholeChartDocument1->trigger();
        return shown;
    }

    // Save Chart Image As `stem`.bmp (which writes its text project too) and
    // Save Project File as `stem`.bsb; what the dialog shows of each project
    // opened in a new window.
    std::array<Texts, 2> ShownByReopenedProjects(TPlanForm& f, const QString& stem)
    {
        dialogs.SaveFile(stem + ".bmp");
        f.SaveChartImageAsItem->trigger();
        dialogs.SaveFile(stem + ".bsb");
        f.SaveProjectFile1->trigger();
        std::array<Texts, 2> shown;
        for (size_t i = 0; i < 2; ++i) {
            const auto fresh = NewWindow();
            dialogs.OpenFile(stem + (i == 0 ? ".bs" : ".bsb"));
            fresh->OpenProjectFileItem->trigger();
            shown[i] = ShownByDialog(*fresh);
        }
        return shown;
    }

    TempAppFolder folder{true};
    // A print job brings the window to the front: the user has said no to
    // the opening wizard.
    const QString settings = folder.write("ChartCreator.ini", {"[InitialSettings]", "OpeningWizard=0"});
    ScriptedResponder dialogs;
};

// The PDF's information names the document by its title: a UTF-16 text,
// written in hex, for a title outside Windows-1252.
bool InfoTitleIs(const QString& file, const QString& title)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = pdf.readAll();
    if (Western(title))
        return bytes.contains(QByteArray::fromStdString("/Title (" + TPDFObject::EscapeText(platform::ToAnsi(title)) + ")"));
    QByteArray hex = "FEFF";
    for (const QChar c : title)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes.contains("/Title <" + hex + ">");
}

struct TextsRow {
    const char* name;
    Texts typed;
    Texts kept;   // what the boxes take: as much as a binary project's field holds
};

} // namespace

TEST_F(DocumentTextsTest, TypedTextsInAnyScriptSurviveEveryRoad)
{
    const QString longCjk = QString::fromUtf8("桜の花が咲く春の庭で祖母と一緒に刺繍をした思い出の作品です本当に");
    const TextsRow rows[] = {
        {"Windows-1252", {"Rosen für Oma", "Bild © Gerda", "Muster © Zaun 2026"}, {}},
        {"Hebrew", {"שלום עולם", "תמונה © שרה", "דגם © רות"}, {}},
        {"Cyrillic", {"Москва весной", "Фото © Анна", "Схема © Ольга"}, {}},
        {"CJK", {"日本の絵", "写真 © 花子", "図案 © 太郎"}, {}},
        {"combining marks", {"Cre\u0300me bru\u0302le\u0301e", "Łódź e\u0301te\u0301", "Ωmega a\u0308"}, {}},
        // 25 letters of three bytes fill the 79 bytes of a binary project's
        // field after the mark; the box takes no more. Each character counts
        // as the field stores it: beside one letter of two bytes, 74 plain
        // ones fit, and 47 plain letters and a Hebrew one fit whole.
        {"longer than the field",
         {longCjk, "Ladybird Ł on Forget-Me-Nots In the Garden by the Old Stone Wall, photographed in June 2026",
          "Chart by Gerda Zaun for the garden club in 2026ש"},
         {longCjk.left(25), "Ladybird Ł on Forget-Me-Nots In the Garden by the Old Stone Wall, photograp",
          "Chart by Gerda Zaun for the garden club in 2026ש"}},
    };
    const bool printable = platform::Printer().Virtual();
    const QString job = folder.file("job.pdf");
    if (printable)
        platform::Printer().SetOutputFile(job);
    int n = 0;
    for (const TextsRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Texts kept = row.kept[0].isEmpty() ? row.typed : row.kept;
        const auto form = NewWindow();
        OpenChart(*form);
        const QString pdf = folder.file(QString("chart %1.pdf").arg(++n));
        TypeAndSavePDF(*form, row.typed, pdf);
        ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].Text.toStdString();
        EXPECT_EQ(Joined(ShownByDialog(*form)), Joined(kept));

        // The PDF: the copyright lines in the font or as outlines, never "?".
        EXPECT_EQ(PdfPageCount(pdf), 1);
        const QString text = PdfText(pdf);
        EXPECT_FALSE(text.contains('?')) << text.toStdString();
        for (const QString& line : {kept[1], kept[2]})
            if (Western(line)) {
                EXPECT_TRUE(text.contains(line)) << text.toStdString();
            }
        EXPECT_TRUE(InfoTitleIs(pdf, kept[0]));

        // The printed front sheet carries them as typed.
        if (printable) {
            dialogs.Modal([](QDialog& dialog) {
                auto& d = dynamic_cast<TDefinePrintoutForm&>(dialog);
                TickOnly(d, {d.FrontSheet});
                return int(platform::mrOk);
            });
            form->PrintWholeChartDocument1->trigger();
            const QString printed = PdfText(job).simplified();
            EXPECT_FALSE(printed.contains('?')) << printed.toStdString();
            if (Western(kept[0])) {
                EXPECT_TRUE(printed.contains(kept[0])) << printed.toStdString();
            }
        }

        const auto reopened = ShownByReopenedProjects(*form, folder.file(QString("Roses %1").arg(n)));
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_EQ(Joined(reopened[0]), Joined(kept)) << "text project";
        EXPECT_EQ(Joined(reopened[1]), Joined(kept)) << "binary project";
        dialogs.clear();
    }
}

RC_GTEST_FIXTURE_PROP(DocumentTextsTest, AGeneratedTitleComesBackFromBothProjects, ())
{
    // A generated name fits a binary project's field whole.
    const Texts typed = {*GeneratedFileName(), *GeneratedFileName(), *GeneratedFileName()};
    const auto form = NewWindow();
    OpenChart(*form);
    TypeAndSavePDF(*form, typed, folder.file("chart.pdf"));
    RC_ASSERT(dialogs.messages().empty());
    RC_ASSERT(Joined(ShownByDialog(*form)) == Joined(typed));
    RC_ASSERT(!PdfText(folder.file("chart.pdf")).contains('?'));
    RC_ASSERT(InfoTitleIs(folder.file("chart.pdf"), typed[0]));
    const auto reopened = ShownByReopenedProjects(*form, folder.file("Roses"));
    RC_ASSERT(dialogs.messages().empty());
    RC_ASSERT(Joined(reopened[0]) == Joined(typed));
    RC_ASSERT(Joined(reopened[1]) == Joined(typed));
    dialogs.clear();
}

// A long text of another script from a text project is saved in a binary
// project, when the user agrees, cut on a letter's boundary: never inside
// a letter's bytes nor between a letter and its mark.
TEST_F(DocumentTextsTest, ABinaryProjectCutsALongTitleBetweenLetters)
{
    const struct {
        const char* name;
        QString title, kept;
    } rows[] = {
        // After the mark, 34 letters of two bytes and 5 spaces fill 76 of the
        // field's 79 bytes; the next letter and its accent need four.
        {"accented Cyrillic", QString("Москва Москва Москва Москва Москва Моске\u0301 Ωmega"),
         QString("Москва Москва Москва Москва Москва Моск")},
        // 25 letters of three bytes and the mark fill 78; a 26th would need 81.
        {"CJK", QString::fromUtf8("日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵"),
         QString::fromUtf8("日本の絵日本の絵日本の絵日本の絵日本の絵日本の絵日")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string stored = platform::StoredText(row.title);
        platform::Bitmap(6, 4).SaveToFile(folder.file("old.bmp"));
        QFile project(folder.file("old.bs"));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write(QByteArray::fromStdString("Title," + stored + "\r\n"));
        project.close();
        const auto form = NewWindow();
        dialogs.OpenFile(folder.file("old.bs"));
        form->OpenProjectFileItem->trigger();
        EXPECT_EQ(ShownByDialog(*form)[0].toStdString(), row.title.toStdString());

        QFile::remove(folder.file("old.bsb"));
        dialogs.SaveFile(folder.file("old.bsb")).Answer(platform::IDYES);
        form->SaveProjectFile1->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].Text.contains(QString("Title (%1 characters)").arg(row.title.size())))
            << dialogs.messages()[0].Text.toStdString();
        const auto fresh = NewWindow();
        dialogs.OpenFile(folder.file("old.bsb"));
        fresh->OpenProjectFileItem->trigger();
        EXPECT_EQ(ShownByDialog(*fresh)[0].toStdString(), row.kept.toStdString());
        dialogs.clear();
    }
}

}   // namespace test_DocumentTexts
