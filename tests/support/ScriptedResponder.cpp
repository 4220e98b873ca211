/*
 * Stands in for the program's dialogs with a queue of scripted steps. The scripting methods append
 * steps and return the object for chaining; the dialog methods record what was shown, then draw
 * the front step through take(), which demands the same kind. Order therefore matters across all
 * kinds of dialog, not only within one. Steps must be scripted before the command that opens the
 * dialog, since the answer is given at once.
 */
#include "tests/support/ScriptedResponder.h"
#include "tests/support/HangGuard.h"
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// previous_ is read before this object installs itself. Nested responders must be destroyed in
// reverse order, or an older one would be put back too early.
ScriptedResponder::ScriptedResponder() : previous_(&platform::Dialogs()) { platform::SetDialogResponder(this); }

ScriptedResponder::~ScriptedResponder()
{
    platform::SetDialogResponder(previous_);
    // The message is built only when the check fails, so front() is never called on an empty
    // script.
    EXPECT_TRUE(script_.empty()) << script_.size() << " scripted answer(s) were never asked for, first: "
                                 << script_.front().Kind.toStdString();
}

ScriptedResponder& ScriptedResponder::Answer(int result)
{
    // The kind must match the word the dialog method passes to take(), or the step is never
    // accepted.
    Step s; s.Kind = "message"; s.Result = result;
    script_.push_back(s);
    return *this;
}

