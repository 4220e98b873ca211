// Every window of the program, opened the way a user opens it, at the desktop
// font sizes people use: each caption shows whole, inside its window, and
// covers no other control.
#include "tests/app/ControlsInSight.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/DescribeControl.h"
#include "tests/support/StackedFabricLists.h"
#include "tests/support/HangGuard.h"
#include "tests/support/RulerNumbers.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "app/About.h"
#include "app/IncreaseSize.h"
#include "app/NewImage.h"
#include "backstitch/Mockup.h"
#include "document/PrintPreview.h"
#include "app/BackStitchList.h"
#include "app/BlendList.h"
#include "app/DMCList.h"
#include "app/PaletteList.h"
#include "app/CropChartImage.h"
#include "app/StitchForm.h"
#include "backstitch/Backstitchedit.h"
#include "platform/StatusPanels.h"
#include "backstitch/PaletteList.h"
#include "backstitch/Transparency.h"
#include "threads/ThreadColourDelegate.h"
#include "conversion/ThreadConversion.h"
#include "conversion/MergePictureView.h"
#include "conversion/ThreadMerge.h"
#include "document/DocumentDefinitionForm.h"
#include "project/OpenDialogue.h"
#include "editor/library/AddToLibrary.h"
#include "platform/AppFolder.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "platform/Printer.h"
#include "platform/StatusText.h"
#include "platform/WindowPlacement.h"
#include "threads/AddThreadRange.h"
#include "threads/BackgroundColour.h"
#include "threads/ColourSwatch.h"
#include "threads/EnterColour.h"
#include "threads/FabricSelection.h"
#include "threads/PictureView.h"
#include "threads/ThreadColourCombo.h"
#include "threads/ThreadColourDelegate.h"
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QSet>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace test_FormsFitText {

namespace {

// A window and how the user reaches it: a command of the main window's menus
// ("Edit|Image Editor"), then, inside the window it opens, a button or
// command opening the window named last.
struct Opening {
    const char* Command;
    const char* Window;
    const char* Inner = nullptr;
    const char* InnerWindow = nullptr;
    const char* OpenFile = nullptr;   // the answer to the open dialogue, in the test folder
    const char* Accept = nullptr;     // a window answered with OK instead of Cancel
    void (TPlanForm::*Handler)() = nullptr;   // a command no menu shows, run by its handler
    PictureBox* TPlanForm::*Clicked = nullptr;   // a picture of the main window clicked instead of a command
};

const Opening openings[] = {
    {"File|New", "Create New Image"},
    {"File|Open Project File", "Open Project File"},
    {"File|Save PDF File", "Define PDF Components to be Saved.", "PDF Preview", "Print Preview"},
    {"File|Save PDF File", "Define PDF Components to be Saved.", "Page Size & Margins", "Define Page Size and Margins"},
    {"File|Print Chart Document", "Define Chart Document Components to be Printed", "Print Preview", "Print Preview"},
    {"File|Print Chart Document", "Define Chart Document Components to be Printed", "Margins", "Set Page Margins"},
    // A click on the page index previews the chart's page there.
    {"Page index", "Chart Preview", nullptr, nullptr, nullptr, nullptr, nullptr, &TPlanForm::PageIndexPictureBox},
    {"File|Set Page Margins", "Set Page Margins"},
    {"Edit|Image Editor", "Image Editor", "Select Speciality Stitch to Draw", ""},
    {"Edit|Image Editor", "Image Editor", "Select Block Library Item to Draw", ""},
    {"Edit|Image Editor", "Image Editor", "Delete Speciality Stitch from Library",
     "Select Speciality Stitches to Delete from Library"},
    {"Edit|Image Editor", "Image Editor", "Delete Block from Library",
     "Select Blocks to Delete from Block Library"},
    {"Edit|Image Editor", "Image Editor", "Change Image Size", "Increase or Decrease Image Size"},
    {"Edit|Image Editor", "Image Editor", "SwatchShape", "Enter Colour"},   // the foreground colour
    {"Edit|Image Editor", "Image Editor", "Add Block to Library", "Add Selected Block to Block Library"},
    {"Edit|Image Editor", "Image Editor", "Create Speciality Stitch Library Item",
     "Add Selected Back Stitches To Speciality Stitch Library"},
    {"Edit|Convert Picture to Thread Colours", "Convert Picture to Thread Colours", "Mock-up",
     "Full Size Mock-up Preview"},
    {"Edit|Convert Picture to Thread Colours", "Convert Picture to Thread Colours", "Edit Custom Dither",
     "Enter Factors for Custom Dither"},
    {"Edit|Back Stitch Editor", "Back Stitch Editing and Drawing"},
    {"Edit|Merge/Substitute Colours", "Merge Thread Colours and Substitute Colours."},
    {"Edit|Crop Chart Image", "Crop Chart Image"},
    {"Edit|Change Chart Image Size", "Increase or Decrease Image Size"},
    {"Edit|Set Chart Symbols for This Chart Only", "Set Chart Symbols used for this Chart"},
    {"Image Info|All Image Details", "Image Details"},
    {"Image Info|10x10 Square Colour Count Graph", "Chart Complexity Graph"},
    {"Image Info|Full Size Mock-up Preview", "Full Size Mock-up Preview"},
    {"Settings|Default Settings", "Default Settings"},
    {"Settings|Floss Type|Register Floss Range", "Register Thread Range - Define Blends", nullptr, nullptr,
     "My Cotton.csv"},
    // A range of a long name widens the window past a narrow screen.
    {"Settings|Floss Type|Register Floss Range", "Register Thread Range - Define Blends", nullptr, nullptr,
     "Very Long Thread Palette of the Embroidery Workshop North Frisia.csv"},
    {"Settings|Floss Type|Create Floss Range|From Scratch", "Create Thread Definition File", "Settings",
     "Define Thread Settings"},
    {"Settings|Floss Type|Edit Range Colours", "Append Threads to Current Thread File"},
    {"Settings|Fabric Colour|Select Fabric Colour", "Select Fabric Colour Using One Method Below"},
    {"Settings|Manage Symbols|Set Default Symbols", "Set Default Symbols for All Charts"},
    {"Settings|Manage Symbols|Add Symbols", "Add Symbols"},
    {"Settings|Manage Symbols|Delete Symbols", "Delete Symbols"},
    {"Help|About", nullptr},
    {"Help|Help", "Chart Creator - Chart Creator Help"},
    {"File|Open High Res. Image", nullptr, nullptr, nullptr, "chart.png"},
    {"Image Info|View High Res. Image", "High Resolution Image"},
    {"Edit|Back Stitches over High Res. Image", "Back Stitch Creation over High Resolution Image"},
    {"Edit|Back Stitches over High Res. Image", "Back Stitch Creation over High Resolution Image",
     "Select Deleted Stitches to Redo", "Restore Deleted Stitches"},
    {"File|Open Chart Image", "Large Image Loaded", nullptr, nullptr, "large.png"},
    {"Settings|Floss Type|De-Register Floss Range", "De-Register Thread Range"},
    {"Edit|Change Chart Image Size", "Increase or Decrease Image Size", "ColourSwatch", "Select Background"},
    {"Edit|Image Editor", "Image Editor", "Linear Array", "Linear Array for Copying Block"},
    // Windows that are not modal: the progress of a print run, the four lists of the list dump.
    {"File|Print Chart Document", "Define Chart Document Components to be Printed", nullptr, "Printing '", nullptr,
     "Define Chart Document Components to be Printed"},
    {"DebugLists", "DMCListForm", nullptr, "BackStitchListForm", nullptr, nullptr, &TPlanForm::DebugLists1Click},
    {"DebugLists", "BlendListForm", nullptr, "PaletteListForm", nullptr, nullptr, &TPlanForm::DebugLists1Click},
};

// A caption as shown: without its mnemonic marks, a doubled "&" showing as one.
QString Plain(QString caption)
{
    return caption.replace("&&", QChar(0)).remove('&').replace(QChar(0), '&');
}

// The size a text-bearing control needs for its text; an invalid size for any other control.
QSize TextNeeds(const QWidget* w)
{
    if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<const QComboBox*>(w->parentWidget()))
        return QSize();   // the inner edit of a spin or combo box
    const QFontMetrics metrics = w->fontMetrics();
    if (auto* status = qobject_cast<const platform::StatusText*>(w)) {
        // A read-out of one width shows its whole value; a hint that takes the
        // rest of the bar, or a text set while the window is used, may end in
        // an ellipsis, with the whole text as its tip.
        if (status->Text() != status->text() &&
            (status->minimumWidth() == status->maximumWidth() || !status->text().endsWith(QChar(0x2026)) ||
             status->toolTip() != status->Text()))
            return QSize(status->width() + metrics.horizontalAdvance(status->Text()) -
                             metrics.horizontalAdvance(status->text()),
                         status->sizeHint().height());
        if (status->text().isEmpty())
            return QSize();
        return QSize(std::min(status->width(), metrics.horizontalAdvance(status->text()) + 2 * status->margin() +
                                                   status->width() - status->contentsRect().width()),
                     status->sizeHint().height());
    }
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return QSize();
        if (!label->wordWrap())
            return label->sizeHint();
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text()))
            return QSize(label->width(), label->heightForWidth(label->width()));
        // A caption that breaks between words is as wide as its longest word.
        int longest = 0;
        for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            longest = std::max(longest, metrics.horizontalAdvance(word));
        const int width = std::max(label->width(), longest + label->width() - label->contentsRect().width() +
                                                       2 * label->margin() + std::max(label->indent(), 0));
        return QSize(width, label->heightForWidth(width));
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w)->text().isEmpty() ? QSize() : w->sizeHint();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        auto* tool = qobject_cast<const QToolButton*>(w);
        if (button->text().isEmpty() || (tool && (tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                                                  tool->arrowType() != Qt::NoArrow || !tool->icon().isNull())))
            return QSize();
        QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            text.rwidth() += button->iconSize().width();
        return text + QSize(8, 2);
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title().isEmpty() ? QSize() : QSize(box->minimumSizeHint().width(), metrics.height());
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return QSize(0, edit->minimumSizeHint().height());
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // A list of threads paints its entries indented; one too long for it
        // ends in an ellipsis, with the whole entry as its tip (first, above any hint of the list's).
        const bool threads = combo->inherits("ThreadColourCombo");
        const QString shown = (threads ? ThreadColourDelegate::Indent : QString()) + combo->currentText();
        const int lacking = metrics.horizontalAdvance(shown) - field.width();
        if (threads && lacking > 0 && combo->toolTip().section('\n', 0, 0) == combo->currentText())
            return QSize(combo->width(), combo->sizeHint().height());
        return QSize(combo->width() + std::max(lacking, 0), combo->sizeHint().height());
    }
    return QSize();
}

