// A box for a whole number within a range, typed key by key: every key is
// kept while the number is typed, and a complete number past the range
// becomes the end it went past, the user told once.
#include "platform/NumberBox.h"
#include "support/ScriptedResponder.h"
#include "support/WidgetInput.h"
#include "tests/support/HangGuard.h"
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <algorithm>

namespace {

struct Typed {
    std::string Text;
    int Shown;       // the number the box takes once the typing is complete
    bool Told;       // whether the user is told why
};

// Types `text` into a box for -2000 to 2000 and presses Enter.
Typed TypeAndEnter(const std::string& text)
{
    ScriptedResponder told;
    told.AllowMessages();
    platform::NumberBox box("old image's X");
    box.setRange(-2000, 2000);
    QLineEdit* edit = box.findChild<QLineEdit*>();
    TypeInto(edit, QString::fromStdString(text));
    Typed result{edit->text().toStdString(), 0, !told.messages().empty()};
    if (result.Told || result.Text != text)
        return result;   // lost keys or a warning while typing: reported as typed
    QTest::keyClick(edit, Qt::Key_Return);
    result.Shown = box.value();
    result.Told = told.messages().size() == 1 &&
                  told.messages().front().Text == box.RangeText(box.value());
    return result;
}

} // namespace

RC_GTEST_PROP(NumberBoxTyping, EveryKeyIsKeptAndACompleteNumberIsTakenWithinTheRange, ())
{
    const bool negative = *rc::gen::arbitrary<bool>();
    const std::string digits = *rc::gen::container<std::string>(*rc::gen::inRange<size_t>(1, 16),
                                                                rc::gen::inRange('0', char('9' + 1)));
    const std::string text = (negative ? "-" : "") + digits;
    const Typed typed = TypeAndEnter(text);
    RC_ASSERT(typed.Text == text);
    // The number as read, with one too long for any integer past its sign's end.
    const long double number = std::stold(text);
    const int expected = int(std::clamp<long double>(number, -2000, 2000));
    RC_ASSERT(typed.Shown == expected);
    RC_ASSERT(typed.Told == (number < -2000 || number > 2000));
}

// Cases the generated ones shrank to, and the fifth key of 99999 once lost.
TEST(NumberBoxTyping, TypedNumbers)
{
    const struct {
        const char* Text;
        int Shown;
        bool Told;
    } rows[] = {{"99999", 2000, true}, {"2001", 2000, true}, {"2000", 2000, false}, {"-9700", -2000, true},
                {"999999999999999999999", 2000, true}, {"0", 0, false}, {"-0", 0, false}};
    for (const auto& row : rows) {
        const Typed typed = TypeAndEnter(row.Text);
        EXPECT_EQ(typed.Text, row.Text);
        EXPECT_EQ(typed.Shown, row.Shown) << row.Text;
        EXPECT_EQ(typed.Told, row.Told) << row.Text;
    }
}

// Enter that completes a number past the range in a dialog brings the
// warning and goes no further: the warning's window takes the focus from the
// box and gives it back, and the dialog stays open on the number taken until
// the user presses Enter (or clicks OK) again. A number within the range goes
// on to the default button at once.
TEST(NumberBoxTyping, EnterThatBroughtAWarningLeavesTheDialogOpen)
{
    const struct {
        const char* Text;
        int Shown;
        bool Told;
    } rows[] = {{"99999", 2000, true}, {"0", 1, true}, {"", 1, true}, {"1500", 1500, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        ScriptedResponder told;
        told.AllowMessages().AnswerMessagesInAWindow();
        QDialog dialog;
        auto* box = new platform::NumberBox("new image's width", &dialog);
        box->setRange(1, 2000);
        auto* ok = new QPushButton("OK", &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(box);
        column->addWidget(ok);
        ShowForInput(&dialog);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, HangGuardMs));
        box->setFocus();
        QLineEdit* edit = box->findChild<QLineEdit*>();
        TypeInto(edit, row.Text);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(told.messages().size(), row.Told ? 1u : 0u);
        EXPECT_EQ(box->value(), row.Shown);
        EXPECT_EQ(dialog.isVisible(), row.Told);
        if (!row.Told)
            continue;
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(edit->text(), QString::number(row.Shown));
        // Enter again, on the number the user now sees, applies it.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(told.messages().size(), 1u);
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(box->value(), row.Shown);
    }
}
