#pragma once
// Whether the main window shows the controls beside its chart.
#include "app/StitchForm.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>

// Every control of the main window's surface that its view does not show
// (the chart and its page index may scroll). Where the user left the window
// smaller than the controls, their left or top edge shows at the view's.
inline QStringList ControlsOutOfSight(TPlanForm& form)
{
    auto& surface = *qobject_cast<QScrollArea*>(form.centralWidget());
    const QRect view = surface.viewport()->rect();
    QList<std::pair<QWidget*, QRect>> controls;
    QRect all;
    for (QWidget* w : surface.widget()->findChildren<QWidget*>()) {
        bool picture = false;
        for (const QWidget* c = w; c != surface.widget(); c = c->parentWidget())
            picture = picture || c->inherits("PictureBox");
        if (picture || w->isWindow() || !w->isVisible())
            continue;
        const QRect at(w->mapTo(surface.viewport(), QPoint(0, 0)), w->size());
        controls.append({w, at});
        all |= at;
    }
    const bool acrossFits = all.width() <= view.width(), downFits = all.height() <= view.height();
    const auto describe = [](QRect r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QString where = QString(" outside the view %1 of a surface %2x%3 scrolled to %4,%5 of %6,%7")
                              .arg(describe(view))
                              .arg(surface.widget()->width())
                              .arg(surface.widget()->height())
                              .arg(surface.horizontalScrollBar()->value())
                              .arg(surface.verticalScrollBar()->value())
                              .arg(surface.horizontalScrollBar()->maximum())
                              .arg(surface.verticalScrollBar()->maximum());
    QStringList out;
    if ((!acrossFits && all.left() != 0) || (!downFits && all.top() != 0))
        out << "the controls " + describe(all) + ", larger than the view, do not start at its edge";
    for (const auto& [w, at] : controls)
        if ((acrossFits && (at.left() < view.left() || at.right() > view.right())) ||
            (downFits && (at.top() < view.top() || at.bottom() > view.bottom())))
            out << QString("%1 at %2").arg(w->metaObject()->className(), describe(at)) + where;
    return out;
}
