// Hand-placed forms make room for their captions when shown: a caption grows
// to its text, pushes what it would cover, its group and the window grow, and
// no window opens larger than the screen.
#include "platform/FitToText.h"
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A small form placed for a narrow font: a caption with an edit beside it, a
// check box below both, and a group box holding a radio button.
struct SmallForm {
    QDialog window;
    QLabel* caption = new QLabel("Number of colour space divisions", &window);
    QLineEdit* edit = new QLineEdit("11", &window);
    QCheckBox* check = new QCheckBox("Fill Outside Selected Area", &window);
    QGroupBox* group = new QGroupBox(" Dithering Technique to Use ", &window);
    QRadioButton* radio = new QRadioButton("Hue/Sat/Brightness Deviation Weighting", group);

    SmallForm()
    {
        window.resize(160, 120);
        caption->setGeometry(8, 10, 60, 13);
        edit->setGeometry(70, 6, 40, 22);
        check->setGeometry(8, 34, 60, 20);
        group->setGeometry(8, 60, 100, 50);
        radio->setGeometry(8, 20, 80, 20);
    }
};

}   // namespace

TEST(FitToText, CaptionsGrowAndPushTheirNeighbours)
{
    SmallForm form;
    form.window.show();
    for (QWidget* w : std::initializer_list<QWidget*>{form.caption, form.check, form.radio})
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->metaObject()->className();
    EXPECT_EQ(form.caption->pos(), QPoint(8, 10));   // positions stay where nothing pushes
    EXPECT_EQ(form.check->pos(), QPoint(8, 34));
    EXPECT_GT(form.edit->x(), form.caption->geometry().right());
    EXPECT_EQ(form.edit->y(), 6);
    EXPECT_TRUE(form.group->rect().contains(form.radio->geometry()));
    EXPECT_GE(form.group->width(), form.group->minimumSizeHint().width());
    for (QWidget* w : form.window.findChildren<QWidget*>())
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->metaObject()->className();
}

TEST(FitToText, ACaptionChangedAfterShowingMakesRoomToo)
{
    // The window has room to spare; it keeps its size as the caption grows.
    SmallForm form;
    form.window.show();
    form.window.resize(form.window.width() + 300, form.window.height());
    const QSize given = form.window.size();
    const int editLeft = form.edit->x();
    form.caption->setText("Number of colour space divisions, and more besides");
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    EXPECT_GE(form.caption->width(), form.caption->sizeHint().width());
    EXPECT_GT(form.edit->x(), editLeft);
    EXPECT_GT(form.edit->x(), form.caption->geometry().right());
    EXPECT_EQ(form.window.size(), given);

    // A form shown again after its caption changed while it was hidden.
    form.window.hide();
    form.check->setText("Fill Outside Selected Area, and the border too");
    form.window.show();
    EXPECT_GE(form.check->width(), form.check->sizeHint().width());
    EXPECT_TRUE(form.window.rect().contains(form.check->geometry()));
}

TEST(FitToText, WindowsOpenWithinTheScreenAndMaximisedOnesLarge)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QDialog wide;
    auto* label = new QLabel(QString(400, 'W'), &wide);
    label->move(8, 8);
    wide.show();
    EXPECT_LE(wide.width(), screen.width());

    // Where no desktop maximises it, a window meant to open maximised is still large.
    QDialog preview;
    auto* layout = new QVBoxLayout(&preview);
    layout->addWidget(new QWidget(&preview));
    preview.setWindowState(Qt::WindowMaximized);
    preview.show();
    EXPECT_GE(preview.width(), screen.width() * 3 / 4);
    EXPECT_GE(preview.height(), screen.height() * 3 / 4);
}

namespace {

// A dialog that, like the merge and conversion dialogs, widens itself for its
// pictures as it shows, after it was placed.
class WidensAsItShows : public QDialog {
protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        resize(QGuiApplication::primaryScreen()->availableGeometry().width() - 20, height());
    }
};

}   // namespace

