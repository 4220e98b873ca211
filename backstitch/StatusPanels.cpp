#include "backstitch/StatusPanels.h"
#include "platform/StatusText.h"
#include <QFrame>
#include <QHBoxLayout>

StatusPanels::StatusPanels(std::initializer_list<Panel> panels, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    size_t i = 0;
    for (const Panel& panel : panels) {
        auto* label = new platform::StatusText(panel.Text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (++i < panels.size())
            label->SetWidest(panel.Width, panel.Widest);
        else
            label->setMinimumWidth(panel.Width);
        layout->addWidget(label, i == panels.size() ? 1 : 0);
        labels_.push_back(label);
    }
}

void StatusPanels::SetText(int panel, const QString& text)
{
    if (panel >= 0 && size_t(panel) < labels_.size())
        labels_[size_t(panel)]->SetText(text);
}

QString StatusPanels::Text(int panel) const
{
    return panel >= 0 && size_t(panel) < labels_.size() ? labels_[size_t(panel)]->Text() : QString();
}