// Where a control shows something: a left-aligned caption only as far as its text reaches.
QRect Shown(const QWidget* w)
{
    auto* label = qobject_cast<const QLabel*>(w);
    if (label && !label->wordWrap() && (label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
        label->frameShape() == QFrame::NoFrame && !label->autoFillBackground())
        return QRect(label->pos(), QSize(std::min(label->width(), label->sizeHint().width()), label->height()));
    return w->geometry();
}

QString Size(QSize s)
{
    return QString("%1x%2").arg(s.width()).arg(s.height());
}

QString Rect(const QRect& r)
{
    return QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Whether a control shows text or holds controls that do.
bool HoldsText(const QWidget* w)
{
    if (TextNeeds(w).isValid())
        return true;
    for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow() && HoldsText(child))
            return true;
    return false;
}

// A rule or a bevel drawn on a panel, holding nothing.
bool Decoration(const QWidget* w)
{
    return w->metaObject() == &QFrame::staticMetaObject && w->findChildren<QWidget*>().isEmpty();
}

// How much of a control's width and height its parents show, each cut on its own
// (a control below the view shows no height, but its whole width).
QSize InSight(const QWidget* w)
{
    int left = 0, right = w->width(), top = 0, bottom = w->height();
    for (const QWidget* c = w; !c->isWindow(); c = c->parentWidget()) {
        left += c->x(), right += c->x(), top += c->y(), bottom += c->y();
        left = std::max(left, 0), right = std::min(right, c->parentWidget()->width());
        top = std::max(top, 0), bottom = std::min(bottom, c->parentWidget()->height());
    }
    return QSize(std::max(right - left, 0), std::max(bottom - top, 0));
}

// A control the user finds by scrolling a list or a view inside the window, not the window itself.
bool InsideScrolledList(const QWidget* w)
{
    int areas = 0;
    bool surface = true;   // a scrolled surface of controls, not a list
    for (const QWidget* c = w->parentWidget(); c && !c->isWindow(); c = c->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(c)) {
            ++areas;
            surface = qobject_cast<const QScrollArea*>(area) != nullptr;
        }
    return areas > 1 || !surface;
}

bool InsideScrollArea(const QWidget* w)
{
    for (const QWidget* c = w->parentWidget(); c && !c->isWindow(); c = c->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(c))
            return true;
    return false;
}

// Where a window's frame lies, as the desktop last reported it (the widget's
// own record of its frame may miss a frame added around a window that stays put).
QRect Framed(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
}

// Windows whose captions change while they are used, put in their longest state by title.
using Longest = std::function<void(QWidget&)>;

// A heading stands over the column it names,
// wherever a narrow screen put the columns: the colour dialogs' headings
// over their swatches, the fabric search's two captions a few blanks
// apart (one blank reads the two as one caption).
QStringList HeadingFaults(const QWidget& window)
{
    QStringList faults;
    const auto label = [&](const QString& text) -> const QWidget* {
        for (const QLabel* l : window.findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        return nullptr;
    };
    const auto in = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    const QString where = window.windowTitle() + ": ";
    if (const auto* enter = dynamic_cast<const TEnterColourForm*>(&window)) {
        const std::pair<const char*, const QWidget*> columns[] = {
            {"Enter RGB values of the Colour Here", enter->Red},
            {"Nearest Standard Colour", enter->NearestStandardSwatch},
            {"Nearest Blended Colour", enter->NearestBlendSwatch}};
        for (const auto& [heading, top] : columns) {
            const QWidget* caption = label(heading);
            if (!caption)
                continue;
            const QRect h = in(caption), c = in(top);
            if (c.top() <= h.bottom() || c.top() > h.bottom() + 24 || std::abs(c.left() - h.left()) > 24)
                faults << where + "\"" + heading + "\"" + " at " + QString::number(h.x()) + "," +
                              QString::number(h.y()) + " is not over its column (" + DescribeControl(top) + " at " +
                              QString::number(c.x()) + "," + QString::number(c.y()) + ")";
        }
    }
    if (const auto* fabric = dynamic_cast<const TFabricSelectionForm*>(&window)) {
        const std::pair<const QLabel*, const QWidget*> under[] = {
            {fabric->ActualCaption, fabric->SearchSwatch}, {fabric->NearestCaption, fabric->NearestThreadSwatch}};
        for (const auto& [caption, swatch] : under) {
            const QRect t = in(caption), s = in(swatch);
            if (std::abs(t.center().x() - s.center().x()) > 3 || t.top() <= s.bottom() || t.top() > s.bottom() + 16)
                faults << where + "\"" + caption->text() + "\" at " + QString::number(t.x()) + "," +
                              QString::number(t.y()) + " (" + QString::number(t.width()) +
                              " wide) is not centred under its swatch (at " + QString::number(s.x()) + "," +
                              QString::number(s.y()) + ", " + QString::number(s.width()) + " wide)";
        }
        // The two captions read on one line.
        if (const QRect a = in(fabric->ActualCaption), n = in(fabric->NearestCaption);
            a.top() != n.top() || a.bottom() != n.bottom())
            faults << where + "\"Nearest Thread\" at " + QString::number(n.x()) + "," + QString::number(n.y()) + " (" +
                          QString::number(n.height()) + " high) is not on the line of \"Actual RGB\" at " +
                          QString::number(a.x()) + "," + QString::number(a.y()) + " (" + QString::number(a.height()) +
                          " high)";
        const int blank = fabric->ActualCaption->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        const int gap = in(fabric->NearestCaption).left() - in(fabric->ActualCaption).right() - 1;
        if (gap < 2 * blank)
            faults << where + "\"Actual RGB\" and \"Nearest Thread\" " + QString::number(gap) +
                          " px apart, read as one caption";
    }
    return faults;
}

// Select Fabric Colour stacks its two lists only to fit the screen: stacked
// on a page, they leave no blank band beside them.
QStringList StackedListsBesideBlank(const QWidget& window)
{
    const auto* fabric = dynamic_cast<const TFabricSelectionForm*>(&window);
    const std::optional<int> blank = fabric ? BlankBesideStackedLists(*fabric) : std::nullopt;
    if (!blank || *blank <= StackedListsMargin)
        return {};
    return {window.windowTitle() + QString(": the lists stand one below the other on a page of %1, %2 px blank beside them")
                                       .arg(Size(fabric->findChild<QScrollArea*>()->widget()->size()))
                                       .arg(*blank)};
}

// Select Fabric Colour's lists show their lines whole where their panels
// have the room: no line ends in "…" while the panel stands blank beside the
// list's swatch and button (a larger font widening the panels for their
// captions). The dialog's Help ends its bottom row, under the panels' right
// edge, as Cancel begins it.
QStringList FabricListsCutBesideBlank(const QWidget& window)
{
    const auto* fabric = dynamic_cast<const TFabricSelectionForm*>(&window);
    if (!fabric)
        return {};
    // (The panels' margin inside their bevels, as designed, and a few pixels.)
    constexpr int margin = 16;
    const auto panelsOf = [](const QWidget* holder) {
        std::vector<const QFrame*> panels;
        for (const QFrame* frame : holder->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
            if (frame->metaObject() == &QFrame::staticMetaObject)
                panels.push_back(frame);
        return panels;
    };
    QStringList faults;
    const QString where = window.windowTitle() + ": ";
    for (const QListWidget* list : {fabric->FabricListBox, fabric->ThreadListBox}) {
        const QWidget* holder = list->parentWidget();
        const QFrame* panel = nullptr;
        for (const QFrame* frame : panelsOf(holder))
            if (frame->geometry().contains(list->geometry()))
                panel = frame;
        if (!panel)
            continue;
        int right = list->geometry().right();
        for (const QWidget* w : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != panel && !w->isWindow() && w->isVisibleTo(&window) && panel->geometry().contains(w->geometry()))
                right = std::max(right, w->geometry().right());
        const int blank = panel->geometry().right() - right;
        const QFontMetrics metrics = list->fontMetrics();
        int widest = 0;
        for (int row = 0; row < list->count(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(ThreadColourDelegate::Indent + list->item(row)->text()));
        const int lacking = widest + metrics.horizontalAdvance(QLatin1Char(' ')) - list->viewport()->width();
        if (lacking > 0 && blank > margin)
            faults << where + DescribeControl(list) +
                          QString(" cuts its longest line by %1 px while %2 px of its panel stand blank beside it")
                              .arg(lacking)
                              .arg(blank);
    }
    const QWidget* help = fabric->HelpButton;
    int panelsRight = 0;
    for (const QFrame* frame : panelsOf(help->parentWidget()))
        if (frame->isVisibleTo(&window) && frame->y() < help->y())
            panelsRight = std::max(panelsRight, frame->geometry().right());
    if (help->isVisibleTo(&window) && help->geometry().right() < panelsRight - margin)
        faults << where + QString("Help ends at x %1, short of the panels' right edge at %2")
                              .arg(help->geometry().right())
                              .arg(panelsRight);
    return faults;
}

// No control of a hand-placed window covers another, wherever a narrow screen
// put them, across a panel's frame and on the page the window scrolls:
// the thread range's blend panel beside its lists and the colour entry's
// swatches beside its boxes.
QStringList ControlsOverOneAnother(const QWidget& window)
{
    if (!dynamic_cast<const TAddThreadRangeForm*>(&window) && !dynamic_cast<const TEnterColourForm*>(&window))
        return {};
    std::vector<const QWidget*> controls;
    const QWidget* page = nullptr;
    if (window.layout())
        if (auto* scroll = window.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
            page = scroll->widget();
    std::function<void(const QWidget*)> collect = [&](const QWidget* container) {
        for (const QObject* child : container->children()) {
            auto* w = qobject_cast<const QWidget*>(child);
            if (!w || w->isWindow() || !w->isVisibleTo(&window))
                continue;
            if (w->metaObject() == &QFrame::staticMetaObject && !w->children().isEmpty())
                collect(w);   // a panel: what it frames
            else
                controls.push_back(w);
        }
    };
    if (page)
        collect(page);
    else
        collect(&window);
    const auto in = [&](const QWidget* w) {
        const QRect shown = Shown(w);
        return QRect(w->parentWidget()->mapTo(&window, shown.topLeft()), shown.size());
    };
    QStringList faults;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (in(controls[i]).intersects(in(controls[j])))
                faults << window.windowTitle() + ": " + DescribeControl(controls[i]) + " covers " +
                              DescribeControl(controls[j]);
    return faults;
}

// A dialog's own buttons (OK, Cancel, Help, Close) keep together along its
// bottom or its side wherever a narrow screen stacked its panels: no panel
// stands between two of them (Cancel left above a panel that went below,
// Help alone under it).
QStringList ButtonsApart(const QWidget& window)
{
    if (!qobject_cast<const QDialog*>(&window))
        return {};
    const auto in = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    std::vector<const QPushButton*> buttons;
    for (const QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isVisibleTo(&window) && QStringList{"OK", "Cancel", "Help", "Close"}.contains(b->text()))
            buttons.push_back(b);
    QStringList faults;
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = 0; j < buttons.size(); ++j) {
            const QRect upper = in(buttons[i]), lower = in(buttons[j]);
            if (lower.top() <= upper.bottom())
                continue;
            for (const QWidget* panel : window.findChildren<QWidget*>()) {
                const bool framed = panel->metaObject() == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(panel);
                const QRect p = in(panel);
                if (framed && panel->isVisibleTo(&window) && p.top() > upper.bottom() && p.bottom() < lower.top()) {
                    faults << window.windowTitle() + ": a panel " + Size(p.size()) + " at " + QString::number(p.x()) +
                                  "," + QString::number(p.y()) + " stands between " + DescribeControl(buttons[i]) +
                                  " and " + DescribeControl(buttons[j]);
                    break;
                }
            }
        }
    return faults;
}

// Shows the window and lists every caption that is cut, leaves its parent, covers a neighbour
// or is out of sight while the screen has room, and every panel wider than its content.
QStringList Faults(QWidget& window, const Longest& longest = {})
{
    // The sizes the form was designed with, before it is fitted to its text.
    QHash<const QWidget*, QSize> designed;
    if (!window.isVisible())
        for (const QWidget* w : window.findChildren<QWidget*>())
            designed.insert(w, w->size());
    designed.insert(&window, window.size());
    // Where the form placed each control, kept from before the window first
    // showed (a window looked at again has been fitted since).
    static QHash<const QWidget*, std::pair<QPointer<const QWidget>, QRect>> placedAsDesigned;
    if (!window.isVisible())
        for (const QWidget* w : window.findChildren<QWidget*>())
            placedAsDesigned.insert(w, {w, w->geometry()});
    const auto asDesigned = [&](const QWidget* w) {
        const auto found = placedAsDesigned.constFind(w);
        return found != placedAsDesigned.constEnd() && found->first == w ? found->second : QRect();
    };
    // A window fits itself again after captions change: a few rounds of events let it settle.
    const auto settle = [] {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    };
    window.show();
    settle();
    // Each wait for the desktop to show, frame, size and place the window ends
    // as it does; together they only stop a hang, one guard for the window.
    const QDeadlineTimer guard(HangGuardMs);
    const auto waitFor = [&](const std::function<bool()>& done) {
        return done() || QTest::qWaitFor(done, int(std::max<qint64>(guard.remainingTime(), 0)));
    };
    const QRect area = RoomInPoints(window);
    const auto at = [](QPoint p) { return " at " + QString::number(p.x()) + "," + QString::number(p.y()); };
    // The window's frame inside the screen's available area. It is looked at
    // in the screen's own pixels where the window manager tells them: at a
    // desktop scaled by a fraction the toolkit's points round the room and
    // the frame each their own way.
    const auto frameFault = [&](bool placed = false) -> QString {
        const ScreenPixels pixels = InScreenPixels(window);
        const bool measured = !pixels.Frame.isEmpty() && !pixels.Area.isEmpty();
        const QRect inner = measured ? pixels.Window : window.geometry();
        const QRect framed = measured ? pixels.Frame : Framed(window);
        const QRect room = measured ? pixels.Area : area;
        // A desktop may put the thin borders of a window as large as the area
        // (maximised, or sized to it) past the screen's edges: its title bar and
        // content show whole. One that offers no maximise for the window (jwm,
        // for a dialog) leaves it where the program put it: once it has, the
        // whole frame stands inside (at 200 % jwm's task bar leaves an odd
        // number of pixels, the toolkit's room half a point more).
        const int border = inner.left() - framed.left();
        const QRect titleAndContent(QPoint(inner.left(), framed.top() + border), inner.bottomRight());
        const bool fillsArea =
            (!placed || window.isMaximized() || OffersMaximise(window)) &&
            (framed.width() + 2 * border >= room.width() || framed.height() + 2 * border >= room.height());
        if (framed.isEmpty() || room.contains(framed) || (fillsArea && room.contains(titleAndContent)))
            return {};
        return "the window's frame " + Size(framed.size()) + at(framed.topLeft()) + " (the window " +
               Size(inner.size()) + at(inner.topLeft()) + ") reaches past the screen's available area " +
               Size(room.size()) + at(room.topLeft()) + (measured ? " in screen pixels" : "");
    };
    if (QGuiApplication::platformName() == "xcb") {
        // Under a window manager the frame comes a moment after the window
        // shows (one that asks for none, or that the manager does not frame,
        // is measured as it is), and the manager may then size the window as
        // it was asked (maximised): the window is looked at once its size
        // holds still.
        const Qt::WindowType kind = window.windowType();
        const bool framedByDesktop =
            (kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Tool) &&
            !(window.windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint));
        // (A window the desktop shows full screen has no frame: it is looked at as it is.)
        const auto fullScreen = [&] { return bool(window.windowState() & Qt::WindowFullScreen); };
        (void)waitFor([&] {
            return window.windowHandle() && window.windowHandle()->isExposed() &&
                   (!framedByDesktop || Framed(window).size() != window.size() || fullScreen());
        });
        // The program looks at the frame the desktop gave a moment after the
        // window showed (later on a busy machine) and fits the window to it.
        (void)waitFor([&] {
            return !framedByDesktop || window.isMaximized() || platform::FrameLookedAt(&window);
        });
        QSize last = window.size();
        for (int still = 0; still < 4 && !guard.hasExpired();) {
            QTest::qWait(50);
            still = window.size() == last ? still + 1 : 0;
            last = window.size();
        }
        // A desktop may map a window at the screen's corner with its frame
        // past it before placing it; the window brings its frame back a
        // moment later (later still on a busy machine): it is looked at then.
        (void)waitFor([&] { return window.isMaximized() || fullScreen() || frameFault().isEmpty(); });
    }
    // From here on only the window's texts and panels change: it keeps its size.
    const QSize given = window.size();
    // Lists of threads show their longest name.
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        if (!combo->inherits("ThreadColourCombo"))
            continue;
        int widest = 0;
        for (int i = 1; i < combo->count(); ++i)
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) >
                combo->fontMetrics().horizontalAdvance(combo->itemText(widest)))
                widest = i;
        combo->setCurrentIndex(widest);
    }
    if (longest)
        longest(window);
    settle();
    QStringList faults;
    const QString where = window.windowTitle() + ": ";
    if (window.size() != given)
        faults << where + "the window changed its size from " + Size(given) + " to " + Size(window.size()) +
                      " as its texts changed";
    const QSize screen = area.size();
    const QRect frame = Framed(window);
    if (const QString fault = frameFault(true); !fault.isEmpty())
        faults << where + fault;
    // No window of the program asks to be shown full screen: without its
    // frame, over the task bar and the windows beneath, it could not be moved.
    if (window.windowState() & Qt::WindowFullScreen)
        faults << where + "the desktop shows the window full screen, at " + Size(window.size());
    const ScreenPixels pixels = InScreenPixels(window);
    const bool measured = !pixels.Frame.isEmpty() && !pixels.Area.isEmpty();
    const QRect framed = measured ? pixels.Frame : frame;
    const QRect room = measured ? pixels.Area : area;
    // The lists of an open dialogue show their longest names whole where
    // the screen has room for the window to grow by what they lack.
    if (auto* open = dynamic_cast<const TOpenDialogueForm*>(&window)) {
        const qreal ratio = measured ? window.devicePixelRatio() : 1.0;
        const int freeAcross = int((room.width() - framed.width()) / ratio);
        for (const QListWidget* list : {open->DirectoryListBox, open->FileListBox}) {
            const int lacking = list->sizeHintForColumn(0) - list->viewport()->width();
            if (list->count() > 0 && lacking > 0 && lacking <= freeAcross)
                faults << where + DescribeControl(list) + QString(" cuts its longest name by %1 px in a window of %2 "
                                                                  "where the screen has room for %3 more")
                                                              .arg(lacking)
                                                              .arg(Size(window.size()))
                                                              .arg(freeAcross);
        }
    }
    // The palettes of the back-stitch window over the high-resolution
    // picture show their longest names whole (blends of one thread differ
    // only at their ends) while the view over the picture, which scrolls,
    // could give what they lack and keep a third of the window, and stay
    // wider than they.
    if (auto* over = dynamic_cast<const TTransparencyForm*>(&window)) {
        for (const PaletteList* list : {over->CurrentPallette, over->FullPallette}) {
            if (!list->isVisible())
                continue;
            int widest = 0;
            QString longestName;
            for (int row = 0; row < list->count(); ++row) {
                const int needs = list->fontMetrics().horizontalAdvance(ThreadColourDelegate::Indent + list->Text(row));
                if (needs > widest) {
                    widest = needs;
                    longestName = list->Text(row);
                }
            }
            const int lacking = widest - list->viewport()->width();
            const int viewAfter = over->CompositeView->width() - lacking;
            if (lacking > 0 && viewAfter >= window.width() / 3 && viewAfter >= list->parentWidget()->width() + lacking)
                faults << where + DescribeControl(list) +
                              QString(" cuts \"%1\" by %2 px in a window of %3 beside a view %4 px wide")
                                  .arg(longestName)
                                  .arg(lacking)
                                  .arg(Size(window.size()))
                                  .arg(over->CompositeView->width());
        }
    }
    // A preview whose page the screen cannot show whole at full size takes
    // the screen's room that way, and shows its reduced page in the middle
    // of the view.
    if (auto* preview = dynamic_cast<const TPrintPreviewForm*>(&window); preview && preview->ScaleDown > 1) {
        // (At a scale by a fraction the frame guessed before the window
        // shows is rounded up a point each side: a few points may stay free.)
        const qreal ratio = measured ? window.devicePixelRatio() : 1.0;
        const int near = int(std::ceil((window.devicePixelRatio() == std::floor(window.devicePixelRatio()) ? 2 : 5) *
                                       ratio)) + 1;
        if (framed.height() < room.height() - near && framed.width() < room.width() - near)
            faults << where + "the reduced page's window " + Size(framed.size()) + at(framed.topLeft()) +
                          " stops short of the screen's room " + Size(room.size()) + at(room.topLeft()) +
                          (measured ? " in screen pixels" : "");
        const platform::Bitmap& shown = preview->PageView->Picture;
        const int32_t desktop = platform::toColourValue(QApplication::palette().color(QPalette::Dark).rgb());
        QRect page;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (shown.Pixel(x, y) != desktop)
                    page |= QRect(x, y, 1, 1);
        const int left = page.left(), right = shown.Width() - 1 - page.right();
        const int top = page.top(), bottom = shown.Height() - 1 - page.bottom();
        if (page.isEmpty() || std::abs(left - right) > 2 || std::abs(top - bottom) > 2)
            faults << where + QString("the reduced page %1 stands %2 px from the view's left, %3 from its right, "
                                      "%4 from its top, %5 from its bottom")
                                  .arg(Size(page.size()))
                                  .arg(left)
                                  .arg(right)
                                  .arg(top)
                                  .arg(bottom);
    }
    // A dialog opens centred over the window it belongs to, then kept on the
    // screen, not in the screen's corner where the desktop puts new windows
    // (over the owner's title and menus).
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    // (A frameless picker opens beside the button that opened it.)
    if (qobject_cast<const QDialog*>(&window) && owner && owner->isVisible() &&
        !(window.windowFlags() & Qt::FramelessWindowHint) &&
        !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Where a window of its present size stands centred over its owner,
        // kept inside the area.
        const auto centredPlace = [&](const QRect& placed) {
            QRect centred(QPoint(0, 0), placed.size());
            centred.moveCenter(Framed(*owner).center());
            centred.translate(std::min(area.right() - centred.right(), 0),
                              std::min(area.bottom() - centred.bottom(), 0));
            centred.translate(std::max(area.left() - centred.left(), 0), std::max(area.top() - centred.top(), 0));
            return centred;
        };
        // (A window grown for its pictures after it showed, or placed beside
        // the control that opened it, stands elsewhere: none at the corner.)
        const auto inTheCorner = [&] {
            const QRect placed = Framed(window);
            const QRect centred = centredPlace(placed);
            const QPoint fromCorner = placed.topLeft() - area.topLeft();
            return std::abs(fromCorner.x()) <= 8 && std::abs(fromCorner.y()) <= 8 &&
                   (std::abs(centred.left() - placed.left()) > 20 || std::abs(centred.top() - placed.top()) > 20);
        };
        // On a busy machine the place the window manager gave the window
        // reaches the toolkit late: until it does, the window reads as at
        // the corner.
        if (!waitFor([&] { return !inTheCorner(); })) {
            // (Where the X server has the frame, should the toolkit's record differ.)
            const QRect onScreen = InScreenPixels(window).Frame;
            faults << where + window.metaObject()->className() + at(Framed(window).topLeft()) +
                          " opened away from the middle of its owner " + Size(Framed(*owner).size()) +
                          at(Framed(*owner).topLeft()) +
                          (onScreen.isEmpty() ? QString() : ", its frame in screen pixels" + at(onScreen.topLeft()));
        }
        // Once it has settled at the size it takes for its content (grown
        // after it showed, for long names or pictures), it stands centred
        // over its owner, kept inside the area: not grown out to one side.
        const auto offCentre = [&] {
            const QRect placed = Framed(window);
            return placed.topLeft() - centredPlace(placed).topLeft();
        };
        // (A few pixels for the rounding of a desktop scaled by a fraction.)
        const int near = window.devicePixelRatio() == std::floor(window.devicePixelRatio()) ? 3 : 5;
        if (!waitFor([&] { return std::abs(offCentre().x()) <= near && std::abs(offCentre().y()) <= near; }))
            faults << where + window.metaObject()->className() + " " + Size(Framed(window).size()) +
                          at(Framed(window).topLeft()) + QString(" stands %1,%2 px off the middle of its owner ")
                                                             .arg(offCentre().x())
                                                             .arg(offCentre().y()) +
                          Size(Framed(*owner).size()) + at(Framed(*owner).topLeft());
    }
    // The window could have opened larger where it is smaller than the screen.
    // A window on a desktop scaled by a fraction asks for a pixel to spare.
    const int spare = window.devicePixelRatio() == std::floor(window.devicePixelRatio()) ? 0 : 1;
    const bool roomAcross = frame.width() + 16 < screen.width();
    const bool roomDown = frame.height() + 16 < screen.height();
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets << &window;
    for (QWidget* w : widgets) {
        if (w->isWindow() && w != &window)
            continue;
        if (!w->isVisible())
            continue;
        // A panel is no wider than the controls it holds, beyond the width it was designed with
        // (a scroll area's viewport is as wide as the window gives it).
        if (!w->layout() && !qobject_cast<QAbstractScrollArea*>(w) && !TextNeeds(w).isValid() &&
            !(w->parentWidget() && qobject_cast<const QAbstractScrollArea*>(w->parentWidget()))) {
            int reach = 0;
            for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && !child->isWindow() && !Decoration(child))
                    reach = std::max(reach, child->geometry().right() + 1);
            if (reach > 0 && w->width() > std::max(designed.value(w, w->size()).width() + spare, reach + 24))
                faults << where + DescribeControl(w) + " is " + QString::number(w->width()) +
                              " wide, its controls reach " + QString::number(reach);
        }
        if (w == &window)
            continue;
        // A window grows to its controls where the screen has room: a page
        // of them scrolls by no more than the screen lacks (a pixel, or a few
        // of a fractional scale's rounding, aside). A maximised window has the
        // size the desktop gives it.
        if (auto* surface = qobject_cast<QScrollArea*>(w);
            surface && surface->widget() && surface->widget()->findChild<QWidget*>() &&
            !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const qreal ratio = measured ? window.devicePixelRatio() : 1.0;
            const int freeAcross = int((room.width() - framed.width()) / ratio);
            const int freeDown = int((room.height() - framed.height()) / ratio);
            const int acrossLacking = std::min(surface->horizontalScrollBar()->maximum(), freeAcross);
            const int downLacking = std::min(surface->verticalScrollBar()->maximum(), freeDown);
            const int rounding = window.devicePixelRatio() == std::floor(window.devicePixelRatio()) ? 1 : 4;
            if (acrossLacking > rounding || downLacking > rounding)
                faults << where + DescribeControl(w) + " scrolls " +
                              Size(QSize(surface->horizontalScrollBar()->maximum(),
                                         surface->verticalScrollBar()->maximum())) +
                              " in a window of " + Size(window.size()) + " where the screen has room for " +
                              Size(QSize(freeAcross, freeDown)) + " more";
        }
        // A column of controls that scrolls sideways hides the ends of its captions.
        auto* column = qobject_cast<QScrollArea*>(w);
        if (column && column->widgetResizable() && column->horizontalScrollBar()->isVisible())
            faults << where + column->objectName() + " scrolls sideways";
        // So does a dialog's page of controls placed by hand, moved onto a
        // scrolling page where the screen could not hold it: it may scroll
        // down, never sideways, where its captions end out of sight.
        else if (column && qobject_cast<QDialog*>(&window) && column->parentWidget() == &window &&
                 column->widget() && column->widget()->findChild<QLabel*>() &&
                 column->horizontalScrollBar()->isVisible())
            faults << where + "its page of controls scrolls sideways by " +
                          QString::number(column->horizontalScrollBar()->maximum());
        // Nor does the window stay wider than that page (the window's whole
        // width) once the page's columns have stacked to fit the screen:
        // their old width would be a blank band beside them.
        if (column && qobject_cast<QDialog*>(&window) && column->parentWidget() == &window && column->widget() &&
            column->widget()->findChild<QLabel*>() && column->width() == window.width() &&
            !(window.windowState() & Qt::WindowMaximized)) {
            const int blank = column->viewport()->width() - column->widget()->width();
            if (blank > 24)
                faults << where + QString("its page of controls %1 leaves a blank of %2 px beside it in a window of %3")
                                      .arg(Size(column->widget()->size()))
                                      .arg(blank)
                                      .arg(Size(window.size()));
        }
        // Nor does the page of the print and PDF windows (which line up
        // their controls anew as they show), or the window round it, reach
        // below its last control by more than the margin kept beside it:
        // scrolled to its end, the window would show a blank band under its
        // buttons.
        if (column && dynamic_cast<const TDocumentDefinitionForm*>(&window) && column->parentWidget() == &window &&
            column->widget() && !(window.windowState() & Qt::WindowMaximized)) {
            int lowest = 0;
            for (const QWidget* control : column->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (control->isVisible() && !control->isWindow() && !Decoration(control))
                    lowest = std::max(lowest, control->geometry().bottom() + 1);
            const int reach = std::max(column->widget()->height(), column->viewport()->height());
            if (lowest > 0 && reach - lowest > 12)
                faults << where + QString("its page of controls %1 leaves a blank of %2 px below its last control "
                                          "in a window of %3")
                                      .arg(Size(column->widget()->size()))
                                      .arg(reach - lowest)
                                      .arg(Size(window.size()));
        }
        // Captions, the pictures of the chart and text boxes show without scrolling while the screen has room.
        const QSize needs = TextNeeds(w);
        const bool picture = w->inherits("PictureView") || w->inherits("PictureBox") ||
                             w->inherits("MergePictureView") || w->inherits("QPlainTextEdit");
        // What does not fit in a window as large as the screen allows scrolls into sight.
        const bool scrolls = InsideScrollArea(w);
        if ((needs.isValid() || picture) && !InsideScrolledList(w) &&
            w->parentWidget()->rect().contains(w->geometry())) {
            const QSize shown = InSight(w);
            if ((shown.width() < w->width() && (roomAcross || !scrolls)) ||
                (shown.height() < w->height() && (roomDown || !scrolls)))
                faults << where + DescribeControl(w) + " is out of sight in a window of " + Size(window.size()) +
                              (scrolls ? " (framed " + Size(frame.size()) + ")" : " that does not scroll");
        } else if (picture && !scrolls && !w->parentWidget()->rect().contains(w->geometry())) {
            faults << where + DescribeControl(w) + " is cut off by its " + w->parentWidget()->metaObject()->className();
        }
        if (!needs.isValid())
            continue;
        if (needs.width() > w->width() || needs.height() > w->height())
            faults << where + DescribeControl(w) + " needs " + Size(needs) + ", has " + Size(w->size());
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry()))
            faults << where + DescribeControl(w) + " " + Size(w->size()) + at(w->pos()) + " lies outside its " +
                          parent->metaObject()->className() + " of " + Size(parent->size());
        for (QObject* other : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(other);
            if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisible() ||
                !TextNeeds(sibling).isValid() || !Shown(sibling).intersects(Shown(w)))
                continue;
            if (parent->children().indexOf(other) < parent->children().indexOf(w))
                continue;   // the pair was named once already
            faults << where + DescribeControl(w) + " overlaps " + DescribeControl(sibling);
        }
        // A caption stands a gap apart from the value or the field on its
        // right: a text run into the next reads as one word with it.
        // (A status read-out is no caption: panels of a status bar stand side by side.)
        auto* captionLabel = qobject_cast<const QLabel*>(w);
        if (captionLabel && !qobject_cast<const platform::StatusText*>(w))
            for (QObject* other : parent->children()) {
                auto* value = qobject_cast<QWidget*>(other);
                if (!value || value == w || value->isWindow() || !value->isVisible() || !TextNeeds(value).isValid())
                    continue;
                const QRect caption = Shown(w), beside = Shown(value);
                // Blanks that end a caption stand between the texts too.
                const QString text = captionLabel->text();
                qsizetype end = text.size();
                while (end > 0 && text[end - 1].isSpace())
                    --end;
                const int gap = beside.left() - caption.right() - 1 +
                                captionLabel->fontMetrics().horizontalAdvance(text.mid(end));
                const int shared = std::min(caption.bottom(), beside.bottom()) - std::max(caption.top(), beside.top()) +
                                   1;
                if (gap >= 0 && gap < 3 && 2 * shared >= std::min(caption.height(), beside.height()))
                    faults << where + DescribeControl(w) + " runs into " + DescribeControl(value);
            }
        // A tick box or a radio button stands inside its group's frame, a gap
        // from the frame's lines and below its title: a circle on a line
        // reads as part of the frame.
        auto* box = qobject_cast<const QGroupBox*>(parent);
        if (box && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title = box->title().isEmpty() ? QRect() : box->style()->subControlRect(
                                                                      QStyle::CC_GroupBox, &option,
                                                                      QStyle::SC_GroupBoxLabel, box);
            // The indicator and the text as the style draws them.
            auto* button = static_cast<const QAbstractButton*>(w);
            const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
            QStyleOptionButton look;
            look.initFrom(button);
            look.text = button->text();
            const QStyle* style = button->style();
            const QRect indicator = style->subElementRect(
                radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &look, button);
            const QRect contents = style->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &look, button);
            const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            const QRect written(contents.left(), contents.center().y() - text.height() / 2, text.width(),
                                text.height());
            const QRect shown = (indicator | written).translated(w->pos());
            const QRect inside = box->style()
                                     ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box)
                                     .adjusted(3, 3, -3, -3);
            // Below the title, a gap clear of the line styles draw under it.
            if (!inside.contains(shown) || (title.isValid() && shown.top() < title.bottom() + 4))
                faults << where + DescribeControl(w) + " " + Size(shown.size()) + at(shown.topLeft()) +
                              " touches the frame of " + DescribeControl(box) + ", inside " + Size(inside.size()) +
                              at(inside.topLeft()) + (title.isValid() ? ", its title down to " + QString::number(title.bottom()) : QString());
        }
        // A caption stands a gap from every control beside it on its row (a
        // frame, a list, a picture): a text touching one reads as part of it.
        // (A caption above its field names it.)
        if (captionLabel && !qobject_cast<const platform::StatusText*>(w))
            for (QObject* other : parent->children()) {
                auto* near = qobject_cast<QWidget*>(other);
                if (!near || near == w || near->isWindow() || !near->isVisible() || Decoration(near))
                    continue;
                if (auto* label = qobject_cast<const QLabel*>(near); label && label->text().isEmpty() &&
                                                                      label->pixmap().isNull())
                    continue;   // an empty read-out shows nothing to touch
                // Blanks that end a caption stand between the texts too.
                const QString text = captionLabel->text();
                qsizetype end = text.size();
                while (end > 0 && text[end - 1].isSpace())
                    --end;
                const QRect caption =
                    Shown(w).adjusted(0, 0, -captionLabel->fontMetrics().horizontalAdvance(text.mid(end)), 0);
                const QRect beside = near->geometry();
                const int shared = std::min(caption.bottom(), beside.bottom()) - std::max(caption.top(), beside.top()) +
                                   1;
                const int apart = std::max(beside.left() - caption.right(), caption.left() - beside.right()) - 1;
                if (caption.intersects(beside) || 2 * shared < caption.height() || apart >= 2)
                    continue;
                faults << where + DescribeControl(w) + at(caption.topLeft()) + " touches " + DescribeControl(near) +
                              at(beside.topLeft());
            }
        // A caption stays on the row of the field the form placed just after
        // it: one pushed below reads as the caption of the row beneath. (One
        // standing just above its field, at its left edge, heads it.)
        if (captionLabel && !qobject_cast<const platform::StatusText*>(w) && asDesigned(w).isValid()) {
            const QRect was = asDesigned(w);
            const QWidget* field = nullptr;
            for (QObject* other : parent->children()) {
                auto* value = qobject_cast<QWidget*>(other);
                if (!value || value == w || value->isWindow() || !value->isVisible() || !TextNeeds(value).isValid())
                    continue;
                const QRect at = asDesigned(value);
                const int shared = std::min(was.bottom(), at.bottom()) - std::max(was.top(), at.top()) + 1;
                // (A field in another panel drawn as the form placed them
                // belongs to that panel's own captions.)
                const bool otherPanel = std::any_of(parent->children().begin(), parent->children().end(), [&](QObject* o) {
                    auto* frame = qobject_cast<QWidget*>(o);
                    const QRect drawn = frame && Decoration(frame) ? asDesigned(frame) : QRect();
                    return drawn.isValid() && drawn.contains(was) != drawn.contains(at);
                });
                // (Nor is a caption of words beside it: the two head columns
                // of their own, which a narrow screen puts below one another.)
                auto* valueLabel = qobject_cast<const QLabel*>(value);
                const bool nextHeading = valueLabel && !qobject_cast<const platform::StatusText*>(value) &&
                                         valueLabel->text().trimmed().contains(' ');
                if (at.isValid() && !otherPanel && !nextHeading && at.left() > was.left() &&
                    at.left() <= was.right() + 24 &&
                    2 * shared >= std::min(was.height(), at.height()) &&
                    (!field || at.left() < asDesigned(field).left()))
                    field = value;
            }
            if (field) {
                const QRect caption = w->geometry(), beside = field->geometry();
                const int shared = std::min(caption.bottom(), beside.bottom()) - std::max(caption.top(), beside.top()) +
                                   1;
                const bool heads = beside.left() == caption.left() && beside.top() > caption.bottom() &&
                                   beside.top() - caption.bottom() - 1 <= 4;
                if (!heads &&
                    (2 * shared < std::min(caption.height(), beside.height()) || beside.left() <= caption.left()))
                    faults << where + DescribeControl(w) + at(caption.topLeft()) + " left the row of " + DescribeControl(field) +
                                  at(beside.topLeft());
                // A caption placed level with its box stays level with it,
                // or heads it where a narrow screen stacked them (twice the
                // middles, to keep the odd pixel; a tick box carries its own
                // caption).
                const auto middle = [](const QRect& r) { return 2 * r.top() + r.height(); };
                const int off = middle(caption) - middle(beside);
                const bool box = qobject_cast<const QLineEdit*>(field) || qobject_cast<const QComboBox*>(field) ||
                                 qobject_cast<const QAbstractSpinBox*>(field);
                if (box && !heads && std::abs(middle(was) - middle(asDesigned(field))) <= 6 &&
                    caption.height() <= beside.height() && std::abs(off) > 4)
                    faults << where + DescribeControl(w) + at(caption.topLeft()) + QString(" sits %1 px %2 the middle of ")
                                                                                       .arg(std::abs(off) / 2.0)
                                                                                       .arg(off < 0 ? "above" : "below") +
                                  DescribeControl(field) + at(beside.topLeft()) + " " + Size(beside.size());
            }
        }
        // A control that grew or moved up to the one the form placed a clear
        // gap beside or below it keeps a gap of a few pixels from it: buttons,
        // captions and frames drawn a pixel or two apart read as one.
        if (const QRect was = asDesigned(w); was.isValid())
            for (QObject* other : parent->children()) {
                auto* next = qobject_cast<QWidget*>(other);
                if (!next || next == w || next->isWindow() || !next->isVisible() || Decoration(next) ||
                    !TextNeeds(next).isValid() || !asDesigned(next).isValid())
                    continue;
                const QRect wasNext = asDesigned(next), now = w->geometry(), nowNext = next->geometry();
                const auto overlap = [](int a0, int a1, int b0, int b1) {
                    return std::min(a1, b1) - std::max(a0, b0) + 1;
                };
                const bool beside = wasNext.left() > was.right() &&
                                    overlap(was.top(), was.bottom(), wasNext.top(), wasNext.bottom()) > 0 &&
                                    overlap(now.top(), now.bottom(), nowNext.top(), nowNext.bottom()) > 0;
                const bool below = wasNext.top() > was.bottom() &&
                                   overlap(was.left(), was.right(), wasNext.left(), wasNext.right()) > 0 &&
                                   overlap(now.left(), now.right(), nowNext.left(), nowNext.right()) > 0;
                const int gapWas = beside ? wasNext.left() - was.right() - 1 : wasNext.top() - was.bottom() - 1;
                const int gapNow = beside ? nowNext.left() - now.right() - 1 : nowNext.top() - now.bottom() - 1;
                // (Controls placed closer than that were drawn as neighbours that touch.)
                if ((beside || below) && gapWas >= 4 && gapNow >= 0 && gapNow < 4)
                    faults << where + DescribeControl(w) + at(now.topLeft()) + " crowds " + DescribeControl(next) +
                                  at(nowNext.topLeft()) + ": " + QString::number(gapNow) + " px apart, placed " +
                                  QString::number(gapWas);
            }
    }
    // The hint panels of the crop, merge and conversion windows show each of
    // their hints whole, whichever control the pointer is over: a hint cut
    // short tells half the rule.
    auto* crop = dynamic_cast<TCropChartImageForm*>(&window);
    auto* merge = dynamic_cast<TThreadMergeForm*>(&window);
    auto* conversion = dynamic_cast<TThreadConversionForm*>(&window);
    if (crop || merge || conversion) {
        platform::StatusText& hint = crop    ? *crop->StatusBar[3]
                                     : merge ? *merge->StatusPanels[3]
                                             : *conversion->StatusPanels[4];
        for (QWidget* w : window.findChildren<QWidget*>())
            if (!w->statusTip().isEmpty() && w->isVisible()) {
                QTest::mouseMove(w);
                settle();
                if (hint.text() != hint.Text())
                    faults << where + QString("the hint \"%1\" shows as \"%2\" in a panel %3 wide")
                                          .arg(hint.Text().trimmed(), hint.text().trimmed())
                                          .arg(hint.width());
            }
        if (crop)
            QTest::mouseMove(crop->OriginalPicture, QPoint(2, 2));
        else if (merge)
            QTest::mouseMove(merge->OriginalView, QPoint(2, 2));
        else
            QTest::mouseMove(conversion->OriginalPicture,
                             conversion->OriginalPicture->visibleRegion().boundingRect().bottomRight() - QPoint(2, 2));
        settle();
    }
    // Over the picture the conversion's selection method, the pointer's
    // place and the notice read whole: "Y …" tells no place at all.
    if (conversion)
        for (int i = 0; i < 4; ++i)
            if (const platform::StatusText& panel = *conversion->StatusPanels[size_t(i)]; panel.text() != panel.Text())
                faults << where + QString("the status text \"%1\" shows as \"%2\" in a panel %3 wide")
                                      .arg(panel.Text().trimmed(), panel.text().trimmed())
                                      .arg(panel.width());
    // No row of the status bar over the high-resolution picture stands
    // empty while the pointer is over the picture, where no hint shows.
    if (auto* over = dynamic_cast<TTransparencyForm*>(&window)) {
        QTest::mouseMove(over->CompositeView, over->CompositeView->rect().center());
        settle();
        const QRect first = over->StatusBar->Label(0)->geometry();
        for (const platform::StatusText* panel : over->StatusBar->findChildren<platform::StatusText*>())
            if (panel->isVisible() && panel->y() > first.bottom() && panel->Text().trimmed().isEmpty())
                faults << where + QString("a row of the status bar %1 high stands empty below its read-outs")
                                      .arg(panel->height());
    }
    faults << HeadingFaults(window) << ControlsOverOneAnother(window) << ButtonsApart(window)
           << StackedListsBesideBlank(window) << FabricListsCutBesideBlank(window);
    return faults;
}

