#pragma once
// A drop-down list of thread colours whose entries, and the entry shown while
// it is closed, are painted in their threads' colours (ThreadColourDelegate).
#include "common/Stitchstructures.h"
#include <QComboBox>
#include <vector>

class ThreadColourCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ThreadColourCombo(QWidget* parent = nullptr, int itemHeight = 16);

    // One entry per thread, its name as the text.
    void SetThreads(const std::vector<DMCColourData>& threads);

    // Room for the longest entry as painted, indent included.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
