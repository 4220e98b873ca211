/*
 * Builds the opening window as a column of five large buttons with drawn pictures, a help button
 * and a check box, all placed by fixed pixel positions. A click on a choice button carries its tag
 * to ChoiceClick, which stores it in Choice and ends the dialog. The constructor and
 * HidePasteChoice both set the window's height first and then call placeBottomControls, which
 * measures from that height.
 */
#include "app/Wizard.h"
#include "app/HelpPages.h"
#include "platform/Dialogs.h"
#include "platform/OwnFont.h"
#include <QCheckBox>
#include <algorithm>
#include <QPainter>
#include <QToolButton>

namespace {

// The window's full height, and what the paste choice takes of it.
const int kClientHeight = 572;
// One button of 100 pixels and the gap of 6 below it, the step between the rows at 8, 114, 220,
// 326 and 432.
const int kPasteRow = 106;

// The pictures of the choice buttons: small drawings of what each choice does.
QPixmap ChoicePicture(int tag)
{
    QPixmap picture(80, 80);
    // A new pixmap's contents are undefined, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::darkGray, 1));
    switch (tag) {
    case 0: {   // a blank chart and a pencil
        p.fillRect(8, 8, 64, 64, Qt::white);
        for (int i = 8; i <= 72; i += 8) {
            p.drawLine(i, 8, i, 72);
            p.drawLine(8, i, 72, i);
        }
        p.setPen(QPen(QColor(200, 120, 40), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(30, 60, 66, 20);
        break;
    }
    case 1: {   // a photograph
        p.fillRect(6, 14, 68, 52, QColor(150, 200, 240));
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(50, 20, 14, 14);
        p.setBrush(QColor(70, 150, 70));
        p.drawPolygon(QPolygon({QPoint(6, 66), QPoint(30, 36), QPoint(52, 66)}));
        // Without this the frame would be filled with the green of the hill and cover the picture.
        p.setBrush(Qt::NoBrush);
        p.drawRect(6, 14, 68, 52);
        break;
    }
    case 2: {   // a chart in thread colours
        const QColor colours[] = {QColor(190, 30, 50), QColor(40, 90, 170), QColor(60, 150, 80), Qt::white};
        // The formula only scatters the four colours: x = 1, y = 2 gives 3 + 10 + 2 = 15, and 15 %
        // 4 = 3 picks white.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                p.fillRect(8 + x * 8, 8 + y * 8, 8, 8, colours[(x * 3 + y * 5 + x * y) % 4]);
        // The grid comes after the cells, which would otherwise paint over it.
        for (int i = 8; i <= 72; i += 8) {
            p.drawLine(i, 8, i, 72);
            p.drawLine(8, i, 72, i);
        }
        break;
    }
    case 4: {   // a clipboard
        p.setBrush(QColor(180, 130, 80));
        p.drawRoundedRect(14, 10, 52, 64, 4, 4);
        p.setBrush(Qt::white);
        p.drawRect(20, 20, 40, 48);
        p.setBrush(Qt::gray);
        p.drawRect(30, 6, 20, 10);
        break;
    }
    default: {   // straight on
        p.setBrush(QColor(60, 120, 200));
        p.drawPolygon(QPolygon({QPoint(10, 30), QPoint(44, 30), QPoint(44, 14), QPoint(72, 40), QPoint(44, 66),
                                QPoint(44, 50), QPoint(10, 50)}));
        break;
    }
    }
    return picture;
}

// Makes one choice button, owned by `parent`; the tag only selects the picture here, and the
// constructor connects the click. With 8 pixels on the left, the width of 449 leaves 8 on the
// right of the 465 wide window.
QToolButton* ChoiceButton(QWidget* parent, const QString& caption, const QString& hint, int tag, int y)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIcon(ChoicePicture(tag));
    button->setIconSize(QSize(80, 80));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The choices stand out in large bold text, whatever size the desktop gives texts.
    QFont font = button->font();
    font.setPointSize(14);
    font.setBold(true);
    platform::SetOwnFont(button, font);
    button->setGeometry(8, y, 449, 100);
    return button;
}

} // namespace

TWizardForm::TWizardForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("What Would you like to do?");
    NewChartButton = ChoiceButton(this, "Create a New Chart Image",
                                  "Create a New Chart Image from scratch using the Image Editor", 0, 8);
    OpenImageButton = ChoiceButton(this, "Open a Chart Image", "Open an Image for Conversion", 1, 114);
    OpenProjectButton = ChoiceButton(this, "Open a Project File", "Open a Converted Image with its Chart Information",
                                     2, 220);
    PasteImageButton = ChoiceButton(this, "Paste an Image", "Paste an image to Convert into a Chart Image", 4, 326);
    StraightToProgramButton = ChoiceButton(this, "Straight to Program",
                                           "Go Straight to the Program to change settings etc.", 3, 432);
    HelpButton = new QToolButton(this);
    HelpButton->setText("Help");
    HelpButton->setToolTip("Open Help File");
    HelpButton->setAutoRaise(true);
    HelpButton->resize(105, 26);
    ShowOnStartupCheckBox = new QCheckBox("Show This Window on Startup", this);
    ShowOnStartupCheckBox->setChecked(true);
    // Sized now because placeBottomControls uses its width to keep it inside the window.
    ShowOnStartupCheckBox->resize(ShowOnStartupCheckBox->sizeHint());

    const std::pair<QToolButton*, int> choices[] = {{NewChartButton, 0},
                                                    {OpenImageButton, 1},
                                                    {OpenProjectButton, 2},
                                                    {StraightToProgramButton, 3},
                                                    {PasteImageButton, 4}};
    // The tags do not follow the order on screen: pasting is 4 but stands above 3. Each handler
    // keeps its own copy of the tag, as the loop variable is gone when the click comes.
    for (const auto& [button, tag] : choices)
        connect(button, &QToolButton::clicked, this, [this, tag = tag] { ChoiceClick(tag); });
    connect(HelpButton, &QToolButton::clicked, this, &TWizardForm::HelpButtonClick);

    setFixedSize(465, kClientHeight);
    placeBottomControls();
    FormCreate();
}

void TWizardForm::FormCreate()
{
    Choice = 3;
}

void TWizardForm::ChoiceClick(int tag)
{
    // Stored before done() closes the window, so that code run by the closing already finds the
    // new choice.
    Choice = tag;
    done(platform::mrOk);
}

void TWizardForm::HelpButtonClick()
{
    OpenHelpPage("index.html#start");
}

void TWizardForm::HidePasteChoice()
{
    PasteImageButton->hide();
    // Computed from the full height, not the current one, so a second call leaves the window at
    // 466.
    setFixedSize(width(), kClientHeight - kPasteRow);
    placeBottomControls();
}

void TWizardForm::placeBottomControls()
{
    // Each offset is the control's distance from the bottom of the full window, here 572 - 432 =
    // 140. With the paste row gone the button lands at 466 - 140 = 326, the place of the paste
    // button.
    StraightToProgramButton->move(8, height() - (kClientHeight - 432));
    HelpButton->move(8, height() - (kClientHeight - 538));
    // At 280 from the left, or further left when its text would not fit.
    ShowOnStartupCheckBox->move(std::min(280, width() - 8 - ShowOnStartupCheckBox->width()),
                                height() - (kClientHeight - 549));
}
