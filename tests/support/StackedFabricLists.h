#pragma once
// Select Fabric Colour stacks its two lists only to fit the screen: stacked
// on a page, they fill its width. What the window tables and the fabric
// dialog's own tests measure of it.
#include "threads/FabricSelection.h"
#include <QFrame>
#include <QListWidget>
#include <QScrollArea>
#include <algorithm>
#include <optional>

// The blank width beside the lists standing one below the other on the
// window's page (what stands beside each list in its panel, its swatch and
// button, counting with it); none where the lists stand side by side.
inline std::optional<int> BlankBesideStackedLists(const TFabricSelectionForm& form)
{
    const auto* scroll = form.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!form.layout() || !scroll || !scroll->isVisible() || !scroll->widget())
        return std::nullopt;
    const QWidget* page = scroll->widget();
    const QListWidget* lists[] = {form.FabricListBox, form.ThreadListBox};
    if (lists[0]->parentWidget() != page || lists[1]->parentWidget() != page ||
        lists[1]->y() <= lists[0]->geometry().bottom())
        return std::nullopt;
    int right = 0;
    for (const QListWidget* list : lists)
        for (const QFrame* frame : page->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
            if (frame->metaObject() == &QFrame::staticMetaObject && frame->geometry().contains(list->geometry()))
                right = std::max(right, frame->geometry().right() + 1);
    return std::min(page->width(), scroll->viewport()->width()) - right;
}

// The blank a stacked list's panel may leave beside it: the page's margins.
constexpr int StackedListsMargin = 24 + 8;
