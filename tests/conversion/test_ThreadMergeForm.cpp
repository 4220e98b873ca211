// The merge dialog driven headless through its controls.
#include "tests/conversion/ThreadMergeFixtures.h"
#include "tests/support/DesktopFont.h"
#include "tests/support/WidgetInput.h"
#include "conversion/MergePictureView.h"
#include "conversion/ThreadMerge.h"
#include "threads/ColourSwatch.h"
#include "threads/ThreadColourCombo.h"
#include "threads/ThreadColourDelegate.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

using namespace mergefixture;

namespace {

class MergeFormTest : public ::testing::Test {
protected:
    void Open(const std::vector<DMCColourData>& key = Key(), const platform::Bitmap& picture = Chart())
    {
        form = std::make_unique<TThreadMergeForm>();
        Fill(*form);
        form->UsedThreads = key;
        form->InitialPicture = picture;
        form->ModifiedPicture = picture;
        form->SetupMergeDialog();
    }

    // A user's choice in a combo.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // A 20 x 10 chart whose column x has the colour of key entry x mod 4.
    static platform::Bitmap Stripes()
    {
        platform::Bitmap b(20, 10);
        const std::vector<DMCColourData> key = Key();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                b.SetPixel(x, y, key[size_t(x % 4)].Colour);
        return b;
    }

    QString Panel(int i) const { return form->StatusPanels[size_t(i)]->Text(); }

    std::unique_ptr<TThreadMergeForm> form;
};

} // namespace

TEST_F(MergeFormTest, OpensWithTheDefaultSelections)
{
    std::vector<DMCColourData> key = Key();
    key.push_back(Range()[4]);   // 666
    key.back().Count = 40;
    Open(key);
    EXPECT_EQ(form->windowTitle(), "Merge Thread Colours and Substitute Colours.");
    EXPECT_EQ(form->MergeColour1->currentIndex(), 4);
    EXPECT_EQ(form->MergeColour2->currentIndex(), 1);        // 321 is nearest to 666
    EXPECT_EQ(form->ReplacementColour->currentIndex(), 4);   // equal counts: the first colour survives
    EXPECT_EQ(form->SubstituteColour->currentIndex(), 4);
    EXPECT_EQ(form->ReplacementColour2->currentIndex(), 0);
    EXPECT_EQ(form->ReplacementColour2->count(), 7);
    EXPECT_EQ(form->MergeColour1->itemText(0), "DMC310 Thread 310  100 Stitches");
    EXPECT_TRUE(form->MergeColour1->itemData(0, ThreadColourDelegate::DarkRole).toBool());
    EXPECT_FALSE(form->MergeColour1->itemData(3, ThreadColourDelegate::DarkRole).toBool());
    EXPECT_EQ(form->MergeColour1->itemData(1, ThreadColourDelegate::ColourRole).toInt(), C("321"));
    EXPECT_EQ(form->ReplacementColour2->itemText(4), "DMC666 Thread 666");
    EXPECT_EQ(form->MergeColour1->statusTip(), "Suggested Merge Colour = DMC321 Thread 321  40 Stitches");
    EXPECT_EQ(Panel(0), "No. Colours = 5");
    EXPECT_EQ(Panel(2), " Scale = 1");
    EXPECT_EQ(form->NearestDMCLabel->text(), "Nearest DMC Colour");
    EXPECT_EQ(form->UseDMCButton->text(), "Replace with DMC");
    EXPECT_EQ(form->ModifiedView->width(), 4);
    EXPECT_EQ(form->ModifiedView->y(), form->OriginalView->y() + form->OriginalView->height() + 24);
    EXPECT_FALSE(form->UndoButton->isEnabled());
    EXPECT_FALSE(form->UndoItem->isEnabled());

    // Two colours: both merge combos start on the first; the suggestion moves the second.
    Open({Key()[0], Key()[1]});
    EXPECT_EQ(form->MergeColour1->currentIndex(), 0);
    EXPECT_EQ(form->MergeColour2->currentIndex(), 1);
    EXPECT_TRUE(form->MergeButton->isEnabled());

    // One colour leaves nothing to merge; an empty key nothing to replace.
    Open({Key()[0]});
    EXPECT_FALSE(form->MergeButton->isEnabled());
    EXPECT_TRUE(form->ReplaceButton->isEnabled());
    Open({});
    EXPECT_FALSE(form->ReplaceButton->isEnabled());
    // With no colour to name, both Find buttons say what they would show while the mouse is over them.
    for (QPushButton* find : {form->FindMergeButton, form->FindReplaceButton}) {
        QStatusTipEvent tip(find->statusTip());
        QApplication::sendEvent(find, &tip);
        EXPECT_EQ(Panel(3), find == form->FindMergeButton ? " Show the colours to be merged with flashing pixels"
                                                          : " Show the colour to be replaced with flashing pixels");
    }
    EXPECT_FALSE(form->UseDMCButton->isEnabled());
    form->MergeButtonClick();
    form->ReplaceButtonClick();
    form->FindReplaceClick();
    EXPECT_FALSE(form->Changed);
}

