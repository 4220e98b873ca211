#include "app/ImageDetails.h"
#include "app/RichTextFile.h"
#include "platform/Ansi.h"
#include "platform/Clipboard.h"
#include "platform/Fonts.h"
#include "platform/Printer.h"
#include "platform/TextLines.h"
#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace {

// The box shows Arial at 15 pixels: 11 points on paper and in rich text.
const int kFontPixels = 15;
const int kFontPoints = 11;

} // namespace

TImageDetailsForm::TImageDetailsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Image Details");
    resize(720, 520);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setFont(platform::MakeFont("Arial", kFontPixels));
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    OKButton = new QPushButton("OK");
    auto* panel = new QHBoxLayout;
    panel->addStretch();
    panel->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(panel);

    PopupMenu1 = new QMenu(this);
    auto item = [this](const QString& caption, void (TImageDetailsForm::*handler)(), const char* keys = nullptr) {
        QAction* a = PopupMenu1->addAction(caption);
        if (keys)
            a->setShortcut(QKeySequence(keys));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Undo1 = item("Undo", &TImageDetailsForm::Undo1Click, "Ctrl+Z");
    PopupMenu1->addSeparator();
    Cut1 = item("Cut", &TImageDetailsForm::Cut1Click, "Ctrl+X");
    Copy1 = item("Copy", &TImageDetailsForm::Copy1Click, "Ctrl+C");
    Paste1 = item("Paste", &TImageDetailsForm::Paste1Click, "Ctrl+V");
    PopupMenu1->addSeparator();
    SelectAll1 = item("Select All", &TImageDetailsForm::SelectAll1Click);
    PopupMenu1->addSeparator();
    SaveAs1 = item("Save As", &TImageDetailsForm::SaveAs1Click);
    PopupMenu1->addSeparator();
    Print1 = item("Print", &TImageDetailsForm::Print1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TImageDetailsForm::PopupMenu1Popup);
    connect(RichEdit1, &QTextEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at)); });
    connect(OKButton, &QPushButton::clicked, this, &TImageDetailsForm::OKButtonClick);

    SaveDialog.Caption = "Save Image Details";
    SaveDialog.DefaultExt = "rtf";
    SaveDialog.Filter = "RTF Files|*.rtf|Text Files|*.txt|All Files|*.*";
    // The window asks its own question about an existing file.
    SaveDialog.OverwritePrompt = false;
}

void TImageDetailsForm::AddLines(const std::vector<std::string>& lines, bool firstBold)
{
    if (lines.empty())
        return;
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    const bool emptyDocument = RichEdit1->document()->isEmpty();
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    size_t next = 0;
    if (!emptyDocument)
        cursor.insertBlock();
    if (firstBold) {
        cursor.insertText(platform::FromAnsi(lines[0]), bold);
        next = 1;
        if (next < lines.size())
            cursor.insertBlock();
    }
    // The rest in one insertion: reports of big keys run to many thousands of lines.
    QString rest;
    for (size_t i = next; i < lines.size(); ++i) {
        if (i > next)
            rest += '\n';
        rest += platform::FromAnsi(lines[i]);
    }
    if (next < lines.size())
        cursor.insertText(rest, plain);
}

void TImageDetailsForm::OKButtonClick()
{
    done(platform::mrOk);
}

void TImageDetailsForm::Undo1Click()
{
    RichEdit1->undo();
}

void TImageDetailsForm::Cut1Click()
{
    RichEdit1->cut();
}

void TImageDetailsForm::Copy1Click()
{
    RichEdit1->copy();
}

void TImageDetailsForm::Paste1Click()
{
    if (platform::ClipboardText().isEmpty())
        return;
    RichEdit1->paste();
    RichEdit1->viewport()->update();
}

void TImageDetailsForm::SelectAll1Click()
{
    RichEdit1->selectAll();
}

void TImageDetailsForm::PopupMenu1Popup()
{
    const bool selection = RichEdit1->textCursor().hasSelection();
    const bool text = !RichEdit1->document()->isEmpty();
    Undo1->setEnabled(RichEdit1->document()->isUndoAvailable());
    Copy1->setEnabled(selection);
    Cut1->setEnabled(selection);
    Paste1->setEnabled(!platform::ClipboardText().isEmpty());
    Print1->setEnabled(text);
    SaveAs1->setEnabled(text);
    SelectAll1->setEnabled(text);
}

void TImageDetailsForm::SaveAs1Click()
{
    QString fileName;
    if (!platform::Dialogs().SaveFile(SaveDialog, fileName))
        return;
    if (QFileInfo::exists(fileName) &&
        platform::MessageBox("The File Already Exists\n\n  Overwrite?", "Warning",
                             platform::MB_YESNO | platform::MB_ICONINFORMATION) == platform::IDNO)
        return;
    if (QFileInfo(fileName).suffix().toLower() == "rtf") {
        platform::WriteFileAtomically(fileName, RichText(*RichEdit1->document(), "Arial", kFontPoints));
        return;
    }
    platform::TextLines text;
    for (const QString& line : RichEdit1->toPlainText().split('\n'))
        text.Add(platform::ToAnsi(line));
    text.SaveToFile(fileName);
}

void TImageDetailsForm::Print1Click()
{
    platform::PrinterDevice& printer = platform::Printer();
    printer.Title = windowTitle();
    // The text is laid out on the printer at its point size within the page
    // less 40 printer pixels at the right and the bottom.
    std::unique_ptr<QTextDocument> document(RichEdit1->document()->clone());
    QFont font("Arial");
    font.setPointSize(kFontPoints);
    document->setDefaultFont(font);
    document->documentLayout()->setPaintDevice(printer.Qt());
    const QSizeF page(printer.PageWidth() - 40, printer.PageHeight() - 40);
    document->setPageSize(page);
    printer.BeginDoc();
    QPainter& painter = printer.JobCanvas().Painter();
    for (int i = 0; i < document->pageCount(); ++i) {
        if (i > 0)
            printer.NewPage();
        painter.save();
        painter.translate(0, -i * page.height());
        document->drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    printer.EndDoc();
}
