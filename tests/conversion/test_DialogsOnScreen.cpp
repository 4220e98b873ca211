// The conversion and merge dialogs on a laptop's and a desktop's screen at
// the desktop font sizes people use, set as the application's font or by a
// style sheet: every control in sight inside the window where the screen has
// room, no caption cut or covered, the status read-outs whole.
#include "tests/support/DesktopFont.h"
#include "tests/conversion/ConversionFixtures.h"
#include "tests/conversion/ThreadMergeFixtures.h"
#include "conversion/MergePictureView.h"
#include "conversion/ThreadConversion.h"
#include "conversion/ThreadMerge.h"
#include "conversion/ConversionOwner.h"
#include "threads/ColourSwatch.h"
#include "threads/PictureView.h"
#include "threads/ThreadColourCombo.h"
#include "platform/Colour.h"
#include "platform/FitToText.h"
#include "platform/PathText.h"
#include "platform/StatusPanels.h"
#include "platform/StatusText.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <tuple>

namespace {

// A font size, and whether a style sheet sets it rather than the application's font.
using FontWay = std::tuple<int, bool>;

// Where a control lies in its window, and how much of it its parents show.
QRect InWindow(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

QRect Shown(const QWidget* w)
{
    QRect shown = w->rect();
    for (const QWidget* c = w; !c->isWindow(); c = c->parentWidget())
        shown = shown.translated(c->pos()) & c->parentWidget()->rect();
    return shown;
}

bool InSight(const QWidget* w)
{
    return w->isVisible() && Shown(w) == InWindow(w);
}

QString Name(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return "\"" + label->text() + "\"";
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return "\"" + button->text() + "\"";
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return "\"" + box->title() + "\"";
    return w->metaObject()->className();
}

// The width a caption needs, where its widget shows it whole.
bool Whole(const QWidget* w)
{
    return w->sizeHint().width() <= w->width() && w->sizeHint().height() <= w->height();
}

// A status panel shows what it reads whole, in the part of it the window shows.
bool ReadsWhole(const QLabel* panel)
{
    return panel->fontMetrics().horizontalAdvance(panel->text()) <=
           std::min(panel->contentsRect().width(), Shown(panel).width());
}

// The child of the window of that class whose text is `text`; fails the
// test, naming it as a `kind`, where there is none.
template <class Child>
Child* ChildWithText(QWidget* window, const QString& text, const char* kind)
{
    for (Child* child : window->findChildren<Child*>())
        if (child->text() == text)
            return child;
    ADD_FAILURE() << "no " << kind << " " << text.toStdString();
    return nullptr;
}

QLabel* CaptionOf(QWidget* window, const QString& text)
{
    return ChildWithText<QLabel>(window, text, "caption");
}

void DoubleClick(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &twice);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
}

void Settle()
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

class DialogsOnScreen : public ::testing::TestWithParam<FontWay> {
protected:
    void SetUp() override
    {
        screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // (A laptop's screen scaled to 150 % counts its pixels, not its points.)
        const QSize pixels = screen * QGuiApplication::primaryScreen()->devicePixelRatio();
        if (pixels.width() < 1366 || pixels.height() < 768)
            GTEST_SKIP() << "needs a screen of 1366 x 768 (the test entries give the headless platform one)";
        font_ = QApplication::font();
        const auto [points, styleSheet] = GetParam();
        SetDesktopFont(font_, points, styleSheet);
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        QApplication::setFont(font_);
    }

    // The window opens as large as it may, inside the screen's available area, and shows what it says it does.
    void ExpectOnScreen(const QWidget& window)
    {
        const QRect area = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << "the frame " << frame.width() << "x" << frame.height() << " at "
                                          << frame.x() << "," << frame.y();
    }
    bool RoomAcross(const QWidget& window) const { return window.frameGeometry().width() + 16 < screen.width(); }
    bool RoomDown(const QWidget& window) const { return window.frameGeometry().height() + 16 < screen.height(); }

    QSize screen;
    QFont font_;   // the application's font before the test
};

// A chart in the key's colours, by default 300 x 200: as large as a converted photograph.
platform::Bitmap LargeChart(const std::vector<DMCColourData>& key, QSize size = QSize(300, 200))
{
    platform::Bitmap b(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            b.SetPixel(x, y, key[size_t((x / 6 + y / 8) % int(key.size()))].Colour);
    return b;
}

std::unique_ptr<TThreadMergeForm> OpenMerge(QSize chart = QSize(300, 200), const QString& rangeTitle = "DMC")
{
    auto form = std::make_unique<TThreadMergeForm>();
    mergefixture::Fill(*form);
    form->RangeTitle = rangeTitle;
    form->InitialPicture = LargeChart(form->UsedThreads, chart);
    form->ModifiedPicture = form->InitialPicture;
    form->SetupMergeDialog();
    form->show();
    Settle();
    return form;
}

// The range the conversion dialog converts to, with blends, and its floss range list.
class RangeOwner : public ConversionOwner {
public:
    RangeOwner()
    {
        threads_ = mergefixture::Range();
        for (int i = 0; i < int(threads_.size()); ++i)
            for (int j = i + 1; j < int(threads_.size()); ++j)
                blends_.push_back(MakeBlend(threads_, i, j));
    }
    bool TakeThreadRange(int32_t) override { return true; }
    const std::vector<DMCColourData>& RangeThreads() const override { return threads_; }
    const std::vector<TweedColourData>& RangeBlends() const override { return blends_; }
    void ShowColourHistogram(QWidget*, const ColourHistogram&) override {}

private:
    std::vector<DMCColourData> threads_;
    std::vector<TweedColourData> blends_;
};

// A picture of `width` x `height` in the key's colours.
platform::Bitmap Picture(int width, int height)
{
    const std::vector<DMCColourData> key = mergefixture::Key();
    platform::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, key[size_t((x / 6 + y / 8) % int(key.size()))].Colour);
    return b;
}

// A photograph as a camera gives it, shrunk as it opens: smooth gradients
// with a little noise, converted to many colours.
platform::Bitmap Photograph(int width, int height)
{
    std::mt19937 noise(1600);
    std::uniform_int_distribution<int> grain(-6, 6);
    const auto channel = [&](int value) { return std::clamp(value + grain(noise), 0, 255); };
    platform::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y,
                       MakeColour(channel(255 * x / width), channel(255 * y / height),
                                  channel(128 + 100 * (x - y) / (width + height))));
    return b;
}

