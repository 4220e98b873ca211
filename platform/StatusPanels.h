#pragma once
// A status bar of panels whose texts keep their leading blanks: read-outs as
// wide as their longest value needs in the current font, and a last panel
// for hints that takes the rest of the width.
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
        QString Widest;   // the longest text the panel shows whole (or several, one a line)
    };
    // One panel each; the last one takes the rest of the width, at least its own.
    StatusPanels(std::initializer_list<Panel> panels, QWidget* parent = nullptr);

    void SetText(int panel, const QString& text);
    QString Text(int panel) const;
    platform::StatusText* Label(int panel) const { return labels_.at(size_t(panel)); }
    // Whether the hints stand on a row of their own below the read-outs.
    bool HintsBelow() const { return place_ == HintPlace::Below; }
    // The rows the read-outs take: more than one where the bar is too
    // narrow for them side by side.
    int ReadOutRows() const { return readOutRows_; }
    // The height the bar takes once it is `width` wide: the rows its
    // read-outs fold to there, and the hints' row below them where it needs
    // one. A window sized before the bar shows at its width makes room for it
    // with this.
    int HeightAt(int width) const;
    // The read-outs from `first` on tell the pointer's place over a picture,
    // which no control with a hint covers: where the room beside the
    // read-outs is too narrow for the longest hint, a hint takes their room
    // (and that of read-outs before them, where it needs it) while it shows;
    // where even that is too narrow it shows on a row of its own below, and
    // that row only while a hint shows, never standing empty while the
    // pointer is over the picture.
    void HintsOverReadOutsFrom(int first);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The read-outs stand side by side where the bar is wide enough for
    // them, else in as many rows as its width needs, each read-out whole:
    // a value cut short tells nothing. The hints stand beside the last row of
    // read-outs where the room there shows the longest hint of the window
    // whole, and below them, across the whole bar, where it does not (a small
    // screen at a large scale or font): a hint is gone once the pointer leaves
    // its control, so an ellipsis would hide the rest of it for good. The bar
    // changes its rows only as its width or its font changes, never because
    // a hint changed.
    void PlaceHints();
    enum class HintPlace { Beside, Over, Below };
    // The rows and the hints' place for a width (the read-outs in one row
    // where they do not fold).
    struct Fold {
        std::vector<int> rowOf;    // each read-out's row
        std::vector<int> widths;   // each read-out's width
        int readOutRows = 1;
        HintPlace place = HintPlace::Beside;
        int at = -1;   // the first read-out the hint covers, or none
    };
    Fold FoldAt(int width, bool folds) const;
    // Sets each panel's place for the rows chosen.
    void Arrange();
    int RowHeight() const;
    int Rows() const;
    // The width the hint panel needs for the longest status tip of the
    // window's controls and commands.
    int LongestHint() const;

    // Over the pointer's read-outs: the hint shows in their stead while it is not blank.
    void ShowHintOrReadOuts();

    std::vector<platform::StatusText*> labels_;
    std::vector<int> rowOf_;   // each read-out's row
    int readOutRows_ = 1;
    int spacing_ = 2;
    HintPlace place_ = HintPlace::Beside;
    int overFrom_ = -1;   // the first read-out a hint may cover, or none
    int overAt_ = -1;     // the first read-out the hint covers now
    std::vector<int> widthsPlaced_;   // the read-outs' widths the rows were chosen for
};