TEST(FitToText, EveryPlaceAndSizeTheProgramGivesAWindowKeepsItOnTheScreen)
{
    // Every road by which the program places or sizes a window, shown near
    // the screen's right and bottom edges; a desktop that leaves windows where
    // the program puts them shows each as the program left it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint nearCorner = area.bottomRight() - QPoint(150, 150);
    const QSize large = area.size() / 2;
    struct Road {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Make;
        std::function<void(QDialog&)> Run;
    };
    const auto plain = [] { return std::make_unique<QDialog>(); };
    const Road roads[] = {
        {"widened after it showed", plain,
         [&](QDialog& w) {
             w.show();
             w.resize(large);
         }},
        {"placed then widened before it showed", plain,
         [&](QDialog& w) {
             w.resize(large);
             w.show();
         }},
        {"moved past the edge", plain,
         [&](QDialog& w) {
             w.show();
             w.move(area.bottomRight());
         }},
        {"given a place and size at once", plain,
         [&](QDialog& w) {
             w.show();
             w.setGeometry(QRect(nearCorner, large));
         }},
        {"widened as it showed", [] { return std::make_unique<WidensAsItShows>(); }, [](QDialog& w) { w.show(); }},
        {"centred over its owner, then widened as it showed", [] { return std::make_unique<WidensAsItShows>(); },
         [&](QDialog& w) {
             // The toolkit places a dialog the program has not placed over
             // its owner, or the screen's middle, as it shows.
             w.setAttribute(Qt::WA_Moved, false);
             w.show();
         }},
    };
    for (const Road& road : roads) {
        const std::unique_ptr<QDialog> window = road.Make();
        window->resize(100, 80);
        window->move(nearCorner);
        road.Run(*window);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << road.Name << ": the window at " << window->x() << "," << window->y() << " of " << window->width() << "x"
            << window->height();
    }
}

TEST(FitToText, AWindowSizedPastTheScreenAfterShowingComesBackInside)
{
    // A window's own code sizes it past the screen after it has shown (its
    // frame not yet known when it reckoned): it keeps within the available area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog window;
    auto* ok = new QPushButton("OK", &window);
    ok->setGeometry(8, 8, 80, 28);
    window.show();
    QCoreApplication::processEvents();
    window.resize(area.width() + 40, area.height() + 60);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in " << area.width() << "x"
        << area.height();
}

TEST(FitToText, AWindowOfFixedSizeTheScreenCannotHoldScrollsToEveryControl)
{
    // Hand-placed at fixed positions for a window of fixed size, higher and
    // wider than the screen: its last row of buttons lies past the screen's
    // edge until the window scrolls to it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog window;
    window.setFixedSize(area.width() + 100, area.height() + 200);
    auto* title = new QLabel("What Would you like to do?", &window);
    title->move(8, 8);
    auto* help = new QPushButton("Help", &window);
    help->setGeometry(8, window.height() - 36, 80, 28);
    auto* cancel = new QPushButton("Cancel", &window);
    cancel->setGeometry(window.width() - 88, window.height() - 36, 80, 28);
    auto* hidden = new QPushButton("Paste an Image", &window);
    hidden->hide();
    window.show();
    QCoreApplication::processEvents();

    EXPECT_TRUE(area.contains(window.frameGeometry()));
    auto* page = window.findChild<QScrollArea*>();
    ASSERT_NE(page, nullptr) << "the window does not scroll";
    EXPECT_TRUE(hidden->isHidden());
    for (QWidget* control : std::initializer_list<QWidget*>{title, help, cancel}) {
        ASSERT_TRUE(page->isAncestorOf(control));
        EXPECT_TRUE(control->isVisible());
        page->ensureWidgetVisible(control, 0, 0);
        const QRect shown(control->mapTo(page->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(page->viewport()->rect().contains(shown))
            << control->metaObject()->className() << " at " << shown.x() << "," << shown.y() << " in a view of "
            << page->viewport()->width() << "x" << page->viewport()->height();
    }
}

TEST(FitToText, AWindowOfFixedSizeTooWideForTheScreenScrollsOnlySideways)
{
    // Wider than the screen, low enough for it: the page scrolls sideways
    // only, its scroll bar along the bottom below the last row, also when
    // the window is fitted again with the scroll bar shown (as the desktop's
    // frame becomes known).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog window;
    window.setFixedSize(area.width() + 60, 120);
    auto* ok = new QPushButton("OK", &window);
    ok->setGeometry(window.width() - 88, 84, 80, 28);
    window.show();
    QCoreApplication::processEvents();
    platform::GrowWindowToContent(&window);
    QCoreApplication::processEvents();
    auto* page = window.findChild<QScrollArea*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->horizontalScrollBar()->isVisible());
    EXPECT_EQ(page->verticalScrollBar()->maximum(), 0) << "in a window of " << window.width() << "x" << window.height();
}

namespace {

// The places and sizes the platform answers a window's requests with, in
// the order it answers them (the window itself holds the last request). The
// platform answers each request with the window's new size and place, then
// shows it there.
class AnsweredPlaces : public QObject {
public:
    explicit AnsweredPlaces(QWindow& window) : at_(window.geometry()) { window.installEventFilter(this); }
    QList<QRect> Places;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            at_.moveTopLeft(static_cast<QMoveEvent*>(event)->pos());
        else if (event->type() == QEvent::Resize)
            at_.setSize(static_cast<QResizeEvent*>(event)->size());
        else if (event->type() == QEvent::Expose)
            Places << at_;
        return false;
    }

private:
    QRect at_;
};

}   // namespace