// The dialog as the main window opens it: for a chart of 300 x 200 stitches,
// or for a photograph just opened, converted at most `across` stitches across.
std::unique_ptr<TThreadConversionForm> OpenConversion(RangeOwner& owner, const platform::Bitmap& original,
                                                      int across = 300)
{
    auto form = std::make_unique<TThreadConversionForm>(nullptr, &owner);
    form->RangeThreads = owner.RangeThreads();
    form->RangeBlends = owner.RangeBlends();
    form->RangeTitles = {"DMC Cotton Floss", "DMC Monochrome Floss", "Anchor Floss"};
    form->OriginalPicture->Picture = original;
    form->Settings.Width = std::min(across, original.Width());
    form->Settings.Height = original.Height() * form->Settings.Width / original.Width();
    form->Settings.AutoUpdate = true;
    form->SelectedFabric = owner.RangeThreads()[3];
    form->SetupConversionDialog();
    form->show();
    Settle();
    return form;
}

std::unique_ptr<TThreadConversionForm> OpenConversion(RangeOwner& owner, QSize original = QSize(300, 200))
{
    return OpenConversion(owner, Picture(original.width(), original.height()));
}

QAction* Command(QWidget* window, const QString& caption)
{
    return ChildWithText<QAction>(window, caption, "command");
}

} // namespace

TEST_P(DialogsOnScreen, ConversionDialogShowsBothPicturesAndItsPanelInEveryState)
{
    RangeOwner owner;
    const std::unique_ptr<TThreadConversionForm> form = OpenConversion(owner);
    const auto expectWhole = [&](const char* state) {
        ExpectOnScreen(*form);
        for (QWidget* w : {static_cast<QWidget*>(form->ConvertedPicture), static_cast<QWidget*>(form->OriginalPicture),
                           static_cast<QWidget*>(form->OKButton), static_cast<QWidget*>(form->CancelButton),
                           static_cast<QWidget*>(form->HelpButton), static_cast<QWidget*>(form->BlendCheckBox)})
            EXPECT_TRUE(InSight(w) || (!RoomDown(*form) && !RoomAcross(*form)))
                << state << ": " << Name(w).toStdString() << " in a window of " << form->width() << "x"
                << form->height();
        // The controls of the advanced settings keep a gap from their frame's right edge.
        const QRect frame = form->AdvancedBevel->geometry();
        for (QWidget* w : form->SettingsPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != form->AdvancedBevel && !w->isHidden() && w->y() > frame.top() && w->y() < form->OKButton->y()) {
                EXPECT_LE(w->geometry().right() + 4, frame.right()) << state << ": " << Name(w).toStdString();
            }
        // The size boxes show the largest size they take whole, as the style
        // lays out their text (two pixels of margin each side).
        for (QLineEdit* size : {form->ImageWidth, form->ImageHeight}) {
            QStyleOptionFrame option;
            option.initFrom(size);
            option.lineWidth = size->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, size);
            const int room = size->style()->subElementRect(QStyle::SE_LineEditContents, &option, size).width() - 2 * 2;
            EXPECT_GE(room, size->fontMetrics().horizontalAdvance("99999")) << state;
        }
        // The colour counts end before the dithering group beside them.
        for (QLabel* count : {form->PossibleColoursLabel, form->ActualColoursLabel}) {
            EXPECT_TRUE(Whole(count)) << state << ": " << Name(count).toStdString();
            EXPECT_FALSE(QRect(count->pos(), count->sizeHint()).intersects(form->DitherMethodGroup->geometry()))
                << state << ": " << Name(count).toStdString();
        }
    };
    expectWhole("opened");

    // Blends on: the longer count text, and a picture as wide as before.
    QTest::mouseClick(form->BlendCheckBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, form->BlendCheckBox->height() / 2));
    Settle();
    ASSERT_TRUE(form->BlendCheckBox->isChecked());
    // A photograph converted with blends counts in the thousands.
    form->ActualColoursLabel->setText("Actual # of Blend Colours   4567, from 389 thread colours");
    Settle();
    expectWhole("blends");

    // The colour weightings shown: the lower controls move below them, clear of one another.
    Command(form.get(), "Show Colour Deviation Weightings")->trigger();
    Settle();
    expectWhole("weightings");
    EXPECT_FALSE(form->FabricColour->geometry().intersects(form->BlendCheckBox->geometry()));
    for (QGroupBox* group : {form->RgbWeightingGroup, form->HsbWeightingGroup})
        for (QLineEdit* edit : group->findChildren<QLineEdit*>())
            for (QLabel* label : group->findChildren<QLabel*>())
                if (label->geometry().bottom() >= edit->geometry().top() &&
                    label->geometry().top() <= edit->geometry().bottom()) {
                    EXPECT_LE(std::abs(label->geometry().center().y() - edit->geometry().center().y()), 2)
                        << Name(label).toStdString();
                }
    const QList<QRadioButton*> methods = form->DitherMethodGroup->findChildren<QRadioButton*>();
    const QRect lastMethod(form->DitherMethodGroup->mapTo(form->SettingsPanel, methods.last()->pos()),
                           methods.last()->size());
    EXPECT_FALSE(form->AdvancedBevel->geometry().intersects(lastMethod));
    EXPECT_LE(form->DitherMethodGroup->geometry().bottom(), form->AdvancedBevel->geometry().top());

    // The area selection shown: its captions whole.
    Command(form.get(), "Show Area Selection Mehod")->trigger();
    Settle();
    expectWhole("area selection");
    EXPECT_TRUE(Whole(form->BlankOutsideSelection));
    EXPECT_LE(form->BlankOutsideSelection->geometry().right(), form->AreaSelectionGroup->contentsRect().right());
}

TEST_P(DialogsOnScreen, ConversionDialogShowsAPhotographAndItsConversionWhereTheScreenHasRoom)
{
    RangeOwner owner;
    const std::unique_ptr<TThreadConversionForm> form = OpenConversion(owner, QSize(480, 360));
    ExpectOnScreen(*form);
    for (QWidget* w : {static_cast<QWidget*>(form->OriginalPicture), static_cast<QWidget*>(form->ConvertedPicture),
                       static_cast<QWidget*>(form->ConvertedLabel)})
        EXPECT_TRUE(InSight(w)) << Name(w).toStdString() << " in a window of " << form->width() << "x"
                                << form->height();
}

// Whether the scroll bars around a picture bring its last row and column
// into sight; they are put back where they were.
bool ScrollsToItsEnd(QWidget* picture)
{
    std::vector<std::pair<QScrollBar*, int>> bars;
    for (QWidget* w = picture->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
                bars.emplace_back(bar, bar->value());
                bar->setValue(bar->maximum());
            }
    Settle();
    const bool reaches = Shown(picture).bottomRight() == InWindow(picture).bottomRight();
    for (auto [bar, value] : bars)
        bar->setValue(value);
    Settle();
    return reaches;
}