void MoveMouse(QWidget& w, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
}

// Runs a command of a window's menus.
void Trigger(QAction* command)
{
    ASSERT_TRUE(command && command->isEnabled());
    command->trigger();
}

// The read-outs of a status bar at their longest.
void LongestReadOuts(StatusPanels& bar, std::initializer_list<std::pair<int, const char*>> readOuts)
{
    for (const auto& [panel, text] : readOuts)
        bar.SetText(panel, text);
}

// A name of 60 characters, as long as people type them.
const char* const LongestName = "Twisted Rope Border with Corner Flourish and Blue Waterholes";

// The longest captions of the windows whose captions change as they are used.
const QHash<QString, Longest> longestStates = {
    // Every optional panel shown, blends on and the update button shown; the
    // counts at their most digits.
    {"Convert Picture to Thread Colours",
     [](QWidget& window) {
         auto& dialog = dynamic_cast<TThreadConversionForm&>(window);
         Trigger(dialog.ShowColourWeightingsItem);
         Trigger(dialog.ShowAreaSelectionItem);
         if (dialog.AutoUpdateItem->isChecked())
             Trigger(dialog.AutoUpdateItem);
         if (!dialog.BlendCheckBox->isChecked())
             QTest::mouseClick(dialog.BlendCheckBox, Qt::LeftButton);
         dialog.PossibleColoursLabel->setText("Possible numbers of Colours  " + QString::number(256 * 256 * 256));
         dialog.ActualColoursLabel->setText("Actual # of Blend Colours   90000, from 9999 thread colours");
     }},
    // Find shows where the chosen colours lie.
    {"Merge Thread Colours and Substitute Colours.",
     [](QWidget& window) {
         QTest::mouseClick(dynamic_cast<TThreadMergeForm&>(window).FindMergeButton, Qt::LeftButton);
     }},
    // The pointer passes over every control with a hint, and ends over the picture.
    {"Crop Chart Image",
     [](QWidget& window) {
         auto& dialog = dynamic_cast<TCropChartImageForm&>(window);
         for (QWidget* w : window.findChildren<QWidget*>())
             if (!w->statusTip().isEmpty() && w->isVisible())
                 QTest::mouseMove(w);
         QTest::mouseMove(dialog.OriginalPicture, QPoint(2, 2));
     }},
    {"Back Stitch Editing and Drawing",
     [](QWidget& window) {
         LongestReadOuts(*dynamic_cast<TBackStitchForm&>(window).StatusBar,
                         {{0, " Zoom = 10000%"}, {2, " X = 1000.0 "}, {3, " Y = 1000.0"}});
     }},
    {"Back Stitch Creation over High Resolution Image",
     [](QWidget& window) {
         LongestReadOuts(*dynamic_cast<TTransparencyForm&>(window).StatusBar,
                         {{1, " X = 1000.25"}, {2, " Y = 1000.25"}});
     }},
    // The user names the block or the stitch: the full name shown grows as it is typed.
    {"Add Selected Block to Block Library",
     [](QWidget& window) {
         QTest::keyClicks(dynamic_cast<TAddToLibraryForm&>(window).ItemNameEdit, LongestName);
     }},
    {"Add Selected Back Stitches To Speciality Stitch Library",
     [](QWidget& window) {
         QTest::keyClicks(dynamic_cast<TAddToLibraryForm&>(window).ItemNameEdit, LongestName);
     }},
    // The picker names the colour under the mouse: the mouse ends over the name of most lines.
    {"Select Background",
     [](QWidget& window) {
         auto& picker = dynamic_cast<TBackgroundColourForm&>(window);
         QLabel& name = *picker.ColourNameLabel;
         QPointF tallest;
         int lines = 0;
         for (size_t i = 0; i < picker.Colours.size(); ++i) {
             const QPointF at(10 * (i % 15) + 5, 10 * (i / 15) + 5);
             MoveMouse(*picker.SwatchPicture, at);
             if (name.heightForWidth(name.width()) > lines) {
                 lines = name.heightForWidth(name.width());
                 tallest = at;
             }
         }
         MoveMouse(*picker.SwatchPicture, tallest);
     }},
};

