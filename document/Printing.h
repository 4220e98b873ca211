#pragma once
// "Printing": the small modeless window that names the step under way while
// the chart document is printed or written. It has no button and cannot be
// closed by the user: a run cannot be cancelled.
#include <QDialog>

class QLabel;

class TPrintingForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintingForm(QWidget* owner = nullptr);

    // Shows the step and repaints at once: the run gives the event loop no time.
    void ShowStep(const QString& text);

    QLabel* StepLabel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};
