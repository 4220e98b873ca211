#include "backstitch/PaletteList.h"
#include "platform/Ansi.h"
#include "threads/ThreadColourDelegate.h"
#include <QStyle>
#include <algorithm>

PaletteList::PaletteList(int itemHeight, QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ThreadColourDelegate(itemHeight, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void PaletteList::Fill(const std::vector<ColourData>& palette)
{
    clear();
    for (const ColourData& entry : palette) {
        auto* item = new QListWidgetItem(platform::FromAnsi(entry.Name), this);
        item->setData(ThreadColourDelegate::ColourRole, entry.Colour);
        item->setData(ThreadColourDelegate::DarkRole, entry.Dark);
        item->setToolTip(item->text());
    }
    updateGeometry();
}

QSize PaletteList::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ThreadColourDelegate::Indent + item(i)->text()));
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(widest + 2 * frameWidth() + bar + 8, QListWidget::minimumSizeHint().height());
}

int PaletteList::FirstSelected() const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            return i;
    return -1;
}

void PaletteList::SelectAtTop(int row)
{
    if (row < 0 || row >= count())
        return;
    setCurrentRow(row);
    scrollToItem(item(row), QAbstractItemView::PositionAtTop);
}

void PaletteList::SelectedToTop()
{
    const int row = FirstSelected();
    if (row >= 0)
        scrollToItem(item(row), QAbstractItemView::PositionAtTop);
}

void PaletteList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}
