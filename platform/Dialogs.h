#pragma once
// Message boxes, file, colour, font and printer dialogs and modal windows, all
// answerable by a scripted responder.
#include "platform/Canvas.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QDialog;

namespace platform {

// Message box flags and answers, numbered as the Windows API numbers them.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_BUTTONMASK = 0xF,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,      // the second button is the default: Enter answers No (or Cancel)
    MB_PLAINMESSAGE = 0x10000   // ShowMessage: OK only, captioned with the application title
};
// Whether a font dialog offers a size: where the window sets the size with a
// control of its own, a size list beside it would do nothing.
enum class FontSizeChoice { Offered, SetElsewhere };

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
// Results of modal forms (the caller tests them).
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

struct FileDialogOptions {
    QString Caption;
    QString Filter;          // "Description|*.a;*.b|..." as the forms give it
    int FilterIndex = 1;     // 1-based, as chosen on return
    QString InitialDir;
    QString DefaultExt;      // without the dot
    bool MustExist = true;   // open: the file must exist
    // Save: the files this save may replace without asking (the chart's own
    // last save); every other existing file is asked about.
    QStringList OwnFiles;
    // Save: the dialog's own words for that question; empty, the usual
    // "<name> already exists. Do you want to replace it?".
    QString ReplaceQuestion;
    // Save: the other files a save under the settled name writes beside it
    // (a project's chart picture, its high-resolution picture) that are not
    // this chart's own. Those that exist are named in the one question about
    // the chosen file, and No to it leaves the dialog open for another name.
    std::function<QStringList(const QString&)> Companions;
    // Save: whether the dialog will not write the settled name at all (after
    // telling the user why), asked before any question about replacing it.
    std::function<bool(const QString&)> Refuses;
};

// Every message box, modal form and common dialog goes through the responder
// in force: the real one shows Qt's dialogs; tests install a scripted one.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // Runs a modal form and returns its modal result.
    virtual int ShowModal(QDialog& dialog) = 0;
    // `fileName` holds the proposed name on entry and the chosen one on return.
    virtual bool OpenFile(FileDialogOptions& options, QString& fileName) = 0;
    // Every save dialog: the name comes back settled to the kind of file the
    // save writes (SettledSaveName), and an existing file that is not one of
    // the options' own is returned only when the user agreed to replace it
    // (AgreeToReplace). No responder can answer around this rule.
    bool SaveFile(FileDialogOptions& options, QString& fileName);
    virtual bool PickColour(int32_t& colour) = 0;
    virtual bool PickFont(FontSpec& font, FontSizeChoice size = FontSizeChoice::Offered) = 0;
    // Asks for one line of text: an answer holding a line break or another
    // control character is refused, saying why, and asked for again.
    bool InputQuery(const QString& caption, const QString& prompt, QString& value);
    virtual bool PrinterSetup() = 0;

protected:
    // Shows the save dialog. A dialog that settles the name and asks about
    // replacing the file while it is open (the real one, which stays open on
    // No) gives the name the user agreed to in `agreed`; any other name
    // returned is asked about after it closes, and No cancels the save.
    virtual bool ChooseSaveFile(FileDialogOptions& options, QString& fileName, QString& agreed) = 0;
    // Shows the input query (the real one refuses control characters as they
    // are typed or pasted); `value` holds the proposal and the answer.
    virtual bool AskInput(const QString& caption, const QString& prompt, QString& value) = 0;
};

// A responder for runs without a user (benchmarks, fuzzing, tests): every
// file, colour, font, text and printer dialog is cancelled; what it answers to
// messages and forms is the subclass's.
class UnattendedResponder : public DialogResponder {
public:
    bool OpenFile(FileDialogOptions&, QString&) override { return false; }
    bool PickColour(int32_t&) override { return false; }
    bool PickFont(FontSpec&, FontSizeChoice) override { return false; }
    bool PrinterSetup() override { return false; }

protected:
    bool ChooseSaveFile(FileDialogOptions&, QString&, QString&) override { return false; }
    bool AskInput(const QString&, const QString&, QString&) override { return false; }
};

DialogResponder& Dialogs();

// The folder a file dialog opens in: the folder of the name it proposes, when
// the name has one, else the options' InitialDir, else the folder of the
// user's documents (DocumentFolder); never the process's working folder.
QString DialogFolder(const FileDialogOptions& options, const QString& fileName);
// The folder of the documents in hand: the one `owner` gives (the chart's
// file, or the pictures and projects last used) while it lives, else the
// home folder.
QString DocumentFolder();
// `owner` gives the folder of its documents from now on; an empty `source`
// withdraws it, and the owner set before gives it again.
void SetDocumentFolderSource(const void* owner, std::function<QString()> source);
// nullptr puts the real responder back.
void SetDialogResponder(DialogResponder* responder);

// Converts "Desc|*.a;*.b|Other|*.c" into Qt's "Desc (*.a *.b);;Other (*.c)".
QString QtFilter(const QString& formFilter);

int MessageBox(const QString& text, const QString& caption, unsigned flags);
void ShowMessage(const QString& text);
// Asks before an editor's window closes on changes not yet accepted
// ("Accept the changes made in the <editor>?"): IDYES, IDNO or IDCANCEL.
int AskToAcceptChanges(const QString& editor);
int ShowModal(QDialog& dialog);

// The application's title, used as the caption of plain messages.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

} // namespace platform