Longest LongestStateOf(const QWidget& window)
{
    for (auto it = longestStates.begin(); it != longestStates.end(); ++it)
        if (window.windowTitle().startsWith(it.key()))
            return it.value();
    return {};
}

// Every text of a window smaller than the desktop's font: captions, menu
// bars and lists with entries among them.
QStringList TextsBelowDesktopFont(const QWidget& window)
{
    const int desktop = QFontInfo(QApplication::font()).pixelSize();
    const auto showsText = [](const QWidget* w) {
        const auto* list = qobject_cast<const QAbstractItemView*>(w);
        return TextNeeds(w).isValid() || qobject_cast<const QMenuBar*>(w) ||
               (list && list->model() && list->model()->rowCount() > 0);
    };
    QStringList out;
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisible() && showsText(w) && QFontInfo(w->font()).pixelSize() < desktop)
            out << window.windowTitle() + ": " + DescribeControl(w) + " in " +
                       QString::number(QFontInfo(w->font()).pixelSize()) + " px, the desktop's font " +
                       QString::number(desktop) + " px";
    return out;
}

// Shows a window for a look at it that is not its layout's: once the desktop
// has shown it and its place holds still (a window that fills the room the
// desktop leaves moves itself there), a minute at most.
QStringList Shown(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 60000))
        return {window.windowTitle() + ": the desktop did not show it within a minute"};
    const QDeadlineTimer guard(60000);
    QRect last = window.geometry();
    for (int still = 0; still < 4 && !guard.hasExpired();) {
        QTest::qWait(50);
        still = window.geometry() == last ? still + 1 : 0;
        last = window.geometry();
    }
    return {};
}

