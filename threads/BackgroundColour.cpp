/*
 * Lays colours out as a grid of small squares above a panel that names the one under the mouse.
 * DrawSwatches has to run once Colours is filled, because it sizes the window and paints from a
 * copy of the colour values. Mouse moves and releases both turn a point into an index through
 * entryAt, which reads Colours itself, so the list must stay as it was drawn while the window is
 * open.
 */
#include "threads/BackgroundColour.h"
#include "threads/PictureView.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "platform/NameDirection.h"
#include <QFrame>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {
constexpr int PerRow = 15;
constexpr int Pitch = 10;
constexpr int PanelHeight = 41;
constexpr int FormWidth = 150;
} // namespace

TBackgroundColourForm::TBackgroundColourForm(QWidget* owner) : QDialog(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    setWindowTitle("Select Background");
    SwatchPicture = new PictureView(this);
    SwatchPicture->move(0, 0);
    NamePanel = new QFrame(this);
    NamePanel->setFrameShape(QFrame::Panel);
    NamePanel->setFrameShadow(QFrame::Sunken);
    ColourNameLabel = new QLabel(NamePanel);
    ColourNameLabel->setAlignment(Qt::AlignCenter);
    ColourNameLabel->setWordWrap(true);
    ColourNameLabel->setGeometry(3, 3, FormWidth - 6, PanelHeight - 6);
    SwatchPicture->OnMouseMove = [this](int x, int y) { SwatchPictureMouseMove(x, y); };
    SwatchPicture->OnMouseUp = [this](Qt::MouseButton, int x, int y) { SwatchPictureMouseUp(x, y); };
    resize(FormWidth, PanelHeight + Pitch);
}

// The panel's height: as designed, or more where the longest name of the
// colours wraps to more lines than the designed panel holds in the desktop's font.
int TBackgroundColourForm::PanelHeightForNames() const
{
    ColourNameLabel->ensurePolished();   // in the font a style sheet gives it
    const QFontMetrics metrics = ColourNameLabel->fontMetrics();
    // The height of 1 << 20 is in effect unbounded, so only the label's width makes a name wrap.
    const QRect wrapWidth(0, 0, ColourNameLabel->width(), 1 << 20);
    int height = PanelHeight;
    for (const DMCColourData& colour : Colours) {
        const QString name = platform::Isolated(platform::TextFromStored(colour.Number)) + " " + platform::TextFromStored(colour.Name);
        // A height in pixels, not a count of lines; the 6 added below is the label's margin of 3
        // above and below.
        const int lines = metrics.boundingRect(wrapWidth, Qt::AlignCenter | Qt::TextWordWrap, name).height();
        height = std::max(height, lines + 6);
    }
    return height;
}

void TBackgroundColourForm::DrawSwatches()
{
    const int n = int(Colours.size());
    // 31 colours give 2 * 10 + 10 = 30 pixels, three rows; an empty list still gets one blank row.
    const int pictureHeight = (n / PerRow) * Pitch + Pitch;
    const int panelHeight = PanelHeightForNames();
    setFixedSize(FormWidth, pictureHeight + panelHeight);
    std::vector<int32_t> colours;
    for (const auto& c : Colours)
        colours.push_back(c.Colour);
    SwatchPicture->Draw(FormWidth, pictureHeight, [colours](platform::Canvas& canvas) {
        canvas.pen.Style = platform::PenStyle::Clear;
        for (int i = 0; i < int(colours.size()); ++i) {
            const int row = i / PerRow, column = i % PerRow;
            canvas.SetBrushColour(colours[i]);
            canvas.FillRect(Pitch * column, Pitch * row, Pitch * column + 9, Pitch * row + 9);
        }
    });
    NamePanel->setGeometry(0, pictureHeight, FormWidth, panelHeight);
    ColourNameLabel->setGeometry(3, 3, FormWidth - 6, panelHeight - 6);
}

int TBackgroundColourForm::entryAt(int x, int y) const
{
    // x = 150 would give column 15, the first square of the next row. Negative values are refused
    // because division cuts toward zero and would put -5 in column 0.
    if (x < 0 || y < 0 || x >= FormWidth)
        return -1;
    // The point (37, 12) gives 3 + 1 * 15 = 18.
    const int index = x / Pitch + (y / Pitch) * PerRow;
    return index < int(Colours.size()) ? index : -1;
}

void TBackgroundColourForm::SwatchPictureMouseMove(int x, int y)
{
    const int index = entryAt(x, y);
    // Over no square the last name stays shown.
    if (index >= 0)
        ColourNameLabel->setText(platform::Isolated(platform::TextFromStored(Colours[index].Number)) + " " +
                                 platform::TextFromStored(Colours[index].Name));
}

void TBackgroundColourForm::SwatchPictureMouseUp(int x, int y)
{
    if (IgnoreNextRelease) {
        IgnoreNextRelease = false;
        return;
    }
    const int index = entryAt(x, y);
    if (index >= 0) {
        ChosenColour = Colours[index].Colour;
        Picked = true;
    }
    // Closes with mrOk even over no square, so the result code does not tell whether a colour was
    // chosen; Picked does.
    done(platform::mrOk);
}