TEST_F(MergeFormTest, ChoosingTheMergeColours)
{
    Open();
    Choose(form->MergeColour1, 0);   // 310: 3371 is nearest, 310 has more stitches
    EXPECT_EQ(form->MergeColour2->currentIndex(), 2);
    EXPECT_EQ(form->ReplacementColour->currentIndex(), 0);
    Choose(form->MergeColour1, 3);   // Blanc (20) and its nearest, 321 (40): 321 survives
    EXPECT_EQ(form->MergeColour2->currentIndex(), 1);
    EXPECT_EQ(form->ReplacementColour->currentIndex(), 1);
    Choose(form->MergeColour2, 2);   // chosen by hand: the second colour survives
    EXPECT_EQ(form->MergeColour1->currentIndex(), 3);
    EXPECT_EQ(form->ReplacementColour->currentIndex(), 2);
    EXPECT_EQ(form->MergeColour2->statusTip(), "Suggested Merge Colour = DMC310 Thread 310  100 Stitches");
}

// A colour box clicked takes the focus and with it the wheel, as every box
// does; before the click the wheel over it leaves it as it is.
TEST_F(MergeFormTest, AColourBoxClickedTakesTheWheel)
{
    Open();
    ShowForInput(form.get());
    // The wheel as it reaches the box under the pointer.
    const auto turn = [](QComboBox* box) {
        const QPointF at = box->rect().center();
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, box->currentIndex() > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    };
    for (QComboBox* box : std::initializer_list<QComboBox*>{form->MergeColour1, form->MergeColour2,
                                                            form->ReplacementColour}) {
        form->activateWindow();
        (void)QTest::qWaitForWindowActive(form.get());
        const int before = box->currentIndex();
        turn(box);
        EXPECT_EQ(box->currentIndex(), before) << box->objectName().toStdString();
        // (Its list opens; Escape closes it.)
        QTest::mouseClick(box, Qt::LeftButton);
        if (box->view()->isVisible())
            QTest::keyClick(box->view(), Qt::Key_Escape);
        (void)QTest::qWaitFor([box] { return !box->view()->isVisible(); });
        EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        turn(box);
        EXPECT_NE(box->currentIndex(), before) << box->objectName().toStdString();
    }
}