// Answers every dialog by inspecting the window shown and cancelling it.
class FormInspector : public platform::UnattendedResponder {
public:
    FormInspector() : previous_(&platform::Dialogs()) { platform::SetDialogResponder(this); }
    ~FormInspector() override { platform::SetDialogResponder(previous_); }

    QStringList faults;
    QStringList seen;
    QString openFile;
    QString innerWindow, inner, accept;
    // Looks further at each window shown, modal or not, once it shows; and
    // once the window named by the opening has shown the window it opens.
    std::function<void(QWidget&)> look, lookLast;
    // Whether each window's layout is looked at too (its texts, its frame on
    // the screen, waiting for the desktop to place it), or the window only
    // shown for the looks above.
    bool layout = true;

    // Inspects every window shown without being modal (once for each opening).
    void WatchWindows(const QWidget& owner)
    {
        if (watching_)
            return;
        watching_ = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &owner && w->isVisible() && !qobject_cast<QMenu*>(w) && !watched_.contains(w)) {
                watched_ << w;
                seen << w->windowTitle();
                faults << (layout ? Faults(*w, LongestStateOf(*w)) : Shown(*w));
                if (look)
                    look(*w);
                if (lookLast)
                    lookLast(*w);
            }
        watching_ = false;
    }
    void StartOpening() { watched_.clear(); }

    int MessageBox(const QString&, const QString&, unsigned flags) override
    {
        // No to a question (the save question before a command replaces the
        // chart included), so that the command's own window shows.
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDNO
                                                                                   : platform::IDCANCEL;
    }
    int ShowModal(QDialog& dialog) override
    {
        seen << dialog.windowTitle();
        watched_ << &dialog;
        faults << (layout ? Faults(dialog, LongestStateOf(dialog)) : Shown(dialog));
        if (look)
            look(dialog);
        if (!inner.isEmpty() && dialog.windowTitle() == innerWindow) {
            const QString command = inner;
            inner.clear();
            Run(dialog, command);
        }
        if (lookLast)
            lookLast(dialog);
        // A print run of one chart page shows the same progress window as
        // a run of the whole chart, in a fraction of the time.
        auto* document = dynamic_cast<TDocumentDefinitionForm*>(&dialog);
        if (document && dialog.windowTitle() == accept)
            QTest::keyClick(document->PageNumber, Qt::Key_Down);
        dialog.hide();
        return dialog.windowTitle() == accept ? platform::mrOk : platform::mrCancel;
    }
    bool OpenFile(platform::FileDialogOptions&, QString& fileName) override
    {
        fileName = openFile;
        openFile.clear();
        return !fileName.isEmpty();
    }

    // Runs the command or presses the button of that caption in the window.
    static void Run(QWidget& window, const QString& caption)
    {
        for (QAction* action : window.findChildren<QAction*>())
            if (Plain(action->text()) == caption && action->isEnabled()) {
                action->trigger();
                return;
            }
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (Plain(button->text()) == caption && button->isEnabled()) {
                button->click();
                return;
            }
        // A swatch or picture, named by its kind, is clicked in its middle.
        for (QWidget* w : window.findChildren<QWidget*>())
            if (caption == w->metaObject()->className()) {
                const QPointF centre = QRectF(w->rect()).center();
                QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, centre, w->mapToGlobal(centre), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &release);
                return;
            }
        ADD_FAILURE() << "no " << caption.toStdString() << " in " << window.windowTitle().toStdString();
    }

private:
    platform::DialogResponder* previous_;
    QList<QPointer<QWidget>> watched_;
    bool watching_ = false;
};

// The desktop's font: its size, and whether the application's font or a style sheet sets it.
struct DesktopFont {
    int Points;
    bool StyleSheet;
};

class FormsFitText : public ::testing::TestWithParam<DesktopFont> {
protected:
    void SetUp() override
    {
        // A screen of 800 x 600 pixels at least (fewer points where the
        // desktop is scaled); the test's entries give the headless platform one.
        const QScreen* display = QGuiApplication::primaryScreen();
        const QSize screen = display->geometry().size() * display->devicePixelRatio();
        if (screen.width() < 800 || screen.height() < 600)
            GTEST_SKIP() << "needs a screen of 800 x 600 (the test entries give the headless platform one)";
        // A test entry may look at some of the font sizes only (CHART_FONT_SIZES=11,12).
        const QStringList sizes = qEnvironmentVariable("CHART_FONT_SIZES").split(',', Qt::SkipEmptyParts);
        if (!sizes.isEmpty() && !sizes.contains(QString::number(GetParam().Points)))
            GTEST_SKIP() << "this entry looks at " << sizes.join(", ").toStdString() << " pt";
        font_ = QApplication::font();
        QFont desktop = font_;
        desktop.setPointSize(GetParam().Points);
        if (GetParam().StyleSheet)
            qApp->setStyleSheet(QString("* { font-size: %1pt; }").arg(GetParam().Points));
        else
            QApplication::setFont(desktop);
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        QApplication::setFont(font_);
    }

    // A photograph 1000 pixels across, opened and converted with blends, as the
    // chart: its many threads have long names, and the chart is as large as the
    // conversion proposes, so that the main window's boxes move right of it.
    void OpenChart(TPlanForm& form)
    {
        // Converted with blends: the blends of the longest names take the bottom rows,
        // and the captions and lists take their longer blend-mode texts.
        platform::IniFile{platform::SettingsFilePath()}.WriteBool("ConversionSettings", "blend", true);
        std::vector<TweedColourData> blends = form.Catalogue.RangeBlends;
        std::stable_sort(blends.begin(), blends.end(), [](const TweedColourData& a, const TweedColourData& b) {
            return a.Blend.Name.size() > b.Blend.Name.size();
        });
        blends.resize(std::min<size_t>(blends.size(), 12));
        const auto& threads = form.Catalogue.RangeThreads;
        platform::Bitmap picture = Photo(1000, 667);
        for (int y = 640; y < 667 && !blends.empty(); ++y)
            for (int x = 0; x < 1000; ++x)
                picture.SetPixel(x, y, blends[size_t(x / 84) % blends.size()].Blend.Colour);
        const QString path = folder.file("chart.png");
        picture.Image().save(path);
        inspector.openFile = path;
        inspector.accept = "Convert Picture to Thread Colours";
        form.Catalogue.UseBlends = true;
        form.SystemDialogues = true;
        MenuCommand(form, "File|Open Chart Image")->trigger();
        inspector.accept.clear();
        ASSERT_FALSE(blends.empty());
        platform::Bitmap large(1200, 900);
        large.Fill(threads.at(0).Colour);
        large.Image().save(folder.file("large.png"));
        // A project of a long name, as people name them, for the open dialogue's list.
        folder.write(QString(LongestName) + " (second try).bsb", {"project"});
        // The help pages beside the program, for the help window.
        const QDir shipped(QString(CHART_RESOURCES) + "/help");
        ASSERT_TRUE(QDir(folder.path()).mkpath("help"));
        for (const QString& page : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(page), folder.file("help/" + page)));
        // A copy of a shipped range to register (the shipped one is registered already).
        ASSERT_TRUE(QFile::copy(folder.file("DMCCottonFloss.csv"), folder.file("My Cotton.csv")));
        ASSERT_TRUE(QFile::copy(folder.file("DMCCottonFloss.csv"),
                                folder.file("Very Long Thread Palette of the Embroidery Workshop North Frisia.csv")));
        // Two ranges of the user's own, which De-Register Floss Range offers.
        platform::IniFile ini{platform::SettingsFilePath()};
        ini.WriteInteger("ThreadSettings", "NumberofRanges", 5);
        for (int n : {3, 4}) {
            const QString name = QString("Range%1.csv").arg(n);
            folder.write(name, {"# DO NOT DELETE THIS LINE Short Title=Mine", "1,Red,200,10,10,657096,Comment"});
            ini.WriteString("ThreadSettings", "RangeTitle" + std::to_string(n), "Mine");
            ini.WriteString("ThreadSettings", "RangeFilename" + std::to_string(n), folder.file(name).toStdString());
        }
        form.ReadRangeFiles();
        form.Catalogue.UseBlends = true;
        // A print run goes to a file; the lists of the list dump are the program's own.
        platform::Printer().SetOutputFile(folder.file("printed.pdf"));
        form.SetListForms(&paletteList, &backStitchList, &dmcList, &blendList);
    }

    // Gives the opening's command as the user does, the inspector looking at
    // every window it shows while it runs and after, and closes those windows.
    void Open(TPlanForm& form, const Opening& opening)
    {
        inspector.seen.clear();
        inspector.StartOpening();
        inspector.accept = opening.Accept ? opening.Accept : "";
        inspector.innerWindow = opening.Window ? opening.Window : "";
        inspector.inner = opening.Inner ? opening.Inner : "";
        // A command given a file answers the system's open dialog; the others show the program's own.
        form.SystemDialogues = opening.OpenFile != nullptr;
        if (opening.OpenFile)
            inspector.openFile = folder.file(opening.OpenFile);
        QAction* command = opening.Handler || opening.Clicked ? nullptr : MenuCommand(form, opening.Command);
        ASSERT_TRUE(command || opening.Handler || opening.Clicked) << opening.Command;
        EXPECT_TRUE(!command || command->isEnabled()) << opening.Command;
        // Windows shown without being modal are looked at while the command runs and after it.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { inspector.WatchWindows(form); });
        watch.start(0);
        if (command) {
            command->trigger();
        } else if (opening.Clicked) {
            // Pressed and released amid the picture, as the window hands a click to it.
            PictureBox* picture = form.*opening.Clicked;
            const QPointF centre = QRectF(picture->rect()).center();
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, centre, picture->mapToGlobal(centre), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(picture, &click);
            }
        } else {
            (form.*opening.Handler)();
        }
        watch.stop();
        inspector.WatchWindows(form);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &form && w->isVisible() && !qobject_cast<QMenu*>(w))
                w->close();
    }

    TempAppFolder folder{true};
    FormInspector inspector;
    TPaletteListForm paletteList;
    TBackStitchListForm backStitchList;
    TDMCListForm dmcList;
    TBlendListForm blendList;

private:
    QFont font_;
};

} // namespace

TEST_P(FormsFitText, EveryWindowShowsItsCaptionsWhole)
{
    TPlanForm form;
    // The window opens empty; then a chart arrives, and the window grows to show it with every control.
    inspector.faults << Faults(form);
    OpenChart(form);
    QCoreApplication::processEvents();
    inspector.faults << Faults(form) << KeyLinesCutDownBesideRoom(form, true);
    // A window keeps its size while the user works in it: the main window
    // after each window it opened, whatever the desktop did with that one. On
    // a screen scaled by a fraction the desktop's whole pixels come back
    // rounded to a point or two either way; that may show, but never add up.
    QSize first = form.size();
    const qreal scale = form.devicePixelRatioF();
    const int rounding = scale == std::floor(scale) ? 0 : 2;
    for (const Opening& opening : openings) {
        if (opening.Accept && !platform::Printer().Virtual())
            continue;   // no test job goes to a real printer
        ASSERT_NO_FATAL_FAILURE(Open(form, opening));
        if (opening.Handler)
            first = form.size();   // the list dump no menu shows is not the user's
        else if (std::abs(form.width() - first.width()) > rounding
                 || std::abs(form.height() - first.height()) > rounding)
            inspector.faults << QString("the main window changed its size from %1 to %2 after %3")
                                    .arg(Size(first), Size(form.size()), opening.Command);
        const std::string shown = inspector.seen.join(", ").toStdString();
        // A window is named by its title or the start of it.
        auto shownWindow = [&](const char* title) {
            return !title || std::any_of(inspector.seen.begin(), inspector.seen.end(),
                                         [title](const QString& seen) { return seen.startsWith(title); });
        };
        EXPECT_TRUE(shownWindow(opening.Window)) << opening.Command << ": " << shown;
        EXPECT_TRUE(shownWindow(opening.InnerWindow)) << opening.Command << " " << (opening.Inner ? opening.Inner : "")
                                                      << ": " << shown;
    }
    EXPECT_TRUE(inspector.faults.isEmpty()) << inspector.faults.join("\n").toStdString();
}

// The windows opened after a previous chart left the main window in the
// state a user leaves it: sized by the user, scrolled to its ends and
// maximised. The next chart arrives; the main window shows every control in
// its view with its key's lines down to the window's bottom, every window's
// texts are at least the desktop's font, and each window opened from it
// shows its captions whole.
namespace {
class WindowsAfterPreviousChart : public FormsFitText {};
} // namespace

TEST_P(WindowsAfterPreviousChart, EveryWindowShowsItsControlsWhateverThePreviousChartLeft)
{
    TPlanForm form;
    inspector.faults << Faults(form);
    // The previous chart, taller and wider than the window: the user makes
    // the window smaller, scrolls to the chart's ends and maximises it.
    {
        ScriptedResponder previous;
        previous.AllowMessages();
        ScriptNewImage(previous, "900", "1100");
        MenuCommand(form, "File|New")->trigger();
    }
    form.resize(form.size() * 3 / 4);
    QCoreApplication::processEvents();
    auto& surface = *qobject_cast<QScrollArea*>(form.centralWidget());
    for (QScrollBar* bar : {surface.horizontalScrollBar(), surface.verticalScrollBar()})
        bar->setValue(bar->maximum());
    form.showMaximized();
    QCoreApplication::processEvents();
    inspector.faults << Faults(form);
    OpenChart(form);
    QCoreApplication::processEvents();
    inspector.faults << Faults(form) << ControlsOutOfSight(form) << TextsBelowDesktopFont(form)
                     << KeyLinesCutDownBesideRoom(form, false);
    for (const Opening& opening : openings) {
        if (opening.Accept && !platform::Printer().Virtual())
            continue;   // no test job goes to a real printer
        ASSERT_NO_FATAL_FAILURE(Open(form, opening));
        inspector.faults << ControlsOutOfSight(form);
    }
    EXPECT_TRUE(inspector.faults.isEmpty()) << inspector.faults.join("\n").toStdString();
}

