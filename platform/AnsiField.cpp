#include "platform/AnsiField.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/FileNameRules.h"
#include "platform/PathText.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace platform {

bool StoredTextValidator::Fits(const QString& text) const
{
    return room_ == NoRoomLimit || StoredText(text).size() <= room_ || text.toUcs4().size() <= kept_;
}

QValidator::State StoredTextValidator::validate(QString& input, int& pos) const
{
    // A line break would end the text's line in the file that keeps it, and
    // a line separator the line of every list and menu that shows it.
    if (HasTypedLineBreak(input)) {
        refusal_ = ControlCharacterRefusal();
        return Invalid;
    }
    if (Fits(input))
        return Acceptable;
    refusal_ = QString("A project file keeps at most %1 characters of this text when all are of the Western "
                       "(Windows-1252) character set. With any other character among them, %2 places are kept: "
                       "one for each plain ASCII character, two for an accented Latin, Greek, Cyrillic, Hebrew or "
                       "Arabic letter, three or four for most others.")
                   .arg(room_)
                   .arg(room_ > 3 ? room_ - 3 : 0);
    // What came in ends at the cursor; the held text's end after the cursor
    // and its beginning before what came in (a selection it replaced gone)
    // stay as they are.
    const qsizetype after = input.size() - pos;
    if (pos < 0 || after < 0 || after > held_.size() || !held_.endsWith(QStringView(input).right(after)))
        return Invalid;
    const qsizetype before = std::min(held_.size() - after, qsizetype(pos));
    qsizetype start = 0;
    while (start < before && held_[start] == input[start])
        ++start;
    const QString came = input.mid(start, pos - start);
    const auto with = [&](qsizetype kept) { return input.left(start) + came.left(kept) + input.right(after); };
    qsizetype kept = 0;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, came);
    for (qsizetype end = characters.toNextBoundary(); end > 0 && Fits(with(end)); end = characters.toNextBoundary())
        kept = end;
    if (kept == 0)
        return Invalid;
    input = with(kept);
    pos = int(start + kept);
    if (OnCut)
        OnCut();
    return Acceptable;
}

namespace {

// The reason a box refused a key, shown beside the box until the user goes
// on: wrapped to a readable width, on the box's screen, and where it covers
// none of the window's controls (the next box the user clicks among them)
// wherever the screen has such a place.
class RefusalTip : public QLabel {
public:
    explicit RefusalTip(QLineEdit* box) : QLabel(box, Qt::ToolTip | Qt::FramelessWindowHint), box_(box)
    {
        setObjectName("refusalTip");
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(4);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    }

    void ShowFor(const QString& reason)
    {
        setText(reason);
        QWidget* window = box_->window();
        const QRect screen = box_->screen()->availableGeometry();
        const int width =
            std::min(screen.width(), std::max(box_->width(), std::min(window->width(), screen.width() / 3)));
        setFixedSize(width, heightForWidth(width));
        move(bestPlace(window, screen));
        show();
        qApp->installEventFilter(this);
        // As long as a tool tip of its length stays.
        timer_.start(10000 + 40 * int(reason.size()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            hide();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == box_ || watched == box_->window())
                hide();
            break;
        default:
            break;
        }
        return false;
    }

    void hideEvent(QHideEvent* event) override
    {
        qApp->removeEventFilter(this);
        timer_.stop();
        QLabel::hideEvent(event);
    }

private:
    // At the box, where the user's eyes are as the key is refused: above or
    // below it (from its left or its right end) or beside it; else beside
    // the window at the box's row, or below the window. Of these, the first
    // place that covers the fewest of the window's controls. Never above the
    // window, over its title bar, a long way from the box.
    QPoint bestPlace(QWidget* window, const QRect& screen) const
    {
        const QRect box(box_->mapToGlobal(QPoint(0, 0)), box_->size());
        const QRect frame = window->frameGeometry();
        const int gap = 2, w = width(), h = height();
        const QPoint places[] = {{box.left(), box.top() - gap - h},
                                 {box.left(), box.bottom() + 1 + gap},
                                 {box.right() + 1 - w, box.top() - gap - h},
                                 {box.right() + 1 - w, box.bottom() + 1 + gap},
                                 {box.right() + 1 + gap, box.top()},
                                 {box.left() - gap - w, box.top()},
                                 {frame.right() + 1 + gap, box.top()},
                                 {frame.left() - gap - w, box.top()},
                                 {box.left(), frame.bottom() + 1 + gap}};
        // A list covered at its edge shows the rest of its lines and takes
        // a click anywhere else: only its middle counts. (Its own scroll bars
        // and inner view go with it.)
        struct Control {
            QRect Rect;
            bool List;
        };
        QList<Control> controls;
        const auto insideList = [window](const QWidget* w) {
            for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
                if (qobject_cast<const QAbstractItemView*>(p))
                    return true;
            return false;
        };
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isWindow() || !child->isVisible() ||
                (child->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(child)) || insideList(child))
                continue;
            controls.append({QRect(child->mapToGlobal(QPoint(0, 0)), child->size()),
                             qobject_cast<QAbstractItemView*>(child) != nullptr});
        }
        QPoint best;
        qsizetype fewest = -1;
        for (QPoint place : places) {
            place.setX(std::clamp(place.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - w)));
            place.setY(std::clamp(place.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - h)));
            const QRect tip(place, size());
            const qsizetype covered = std::count_if(controls.begin(), controls.end(), [&tip](const Control& control) {
                return control.List ? tip.contains(control.Rect.center()) : control.Rect.intersects(tip);
            });
            if (fewest < 0 || covered < fewest) {
                fewest = covered;
                best = place;
            }
        }
        return best;
    }

    QLineEdit* box_;
    QTimer timer_;
};

} // namespace

namespace {

RefusalTip* RefusalTipOf(QLineEdit* box)
{
    auto* tip = static_cast<RefusalTip*>(box->findChild<QLabel*>("refusalTip", Qt::FindDirectChildrenOnly));
    return tip ? tip : new RefusalTip(box);
}

} // namespace

void LimitToStoredField(QLineEdit* box, std::size_t room, qsizetype kept)
{
    // The box owns the validator it had: it is replaced, not kept beside.
    const QValidator* held = box->validator();
    auto* validator = new StoredTextValidator(room, kept, box);
    box->setValidator(validator);
    delete held;
    // A refused key would otherwise leave the user guessing why typing stopped.
    RefusalTip* tip = RefusalTipOf(box);
    QObject::connect(box, &QLineEdit::inputRejected, validator,
                     [tip, validator] { tip->ShowFor(validator->Refusal()); });
    validator->OnCut = [tip, validator] { tip->ShowFor(validator->Refusal()); };
    validator->Holds(box->text());
    QObject::connect(box, &QLineEdit::textChanged, validator, [validator](const QString& text) { validator->Holds(text); });
}

void RefuseControlCharacters(QLineEdit* box)
{
    if (!dynamic_cast<const StoredTextValidator*>(box->validator()))
        LimitToStoredField(box, StoredTextValidator::NoRoomLimit);
}

bool InputAnsiText(const QString& caption, const QString& prompt, QString& value, int length)
{
    QString typed = value;
    while (Dialogs().InputQuery(caption, prompt, typed)) {
        if (typed.size() <= length && FromAnsi(ToAnsi(typed)) == typed) {
            value = typed;
            return true;
        }
        MessageBox(QString("Please enter at most %1 characters, all of the Western (Windows-1252) character set.")
                       .arg(length),
                   caption, MB_OK | MB_ICONWARNING);
    }
    return false;
}

} // namespace platform