TEST_P(DialogsOnScreen, ConversionDialogShowsAShrunkPhotographsConversionAsFullyAsThePhotograph)
{
    // A photograph of 2560 x 1600 shrunk to 1000 across as it opened; the
    // user types the width of the conversion.
    RangeOwner owner;
    const std::unique_ptr<TThreadConversionForm> form = OpenConversion(owner, Photograph(1000, 625), 200);
    // The width is taken as the user moves on from its box with Tab.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ImageWidth->setFocus();
    form->ImageWidth->selectAll();
    QTest::keyClicks(form->ImageWidth, "300");
    QTest::keyClick(form->ImageWidth, Qt::Key_Tab);
    Settle();
    ASSERT_EQ(form->ConvertedPicture->width(), 300);
    const auto expectShown = [&](const char* state) {
        ExpectOnScreen(*form);
        // The conversion shows whole, or as many of its rows as the photograph shows of its own.
        const int original = Shown(form->OriginalPicture).height(), converted = Shown(form->ConvertedPicture).height();
        EXPECT_GE(converted, std::min(form->ConvertedPicture->height(), original))
            << state << ": " << converted << " rows of the conversion shown, " << original
            << " of the photograph, in a window of " << form->width() << "x" << form->height();
        for (auto [picture, name] : {std::pair{form->OriginalPicture, "the photograph"},
                                     std::pair{form->ConvertedPicture, "the conversion"}})
            EXPECT_TRUE(ScrollsToItsEnd(picture)) << state << ": " << name << " is cut";
    };
    expectShown("300 across");

    QTest::mouseClick(form->BlendCheckBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, form->BlendCheckBox->height() / 2));
    Settle();
    ASSERT_TRUE(form->BlendCheckBox->isChecked());
    expectShown("blends");

    Command(form.get(), "Show Colour Deviation Weightings")->trigger();
    Settle();
    expectShown("weightings");
}

TEST_P(DialogsOnScreen, ConversionDialogGrowsToAConversionTypedLarger)
{
    // Opened again after a small conversion; the user types the photograph's own width.
    RangeOwner owner;
    const std::unique_ptr<TThreadConversionForm> form = OpenConversion(owner, QSize(360, 320));
    // Each width is taken as the user moves on from its box with Tab.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ImageWidth->setFocus();
    form->ImageWidth->selectAll();
    QTest::keyClicks(form->ImageWidth, "90");
    QTest::keyClick(form->ImageWidth, Qt::Key_Tab);
    Settle();
    ASSERT_EQ(form->ConvertedPicture->width(), 90);
    form->ImageWidth->setFocus();
    form->ImageWidth->selectAll();
    QTest::keyClicks(form->ImageWidth, "360");
    QTest::keyClick(form->ImageWidth, Qt::Key_Tab);
    Settle();
    ASSERT_EQ(form->ConvertedPicture->width(), 360);
    ExpectOnScreen(*form);
    EXPECT_TRUE(InSight(form->ConvertedPicture) || !RoomDown(*form))
        << "the converted picture in a window of " << form->width() << "x" << form->height();
}

// A small picture makes a narrow dialog, whose status bar folds its
// read-outs and hints into rows as it shows: the dialog opens with room for
// them beside its settings at their tallest, OK and Cancel in sight above
// the bar with the weightings and the area selection shown, and every
// read-out whole inside the window.
TEST_P(DialogsOnScreen, ConversionDialogOfASmallPictureOpensWithRoomForItsFoldedStatusBar)
{
    for (const QSize picture : {QSize(5, 5), QSize(100, 100)}) {
        SCOPED_TRACE(std::to_string(picture.width()) + "x" + std::to_string(picture.height()));
        RangeOwner owner;
        const std::unique_ptr<TThreadConversionForm> form = OpenConversion(owner, picture);
        for (const char* command : {"Show Colour Deviation Weightings", "Show Area Selection Mehod"})
            Command(form.get(), command)->trigger();
        QTest::mouseMove(form->OriginalPicture, QPoint(2, 2));
        Settle();
        ExpectOnScreen(*form);
        const std::string window = " in a window of " + std::to_string(form->width()) + "x" +
                                   std::to_string(form->height()) + ", the status bar " +
                                   std::to_string(form->StatusBar->height()) + " high";
        for (QWidget* w : {static_cast<QWidget*>(form->OKButton), static_cast<QWidget*>(form->CancelButton),
                           static_cast<QWidget*>(form->HelpButton)})
            EXPECT_TRUE(InSight(w) || !RoomDown(*form)) << Name(w).toStdString() << window;
        for (int i = 0; i < 4; ++i) {
            const platform::StatusText* panel = form->StatusPanels[size_t(i)];
            EXPECT_TRUE(InSight(panel) && panel->text() == panel->Text())
                << "\"" << panel->Text().toStdString() << "\" shows as \"" << panel->text().toStdString() << "\""
                << window;
        }
    }
}