// The windows with a family of their own, the print and page windows among
// them, show their texts in the desktop's size, and the fields beside the
// chart pages' brace stand in one column whatever room their captions take,
// clear of the window's edge.
TEST_P(WindowsAfterPreviousChart, WindowsOfTheirOwnFamilyShowTheirTextsInTheDesktopFont)
{
    TPlanForm form;
    OpenChart(form);
    const Opening windows[] = {
        {"File|Open Chart Image", "Open Chart Image"},
        {"Settings|Floss Type|Register Floss Range", "Open New Thread Range"},
        {"Edit|Convert Picture to Thread Colours", "Convert Picture to Thread Colours"},
        {"File|Save PDF File", "Define PDF Components to be Saved."},
        {"File|Save PDF File", "Define PDF Components to be Saved.", "PDF Preview", "Print Preview"},
        {"File|Save PDF File", "Define PDF Components to be Saved.", "Page Size & Margins", "Define Page Size and Margins"},
        {"File|Print Chart Document", "Define Chart Document Components to be Printed"},
        {"File|Print Chart Document", "Define Chart Document Components to be Printed", "Print Preview", "Print Preview"},
        {"File|Print Chart Document", "Define Chart Document Components to be Printed", "Margins", "Set Page Margins"},
    // A click on the page index previews the chart's page there.
    {"Page index", "Chart Preview", nullptr, nullptr, nullptr, nullptr, nullptr, &TPlanForm::PageIndexPictureBox},
        {"File|Set Page Margins", "Set Page Margins"},
        {"Edit|Back Stitch Editor", "Back Stitch Editing and Drawing"},
        // The progress of a print run, shown without being modal.
        {"File|Print Chart Document", "Define Chart Document Components to be Printed", nullptr, "Printing '", nullptr,
         "Define Chart Document Components to be Printed"},
    };
    QStringList faults, looked;
    inspector.look = [&](QWidget& dialog) {
        looked << dialog.windowTitle();
        faults << TextsBelowDesktopFont(dialog);
        // The rulers' numbers are texts as well: in the rulers' own family, at the desktop's size.
        if (auto* backStitch = dynamic_cast<TBackStitchForm*>(&dialog)) {
            const QFont rulers = platform::MakeFont("Arial", QFontInfo(QApplication::font()).pixelSize());
            const int digits = QFontMetrics(rulers).tightBoundingRect("0123456789").height();
            const double drawn = SmallestTopRulerNumberHeight(backStitch->TopRuler);
            if (drawn < 0.9 * digits)
                faults << QString("%1: the top ruler's numbers %2 px high, the desktop's digits %3 px")
                              .arg(dialog.windowTitle())
                              .arg(drawn)
                              .arg(digits);
        }
        if (const auto* document = dynamic_cast<const TDocumentDefinitionForm*>(&dialog)) {
            for (const QWidget* field : {document->ChartFont, document->ChartFontSize})
                if (field->x() != document->PageNumber->x())
                    faults << QString("%1: %2 at x %3, the page list at x %4")
                                  .arg(dialog.windowTitle(), DescribeControl(field))
                                  .arg(field->x())
                                  .arg(document->PageNumber->x());
            // The column keeps a margin from the window's edge, as the window's other controls do.
            if (document->PageNumber->geometry().right() + 1 >= dialog.width())
                faults << QString("%1: the page list ends at x %2, at the edge of a window %3 wide")
                              .arg(dialog.windowTitle())
                              .arg(document->PageNumber->geometry().right() + 1)
                              .arg(dialog.width());
        }
    };
    for (const Opening& opening : windows) {
        if (opening.Accept && !platform::Printer().Virtual())
            continue;   // no test job goes to a real printer
        looked.clear();
        ASSERT_NO_FATAL_FAILURE(Open(form, opening));
        const QString window = opening.InnerWindow ? opening.InnerWindow : opening.Window;
        EXPECT_TRUE(std::any_of(looked.begin(), looked.end(), [&](const QString& t) { return t.startsWith(window); }))
            << opening.Command << ": " << looked.join(", ").toStdString();
    }
    inspector.look = nullptr;
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST_P(FormsFitText, TheAboutBoxShowsItsWholeDescriptionWhereTheScreenHasRoom)
{
    TPlanForm form;
    ScriptedResponder dialogs;
    QStringList faults;
    dialogs.Modal([&](QDialog& d) {
        faults << Faults(d);
        const QPlainTextEdit* text = dynamic_cast<TAboutBox&>(d).DescriptionText;
        // (Measured in the screen's own pixels where the window manager tells them.)
        const ScreenPixels pixels = InScreenPixels(d);
        const bool measured = !pixels.Frame.isEmpty() && !pixels.Area.isEmpty();
        const int framed = measured ? pixels.Frame.height() : Framed(d).height();
        const int room = measured ? pixels.Area.height() : d.screen()->availableGeometry().height();
        const qreal ratio = measured ? d.devicePixelRatio() : 1.0;
        const int lacking = text->verticalScrollBar()->maximum() * text->fontMetrics().lineSpacing();
        if (text->verticalScrollBar()->maximum() > 0 && framed + lacking * ratio <= room)
            faults << QString("About: the description scrolls %1 of its lines in a window of %2 where the screen "
                              "has room for %3 more pixels")
                          .arg(text->verticalScrollBar()->maximum())
                          .arg(Size(d.size()))
                          .arg(room - framed);
        d.hide();
        return int(platform::mrOk);
    });
    MenuCommand(form, "Help|About")->trigger();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// An open dialogue the user takes to a folder of long names grows to show
// them whole, and stays centred over its owner as it grows: not widened to
// the right of where it stood.
TEST_P(FormsFitText, AnOpenDialogueGrownForLongNamesStaysCentredOverItsOwner)
{
    TPlanForm form;
    QStringList faults = Faults(form);
    const QString longNames = folder.file("holiday pictures");
    ASSERT_TRUE(QDir().mkpath(longNames));
    for (const char* name : {"Sommerferien am Strand von Sankt Peter-Ording mit der ganzen Familie 2026.png",
                             "Twisted Rope Border with Corner Flourish and Blue Waterholes, second try.png"})
        ASSERT_TRUE(Photo(5, 5).Image().save(longNames + "/" + name));
    ScriptedResponder dialogs;
    QSize opened, grown;
    dialogs.Modal([&](QDialog& d) {
        faults << Faults(d);
        opened = d.size();
        auto& open = dynamic_cast<TOpenDialogueForm&>(d);
        open.FileName->setFocus();
        QTest::keyClick(open.FileName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(open.FileName, longNames + "/");
        QTest::keyClick(open.FileName, Qt::Key_Return);
        // Looked at again where it stands once it has grown.
        faults << Faults(d);
        grown = d.size();
        d.hide();
        return int(platform::mrCancel);
    });
    form.SystemDialogues = false;
    MenuCommand(form, "File|Open Chart Image")->trigger();
    // (Where the screen has no room to widen it, it keeps its place anyway.)
    EXPECT_TRUE(opened.isValid() && grown.isValid());
    EXPECT_TRUE(faults.isEmpty()) << "opened " << Size(opened).toStdString() << ", grown to "
                                  << Size(grown).toStdString() << "\n"
                                  << faults.join("\n").toStdString();
}

namespace {

// A window that shows a picture beside its settings is as large as they need:
// no blank beside or below a picture it shows whole, beyond the settings'
// height and the width of its title.
QStringList BlankAroundPicture(const TIncreaseSizeForm& d)
{
    const QWidget* picture = d.PreviewPicture;
    const auto* scroll = qobject_cast<const QScrollArea*>(picture->parentWidget()->parentWidget());
    if (!scroll)
        return {"Change Image Size: its picture is not in a view"};
    const QSize view = scroll->viewport()->size();
    const int frame = 2 * scroll->frameWidth();
    int settings = 0;   // how low the settings reach
    for (const QWidget* w : d.SettingsPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            settings = std::max(settings, w->geometry().bottom() + 1);
    // (The title, which a desktop may write half as large again in bold, beside its buttons.)
    QFont titleFont = d.font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    else
        titleFont.setPixelSize(int(titleFont.pixelSize() * 1.5));
    const int title = QFontMetrics(titleFont).horizontalAdvance(d.windowTitle()) + 8 * d.fontMetrics().height();
    const int margin = 16;
    QStringList out;
    // A picture that scrolls in a window the screen has room to widen or lengthen.
    const QRect room = RoomInPoints(d);
    const QSize lacking = picture->size() - view;
    if ((lacking.width() > 0 && d.frameGeometry().width() + lacking.width() + margin < room.width()) ||
        (lacking.height() > 0 && d.frameGeometry().height() + lacking.height() + margin < room.height()))
        out << QString("Change Image Size: its picture of %1 scrolls in a view of %2 where the screen has room")
                   .arg(Size(picture->size()), Size(view));
    if (view.width() > picture->width() + margin &&
        d.width() > std::max(d.SettingsPanel->width() + frame + picture->width(), title) + margin)
        out << QString("Change Image Size: a window of %1 leaves %2 px blank beside its picture of %3")
                   .arg(Size(d.size()))
                   .arg(view.width() - picture->width())
                   .arg(Size(picture->size()));
    if (view.height() > picture->height() + margin &&
        d.height() > std::max(settings + 8, picture->height() + frame) + margin)
        out << QString("Change Image Size: a window of %1 leaves %2 px blank below its picture of %3, its settings "
                       "%4 px high")
                   .arg(Size(d.size()))
                   .arg(view.height() - picture->height())
                   .arg(Size(picture->size()))
                   .arg(settings);
    return out;
}

// The merge dialog's lists show their longest entries whole wherever its
// views leave room beside their pictures or the window could widen; its
// commands' panel covers neither its views nor its settings.
QStringList MergeListsAndPanels(const TThreadMergeForm& d)
{
    QStringList out;
    const QRect room = RoomInPoints(d);
    const QScrollArea* views = nullptr;
    for (const QScrollArea* area : d.findChildren<QScrollArea*>())
        if (area->widget() && area->widget() != d.ControlPanel)
            views = area;
    if (!views)
        return {"Merge: no views"};
    // The pictures and their captions, the find's view among them (the window
    // keeps its room while it is hidden); on a small screen the lists may
    // have all but a quarter of the room.
    int pictures = views->widget()->width();
    for (const QWidget* w : {static_cast<const QWidget*>(d.PixelLocationsView),
                             static_cast<const QWidget*>(d.PixelLocationsLabel)})
        pictures = std::max(pictures, w->geometry().right() + 1 + 8);
    const bool smallScreen = room.width() < 1024;
    const int blank = views->viewport()->width() - (smallScreen ? std::min(pictures, room.width() / 4) : pictures);
    const bool roomToWiden = d.frameGeometry().width() + 16 < room.width();
    for (const ThreadColourCombo* list : d.ControlPanel->findChildren<ThreadColourCombo*>())
        if (list->isVisible() && list->ShownText() != list->currentText() && (blank > 16 || roomToWiden))
            out << QString("Merge: a list shows \"%1\" of \"%2\" in a window of %3, its views %4 px blank beside "
                           "their pictures")
                       .arg(list->ShownText(), list->currentText(), Size(d.size()))
                       .arg(blank);
    const QRect commands(d.CommandPanel->mapTo(&d, QPoint(0, 0)), d.CommandPanel->size());
    for (const QScrollArea* area : d.findChildren<QScrollArea*>()) {
        const QRect pane(area->mapTo(&d, QPoint(0, 0)), area->size());
        if (area->isVisible() && commands.intersects(pane))
            out << QString("Merge: its commands' panel %1 at %2,%3 covers the pane %4 at %5,%6")
                       .arg(Size(commands.size()))
                       .arg(commands.x())
                       .arg(commands.y())
                       .arg(Size(pane.size()))
                       .arg(pane.x())
                       .arg(pane.y());
    }
    return out;
}

} // namespace

// Small charts, as a first chart often is: the windows that show the chart
// beside their settings fit them without blank, and give the lists the room
// the pictures leave.
TEST_P(FormsFitText, WindowsOfASmallChartFitItWithoutBlankOrCutLists)
{
    TPlanForm form;
    // The main window shows, as the user has it, the dialogs over it.
    QStringList faults = Faults(form);
    for (const QSize chart : {QSize(5, 5), QSize(100, 100), QSize(300, 200)}) {
        SCOPED_TRACE(Size(chart).toStdString());
        const QString path = folder.file(QString("small%1.png").arg(chart.width()));
        Photo(chart.width(), chart.height()).Image().save(path);
        // The conversion dialog shows the small picture too.
        inspector.faults.clear();
        inspector.openFile = path;
        inspector.accept = "Convert Picture to Thread Colours";
        form.SystemDialogues = true;
        MenuCommand(form, "File|Open Chart Image")->trigger();
        inspector.accept.clear();
        ASSERT_EQ(Size(QSize(form.ChartPicture().Width(), form.ChartPicture().Height())), Size(chart));
        // Beside (or below) a chart this small the boxes fit the window's
        // page across: it scrolls down at most, never sideways.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        if (chart.width() <= 5) {
            auto* page = qobject_cast<QScrollArea*>(form.centralWidget());
            if (page && page->horizontalScrollBar()->maximum() > 0)
                faults << "the main window's page scrolls sideways by " +
                              QString::number(page->horizontalScrollBar()->maximum()) + " in a window of " +
                              Size(form.size()) + " beside a chart of " + Size(chart);
        }
        inspector.look = [&](QWidget& w) {
            if (auto* size = dynamic_cast<TIncreaseSizeForm*>(&w))
                inspector.faults << BlankAroundPicture(*size);
            if (auto* merge = dynamic_cast<TThreadMergeForm*>(&w))
                inspector.faults << MergeListsAndPanels(*merge);
        };
        for (const Opening& opening : {Opening{"Edit|Change Chart Image Size", "Increase or Decrease Image Size"},
                                       Opening{"Edit|Merge/Substitute Colours",
                                               "Merge Thread Colours and Substitute Colours."}})
            ASSERT_NO_FATAL_FAILURE(Open(form, opening));
        inspector.look = {};
        faults << inspector.faults;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// ---- Input over every window: the wheel, the Alt letters and the drags

namespace {

bool StepsWithTheWheel(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

QString BoxValue(const QWidget* w)
{
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return QString::number(combo->currentIndex()) + " " + combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    return QString::number(static_cast<const QAbstractSlider*>(w)->value());
}

// The wheel turned a notch each way over every combo box, spin box and slider
// of the window that has no focus, as by a user scrolling the window's page
// past it: every value of the window stays as it was.
QStringList WheelFaults(QWidget& window)
{
    QStringList out;
    QHash<QWidget*, QString> values;
    for (QWidget* box : window.findChildren<QWidget*>())
        if (StepsWithTheWheel(box))
            values.insert(box, BoxValue(box));
    for (QWidget* box : window.findChildren<QWidget*>()) {
        if (!StepsWithTheWheel(box) || !box->isVisible() || !box->isEnabled() || box->hasFocus())
            continue;
        for (QWidget* p = box->parentWidget(); p && p != &window; p = p->parentWidget())
            if (auto* page = qobject_cast<QScrollArea*>(p))
                page->ensureWidgetVisible(box, 0, 0);
        QCoreApplication::processEvents();
        const QPoint at = box->mapTo(&window, box->rect().center());
        const QWidget* under = window.childAt(at);
        if (!under || (under != box && !box->isAncestorOf(under)))
            continue;   // covered by another control
        for (const int delta : {-120, 120, 120})
            WheelFromTheDesktop(window, at, delta);
        if (box->hasFocus())
            out << window.windowTitle() + ": the wheel gave the focus to " + DescribeControl(box);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (BoxValue(it.key()) != it.value())
            out << window.windowTitle() + ": the wheel changed " + DescribeControl(it.key()) + " from \"" + it.value()
                       + "\"";
    return out;
}

// The letter a caption marks with a single "&", or none.
QChar AltLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] != '&')
                return caption[i + 1].toLower();
            ++i;
        }
    return {};
}

// How many items of a menu can have a letter of their caption of their own
// at most (a largest matching of items to letters, by augmenting paths).
int MostItemsWithLetters(const QList<QString>& captions)
{
    QHash<QChar, int> owner;
    QSet<QChar> visited;
    std::function<bool(int)> place = [&](int item) {
        for (const QChar c : captions[item])
            if (c.isLetterOrNumber() && !visited.contains(c.toLower())) {
                visited.insert(c.toLower());
                if (!owner.contains(c.toLower()) || place(owner[c.toLower()])) {
                    owner[c.toLower()] = item;
                    return true;
                }
            }
        return false;
    };
    int placed = 0;
    for (int i = 0; i < captions.size(); ++i) {
        visited.clear();
        placed += place(i) ? 1 : 0;
    }
    return placed;
}

// The menus whose captions cannot give each item a letter of its own, and
// how many of their items share a letter with another (the letter then goes
// from item to item, and Enter chooses): the image editor's Drawing Tools
// holds 25 items whose captions have 22 different letters, the mock-up's
// Fabric Count 20 counts of 10 digits. No other menu shares a letter.
const struct {
    const char* Menu;
    int Sharing;
} menusSharingLetters[] = {{"Drawing Tools", 3}, {"Fabric Count", 10}};

// Each item of a menu has a letter of its own; only in the menus above do
// items share one, as few as their captions allow. A menu bar's letters are
// keys of the window and are never shared. (Items of the same caption are
// one command, of which the menu shows the one that applies where it opens.)
void CheckAltLetters(const QList<QAction*>& items, const QString& where, bool bar, const QString& menu,
                     QStringList& out)
{
    QHash<QChar, QString> taken;
    QList<QString> captions;
    int sharing = 0;
    for (const QAction* a : items) {
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
            continue;
        const QString caption = Plain(a->text()).section('\t', 0, 0);
        if (captions.contains(caption))
            continue;
        captions << caption;
        const QChar letter = AltLetter(a->text());
        if (letter.isNull()) {
            out << where + ": \"" + a->text() + "\" has no Alt letter";
        } else if (taken.contains(letter)) {
            ++sharing;
            if (bar)
                out << where + ": \"" + a->text() + "\" and \"" + taken[letter] + "\" share Alt+" + letter.toUpper();
        } else {
            taken.insert(letter, a->text());
        }
    }
    if (bar)
        return;
    int allowed = 0;
    for (const auto& row : menusSharingLetters)
        if (menu == row.Menu)
            allowed = row.Sharing;
    const int fewest = int(captions.size()) - MostItemsWithLetters(captions);
    if (sharing != fewest || sharing != allowed)
        out << where + QString(": %1 items share a letter with another, where the captions need %2 and the table "
                               "allows %3: ")
                           .arg(sharing)
                           .arg(fewest)
                           .arg(allowed) +
                   QStringList(captions).join(", ");
}

// Every menu of the window's menu bar and every item of each of its menus
// (and of its context menus), as they show, has an Alt letter of its own.
QStringList AltLetterFaults(QWidget& window)
{
    QStringList out;
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        if (bar->isVisible())
            CheckAltLetters(bar->actions(), window.windowTitle() + " menu bar", true, QString(), out);
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        QCoreApplication::processEvents();
        const QString title = Plain(menu->title());
        CheckAltLetters(menu->actions(), window.windowTitle() + " menu \"" + title + "\"", false, title, out);
        menu->hide();
    }
    return out;
}

// Every menu of the window, dropped down from its menu bar or popped up over
// the window, lies inside the screen's room in one column, and each item the
// arrow keys reach is in sight as it is reached: a menu taller than the
// screen scrolls, where folded into columns an item may lie past a column's
// end, out of sight and out of the mouse's reach.
QStringList MenuSightFaults(QWidget& window)
{
    QStringList out;
    QHash<const QMenu*, QPoint> dropsAt;
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        if (bar->isVisible())
            for (QAction* a : bar->actions())
                if (a->menu())
                    dropsAt.insert(a->menu(), bar->mapToGlobal(bar->actionGeometry(a).bottomLeft()));
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        menu->popup(dropsAt.value(menu, window.mapToGlobal(window.rect().center())));
        QCoreApplication::processEvents();
        QString first;
        for (const QAction* a : menu->actions())
            if (first.isEmpty() && !a->isSeparator())
                first = Plain(a->text());
        const QString where = window.windowTitle() +
                              (menu->title().isEmpty() ? " pop-up menu of \"" + first + "\""
                                                       : " menu \"" + Plain(menu->title()) + "\"");
        const QRect room = menu->screen()->availableGeometry();
        if (!room.contains(menu->geometry()))
            out << where + QString(" at %1 leaves the screen's room %2").arg(Rect(menu->geometry()), Rect(room));
        int items = 0, left = -1;
        bool folded = false;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            ++items;
            const int x = menu->actionGeometry(a).left();
            folded = folded || (left >= 0 && x != left);
            left = left < 0 ? x : left;
        }
        if (folded)
            out << where + " folds its items into columns";
        // Down from the top to the last item the keys reach, and round to the first again.
        QList<QAction*> reached;
        for (int i = 0; i <= items; ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            QAction* active = menu->activeAction();
            if (!active || reached.contains(active))
                break;
            reached << active;
            if (!menu->rect().contains(menu->actionGeometry(active)))
                out << where + ": \"" + Plain(active->text()) + QString("\" at %1 is out of the menu's sight %2 as the keys reach it")
                                                                 .arg(Rect(menu->actionGeometry(active)), Rect(menu->rect()));
        }
        menu->hide();
        // Up, where no item is lit yet, lights the last one the keys reach, in sight.
        menu->popup(dropsAt.value(menu, window.mapToGlobal(window.rect().center())));
        QCoreApplication::processEvents();
        QTest::keyClick(menu, Qt::Key_Up);
        if (QAction* last = menu->activeAction(); last && !menu->rect().contains(menu->actionGeometry(last)))
            out << where + ": Up lights \"" + Plain(last->text()) + QString("\" at %1, out of the menu's sight %2")
                                                        .arg(Rect(menu->actionGeometry(last)), Rect(menu->rect()));
        menu->hide();
    }
    return out;
}

// The views that drag their picture with the left button, and the controls
// that act on a release as on a click, by their window.
struct DragView {
    const char* Window;
    QWidget* (*View)(QWidget& window);
    bool Grab;   // a lost grab is checked too (a view whose press alone changes it is not)
    // Where the view's drag ended, in its own coordinates, for a view that
    // scrolls in a page and ends its drag where the button is released.
    QPoint (*DragEnd)(QWidget& window) = nullptr;
    // A control that acts on a release as on a click (opens a window): a
    // press a menu or another window took over opens nothing, neither as it
    // is taken over nor as the user lets go afterwards.
    bool Clicks = false;
};
const DragView dragViews[] = {
    {"Print Preview", [](QWidget& w) -> QWidget* { return dynamic_cast<TPrintPreviewForm&>(w).PageView; }, true},
    {"Chart Preview", [](QWidget& w) -> QWidget* { return dynamic_cast<TPrintPreviewForm&>(w).PageView; }, true},
    {"Full Size Mock-up Preview", [](QWidget& w) { return dynamic_cast<TMockupForm&>(w).MockupDisplay; }, true},
    {"Increase or Decrease Image Size",
     [](QWidget& w) -> QWidget* { return dynamic_cast<TIncreaseSizeForm&>(w).PreviewPicture; }, true},
    {"Merge Thread Colours and Substitute Colours.",
     [](QWidget& w) -> QWidget* { return dynamic_cast<TThreadMergeForm&>(w).OriginalView; }, true},
    {"Crop Chart Image", [](QWidget& w) -> QWidget* { return dynamic_cast<TCropChartImageForm&>(w).OriginalPicture; },
     false,
     [](QWidget& w) {
         const auto& crop = dynamic_cast<TCropChartImageForm&>(w);
         return QPoint(crop.CropRight, crop.CropBottom);
     }},
    {"Create New Image", [](QWidget& w) -> QWidget* { return dynamic_cast<TNewImageForm&>(w).FabricColour; }, true,
     nullptr, true},
    {"Convert Picture to Thread Colours",
     [](QWidget& w) -> QWidget* { return dynamic_cast<TThreadConversionForm&>(w).FabricColour; }, true, nullptr, true},
};

QStringList windowsShown;   // every window shown while the drags are tried, in turn

// The left button pressed at `at` in `window`, then another window comes up
// over it and takes the mouse, the release landing there where `releasedThere`
// (else the button stays down); the other window goes and `window` is active
// again.
void AnotherWindowTakesThePress(QWidget& window, QPoint at, bool releasedThere)
{
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QWidget other;
    other.setWindowTitle("Another window");
    other.setGeometry(window.geometry().adjusted(10, 10, -10, -10));
    other.show();
    other.activateWindow();
    (void)QTest::qWaitForWindowActive(&other, HangGuardMs);
    if (releasedThere)
        QTest::mouseRelease(other.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    other.close();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window, HangGuardMs);
}

// A press on a control that opens a window on its release, taken over by
// another window: released there, or released over the control once the
// other window went, it opens nothing; a click opens its window once.
void ClickFaults(QWidget& window, QWidget& control, QStringList& out)
{
    QWindow* surface = window.windowHandle();
    const QPoint centre = control.mapTo(&window, control.rect().center());
    const auto opens = [&](qsizetype expected, const char* how, const std::function<void()>& input) {
        QCoreApplication::processEvents();
        const qsizetype before = windowsShown.size();
        QTest::mouseMove(surface, centre);
        input();
        QCoreApplication::processEvents();
        // (The other window is looked at as any window shown.)
        QStringList opened = windowsShown.mid(before);
        opened.removeAll(QStringLiteral("Another window"));
        if (opened.size() != expected)
            out << window.windowTitle() + ": " + DescribeControl(&control) + " opened \"" + opened.join("\", \"") +
                       "\" " + how;
    };
    const auto takenOver = [&](bool releasedOverControl) {
        AnotherWindowTakesThePress(window, centre, !releasedOverControl);
        if (releasedOverControl)
            QTest::mouseRelease(surface, Qt::LeftButton, {}, centre);
    };
    opens(1, "for a click", [&] { QTest::mouseClick(surface, Qt::LeftButton, {}, centre); });
    opens(0, "for a press released over another window that took the mouse", [&] { takenOver(false); });
    opens(0, "for a press another window took over, let go over it afterwards", [&] { takenOver(true); });
}

// A right click on the view (its menu closed again by a release over the
// menu, as the user leaves it) and a left press whose window loses the
// mouse to another: the pointer moved over the view afterwards, with no
// button held, moves nothing.
QStringList dragged;   // the windows whose views were dragged

QStringList DragFaults(QWidget& window)
{
    QStringList out;
    windowsShown << window.windowTitle();
    for (const DragView& row : dragViews) {
        if (window.windowTitle() != row.Window)
            continue;
        dragged << row.Window;
        QWidget* view = row.View(window);
        if (!view || !view->isVisible())
            return {window.windowTitle() + ": no view to drag"};
        // The pointer as the desktop moves it, over the window's own surface;
        // the window the user works in is the active one.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window, HangGuardMs);
        if (row.Clicks) {
            ClickFaults(window, *view, out);
            continue;
        }
        QWindow* surface = window.windowHandle();
        // (Where a view is larger than its window, the part of it in sight.)
        const QRect shown = view->visibleRegion().boundingRect();
        const QPoint centre = view->mapTo(&window, shown.center());
        const QPoint away = centre + QPoint(shown.width() / 4, shown.height() / 4);
        const auto moved = [&](const char* how) {
            QCoreApplication::processEvents();
            const QImage before = view->grab().toImage();
            QTest::mouseMove(surface, centre + QPoint(shown.width() / 8, shown.height() / 8));
            QTest::mouseMove(surface, away);
            QCoreApplication::processEvents();
            if (view->grab().toImage() != before)
                out << window.windowTitle() + ": the view followed the pointer " + how;
            QTest::mouseMove(surface, centre);
        };
        QTest::mouseMove(surface, centre);
        // The menu the right button opens takes the release, as the user's
        // release lands on it.
        bool menu = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&menu] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu = true;
                QTest::mouseRelease(popup, Qt::RightButton, {}, QPoint(1, 1));
                popup->close();
            }
        });
        const auto rightClick = [&](QPoint at) {
            menu = false;
            closer.start(20);
            QTest::mousePress(surface, Qt::RightButton, {}, at);
            QCoreApplication::processEvents();
            closer.stop();
            if (!menu)
                QTest::mouseRelease(surface, Qt::RightButton, {}, at);
        };
        rightClick(centre);
        moved("after a right click");
        // A right click during a left drag ends the drag where the pointer
        // stands: the view keeps what the drag showed there, as a release of
        // the left button there would leave it (and the user's own release
        // later changes nothing).
        QTest::mousePress(surface, Qt::LeftButton, {}, centre);
        QTest::mouseMove(surface, centre + QPoint(shown.width() / 8, shown.height() / 8));
        QTest::mouseMove(surface, away);
        QCoreApplication::processEvents();
        const QImage dragged = view->grab().toImage();
        rightClick(away);
        QCoreApplication::processEvents();
        if (view->grab().toImage() != dragged)
            out << window.windowTitle() + ": a right click during a drag moved the view from where the drag left it";
        QTest::mouseRelease(surface, Qt::LeftButton, {}, away);
        QCoreApplication::processEvents();
        if (view->grab().toImage() != dragged)
            out << window.windowTitle() + ": the left release after a right click ended the drag moved the view";
        moved("after a right click during a drag");
        // A drag whose page scrolled under the pointer (the wheel turned
        // while the button is held) ends, on a right click, where the pointer
        // stands over the view now, as a release there would end it.
        if (row.DragEnd) {
            // (The window made low enough for the page that holds the view to scroll.)
            QScrollArea* page = nullptr;
            for (QWidget* p = view->parentWidget(); p && !page; p = p->parentWidget())
                page = qobject_cast<QScrollArea*>(p);
            if (page)
                window.resize(window.width(),
                              window.height() - page->viewport()->height() + page->widget()->height() / 2);
            QCoreApplication::processEvents();
            const QRect part = view->visibleRegion().boundingRect();
            const QPoint from = view->mapTo(&window, part.topLeft() + QPoint(part.width() / 4, part.height() / 4));
            const QPoint to = view->mapTo(&window, part.center());
            QTest::mouseMove(surface, from);
            QTest::mousePress(surface, Qt::LeftButton, {}, from);
            QTest::mouseMove(surface, (from + to) / 2);
            QTest::mouseMove(surface, to);
            const QPoint before = view->mapTo(&window, QPoint(0, 0));
            WheelFromTheDesktop(window, to, -120);
            QCoreApplication::processEvents();
            const QPoint under = view->mapFrom(&window, to);
            if (view->mapTo(&window, QPoint(0, 0)) == before)
                out << window.windowTitle() + ": the wheel scrolled no page under the drag";
            rightClick(to);
            QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
            QCoreApplication::processEvents();
            if (row.DragEnd(window) != under)
                out << window.windowTitle() +
                           QString(": a drag ended by a right click ended at %1,%2, the pointer over %3,%4")
                               .arg(row.DragEnd(window).x())
                               .arg(row.DragEnd(window).y())
                               .arg(under.x())
                               .arg(under.y());
        }
        if (!row.Grab)
            continue;
        // The left button pressed, then another window takes the mouse, and
        // the release lands there.
        AnotherWindowTakesThePress(window, centre, true);
        moved("after its window lost the mouse");
    }
    return out;
}

