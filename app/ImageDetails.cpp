#include "app/ImageDetails.h"
#include "app/RichTextFile.h"
#include "platform/Ansi.h"
#include "platform/PathText.h"
#include "platform/Clipboard.h"
#include "platform/Fonts.h"
#include "platform/Printer.h"
#include "platform/SafeFile.h"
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
#include <algorithm>
#include <QVBoxLayout>
#include <memory>

namespace {

// The box shows Arial at 15 pixels: 11 points on paper and in rich text.
const int kFontPixels = 15;
// The text box's own tab stop, kept where every column is narrower.
const double kTabStop = 80;
const int kFontPoints = 11;

} // namespace

TImageDetailsForm::TImageDetailsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Image Details");
    resize(720, 520);
    DetailsText = new QTextEdit(this);
    DetailsText->setFont(platform::MakeFont("Arial", kFontPixels));
    DetailsText->setLineWrapMode(QTextEdit::NoWrap);
    DetailsText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DetailsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DetailsText->setAcceptRichText(false);
    DetailsText->setContextMenuPolicy(Qt::CustomContextMenu);
    OKButton = new QPushButton("OK");
    auto* panel = new QHBoxLayout;
    panel->addStretch();
    panel->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DetailsText, 1);
    layout->addLayout(panel);

    TextPopupMenu = new QMenu(this);
    auto item = [this](const QString& caption, void (TImageDetailsForm::*handler)(), const char* keys = nullptr) {
        QAction* a = TextPopupMenu->addAction(caption);
        if (keys)
            a->setShortcut(QKeySequence(keys));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    UndoItem = item("Undo", &TImageDetailsForm::UndoClick, "Ctrl+Z");
    TextPopupMenu->addSeparator();
    CutItem = item("Cut", &TImageDetailsForm::CutClick, "Ctrl+X");
    CopyItem = item("Copy", &TImageDetailsForm::CopyClick, "Ctrl+C");
    PasteItem = item("Paste", &TImageDetailsForm::PasteClick, "Ctrl+V");
    TextPopupMenu->addSeparator();
    SelectAllItem = item("Select All", &TImageDetailsForm::SelectAllClick);
    TextPopupMenu->addSeparator();
    SaveAsItem = item("Save As", &TImageDetailsForm::SaveAsClick);
    TextPopupMenu->addSeparator();
    PrintItem = item("Print", &TImageDetailsForm::PrintClick);
    connect(TextPopupMenu, &QMenu::aboutToShow, this, &TImageDetailsForm::TextPopupMenuPopup);
    connect(DetailsText, &QTextEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { TextPopupMenu->popup(DetailsText->viewport()->mapToGlobal(at)); });
    connect(OKButton, &QPushButton::clicked, this, &TImageDetailsForm::OKButtonClick);

    SaveDialog.Caption = "Save Image Details";
    SaveDialog.DefaultExt = "rtf";
    SaveDialog.Filter = "RTF Files|*.rtf|Text Files|*.txt|All Files|*.*";
    // The window's own words for the question about an existing file.
    SaveDialog.ReplaceQuestion = "The File Already Exists\n\n  Overwrite?";
}

void TImageDetailsForm::AddLines(const std::vector<std::string>& lines, const QString& title)
{
    if (lines.empty() && title.isEmpty())
        return;
    QTextCursor cursor(DetailsText->document());
    cursor.movePosition(QTextCursor::End);
    const bool emptyDocument = DetailsText->document()->isEmpty();
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    if (!emptyDocument)
        cursor.insertBlock();
    if (!title.isEmpty()) {
        cursor.insertText(title, bold);
        if (!lines.empty())
            cursor.insertBlock();
    }
    // The rest in one insertion: reports of big keys run to many thousands of lines.
    QString rest;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            rest += '\n';
        rest += platform::QPath(platform::PathFromStored(lines[i]));
    }
    if (!lines.empty())
        cursor.insertText(rest, plain);
    FitTabStops();
    // The report is the window's text, not an edit of the user's: Undo starts with the user's first change.
    DetailsText->document()->clearUndoRedoStacks();
}

void TImageDetailsForm::FitTabStops()
{
    // The columns of the thread lists line up whatever the length of a
    // number: a tab stop lies a clear gap beyond the widest text before a
    // tab, bold titles included.
    QFont boldFont = DetailsText->font();
    boldFont.setBold(true);
    const QFontMetrics metrics(boldFont);
    int widest = 0;
    for (const QString& line : DetailsText->toPlainText().split('\n')) {
        const QStringList cells = line.split('\t');
        for (int i = 0; i + 1 < cells.size(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(cells[i]));
    }
    DetailsText->setTabStopDistance(std::max(kTabStop, double(widest + 16)));
}

void TImageDetailsForm::OKButtonClick()
{
    done(platform::mrOk);
}

void TImageDetailsForm::UndoClick()
{
    DetailsText->undo();
}

void TImageDetailsForm::CutClick()
{
    DetailsText->cut();
}

void TImageDetailsForm::CopyClick()
{
    DetailsText->copy();
}

void TImageDetailsForm::PasteClick()
{
    if (platform::ClipboardText().isEmpty())
        return;
    DetailsText->paste();
    DetailsText->viewport()->update();
}

void TImageDetailsForm::SelectAllClick()
{
    DetailsText->selectAll();
}

void TImageDetailsForm::TextPopupMenuPopup()
{
    const bool selection = DetailsText->textCursor().hasSelection();
    const bool text = !DetailsText->document()->isEmpty();
    UndoItem->setEnabled(DetailsText->document()->isUndoAvailable());
    CopyItem->setEnabled(selection);
    CutItem->setEnabled(selection);
    PasteItem->setEnabled(!platform::ClipboardText().isEmpty());
    PrintItem->setEnabled(text);
    SaveAsItem->setEnabled(text);
    SelectAllItem->setEnabled(text);
}

void TImageDetailsForm::SaveAsClick()
{
    QString fileName;
    if (!platform::Dialogs().SaveFile(SaveDialog, fileName))
        return;
    if (QFileInfo(fileName).suffix().toLower() == "rtf") {
        platform::WriteFileAtomically(fileName, RichText(*DetailsText->document(), "Arial", kFontPoints));
        return;
    }
    // Plain text is Windows-1252 as ever; a text 1252 cannot hold (a chart
    // named in another script) is written as UTF-8 after its byte-order mark.
    const QString plain = DetailsText->toPlainText();
    if (platform::FromAnsi(platform::ToAnsi(plain)) != plain) {
        const QByteArray utf8 = QString(plain).replace('\n', "\r\n").append("\r\n").toUtf8();
        platform::WriteFileAtomically(fileName, "\xEF\xBB\xBF" + utf8.toStdString());
        return;
    }
    platform::TextLines text;
    for (const QString& line : plain.split('\n'))
        text.Add(platform::ToAnsi(line));
    text.SaveToFile(fileName);
}

void TImageDetailsForm::PrintClick()
{
    platform::PrinterDevice& printer = platform::Printer();
    printer.Title = windowTitle();
    // The text is laid out on the printer at its point size within the page
    // less 40 printer pixels at the right and the bottom.
    std::unique_ptr<QTextDocument> document(DetailsText->document()->clone());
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
