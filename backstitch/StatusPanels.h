#pragma once
// A status bar of panels whose texts keep their leading blanks: read-outs as
// wide as their longest value needs in the current font, and a last panel
// for hints that takes the rest of the width.
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <vector>

class QGridLayout;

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
    // Whether the hints stand on a row of their own below the read-outs.
    bool HintsBelow() const { return hintsBelow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The hints stand beside the read-outs where the room there shows the
    // longest hint of the window whole, and below them, across the whole
    // bar, where it does not (a small screen at a large scale or font): a
    // hint is gone once the pointer leaves its control, so an ellipsis would
    // hide the rest of it for good. The bar changes its rows only as its
    // width changes, never because a hint changed.
    void PlaceHints();
    // The width the hint panel needs for the longest status tip of the
    // window's controls and commands.
    int LongestHint() const;

    std::vector<platform::StatusText*> labels_;
    QGridLayout* grid_ = nullptr;
    bool hintsBelow_ = false;
};
