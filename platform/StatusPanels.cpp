#include "platform/StatusPanels.h"
#include "platform/StatusText.h"
#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <algorithm>

StatusPanels::StatusPanels(std::initializer_list<Panel> panels, QWidget* parent) : QWidget(parent)
{
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(2);
    int column = 0;
    for (const Panel& panel : panels) {
        auto* label = new platform::StatusText(panel.Text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (size_t(column) + 1 < panels.size())
            label->SetWidest(panel.Width, panel.Widest);
        else
            label->setMinimumWidth(panel.Width);
        grid_->addWidget(label, 0, column++);
        labels_.push_back(label);
    }
    grid_->setColumnStretch(column - 1, 1);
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
    labels_.back()->setVisible(hint);
    for (size_t i = std::max(overAt_, 0); i + 1 < labels_.size(); ++i)
        labels_[i]->setVisible(place_ != HintPlace::Over || !hint);
}

QString StatusPanels::Text(int panel) const
{
    return panel >= 0 && size_t(panel) < labels_.size() ? labels_[size_t(panel)]->Text() : QString();
}

void StatusPanels::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceHints();
}

int StatusPanels::LongestHint() const
{
    const platform::StatusText* hints = labels_.back();
    int longest = hints->minimumWidth();
    const auto measure = [&](const QString& tip) {
        // (The windows show a hint after a blank, as the other panels' texts.)
        if (!tip.isEmpty())
            longest = std::max(longest, hints->WidthFor(" " + tip));
    };
    for (const QWidget* control : window()->findChildren<QWidget*>())
        measure(control->statusTip());
    for (const QAction* command : window()->findChildren<QAction*>())
        measure(command->statusTip());
    return longest;
}

void StatusPanels::PlaceHints()
{
    if (labels_.size() < 2)
        return;
    const int last = int(labels_.size()) - 1;
    std::vector<int> before(size_t(last) + 1, 0);   // the read-outs' width before each
    for (int i = 0; i < last; ++i)
        before[size_t(i) + 1] = before[size_t(i)] + labels_[size_t(i)]->minimumWidth() + grid_->horizontalSpacing();
    const int longest = LongestHint();
    // Beside the read-outs where it fits; else over the pointer's read-outs
    // from the first it may cover, or as many more as it needs; else on a
    // row of its own below them.
    HintPlace place = HintPlace::Beside;
    int at = -1;
    if (width() - before[size_t(last)] < longest) {
        place = HintPlace::Below;
        for (int k = std::min(overFrom_, last - 1); k >= 0; --k)
            if (width() - before[size_t(k)] >= longest) {
                place = HintPlace::Over;
                at = k;
                break;
            }
    }
    if (place == place_ && at == overAt_)
        return;
    for (size_t i = 0; i + 1 < labels_.size(); ++i)
        labels_[i]->setVisible(true);
    overAt_ = at;
    place_ = place;
    platform::StatusText* hints = labels_.back();
    grid_->removeWidget(hints);
    if (place == HintPlace::Below)
        grid_->addWidget(hints, 1, 0, 1, last + 1);
    else if (place == HintPlace::Over)
        grid_->addWidget(hints, 0, overAt_, 1, last - overAt_ + 1);
    else
        grid_->addWidget(hints, 0, last);
    ShowHintOrReadOuts();
}
