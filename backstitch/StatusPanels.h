#pragma once
// A status bar of fixed-width panels whose texts keep their leading blanks.
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

class QLabel;

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    // One panel per (text, width) pair; the last one takes the rest of the width.
    StatusPanels(std::initializer_list<std::pair<QString, int>> panels, QWidget* parent = nullptr);

    void SetText(int panel, const QString& text);
    QString Text(int panel) const;

private:
    std::vector<QLabel*> labels_;
};