TEST_P(DialogsOnScreen, MergeDialogShowsItsCommandsViewsAndCaptions)
{
    const std::unique_ptr<TThreadMergeForm> form = OpenMerge();
    ExpectOnScreen(*form);
    // The dialog's commands in sight, above the status bar.
    for (QPushButton* b : {form->OKButton, form->HelpButton, form->CancelButton, form->UndoButton, form->ResetImage}) {
        EXPECT_TRUE(InSight(b)) << Name(b).toStdString() << " in a window of " << form->width() << "x"
                                << form->height();
        EXPECT_FALSE(InWindow(b).intersects(InWindow(form->StatusBar))) << Name(b).toStdString();
    }
    // Where the screen has room, the whole column of settings shows.
    if (RoomDown(*form)) {
        for (QWidget* w : {static_cast<QWidget*>(form->BlendReplaceButton), static_cast<QWidget*>(form->TweedPallette)})
            EXPECT_TRUE(InSight(w)) << Name(w).toStdString();
    }
    // The entered colour's caption is whole, beside its swatch.
    QLabel* rgbCaption = CaptionOf(form.get(), "Enter RGB Replacement Colour");
    ASSERT_TRUE(rgbCaption);
    EXPECT_TRUE(Whole(rgbCaption));
    EXPECT_FALSE(rgbCaption->geometry().intersects(form->RgbSwatch->geometry()));

    // A find shows the pixel locations beside the modified picture, in sight where the screen has room.
    QTest::mouseClick(form->FindReplaceButton, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(form->PixelLocationsView->isVisible());
    EXPECT_TRUE(InSight(form->PixelLocationsView) || !RoomAcross(*form))
        << "the find's view at " << InWindow(form->PixelLocationsView).x() << " in a window " << form->width()
        << " wide";
    ExpectOnScreen(*form);

    // The read-outs and the hints, the undo titles among them, show whole.
    QTest::mouseClick(form->MergeButton, Qt::LeftButton);
    Settle();
    for (QWidget* w : {static_cast<QWidget*>(form->UndoButton), static_cast<QWidget*>(form->OriginalView),
                       static_cast<QWidget*>(form->ModifiedView), static_cast<QWidget*>(form->FindMergeButton)}) {
        QStatusTipEvent tip(w->statusTip());
        QApplication::sendEvent(w, &tip);
        EXPECT_TRUE(ReadsWhole(form->StatusPanels[3])) << form->StatusPanels[3]->text().toStdString();
    }
    // A double click on a colour merged away gives the scale panel's notice.
    for (int x = 3; x < 24 && !form->StatusPanels[2]->text().startsWith(" Colour"); x += 6)
        DoubleClick(form->OriginalView, QPoint(x, 3));
    EXPECT_EQ(form->StatusPanels[2]->text(), " Colour has already been merged into another colour.");
    for (QLabel* panel : form->StatusPanels)
        EXPECT_TRUE(ReadsWhole(panel)) << panel->text().toStdString();
}

// A long range title gives way in the closed lists, in the hints (the undo
// caption among them) and in the nearest thread's caption: every thread
// number stays in sight, and the caption keeps clear of the swatches.
TEST_P(DialogsOnScreen, MergeDialogKeepsThreadNumbersInSightWithALongRangeTitle)
{
    for (const char* written : {"Seidengarn Extrafein Glanzstickerei Sonderedition Winter",
                                "שלום עולם שלום עולם שלום עולם שלום עולם שלום עולם"}) {
        SCOPED_TRACE(written);
        const QString title = QString::fromUtf8(written);
        const std::unique_ptr<TThreadMergeForm> form = OpenMerge(QSize(300, 200), title);
        // The number of the entry a list shows, right after its title, whole or shortened.
        const auto numberShown = [&title](const QString& shown, const std::string& number) {
            const QString plain = QString(shown).remove(QChar(0x2068)).remove(QChar(0x2069));
            // (A title written right to left is parted from the number by a blank.)
            const QString whole = " ?" + QRegularExpression::escape(QString::fromStdString(number)) + "(\\s|$)";
            return plain.contains(QRegularExpression(QRegularExpression::escape(title) + whole)) ||
                   plain.contains(QRegularExpression(QString(QChar(0x2026)) + whole));
        };
        const auto keyNumber = [&form](const QComboBox* list) {
            return form->UsedThreads[size_t(list->currentIndex())].Number;
        };
        for (ThreadColourCombo* list : {form->MergeColour1, form->MergeColour2, form->ReplacementColour,
                                        form->SubstituteColour}) {
            // The entry chosen again by the user, with the keys: the tip of a
            // cut entry begins with the whole entry (the list's hint, such as
            // the merge suggestion, below it).
            const int chosen = list->currentIndex();
            list->setFocus();
            QTest::keyClick(list, chosen > 0 ? Qt::Key_Up : Qt::Key_Down);
            QTest::keyClick(list, chosen > 0 ? Qt::Key_Down : Qt::Key_Up);
            EXPECT_EQ(list->currentIndex(), chosen);
            EXPECT_TRUE(numberShown(list->ShownText(), keyNumber(list))) << list->ShownText().toStdString();
            if (list->ShownText() != list->currentText()) {
                EXPECT_EQ(list->toolTip().section('\n', 0, 0).toStdString(), list->currentText().toStdString());
            }
        }
        const ThreadColourCombo* range = form->ReplacementColour2;
        EXPECT_TRUE(numberShown(range->ShownText(), form->RangeThreads[size_t(range->currentIndex())].Number))
            << range->ShownText().toStdString();
        for (QWidget* swatch : {static_cast<QWidget*>(form->RgbSwatch), static_cast<QWidget*>(form->NearestDMCSwatch)})
            EXPECT_FALSE(InWindow(form->NearestDMCLabel).intersects(InWindow(swatch))) << Name(swatch).toStdString();
        EXPECT_TRUE(form->NearestDMCLabel->text().startsWith("Nearest ")) << form->NearestDMCLabel->text().toStdString();
        EXPECT_TRUE(form->NearestDMCLabel->text().endsWith(" Colour")) << form->NearestDMCLabel->text().toStdString();

        const std::string merged[3] = {keyNumber(form->MergeColour1), keyNumber(form->MergeColour2),
                                       keyNumber(form->ReplacementColour)};
        QTest::mouseClick(form->MergeButton, Qt::LeftButton);
        Settle();
        QStatusTipEvent tip(form->UndoButton->statusTip());
        QApplication::sendEvent(form->UndoButton, &tip);
        const QString hint = form->StatusPanels[3]->text();
        for (const std::string& number : merged)
            EXPECT_TRUE(numberShown(hint, number)) << hint.toStdString();
    }
}

// The views' pane, and how wide the pictures in it are at their zoom.
const QScrollArea* ViewsPane(const TThreadMergeForm& form)
{
    for (const QScrollArea* area : form.findChildren<QScrollArea*>())
        if (area->widget() && area->widget() != form.ControlPanel)
            return area;
    return nullptr;
}

// Where the views leave width to spare, or the screen has room, the floss
// lists widen until their longest entries show whole (thread names in any
// script, after a long range title), the droppers beside them in sight. The
// column takes no more than half the screen's width while the pictures need
// the other half, where an overlong entry ends in "…" with its whole text as
// its tip; a small chart's pictures leave most of their half unused, and
// there the lists take that room rather than cut their entries. The commands'
// panel below the settings covers neither pane.
TEST_P(DialogsOnScreen, MergeDialogListsShowTheirLongestEntriesWhereThereIsRoom)
{
    const QString overlong = QString("Extrafeiner Glanz ").repeated(12).trimmed();
    for (const auto& [last, chart] : {std::pair{QString::fromUtf8("Vert Sapin"), QSize(300, 200)},
                                      std::pair{QString::fromUtf8("Vert Sapin"), QSize(100, 100)},
                                      std::pair{QString::fromUtf8("Vert Sapin"), QSize(5, 5)},
                                      std::pair{overlong, QSize(300, 200)}, std::pair{overlong, QSize(5, 5)}}) {
        SCOPED_TRACE((last.size() > 20 ? "an overlong name, " : "names of a few words, ") +
                     std::to_string(chart.width()) + "x" + std::to_string(chart.height()));
        auto form = std::make_unique<TThreadMergeForm>();
        mergefixture::Fill(*form);
        const QString names[] = {QString::fromUtf8("עולם שחור עמוק מאוד"), QString::fromUtf8("Βαθύ Κόκκινο Σκούρο"),
                                 QString::fromUtf8("Brun Café Très Foncé"), QString::fromUtf8("Blanc Neige Éclatant"),
                                 "Rouge Vif Lumineux", QString::fromUtf8("Ivoire Crème Pâle"), last};
        for (std::vector<DMCColourData>* threads : {&form->RangeThreads, &form->UsedThreads})
            for (size_t i = 0; i < threads->size(); ++i)
                (*threads)[i].Name = platform::StoredText(names[i]);
        form->RangeTitle = QString::fromUtf8("Ωμέγα Seidengarn Extrafein");
        form->InitialPicture = LargeChart(form->UsedThreads, chart);
        form->ModifiedPicture = form->InitialPicture;
        form->SetupMergeDialog();
        form->show();
        Settle();
        ExpectOnScreen(*form);
        const QScrollArea* views = ViewsPane(*form);
        ASSERT_TRUE(views);
        const int room = platform::RoomForWindow(form.get()).width();
        // The pictures and their captions, the find's view among them (the
        // window keeps its room while it is hidden).
        int pictures = views->widget()->width();
        for (const QWidget* w : {static_cast<const QWidget*>(form->PixelLocationsView),
                                 static_cast<const QWidget*>(form->PixelLocationsLabel)})
            pictures = std::max(pictures, w->geometry().right() + 1 + 8);
        // (On a small screen all but a quarter of the room may be the lists'.)
        const bool smallScreen = room < 1024;
        const int kept = smallScreen ? std::min(pictures, room / 4) : pictures;
        EXPECT_LE(form->ControlPanel->width(), std::max(room / 2, room - kept - 2 * views->frameWidth()));
        // (The views' blank beside their pictures, which the lists could have had.)
        const int blank = views->viewport()->width() - kept;
        for (ThreadColourCombo* list : {form->MergeColour1, form->MergeColour2, form->ReplacementColour,
                                        form->SubstituteColour, form->ReplacementColour2}) {
            int longest = 0;
            for (int i = 1; i < list->count(); ++i)
                if (list->fontMetrics().horizontalAdvance(list->itemText(i)) >
                    list->fontMetrics().horizontalAdvance(list->itemText(longest)))
                    longest = i;
            list->setCurrentIndex(longest);
            // (Cut only in a window as wide as the screen, or past the column's half.)
            if (list->currentText().contains(overlong)) {
                EXPECT_EQ(list->toolTip().section('\n', 0, 0).toStdString(), list->currentText().toStdString());
            } else {
                EXPECT_TRUE(list->ShownText() == list->currentText() || (!RoomAcross(*form) && blank <= 16))
                    << list->ShownText().toStdString() << " of " << list->currentText().toStdString() << ", "
                    << blank << " px blank beside the pictures";
            }
            EXPECT_TRUE(InSight(list));
        }
        for (QToolButton* dropper : form->SpeedButtons)
            EXPECT_TRUE(InSight(dropper));
        const QRect commands = InWindow(form->CommandPanel);
        for (const QScrollArea* pane : form->findChildren<QScrollArea*>())
            EXPECT_FALSE(pane->isVisible() && commands.intersects(InWindow(pane)))
                << "the commands' panel " << commands.width() << "x" << commands.height() << " at " << commands.x()
                << "," << commands.y() << " covers a pane " << pane->width() << "x" << pane->height() << " at "
                << InWindow(pane).x() << "," << InWindow(pane).y();
    }
}

// A chart wider than the screen holds: the views' pane scrolls down only,
// before and during a find, each view as wide as the pane shows; a drag
// brings every stitch into the views at any zoom, the stitch the status bar
// names under the mouse the one drawn there.
TEST_P(DialogsOnScreen, MergeDialogsViewsOfAWideChartScrollDownOnlyAndPanToEveryStitch)
{
    auto form = std::make_unique<TThreadMergeForm>();
    mergefixture::Fill(*form);
    // Each stitch's colour tells where it stands.
    const QSize chart(1900, 120);
    form->InitialPicture = platform::Bitmap(chart.width(), chart.height());
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            form->InitialPicture.SetPixel(x, y, x | y << 11);
    form->ModifiedPicture = form->InitialPicture;
    form->SetupMergeDialog();
    form->show();
    Settle();
    ExpectOnScreen(*form);
    const QScrollArea* pane = ViewsPane(*form);
    ASSERT_TRUE(pane);
    for (const char* state : {"opened", "finding"}) {
        SCOPED_TRACE(state);
        EXPECT_FALSE(pane->horizontalScrollBar()->isVisible())
            << "the views scroll sideways by " << pane->horizontalScrollBar()->maximum() << " in a window of "
            << form->width() << "x" << form->height();
        for (const MergePictureView* view : {form->OriginalView, form->ModifiedView, form->PixelLocationsView})
            EXPECT_TRUE(!view->isVisible() || InSight(view)) << view->width() << " px wide";
        QTest::mouseClick(form->FindMergeButton, Qt::LeftButton);
        Settle();
    }
    MergePictureView* view = form->ModifiedView;
    ASSERT_LT(view->width(), chart.width());
    const auto expectDrawnUnderTheMouse = [&](QPoint at) {
        QTest::mouseMove(view, at);
        const QRegularExpressionMatch read =
            QRegularExpression(" X = (\\d+) Y = (\\d+)").match(form->StatusPanels[1]->Text());
        EXPECT_TRUE(read.hasMatch()) << form->StatusPanels[1]->Text().toStdString();
        if (!read.hasMatch())
            return -1;
        const QImage shown = view->grab().toImage();
        EXPECT_EQ(shown.pixel(at) & 0xFFFFFF,
                  platform::toQRgb(form->ModifiedPicture.Pixel(read.captured(1).toInt(), read.captured(2).toInt())) &
                      0xFFFFFF)
            << "at " << at.x() << "," << at.y() << ", named " << read.captured(0).toStdString();
        return read.captured(1).toInt();
    };
    for (const int notches : {0, 6}) {
        SCOPED_TRACE("zoomed by " + std::to_string(notches) + " notches");
        for (int i = 0; i < notches; ++i) {
            QWheelEvent wheel(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        }
        // Drags from the view's right edge to its left, until the picture's last column shows.
        const int y = view->height() / 2;
        for (int drag = 0; drag < 40 && form->StitchAt(view->width() - 1, y).x() < chart.width() - 1; ++drag) {
            QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() - 1, y));
            QTest::mouseMove(view, QPoint(view->width() / 2, y));
            QTest::mouseMove(view, QPoint(0, y));
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(0, y));
        }
        EXPECT_EQ(expectDrawnUnderTheMouse(QPoint(view->width() - 1, y)), chart.width() - 1);
        expectDrawnUnderTheMouse(QPoint(0, y));
        QTest::mouseClick(form->ResetImage, Qt::LeftButton);
        EXPECT_EQ(expectDrawnUnderTheMouse(QPoint(1, 1)), 1);
    }
}

