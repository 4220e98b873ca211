// The printer set-up dialog: it chooses the printer's paper and orientation
// and prints nothing.
#include "platform/Printer.h"
#include "platform/PrinterSetup.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

TEST(PrinterSetup, SetsUpThePaperAndOrientationOnly)
{
    if (!Printer().Virtual())
        GTEST_SKIP() << "a real printer is installed; its set-up is left alone";
    PrinterSetupDialog setup;
    EXPECT_EQ(setup.windowTitle(), "Print Setup");
    QStringList buttons;
    // A label may carry '&' to mark its shortcut key, which would defeat the comparison by text.
    for (QAbstractButton* b : setup.Buttons->buttons())
        buttons << b->text().remove('&');
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons.contains("OK"));
    EXPECT_TRUE(buttons.contains("Cancel"));
    EXPECT_EQ(setup.PrinterName->currentText(), Printer().Name());
    EXPECT_EQ(setup.PaperSize->currentText(), "A4");
    EXPECT_TRUE(setup.Portrait->isChecked());

    // The dialogs work on the one shared printer, so these sizes serve twice: to show that Cancel
    // changes nothing, and at the end that A4 portrait is back.
    const int width = Printer().PageWidth(), height = Printer().PageHeight();
    setup.Landscape->click();
    setup.Buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(setup.result(), QDialog::Rejected);
    EXPECT_EQ(Printer().PageWidth(), width);

    PrinterSetupDialog a5;
    a5.PaperSize->setCurrentIndex(a5.PaperSize->findText("A5"));
    a5.Landscape->click();
    a5.Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(a5.result(), QDialog::Accepted);
    EXPECT_GT(Printer().PageWidth(), Printer().PageHeight());
    // A5 is half an A4 sheet, so its long side is A4's height divided by the square root of 2, and
    // landscape makes that the width: a height of 7016 dots gives about 4961. The tolerance is 2
    // percent of the height, 140 dots.
    EXPECT_NEAR(Printer().PageWidth(), height / std::sqrt(2.0), height / 50.0);

    PrinterSetupDialog back;   // opens on what was chosen
    EXPECT_EQ(back.PaperSize->currentText(), "A5");
    EXPECT_TRUE(back.Landscape->isChecked());
    // This also leaves the shared printer on A4 portrait, which the start of this test relies on.
    back.PaperSize->setCurrentIndex(back.PaperSize->findText("A4"));
    back.Portrait->click();
    back.Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(Printer().PageWidth(), width);
    EXPECT_EQ(Printer().PageHeight(), height);
}