// A range title with letters of a script other than Latin stands a blank
// apart from the thread's number in the lists, the hints and the undo
// captions, as in the key ("Юникод Blanc", never one word); a Latin title
// runs on into it ("DMCBlanc").
TEST_F(MergeFormTest, ATitleOfAnotherScriptStandsApartFromTheNumber)
{
    const struct {
        const char* Title;
        bool Apart;
    } rows[] = {{"DMC", false}, {"Łódź", false}, {"Юникод", true}, {"Ωmega", true}, {"絹", true}, {"DMC Ж", true}};
    // The entry `index` of a combo chosen as the user does, with the keys.
    const auto choose = [](QComboBox* combo, int index) {
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Title);
        const QString title = QString::fromUtf8(row.Title);
        const auto thread = [&](const QString& number) { return title + (row.Apart ? " " : "") + number; };
        // Compared as UTF-8, for a failure to read.
        const auto text = [](const QString& shown) { return shown.toStdString(); };
        form = std::make_unique<TThreadMergeForm>();
        Fill(*form);
        form->RangeTitle = title;
        form->SetupMergeDialog();
        EXPECT_EQ(text(form->MergeColour1->itemText(3)), text(thread("Blanc") + " Thread Blanc  20 Stitches"));
        EXPECT_EQ(text(form->ReplacementColour2->itemText(3)), text(thread("Blanc") + " Thread Blanc"));
        choose(form->SubstituteColour, 3);
        EXPECT_EQ(text(form->FindReplaceButton->statusTip()), text("Find " + thread("Blanc")));
        choose(form->ReplacementColour2, 4);
        EXPECT_EQ(text(form->ReplaceButton->statusTip()),
                  text("Replace " + thread("Blanc") + " with " + thread("666")));
        choose(form->MergeColour1, 3);   // Blanc and its nearest, 321, which has more stitches
        QTest::mouseClick(form->MergeButton, Qt::LeftButton);
        EXPECT_EQ(text(form->UndoButton->statusTip()),
                  text("Merge " + thread("Blanc") + " + " + thread("321") + " = " + thread("321")));
    }
}

TEST_F(MergeFormTest, MergeAndUndoThroughTheButtons)
{
    Open();
    Choose(form->MergeColour1, 0);
    form->MergeButton->click();   // 310 + 3371 = 310
    EXPECT_TRUE(form->Changed);
    EXPECT_EQ(form->MergeColour1->count(), 3);
    EXPECT_EQ(form->MergeColour1->currentIndex(), 2);
    EXPECT_EQ(Panel(0), "No. Colours = 3");
    EXPECT_EQ(form->MergeColour1->itemText(0), "DMC310 Thread 310  140 Stitches");
    EXPECT_TRUE(form->UndoButton->isEnabled());
    EXPECT_TRUE(form->UndoItem->isEnabled());
    EXPECT_EQ(form->UndoButton->statusTip(), "Merge DMC310 + DMC3371 = DMC310");
    EXPECT_EQ(form->ModifiedPicture.Pixel(2, 0), C("310"));

    // The hint of the control under the mouse shows after a blank.
    QStatusTipEvent tip(form->UndoButton->statusTip());
    QApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(Panel(3), " Merge DMC310 + DMC3371 = DMC310");

    // The same colour twice changes nothing.
    form->MergeColour2->setCurrentIndex(form->MergeColour1->currentIndex());
    form->MergeButton->click();
    EXPECT_EQ(form->UndoLevels(), 1);

    form->UndoButton->click();
    EXPECT_EQ(form->MergeColour1->count(), 4);
    EXPECT_FALSE(form->UndoButton->isEnabled());
    EXPECT_EQ(form->UndoButton->statusTip(), "No More to Undo");
    EXPECT_TRUE(form->ModifiedPicture == Chart());
    EXPECT_TRUE(form->Changed);
}

// The merge with the lists' own choices merges the last colour away: the
// Find and Replace hints then name the colour the list shows in its place.
TEST_F(MergeFormTest, HintsNameTheColoursLeftAfterAMerge)
{
    Open();
    const std::string last = form->UsedThreads.back().Number;
    EXPECT_EQ(form->FindReplaceButton->statusTip(), QString::fromStdString("Find DMC" + last));
    QTest::mouseClick(form->MergeButton, Qt::LeftButton);
    ASSERT_EQ(form->UsedThreads.size(), 3u);
    ASSERT_NE(form->UsedThreads.back().Number, last);
    const auto shown = [&](QComboBox* list, const std::vector<DMCColourData>& threads) {
        return "DMC" + QString::fromStdString(threads[size_t(list->currentIndex())].Number);
    };
    EXPECT_EQ(form->FindReplaceButton->statusTip(), "Find " + shown(form->SubstituteColour, form->UsedThreads));
    EXPECT_EQ(form->ReplaceButton->statusTip(), "Replace " + shown(form->SubstituteColour, form->UsedThreads) +
                                                    " with " + shown(form->ReplacementColour2, form->RangeThreads));
}