TEST(FitToText, AWindowGrownOrCentredAsksOnlyForPlacesInsideTheScreen)
{
    // The desktop answers each request for a window's place and size, and a
    // busy one may answer them in another order and leave the window at the
    // one it answered last: as the program grows a window to its content, or
    // centres a grown dialog over its owner, every place and size it asks
    // for keeps the window inside the available area, not only the last.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Road {
        const char* Name;
        bool Owned;          // a dialog over an owner at the area's right edge, else a window near its corner
        QPoint ControlAt;    // where its control stands once the content grows
    };
    const Road roads[] = {
        {"a window near the screen's corner grown to its content", false, QPoint(300, 250)},
        {"a dialog centred over its owner at the screen's edge, grown to its content", true, QPoint(200, 8)},
    };
    for (const Road& road : roads) {
        QWidget owner;
        owner.setGeometry(QRect(QPoint(area.right() - 399, area.center().y() - 150), QSize(400, 300)));
        if (road.Owned)
            owner.show();
        QDialog window(road.Owned ? &owner : nullptr);
        auto* control = new QPushButton("OK", &window);
        control->setGeometry(8, 8, 80, 28);
        if (!road.Owned) {
            window.resize(100, 80);
            window.move(area.bottomRight() - QPoint(150, 150));
        }
        window.show();
        QCoreApplication::processEvents();
        // Each place and size the platform answers with, in the order it answers.
        ASSERT_NE(window.windowHandle(), nullptr);
        const AnsweredPlaces answered(*window.windowHandle());
        control->move(road.ControlAt);
        platform::GrowWindowToContent(&window);
        QCoreApplication::processEvents();
        EXPECT_GE(window.width(), road.ControlAt.x() + control->width()) << road.Name;
        for (const QRect& at : answered.Places)
            EXPECT_TRUE(area.contains(at)) << road.Name << ": asked for " << at.width() << "x" << at.height() << " at "
                                           << at.x() << "," << at.y() << " in " << area.width() << "x"
                                           << area.height();
        if (road.Owned) {
            // Centred over its owner as far as the area lets it (to the
            // pixel a middle between pixels is rounded to).
            const QRect placed = window.frameGeometry();
            QRect centred(QPoint(0, 0), placed.size());
            centred.moveCenter(owner.frameGeometry().center());
            EXPECT_NEAR(placed.left(), std::min(centred.left(), area.right() + 1 - placed.width()), 1) << road.Name;
            EXPECT_NEAR(placed.top(), std::min(centred.top(), area.bottom() + 1 - placed.height()), 1) << road.Name;
        }
    }
}

TEST(FitToText, ADialogCentredOverItsOwnerFollowsItAsTheProgramPlacesTheOwner)
{
    // The start window opens centred over the main window as that first
    // shows; the program then moves and sizes the main window (its frame
    // kept on the screen, fitted to the frame the desktop tells late): the
    // dialog, where the user has not moved it, stands over its middle still.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(QRect(area.topLeft() + QPoint(20, 20), QSize(400, 300)));
    owner.show();
    QDialog dialog(&owner);
    dialog.resize(160, 100);
    dialog.show();
    QCoreApplication::processEvents();
    const auto offCentre = [&] { return dialog.frameGeometry().center() - owner.frameGeometry().center(); };
    ASSERT_LE(offCentre().manhattanLength(), 2);
    owner.setGeometry(QRect(area.topLeft() + QPoint(60, 40), QSize(480, 360)));
    QCoreApplication::processEvents();
    EXPECT_LE(offCentre().manhattanLength(), 2) << offCentre().x() << "," << offCentre().y();
}