// How far the views' scroll bars, at their ends, scroll past every view
// shown into empty space, beyond the margin the views keep.
QSize EmptyPastViews(const TThreadMergeForm& form)
{
    QAbstractScrollArea* area = nullptr;
    for (QWidget* w = form.OriginalView->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(w);
    QScrollBar* bars[2] = {area->horizontalScrollBar(), area->verticalScrollBar()};
    for (QScrollBar* bar : bars)
        bar->setValue(bar->maximum());
    Settle();
    QPoint shown(0, 0);
    for (const MergePictureView* view : {form.OriginalView, form.ModifiedView, form.PixelLocationsView})
        if (view->isVisible()) {
            const QPoint end = view->mapTo(area->viewport(), QPoint(view->width(), view->height()));
            shown = QPoint(std::max(shown.x(), end.x()), std::max(shown.y(), end.y()));
        }
    const int empty[2] = {area->viewport()->width() - shown.x() - 8, area->viewport()->height() - shown.y() - 8};
    QSize past;
    for (int i : {0, 1}) {
        // Past the views where a bar scrolls at all.
        (i == 0 ? past.rwidth() : past.rheight()) = bars[i]->maximum() > 0 ? std::max(empty[i], 0) : 0;
        bars[i]->setValue(0);
    }
    Settle();
    return past;
}

TEST_P(DialogsOnScreen, MergeDialogWidenedForALargeChartStaysOnTheScreen)
{
    // A photograph converted 500 stitches across: the dialog, placed as it
    // shows, widens for its pictures.
    const std::unique_ptr<TThreadMergeForm> form = OpenMerge(QSize(500, 333));
    ExpectOnScreen(*form);
    for (QPushButton* b : {form->OKButton, form->CancelButton, form->UndoButton, form->FindMergeButton})
        EXPECT_TRUE(InSight(b)) << Name(b).toStdString();
    // The views scroll to what they show, never on into empty space: the find's
    // view counts while a find shows it.
    const auto expectNoEmptySpace = [&](const char* state) {
        const QSize empty = EmptyPastViews(*form);
        EXPECT_TRUE(empty.isNull()) << state << ": the views scroll " << empty.width() << "x" << empty.height()
                                    << " px into empty space";
    };
    expectNoEmptySpace("opened");
    QTest::mouseClick(form->FindMergeButton, Qt::LeftButton);
    Settle();
    ASSERT_TRUE(form->PixelLocationsView->isVisible());
    ExpectOnScreen(*form);
    expectNoEmptySpace("finding");
    QTest::mouseClick(form->FindMergeButton, Qt::LeftButton);
    Settle();
    ASSERT_FALSE(form->PixelLocationsView->isVisible());
    expectNoEmptySpace("find stopped");
}

TEST_P(DialogsOnScreen, MergeDialogKeepsItsColumnWithLongBlendNames)
{
    // A photograph converted with blends: its key holds blends of several pairs of threads.
    auto form = std::make_unique<TThreadMergeForm>();
    mergefixture::Fill(*form);
    const char* blends[][2] = {{"838 + 934", "Blend 838 + 934 or 3371 + 310 and 321 + 666 and 699 + 310"},
                               {"934 + 936", "Blend 934 + 936 or 3865 + 321 and 3371 + 699 and Blanc + 310"}};
    int shade = 0;
    for (const auto& [number, name] : blends) {
        DMCColourData blend = MakeThread(number, 90 + shade, 60, 30 + shade);
        blend.Name = name;
        blend.Count = 1;
        form->UsedThreads.push_back(blend);
        shade += 40;
    }
    form->InitialPicture = LargeChart(form->UsedThreads);
    form->ModifiedPicture = form->InitialPicture;
    form->SetupMergeDialog();
    form->show();
    Settle();
    ExpectOnScreen(*form);

    // The lists keep to the column of settings, inside its rules; an entry
    // too long for its list ends in "…" with the whole entry as its tip, and
    // the list drops down as wide as its longest entry.
    int rulesEnd = INT_MAX;
    for (QFrame* rule : form->ControlPanel->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        if (rule->frameShape() == QFrame::HLine)
            rulesEnd = std::min(rulesEnd, rule->geometry().right());
    ASSERT_NE(rulesEnd, INT_MAX);
    for (ThreadColourCombo* combo : form->ControlPanel->findChildren<ThreadColourCombo*>()) {
        SCOPED_TRACE(combo->currentText().toStdString());
        EXPECT_LE(combo->geometry().right(), rulesEnd);
        int longest = 0;
        for (int i = 0; i < combo->count(); ++i)
            longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        if (combo == form->MergeColour1) {
            EXPECT_TRUE(combo->currentText().startsWith("DMC934 + 936 Blend"));
        }
        // The tip of a cut entry begins with the whole entry (the list's hint, such as the merge suggestion, below it).
        if (combo->ShownText() != combo->currentText()) {
            EXPECT_EQ(combo->toolTip().section('\n', 0, 0).toStdString(), combo->currentText().toStdString());
        }
        combo->showPopup();
        Settle();
        EXPECT_GE(combo->view()->viewport()->width(), longest);
        combo->hidePopup();
    }

    // A find shows the pixel locations beside the modified picture, in sight where the screen has room.
    QTest::mouseClick(form->FindMergeButton, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(InSight(form->PixelLocationsView) || !RoomAcross(*form))
        << "the find's view at " << InWindow(form->PixelLocationsView).x() << " in a window " << form->width()
        << " wide";

    // The undo title of merging the two blends shows whole or ends in "…" with the whole title as its tip.
    QTest::mouseClick(form->MergeButton, Qt::LeftButton);
    Settle();
    QStatusTipEvent tip(form->UndoButton->statusTip());
    QApplication::sendEvent(form->UndoButton, &tip);
    const platform::StatusText& hint = *form->StatusPanels[3];
    ASSERT_TRUE(hint.Text().startsWith(" Merge ") && hint.Text().contains("DMC934 + 936") &&
                hint.Text().contains("DMC838 + 934"))
        << hint.Text().toStdString();
    EXPECT_TRUE(ReadsWhole(&hint));
    // Cut short, it shows "…" (where the range's title gives way before the
    // numbers, or at its end) and the whole caption as its tip.
    if (hint.text() != hint.Text()) {
        EXPECT_TRUE(hint.text().contains(QChar(0x2026))) << hint.text().toStdString();
        EXPECT_EQ(hint.toolTip(), hint.Text());
    }
}

// Whether the hint a control gives can be read whole: the status bar's panel
// shows it whole, or ends it in "…" with the whole hint as its tool tip and
// the control carries it as its own (the pointer moving to the panel to read
// its tip leaves the control, which clears the hint).
QString HintFault(QWidget* control, const platform::StatusText& panel)
{
    QStatusTipEvent tip(control->statusTip());
    QApplication::sendEvent(control, &tip);
    const QString whole = panel.Text().trimmed();
    if (whole != control->statusTip().section('|', -1))
        return Name(control) + " gave the hint \"" + whole + "\"";
    if (panel.text() == panel.Text())
        return {};
    if (!panel.text().endsWith(QChar(0x2026)) || panel.toolTip() != panel.Text())
        return Name(control) + ": \"" + panel.text() + "\" is cut without \"…\" and its tip";
    if (control->toolTip() != whole)
        return Name(control) + ": \"" + panel.text() + "\" is cut, and the control has no tip to read it whole";
    return {};
}

TEST_P(DialogsOnScreen, HintsOfBothDialogsReadWhole)
{
    RangeOwner owner;
    const std::unique_ptr<TThreadConversionForm> conversion = OpenConversion(owner);
    const std::unique_ptr<TThreadMergeForm> merge = OpenMerge();
    const std::pair<QWidget*, const platform::StatusText*> hinted[] = {
        {conversion->BlendCheckBox, conversion->StatusPanels[4]},
        {merge->OriginalView, merge->StatusPanels[3]},
        {merge->ModifiedView, merge->StatusPanels[3]},
    };
    for (const auto& [control, panel] : hinted) {
        const QString fault = HintFault(control, *panel);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

// Where a widget's text is drawn, and in which font: a device that records
// the text its painter draws instead of drawing it.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QFont font;
        qreal left = 0, right = 0;
    };
    // Of the widget's size and resolution, as the text is laid out for its screen.
    explicit TextRecorder(const QWidget& w) : image_(w.size(), QImage::Format_ARGB32_Premultiplied)
    {
        image_.setDotsPerMeterX(qRound(w.logicalDpiX() / 0.0254));
        image_.setDotsPerMeterY(qRound(w.logicalDpiY() / 0.0254));
    }
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Drawn>& Texts() const { return engine_.drawn; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return image_.width();
        case PdmHeight: return image_.height();
        case PdmWidthMM: return image_.widthMM();
        case PdmHeightMM: return image_.heightMM();
        case PdmDpiX:
        case PdmPhysicalDpiX: return image_.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY: return image_.logicalDpiY();
        case PdmDepth: return image_.depth();
        case PdmNumColors: return image_.colorCount();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        std::vector<Drawn> drawn;
        QTransform transform;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QPointF left = transform.map(at);
            drawn.push_back({item.text(), item.font(), left.x(), left.x() + item.width()});
        }
        Type type() const override { return User; }
    };
    QImage image_;
    mutable Engine engine_;
};

// What a status panel draws of its text runs past the room inside its frame
// and margins, or past the part of the panel its window shows: the text's
// extent in the font it is drawn in.
QString DrawnPastRoom(platform::StatusText& panel)
{
    TextRecorder device(panel);
    panel.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    if (device.Texts().empty() != panel.text().isEmpty())
        return "\"" + panel.text() + "\" was not drawn as text";
    const QRect shown = Shown(&panel).translated(-InWindow(&panel).topLeft());
    const QRect room = panel.contentsRect().adjusted(panel.margin(), 0, -panel.margin(), 0) & shown;
    for (const TextRecorder::Drawn& d : device.Texts())
        if (d.right > room.right() + 1 || d.left < room.left())
            return QString("\"%1\" drawn from %2 to %3 px in %4 pt (the panel's font is %5 pt) in a room from %6 to %7 px")
                .arg(d.text)
                .arg(d.left)
                .arg(d.right)
                .arg(d.font.pointSizeF())
                .arg(panel.font().pointSizeF())
                .arg(room.left())
                .arg(room.right() + 1);
    return {};
}

// Each status panel draws its text inside its room; a text cut short shows
// "…" where it is cut (at its end, or in the range's title before a thread
// number) and the panel's tip gives it whole.
template <size_t Panels>
void ExpectPanelsDrawnInside(const std::array<platform::StatusText*, Panels>& panels)
{
    for (platform::StatusText* panel : panels) {
        SCOPED_TRACE(panel->Text().toStdString());
        const QString past = DrawnPastRoom(*panel);
        EXPECT_TRUE(past.isEmpty()) << past.toStdString();
        if (panel->text() != panel->Text()) {
            EXPECT_TRUE(panel->text().contains(QChar(0x2026))) << panel->text().toStdString();
            EXPECT_EQ(panel->toolTip(), panel->Text());
        }
    }
}

// Chooses a list's line as the user does: a click opens the list, a click on the line picks it.
void ChooseInList(QComboBox* combo, const QString& starting)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    Settle();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible()) << combo->currentText().toStdString();
    for (int row = 0; row < combo->count(); ++row)
        if (combo->itemText(row).startsWith(starting)) {
            const QModelIndex line = list->model()->index(row, combo->modelColumn(), list->rootIndex());
            list->scrollTo(line);
            // The pointer moves onto the line, which marks it, and presses it once the list takes clicks.
            const QPoint at = list->visualRect(line).center();
            QTest::mouseMove(list->viewport(), at);
            QTest::qWait(QApplication::doubleClickInterval() + 1);
            QTest::mouseMove(list->viewport(), at + QPoint(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(1, 0));
            Settle();
            ASSERT_EQ(combo->currentIndex(), row) << starting.toStdString();
            return;
        }
    ADD_FAILURE() << "no line " << starting.toStdString();
}

// The merge dialog after the user merged two colours: each merge's title,
// as the undo button's hint, and the panels' read-outs show whole or end in
// "…" inside their panels, with the whole text as the tip.
static void ExpectMergeStatusPanelsDrawnInside()
{
    auto form = std::make_unique<TThreadMergeForm>();
    mergefixture::Fill(*form);
    form->UsedThreads.clear();
    for (const auto& [number, shade] : {std::pair{"947", 0}, std::pair{"3853", 30}, std::pair{"703", 60},
                                        std::pair{"732", 90}, std::pair{"310", 120}}) {
        DMCColourData thread = MakeThread(number, 200 - shade, 90 + shade / 2, 20 + shade);
        thread.Count = 10 + shade;
        form->UsedThreads.push_back(thread);
    }
    form->InitialPicture = LargeChart(form->UsedThreads);
    form->ModifiedPicture = form->InitialPicture;
    form->SetupMergeDialog();
    form->show();
    Settle();
    // Every text of the dialog is in the desktop's font, or larger.
    const int desktop = QFontInfo(QApplication::font()).pixelSize();
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        const bool text = (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty()) ||
                          (qobject_cast<const QAbstractButton*>(w) &&
                           !static_cast<const QAbstractButton*>(w)->text().isEmpty()) ||
                          qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w);
        if (text && w->isVisible()) {
            EXPECT_GE(QFontInfo(w->font()).pixelSize(), desktop) << Name(w).toStdString();
        }
    }

    const std::pair<const char*, const char*> merges[] = {{"DMC947", "DMC3853"}, {"DMC703", "DMC732"}};
    for (const auto& [first, second] : merges) {
        ChooseInList(form->MergeColour1, first);
        ChooseInList(form->MergeColour2, second);
        QTest::mouseClick(form->MergeButton, Qt::LeftButton);
        Settle();
        ASSERT_TRUE(form->UndoButton->isEnabled()) << first;
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), form->UndoButton->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(form->UndoButton, &enter);
        const platform::StatusText& hint = *form->StatusPanels[3];
        ASSERT_TRUE(hint.Text().startsWith(QString(" Merge %1 + %2").arg(first, second))) << hint.Text().toStdString();
        ExpectPanelsDrawnInside(form->StatusPanels);
    }
}

