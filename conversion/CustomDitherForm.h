#pragma once
// The dialog for the factors of the custom error-diffusion kernel.
#include <QDialog>
#include <array>
#include <cstdint>

class QLineEdit;

// "Enter Factors for Custom Dither": the twelve weights of the custom
// error-diffusion kernel around the current stitch and their divisor.
// OK ends with modal result 1, Cancel (and Escape) with 2.
class TCustomDitherForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustomDitherForm(QWidget* owner = nullptr);

    // Edit(0) .. Edit(11): the factors for (x+1,y) (x+2,y), (x-2..x+2, y+1), (x-2..x+2, y+2);
    // Edit(12): the divisor.
    QLineEdit* Edit(int index) const { return edits_[index]; }

    // Runs the dialog for `values` (twelve factors and the divisor): writes
    // them into the edits, the divisor last, and after OK reads them back
    // (a factor that is not a whole number as 0, such a divisor as 1).
    // Returns true after OK; `values` is untouched after Cancel.
    static bool EditCustomDither(std::array<int32_t, 13>& values, QWidget* owner = nullptr);

    void FactorChange(QLineEdit* sender);
    void DivisorChange();
    void ResetButtonClick();
    void HelpButtonClick();

protected:
    void reject() override;

private:
    void replaceText(QLineEdit* edit, const QString& text);
    std::array<QLineEdit*, 13> edits_{};
};
