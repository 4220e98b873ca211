#pragma once
// A plain window whose only content is a memo with both scroll bars; the list
// dump appends lines to it. Closing it hides it.
#include <QPlainTextEdit>
#include <QWidget>

class TListDumpForm : public QWidget {
    Q_OBJECT
public:
    TListDumpForm(const QString& caption, bool startWithEmptyLine, bool wrapLines, QWidget* parent = nullptr);
    // Appends one line below the lines already there.
    void AddLine(const QString& line);
    QPlainTextEdit* ListText = nullptr;

private:
    int lines_ = 0;
};
