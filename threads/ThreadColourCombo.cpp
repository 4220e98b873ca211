#include "threads/ThreadColourCombo.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Ansi.h"
#include "platform/LongWork.h"
#include "platform/NameDirection.h"
#include "platform/PathText.h"
#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <functional>

namespace {

// A closed list is at least as wide as this many of the widest characters
// in its own font (a thread's number and name with its count): a blend's
// names, which run to several times that, would widen the window around it.
constexpr int ShownCharacters = 16;

// A list up to this long is measured entry by entry. In a longer one (a key
// of a million colours: half a minute of text layout) only this many of the
// longest texts are, which in the list's font hold the widest.
constexpr int MeasuredWhole = 4000;

} // namespace

ThreadColourCombo::ThreadColourCombo(QWidget* parent, int itemHeight) : QComboBox(parent)
{
    setItemDelegate(new ThreadColourDelegate(itemHeight, this));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(ShownCharacters);
    connect(this, &QComboBox::currentIndexChanged, this, &ThreadColourCombo::ShowWholeTextAsTip);
}

int ThreadColourCombo::LongestText(const QFontMetrics& metrics, const QString& before) const
{
    QAbstractItemModel* entries = model();
    if (entries != watched_) {
        // The entries measured before are measured again once they change.
        measured_.clear();
        longestEntries_.clear();
        watched_ = entries;
        const auto forget = [this] {
            measured_.clear();
            longestEntries_.clear();
        };
        connect(entries, &QAbstractItemModel::modelReset, this, forget);
        connect(entries, &QAbstractItemModel::rowsInserted, this, forget);
        connect(entries, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(entries, &QAbstractItemModel::dataChanged, this, forget);
        connect(entries, &QAbstractItemModel::layoutChanged, this, forget);
    }
    const QString fontKey = QString::number(metrics.height()) + "/" + QString::number(metrics.averageCharWidth()) +
                            "/" + QString::number(metrics.horizontalAdvance("0123456789 Wm"));
    const int n = count();
    for (const Measured& m : measured_)
        if (m.Font == fontKey && m.Before == before && m.Count == n)
            return m.Width;
    // Which entries to measure depends on their texts only: a new font
    // measures the same few again.
    if (longestEntries_.empty() || longestEntriesOf_ != n) {
        // The lists beside this one that show the same entries (the merge
        // dialog's four lists of the key) found them once for all.
        if (QWidget* around = window())
            for (const ThreadColourCombo* other : around->findChildren<ThreadColourCombo*>())
                if (other != this && other->watched_ == entries && other->longestEntriesOf_ == n &&
                    !other->longestEntries_.empty()) {
                    longestEntries_ = other->longestEntries_;
                    longestEntriesOf_ = n;
                    break;
                }
    }
    if (longestEntries_.empty() || longestEntriesOf_ != n) {
        std::vector<int> measure;
        if (n <= MeasuredWhole) {
            measure.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                measure[size_t(i)] = i;
        } else {
            std::vector<std::pair<int, int>> lengths(static_cast<size_t>(n));
            // Reading a million entries' texts takes seconds: the bar of
            // the work around shows how far it is.
            const platform::ProgressShare reading(0, 0.9);
            for (int i = 0; i < n; ++i) {
                if (i % 4096 == 0)
                    platform::ReportProgress(i, n);
                lengths[size_t(i)] = {int(itemText(i).size()), i};
            }
            std::nth_element(lengths.begin(), lengths.begin() + MeasuredWhole, lengths.end(), std::greater<>());
            for (int i = 0; i < MeasuredWhole; ++i)
                measure.push_back(lengths[size_t(i)].second);
        }
        longestEntries_ = std::move(measure);
        longestEntriesOf_ = n;
    }
    const std::vector<int>& measure = longestEntries_;
    int longest = 0;
    const platform::ProgressShare measuring(0.9, 1);
    for (size_t i = 0; i < measure.size(); ++i) {
        if (i % 256 == 0)
            platform::ReportProgress(int64_t(i), int64_t(measure.size()));
        longest = std::max(longest, metrics.horizontalAdvance(before + itemText(measure[i])));
    }
    measured_.push_back({fontKey, before, n, longest});
    return longest;
}

void ThreadColourCombo::SetThreads(const std::vector<DMCColourData>& threads)
{
    clear();
    for (const DMCColourData& t : threads) {
        addItem(platform::TextFromStored(t.Name));
        setItemData(count() - 1, t.Colour, ThreadColourDelegate::ColourRole);
        setItemData(count() - 1, t.Dark, ThreadColourDelegate::DarkRole);
    }
}

QSize ThreadColourCombo::sizeHint() const
{
    const QSize plain = QComboBox::sizeHint();
    return QSize(plain.width() + fontMetrics().horizontalAdvance(ThreadColourDelegate::Indent), plain.height());
}

QSize ThreadColourCombo::minimumSizeHint() const
{
    return sizeHint();
}

void ThreadColourCombo::showPopup()
{
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (!popup || popup == window())
        return;
    const int longest = LongestText(list->fontMetrics(), ThreadColourDelegate::Indent);
    // The popup's frame, the list's own and the scroll bar take room beside the entries.
    const int around = popup->width() - list->viewport()->width();
    const int needed = longest + around + 4;
    if (popup->width() >= needed)
        return;
    QRect placed = popup->geometry();
    placed.setWidth(needed);
    // Kept on the screen: it grows to the left where the right edge has no room.
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        placed.setWidth(std::min(placed.width(), room.width()));
        if (placed.right() > room.right())
            placed.moveRight(room.right());
    }
    popup->setGeometry(placed);
}

QRect ThreadColourCombo::TextField() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString ThreadColourCombo::ShownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = TextField().width() - metrics.horizontalAdvance(ThreadColourDelegate::Indent) - 1;
    return platform::ElidedNameFirst(currentText(), title_, metrics, std::max(room, 0));
}

int ThreadColourCombo::WidthForLongestEntry() const
{
    const QFontMetrics metrics = fontMetrics();
    const int longest = LongestText(metrics, QString());
    const int around = width() - TextField().width();
    return around + metrics.horizontalAdvance(ThreadColourDelegate::Indent) + 1 + longest;
}

void ThreadColourCombo::SetTitle(const QString& title)
{
    title_ = title;
    ShowWholeTextAsTip();
    update();
}

void ThreadColourCombo::SetExplanation(const QString& explanation)
{
    explanation_ = explanation;
    ShowWholeTextAsTip();
}

void ThreadColourCombo::ShowWholeTextAsTip()
{
    if (currentIndex() < 0 || ShownText() == currentText())
        setToolTip(explanation_);
    else
        setToolTip(explanation_.isEmpty() ? currentText() : currentText() + "\n" + explanation_);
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
    ThreadColourDelegate::PaintItem(painter, TextField(), ShownText(),
                                    itemData(currentIndex(), ThreadColourDelegate::ColourRole).toInt(),
                                    itemData(currentIndex(), ThreadColourDelegate::DarkRole).toBool());
}

void ThreadColourCombo::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    ShowWholeTextAsTip();
}

void ThreadColourCombo::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ShowWholeTextAsTip();
}