// The desktop's size set as the application's font, by a style sheet for
// every widget (windows and status bar items included), or both ways at once.
TEST_P(DialogsOnScreen, MergeDialogsStatusPanelsDrawTheirElidedTextsInsideThemselves)
{
    const auto [points, styleSheet] = GetParam();
    const QString sheet = QString("* { font-size: %1pt; }").arg(points);
    QFont desktop = font_;
    desktop.setPointSize(points);
    // The application's font alone at the one parameter; a style sheet alone, and both, at the other.
    using Way = std::pair<bool, bool>;   // by the application's font, by the style sheet
    const std::vector<Way> ways = styleSheet ? std::vector<Way>{{false, true}, {true, true}} : std::vector<Way>{{true, false}};
    for (const auto& [viaFont, viaSheet] : ways) {
        SCOPED_TRACE(std::string(viaFont ? "the application's font " : "") + (viaSheet ? "a style sheet" : ""));
        qApp->setStyleSheet(viaSheet ? sheet : QString());
        QApplication::setFont(viaFont ? desktop : font_);
        ExpectMergeStatusPanelsDrawnInside();
    }
}

// On a small screen scaled to 150 % the dialog is narrower than its status
// panels want: the merge dialog's hints take what is left, and the
// conversion dialog's last panel, run past the window's edge, ends its text
// in "…" where the window cuts it, not where the panel does.
TEST(SmallScreenDialogs, StatusPanelsDrawTheirElidedTextsInsideTheWindow)
{
    ExpectMergeStatusPanelsDrawnInside();

    RangeOwner owner;
    const std::unique_ptr<TThreadConversionForm> form = OpenConversion(owner, Photograph(1000, 625));
    QStatusTipEvent tip(form->BlendCheckBox->statusTip());
    QApplication::sendEvent(form->BlendCheckBox, &tip);
    ExpectPanelsDrawnInside(form->StatusPanels);
}

