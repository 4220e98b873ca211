/*
 * Builds the dialog for twelve dither factors and their divisor, and runs it modally on a caller's
 * array. The text of the edits is the only state: a change to a factor rewrites the divisor as the
 * sum of the factors, so code that fills in the whole set must write the divisor last. Typed
 * numbers are checked as each is completed and again on OK, and the caller's array is written only
 * after OK.
 */
#include "conversion/CustomDitherForm.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/NumberBox.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
bool wholeNumber(const QString& text, int& value)
{
    return platform::TryStrToInt(platform::ToAnsi(text), value);
}

// The factors of DefaultCustomDither as text, in edit order. They add up to 4 while the divisor
// that goes with them is 5, so Reset has to write the divisor itself.
constexpr const char* ResetFactors[12] = {"2", "0", "0", "0", "1", "1", "0", "0", "0", "0", "0", "0"};
} // namespace

TCustomDitherForm::TCustomDitherForm(QWidget* owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Enter Factors for Custom Dither"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("Enter Dither Factors for pixels relative to the pixel marked *."), this));
    main->addWidget(new QLabel(QStringLiteral("All factors must be zero or positive integers (whole numbers)"), this));

    auto* grid = new QGridLayout;
    for (int i = 0; i < 13; ++i) {
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(QStringLiteral("Edit%1").arg(i));
        edits_[i]->setMaximumWidth(48);
        edits_[i]->setAlignment(Qt::AlignRight);
    }
    // The star stands in column 2, so a column c means c - 2 stitches to the right of the current
    // one. The dashes are the two stitches before it, which take no factor.
    const char* marks[3] = {"-", "-", "*"};
    for (int c = 0; c < 3; ++c) {
        auto* mark = new QLabel(QString::fromLatin1(marks[c]), this);
        mark->setAlignment(Qt::AlignCenter);
        grid->addWidget(mark, 0, c);
    }
    grid->addWidget(edits_[0], 0, 3);
    grid->addWidget(edits_[1], 0, 4);
    // Column 0 gets edits 2 and 7, the factors for two stitches to the left, one and two rows
    // down; column 4 gets edits 6 and 11.
    for (int c = 0; c < 5; ++c) {
        grid->addWidget(edits_[2 + c], 1, c);
        grid->addWidget(edits_[7 + c], 2, c);
    }
    main->addLayout(grid);

    auto* divisorRow = new QHBoxLayout;
    divisorRow->addWidget(new QLabel(QStringLiteral("Enter Divisor"), this));
    edits_[12]->setToolTip(QStringLiteral("Must be greater than zero"));
    edits_[12]->setStatusTip(QStringLiteral("Must be greater than zero"));
    divisorRow->addWidget(edits_[12]);
    divisorRow->addStretch();
    main->addLayout(divisorRow);
    main->addWidget(new QLabel(QStringLiteral("For harsh dithering, divisor is less than the sum of the factors above."), this));
    main->addWidget(new QLabel(QStringLiteral("For normal dithering the divisor is equal to the sum of the factors above."), this));
    main->addWidget(new QLabel(QStringLiteral("For soft dithering the divisor is greater than the sum of the factors above."), this));

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    auto* reset = new QPushButton(QStringLiteral("Reset"), this);
    ok->setDefault(true);
    for (QPushButton* b : {ok, cancel, help, reset})
        buttons->addWidget(b);
    main->addLayout(buttons);

    // An edit's text set from code runs its change handler too, as the caller
    // and Reset rely on: every factor written sets the divisor to their sum.
    // What is typed stays as typed; each number is checked once complete.
    for (int i = 0; i < 12; ++i)
        connect(edits_[i], &QLineEdit::textChanged, this, &TCustomDitherForm::FactorChange);
    for (QLineEdit* edit : edits_)
        platform::TakeNumberWhenComplete(edit, [this, edit] { return TakeTyped(edit); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Stops at the first number that had to be corrected and leaves the dialog open, so the
        // user sees the replacement before accepting it. The divisor comes last in the array and
        // is therefore checked after any factor correction has rewritten it.
        for (QLineEdit* edit : edits_)
            if (TakeTyped(edit))
                return;
        done(platform::mrOk);
    });
    connect(cancel, &QPushButton::clicked, this, &TCustomDitherForm::reject);
    connect(help, &QPushButton::clicked, this, &TCustomDitherForm::HelpButtonClick);
    connect(reset, &QPushButton::clicked, this, &TCustomDitherForm::ResetButtonClick);
}

