#include "app/ListDumpForm.h"
#include <QTextCursor>
#include <QVBoxLayout>

TListDumpForm::TListDumpForm(const QString& caption, bool startWithEmptyLine, bool wrapLines, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    resize(1305, 675);
    ListText = new QPlainTextEdit(this);
    ListText->setLineWrapMode(wrapLines ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    ListText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lines_ = startWithEmptyLine ? 1 : 0;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListText);
}

void TListDumpForm::AddLine(const QString& line)
{
    // An empty memo holds no line; one that starts with an empty line holds
    // one, which an empty document cannot show by itself.
    // As one edit, the new line is laid out when it is shown, not as it is
    // inserted: a dump of thousands of lines takes no time.
    QTextCursor cursor(ListText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (lines_++ > 0)
        cursor.insertBlock();
    cursor.insertText(line);
    cursor.endEditBlock();
}
