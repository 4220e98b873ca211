#pragma once
// A drop-down list of thread colours whose entries, and the entry shown while
// it is closed, are painted in their threads' colours (ThreadColourDelegate).
#include "common/Stitchstructures.h"
#include <QComboBox>
#include <QPointer>
#include <vector>

class ThreadColourCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ThreadColourCombo(QWidget* parent = nullptr, int itemHeight = 16);

    // One entry per thread, its name as the text.
    void SetThreads(const std::vector<DMCColourData>& threads);

    // Room for a thread's number and name as painted, indent included; a
    // longer entry (a blend's two names with their stitch count) ends in
    // "…" while the list is closed, with its whole text as the tool tip.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The list drops down as wide as its longest entry.
    void showPopup() override;

    // The range's short title, as the entries show it before their thread
    // numbers: in an entry too long for the closed list the title gives way
    // first, so that the number stays in sight.
    void SetTitle(const QString& title);
    // The width at which every entry shows whole while the list is closed.
    // Measured once for the entries held (a list of a million entries takes
    // a while even so, and checks for the Cancel of the work around it).
    int WidthForLongestEntry() const;
    // The chosen entry as it fits the closed list.
    QString ShownText() const;
    // A hint on the list shown as its tool tip; under the whole entry where
    // the closed list cuts it.
    void SetExplanation(const QString& explanation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the chosen entry's text is painted.
    QRect TextField() const;
    void ShowWholeTextAsTip();
    // The widest entry's text in `metrics`, `before` each; kept until the
    // entries or the font change.
    int LongestText(const QFontMetrics& metrics, const QString& before) const;

    QString title_;
    QString explanation_;
    struct Measured {
        QString Font;
        QString Before;
        int Count = 0;
        int Width = 0;
    };
    mutable std::vector<Measured> measured_;
    mutable QPointer<QAbstractItemModel> watched_;
    // The entries whose texts are the longest, of a list of this many.
    mutable std::vector<int> longestEntries_;
    mutable int longestEntriesOf_ = -1;
};
