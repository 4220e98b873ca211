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

    // Adds 8-bit lines at the end of the text, the first of them in bold
    // when `firstBold` is set.
    void AddLines(const std::vector<std::string>& lines, bool firstBold = false);

    void OKButtonClick();
    void Undo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void SelectAll1Click();
    void PopupMenu1Popup();
    void SaveAs1Click();
    void Print1Click();

    QPushButton* OKButton = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *Undo1 = nullptr, *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr, *SelectAll1 = nullptr;
    QAction *SaveAs1 = nullptr, *Print1 = nullptr;
    platform::FileDialogOptions SaveDialog;
};