TEST_F(MergeFormTest, ReplacingThroughTheDialog)
{
    Open();
    Choose(form->SubstituteColour, 1);
    EXPECT_EQ(form->FindReplaceButton->statusTip(), "Find DMC321");
    Choose(form->ReplacementColour2, 4);
    EXPECT_EQ(form->ReplaceButton->statusTip(), "Replace DMC321 with DMC666");
    form->ReplaceButton->click();
    EXPECT_EQ(form->UsedThreads[1].Number, "666");
    EXPECT_EQ(form->ModifiedPicture.Pixel(1, 0), C("666"));
    EXPECT_EQ(form->UndoButton->statusTip(), "Replace DMC321 with DMC666");
    EXPECT_EQ(form->SubstituteColour->currentIndex(), 3);   // back to the default selection

    // Out-of-range and unreadable values count as the limits and as 255.
    form->RedEdit->setText("300");
    form->GreenEdit->setText("-7");
    form->BlueEdit->setText("abc");
    EXPECT_EQ(form->RgbSwatch->Colour(), 0xFF00FF);
    EXPECT_EQ(form->RgbSwatch->statusTip(), "Entered Colour R:255 G:0 B:255");
    EXPECT_EQ(form->RedEdit->text(), "300");
    EXPECT_EQ(form->NearestThread, 4);   // 666
    EXPECT_EQ(form->NearestDMCSwatch->statusTip(), "DMC 666 R:227 G:29 B:66");
    EXPECT_EQ(form->UseDMCButton->statusTip(), "Replace DMCBlanc with DMC666");

    // The closest blends, with the first pair's threads shown.
    ASSERT_EQ(form->TweedPallette->count(), 3);
    const DMCColourData& first = form->RangeBlends[size_t(form->ClosestBlends[0].Index)].Blend;
    EXPECT_EQ(form->TweedPallette->itemText(0),
              QString::fromStdString(first.Number) + QString(" R:%1 G:%2 B:%3").arg(first.Red).arg(first.Green).arg(first.Blue));
    EXPECT_EQ(first.Number, "321+666");
    EXPECT_EQ(form->FirstBlendSwatch->Colour(), C("321"));
    EXPECT_EQ(form->SecondBlendSwatch->Colour(), C("666"));
    EXPECT_EQ(form->FirstBlendSwatch->statusTip(), "321 Thread 321 R:200 G:16 B:46");
    EXPECT_EQ(form->BlendReplaceButton->statusTip(), "Replace DMCBlanc with Blend 321+666");
    Choose(form->TweedPallette, 1);
    EXPECT_NE(form->BlendReplaceButton->statusTip(), "Replace DMCBlanc with Blend 321+666");
    Choose(form->TweedPallette, 0);

    // 666 is in the key now: "Replace with DMC" merges Blanc into it.
    form->UseDMCButton->click();
    EXPECT_EQ(Numbers(form->UsedThreads), (std::vector<std::string>{"310", "666", "3371"}));
    EXPECT_EQ(form->UndoButton->statusTip(), "Merge DMC666 + DMCBlanc = DMC666");
    EXPECT_FALSE(form->UseBlends);

    form->BlendReplaceButton->click();   // replaces 3371, the last entry
    EXPECT_TRUE(form->UseBlends);
    EXPECT_EQ(form->UsedThreads[2].Number, "321+666");
    EXPECT_EQ(form->UndoLevels(), 3);
    EXPECT_EQ(form->PixelLog.size(), 3u);
    EXPECT_EQ(form->PixelLog[2].ItemNumber, 123);
}

