// The main window after the chart the user worked on before: whatever that
// chart left the window scrolled to, sized to or maximised, the next chart
// arrives with every control of the window in sight; a window the user has
// not sized grows to what it holds where the screen has room; and the window
// over the high-resolution picture opens as large as its picture needs.
#include "app/IncreaseSize.h"
#include "app/ResizeImage.h"
#include "app/StitchForm.h"
#include "backstitch/PaletteList.h"
#include "platform/StatusPanels.h"
#include "backstitch/StitchSurface.h"
#include "backstitch/Transparency.h"
#include "conversion/ThreadConversion.h"
#include "symbols/SymbolStripView.h"
#include "tests/app/ControlsInSight.h"
#include "tests/app/WindowScripts.h"
#include "tests/support/DescribeControl.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "tests/support/HangGuard.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <rapidcheck/gtest.h>

namespace test_PreviousChartState {

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == "xcb";
}

// Answers the program's questions as a user going on to the next chart
// does: No to saving the chart before it is replaced, OK to every message.
class NextChartResponder : public ScriptedResponder {
public:
    int MessageBox(const QString&, const QString&, unsigned flags) override
    {
        const unsigned buttons = flags & platform::MB_BUTTONMASK;
        if (buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL)
            return platform::IDNO;
        return platform::IDOK;
    }
};

QScrollArea& Surface(TPlanForm& form)
{
    return *qobject_cast<QScrollArea*>(form.centralWidget());
}

// Waits until the window's size has held still a moment (a window manager
// answers a new size a moment later).
void Settle(const QWidget& window)
{
    QCoreApplication::processEvents();
    if (!OnX11())
        return;
    QSize last = window.size();
    for (int still = 0, wait = 0; still < 4 && wait < 60; ++wait) {
        QTest::qWait(50);
        still = window.size() == last ? still + 1 : 0;
        last = window.size();
    }
}

// Every text of the window smaller than the desktop's font.
QStringList TextsBelowDesktopFont(QWidget& window)
{
    const int desktop = QFontInfo(QApplication::font()).pixelSize();
    QStringList out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool text = (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty()) ||
                          (qobject_cast<QAbstractButton*>(w) && !static_cast<QAbstractButton*>(w)->text().isEmpty()) ||
                          qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w);
        if (text && w->isVisible() && QFontInfo(w->font()).pixelSize() < desktop)
            out << QString("%1 in %2 px, the desktop's font %3 px")
                       .arg(DescribeControl(w))
                       .arg(QFontInfo(w->font()).pixelSize())
                       .arg(desktop);
    }
    return out;
}

// Where a window the program sized (not the user, not maximised) scrolls
// although the screen has room for it to grow.
QStringList ScrollsWhereTheScreenHasRoom(TPlanForm& form)
{
    if (form.isMaximized())
        return {};
    QScrollArea& surface = Surface(form);
    const QRect framed = form.windowHandle() ? form.windowHandle()->frameGeometry() : form.frameGeometry();
    const QRect room = form.screen()->availableGeometry();
    const int freeAcross = room.width() - framed.width(), freeDown = room.height() - framed.height();
    const int rounding = form.devicePixelRatio() == std::floor(form.devicePixelRatio()) ? 1 : 4;
    const int acrossLacking = std::min(surface.horizontalScrollBar()->maximum(), freeAcross);
    const int downLacking = std::min(surface.verticalScrollBar()->maximum(), freeDown);
    if (acrossLacking <= rounding && downLacking <= rounding)
        return {};
    return {QString("the window %1x%2 scrolls %3x%4 where the screen has room for %5x%6 more")
                .arg(form.width())
                .arg(form.height())
                .arg(surface.horizontalScrollBar()->maximum())
                .arg(surface.verticalScrollBar()->maximum())
                .arg(freeAcross)
                .arg(freeDown)};
}

// Clicks a scroll bar's trough past its slider, as a user pages through the
// chart; `clicks` < 0: until the bar stands at its end.
void PageOn(QScrollBar* bar, int clicks)
{
    const bool across = bar->orientation() == Qt::Horizontal;
    const int thickness = across ? bar->height() : bar->width();
    for (int i = 0; clicks < 0 ? bar->value() < bar->maximum() && i < 200 : i < clicks; ++i) {
        // Just before the arrow button at the bar's far end.
        const QPoint at = across ? QPoint(bar->width() - thickness - 3, thickness / 2)
                                 : QPoint(thickness / 2, bar->height() - thickness - 3);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    }
}

// The state the previous chart left the window in.
struct PreviousState {
    const char* Name;
    int AcrossClicks = 0, DownClicks = 0;   // pages scrolled; -1: to the end
    QSize UserSize;                          // the size the user dragged the window to; none: the program's
    bool Maximised = false;
};

void ShowAsUserSized(QWidget& window, QSize size)
{
    if (OnX11()) {
        const ScreenPixels pixels = InScreenPixels(window);
        AskToPlace(window, pixels.Window.topLeft(), size * window.devicePixelRatio());
        (void)QTest::qWaitFor([&] { return (window.size() - size).isNull(); }, 5000);
    } else {
        window.resize(size);
    }
    Settle(window);
}

void ShowMaximised(QWidget& window)
{
    if (OnX11()) {
        AskToMaximise(window, true);
        (void)QTest::qWaitFor([&] { return window.isMaximized(); }, 5000);
    } else {
        window.showMaximized();
    }
    Settle(window);
}

void LeaveIn(TPlanForm& form, const PreviousState& state)
{
    if (state.Maximised)
        ShowMaximised(form);
    else if (state.UserSize.isValid())
        ShowAsUserSized(form, state.UserSize.boundedTo(form.screen()->availableGeometry().size() - QSize(40, 60)));
    PageOn(Surface(form).horizontalScrollBar(), state.AcrossClicks);
    PageOn(Surface(form).verticalScrollBar(), state.DownClicks);
}

