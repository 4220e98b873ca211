#include "app/IncreaseSize.h"
#include "app/EventHook.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/FormControls.h"
#include "platform/NumberBox.h"
#include "threads/BackgroundColour.h"
#include "threads/ColourSwatch.h"
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <algorithm>

using forms::Caption;

namespace {

// The size boxes go up to 2000, or to the picture's own size when it is larger.
const int kLargestSize = 2000;

QSpinBox* NumberBox(QWidget* parent, const QString& what, int low, int high, int x, int y)
{
    auto* box = new platform::NumberBox(what, parent);
    box->setRange(low, high);
    box->setWrapping(false);
    box->setGeometry(x, y, 80, 22);
    return box;
}

} // namespace

TIncreaseSizeForm::TIncreaseSizeForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Increase or Decrease Image Size");
    auto* scroll = new QScrollArea;
    PreviewPicture = new PictureBox;
    scroll->setWidget(PreviewPicture);
    // A picture smaller than the window (which keeps its title and settings
    // whole) stands in the middle of its view rather than in a corner.
    scroll->setAlignment(Qt::AlignCenter);
    SettingsPanel = new QWidget;
    SettingsPanel->setFixedWidth(160);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll, 1);
    layout->addWidget(SettingsPanel);
    NewImageLabel = Caption(SettingsPanel, "New Image", 12, 10);
    WidthLabel = Caption(SettingsPanel, "Width", 12, 36);
    WidthUpDown = NumberBox(SettingsPanel, "new image's width", 1, kLargestSize, 64, 32);
    HeightLabel = Caption(SettingsPanel, "Height", 12, 66);
    HeightUpDown = NumberBox(SettingsPanel, "new image's height", 1, kLargestSize, 64, 62);
    BackgroundSwatch = new ColourSwatch(SettingsPanel);
    BackgroundSwatch->setGeometry(12, 96, 41, 33);
    BackgroundColourLabel = Caption(SettingsPanel, "Background Colour", 60, 96);
    BackgroundColourLabel->setWordWrap(true);
    BackgroundColourLabel->setGeometry(60, 96, 96, 34);
    OldImageLabel = Caption(SettingsPanel, "Old Image", 12, 150);
    CentreX = new QCheckBox("Centre on Width", SettingsPanel);
    CentreX->setGeometry(12, 172, 140, 20);
    CentreX->setChecked(true);
    CentreY = new QCheckBox("Centre on Height", SettingsPanel);
    CentreY->setGeometry(12, 194, 140, 20);
    CentreY->setChecked(true);
    OldXLabel = Caption(SettingsPanel, "X", 12, 226);
    TopLeftXUpDown = NumberBox(SettingsPanel, "old image's X", -kLargestSize, kLargestSize, 64, 222);
    OldYLabel = Caption(SettingsPanel, "Y", 12, 256);
    TopLeftYUpDown = NumberBox(SettingsPanel, "old image's Y", -kLargestSize, kLargestSize, 64, 252);
    OKButton = new QPushButton("OK", SettingsPanel);
    OKButton->setGeometry(12, 300, 136, 28);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", SettingsPanel);
    CancelButton->setGeometry(12, 336, 136, 28);
    // The window opens at what its settings and its picture need: fitted as it
    // shows, it grows from here to the picture (as far as the screen has room)
    // and to its settings in the desktop's font, so that a small picture
    // leaves no blank around it. It stays as wide as its title, which the
    // desktop may write larger and in bold, beside its buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    else
        titleFont.setPixelSize(int(titleFont.pixelSize() * 1.25));
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 6 * fontMetrics().height();
    resize(std::max(SettingsPanel->width() + 2 * scroll->frameWidth() + 1, titleWidth),
           CancelButton->geometry().bottom() + 1 + 8);

    connect(CentreX, &QCheckBox::toggled, this, &TIncreaseSizeForm::CentreClick);
    connect(CentreY, &QCheckBox::toggled, this, &TIncreaseSizeForm::CentreClick);
    connect(OKButton, &QPushButton::clicked, this, &TIncreaseSizeForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    auto* hook = new EventHook(this, [this](QObject* watched, QEvent* event) {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == PreviewPicture) {
            // Only the left button drags the picture into place.
            if (type == QEvent::MouseButtonPress) {
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                    PreviewPictureMouseDown(at.x(), at.y());
            } else if (type == QEvent::MouseMove)
                PreviewPictureMouseMove(at.x(), at.y());
            else
                PreviewPictureMouseUp();
        } else if (watched == BackgroundSwatch) {
            if (type == QEvent::MouseButtonPress)
                BackgroundSwatchMouseDown(at.x(), at.y());
        } else if (type == QEvent::MouseButtonRelease) {
            NumberArrowsMouseUp();
        }
        return false;
    });
    for (QObject* watched : std::initializer_list<QObject*>{PreviewPicture, BackgroundSwatch, WidthUpDown, HeightUpDown,
                                                            TopLeftXUpDown, TopLeftYUpDown})
        hook->Watch(watched);
}

void TIncreaseSizeForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Fitted to its settings as it shows, the window still shows the whole
    // picture beside them where the screen has room: the settings' panel
    // grown for the desktop's font takes its width from the picture's view.
    layout()->activate();
    auto* scroll = qobject_cast<QScrollArea*>(PreviewPicture->parentWidget()->parentWidget());
    if (!scroll)
        return;
    const QSize lacking = PreviewPicture->size() - scroll->viewport()->size();
    const QSize wanted = (size() + lacking.expandedTo(QSize(0, 0))).boundedTo(platform::RoomForWindow(this));
    if (wanted.width() > width() || wanted.height() > height())
        resize(wanted.expandedTo(size()));
}