// The driver gets the live dialog when it is shown, and what it returns becomes the dialog's
// result. Whatever it captures must still exist by then.
ScriptedResponder& ScriptedResponder::Modal(std::function<int(QDialog&)> driver)
{
    Step s; s.Kind = "modal"; s.Driver = std::move(driver);
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::OpenFile(const QString& fileName)
{
    Step s; s.Kind = "open"; s.Text = fileName; s.Ok = !fileName.isEmpty();
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::SaveFile(const QString& fileName)
{
    Step s; s.Kind = "save"; s.Text = fileName; s.Ok = !fileName.isEmpty();
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::SaveFileAsProposed()
{
    Step s; s.Kind = "save"; s.Ok = true; s.AsProposed = true;
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::Colour(bool ok, int32_t colour)
{
    Step s; s.Kind = "colour"; s.Ok = ok; s.Colour = colour;
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::Font(bool ok, const platform::FontSpec& font)
{
    Step s; s.Kind = "font"; s.Ok = ok; s.Font = font;
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::Input(bool ok, const QString& value)
{
    // Ok is given separately, so an accepted empty text can be scripted, unlike the file names,
    // where empty means cancelled.
    Step s; s.Kind = "input"; s.Ok = ok; s.Text = value;
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::Printer(bool ok)
{
    Step s; s.Kind = "printer"; s.Ok = ok;
    script_.push_back(s);
    return *this;
}

ScriptedResponder& ScriptedResponder::AllowMessages(bool allow)
{
    allowMessages_ = allow;
    return *this;
}

std::vector<ScriptedResponder::Shown> ScriptedResponder::messages() const
{
    std::vector<Shown> out;
    for (const Shown& s : shown_)
        if (s.Kind == "message")
            out.push_back(s);
    return out;
}

// On a mismatch the test is marked failed but goes on, with an answer that cancels. The front step
// stays in place: if "save" is next and a message box comes, the box gets IDCANCEL and "save"
// still waits for its dialog.
ScriptedResponder::Step ScriptedResponder::take(const QString& kind, const QString& what)
{
    if (script_.empty() || script_.front().Kind != kind) {
        ADD_FAILURE() << "Unexpected " << kind.toStdString() << " dialog: " << what.toStdString()
                      << (script_.empty() ? std::string(" (script empty)")
                                          : " (next scripted: " + script_.front().Kind.toStdString() + ")");
        Step none; none.Kind = kind; none.Result = platform::IDCANCEL; none.Ok = false;
        return none;
    }
    Step s = script_.front();
    script_.pop_front();
    return s;
}

ScriptedResponder& ScriptedResponder::AnswerMessagesInAWindow(bool inAWindow)
{
    messagesInAWindow_ = inAWindow;
    return *this;
}

int ScriptedResponder::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    // Recorded before any answer is chosen, so boxes that were merely allowed or unexpected are
    // listed too.
    shown_.push_back({"message", text, caption, flags, {}, {}});
    if (messagesInAWindow_) {
        QWidget* owner = QApplication::activeWindow();
        QDialog box(owner);
        box.setWindowTitle(caption);
        box.setModal(true);
        // The button that takes the focus as the real box's does.
        (new QPushButton("OK", &box))->setDefault(true);
        // Shown without a nested event loop; the wait below runs the events, so the code carries
        // on by itself once the focus has moved.
        box.show();
        box.activateWindow();
        // (A window counts as active while a window it owns is: the wait is
        // for the focus itself. A hang guard: the wait ends when it moves.)
        EXPECT_TRUE(QTest::qWaitFor([&box] { return QApplication::activeWindow() == &box; }, HangGuardMs))
            << "the message box never took the focus";
        // Hidden before the owner is activated, as a modal box still up would block the owner's
        // window. With no active window at the start there is no focus to give back.
        box.hide();
        if (owner) {
            owner->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([owner] { return QApplication::activeWindow() == owner; }, HangGuardMs))
                << "the focus never came back from the message box";
        }
    }
    // A scripted message answer still wins over the general permission. With "open" at the front,
    // an allowed box returns IDOK and leaves that step alone.
    if (allowMessages_ && (script_.empty() || script_.front().Kind != "message"))
        return platform::IDOK;
    return take("message", caption + ": " + text).Result;
}

int ScriptedResponder::ShowModal(QDialog& dialog)
{
    shown_.push_back({"modal", dialog.windowTitle(), {}, 0, {}, {}});
    Step s = take("modal", dialog.windowTitle());
    // An unexpected dialog, or a step with an empty driver, is answered as cancelled without being
    // run.
    return s.Driver ? s.Driver(dialog) : platform::mrCancel;
}

bool ScriptedResponder::OpenFile(platform::FileDialogOptions& options, QString& fileName)
{
    shown_.push_back({"open", options.Caption, {}, 0, fileName, options.DefaultExt});
    Step s = take("open", options.Caption);
    // The caller's name changes only on acceptance, as with the colour, font and input answers
    // below.
    if (s.Ok)
        fileName = s.Text;
    return s.Ok;
}

bool ScriptedResponder::ChooseSaveFile(platform::FileDialogOptions& options, QString& fileName, QString&)
{
    shown_.push_back({"save", options.Caption, {}, 0, fileName, options.DefaultExt});
    Step s = take("save", options.Caption);
    // For an answer "as proposed" the name passed in is left as it is and only the acceptance is
    // reported.
    if (s.Ok && !s.AsProposed)
        fileName = s.Text;
    return s.Ok;
}

bool ScriptedResponder::PickColour(int32_t& colour)
{
    shown_.push_back({"colour", {}, {}, 0, {}, {}});
    Step s = take("colour", "colour dialog");
    if (s.Ok)
        colour = s.Colour;
    return s.Ok;
}

bool ScriptedResponder::PickFont(platform::FontSpec& font, platform::FontSizeChoice size)
{
    // The flag records whether the dialog was told that the size is set elsewhere, so a test can
    // check it through shown().
    shown_.push_back({"font", {}, {}, size == platform::FontSizeChoice::SetElsewhere ? 1u : 0u, {}, {}});
    Step s = take("font", "font dialog");
    if (s.Ok)
        font = s.Font;
    return s.Ok;
}

bool ScriptedResponder::AskInput(const QString& caption, const QString& prompt, QString& value)
{
    // The prompt goes in as the text and the caption as the caption; the value offered to the user
    // is not recorded.
    shown_.push_back({"input", prompt, caption, 0, {}, {}});
    Step s = take("input", caption + ": " + prompt);
    if (s.Ok)
        value = s.Text;
    return s.Ok;
}

bool ScriptedResponder::PrinterSetup()
{
    shown_.push_back({"printer", {}, {}, 0, {}, {}});
    return take("printer", "printer set-up").Ok;
}
