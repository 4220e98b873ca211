#include "threads/ThreadColourCombo.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Ansi.h"
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

ThreadColourCombo::ThreadColourCombo(QWidget* parent, int itemHeight) : QComboBox(parent)
{
    setItemDelegate(new ThreadColourDelegate(itemHeight, this));
    // Wide enough for the longest thread name it lists, whichever is chosen.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void ThreadColourCombo::SetThreads(const std::vector<DMCColourData>& threads)
{
    clear();
    for (const DMCColourData& t : threads) {
        addItem(platform::FromAnsi(t.Name));
        setItemData(count() - 1, t.Colour, ThreadColourDelegate::ColourRole);
        setItemData(count() - 1, t.Dark, ThreadColourDelegate::DarkRole);
    }
}

QSize ThreadColourCombo::sizeHint() const
{
    const QSize plain = QComboBox::sizeHint();
    return QSize(plain.width() + fontMetrics().horizontalAdvance(ThreadColourDelegate::Indent), plain.height());
}

void ThreadColourCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    ThreadColourDelegate::PaintItem(painter, field, currentText(),
                                    itemData(currentIndex(), ThreadColourDelegate::ColourRole).toInt(),
                                    itemData(currentIndex(), ThreadColourDelegate::DarkRole).toBool());
}