void TIncreaseSizeForm::InitialiseFromImage()
{
    // A picture larger than the usual limit keeps its size on offer, so OK
    // without a change never cuts it (its size is never refused).
    const int largest = std::max({kLargestSize, SourcePicture.Width(), SourcePicture.Height()});
    WidthUpDown->setMaximum(largest);
    HeightUpDown->setMaximum(largest);
    TopLeftXUpDown->setRange(-largest, largest);
    TopLeftYUpDown->setRange(-largest, largest);
    WidthUpDown->setValue(SourcePicture.Width());
    HeightUpDown->setValue(SourcePicture.Height());
    OldImageX = OldImageY = 0;
    BackgroundSwatch->SetColour(BackgroundColour);
    CentreClick();
}

QString TIncreaseSizeForm::SizeRefusal() const
{
    // A chart of more pixels would not fit the memory its pictures may take,
    // nor open again once saved. Each number stays as the user typed it.
    // The chart's own size at its own place is the chart's own pixels, never
    // refused; moved, even within its own size, it is a new picture beside it.
    const int width = WidthUpDown->value(), height = HeightUpDown->value();
    const bool inPlace = (CentreX->isChecked() || TopLeftXUpDown->value() == 0) &&
                         (CentreY->isChecked() || TopLeftYUpDown->value() == 0);
    if (int64_t(width) * height <= LargestPixels ||
        (width == SourcePicture.Width() && height == SourcePicture.Height() && inPlace))
        return {};
    const auto most = [this](int other) { return std::max<int64_t>(LargestPixels / std::max(other, 1), 1); };
    const QString& kept =
        int64_t(width) * height > int64_t(SourcePicture.Width()) * SourcePicture.Height() ? KeptBesideLarger : KeptBeside;
    const QString beside = kept.isEmpty() ? QStringLiteral("beside what the program holds now")
                                          : QStringLiteral("beside what this chart keeps (%1)").arg(kept);
    return QStringLiteral("A chart of %1 x %2 stitches needs more memory than the program keeps within for a "
                          "chart and its pictures: %6, a chart may have %3 stitches at most.\n\nWith a width of "
                          "%1 the height may be %4 at most; with a height of %2 the width may be %5 at most.")
        .arg(width)
        .arg(height)
        .arg(LargestPixels)
        .arg(most(width))
        .arg(most(height))
        .arg(beside);
}

void TIncreaseSizeForm::DrawPreview()
{
    const int width = WidthUpDown->value(), height = HeightUpDown->value();
    // A size past the memory's limit is not drawn: OK refuses it, saying why.
    if (!SizeRefusal().isEmpty())
        return;
    platform::Bitmap& preview = PreviewPicture->Picture;
    // The preview is the new picture at full size: the one drawn before goes
    // first, so the dialog never holds two beside the chart.
    preview = platform::Bitmap();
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
    if (width == SourcePicture.Width() && height == SourcePicture.Height() && OldImageX == 0 && OldImageY == 0) {
        // The picture as it is: the chart's own pixels, not a copy of them.
        preview = SourcePicture;
    } else {
        preview = platform::Bitmap(width, height);
        platform::Canvas canvas(preview);
        canvas.brush.Colour = BackgroundColour;
        canvas.brush.Style = platform::BrushStyle::Solid;
        canvas.pen.Colour = BackgroundColour;
        canvas.Rectangle(-1, -1, width + 2, height + 2);
        canvas.Draw(OldImageX, OldImageY, SourcePicture);
    }
    PreviewPicture->PictureChanged();
}

void TIncreaseSizeForm::NumberArrowsMouseUp()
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

void TIncreaseSizeForm::CentreClick()
{
    DrawPreview();
    EnablePlacement(TopLeftXUpDown, !CentreX->isChecked());
    EnablePlacement(TopLeftYUpDown, !CentreY->isChecked());
}

void TIncreaseSizeForm::PreviewPictureMouseDown(int x, int y)
{
    Dragging = true;
    LastX = x;
    LastY = y;
    CentreX->setChecked(false);
    CentreY->setChecked(false);
    EnablePlacement(TopLeftXUpDown, true);
    EnablePlacement(TopLeftYUpDown, true);
}

void TIncreaseSizeForm::PreviewPictureMouseMove(int x, int y)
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

void TIncreaseSizeForm::PreviewPictureMouseUp()
{
    Dragging = false;
}

void TIncreaseSizeForm::BackgroundSwatchMouseDown(int x, int y)
{
    TBackgroundColourForm picker(parentWidget());
    picker.Colours = PickerColours;
    picker.DrawSwatches();
    const QPoint swatch = BackgroundSwatch->mapToGlobal(QPoint(0, 0));
    picker.move(swatch.x() + x - 75, swatch.y() + y - picker.height() / 2);
    platform::ShowModal(picker);
    // A picker closed without a pick keeps the colour there was.
    if (picker.Picked)
        BackgroundColour = picker.ChosenColour;
    BackgroundSwatch->SetColour(BackgroundColour);
    DrawPreview();
}

void TIncreaseSizeForm::OKButtonClick()
{
    // The size and place the boxes show are the ones applied, typed or not.
    // A number the user was just told was set to an end of its range is
    // shown first: the dialog stays open on it until OK again.
    bool corrected = false;
    for (QSpinBox* box : {WidthUpDown, HeightUpDown, TopLeftXUpDown, TopLeftYUpDown})
        corrected |= static_cast<platform::NumberBox*>(box)->TakeTyped();
    if (corrected) {
        DrawPreview();
        return;
    }
    if (const QString refusal = SizeRefusal(); !refusal.isEmpty()) {
        platform::MessageBox(refusal, "Warning", platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    DrawPreview();
    done(platform::mrOk);
}
