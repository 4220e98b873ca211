#pragma once
// The main window's key list: one line of text per key entry.
#include <QListView>
#include <cstddef>
#include <functional>
#include <string>

// A read-only list of text lines that lays out and paints only the lines in
// sight, so that a key of a million entries shows at once: a line's text is
// made when it comes into sight. Lines are chosen whole: a click, a
// shift-click or a drag chooses lines, Ctrl+A all of them, and Ctrl+C or the
// context menu's "Copy" puts the chosen lines on the clipboard, one a line.
class KeyListView : public QListView {
    Q_OBJECT
public:
    // Line `row`, and its length in characters.
    using LineText = std::function<QString(int row)>;
    using LineLength = std::function<size_t(int row)>;

    explicit KeyListView(QWidget* parent = nullptr);
    ~KeyListView() override;

    // Shows `count` lines from the first, none chosen. The functions are
    // asked for rows below `count` only, as long as the list shows them.
    void SetLines(int count, LineText text, LineLength length);
    // Every line, separated by '\n'.
    QString toPlainText() const;
    int LineCount() const;
    // The width of the widest line, as the list lays its lines out.
    int LineWidth() const;
    // The chosen lines in list order, separated by '\n'.
    QString SelectedText() const;
    void Copy() const;

protected:
    // Ctrl+C and Ctrl+A where no shortcut of the window claims them: the
    // window's own commands on those keys (Copy Chart Image, Save Chart Image
    // As) win while the list has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Lines;
    Lines* lines_;
};
