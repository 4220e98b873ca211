/*
 * Turns a count held as text into a selection in a combo box, by parsing it and measuring its
 * distance to each entry.
 */
#include "app/CountChoice.h"
#include <QComboBox>
#include <cstdlib>

void SelectNearestCount(QComboBox* list, const std::string& count, const std::string& fallback)
{
    bool ok = false;
    const int wanted = QString::fromStdString(count).trimmed().toInt(&ok);
    if (!ok || wanted < 1) {
        list->setCurrentIndex(list->findText(QString::fromStdString(fallback), Qt::MatchExactly));
        return;
    }
    // An empty list leaves nearest at -1, which clears the selection; the first entry is taken
    // whatever its distance.
    int nearest = -1, nearestCount = 0;
    for (int i = 0; i < list->count(); ++i) {
        const int listed = list->itemText(i).toInt();
        const int distance = std::abs(listed - wanted), best = std::abs(nearestCount - wanted);
        if (nearest < 0 || distance < best || (distance == best && listed > nearestCount)) {
            nearest = i;
            nearestCount = listed;
        }
    }
    list->setCurrentIndex(nearest);
}
