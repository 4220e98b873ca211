#pragma once
#include <QMainWindow>

// The main window: owns the chart document for as long as the program runs.
class TPlanForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPlanForm(QWidget* parent = nullptr);
    ~TPlanForm() override;

    void FormCreate();
    void FormDestroy();
};
