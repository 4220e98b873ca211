#pragma once
// What the two symbol-order dialogs share: two owner-drawn lists under their
// captions, a symbol picked up with one click and dropped with another under
// a cursor showing it, an undo journal stepped back by the Undo button, a
// Reset button, and OK, Cancel and Help.
#include "common/SymbolRecords.h"
#include "platform/Canvas.h"
#include <QCursor>
#include <QDialog>
#include <QSize>
#include <QStyle>
#include <cstdint>
#include <vector>

class OwnerDrawList;
class QAbstractButton;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

class SymbolOrderForm : public QDialog {
    Q_OBJECT
public:
    virtual void UndoButtonClick() = 0;
    virtual void ResetButtonClick() = 0;
    void HelpButtonClick();

    std::vector<undolist> UndoJournal;
    bool Dragging = false;
    int32_t DragSource = -1;
    int16_t DragCursor = 10;
    QCursor DragCursorHandle;

    // ---- Controls
    QLabel *LeftListCaption = nullptr, *RightListCaption = nullptr;
    QToolButton *ResetButton = nullptr, *UndoButton = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;

protected:
    struct Design {
        QString Title;
        QSize Size;
        QString LeftCaption, RightCaption;
        QString HelpPage;   // the page of the help file, with its anchor
    };
    explicit SymbolOrderForm(const Design& design, QWidget* owner);

    // A flat button showing a standard picture, with a hint.
    QToolButton* FlatButton(QStyle::StandardPixmap picture, const QString& hint);
    // Reset, Undo, OK, Cancel and Help, made after the form's own controls.
    void CreateButtons(const QString& resetHint);
    // The two lists under their captions above `toolRow` (left to right; no
    // row when empty) and the row of `buttons` ending in OK, Cancel and Help.
    QGridLayout* LayOut(OwnerDrawList* left, OwnerDrawList* right, const std::vector<QAbstractButton*>& toolRow,
                        const std::vector<QAbstractButton*>& buttons);
    void FormCreate();
    // The drag cursor over both lists and the dialog, or the default cursor.
    void ShowDragCursor(bool shown);
    // "  " and the item's text on one line, vertically centred, with no background.
    // A list item's caption in the list's own font, as the desktop gives it.
    static void ItemText(platform::Canvas& canvas, const QRect& area, const QString& text, int32_t colour,
                         const QWidget* list);

private:
    OwnerDrawList *left_ = nullptr, *right_ = nullptr;
    QString helpPage_;
};