// The controls and views of a window whose right click opens a menu of the
// program's (Qt's own text-box menus aside).
bool OpensAMenu(const QWidget* w)
{
    return w->contextMenuPolicy() == Qt::CustomContextMenu ||
           (w->contextMenuPolicy() == Qt::ActionsContextMenu && !w->actions().isEmpty());
}

// The windows whose views' menus the keys opened (by Qt's test events, through
// the X server), and those that must have some.
QStringList menusByKey[2];
const char* const windowsWithViewMenus[] = {"Print Preview", "Chart Preview", "Full Size Mock-up Preview",
                                            "Convert Picture to Thread Colours", "Crop Chart Image",
                                            "Chart Complexity Graph",
                                            "Back Stitch Creation over High Resolution Image"};

// Runs xdotool with `arguments` (a key pressed or the pointer moved through
// the X server, as the keyboard and mouse do), the window answering
// meanwhile; one that has not ended within a minute is ended. False when it
// did not run to its end.
bool ThroughTheServer(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForStarted(HangGuardMs))
        return false;
    QDeadlineTimer guard(60000);
    while (xdotool.state() != QProcess::NotRunning && !guard.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        xdotool.waitForFinished(10);
    }
    if (xdotool.state() != QProcess::NotRunning) {
        xdotool.kill();
        xdotool.waitForFinished(HangGuardMs);
        return false;
    }
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// How the keys reach the window: as Qt's test events, or pressed through the
// X server, as a keyboard's are.
enum class KeysBy { Qt, TheXServer };

