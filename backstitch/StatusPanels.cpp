#include "backstitch/StatusPanels.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

StatusPanels::StatusPanels(std::initializer_list<std::pair<QString, int>> panels, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    size_t i = 0;
    for (const auto& [text, width] : panels) {
        auto* label = new QLabel(text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        if (++i < panels.size())
            label->setFixedWidth(width);
        else
            label->setMinimumWidth(width);
        layout->addWidget(label, i == panels.size() ? 1 : 0);
        labels_.push_back(label);
    }
    setFixedHeight(20);
}

void StatusPanels::SetText(int panel, const QString& text)
{
    if (panel >= 0 && size_t(panel) < labels_.size())
        labels_[panel]->setText(text);
}

QString StatusPanels::Text(int panel) const
{
    return panel >= 0 && size_t(panel) < labels_.size() ? labels_[panel]->text() : QString();
}
