#include "backstitch/PaletteList.h"
#include "platform/Ansi.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/PathText.h"
#include <QItemSelectionModel>
#include <QStyle>
#include <algorithm>
#include <limits>

void PaletteRows::Show(const std::vector<ColourData>* palette)
{
    beginResetModel();
    palette_ = palette;
    rows_ = palette ? int(std::min<size_t>(palette->size(), size_t(std::numeric_limits<int>::max()))) : 0;
    endResetModel();
}

int PaletteRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant PaletteRows::data(const QModelIndex& index, int role) const
{
    // A row past the palette's end (the palette shrunk and not yet shown
    // again) has nothing to show.
    if (!palette_ || !index.isValid() || index.row() >= rows_ || size_t(index.row()) >= palette_->size())
        return {};
    const ColourData& entry = (*palette_)[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return platform::TextFromStored(entry.Name);
    case ThreadColourDelegate::ColourRole:
        return entry.Colour;
    case ThreadColourDelegate::DarkRole:
        return entry.Dark;
    default:
        return {};
    }
}

namespace {

// Rows as wide as the list shows: a list narrower than its longest name ends
// the names it cuts in "…" (each whole as its row's tip) rather than
// scrolling sideways.
class ListWideRows : public ThreadColourDelegate {
public:
    using ThreadColourDelegate::ThreadColourDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(1, ThreadColourDelegate::sizeHint(option, index).height());
    }
};

} // namespace

PaletteList::PaletteList(int itemHeight, QWidget* parent) : QListView(parent), rows_(new PaletteRows(this))
{
    setModel(rows_);
    setItemDelegate(new ListWideRows(itemHeight, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void PaletteList::Fill(const std::vector<ColourData>& palette)
{
    palette_ = &palette;
    rows_->Show(&palette);
    widest_ = -1;
    updateGeometry();
}

int PaletteList::count() const
{
    return rows_->rowCount();
}

QString PaletteList::Text(int row) const
{
    return rows_->index(row).data(Qt::DisplayRole).toString();
}

int PaletteList::WidestName() const
{
    if (widest_ >= 0 && measuredIn_ == font())
        return widest_;
    measuredIn_ = font();
    const QFontMetrics metrics = fontMetrics();
    const int indent = metrics.horizontalAdvance(ThreadColourDelegate::Indent);
    widest_ = 0;
    if (!palette_ || palette_->empty())
        return widest_;
    // Measuring every name of a key of millions of colours would take
    // seconds. No name is wider than its characters at the font's widest
    // character: the names are measured longest first, and those too short
    // to be wider than the widest found are left. A name the same as the one
    // measured before it (a key of many "Unknown" colours) is measured once.
    const std::vector<ColourData>& palette = *palette_;
    size_t longest = 0;
    for (const ColourData& entry : palette)
        longest = std::max(longest, entry.Name.size());
    const int widestCharacter = std::max(1, metrics.maxWidth());
    for (size_t length = longest + 1; length-- > 0;) {
        if (int64_t(length) * widestCharacter <= widest_ - indent)
            break;
        const std::string* measured = nullptr;
        for (const ColourData& entry : palette) {
            if (entry.Name.size() != length || (measured && *measured == entry.Name))
                continue;
            measured = &entry.Name;
            widest_ = std::max(
                widest_, metrics.horizontalAdvance(ThreadColourDelegate::Indent + platform::TextFromStored(entry.Name)));
        }
    }
    return widest_;
}

QSize PaletteList::minimumSizeHint() const
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(WidestName() + 2 * frameWidth() + bar + 8, QListView::minimumSizeHint().height());
}

int PaletteList::FirstSelected() const
{
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void PaletteList::setCurrentRow(int row)
{
    setCurrentIndex(rows_->index(row));
}

void PaletteList::SelectAtTop(int row)
{
    if (row < 0 || row >= count())
        return;
    setCurrentRow(row);
    scrollTo(rows_->index(row), QAbstractItemView::PositionAtTop);
}

void PaletteList::SelectedToTop()
{
    const int row = FirstSelected();
    if (row >= 0)
        scrollTo(rows_->index(row), QAbstractItemView::PositionAtTop);
}

void PaletteList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}