// The Menu key and Shift+F10 open each pop-up menu of the window that a right
// click opens: a control's (or a group's, a control in it having the focus)
// beside it, a view's (a picture that takes no focus) where the pointer stands
// over it.
QStringList PopupKeyFaultsBy(QWidget& window, KeysBy keys)
{
    QStringList out;
    QWindow* surface = window.windowHandle();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window, HangGuardMs);
    const auto focusable = [](const QWidget* w) {
        return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    for (QWidget* owner : window.findChildren<QWidget*>()) {
        if (!OpensAMenu(owner) || owner->window() != &window || !owner->isVisible() || !owner->isEnabled())
            continue;
        const QRect shown = owner->visibleRegion().boundingRect();
        if (shown.isEmpty())
            continue;
        // The control, or the first control of a group, that Tab reaches.
        QWidget* control = focusable(owner) ? owner : nullptr;
        for (QWidget* w : owner->findChildren<QWidget*>())
            if (!control && focusable(w))
                control = w;
        QRect expected;   // where the menu is to stand, on the screen
        std::optional<QPoint> pointAt;   // where the pointer stands, over a view
        if (control) {
            control->setFocus(Qt::TabFocusReason);
            expected = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        } else {
            // No control with a menu of its own has the focus.
            for (QWidget* f = window.focusWidget(); f && f != &window; f = f->parentWidget())
                if (OpensAMenu(f) || qobject_cast<QLineEdit*>(f) || qobject_cast<QAbstractSpinBox*>(f)) {
                    window.focusWidget()->clearFocus();
                    break;
                }
            pointAt = owner->mapTo(&window, shown.topLeft() + QPoint(shown.width() / 3, shown.height() / 3));
            expected = QRect(window.mapToGlobal(*pointAt), QSize(1, 1));
            menusByKey[int(keys)] << window.windowTitle();
        }
        QCoreApplication::processEvents();
        for (const auto& [key, modifiers, name] : {std::tuple{Qt::Key_Menu, Qt::NoModifier, "the Menu key"},
                                                   std::tuple{Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"}}) {
            QRect menu;
            const auto close = [&menu] {
                if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    menu = popup->geometry();
                    popup->close();
                }
            };
            const QString what = window.windowTitle() + ": " + name + " over " + DescribeControl(owner);
            if (pointAt && keys == KeysBy::Qt) {
                // (The pointer brought there anew: the desktop tells no move
                // to where it stands already.)
                QTest::mouseMove(surface, *pointAt + QPoint(1, 1));
                QTest::mouseMove(surface, *pointAt);
            } else if (pointAt) {
                // The real pointer, in the screen's own pixels.
                const QPoint at = window.mapToGlobal(*pointAt);
                const QPoint device = (QPointF(at) * window.devicePixelRatio()).toPoint();
                if (!ThroughTheServer({"mousemove", QString::number(device.x()), QString::number(device.y())}) ||
                    !QTest::qWaitFor([&at] { return (QCursor::pos() - at).manhattanLength() <= 2; }, 60000)) {
                    out << what + ": the pointer could not be brought over it";
                    continue;
                }
            }
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, close);
            closer.start(20);
            if (keys == KeysBy::Qt) {
                QTest::keyClick(surface, key, modifiers);
                QCoreApplication::processEvents();
            } else {
                // The window has the keyboard, as the desktop gives it.
                window.activateWindow();
                (void)QTest::qWaitForWindowActive(&window, 60000);
                if (!ThroughTheServer({"key", "--clearmodifiers", key == Qt::Key_Menu ? "Menu" : "shift+F10"}))
                    out << what + ": xdotool did not end";
                // (The key's events come from the server after xdotool has
                // ended; a menu not shown within a minute is none.)
                (void)QTest::qWaitFor([&menu] { return !menu.isNull(); }, 60000);
            }
            close();
            closer.stop();
            // (A menu the screen's edge pushes aside stands with a corner
            // there, or, pushed only part of the way, over it.)
            const QRect around = expected.adjusted(-2, -2, 2, 2);
            const QRect screen = window.screen()->geometry();
            const bool pushed = menu.bottom() >= screen.bottom() - 1 || menu.right() >= screen.right() - 1 ||
                                menu.top() <= screen.top() || menu.left() <= screen.left();
            if (menu.isNull())
                out << what + " opened no menu";
            else if (!around.intersects(QRect(menu.topLeft(), QSize(1, 1))) && !around.contains(menu.topRight()) &&
                     !around.contains(menu.bottomLeft()) && !around.contains(menu.bottomRight()) &&
                     !(pushed && menu.intersects(around)))
                out << what + QString(" opened a menu at %1,%2, away from it (%3,%4 %5 x %6; the pointer at %7,%8)")
                                  .arg(menu.x())
                                  .arg(menu.y())
                                  .arg(expected.x())
                                  .arg(expected.y())
                                  .arg(expected.width())
                                  .arg(expected.height())
                                  .arg(QCursor::pos().x())
                                  .arg(QCursor::pos().y());
        }
    }
    return out;
}

QStringList PopupKeyFaults(QWidget& window)
{
    return PopupKeyFaultsBy(window, KeysBy::Qt);
}

// (Only where there is an X server and xdotool to press its keys.)
bool KeysThroughTheXServer()
{
    return QGuiApplication::platformName() == "xcb" && !QStandardPaths::findExecutable("xdotool").isEmpty();
}

QStringList PopupKeyFaultsThroughTheXServer(QWidget& window)
{
    if (!KeysThroughTheXServer())
        return {};
    return PopupKeyFaultsBy(window, KeysBy::TheXServer);
}

// The window tables' windows, looked at once at the desktop's font of the
// test program.
class EveryWindowInput : public FormsFitText {
protected:
    void SetUp() override {}
    void TearDown() override {}

    using Check = QStringList (*)(QWidget&);
    struct Walking {
        Check check;
        // Looks at a window once the window it opens has been and gone: a
        // check that drops its menus down, which set their items' states as
        // they stand (a command the opening runs in it may be greyed after).
        bool last = false;
    };

    // Opens every window the user can open, and the main window itself, with
    // each of `checks` looking at each in turn: the faults each found.
    std::vector<QStringList> EachWindow(const std::vector<Walking>& checks, bool inner = true, bool layout = true)
    {
        inspector.layout = layout;
        const auto layoutAgain = qScopeGuard([this] { inspector.layout = true; });
        std::vector<QStringList> out(checks.size());
        const auto looker = [&out, &checks](bool last) {
            return [&out, &checks, last](QWidget& w) {
                for (std::size_t i = 0; i < checks.size(); ++i)
                    if (checks[i].last == last)
                        out[i] << checks[i].check(w);
            };
        };
        TPlanForm form;
        OpenChart(form);
        form.show();
        QCoreApplication::processEvents();
        looker(false)(form);
        looker(true)(form);
        inspector.look = looker(false);
        inspector.lookLast = looker(true);
        for (const Opening& opening : openings) {
            if (opening.Accept || opening.Handler)
                continue;   // a print run and the list dump no menu shows
            Opening outer = opening;
            if (!inner)
                outer.Inner = outer.InnerWindow = nullptr;
            Open(form, outer);
            if (HasFatalFailure())
                break;
        }
        inspector.look = inspector.lookLast = nullptr;
        for (QStringList& faults : out)
            faults.removeDuplicates();
        return out;
    }
    QStringList EachWindow(Check check, bool inner = true, bool layout = true)
    {
        return EachWindow(std::vector<Walking>{{check}}, inner, layout).front();
    }

    // The faults `test`'s check finds over every window, from one walk
    // through the windows for every test of the table below that runs: the
    // first of them to run walks, the others read what it found.
    QStringList FromSharedWalk(const char* test)
    {
        static std::map<std::string, QStringList> found;
        if (!found.count(test)) {
            std::vector<Walking> checks;
            std::vector<std::string> tests;
            const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
            for (const auto& [name, check] : sharedWalk)
                for (int i = 0; i < suite->total_test_count(); ++i)
                    if (suite->GetTestInfo(i)->should_run() &&
                        std::string(suite->GetTestInfo(i)->name()).find(name) != std::string::npos &&
                        !found.count(name)) {
                        checks.push_back(check);
                        tests.push_back(name);
                        break;
                    }
            const std::vector<QStringList> faults = EachWindow(checks);
            for (std::size_t i = 0; i < tests.size(); ++i)
                found[tests[i]] = faults[i];
        }
        return found.count(test) ? found.at(test) : QStringList{"no walk looked at the windows"};
    }
    // The tests whose checks share one walk through the windows.
    static const std::vector<std::pair<std::string, Walking>> sharedWalk;
};

const std::vector<std::pair<std::string, EveryWindowInput::Walking>> EveryWindowInput::sharedWalk = {
    {"EveryMenuShowsEachItemInSight", {MenuSightFaults, true}},
    {"TheMenuKeyOpensEveryPopupMenu", {PopupKeyFaults}}};

} // namespace

// A box inside a page scrolled with the wheel takes the wheel only once the
// user gave it the focus: scrolling past it changes nothing.
TEST_P(EveryWindowInput, BoxesTakeTheWheelOnlyWithTheFocus)
{
    const QStringList faults = EachWindow(WheelFaults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// Every menu and item a keyboard reaches by its Alt letter, none shared within a
// menu but where its captions leave no other way.
TEST_P(EveryWindowInput, EveryMenuHasAltLettersOfItsOwn)
{
    // Dropped down, a window's menus set their items' states as they stand: the
    // windows opened from an item are reached from its window's own opening.
    const QStringList faults = EachWindow(AltLetterFaults, false);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// A menu taller than the screen scrolls in one column: each of its items comes
// into sight (on the smallest screens of the window tables, where the image
// editor's Drawing Tools is taller than the screen).
TEST_P(EveryWindowInput, EveryMenuShowsEachItemInSight)
{
    const QStringList faults = FromSharedWalk("EveryMenuShowsEachItemInSight");
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// Only the left button drags a view, and a menu or a lost grab ends the drag.
TEST_P(EveryWindowInput, ViewsDragOnlyWhileTheLeftButtonIsHeld)
{
    dragged.clear();
    const QStringList faults = EachWindow(DragFaults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    for (const DragView& row : dragViews)
        EXPECT_TRUE(dragged.contains(row.Window)) << row.Window << " was not opened";
}

// The Menu key and Shift+F10 open every pop-up menu a right click opens, a
// keyboard user's way to it.
TEST_P(EveryWindowInput, TheMenuKeyOpensEveryPopupMenu)
{
    const QStringList faults = FromSharedWalk("TheMenuKeyOpensEveryPopupMenu");
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    for (const char* window : windowsWithViewMenus)
        EXPECT_TRUE(menusByKey[int(KeysBy::Qt)].contains(window)) << window << ": no view's menu was opened by the keys";
}

// The same keys pressed on a keyboard of the X server (xdotool): they reach
// the window as the desktop hands them over, and open the same menus.
TEST_P(EveryWindowInput, TheMenuKeyPressedThroughTheXServerOpensEveryPopupMenu)
{
    if (!KeysThroughTheXServer())
        GTEST_SKIP() << "no X server, or no xdotool to press its keys";
    // (Only the keys are looked at: the windows' layouts, and the waits for
    // the desktop to place each window, are the window tables'.)
    const QStringList faults = EachWindow(PopupKeyFaultsThroughTheXServer, true, false);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    for (const char* window : windowsWithViewMenus)
        EXPECT_TRUE(menusByKey[int(KeysBy::TheXServer)].contains(window)) << window << ": no view's menu was opened by the keys";
}

INSTANTIATE_TEST_SUITE_P(TheDesktopFont, EveryWindowInput, ::testing::Values(DesktopFont{10, false}),
                         [](const ::testing::TestParamInfo<DesktopFont>&) { return std::string("AsItIs"); });

INSTANTIATE_TEST_SUITE_P(DesktopFontSizes, FormsFitText,
                         ::testing::Values(DesktopFont{9, false}, DesktopFont{10, false}, DesktopFont{11, false},
                                           DesktopFont{12, false}, DesktopFont{9, true}, DesktopFont{10, true},
                                           DesktopFont{11, true}, DesktopFont{12, true}),
                         [](const ::testing::TestParamInfo<DesktopFont>& info) {
                             return std::to_string(info.param.Points) + "pt" + (info.param.StyleSheet ? "ByStyleSheet" : "");
                         });

INSTANTIATE_TEST_SUITE_P(DesktopFontSizes, WindowsAfterPreviousChart,
                         ::testing::Values(DesktopFont{9, false}, DesktopFont{10, false}, DesktopFont{11, false},
                                           DesktopFont{12, false}, DesktopFont{13, false}, DesktopFont{10, true},
                                           DesktopFont{12, true}, DesktopFont{13, true}),
                         [](const ::testing::TestParamInfo<DesktopFont>& info) {
                             return std::to_string(info.param.Points) + "pt" + (info.param.StyleSheet ? "ByStyleSheet" : "");
                         });

}   // namespace test_FormsFitText
