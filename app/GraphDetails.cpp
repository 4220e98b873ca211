#include "app/GraphDetails.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QPlainTextEdit>
#include <QTextCursor>

TGraphDetailsForm::TGraphDetailsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Chart Complexity Graph");
    setFixedSize(940, 620);
    Image1 = new PictureBox(this);
    Image1->AutoSize = false;
    Image1->setGeometry(0, 0, 940, 620 - 89);
    Image1->Picture = platform::Bitmap(940, 620 - 89);
    Image1->PictureChanged();
    Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction("Copy Graph", Image1);
    Image1->addAction(copy);
    connect(copy, &QAction::triggered, this, &TGraphDetailsForm::Copy1Click);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setGeometry(0, 620 - 89, 940, 89);
}

void TGraphDetailsForm::AddLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    if (hasLines_)
        cursor.insertBlock();
    cursor.insertText(lines.join('\n'));
    hasLines_ = true;
}

void TGraphDetailsForm::Copy1Click()
{
    if (Image1->Picture.Empty() || !platform::ClipboardSetBitmap(Image1->Picture))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}
