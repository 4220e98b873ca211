#include "app/IncreaseSize.h"
#include "app/EventHook.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "threads/BackgroundColour.h"
#include "threads/ColourSwatch.h"
#include "platform/FormControls.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

using forms::Caption;

namespace {

// The size boxes go up to 2000, or to the picture's own size when it is larger.
const int kLargestSize = 2000;

QSpinBox* NumberBox(QWidget* parent, int low, int high, int x, int y)
{
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setWrapping(false);
    box->setGeometry(x, y, 80, 22);
    return box;
}

} // namespace

TIncreaseSizeForm::TIncreaseSizeForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Increase or Decrease Image Size");
    resize(577, 555);
    auto* scroll = new QScrollArea;
    Image1 = new PictureBox;
    scroll->setWidget(Image1);
    Panel1 = new QWidget;
    Panel1->setFixedWidth(160);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll, 1);
    layout->addWidget(Panel1);
    Label3 = Caption(Panel1, "New Image", 12, 10);
    Label1 = Caption(Panel1, "Width", 12, 36);
    WidthUpDown = NumberBox(Panel1, 1, kLargestSize, 64, 32);
    Label2 = Caption(Panel1, "Height", 12, 66);
    HeightUpDown = NumberBox(Panel1, 1, kLargestSize, 64, 62);
    Shape1 = new ColourSwatch(Panel1);
    Shape1->setGeometry(12, 96, 41, 33);
    Label7 = Caption(Panel1, "Background Colour", 60, 96);
    Label7->setWordWrap(true);
    Label7->setGeometry(60, 96, 96, 34);
    Label4 = Caption(Panel1, "Old Image", 12, 150);
    CentreX = new QCheckBox("Centre on Width", Panel1);
    CentreX->setGeometry(12, 172, 140, 20);
    CentreX->setChecked(true);
    CentreY = new QCheckBox("Centre on Height", Panel1);
    CentreY->setGeometry(12, 194, 140, 20);
    CentreY->setChecked(true);
    Label5 = Caption(Panel1, "X", 12, 226);
    TopLeftXUpDown = NumberBox(Panel1, -kLargestSize, kLargestSize, 64, 222);
    Label6 = Caption(Panel1, "Y", 12, 256);
    TopLeftYUpDown = NumberBox(Panel1, -kLargestSize, kLargestSize, 64, 252);
    OKButton = new QPushButton("OK", Panel1);
    OKButton->setGeometry(12, 300, 136, 28);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", Panel1);
    CancelButton->setGeometry(12, 336, 136, 28);

    connect(CentreX, &QCheckBox::toggled, this, &TIncreaseSizeForm::CentreXClick);
    connect(CentreY, &QCheckBox::toggled, this, &TIncreaseSizeForm::CentreXClick);
    connect(OKButton, &QPushButton::clicked, this, &TIncreaseSizeForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    auto* hook = new EventHook(this, [this](QObject* watched, QEvent* event) {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == Image1) {
            if (type == QEvent::MouseButtonPress)
                Image1MouseDown(at.x(), at.y());
            else if (type == QEvent::MouseMove)
                Image1MouseMove(at.x(), at.y());
            else
                Image1MouseUp();
        } else if (watched == Shape1) {
            if (type == QEvent::MouseButtonPress)
                Shape1MouseDown(at.x(), at.y());
        } else if (type == QEvent::MouseButtonRelease) {
            WidthUpDownMouseUp();
        }
        return false;
    });
    for (QObject* watched : std::initializer_list<QObject*>{Image1, Shape1, WidthUpDown, HeightUpDown,
                                                             TopLeftXUpDown, TopLeftYUpDown})
        hook->Watch(watched);
}

void TIncreaseSizeForm::InitialiseFromImage()
{
    // A picture larger than the usual limit keeps its size on offer, so OK
    // without a change never cuts it.
    const int largest = std::max({kLargestSize, SourcePicture.Width(), SourcePicture.Height()});
    WidthUpDown->setMaximum(largest);
    HeightUpDown->setMaximum(largest);
    TopLeftXUpDown->setRange(-largest, largest);
    TopLeftYUpDown->setRange(-largest, largest);
    WidthUpDown->setValue(SourcePicture.Width());
    HeightUpDown->setValue(SourcePicture.Height());
    OldImageX = OldImageY = 0;
    Shape1->SetColour(BackgroundColour);
    CentreXClick();
}

void TIncreaseSizeForm::DrawPreview()
{
    const int width = WidthUpDown->value(), height = HeightUpDown->value();
    platform::Bitmap& preview = Image1->Picture;
    preview = platform::Bitmap(width, height);
    platform::Canvas canvas(preview);
    canvas.brush.Colour = BackgroundColour;
    canvas.brush.Style = platform::BrushStyle::Solid;
    canvas.pen.Colour = BackgroundColour;
    canvas.Rectangle(-1, -1, width + 2, height + 2);
    if (CentreX->isChecked()) {
        OldImageX = (width - SourcePicture.Width()) / 2;
        TopLeftXUpDown->setValue(OldImageX);
    } else {
        OldImageX = TopLeftXUpDown->value();
    }
    if (CentreY->isChecked()) {
        OldImageY = (height - SourcePicture.Height()) / 2;
        TopLeftYUpDown->setValue(OldImageY);
    } else {
        OldImageY = TopLeftYUpDown->value();
    }
    canvas.Draw(OldImageX, OldImageY, SourcePicture);
    Image1->PictureChanged();
}

void TIncreaseSizeForm::WidthUpDownMouseUp()
{
    DrawPreview();
}

void TIncreaseSizeForm::EnablePlacement(QSpinBox* box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    const QPalette standard;
    palette.setColor(QPalette::Base, standard.color(enabled ? QPalette::Base : QPalette::Button));
    box->setPalette(palette);
}

void TIncreaseSizeForm::CentreXClick()
{
    DrawPreview();
    EnablePlacement(TopLeftXUpDown, !CentreX->isChecked());
    EnablePlacement(TopLeftYUpDown, !CentreY->isChecked());
}

void TIncreaseSizeForm::Image1MouseDown(int x, int y)
{
    Dragging = true;
    LastX = x;
    LastY = y;
    CentreX->setChecked(false);
    CentreY->setChecked(false);
    EnablePlacement(TopLeftXUpDown, true);
    EnablePlacement(TopLeftYUpDown, true);
}

void TIncreaseSizeForm::Image1MouseMove(int x, int y)
{
    if (!Dragging)
        return;
    OldImageX += x - LastX;
    OldImageY += y - LastY;
    TopLeftXUpDown->setValue(OldImageX);
    TopLeftYUpDown->setValue(OldImageY);
    DrawPreview();
    LastX = x;
    LastY = y;
}

void TIncreaseSizeForm::Image1MouseUp()
{
    Dragging = false;
}

void TIncreaseSizeForm::Shape1MouseDown(int x, int y)
{
    TBackgroundColourForm picker(parentWidget());
    picker.Colours = PickerColours;
    picker.DrawSwatches();
    const QPoint swatch = Shape1->mapToGlobal(QPoint(0, 0));
    picker.move(swatch.x() + x - 75, swatch.y() + y - picker.height() / 2);
    platform::ShowModal(picker);
    // A picker closed without a pick keeps the colour there was.
    if (picker.Picked)
        BackgroundColour = picker.ChosenColour;
    Shape1->SetColour(BackgroundColour);
    DrawPreview();
}

void TIncreaseSizeForm::OKButtonClick()
{
    // The size and place the boxes show are the ones applied, typed or not.
    DrawPreview();
    done(platform::mrOk);
}
