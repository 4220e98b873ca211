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
    // (a factor that is not a whole number from 0 up as 0, a divisor that is
    // not one from 1 up as 1).
    // Returns true after OK; `values` is untouched after Cancel.
    static bool EditCustomDither(std::array<int32_t, 13>& values, QWidget* owner = nullptr);

    void FactorChange();
    void ResetButtonClick();
    void HelpButtonClick();
    // Reads a factor or the divisor as complete (Enter, the focus leaving
    // it, OK): one that is not a whole number from 0 up (from 1 up for the
    // divisor) becomes 0 (1), shown in the edit, and the user is told. True
    // when told: Enter or OK then goes no further.
    bool TakeTyped(QLineEdit* edit);

    // The rules' lines keep their whole width as the window shows.
    void setVisible(bool visible) override;

protected:
    void reject() override;

private:
    std::array<QLineEdit*, 13> edits_{};
};
