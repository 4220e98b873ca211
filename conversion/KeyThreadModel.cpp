/*
 * Presents the threads of a key as a flat list for Qt views. Each row's text, colour and dark flag
 * are worked out from the key when a view asks, and KeyChanged makes the views ask again.
 */
#include "conversion/KeyThreadModel.h"
#include "platform/Ansi.h"
#include "platform/NameDirection.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/PathText.h"

KeyThreadModel::KeyThreadModel(const std::vector<DMCColourData>& key, const QString& rangeTitle, QObject* parent)
    : QAbstractListModel(parent),
      key_(key),
      rangeTitle_(rangeTitle)
{
}

int KeyThreadModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an entry of the list, and entries have no children.
    return parent.isValid() ? 0 : int(key_.size());
}

QVariant KeyThreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= key_.size())
        return QVariant();
    const DMCColourData& thread = key_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return EntryText(rangeTitle_, thread);
    case ThreadColourDelegate::ColourRole:
        return thread.Colour;
    case ThreadColourDelegate::DarkRole:
        return thread.Dark;
    default:
        return QVariant();
    }
}

void KeyThreadModel::KeyChanged()
{
    // A reset covers any change in the number, order or content of the threads, at the price of
    // the views' selection and current item.
    beginResetModel();
    endResetModel();
}

QString KeyThreadModel::EntryText(const QString& rangeTitle, const DMCColourData& thread)
{
    // A title or a name written right to left is set apart, so that the
    // numbers beside it keep their places.
    return platform::TitleBeforeNumber(rangeTitle) + platform::Isolated(platform::TextFromStored(thread.Number)) + " " +
           platform::Isolated(platform::TextFromStored(thread.Name)) +
           platform::FromAnsi("  " + std::to_string(thread.Count) + " Stitches");
}
