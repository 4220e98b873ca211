#include "app/KeyListView.h"
#include "platform/Clipboard.h"
#include <QAbstractListModel>
#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace {
// The widest lines are among the longest: the lines within this many characters
// of the longest are measured, at most MeasuredLines of them.
constexpr size_t MeasuredSpread = 3;
constexpr int MeasuredLines = 256;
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
    // The width of the widest line, measured on the longest lines.
    int widestLine(const QFontMetrics& metrics) const
    {
        size_t longest = 0;
        for (int row = 0; row < count_; ++row)
            longest = std::max(longest, length_(row));
        int widest = 0, measured = 0;
        for (int row = 0; row < count_ && measured < MeasuredLines; ++row) {
            if (length_(row) + MeasuredSpread < longest)
                continue;
            widest = std::max(widest, metrics.horizontalAdvance(Line(row)));
            ++measured;
        }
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

void KeyListView::SetLines(int count, LineText text, LineLength length)
{
    lines_->SetLines(count, std::move(text), std::move(length), fontMetrics());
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