class PreviousChartState : public ::testing::Test {
public:
    void NewWindow()
    {
        // The user chose the system's open dialogs, which the script answers.
        app.write("ChartCreator.ini", {"[InitialSettings]", "SystemDialogues=1"});
        form = std::make_unique<TPlanForm>();
        form->OpeningWizard = false;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), HangGuardMs));
        Settle(*form);
    }

    QString Photograph(const QString& name, int w, int h)
    {
        const QString path = charts.filePath(name);
        Photo(w, h).Image().save(path);
        return path;
    }

    // Ctrl+O on a photograph: one larger than the window offers to shrink
    // gets "No, I want a detailed conversion"; Escape in the conversion
    // dialog, or with `convert` its OK.
    void OpenPhotograph(const QString& path, bool large, bool convert = false)
    {
        dialogs.OpenFile(path);
        if (large)
            dialogs.Modal([](QDialog& d) {
                auto& question = dynamic_cast<TResizeImageForm&>(d);
                question.NoButton->click();
                return question.result();
            });
        dialogs.Modal([convert](QDialog& d) {
            auto* conversion = dynamic_cast<TThreadConversionForm*>(&d);
            EXPECT_NE(conversion, nullptr);
            if (convert && conversion)
                QTest::mouseClick(conversion->OKButton, Qt::LeftButton);
            else
                QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        Settle(*form);
    }

    // "Back Stitch Creation over High Resolution Image" over a 1000 x 625
    // picture of a 100 x 62 chart, opened from the Edit menu and shown: what
    // `look` finds wrong in it. A `chartScale` is the scale of the chart over
    // the picture a conversion left (the picture's width over the chart's).
    QStringList FaultsOfWindowOverHighResolutionPicture(
        const std::function<void(TTransparencyForm& window, QStringList& faults)>& look, double chartScale = 0)
    {
        NewWindow();
        OpenPhotograph(Photograph("chart.png", 100, 62), false);
        dialogs.OpenFile(Photograph("high.png", 1000, 625));
        MenuCommand(*form, "File|Open High Res. Image")->trigger();
        if (chartScale > 0)
            form->OriginalImage.ScaleFactor = chartScale;
        QStringList faults;
        dialogs.Modal([&](QDialog& d) {
            auto& window = dynamic_cast<TTransparencyForm&>(d);
            window.show();
            Settle(window);
            look(window, faults);
            window.hide();
            return int(platform::mrCancel);
        });
        MenuCommand(*form, "Edit|Back Stitches over High Res. Image")->trigger();
        return faults;
    }

    // File|New: a blank chart of that size, the image editor that opens on it closed.
    void NewChart(int w, int h)
    {
        ScriptNewImage(dialogs, QString::number(w), QString::number(h));
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
        Settle(*form);
    }

    TempAppFolder app{true};
    QTemporaryDir charts;
    NextChartResponder dialogs;
    std::unique_ptr<TPlanForm> form;
};


// Where a control shows something: a caption only as far as its text
// reaches, a tick box or a radio button its mark and its text.
QRect Shown(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w);
        label && !label->wordWrap() && label->frameShape() == QFrame::NoFrame && label->pixmap().isNull()) {
        const QSize text = label->fontMetrics().size(0, label->text().trimmed());
        const Qt::Alignment align = label->alignment();
        const int x = align & Qt::AlignRight ? label->width() - text.width()
                      : align & Qt::AlignHCenter ? (label->width() - text.width()) / 2
                                                 : 0;
        return QRect(label->pos() + QPoint(std::max(x, 0), 0), QSize(std::min(text.width(), label->width()), label->height()));
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w);
        button && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
        const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
        QStyleOptionButton look;
        look.initFrom(button);
        look.text = button->text();
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &look, button);
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &look, button);
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        return (indicator | QRect(contents.left(), contents.center().y() - text.height() / 2, text.width(),
                                  text.height()))
            .translated(button->pos());
    }
    return w->geometry();
}

bool ShowsText(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return !button->text().isEmpty();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || (qobject_cast<const QGroupBox*>(w) &&
                                                         !static_cast<const QGroupBox*>(w)->title().isEmpty());
}

// The gaps the main window's controls keep: a text nearer than that to its
// neighbour reads as one with it. A caption stands further from a list, a
// tick box or a frame beside it, which begin a column of their own, than from
// the value or field it names.
constexpr int kApart = 4;
constexpr int kColumnApart = 8;

bool BeginsColumn(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QGroupBox*>(w);
}

// Every pair of the main window's controls beside the chart that overlap,
// or where a caption stands nearer to its neighbour than the gap.
QStringList Crowding(TPlanForm& form)
{
    QStringList out;
    for (QWidget* parent : Surface(form).widget()->findChildren<QWidget*>()) {
        if (!qobject_cast<QGroupBox*>(parent) || !parent->isVisible())
            continue;
        QList<QWidget*> controls;
        for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->isWindow() && !Shown(w).isEmpty() &&
                !(qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->text().isEmpty() &&
                  static_cast<QLabel*>(w)->pixmap().isNull()))
                controls << w;
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j) {
                QWidget *a = controls[i], *b = controls[j];
                if (!ShowsText(a) && !ShowsText(b))
                    continue;
                const QRect ra = Shown(a), rb = Shown(b);
                const int across = std::max(rb.left() - ra.right(), ra.left() - rb.right()) - 1;
                const int down = std::max(rb.top() - ra.bottom(), ra.top() - rb.bottom()) - 1;
                const int rows = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top()) + 1;
                const int columns = std::min(ra.right(), rb.right()) - std::max(ra.left(), rb.left()) + 1;
                // Captions stand one under another as lines of text (their
                // height holds the space between lines).
                const bool lines = qobject_cast<QLabel*>(a) && qobject_cast<QLabel*>(b);
                const bool caption = qobject_cast<QLabel*>(a) || qobject_cast<QLabel*>(b);
                // A caption and the value beside it stand at least a space
                // apart in the caption's font: nearer, they read as one phrase.
                const QWidget* left = ra.left() <= rb.left() ? a : b;
                const int space = lines ? left->fontMetrics().horizontalAdvance(QLatin1Char(' ')) : 0;
                const int beside = caption && (BeginsColumn(a) || BeginsColumn(b)) ? kColumnApart
                                                                                    : std::max(kApart, space);
                QString fault;
                if (ra.intersects(rb))
                    fault = "overlaps";
                else if (rows > 0 && across < beside)
                    fault = QString("stands %1 px beside").arg(across);
                else if (columns > 0 && down < kApart && !lines)
                    fault = QString("stands %1 px above or below").arg(down);
                if (!fault.isEmpty())
                    out << QString("%1 at %2,%3 %4 %5 at %6,%7 in %8")
                               .arg(DescribeControl(a))
                               .arg(ra.x())
                               .arg(ra.y())
                               .arg(fault, DescribeControl(b))
                               .arg(rb.x())
                               .arg(rb.y())
                               .arg(DescribeControl(parent));
            }
    }
    return out;
}

