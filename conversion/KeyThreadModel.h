#pragma once
// The merge dialog's key as a list the colour drop-downs share: each entry's
// text, colour and darkness are read from the key when a list draws it, so a
// key of millions of colours costs the drop-downs nothing per entry.
#include "common/Stitchstructures.h"
#include <QAbstractListModel>
#include <string>
#include <vector>

class KeyThreadModel : public QAbstractListModel {
    Q_OBJECT
public:
    // `key` and `rangeTitle` are the dialog's own and outlive the model.
    KeyThreadModel(const std::vector<DMCColourData>& key, const QString& rangeTitle, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The key changed: every list showing it reads it afresh.
    void KeyChanged();

    // An entry as the drop-downs show it: the range title and number, the
    // name, and the stitch count.
    static QString EntryText(const QString& rangeTitle, const DMCColourData& thread);

private:
    const std::vector<DMCColourData>& key_;
    const QString& rangeTitle_;
};
