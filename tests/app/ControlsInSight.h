#pragma once
// Whether the main window shows the controls beside its chart.
#include "app/StitchForm.h"
#include "tests/support/ScreenPixels.h"
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

// How the chart shown came: from outside (a project or a picture opened, a
// picture pasted, File|New) or by an edit of the chart shown before.
enum class ChartCame { FromOutside, ByAnEdit };

// Every control of the main window's surface that its view does not show
// (the chart and its page index may scroll). Where the user left the window
// smaller than the controls, their left or top edge shows at the view's;
// across, where the chart and its page index fit the view, the view shows
// them from its left edge instead (scrolled to the controls, it would show
// neither whole). A chart that came from outside shows so also where the
// controls fit the view but not beside the chart: the user scrolls across to
// them.
inline QStringList ControlsOutOfSight(TPlanForm& form, ChartCame came = ChartCame::FromOutside)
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
    const int pictures =
        std::max(form.ChartPictureBox->geometry().right(), form.PageIndexPictureBox->geometry().right()) + 1;
    const bool picturesFit = pictures <= view.width();
    const bool besideChart = all.right() + surface.horizontalScrollBar()->value() <= view.right();
    const bool chartFirst = picturesFit && (!acrossFits || (came == ChartCame::FromOutside && !besideChart));
    if (!downFits && all.top() != 0)
        out << "the controls " + describe(all) + ", higher than the view, do not start at its top";
    if (!acrossFits && !picturesFit && all.left() != 0)
        out << "the controls " + describe(all) + ", wider than the view, do not start at its left edge";
    if (chartFirst && surface.horizontalScrollBar()->value() != 0)
        out << "the controls " + describe(all) + (acrossFits ? ", not whole beside the chart," : ", wider than the view,") +
                   " are scrolled to" + where + ", over a chart that fits it";
    for (const auto& [w, at] : controls)
        if ((acrossFits && !chartFirst && (at.left() < view.left() || at.right() > view.right())) ||
            (downFits && (at.top() < view.top() || at.bottom() > view.bottom())))
            out << QString("%1 at %2").arg(w->metaObject()->className(), describe(at)) + where;
    return out;
}

// Where the key scrolls its lines down while the window's view has room
// below the boxes for them, or, in a window the program sized, the screen
// has room for a higher window.
inline QStringList KeyLinesCutDownBesideRoom(TPlanForm& form, bool programSized)
{
    auto& surface = *qobject_cast<QScrollArea*>(form.centralWidget());
    auto* key = form.KeyList;
    const int lacking = key->LineCount() * key->fontMetrics().height() - key->viewport()->height();
    const int spare = surface.viewport()->height() - (form.ChartInformationGroup->geometry().bottom() + 1 + 8);
    const QRect framed = form.windowHandle() ? form.windowHandle()->frameGeometry() : form.frameGeometry();
    const int freeDown = programSized ? RoomInPoints(form).height() - framed.height() : 0;
    const int room = std::max(spare, 0) + std::max(freeDown, 0);
    const int rounding = form.devicePixelRatio() == std::floor(form.devicePixelRatio()) ? 1 : 4;
    if (std::min(lacking, room) <= rounding)
        return {};
    return {QString("the key shows %1 px of its %2 lines (%3 px) while the view has %4 px to spare below the boxes "
                    "and the screen %5 px below the window %6x%7")
                .arg(key->viewport()->height())
                .arg(key->LineCount())
                .arg(key->LineCount() * key->fontMetrics().height())
                .arg(spare)
                .arg(freeDown)
                .arg(form.width())
                .arg(form.height())};
}
