#pragma once
// "Image Details": the image information report in an editable rich-text box
// that can be saved as rich text (".rtf") or plain text, and printed.
#include "platform/Dialogs.h"
#include <QDialog>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QTextEdit;

class TImageDetailsForm : public QDialog {
    Q_OBJECT
public:
    explicit TImageDetailsForm(QWidget* owner);

    // Adds 8-bit lines at the end of the text, after `title` in bold when
    // one is given (a title may name a file, in any script).
    void AddLines(const std::vector<std::string>& lines, const QString& title = QString());
    // Tab stops far enough apart for the widest text before a tab.
    void FitTabStops();

    void OKButtonClick();
    void UndoClick();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void SelectAllClick();
    void TextPopupMenuPopup();
    void SaveAsClick();
    void PrintClick();

    QPushButton* OKButton = nullptr;
    QTextEdit* DetailsText = nullptr;
    QMenu* TextPopupMenu = nullptr;
    QAction *UndoItem = nullptr, *CutItem = nullptr, *CopyItem = nullptr, *PasteItem = nullptr;
    QAction *SelectAllItem = nullptr, *SaveAsItem = nullptr, *PrintItem = nullptr;
    platform::FileDialogOptions SaveDialog;
};