namespace {

// The view around a picture of the conversion dialog.
QAbstractScrollArea* ViewOf(QWidget* picture)
{
    for (QWidget* w = picture->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area;
    return nullptr;
}

// Whether a control of the settings panel can be brought into sight: shown,
// or shown once the panel's scroll bars are moved to it.
bool Reachable(QWidget* control)
{
    if (InSight(control))
        return true;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            const int down = area->verticalScrollBar()->value(), across = area->horizontalScrollBar()->value();
            area->ensureWidgetVisible(control, 0, 0);
            Settle();
            const bool shown = InSight(control);
            area->verticalScrollBar()->setValue(down);
            area->horizontalScrollBar()->setValue(across);
            Settle();
            return shown;
        }
    return false;
}

} // namespace

// On a small screen the dialog takes the screen, and its controls come
// first: the settings panel shows whole where the screen holds it, and where
// it cannot, scrolls one way only, down, to each of its controls; the two
// pictures' views share alike the room the panel leaves: as wide as each
// other, reaching down to the pane's bottom, neither showing less of its
// picture's height than the other. At the desktop's font of 11 pt, with the
// dialog's optional groups shown one after another.
TEST(SmallScreenDialogs, ConversionDialogShowsItsControlsFirstAndThePicturesTheRoomLeft)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ForEachDesktopFont({11}, [&](int, bool styleSheet) {
        for (const QSize original : {QSize(1000, 625), QSize(300, 200)}) {
            SCOPED_TRACE(std::to_string(original.width()) + "x" + std::to_string(original.height()) +
                         (styleSheet ? " by a style sheet" : " as the application's font"));
            RangeOwner owner;
            const std::unique_ptr<TThreadConversionForm> form =
                OpenConversion(owner, Photograph(original.width(), original.height()));
            QAbstractScrollArea* originalView = ViewOf(form->OriginalPicture);
            QAbstractScrollArea* convertedView = ViewOf(form->ConvertedPicture);
            QAbstractScrollArea* panelView = ViewOf(form->SettingsPanel);
            ASSERT_TRUE(originalView && convertedView && panelView);
            const auto expectControlsFirst = [&](const char* state) {
                SCOPED_TRACE(state);
                EXPECT_TRUE(area.contains(form->frameGeometry()));
                const QSize shown = panelView->viewport()->size(), panel = form->SettingsPanel->size();
                const std::string sizes = "a panel of " + std::to_string(panel.width()) + "x" +
                                          std::to_string(panel.height()) + " shown " + std::to_string(shown.width()) +
                                          "x" + std::to_string(shown.height()) + " in a dialog of " +
                                          std::to_string(form->width()) + "x" + std::to_string(form->height());
                EXPECT_GE(shown.width(), panel.width()) << "scrolls sideways: " << sizes;
                EXPECT_FALSE(panelView->horizontalScrollBar()->isVisible() &&
                             panelView->verticalScrollBar()->isVisible())
                    << sizes;
                // Down too, unless the screen is too low for the dialog to hold the panel.
                EXPECT_TRUE(shown.height() >= panel.height() || form->frameGeometry().height() + 16 >= area.height())
                    << sizes;
                for (QWidget* w : form->SettingsPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (!w->isHidden() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                           qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w))) {
                        EXPECT_TRUE(shown.height() >= panel.height() ? InSight(w) : Reachable(w))
                            << Name(w).toStdString() << " in " << sizes;
                    }
                // The pictures alike.
                const QWidget* pane = originalView->parentWidget();
                EXPECT_EQ(originalView->width(), convertedView->width());
                EXPECT_GE(originalView->width(), pane->contentsRect().width() - 16 - 2);
                // A picture cut short has the views reach down to the pane's bottom.
                if (originalView->viewport()->height() < form->OriginalPicture->height() ||
                    convertedView->viewport()->height() < form->ConvertedPicture->height()) {
                    EXPECT_GE(convertedView->geometry().bottom(), pane->contentsRect().bottom() - 8);
                }
                const std::pair<QAbstractScrollArea*, QWidget*> views[] = {
                    {originalView, form->OriginalPicture}, {convertedView, form->ConvertedPicture}};
                for (int i = 0; i < 2; ++i) {
                    const auto [view, picture] = views[i];
                    const QAbstractScrollArea* other = views[1 - i].first;
                    EXPECT_TRUE(view->viewport()->height() >= picture->height() ||
                                view->height() + 1 >= other->height())
                        << view->height() << " high beside " << other->height();
                }
            };
            expectControlsFirst("opened");
            Command(form.get(), "Show Colour Deviation Weightings")->trigger();
            Settle();
            expectControlsFirst("weightings");
            Command(form.get(), "Show Area Selection Mehod")->trigger();
            Settle();
            expectControlsFirst("weightings and area selection");
        }
    });
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, DialogsOnScreen,
                         ::testing::Combine(::testing::Values(9, 10, 11, 12), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<FontWay>& info) {
                             return std::to_string(std::get<0>(info.param)) + "pt" +
                                    (std::get<1>(info.param) ? "StyleSheet" : "ApplicationFont");
                         });
