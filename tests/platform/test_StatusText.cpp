// A status panel ends a text too long for it in "…" inside the part of it the
// window shows, after the layout, however the window's width changes: the
// end of what it shows is never cut, and the whole text is its tool tip.
#include "platform/StatusText.h"
#include <QCoreApplication>
#include <QStatusBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <string>

namespace {

// A status line as the dialogs lay it out: read-outs of fixed width and a
// hint panel, at least 250 pixels wide, taking the rest. A window the screen
// keeps narrower than its read-outs cuts the hint panel at its right edge.
struct StatusLine {
    QWidget window;
    QStatusBar* bar = new QStatusBar(&window);
    platform::StatusText* hint = nullptr;

    StatusLine()
    {
        bar->setSizeGripEnabled(false);
        for (const char* readOut : {"No. Colours = 9999", " X = 99999 Y = 99999"}) {
            auto* panel = new platform::StatusText(readOut, bar);
            panel->setFixedWidth(200);
            bar->addWidget(panel);
        }
        hint = new platform::StatusText(QString(), bar);
        hint->setMinimumWidth(250);
        bar->addWidget(hint, 1);
        window.show();
        SetWidth(1000);
    }
    void SetWidth(int width)
    {
        window.resize(width, 40);
        bar->setGeometry(0, 0, width, bar->sizeHint().height());
        Settle();
    }
    static void Settle()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }
    // The width of the hint panel the window shows.
    int HintShown() const
    {
        const QRect inWindow(hint->mapTo(&window, QPoint(0, 0)), hint->size());
        return (inWindow & window.rect()).width();
    }
    // What is wrong with the hint as it shows, or nothing.
    std::string Fault() const
    {
        const QString shown = hint->text();
        const int needs = hint->fontMetrics().horizontalAdvance(shown);
        QString fault;
        if (needs > HintShown())
            fault = QStringLiteral("\"%1\" needs %2 px, %3 show").arg(shown).arg(needs).arg(HintShown());
        else if (shown == hint->Text())
            fault = hint->toolTip().isEmpty() ? QString() : QStringLiteral("a whole text with a tip");
        else if (!shown.endsWith(QChar(0x2026)) || hint->toolTip() != hint->Text())
            fault = QStringLiteral("\"%1\" is cut without \"\u2026\" and its tip").arg(shown);
        return fault.toStdString();
    }
};

const QString LongTitle = " Merge DMC934 + 936 + DMC838 + 934 = DMC934 + 936";

} // namespace

TEST(StatusText, EndsInsideWhatTheWindowShowsOfIt)
{
    // The window's width, and whether the text arrives before the window takes it or after.
    const struct {
        int width;
        bool textFirst;
    } cases[] = {{1000, true}, {700, true}, {700, false}, {560, true}, {560, false}, {480, true}, {480, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.textFirst ? " text first" : " width first"));
        StatusLine line;
        if (c.textFirst)
            line.hint->SetText(LongTitle);
        line.SetWidth(c.width);
        line.hint->SetText(LongTitle);
        EXPECT_EQ(line.Fault(), "");
        // Wide again: the whole text.
        line.SetWidth(1400);
        EXPECT_EQ(line.hint->text(), LongTitle);
        EXPECT_EQ(line.Fault(), "");
    }
}

RC_GTEST_PROP(StatusText, AnyTextAtAnyWidthEndsInsideWhatShows, ())
{
    const int width = *rc::gen::inRange(300, 1200);
    const std::string text =
        *rc::gen::container<std::string>(rc::gen::elementOf(std::string(" +=DMCBlanc0123456789Wimw")));
    StatusLine line;
    line.hint->SetText(QString::fromStdString(text));
    line.SetWidth(width);
    RC_ASSERT(line.Fault() == "");
}