void TCustomDitherForm::setVisible(bool visible)
{
    // Each rule stays one line (a wrapped line would ask the window for a
    // height some desktops never give). A desktop scaled by a fraction
    // rounds the window's least width to whole pixels, which may take a
    // point off the longest line: each asks for two points to spare, in the
    // font it shows in.
    if (visible && !isVisible()) {
        // Measured only on the change from hidden to shown, and before the base call shows the
        // window, so that the layout already has the widths. Polishing applies the style's font,
        // without which the size hint could be for another font.
        ensurePolished();
        for (QLabel* rule : findChildren<QLabel*>()) {
            rule->ensurePolished();
            rule->setMinimumWidth(0);
            rule->setMinimumWidth(rule->sizeHint().width() + 2);
        }
    }
    QDialog::setVisible(visible);
}

void TCustomDitherForm::reject()
{
    // Qt sends Escape and the closing of the window through reject as well, so they end with the
    // same result as the Cancel button.
    done(platform::mrCancel);
}

void TCustomDitherForm::FactorChange()
{
    // A factor not (yet) a whole number from 0 up counts as 0.
    int sum = 0;
    // Factors 2, 1, 1 and an unreadable "x" give a sum of 4.
    for (int i = 0; i < 12; ++i) {
        int factor = 0;
        if (wholeNumber(edits_[i]->text(), factor) && factor > 0)
            sum += factor;
    }
    // This replaces whatever divisor was there, typed ones included. With all factors 0 it writes
    // 1, since a divisor must be above zero. The divisor's own edit is not connected to this
    // handler, so the write does not call it again.
    edits_[12]->setText(sum == 0 ? QStringLiteral("1") : QString::number(sum));
}

bool TCustomDitherForm::TakeTyped(QLineEdit* edit)
{
    const bool divisor = edit == edits_[12];
    int value = 0;
    // The least value allowed is 1 for the divisor and 0 for a factor; a number that passes leaves
    // its text untouched.
    if (wholeNumber(edit->text(), value) && value >= (divisor ? 1 : 0))
        return false;
    // Corrected before the message appears, so a further check caused by the focus moving to the
    // message finds a valid number. For a factor, the new text also runs FactorChange, which
    // recalculates the divisor.
    edit->setText(divisor ? QStringLiteral("1") : QStringLiteral("0"));
    platform::MessageBox(divisor ? QStringLiteral("The divisor is a whole number greater than zero: it is set to 1.")
                                 : QStringLiteral("A factor is zero or a positive whole number: it is set to 0."),
                         "Warning", platform::MB_OK | platform::MB_ICONWARNING);
    edit->setFocus();
    edit->selectAll();
    return true;
}

void TCustomDitherForm::ResetButtonClick()
{
    // Each text that changes here sets the divisor to the running sum, which ends at 4; writing
    // the 5 before this loop would lose it.
    for (int i = 0; i < 12; ++i)
        edits_[i]->setText(QString::fromLatin1(ResetFactors[i]));
    edits_[12]->setText(QStringLiteral("5"));
}

void TCustomDitherForm::HelpButtonClick()
{
    // The address names a page, and an anchor on it, inside the compiled help file in the
    // application's folder.
    platform::OpenDocument(QStringLiteral("mk:@MSITStore:") + platform::ApplicationFolder()
                           + QStringLiteral("\\BackStitch.chm::/customdither.html#start"));
}

bool TCustomDitherForm::EditCustomDither(std::array<int32_t, 13>& values, QWidget* owner)
{
    TCustomDitherForm form(owner);
    // Index 12 goes in last, so the caller's divisor outlives the sums that the factor writes
    // produce: for factors 2, 1, 1 and divisor 5 the edit holds 4, then 5.
    for (int i = 0; i < 13; ++i)
        form.edits_[i]->setText(QString::number(values[i]));
    if (platform::ShowModal(form) != platform::mrOk)
        return false;
    for (int i = 0; i < 13; ++i) {
        int value = 0;
        const int least = i < 12 ? 0 : 1;
        values[i] = wholeNumber(form.edits_[i]->text(), value) && value >= least ? value : least;
    }
    return true;
}
