#include "platform/StatusPanels.h"
#include "platform/StatusText.h"
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <algorithm>

StatusPanels::StatusPanels(std::initializer_list<Panel> panels, QWidget* parent) : QWidget(parent)
{
    for (const Panel& panel : panels) {
        auto* label = new platform::StatusText(panel.Text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (labels_.size() + 1 < panels.size())
            label->SetWidest(panel.Width, panel.Widest);
        else
            label->setMinimumWidth(panel.Width);
        labels_.push_back(label);
    }
    rowOf_.assign(labels_.empty() ? 0 : labels_.size() - 1, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Arrange();
}

void StatusPanels::SetText(int panel, const QString& text)
{
    if (panel >= 0 && size_t(panel) < labels_.size())
        labels_[size_t(panel)]->SetText(text);
    if (size_t(panel) + 1 == labels_.size())
        ShowHintOrReadOuts();
}

void StatusPanels::HintsOverReadOutsFrom(int first)
{
    overFrom_ = first;
    PlaceHints();
}

void StatusPanels::ShowHintOrReadOuts()
{
    // Where the hint may give way to the pointer's read-outs, it shows only
    // while it is not blank: over them in their stead, or on its row below
    // (no row stands empty while the pointer is over the picture).
    const bool blank = labels_.back()->Text().trimmed().isEmpty();
    const bool hint = overFrom_ < 0 || place_ == HintPlace::Beside || !blank;
    const bool rowChanges = place_ == HintPlace::Below && labels_.back()->isHidden() == hint;
    labels_.back()->setVisible(hint);
    for (size_t i = std::max(overAt_, 0); i + 1 < labels_.size(); ++i)
        labels_[i]->setVisible(place_ != HintPlace::Over || !hint);
    if (rowChanges)
        updateGeometry();
}

QString StatusPanels::Text(int panel) const
{
    return panel >= 0 && size_t(panel) < labels_.size() ? labels_[size_t(panel)]->Text() : QString();
}

int StatusPanels::RowHeight() const
{
    int height = 0;
    for (const platform::StatusText* label : labels_)
        height = std::max(height, label->sizeHint().height());
    return height;
}

int StatusPanels::Rows() const
{
    // The hints' row below counts only while it shows.
    const bool below = place_ == HintPlace::Below && !labels_.empty() && !labels_.back()->isHidden();
    return readOutRows_ + (below ? 1 : 0);
}

QSize StatusPanels::sizeHint() const
{
    // Every panel side by side, the hints at their designed width.
    int width = 0;
    for (const platform::StatusText* label : labels_)
        width += label->minimumWidth() + spacing_;
    const int rows = Rows();
    return QSize(std::max(width - spacing_, 0), rows * RowHeight() + (rows - 1) * spacing_);
}

QSize StatusPanels::minimumSizeHint() const
{
    // As narrow as its widest panel: the others fold to rows below it.
    int width = 0;
    for (const platform::StatusText* label : labels_)
        width = std::max(width, label->minimumWidth());
    return QSize(width, sizeHint().height());
}

void StatusPanels::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceHints();
}

void StatusPanels::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceHints();
}

bool StatusPanels::event(QEvent* event)
{
    // A panel asks for another size: a read-out widened for a larger font
    // may no longer fit its row, and the rows are higher.
    if (event->type() == QEvent::LayoutRequest) {
        std::vector<int> widths;
        for (size_t i = 0; i + 1 < labels_.size(); ++i)
            widths.push_back(labels_[i]->minimumWidth());
        if (widths != widthsPlaced_)
            PlaceHints();
        else
            Arrange();
        updateGeometry();
    }
    return QWidget::event(event);
}

int StatusPanels::LongestHint() const
{
    const platform::StatusText* hints = labels_.back();
    int longest = hints->minimumWidth();
    const auto measure = [&](const QString& tip) {
        // (The windows show a hint's long form after a blank, as the other panels' texts.)
        if (!tip.isEmpty())
            longest = std::max(longest, hints->WidthFor(" " + tip.section('|', -1)));
    };
    for (const QWidget* control : window()->findChildren<QWidget*>())
        measure(control->statusTip());
    for (const QAction* command : window()->findChildren<QAction*>())
        measure(command->statusTip());
    return longest;
}