// Where the key's lines are cut while the window's view has room beside the
// boxes for them (beside a chart wider than the view, which scrolls across
// to the boxes, room for the boxes to widen).
QStringList KeyLinesCutBesideRoom(TPlanForm& form)
{
    QScrollArea& surface = Surface(form);
    auto* key = form.KeyList;
    const int lacking = key->horizontalScrollBar()->maximum();
    const QRect group(form.ImageInformationGroup->mapTo(surface.viewport(), QPoint(0, 0)),
                      form.ImageInformationGroup->size());
    const bool chartScrolls = form.ChartPictureBox->width() > surface.viewport()->width();
    const int room = chartScrolls ? surface.viewport()->width() - group.width() - 8 - 8
                                  : surface.viewport()->width() - group.right() - 1 - 8;
    if (lacking <= 0 || room <= 0)
        return {};
    return {QString("the key's lines lack %1 px while the view has %2 px to spare beside the boxes (lines %3 px, "
                    "list %4 px)")
                .arg(lacking)
                .arg(room)
                .arg(key->LineWidth())
                .arg(key->viewport()->width())};
}

// Where the key's lines are cut or scrolled while the screen has room for a
// wider window, in a window the program sized.
QStringList KeyLinesCutWhereTheScreenHasRoom(TPlanForm& form)
{
    if (form.isMaximized())
        return {};
    const QRect framed = form.windowHandle() ? form.windowHandle()->frameGeometry() : form.frameGeometry();
    const int freeAcross = form.screen()->availableGeometry().width() - framed.width();
    const int rounding = form.devicePixelRatio() == std::floor(form.devicePixelRatio()) ? 1 : 4;
    const int lacking = std::min({form.KeyList->horizontalScrollBar()->maximum() +
                                      Surface(form).horizontalScrollBar()->maximum(),
                                  freeAcross});
    if (lacking <= rounding)
        return {};
    return {QString("the window %1x%2 cuts the key's lines by %3 px (lines %4 px, list %5 px) and scrolls %6 px "
                    "across while the screen has room for %7 px more")
                .arg(form.width())
                .arg(form.height())
                .arg(form.KeyList->horizontalScrollBar()->maximum())
                .arg(form.KeyList->LineWidth())
                .arg(form.KeyList->viewport()->width())
                .arg(Surface(form).horizontalScrollBar()->maximum())
                .arg(freeAcross)};
}

// Where the symbol strip's cells are cut while the window's view has room
// beside the boxes for them.
QStringList SymbolStripCutBesideRoom(TPlanForm& form)
{
    QScrollArea& surface = Surface(form);
    const int lacking = form.SymbolStrip->horizontalScrollBar()->maximum();
    const int right = form.ImageInformationGroup->mapTo(surface.viewport(), QPoint(0, 0)).x() +
                      form.ImageInformationGroup->width();
    const int room = surface.viewport()->width() - right - 8;
    if (lacking <= 0 || room <= 0)
        return {};
    return {QString("the symbol strip's cells lack %1 px while the view has %2 px to spare beside the boxes "
                    "(%3 cells of %4 px)")
                .arg(lacking)
                .arg(room)
                .arg(form.SymbolStrip->Cells().Count())
                .arg(form.SymbolStrip->Cells().CellSize())};
}

// The desktop's font at a size, for a window made while it holds.
class DesktopFontSize {
public:
    explicit DesktopFontSize(int points) : font_(QApplication::font())
    {
        QFont desktop = font_;
        desktop.setPointSize(points);
        QApplication::setFont(desktop);
    }
    ~DesktopFontSize() { QApplication::setFont(font_); }
    DesktopFontSize(const DesktopFontSize&) = delete;
    DesktopFontSize& operator=(const DesktopFontSize&) = delete;

private:
    QFont font_;
};

} // namespace

// The road of a tall photograph: a first chart left scrolled, sized or
// maximised, then Ctrl+O, No to saving, a 1920 x 1200 photograph kept at
// its size, Escape in the conversion dialog.
TEST_F(PreviousChartState, ATallPhotographArrivesWithEveryControlInSight)
{
    const PreviousState states[] = {
        {"scrolled down three pages", 0, 3, QSize(), false},
        {"scrolled to its ends", -1, -1, QSize(), false},
        {"sized smaller by the user and scrolled to its ends", -1, -1, QSize(700, 450), false},
        {"maximised and scrolled to its ends", -1, -1, QSize(), true},
    };
    const QString first = Photograph("first.png", 700, 900), tall = Photograph("tall.png", 1920, 1200);
    for (const PreviousState& state : states) {
        SCOPED_TRACE(state.Name);
        NewWindow();
        OpenPhotograph(first, false);
        LeaveIn(*form, state);
        OpenPhotograph(tall, true);
        EXPECT_EQ(form->ChartPicture().Width(), 1920);
        const QStringList out = ControlsOutOfSight(*form);
        EXPECT_TRUE(out.isEmpty()) << out.join("\n").toStdString();
        if (!state.Maximised && !state.UserSize.isValid()) {
            const QStringList cramped = ScrollsWhereTheScreenHasRoom(*form);
            EXPECT_TRUE(cramped.isEmpty()) << cramped.join("\n").toStdString();
        }
        form.reset();
    }
}

