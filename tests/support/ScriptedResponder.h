#pragma once
// The scripted responder that answers the program's dialogs in tests.
#include "platform/Dialogs.h"
#include <QString>
#include <deque>
#include <functional>
#include <vector>

// Answers the program's dialogs in the order a test scripts them, records
// every message box, and fails the test on a dialog it did not expect.
class ScriptedResponder : public platform::DialogResponder {
public:
    struct Shown {
        QString Kind;      // "message", "modal", "open", "save", "colour", "font", "input", "printer"
        QString Text;      // message text, dialog's window title, or file dialog caption
        QString Caption;   // message caption
        unsigned Flags = 0;   // message box: its flags; font dialog: 1 where it offers no size
        QString Proposed;     // file dialogs: the name proposed
        QString DefaultExt;   // file dialogs: the extension a name typed without one gets
    };

    ScriptedResponder();            // installs itself
    ~ScriptedResponder() override;  // puts the previous responder back; fails on unused answers

    // Scripting, answered in order.
    ScriptedResponder& Answer(int result);                                  // next message box
    ScriptedResponder& Modal(std::function<int(QDialog&)> driver);           // next modal form
    ScriptedResponder& OpenFile(const QString& fileName);                    // empty: cancelled
    ScriptedResponder& SaveFile(const QString& fileName);                    // empty: cancelled
    ScriptedResponder& SaveFileAsProposed();                                 // the name proposed, accepted
    ScriptedResponder& Colour(bool ok, int32_t colour);
    ScriptedResponder& Font(bool ok, const platform::FontSpec& font);
    ScriptedResponder& Input(bool ok, const QString& value);
    ScriptedResponder& Printer(bool ok);
    // Message boxes are answered IDOK without a script when this is set.
    ScriptedResponder& AllowMessages(bool allow = true);
    // Each message box is answered while a window of its own is up, which
    // takes the focus from the window under it and gives it back, as the
    // real box does.
    ScriptedResponder& AnswerMessagesInAWindow(bool inAWindow = true);

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<Shown> messages() const;   // only the message boxes
    void clear() { shown_.clear(); }
    // Drops the answers not asked for: a script for a command that may stop
    // early (a save refused) is not left for the next one.
    void DropUnused() { script_.clear(); }

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    int ShowModal(QDialog& dialog) override;
    bool OpenFile(platform::FileDialogOptions& options, QString& fileName) override;
    using platform::DialogResponder::SaveFile;
    bool PickColour(int32_t& colour) override;
    bool PickFont(platform::FontSpec& font, platform::FontSizeChoice size) override;
    using platform::DialogResponder::InputQuery;
    bool PrinterSetup() override;

protected:
    bool AskInput(const QString& caption, const QString& prompt, QString& value) override;
    // The name scripted, which the save rule then settles and asks about as
    // it asks about a name the real dialog returns.
    bool ChooseSaveFile(platform::FileDialogOptions& options, QString& fileName, QString& agreed) override;

private:
    struct Step {
        QString Kind;
        int Result = 0;
        bool Ok = false;
        QString Text;
        int32_t Colour = 0;
        bool AsProposed = false;
        platform::FontSpec Font;
        std::function<int(QDialog&)> Driver;
    };
    Step take(const QString& kind, const QString& what);
    std::deque<Step> script_;
    std::vector<Shown> shown_;
    bool allowMessages_ = false;
    bool messagesInAWindow_ = false;
    platform::DialogResponder* previous_;   // the refusing one of the test program, usually
};
