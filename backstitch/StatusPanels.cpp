/*
 * Lays out read-out panels in one grid row and finds a place for the last panel, which shows
 * hints. Each resize runs PlaceHints, which compares the room left by the read-outs with the
 * longest hint in the window and puts the hints beside, over or below them. ShowHintOrReadOuts
 * then decides which labels are visible, and runs again whenever the hint text is set. The bar
 * needs at least one panel, since the last label is used without a check.
 */
#include "backstitch/StatusPanels.h"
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
    // Only the hint's text can change what is visible. A panel of -1 wraps round to 0 here, which
    // no bar with panels matches.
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
    // A hint of blanks counts as none, so setting " " brings the covered read-outs back.
    const bool hint = place_ != HintPlace::Over || !labels_.back()->Text().trimmed().isEmpty();
    labels_.back()->setVisible(hint);
    // In any place but Over this shows the read-outs again, undoing what Over had hidden.
    for (size_t i = std::max(overFrom_, 0); i + 1 < labels_.size(); ++i)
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
    // Searches the whole window, not just the bar, at each placing, so a status tip changed later
    // counts from the next resize.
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
    // Minimum widths count even for hidden read-outs, so the choice does not depend on the hint
    // now shown. With minimums of 250, 80 and 80 and a spacing of 2, the read-outs take 416; a bar
    // 700 wide leaves 284, too little for a hint of 300.
    int readOuts = 0;
    for (int i = 0; i < last; ++i)
        readOuts += labels_[size_t(i)]->minimumWidth() + grid_->horizontalSpacing();
    const int longest = LongestHint();
    // Where the hint may cover the pointer's read-outs it does so even when
    // it must be cut short there (its whole text is its tip): a row of its
    // own would stand empty whenever the pointer is over the picture.
    const HintPlace place = width() - readOuts >= longest           ? HintPlace::Beside
                            : overFrom_ >= 0 && overFrom_ < last ? HintPlace::Over
                                                                 : HintPlace::Below;
    if (place == place_)
        return;
    place_ = place;
    platform::StatusText* hints = labels_.back();
    grid_->removeWidget(hints);
    if (place == HintPlace::Below)
        grid_->addWidget(hints, 1, 0, 1, last + 1);
    else if (place == HintPlace::Over)
        grid_->addWidget(hints, 0, overFrom_, 1, last - overFrom_ + 1);
    else
        grid_->addWidget(hints, 0, last);
    // Must follow the change of place_, which decides whether hint and read-outs exclude each
    // other.
    ShowHintOrReadOuts();
}