TEST_F(MergeFormTest, ZoomPanAndTheStitchUnderTheMouse)
{
    Open(Key(), Stripes());
    TThreadMergeForm::WheelUpCount = 0;
    TThreadMergeForm::WheelDownCount = 0;
    form->FormMouseWheelUp();
    form->FormMouseWheelUp();
    EXPECT_EQ(form->Scale, 1);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.get(), &wheel);   // the third notch
    EXPECT_EQ(form->Scale, 2);
    EXPECT_EQ(Panel(2), " Scale = 2");
    // Notches the column of controls leaves at its end zoom nothing.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    WheelPassedOn(*form, form->ControlPanel, 6);
    EXPECT_EQ(form->Scale, 2);

    form->ViewMouseMove(form->ModifiedView, 7, 5);
    EXPECT_EQ(Panel(1), " X = 3 Y = 2");
    form->ViewMouseMove(form->ModifiedView, 1000, -50);
    EXPECT_EQ(Panel(1), " X = 19 Y = 0");

    // A drag moves the views by whole stitches and never past the picture's edge.
    form->ViewMouseDown(form->ModifiedView, 10, 6);
    EXPECT_TRUE(form->Dragging);
    form->ViewMouseMove(form->ModifiedView, 4, 6);
    EXPECT_EQ(form->PanX, 3);
    const QImage shown = form->ModifiedView->grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, platform::toQRgb(form->ModifiedPicture.Pixel(3, 0)) & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(1, 0) & 0xFFFFFF, platform::toQRgb(form->ModifiedPicture.Pixel(3, 0)) & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(2, 0) & 0xFFFFFF, platform::toQRgb(form->ModifiedPicture.Pixel(4, 0)) & 0xFFFFFF);
    form->ViewMouseUp(form->ModifiedView, -100, -100);
    EXPECT_FALSE(form->Dragging);
    EXPECT_EQ(form->PanX, 10);   // 20 stitches at scale 2 show 10
    EXPECT_EQ(form->PanY, 5);
    form->ViewMouseMove(form->ModifiedView, 39, 19);
    EXPECT_EQ(Panel(1), " X = 19 Y = 9");

    for (int i = 0; i < 40; ++i)
        form->FormMouseWheelUp();
    EXPECT_EQ(form->Scale, 10);
    form->ResetImageClick();
    EXPECT_EQ(form->Scale, 1);
    EXPECT_EQ(form->PanX, 0);
    EXPECT_EQ(Panel(2), " Scale = 1");

    // At scale 1 a drag does not move the picture.
    form->ViewMouseDown(form->ModifiedView, 10, 5);
    form->ViewMouseMove(form->ModifiedView, 2, 1);
    form->ViewMouseUp(form->ModifiedView, 2, 1);
    EXPECT_EQ(form->PanX, 0);
    EXPECT_EQ(form->PanY, 0);
}

TEST_F(MergeFormTest, PickingColoursFromTheViews)
{
    Open(Key(), Stripes());
    form->SpeedButtons[3]->click();
    EXPECT_EQ(form->PickTarget, 3);
    form->ViewMouseDown(form->ModifiedView, 1, 0);   // a stitch of 321
    EXPECT_EQ(form->SubstituteColour->currentIndex(), 1);
    EXPECT_EQ(form->FindReplaceButton->statusTip(), "Find DMC321");
    EXPECT_EQ(form->PickTarget, 5);
    EXPECT_FALSE(form->SpeedButtons[3]->isChecked());
    form->ViewMouseDown(form->ModifiedView, 1, 0);   // the next click drags
    EXPECT_TRUE(form->Dragging);
    form->ViewMouseUp(form->ModifiedView, 1, 0);

    // Escape first leaves pick mode, then cancels the dialog.
    form->SpeedButtons[0]->click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &escape);
    EXPECT_EQ(form->PickTarget, 5);
    EXPECT_EQ(form->result(), 0);

    // Double clicks fill the first merge colour, then the second, in turn.
    form->ViewMouseMove(form->OriginalView, 2, 0);   // 3371
    form->ViewDblClick(form->OriginalView);
    EXPECT_EQ(form->MergeColour1->currentIndex(), 2);
    form->ViewMouseMove(form->OriginalView, 0, 0);   // 310
    form->ViewDblClick(form->OriginalView);
    EXPECT_EQ(form->MergeColour2->currentIndex(), 0);
    EXPECT_EQ(form->ReplacementColour->currentIndex(), 0);
    form->MergeButton->click();
    // 3371 is gone from the key: a double click on it in the original reports so and takes its turn.
    form->ViewMouseMove(form->OriginalView, 2, 0);
    form->ViewDblClick(form->OriginalView);
    EXPECT_EQ(Panel(2), " Colour has already been merged into another colour.");
    EXPECT_FALSE(form->PickIntoFirst);

    QApplication::sendEvent(form.get(), &escape);
    EXPECT_EQ(form->result(), platform::mrCancel);
}

