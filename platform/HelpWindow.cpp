#include "platform/HelpWindow.h"

#include "platform/InputFile.h"
#include "platform/Shell.h"
#include "platform/FitToText.h"
#include "platform/ScreenRoom.h"
#include "platform/WindowPlacement.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <xcb/xcb.h>

namespace platform {

namespace {

// A help page is a small file; more than this is no page of ours.
constexpr qint64 LargestHelpPage = 4 << 20;

// Reads the pages (and their pictures) as the program reads every file:
// regular files only, never more than a page holds. The anchor a help
// command asked for stays at the top of the view while the window takes its
// size (a desktop may size it after it shows, a tiling one to its tile,
// which lays the page out anew), until the user scrolls, finds or goes to
// another page.
class HelpPageView : public QTextBrowser {
public:
    explicit HelpPageView(QWidget* parent) : QTextBrowser(parent)
    {
        connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { anchor_.clear(); });
    }

    // Goes to the page at its anchor, and keeps the anchor in view.
    void Go(const QUrl& page)
    {
        if (page == source())
            scrollToAnchor(page.fragment());   // the user may have scrolled away since
        else
            setSource(page);
        anchor_ = page.fragment();
    }
    // The user moved away from the anchor asked for.
    void LetAnchorGo() { anchor_.clear(); }
    // Back or Forward: a page gone back to at its anchor shows that anchor's
    // section, as going to it did. (The view would otherwise show the link
    // last followed in the page, where it left the text cursor.)
    void GoThroughHistory(bool forward)
    {
        anchor_.clear();
        if (forward)
            QTextBrowser::forward();
        else
            QTextBrowser::backward();
        if (const QString anchor = source().fragment(); !anchor.isEmpty()) {
            scrollToAnchor(anchor);
            anchor_ = anchor;
        }
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = source().resolved(name);
        if (!url.isLocalFile())
            return {};
        InputFile file(url.toLocalFile());
        const auto data = file.ReadAll(LargestHelpPage);
        if (!data)
            return {};
        if (type == QTextDocument::HtmlResource)
            return QString::fromUtf8(*data);
        return *data;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTextBrowser::resizeEvent(event);
        if (!anchor_.isEmpty())
            scrollToAnchor(anchor_);
    }

private:
    QString anchor_;
};

const char* const AsksTheUserProperty = "AsksTheUser";

// A message box, a one-line question or a dialog that only asks: small,
// centred, and waited on.
bool AsksTheUser(const QWidget* window)
{
    return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QInputDialog*>(window) ||
           (window && window->property(AsksTheUserProperty).toBool());
}

// Tells the desktop which window the help stands over (WM_TRANSIENT_FOR),
// `over` or none. The toolkit names the window the help belongs to, which a
// desktop keeps it above whatever is raised; named another, the desktop
// stacks the help and that window as the user raises them, while the help
// still takes the input a modal dialog of its own leaves it.
void TellDesktopItStandsOver(QWidget* help, const QWidget* over)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (placement::Headless() || !x11 || !x11->connection() || !help->internalWinId())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto window = xcb_window_t(help->internalWinId());
    if (over && over->internalWinId()) {
        const auto owner = xcb_window_t(over->internalWinId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                            1, &owner);
    } else {
        xcb_delete_property(connection, window, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(connection);
}

QPointer<HelpWindow>& helpWindowInUse()
{
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow::HelpWindow(QWidget* owner) : QDialog(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Every window's showing and hiding passes here: the help goes with the
    // modal dialogs that open and close while it is open.
    qApp->installEventFilter(this);
    setWindowTitle(QStringLiteral("Help"));
    BackButton = new QPushButton(QStringLiteral("&Back"), this);
    ForwardButton = new QPushButton(QStringLiteral("&Forward"), this);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd:"), this);
    FindBox = new QLineEdit(this);
    findLabel->setBuddy(FindBox);
    FindNextButton = new QPushButton(QStringLiteral("Ne&xt"), this);
    FindPreviousButton = new QPushButton(QStringLiteral("&Previous"), this);
    FindResult = new QLabel(this);
    OpenInBrowserButton = new QPushButton(QStringLiteral("Open in &Web Browser"), this);
    OpenInBrowserButton->setToolTip(QStringLiteral("Opens this page in the desktop's web browser."));
    PageView = new HelpPageView(this);
    PageView->setOpenLinks(false);
    for (QPushButton* button : {BackButton, ForwardButton, FindNextButton, FindPreviousButton, OpenInBrowserButton})
        button->setAutoDefault(false);

    // Back and Forward, then the search; a window too narrow for both in
    // one row (a large font on a small screen) puts the search below them.
    auto* bar = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* history = new QHBoxLayout;
    history->addWidget(BackButton);
    history->addWidget(ForwardButton);
    history->addStretch();
    auto* find = new QHBoxLayout;
    find->addWidget(findLabel);
    find->addWidget(FindBox, 1);
    find->addWidget(FindNextButton);
    find->addWidget(FindPreviousButton);
    find->addWidget(FindResult);
    find->addStretch();
    bar->addLayout(history);
    auto* apart = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    bar->addItem(apart);
    bar->addLayout(find, 1);
    // The browser's button stands below the page, as a dialog's buttons do:
    // the row above keeps to what a window narrowed by a large font holds.
    auto* below = new QHBoxLayout;
    below->addStretch();
    below->addWidget(OpenInBrowserButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(PageView, 1);
    layout->addLayout(below);

    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    connect(PageView, &QTextBrowser::backwardAvailable, BackButton, &QWidget::setEnabled);
    connect(PageView, &QTextBrowser::forwardAvailable, ForwardButton, &QWidget::setEnabled);
    connect(BackButton, &QPushButton::clicked, this, [this] { GoThroughHistory(false); });
    connect(ForwardButton, &QPushButton::clicked, this, [this] { GoThroughHistory(true); });
    connect(PageView, &QTextBrowser::anchorClicked, this, &HelpWindow::LinkClicked);
    connect(PageView, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = PageView->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
        FindResult->clear();
    });
    connect(FindBox, &QLineEdit::returnPressed, this, [this] { FindText(false); });
    connect(FindBox, &QLineEdit::textChanged, FindResult, &QLabel::clear);
    connect(FindNextButton, &QPushButton::clicked, this, [this] { FindText(false); });
    connect(FindPreviousButton, &QPushButton::clicked, this, [this] { FindText(true); });
    connect(OpenInBrowserButton, &QPushButton::clicked, this, &HelpWindow::OpenInBrowserClick);

    const auto key = [this](const QKeySequence& keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    key(QKeySequence::Back, [this] { GoThroughHistory(false); });
    key(QKeySequence::Forward, [this] { GoThroughHistory(true); });
    key(QKeySequence::Find, [this] {
        FindBox->setFocus(Qt::ShortcutFocusReason);
        FindBox->selectAll();
    });
    key(QKeySequence::FindNext, [this] { FindText(false); });
    key(QKeySequence::FindPrevious, [this] { FindText(true); });

    // The words typed and the answer keep their room as the window narrows.
    FindBox->setMinimumWidth(FindBox->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16);
    FindResult->setMinimumWidth(FindResult->fontMetrics().horizontalAdvance(QStringLiteral("Not found")) + 4);
    // About 100 characters of the page's text wide and 40 lines high, and
    // never narrower than its buttons, where the screen has room.
    const QFontMetrics metrics(PageView->font());
    const QSize room = RoomForWindow(this);
    if (minimumSizeHint().width() > room.width()) {
        bar->setDirection(QBoxLayout::TopToBottom);
        apart->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        bar->invalidate();
    }
    const int wide = std::max(metrics.horizontalAdvance(QLatin1Char('x')) * 100, minimumSizeHint().width());
    resize(std::min(wide, room.width() * 9 / 10), std::min(metrics.lineSpacing() * 42, room.height() * 9 / 10));
}

bool HelpWindow::Show(const QUrl& page)
{
    if (!page.isLocalFile() || KindOfPath(page.toLocalFile()) != PathKind::RegularFile)
        return false;
    // The help window belongs to the window the help was asked from: a modal
    // dialog waiting (so that it takes the user's input meanwhile), else the
    // window the user works in.
    QPointer<HelpWindow>& window = helpWindowInUse();
    QWidget* owner = OwnerOfNewDialog();
    if (window && owner && (owner == window || window->isAncestorOf(owner)))
        owner = window->parentWidget();
    // Asked from a question the program waits on, the help goes with it (the
    // question blocks every other window) where it stands, but never over
    // it: the question keeps the input and stays in sight, the help beside
    // it where the screen leaves the room, else behind it.
    const bool question = owner && owner->isModal() && AsksTheUser(owner);
    if (!window)
        window = new HelpWindow(owner);
    else if (window->parentWidget() != owner)
        window->HandTo(owner, question);
    window->Go(page);
    if (question) {
        if (!window->isVisible()) {
            window->KeepInputWith(owner);
            window->ShowWithoutInput();
        }
        window->WatchItStaysInSight();
        return true;
    }
    // (Brought to the front, it stays there until the user turns to the dialog.)
    if (window->watch_)
        window->watch_->stop();
    // A window shown anew is placed, raised and activated as every dialog
    // is; one already shown is brought to the front.
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    } else {
        window->show();
    }
    return true;
}

HelpWindow* HelpWindow::Current() { return helpWindowInUse(); }

void HelpWindow::HandTo(QWidget* owner, bool keepPlace)
{
    if (owner == parentWidget())
        return;
    const bool shown = isVisible();
    // (Where its content stands: the window made anew knows no frame yet.)
    const QRect at = geometry();
    const std::optional<QPoint> frameAt =
        keepPlace && shown && FrameKnown(this) ? std::optional<QPoint>(frameGeometry().topLeft()) : std::nullopt;
    if (QWidget* former = parentWidget())
        formerOwners_.push_back(former);
    // (A window's owner changes only as it is hidden: it shows again at once.
    // Shown, it is told to the desktop as the window it stands over.)
    setParent(owner, windowFlags());
    behindDialog_ = false;
    if (keepPlace) {
        setGeometry(at);
        WindowPlacement::Of(this).KeepPlaceAtNextShowing();
    }
    if (shown) {
        // Shown again, it leaves the input with the dialog it goes with, or
        // the window the user is in: a desktop gives it to a window mapped
        // anew (one gives it all the same, and it is handed back as the help
        // takes it).
        KeepInputWith(owner->isModal() ? owner : QApplication::activeWindow());
        ShowWithoutInput();
    }
    if (frameAt)
        StayWhereItsFrameStood(*frameAt);
}

void HelpWindow::KeepInputWith(QWidget* active)
{
    keepInput_ = active && active != this ? active : nullptr;
    // A desktop gives a window it maps the input in its own time, later on a
    // busy machine: the input is handed back until the help has been on the
    // screen two seconds, however long the desktop took to show it (twenty
    // at most). One watch, counting anew at each showing: the count of an
    // earlier showing never lets go of the input early.
    keepInputTicks_ = 400;
    keepInputShownTicks_ = 0;
    if (!keepInputWatch_) {
        keepInputWatch_ = new QTimer(this);
        keepInputWatch_->setInterval(50);
        connect(keepInputWatch_, &QTimer::timeout, this, [this] {
            if (isVisible() && windowHandle() && windowHandle()->isExposed())
                ++keepInputShownTicks_;
            if (!keepInput_ || --keepInputTicks_ < 0 || keepInputShownTicks_ >= 40) {
                keepInput_ = nullptr;
                keepInputWatch_->stop();
            }
        });
    }
    keepInputWatch_->start();
}

void HelpWindow::ShowWithoutInput()
{
    const bool quiet = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

void HelpWindow::StayWhereItsFrameStood(QPoint frameAt)
{
    // A desktop may place a window shown anew with its frame where its
    // content stood (i3: a title bar lower each time) or nudge it aside
    // (metacity): once the desktop has shown it again, it goes back where
    // its frame stood, where that is on the screen. Until the desktop shows
    // it, its frame is the one it had before (a busy desktop may take a
    // while): a frame that stood where it belongs then tells nothing.
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    auto* look = new QTimer(this);
    look->setInterval(20);
    // Ticks left, moves asked for, ticks it stood where it belongs.
    auto state = std::make_shared<std::array<int, 3>>(std::array<int, 3>{250, 0, 0});
    connect(look, &QTimer::timeout, this, [this, look, state, frameAt, area] {
        auto& [left, moves, settled] = *state;
        // (Once it stood aside for a dialog, it stays beside it.)
        if (--left < 0 || moves > 3 || settled > 5 || !isVisible() || placeBeforeAside_) {
            look->deleteLater();
            return;
        }
        if (!FrameKnown(this) || AwaitsDesktopPlace(this) || !windowHandle() || !windowHandle()->isExposed())
            return;
        const QPoint off = frameGeometry().topLeft() - frameAt;
        if (off.isNull() || !area.contains(QRect(frameAt, frameGeometry().size()))) {
            ++settled;
            return;
        }
        settled = 0;
        ++moves;
        setGeometry(geometry().translated(-off));
    });
    look->start();
}

void HelpWindow::HandBack(QWidget* leaving)
{
    QWidget* owner = nullptr;
    while (!owner && !formerOwners_.empty()) {
        QWidget* former = formerOwners_.back();
        formerOwners_.pop_back();
        if (former && former != leaving && former->isVisible() && !leaving->isAncestorOf(former))
            owner = former;
    }
    if (!owner)
        owner = OwnerOfNewDialog();
    if (!owner || owner == leaving || owner == this || leaving->isAncestorOf(owner) || isAncestorOf(owner))
        owner = leaving->parentWidget() ? leaving->parentWidget()->window() : nullptr;
    if (!owner || owner == this)
        return;   // no window left to belong to: the program is closing
    // Back where it stood before it stood aside for the dialog.
    if (placeBeforeAside_)
        setGeometry(*std::exchange(placeBeforeAside_, std::nullopt));
    const std::size_t kept = formerOwners_.size();
    HandTo(owner, true);
    formerOwners_.resize(kept);   // (the window left is no owner to go back to)
}

void HelpWindow::WatchItStaysInSight()
{
    // A desktop stacks the windows in its own time: looked at for a while.
    if (!watch_) {
        watch_ = new QTimer(this);
        watch_->setInterval(50);
        connect(watch_, &QTimer::timeout, this, [this] {
            if (--watchTicks_ < 0 || StandBesideOwner())
                watch_->stop();
        });
    }
    watchTicks_ = 100;
    watch_->start();
}

bool HelpWindow::StandBesideOwner()
{
    QWidget* owner = parentWidget();
    if (!owner || !owner->isModal() || !isVisible() || !owner->isVisible() || !FrameKnown(this) ||
        !FrameKnown(owner) || AwaitsDesktopPlace(this) || AwaitsDesktopPlace(owner))
        return false;
    const QRect frame = placement::FrameRect(this);
    const QRect dialog = placement::FrameRect(owner);
    // (Where no desktop stacks the windows, none covers another.)
    if (!frame.intersects(dialog) || !placement::StackedBeneath(this, owner))
        return false;
    // Over the dialog the help would hide what the program asks, beneath it
    // the help is hidden: it stands in the room left or right of the dialog,
    // below or above it, where it keeps its buttons and a page of some
    // lines; its own size where that fits, and as near where it stood.
    const QRect area = placement::AvailableArea(this);
    const QMargins margins = placement::FrameMargins(this);
    const QSize least = QSize(minimumSizeHint().width(),
                              std::max(minimumSizeHint().height(), QFontMetrics(PageView->font()).lineSpacing() * 16))
                            .expandedTo(minimumSize())
                            .grownBy(margins);
    const QRect sides[] = {
        QRect(QPoint(dialog.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(dialog.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), dialog.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), dialog.top() - 1)),
    };
    std::optional<QRect> beside;
    for (const QRect& side : sides) {
        if (side.width() < least.width() || side.height() < least.height())
            continue;
        QRect there(QPoint(), frame.size().boundedTo(side.size()));
        there.moveTopLeft(QPoint(std::clamp(frame.left(), side.left(), side.right() + 1 - there.width()),
                                 std::clamp(frame.top(), side.top(), side.bottom() + 1 - there.height())));
        if (!beside || qint64(there.width()) * there.height() > qint64(beside->width()) * beside->height())
            beside = there;
    }
    if (!beside) {
        // No room beside it: the dialog stands in front, the help behind it,
        // a click away where it shows, and F1 or Help in the dialog away. (A
        // desktop keeps a window over the one it belongs to whatever is
        // raised: metacity does. It is told the help stands over the window
        // the dialog stands over.)
        if (!behindDialog_) {
            behindDialog_ = true;
            QWidget* under = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
            TellDesktopItStandsOver(this, under);
        }
        if (placement::StackedBeneath(owner, this) == true)
            owner->raise();
        return false;
    }
    if (!placeBeforeAside_)
        placeBeforeAside_ = geometry();
    setGeometry(beside->marginsRemoved(margins));
    return true;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == this && keepInput_ && (type == QEvent::WindowActivate || type == QEvent::MouseButtonPress)) {
        QPointer<QWidget> active = std::exchange(keepInput_, nullptr);
        if (type == QEvent::WindowActivate && active && active->isVisible())
            active->activateWindow();
        return false;
    }
    // The user turns to the dialog the help belongs to: a desktop may stack
    // the dialog over the help as it gives it the input.
    if ((type == QEvent::WindowActivate || type == QEvent::MouseButtonPress) && watched->isWidgetType() &&
        parentWidget() && parentWidget()->isModal() && static_cast<QWidget*>(watched)->window() == parentWidget()) {
        WatchItStaysInSight();
        return false;
    }
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || window == this)
        return false;
    if (type == QEvent::Hide) {
        if (window == parentWidget())
            HandBack(window);
        return false;
    }
    // A modal dialog opens (not one the help itself asked for): the help
    // goes over it once it shows, where it stands. A box that only asks or
    // tells something is left alone: a desktop keeps a window over the one it
    // belongs to, and the help over a box would hide the question the
    // program waits on; the help waits behind it as its owner does.
    if (window->isModal() && isVisible() && !isAncestorOf(window) && window != parentWidget() &&
        !AsksTheUser(window)) {
        QPointer<QWidget> dialog = window;
        QTimer::singleShot(0, this, [this, dialog] {
            if (dialog && dialog->isVisible() && isVisible() && !isAncestorOf(dialog)) {
                HandTo(dialog, true);
                WatchItStaysInSight();
            }
        });
    }
    return false;
}

QUrl HelpWindow::Shown() const { return PageView->source(); }

void HelpWindow::Go(const QUrl& page)
{
    static_cast<HelpPageView*>(PageView)->Go(page);
}

void HelpWindow::GoThroughHistory(bool forward)
{
    static_cast<HelpPageView*>(PageView)->GoThroughHistory(forward);
}

void HelpWindow::LinkClicked(const QUrl& link)
{
    const QUrl target = PageView->source().resolved(link);
    // Another help page opens here; a web address or a mail in the desktop's programs.
    if (target.isLocalFile())
        Go(target);
    else
        OpenDocument(target.toString());
}

void HelpWindow::FindText(bool backward)
{
    const QString text = FindBox->text();
    if (text.isEmpty())
        return;
    static_cast<HelpPageView*>(PageView)->LetAnchorGo();
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = PageView->find(text, flags);
    if (!found) {
        // From the other end of the page, as a find that runs off its end goes on.
        const QTextCursor kept = PageView->textCursor();
        QTextCursor cursor(PageView->document());
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        PageView->setTextCursor(cursor);
        found = PageView->find(text, flags);
        if (!found)
            PageView->setTextCursor(kept);
    }
    FindResult->setText(found ? QString() : QStringLiteral("Not found"));
}

void HelpWindow::OpenInBrowserClick()
{
    OpenDocument(Shown().toString());
}

namespace {

QString Bare(QString caption)
{
    return caption.remove(QLatin1Char('&')).trimmed();
}

// The "Help" item of the "Help" menu on the window's own menu bar, where it
// has one and the item can be chosen.
QAction* HelpItemOfMenus(QWidget* window)
{
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() != window)
            continue;
        for (QAction* title : bar->actions()) {
            if (!title->menu() || !title->isEnabled() || Bare(title->text()) != QStringLiteral("Help"))
                continue;
            for (QAction* item : title->menu()->actions())
                if (item->isEnabled() && item->isVisible() && !item->menu() && Bare(item->text()) == QStringLiteral("Help"))
                    return item;
        }
    }
    return nullptr;
}

