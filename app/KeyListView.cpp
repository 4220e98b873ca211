#include "app/KeyListView.h"
#include "platform/Clipboard.h"
#include <QAbstractListModel>
#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// The widest line is among those that could be as wide as the longest one is
// in the widest glyph of the font; of them, the longest MeasuredLines are
// measured (a key of a million lines of one length measures no more).
constexpr size_t MeasuredLines = 256;
} // namespace

class KeyListView::Lines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void SetLines(int count, LineText text, LineLength length, const QFontMetrics& metrics)
    {
        beginResetModel();
        count_ = count;
        text_ = std::move(text);
        length_ = std::move(length);
        itemSize_ = QSize(widestLine(metrics), metrics.height());
        endResetModel();
    }

    // The lines laid out again in the list's new font, the chosen ones kept.
    void Measure(const QFontMetrics& metrics)
    {
        if (count_ == 0)
            return;
        emit layoutAboutToBeChanged();
        itemSize_ = QSize(widestLine(metrics), metrics.height());
        emit layoutChanged();
    }

    int Count() const { return count_; }
    int Width() const { return itemSize_.width(); }
    QString Line(int row) const { return text_(row); }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= count_)
            return {};
        if (role == Qt::DisplayRole)
            return Line(index.row());
        if (role == Qt::SizeHintRole)
            return itemSize_;
        return {};
    }

private:
    // The width of the widest line. A line of fewer characters may be the
    // wider one (a title in capitals over thread numbers and blanks).
    int widestLine(const QFontMetrics& metrics) const
    {
        if (count_ == 0)
            return 2 * metrics.averageCharWidth();
        int longestRow = 0;
        for (int row = 1; row < count_; ++row)
            if (length_(row) > length_(longestRow))
                longestRow = row;
        int widest = metrics.horizontalAdvance(Line(longestRow));
        const int glyph = std::max(metrics.maxWidth(), 1);
        std::vector<std::pair<size_t, int>> rivals;   // length, row
        for (int row = 0; row < count_; ++row)
            if (row != longestRow && int64_t(length_(row)) * glyph >= widest)
                rivals.emplace_back(length_(row), row);
        const size_t measured = std::min(rivals.size(), MeasuredLines);
        std::partial_sort(rivals.begin(), rivals.begin() + ptrdiff_t(measured), rivals.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < measured; ++i)
            widest = std::max(widest, metrics.horizontalAdvance(Line(rivals[i].second)));
        return widest + 2 * metrics.averageCharWidth();
    }

    int count_ = 0;
    LineText text_;
    LineLength length_;
    QSize itemSize_;
};

KeyListView::KeyListView(QWidget* parent) : QListView(parent), lines_(new Lines(this))
{
    setModel(lines_);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu's commands carry no shortcuts: their keys are the window's.
    auto* copy = new QAction(tr("&Copy"), this);
    connect(copy, &QAction::triggered, this, &KeyListView::Copy);
    auto* all = new QAction(tr("Select All"), this);
    connect(all, &QAction::triggered, this, &QAbstractItemView::selectAll);
    addActions({copy, all});
}

KeyListView::~KeyListView() = default;

void KeyListView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    // A desktop font or style sheet that arrives after the key was listed.
    if (event->type() == QEvent::FontChange)
        lines_->Measure(fontMetrics());
}

void KeyListView::SetLines(int count, LineText text, LineLength length)
{
    const int before = lines_->Count();
    lines_->SetLines(count, std::move(text), std::move(length), fontMetrics());
    // The list's layout keeps room for the most lines it has laid out (a key
    // of millions of colours takes tens of megabytes of it), also once it
    // shows fewer: a key that shrinks to less than half gives that room back,
    // the layout made anew for the lines it shows now.
    if (count < before / 2) {
        setViewMode(QListView::IconMode);
        setViewMode(QListView::ListMode);
    }
    scrollToTop();
}

QString KeyListView::toPlainText() const
{
    QString text;
    for (int row = 0; row < lines_->Count(); ++row) {
        if (row > 0)
            text += '\n';
        text += lines_->Line(row);
    }
    return text;
}

int KeyListView::LineCount() const
{
    return lines_->Count();
}

int KeyListView::LineWidth() const
{
    return lines_->Count() > 0 ? lines_->Width() : 0;
}

QString KeyListView::SelectedText() const
{
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    QString text;
    bool first = true;
    int next = 0;   // the rows above it are taken already (ranges may overlap)
    for (const auto& [top, bottom] : ranges) {
        for (int row = std::max(top, next); row <= bottom; ++row) {
            if (!first)
                text += '\n';
            first = false;
            text += lines_->Line(row);
        }
        next = std::max(next, bottom + 1);
    }
    return text;
}

void KeyListView::Copy() const
{
    if (selectionModel()->hasSelection())
        platform::ClipboardSetText(SelectedText());
}

void KeyListView::keyPressEvent(QKeyEvent* event)
{
    // The item view would copy the current line alone.
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