StatusPanels::Fold StatusPanels::FoldAt(int width, bool folds) const
{
    Fold fold;
    const int last = int(labels_.size()) - 1;
    fold.rowOf.assign(size_t(last), 0);
    fold.widths.assign(size_t(last), 0);
    // The read-outs side by side as far as the width holds them, the rest in
    // rows below.
    int row = 0, used = 0;
    for (int i = 0; i < last; ++i) {
        fold.widths[size_t(i)] = labels_[size_t(i)]->minimumWidth();
        if (folds && used > 0 && used + fold.widths[size_t(i)] > width) {
            ++row;
            used = 0;
        }
        fold.rowOf[size_t(i)] = row;
        used += fold.widths[size_t(i)] + spacing_;
    }
    fold.readOutRows = row + 1;
    const int longest = LongestHint();
    // Beside the last row's read-outs where it fits; else, the read-outs in
    // one row, over the pointer's read-outs from the first it may cover, or
    // as many more as it needs; else on a row of its own below them.
    if (width - used < longest) {
        fold.place = HintPlace::Below;
        int before = used;
        for (int k = last - 1; row == 0 && k >= 0; --k) {
            before -= fold.widths[size_t(k)] + spacing_;
            if (k <= overFrom_ && width - before >= longest) {
                fold.place = HintPlace::Over;
                fold.at = k;
                break;
            }
        }
    }
    return fold;
}

int StatusPanels::HeightAt(int width) const
{
    if (labels_.size() < 2)
        return sizeHint().height();
    const Fold fold = FoldAt(width, true);
    // (A hint that gives way to the pointer's read-outs has its row below only while it is not blank.)
    const bool hintRow = fold.place == HintPlace::Below &&
                         (overFrom_ < 0 || !labels_.back()->Text().trimmed().isEmpty());
    const int rows = fold.readOutRows + (hintRow ? 1 : 0);
    return rows * RowHeight() + (rows - 1) * spacing_;
}

void StatusPanels::PlaceHints()
{
    if (labels_.size() < 2)
        return;
    // (All in one row until the bar shows at its width.)
    Fold fold = FoldAt(width(), isVisible());
    widthsPlaced_ = fold.widths;
    if (fold.place != place_ || fold.at != overAt_ || fold.rowOf != rowOf_) {
        for (size_t i = 0; i + 1 < labels_.size(); ++i)
            labels_[i]->setVisible(true);
        overAt_ = fold.at;
        place_ = fold.place;
        rowOf_ = std::move(fold.rowOf);
        readOutRows_ = fold.readOutRows;
        ShowHintOrReadOuts();
        updateGeometry();
    }
    Arrange();
}

void StatusPanels::Arrange()
{
    if (labels_.empty())
        return;
    const int last = int(labels_.size()) - 1;
    const int height = RowHeight();
    const int step = height + spacing_;
    int row = 0, x = 0, overX = 0;
    for (int i = 0; i < last; ++i) {
        if (rowOf_[size_t(i)] != row) {
            row = rowOf_[size_t(i)];
            x = 0;
        }
        if (i == overAt_)
            overX = x;
        platform::StatusText* label = labels_[size_t(i)];
        label->setGeometry(x, row * step, label->minimumWidth(), height);
        x += label->minimumWidth() + spacing_;
    }
    platform::StatusText* hints = labels_.back();
    if (place_ == HintPlace::Below)
        hints->setGeometry(0, readOutRows_ * step, width(), height);
    else if (place_ == HintPlace::Over)
        hints->setGeometry(overX, 0, std::max(width() - overX, 0), height);
    else
        hints->setGeometry(x, row * step, std::max(width() - x, hints->minimumWidth()), height);
}