// F1 in a dialog: the dialog's own handling first, then its Help button,
// then its Help menu's Help item, then the fallback.
class HelpKeyInDialogs : public QObject {
public:
    std::function<void(QWidget*)> Fallback;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || passing_ || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (!qobject_cast<QDialog*>(window) || dynamic_cast<HelpWindow*>(window))
            return false;
        // The key as it would have gone, to the widget and the controls it sits
        // in: one that takes it leaves it accepted, the dialog ignores it.
        passing_ = true;
        QCoreApplication::sendEvent(widget, key);
        passing_ = false;
        if (key->isAccepted())
            return true;
        key->accept();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && button->window() == window &&
                button->text().remove(QLatin1Char('&')).trimmed() == QStringLiteral("Help")) {
                button->click();
                return true;
            }
        // A window with a menu bar: what the Help item of its Help menu does.
        if (QAction* item = HelpItemOfMenus(window)) {
            item->trigger();
            return true;
        }
        if (Fallback)
            Fallback(widget);
        return true;
    }

private:
    bool passing_ = false;
};

} // namespace

void MarkAsQuestion(QDialog* dialog)
{
    dialog->setProperty(AsksTheUserProperty, true);
}

void InstallHelpKeyInDialogs(std::function<void(QWidget* focus)> fallback)
{
    static QPointer<HelpKeyInDialogs> gate;
    if (!gate) {
        gate = new HelpKeyInDialogs;
        gate->setParent(qApp);
        qApp->installEventFilter(gate);
    }
    gate->Fallback = std::move(fallback);
}

} // namespace platform
