#pragma once
// A status bar of panels whose texts keep their leading blanks: read-outs as
// wide as their longest value needs in the current font, and a last panel
// that takes the rest of the width.
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace platform {
class StatusText;
}

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    struct Panel {
        QString Text;     // shown at first
        int Width;        // as designed
        QString Widest;   // the longest text the panel shows whole
    };
    // One panel each; the last one takes the rest of the width, at least its own.
    StatusPanels(std::initializer_list<Panel> panels, QWidget* parent = nullptr);

    void SetText(int panel, const QString& text);
    QString Text(int panel) const;

private:
    std::vector<platform::StatusText*> labels_;
};