// Change Chart Image Size to a larger chart: the window grows with the
// chart where the screen has room, its controls in sight.
TEST_F(PreviousChartState, AChartMadeLargerGrowsTheWindowWhereTheScreenHasRoom)
{
    NewWindow();
    NewChart(200, 150);
    dialogs.Modal([](QDialog& d) {
        auto& size = dynamic_cast<TIncreaseSizeForm&>(d);
        size.WidthUpDown->setValue(600);
        size.HeightUpDown->setValue(500);
        QTest::mouseClick(size.OKButton, Qt::LeftButton);
        return size.result();
    });
    MenuCommand(*form, "Edit|Change Chart Image Size")->trigger();
    Settle(*form);
    ASSERT_EQ(form->ChartPicture().Width(), 600);
    QStringList faults = ControlsOutOfSight(*form, ChartCame::ByAnEdit);
    faults << ScrollsWhereTheScreenHasRoom(*form) << TextsBelowDesktopFont(*form);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// A chart of `first`'s size (File|New) left in `state`, then the next
// chart of `next`'s size: what of the window it leaves out of sight, and,
// in a window the program sized, where it scrolls while the screen has room.
QStringList NextChartFaults(QSize first, const PreviousState& state, QSize next)
{
    struct Run : PreviousChartState {
        void TestBody() override {}
    } run;
    run.NewWindow();
    run.NewChart(first.width(), first.height());
    LeaveIn(*run.form, state);
    run.NewChart(next.width(), next.height());
    if (run.form->ChartPicture().Width() != next.width() || run.form->ChartPicture().Height() != next.height())
        return {"the next chart did not arrive"};
    QStringList faults = ControlsOutOfSight(*run.form);
    if (!state.Maximised && !state.UserSize.isValid())
        faults << ScrollsWhereTheScreenHasRoom(*run.form);
    return faults;
}

// A state the previous chart is left in: scrolled by up to `clicks` clicks
// each way (-1: to its end), at the program's size, a size the user gave it
// up to `largest`, or maximised.
PreviousState GeneratedState(int clicks, QSize largest)
{
    PreviousState state{"generated", 0, 0, QSize(), false};
    state.AcrossClicks = *rc::gen::inRange(-1, clicks);
    state.DownClicks = *rc::gen::inRange(-1, clicks);
    const int kind = *rc::gen::inRange(0, 3);   // the program's size, the user's, maximised
    if (kind == 1)
        state.UserSize = QSize(*rc::gen::inRange(300, largest.width()), *rc::gen::inRange(250, largest.height()));
    state.Maximised = kind == 2;
    return state;
}

// A chart, the state its window was left in, and the next chart.
struct ChartsInTurn {
    QSize First;
    PreviousState State;
    QSize Next;
};

// The first chart of a generated size up to `firstMost` pixels a side, a
// generated state of its window, and the next chart of up to `nextMost`.
ChartsInTurn GeneratedCharts(int firstMost, int clicks, QSize largest, int nextMost)
{
    const QSize first(*rc::gen::inRange(20, firstMost), *rc::gen::inRange(20, firstMost));
    const PreviousState state = GeneratedState(clicks, largest);
    const QSize next(*rc::gen::inRange(20, nextMost), *rc::gen::inRange(20, nextMost));
    return {first, state, next};
}

// Any state the previous chart left, any size of the next chart: its
// controls stand in the window's view, and a window the program sized
// scrolls no more than the screen lacks.
RC_GTEST_PROP(PreviousChartStates, TheNextChartArrivesWithEveryControlInSight, ())
{
    const ChartsInTurn charts = GeneratedCharts(1400, 6, QSize(1300, 900), 1400);
    const QStringList faults = NextChartFaults(charts.First, charts.State, charts.Next);
    RC_LOG() << faults.join("\n").toStdString();
    RC_ASSERT(faults.isEmpty());
}

// The generated states that found faults, kept.
TEST(PreviousChartStates, KeptCases)
{
    const ChartsInTurn cases[] = {
        // A narrow, tall chart scrolled to its ends, then another of its size.
        {QSize(20, 369), {"scrolled to its ends", -1, -1, QSize(), false}, QSize(20, 369)},
        // A small chart in a window the user made as low as it goes, scrolled
        // to its ends, then another small chart (xfwm4 at 175 %).
        {QSize(20, 20), {"sized low by the user and scrolled to its ends", -1, -1, QSize(795, 250), false}, QSize(20, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State.Name);
        const QStringList faults = NextChartFaults(c.First, c.State, c.Next);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// The desktop font sizes a test entry looks at (CHART_FONT_SIZES=10,13),
// else those people use, 9 to 13 pt.
std::vector<int> DesktopFontSizes()
{
    std::vector<int> sizes;
    for (const QString& size : qEnvironmentVariable("CHART_FONT_SIZES").split(',', Qt::SkipEmptyParts))
        sizes.push_back(size.toInt());
    if (sizes.empty())
        sizes = {9, 10, 11, 12, 13};
    return sizes;
}

// At a desktop font of `points`, a chart of `first`'s size (File|New) left
// in `state`, then a photograph of `next`'s size opened: where the main
// window's captions and controls crowd one another, its controls are out of
// sight, its texts are below the desktop's font, or the key's lines are cut
// beside spare room.
QStringList CrowdingAfter(int points, QSize first, const PreviousState& state, QSize next)
{
    const DesktopFontSize font(points);
    struct Run : PreviousChartState {
        void TestBody() override {}
    } run;
    run.NewWindow();
    run.NewChart(first.width(), first.height());
    LeaveIn(*run.form, state);
    run.OpenPhotograph(run.Photograph("next.png", next.width(), next.height()),
                       next.width() > 1000 || next.height() > 1000);
    if (run.form->ChartPicture().Width() != next.width() || run.form->ChartPicture().Height() != next.height())
        return {"the photograph did not arrive"};
    QStringList faults = Crowding(*run.form);
    faults << ControlsOutOfSight(*run.form) << TextsBelowDesktopFont(*run.form) << KeyLinesCutBesideRoom(*run.form)
           << KeyLinesCutDownBesideRoom(*run.form, !state.Maximised && !state.UserSize.isValid())
           << SymbolStripCutBesideRoom(*run.form);
    return faults;
}

// Any desktop font of the entry, any state the previous chart left, any
// photograph next: the main window's captions stand apart from every
// neighbour, its controls in sight and in the desktop's font, and the key
// shows its lines and the strip its symbols whole where the window has room
// for them.
RC_GTEST_PROP(PreviousChartStates, EveryCaptionStandsApartWhateverThePreviousChartLeft, ())
{
    const int points = *rc::gen::elementOf(DesktopFontSizes());
    const ChartsInTurn charts = GeneratedCharts(1200, 4, QSize(2000, 1200), 1100);
    const QStringList faults = CrowdingAfter(points, charts.First, charts.State, charts.Next);
    RC_LOG() << points << " pt: " << faults.join("\n").toStdString();
    RC_ASSERT(faults.isEmpty());
}

// The fonts, previous states and photographs that found crowded captions, kept.
TEST(PreviousChartStates, CaptionsKeptApart)
{
    const struct {
        int Points;
        ChartsInTurn Charts;
    } cases[] = {
        // A tall chart numbers its miniature's last row beside Stitch Background.
        {9, {QSize(900, 1100), {"the program's size", 0, 0, QSize(), false}, QSize(900, 1100)}},
        // At 13 pt the miniature's row numbers of a wide chart stand on top of one another.
        {13, {QSize(200, 150), {"the program's size", 0, 0, QSize(), false}, QSize(1000, 667)}},
        // A window the user made wider than its boxes shows the key's lines whole.
        {10, {QSize(200, 150), {"sized wide by the user", 0, 0, QSize(1900, 700), false}, QSize(600, 400)}},
        {13, {QSize(200, 150), {"maximised", -1, -1, QSize(), true}, QSize(600, 400)}},
        // A maximised window shows the symbols of a short key whole.
        {13, {QSize(200, 150), {"maximised, a short key", 0, 0, QSize(), true}, QSize(12, 10)}},
        // At 11 and 12 pt "Height" stood less than a space from "187 Pixels".
        {11, {QSize(200, 150), {"the program's size", 0, 0, QSize(), false}, QSize(280, 187)}},
        {12, {QSize(200, 150), {"the program's size", 0, 0, QSize(), false}, QSize(280, 187)}},
        // A window the user made as low as it goes, scrolled to its ends,
        // kept the boxes beside a small chart out of sight (xfwm4).
        {13, {QSize(20, 20), {"sized low by the user and scrolled to its ends", -1, -1, QSize(941, 250), false}, QSize(20, 20)}},
        // The boxes narrowed in a small window the user sized beside a
        // chart of 400 stitches; the next one's count of 10032 reached over
        // Stitch Background, which stayed where the narrowing had put it (jwm
        // at 150 %).
        {12, {QSize(20, 20), {"sized small by the user and scrolled to its ends", -1, -1, QSize(300, 250), false}, QSize(228, 44)}},
    };
    const std::vector<int> sizes = DesktopFontSizes();
    for (const auto& c : cases) {
        if (std::find(sizes.begin(), sizes.end(), c.Points) == sizes.end())
            continue;   // this entry looks at other font sizes
        SCOPED_TRACE(std::to_string(c.Points) + " pt, " + c.Charts.State.Name);
        const QStringList faults = CrowdingAfter(c.Points, c.Charts.First, c.Charts.State, c.Charts.Next);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// A small chart that arrives, at each desktop font of the entry and in a
// fresh window, where the chart and its page index fit the view but the
// boxes cannot show whole beside them (a small screen scaled to 150 %, a
// screen scaled to 200 %): a project opened after another chart, and a new
// chart from File|New. The window shows the chart and its page index across
// from the view's left edge rather than the boxes scrolled over them; the
// user scrolls across to the boxes.
TEST_F(PreviousChartState, AProjectOpenedInAWindowNarrowerThanItsBoxesShowsItsChart)
{
    const QString project = charts.filePath("small.bsb");
    NewWindow();
    OpenPhotograph(Photograph("small.png", 150, 100), false, true);
    dialogs.SaveFile(project);
    MenuCommand(*form, "File|Save Project File")->trigger();
    form.reset();
    const struct {
        const char* Name;
        std::function<void()> Bring;
    } arrivals[] = {
        {"a project opened after another chart",
         [&] {
             NewChart(400, 300);
             dialogs.OpenFile(project);
             MenuCommand(*form, "File|Open Project File")->trigger();
         }},
        {"File|New", [&] { NewChart(150, 100); }},
    };
    int looked = 0;
    QStringList skipped;
    for (const int points : DesktopFontSizes())
        for (const auto& arrival : arrivals) {
            const std::string name = std::to_string(points) + " pt, " + arrival.Name;
            SCOPED_TRACE(name);
            const DesktopFontSize font(points);
            NewWindow();
            arrival.Bring();
            Settle(*form);
            ASSERT_EQ(form->ChartPicture().Width(), 150);
            QScrollArea& surface = Surface(*form);
            const int view = surface.viewport()->width();
            const int boxesRight = form->ImageInformationGroup->geometry().right();
            const int pictures = std::max(form->ChartPictureBox->geometry().right(),
                                          form->PageIndexPictureBox->geometry().right());
            if (boxesRight < view || pictures >= view) {
                skipped << QString::fromStdString(name) +
                               (pictures >= view ? ": the chart is wider than the view"
                                                 : ": the boxes show whole beside the chart");
                form.reset();
                continue;
            }
            ++looked;
            QStringList faults = ControlsOutOfSight(*form);
            for (const QWidget* picture : {static_cast<QWidget*>(form->ChartPictureBox),
                                           static_cast<QWidget*>(form->PageIndexPictureBox)}) {
                const QRect at(picture->mapTo(surface.viewport(), QPoint(0, 0)), picture->size());
                if (at.left() < 0 || at.right() >= view)
                    faults << QString("%1 at %2,%3 %4x%5 outside the view %6x%7 across")
                                  .arg(DescribeControl(picture))
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(at.width())
                                  .arg(at.height())
                                  .arg(view)
                                  .arg(surface.viewport()->height());
            }
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            form.reset();
        }
    if (looked == 0)
        GTEST_SKIP() << skipped.join("; ").toStdString();
}

// A small chart shown from the view's left edge beside boxes that cannot show
// whole with it: the user tabs into the boxes, which scrolls the view across
// to the focused control. That is the user moving the view: after a dialog
// closed by OK and after the window is resized, the focused control stays in
// sight rather than the view jumping back to the chart.
TEST_F(PreviousChartState, AControlTabbedIntoStaysInSightAfterDialogs)
{
    NewWindow();
    NewChart(150, 100);
    Settle(*form);
    QScrollArea& surface = Surface(*form);
    QScrollBar* across = surface.horizontalScrollBar();
    if (form->ImageInformationGroup->geometry().right() < surface.viewport()->width() || across->value() != 0)
        GTEST_SKIP() << "the boxes show whole beside the chart";
    const auto inBoxes = [&](const QWidget* w) {
        for (const QWidget* group : {static_cast<QWidget*>(form->ImageInformationGroup),
                                     static_cast<QWidget*>(form->PictureInformationGroup),
                                     static_cast<QWidget*>(form->ChartInformationGroup)})
            if (w && group->isAncestorOf(w))
                return true;
        return false;
    };
    for (int presses = 0; presses < 80 && !(inBoxes(QApplication::focusWidget()) && across->value() > 0); ++presses) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : form.get(), Qt::Key_Tab);
    }
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(inBoxes(focused) && across->value() > 0) << "Tab never scrolled into the boxes";
    // The dialogs leave the view where the user moved it; a window made
    // narrower keeps the focused control's left edge in sight (a control
    // wider than what the view leaves beside the chart shows from there).
    const int moved = across->value();
    const auto inSight = [&](const char* after, bool resized) {
        const QRect at(focused->mapTo(surface.viewport(), QPoint(0, 0)), focused->size());
        const int view = surface.viewport()->width();
        EXPECT_TRUE(at.left() >= 0 && at.left() + std::min(at.width(), view / 4) <= view &&
                    (resized || across->value() == moved))
            << DescribeControl(focused).toStdString() << " at " << at.x() << " across, " << at.width()
            << " wide, in a view " << view << " wide scrolled from " << moved << " to " << across->value()
            << " after " << after;
    };
    dialogs.Printer(true);
    MenuCommand(*form, "File|Print Setup")->trigger();
    Settle(*form);
    inSight("Print Setup", false);
    dialogs.Modal([](QDialog& d) {
        for (QPushButton* button : d.findChildren<QPushButton*>())
            if (button->text().remove('&') == "OK") {
                Show(d);
                QTest::mouseClick(button, Qt::LeftButton);
            }
        return d.result();
    });
    MenuCommand(*form, "Settings|Default Settings")->trigger();
    Settle(*form);
    inSight("Default Settings", false);
    form->resize(form->width() - 30, form->height());
    Settle(*form);
    inSight("the window was made narrower", true);
}

// A converted chart made wider than the view with Change Chart Image Size,
// at each desktop font of the entry: the view scrolls across to the boxes
// beside it, and the key there shows its lines whole.
TEST_F(PreviousChartState, AChartMadeWiderThanTheViewKeepsTheKeysLinesWhole)
{
    for (const int points : DesktopFontSizes()) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        const DesktopFontSize font(points);
        NewWindow();
        OpenPhotograph(Photograph("converted.png", 640, 427), false, true);
        dialogs.Modal([](QDialog& d) {
            auto& size = dynamic_cast<TIncreaseSizeForm&>(d);
            size.WidthUpDown->setValue(2000);
            size.HeightUpDown->setValue(160);
            QTest::mouseClick(size.OKButton, Qt::LeftButton);
            return size.result();
        });
        MenuCommand(*form, "Edit|Change Chart Image Size")->trigger();
        Settle(*form);
        ASSERT_EQ(form->ChartPicture().Width(), 2000);
        QStringList faults = KeyLinesCutBesideRoom(*form);
        faults << ControlsOutOfSight(*form, ChartCame::ByAnEdit);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        form.reset();
    }
}

// A photograph converted with the conversion dialog's OK, at each desktop
// font of the entry: the window the program sized grows to show the key's
// lines whole, across and down, where the screen has room, scrolling neither
// them nor itself; in a maximised window the key takes the height below it.
// A small photograph makes a narrow chart beside a long key.
TEST_F(PreviousChartState, AConvertedChartGrowsTheWindowToItsKey)
{
    const QSize photographs[] = {{48, 32}, {640, 427}};
    for (const int points : DesktopFontSizes())
        for (const QSize photograph : photographs)
            for (const bool maximised : {false, true}) {
                SCOPED_TRACE(std::to_string(points) + " pt, a photograph of " + std::to_string(photograph.width()) +
                             "x" + std::to_string(photograph.height()) + (maximised ? ", maximised" : ""));
                const DesktopFontSize font(points);
                NewWindow();
                if (maximised)
                    ShowMaximised(*form);
                OpenPhotograph(Photograph("converted.png", photograph.width(), photograph.height()), false, true);
                // (The conversion makes a chart of the stitches its dialog proposes.)
                ASSERT_GT(form->ChartPicture().Width(), 1);
                QStringList faults = KeyLinesCutWhereTheScreenHasRoom(*form);
                faults << KeyLinesCutDownBesideRoom(*form, !maximised) << ScrollsWhereTheScreenHasRoom(*form)
                       << ControlsOutOfSight(*form);
                EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
                form.reset();
            }
}

// Dialogs that bring no new chart, each closed by its OK: Print Setup,
// Default Settings and Set Page Margins. The main window keeps the size it
// has, whether the program, the user or the desktop (maximised) gave it, at
// each desktop font of the entry. A chart whose key lacks width beside it in
// a window as wide as the screen grew the window by a scroll bar's height
// after each of them (the view had room for the bar already).
TEST_F(PreviousChartState, TheWindowKeepsItsSizeAfterDialogsThatBringNoNewChart)
{
    struct Row {
        QSize Chart;
        PreviousState State;
    };
    const Row rows[] = {
        {{400, 300}, {"at the program's size", 0, 0, QSize(), false}},
        {{200, 150}, {"at the program's size", 0, 0, QSize(), false}},
        {{400, 300}, {"sized by the user", 0, 0, QSize(900, 520), false}},
        {{400, 300}, {"maximised", 0, 0, QSize(), true}},
    };
    const auto size = [](QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); };
    for (const int points : DesktopFontSizes())
        for (const Row& row : rows) {
            // (Without a desktop no size comes from the user: one the test
            // gives is the program's.)
            if (row.State.UserSize.isValid() && !OnX11())
                continue;
            SCOPED_TRACE(std::to_string(points) + " pt, a chart of " + size(row.Chart) + ", " + row.State.Name);
            const DesktopFontSize font(points);
            NewWindow();
            NewChart(row.Chart.width(), row.Chart.height());
            LeaveIn(*form, row.State);
            const QSize kept = form->size();
            QStringList changed;
            const auto closedByOk = [&](const char* command) {
                MenuCommand(*form, command)->trigger();
                Settle(*form);
                if (form->size() != kept)
                    changed << QString("%1 (%2)").arg(command, QString::fromStdString(size(form->size())));
            };
            for (int time = 0; time < 2; ++time) {
                dialogs.Printer(true);
                closedByOk("File|Print Setup");
            }
            for (const char* command : {"Settings|Default Settings", "File|Set Page Margins"}) {
                dialogs.Modal([](QDialog& d) {
                    QPushButton* ok = nullptr;
                    for (QPushButton* button : d.findChildren<QPushButton*>())
                        if (button->text().remove('&') == "OK")
                            ok = button;
                    EXPECT_NE(ok, nullptr) << d.windowTitle().toStdString();
                    if (!ok)
                        return int(platform::mrCancel);
                    Show(d);
                    QTest::mouseClick(ok, Qt::LeftButton);
                    return d.result();
                });
                closedByOk(command);
            }
            EXPECT_TRUE(changed.isEmpty()) << "the window " << size(kept) << " changed its size after "
                                           << changed.join(", ").toStdString();
            form.reset();
        }
}

// "Back Stitch Creation over High Resolution Image" opens as large as its
// picture needs where the screen has room, in the desktop's font.
TEST_F(PreviousChartState, TheWindowOverTheHighResolutionPictureGrowsToItsPicture)
{
    const QStringList faults = FaultsOfWindowOverHighResolutionPicture([](TTransparencyForm& window, QStringList& faults) {
        const QSize picture(window.CompositePicture.Width() * window.ViewScale,
                            window.CompositePicture.Height() * window.ViewScale);
        const QWidget* view = window.CompositeView;
        const QRect framed = window.windowHandle()->frameGeometry();
        const QRect room = window.screen()->availableGeometry();
        const int rounding = window.devicePixelRatio() == std::floor(window.devicePixelRatio()) ? 1 : 4;
        const int lackingAcross = std::min(picture.width() - view->width(), room.width() - framed.width());
        const int lackingDown = std::min(picture.height() - view->height(), room.height() - framed.height());
        if (lackingAcross > rounding || lackingDown > rounding)
            faults << QString("the view %1x%2 shows the picture %3x%4 in part where the screen has room for %5x%6 "
                              "more")
                          .arg(view->width())
                          .arg(view->height())
                          .arg(picture.width())
                          .arg(picture.height())
                          .arg(room.width() - framed.width())
                          .arg(room.height() - framed.height());
        // Nor does it grow past its picture to the screen's width.
        if (view->width() > picture.width() + rounding && framed.width() >= room.width() - rounding)
            faults << QString("the view %1x%2 is wider than its picture %3x%4, the window %5x%6 as wide as the screen")
                          .arg(view->width())
                          .arg(view->height())
                          .arg(picture.width())
                          .arg(picture.height())
                          .arg(framed.width())
                          .arg(framed.height());
        // Beside it the palettes show their longest thread names whole,
        // where the screen has room for them.
        const int names = std::max(window.CurrentPallette->minimumSizeHint().width(),
                                   window.FullPallette->minimumSizeHint().width());
        const int namesCut = std::min(names - window.FullPallette->width(), room.width() - framed.width());
        if (namesCut > rounding)
            faults << QString("the palettes %1 px wide cut names that need %2 px where the screen has room for %3 "
                              "more")
                          .arg(window.FullPallette->width())
                          .arg(names)
                          .arg(room.width() - framed.width());
        // Nor does it ever take more than the screen, whatever steps of size
        // the desktop's scale gives it.
        if (window.width() > room.width() || window.height() > room.height())
            faults << QString("the window is %1x%2 on a screen with room for %3x%4")
                          .arg(window.width())
                          .arg(window.height())
                          .arg(room.width())
                          .arg(room.height());
        faults << TextsBelowDesktopFont(window);
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// "Back Stitch Creation over High Resolution Image" at each desktop font of
// the entry: the view over the picture gets the room its controls leave, the
// palettes no wider than the view (or than their longest names need) beside
// it, so that on a small screen the picture is the largest thing in the
// window; every control of the column stays within reach, scrolled or not.
TEST_F(PreviousChartState, TheHighResolutionPictureIsTheLargestThingInItsWindow)
{
    for (const int points : DesktopFontSizes()) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        const DesktopFontSize font(points);
        const QStringList faults =
            FaultsOfWindowOverHighResolutionPicture([](TTransparencyForm& window, QStringList& faults) {
                const QWidget* view = window.CompositeView;
                const QWidget* palettes = window.CurrentPallette->parentWidget();
                const auto* column = qobject_cast<QScrollArea*>(window.TransparencySlider->parentWidget()->parentWidget()->parentWidget());
                if (!column) {
                    faults << "the layer controls stand in no column of their own";
                    return;
                }
                const QSize picture(window.CompositePicture.Width() * window.ViewScale,
                                    window.CompositePicture.Height() * window.ViewScale);
                const int names = std::max(window.CurrentPallette->minimumSizeHint().width(),
                                           window.FullPallette->minimumSizeHint().width());
                // A view holding its whole picture leaves the rest to the palettes.
                const bool holds = view->width() >= picture.width() && view->height() >= picture.height();
                // The view gets the room first: palettes wider than their
                // captions and their designed width beside a view that lacks
                // room, unless the view stays wider than they and a third of
                // the window.
                const int least = std::max(palettes->layout()->minimumSize().width(), 185);
                if (!holds && palettes->width() > least + 1 &&
                    (palettes->width() > view->width() || view->width() < window.width() / 3))
                    faults << QString("the palettes %1 px wide, %2 px more than their captions need, beside a "
                                      "view %3x%4 over a picture %5x%6")
                                  .arg(palettes->width())
                                  .arg(palettes->width() - least)
                                  .arg(view->width())
                                  .arg(view->height())
                                  .arg(picture.width())
                                  .arg(picture.height());
                for (const PaletteList* list : {window.CurrentPallette, window.FullPallette})
                    if (list->horizontalScrollBar()->maximum() > 0)
                        faults << QString("%1 scrolls sideways by %2 px").arg(DescribeControl(list)).arg(
                                      list->horizontalScrollBar()->maximum());
                if (!holds && palettes->width() > view->width())
                    faults << QString("the palettes %1 px wide beside a view %2 px wide over a picture %3x%4")
                                  .arg(palettes->width())
                                  .arg(view->width())
                                  .arg(picture.width())
                                  .arg(picture.height());
                if (!holds && column->width() > view->width())
                    faults << QString("the control column %1 px wide beside a view %2 px wide")
                                  .arg(column->width())
                                  .arg(view->width());
                if (window.CurrentPallette->width() > std::max(names, 185))
                    faults << QString("the palettes %1 px wide where their names need %2 px")
                                  .arg(window.CurrentPallette->width())
                                  .arg(names);
                // Each control of the column inside it, across, and within
                // reach of its scroll bar, down.
                const QWidget* content = column->widget();
                for (QWidget* w : content->findChildren<QWidget*>()) {
                    if (!w->isVisibleTo(content))
                        continue;
                    const QRect at(w->mapTo(content, QPoint(0, 0)), w->size());
                    const QRect reach(0, 0, column->viewport()->width(),
                                      column->viewport()->height() + column->verticalScrollBar()->maximum());
                    if (!reach.contains(at))
                        faults << QString("%1 at %2,%3 %4x%5 out of reach of a column %6x%7")
                                      .arg(DescribeControl(w))
                                      .arg(at.x())
                                      .arg(at.y())
                                      .arg(at.width())
                                      .arg(at.height())
                                      .arg(reach.width())
                                      .arg(reach.height());
                }
                for (QWidget* w : {static_cast<QWidget*>(window.OKButton), static_cast<QWidget*>(window.CancelButton),
                                   static_cast<QWidget*>(window.CurrentPallette), static_cast<QWidget*>(window.FullPallette)})
                    if (!window.rect().contains(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())))
                        faults << DescribeControl(w) + " outside the window";
                faults << TextsBelowDesktopFont(window);
            });
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// "Back Stitch Creation over High Resolution Image" at each desktop font of
// the entry: the pointer resting on the control with the window's longest
// hint shows that hint whole in the status bar, beside the read-outs or on a
// row of its own below them where a small screen leaves no room beside them
// (the hint is gone once the pointer moves to the bar, so its tip could not
// be read). The column of layer controls scrolls only where the screen has
// no more height to give the window.
TEST_F(PreviousChartState, TheHighResolutionPictureWindowShowsItsHintsWhole)
{
    for (const int points : DesktopFontSizes()) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        const DesktopFontSize font(points);
        const QStringList faults =
            FaultsOfWindowOverHighResolutionPicture([](TTransparencyForm& window, QStringList& faults) {
                QWidget* longest = nullptr;
                for (QWidget* w : window.findChildren<QWidget*>())
                    if (w->isVisible() && !w->visibleRegion().isEmpty() && !w->statusTip().isEmpty() &&
                        (!longest || w->statusTip().size() > longest->statusTip().size()))
                        longest = w;
                if (!longest) {
                    faults << "no control of the window shows a hint";
                    return;
                }
                const QString hint = " " + longest->statusTip();
                // (From the window's corner: the pointer enters the control.)
                QTest::mouseMove(&window, QPoint(1, 1));
                QTest::mouseMove(longest, longest->visibleRegion().boundingRect().center());
                QCoreApplication::processEvents();
                // (The offscreen platform moves no pointer into a control: the
                // hint arrives there as Qt sends it to a control the pointer enters.)
                if (QGuiApplication::platformName() == "offscreen") {
                    QStatusTipEvent entered(longest->statusTip());
                    QApplication::sendEvent(longest, &entered);
                }
                // (A hang guard: the wait ends when the hint shows.)
                if (!QTest::qWaitFor([&] { return window.StatusBar->Text(3) == hint; }, 120000)) {
                    faults << QString("resting on %1 shows \"%2\", not its hint").arg(DescribeControl(longest),
                                                                                      window.StatusBar->Text(3));
                    return;
                }
                const auto* panel = window.StatusBar->findChildren<QLabel*>().last();
                if (panel->text() != hint)
                    faults << QString("the hint \"%1\" shows as \"%2\" in a panel %3 px wide")
                                  .arg(hint, panel->text())
                                  .arg(panel->width());
                if (!window.rect().contains(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size())))
                    faults << QString("the hint panel at %1,%2 %3x%4 stands outside the window %5x%6")
                                  .arg(panel->mapTo(&window, QPoint(0, 0)).x())
                                  .arg(panel->mapTo(&window, QPoint(0, 0)).y())
                                  .arg(panel->width())
                                  .arg(panel->height())
                                  .arg(window.width())
                                  .arg(window.height());
                const auto* column = qobject_cast<QScrollArea*>(
                    window.TransparencySlider->parentWidget()->parentWidget()->parentWidget());
                const QRect framed = window.windowHandle()->frameGeometry();
                const QRect room = window.screen()->availableGeometry();
                const int rounding =
                    window.devicePixelRatio() == std::floor(window.devicePixelRatio()) ? 1 : 4;
                if (column && column->verticalScrollBar()->maximum() > 0 &&
                    framed.height() < room.height() - rounding)
                    faults << QString("the control column scrolls by %1 px in a window %2 px high where the "
                                      "screen has room for %3")
                                  .arg(column->verticalScrollBar()->maximum())
                                  .arg(framed.height())
                                  .arg(room.height());
            });
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// The chart scale a conversion left, a third of ten, shows in its field in
// a form that fits it and reads as the same scale, at each desktop font of
// the entry; the window keeps the scale itself exact, so that OK without a
// change leaves the chart's scale as it was.
TEST_F(PreviousChartState, TheHighResolutionPictureWindowShowsItsChartScaleWhole)
{
    const double third = 10.0 / 3;
    for (const int points : DesktopFontSizes()) {
        SCOPED_TRACE(std::to_string(points) + " pt");
        const DesktopFontSize font(points);
        const QStringList faults = FaultsOfWindowOverHighResolutionPicture(
            [third](TTransparencyForm& window, QStringList& faults) {
                const QLineEdit* field = window.ChartScaleEdit;
                const QString shown = field->text();
                const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
                // (A line edit keeps 2 px either side of its text inside its frame.)
                const int room = field->contentsRect().marginsRemoved(field->textMargins()).width() - 2 * frame - 4;
                if (field->fontMetrics().horizontalAdvance(shown) > room)
                    faults << QString("the chart scale \"%1\" needs %2 px in a field with room for %3")
                                  .arg(shown)
                                  .arg(field->fontMetrics().horizontalAdvance(shown))
                                  .arg(room);
                bool read = false;
                if (std::abs(shown.toDouble(&read) - third) > 0.00005 || !read)
                    faults << QString("the chart scale %1 shows as \"%2\"").arg(third, 0, 'g', 15).arg(shown);
                if (window.ChartScale != third)
                    faults << QString("the window's chart scale is %1").arg(window.ChartScale, 0, 'g', 17);
            },
            third);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        EXPECT_EQ(form->OriginalImage.ScaleFactor, third);
    }
}

// The scroll bars of "Back Stitch Creation over High Resolution Image" show
// only where the picture is larger than the view, range over what the view
// leaves out, page by what it shows, and a click in a bar's track moves the
// picture by that page.
TEST_F(PreviousChartState, TheHighResolutionPictureScrollsByWhatTheViewShows)
{
    const QStringList faults = FaultsOfWindowOverHighResolutionPicture([](TTransparencyForm& window, QStringList& faults) {
        const QSize picture(window.CompositePicture.Width(), window.CompositePicture.Height());
        QWidget* view = window.CompositeView;
        // Larger than the picture, then smaller than it.
        window.resize(window.size() + picture - view->size() + QSize(150, 150));
        Settle(window);
        // (A screen smaller than that keeps the window smaller.)
        const bool holds = view->width() >= picture.width() && view->height() >= picture.height();
        if (holds && (window.HorizontalScrollBar->isVisible() || window.VerticalScrollBar->isVisible()))
            faults << QString("scroll bars show over a view %1x%2 that holds the picture %3x%4")
                          .arg(view->width())
                          .arg(view->height())
                          .arg(picture.width())
                          .arg(picture.height());
        window.resize(window.size() - view->size() + picture / 2);
        Settle(window);
        for (QScrollBar* bar : {window.HorizontalScrollBar, window.VerticalScrollBar}) {
            const bool across = bar == window.HorizontalScrollBar;
            const int shown = across ? view->width() : view->height();
            const int whole = across ? picture.width() : picture.height();
            if (!bar->isVisible() || bar->maximum() != whole - shown || bar->pageStep() != shown) {
                faults << QString("the %1 bar (%2, range %3, page %4) over a view showing %5 of %6 px")
                              .arg(across ? "across" : "down", bar->isVisible() ? "shown" : "hidden")
                              .arg(bar->maximum())
                              .arg(bar->pageStep())
                              .arg(shown)
                              .arg(whole);
                continue;
            }
            const int before = across ? window.ScrollX : window.ScrollY;
            const int thickness = across ? bar->height() : bar->width();
            // Just before the arrow button at the bar's far end.
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              across ? QPoint(bar->width() - thickness - 3, thickness / 2)
                                     : QPoint(thickness / 2, bar->height() - thickness - 3));
            Settle(window);
            const int moved = (across ? window.ScrollX : window.ScrollY) - before;
            if (moved != std::min(shown, whole - shown))
                faults << QString("a click in the %1 bar's track moved the picture %2 px, a page being %3 px")
                              .arg(across ? "across" : "down")
                              .arg(moved)
                              .arg(shown);
        }
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

}   // namespace test_PreviousChartState