TEST_F(MergeFormTest, FindFlashesTheChosenColours)
{
    Open(Key(), Stripes());
    Choose(form->SubstituteColour, 1);
    form->FindReplaceButton->click();
    EXPECT_TRUE(form->FindActive);
    EXPECT_TRUE(form->PixelLocationsView->isVisibleTo(form.get()));
    EXPECT_TRUE(form->FlashTimer->isActive());
    EXPECT_EQ(form->FindReplaceButton->text(), "Stop");
    EXPECT_EQ(form->FlashInverted.Pixel(1, 0), C("321") ^ 0xFFFFFF);
    EXPECT_EQ(form->FlashInverted.Pixel(0, 0), C("310"));
    EXPECT_TRUE(form->FlashPhase);
    form->FlashTick();
    EXPECT_FALSE(form->FlashPhase);

    // Another colour to be replaced flashes instead.
    Choose(form->SubstituteColour, 2);
    EXPECT_EQ(form->FlashInverted.Pixel(1, 0), C("321"));
    EXPECT_EQ(form->FlashInverted.Pixel(2, 0), C("3371") ^ 0xFFFFFF);

    // The other find takes over with the three merge colours.
    form->FindMergeButton->click();
    EXPECT_EQ(form->FindMergeButton->text(), "Stop");
    EXPECT_EQ(form->FindReplaceButton->text(), "Find");
    for (const QComboBox* c : {form->MergeColour1, form->MergeColour2, form->ReplacementColour}) {
        const int32_t colour = form->UsedThreads[size_t(c->currentIndex())].Colour;
        const int x = c->currentIndex();
        EXPECT_EQ(form->FlashInverted.Pixel(x, 0), colour ^ 0xFFFFFF);
    }

    // An operation ends the find; an undo does not.
    form->MergeButton->click();
    EXPECT_FALSE(form->FindActive);
    EXPECT_FALSE(form->PixelLocationsView->isVisibleTo(form.get()));
    EXPECT_FALSE(form->FlashTimer->isActive());
    EXPECT_EQ(form->FindMergeButton->text(), "Find");
    form->FindMergeButton->click();
    form->UndoButton->click();
    EXPECT_TRUE(form->FindActive);
    form->FindMergeButton->click();
    EXPECT_FALSE(form->FindActive);
}

TEST_F(MergeFormTest, DialogCommands)
{
    Open();
    QString opened;
    platform::SetOpenDocumentHook([&](const QString& url) {
        opened = url;
        return true;
    });
    form->HelpButton->click();
    platform::SetOpenDocumentHook(nullptr);
    EXPECT_TRUE(opened.endsWith("help/mergecolours.html#start")) << opened.toStdString();

    form->AcceptItem->trigger();
    EXPECT_EQ(form->result(), platform::mrOk);
    Open();
    form->CancelButton->click();
    EXPECT_EQ(form->result(), platform::mrCancel);
}

// At every desktop font the captions over the pictures stand clear of them:
// no view covers a letter of its caption, descenders included.
TEST_F(MergeFormTest, PictureCaptionsStandClearOfTheirViewsAtEveryFont)
{
    ForEachDesktopFont({9, 11, 13}, [&](int points, bool styleSheet) {
        Open();
        for (auto [label, view] : {std::pair{form->OriginalLabel, form->OriginalView},
                                   std::pair{form->ModifiedLabel, form->ModifiedView},
                                   std::pair{form->PixelLocationsLabel, form->PixelLocationsView}}) {
            const QRect text = label->geometry();
            EXPECT_GE(text.height(), label->fontMetrics().height()) << label->text().toStdString();
            EXPECT_FALSE(text.intersects(view->geometry()))
                << label->text().toStdString() << " at " << points << " pt" << (styleSheet ? " (style sheet)" : "");
        }
    });
}
