// The conversion dialog's area selection (full picture, rectangle, lasso) and
// the undo of conversions.
#include "conversion/ThreadConversion.h"
#include "threads/PictureView.h"
#include "platform/AppFolder.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QCheckBox>

namespace {

// Gives the corners in order round the edge, so that neighbours in the list share a side. The two
// points may be any opposite corners: a (10,20) and b (50,40) give (10,20), (50,20), (50,40),
// (10,40).
std::vector<QPoint> RectangleCorners(QPoint a, QPoint b)
{
    return {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
}

} // namespace

// A result may equal the width or height, one past the last pixel: on a picture 100 wide, 130
// becomes 100 and -5 becomes 0. Use it as a corner, not as a pixel index.
QPoint TThreadConversionForm::ClampToPicture(int x, int y) const
{
    // Corners lie on the picture's pixel grid, its far edges included.
    return QPoint(std::clamp(x, 0, SourcePicture.Width()), std::clamp(y, 0, SourcePicture.Height()));
}

// The fresh copy wipes every outline drawn, so the band has to be forgotten with it. Otherwise
// RemoveRubberBand would invert lines that are no longer there and so draw them.
void TThreadConversionForm::RestoreOriginal()
{
    OriginalPicture->Picture = SourcePicture;
    OriginalPicture->update();
    rubberBand_.clear();
}

void TThreadConversionForm::DrawOutline(const std::vector<QPoint>& corners, bool closed)
{
    if (corners.size() < 2)
        return;
    {
        platform::Canvas canvas(OriginalPicture->Picture);
        canvas.pen.Colour = 0;
        canvas.pen.Width = 1;
        canvas.pen.Style = platform::PenStyle::Dash;
        // Inverting is what lets RemoveRubberBand take a line off by drawing it a second time,
        // with the same points in the same order.
        canvas.pen.Mode = platform::PenMode::Not;
        canvas.MoveTo(corners[0].x(), corners[0].y());
        for (size_t i = 1; i < corners.size(); ++i)
            canvas.LineTo(corners[i].x(), corners[i].y());
        if (closed)
            canvas.LineTo(corners[0].x(), corners[0].y());
    }
    OriginalPicture->update();
}

void TThreadConversionForm::RemoveRubberBand()
{
    // Drawing an inverted outline again removes it.
    for (const std::vector<QPoint>& piece : rubberBand_)
        DrawOutline(piece, false);
    rubberBand_.clear();
}

void TThreadConversionForm::SelectionMethodClick(int tag)
{
    SelectionMethod = tag;
    Selecting = false;
    RestoreOriginal();
    SelectionPolygon.clear();
    FirstMove = true;
    static const char* names[3] = {" Selection Method = Full Image", " Selection Method = Rectangle",
                                   " Selection Method = Lasso"};
    // The clamp protects only the lookup of the text; SelectionMethod keeps the tag as it came.
    SetStatus(0, names[std::clamp(tag, 0, 2)]);
    SetStatus(3, QString());
}

void TThreadConversionForm::OriginalPictureMouseDown(int px, int py)
{
    const QPoint at = ClampToPicture(px, py);
    const int x = at.x(), y = at.y();
    if (!Selecting) {
        // The full picture needs no drag: one press sets the whole polygon, and Selecting stays
        // false.
        if (SelectionMethod == 0) {
            const int w = SourcePicture.Width(), h = SourcePicture.Height();
            SelectionPolygon = {QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(0, h)};
            SetStatus(3, QString());
            return;
        }
        Selecting = true;
        FirstMove = true;
        SelectionPolygon = {at};
        LastPointX = x;
        LastPointY = y;
        RestoreOriginal();
        if (SelectionMethod == 1)
            SetStatus(3, " Drag Rectangle to select area.");
        else
            SetStatus(3, " Click on X=" + QString::number(x) + " Y=" + QString::number(y) + " to finish");
        return;
    }
    // While a rectangle is being dragged, a further press changes nothing; the release ends it.
    if (SelectionMethod != 2)
        return;
    const QPoint first = SelectionPolygon.front();
    // The comparisons are strict, so with a first corner at x = 50 a click from 48 to 52 closes
    // the lasso, if y is as near. The closing click is not added as a corner.
    if (first.x() - 3 < x && x < first.x() + 3 && first.y() - 3 < y && y < first.y() + 3) {
        Selecting = false;
        RestoreOriginal();
        if (SelectionPolygon.size() >= 2)
            DrawOutline(SelectionPolygon, true);
        return;
    }
    // The new corner's edge stays on the picture; the rubber band goes.
    RemoveRubberBand();
    // The band usually runs along this same edge, so with the band still drawn, a second inversion
    // would rub the edge out.
    DrawOutline({SelectionPolygon.back(), at}, false);
    SelectionPolygon.push_back(at);
    LastPointX = x;
    LastPointY = y;
    FirstMove = true;
}

void TThreadConversionForm::OriginalPictureMouseMove(int px, int py)
{
    // The read-out shows the raw mouse position, while the corners below use the clamped one.
    SetStatus(1, " X = " + QString::number(px));
    SetStatus(2, " Y = " + QString::number(py));
    if (!Selecting || SelectionPolygon.empty())
        return;
    const QPoint at = ClampToPicture(px, py);
    RemoveRubberBand();
    if (SelectionMethod == 1) {
        rubberBand_.push_back(RectangleCorners(SelectionPolygon.front(), at));
        // Bands are drawn open, so the first corner is repeated to close the rectangle.
        rubberBand_.back().push_back(SelectionPolygon.front());
    } else if (SelectionMethod == 2) {
        std::vector<QPoint> band = {SelectionPolygon.back(), at};
        // With a single corner the way back would retrace the line just drawn and could invert it
        // away, so the closing stretch waits for a second corner.
        if (SelectionPolygon.size() >= 2)
            band.push_back(SelectionPolygon.front());
        rubberBand_.push_back(band);
    }
    for (const std::vector<QPoint>& piece : rubberBand_)
        DrawOutline(piece, false);
    LastPointX = at.x();
    LastPointY = at.y();
    FirstMove = false;
}

void TThreadConversionForm::OriginalPictureMouseUp(int px, int py)
{
    // A lasso goes on between clicks, so a release matters only to the rectangle.
    if (!Selecting || SelectionMethod != 1 || SelectionPolygon.empty())
        return;
    const QPoint at = ClampToPicture(px, py);
    // Until now the polygon held just the corner where the drag began. A release on that same spot
    // gives four equal corners.
    SelectionPolygon = RectangleCorners(SelectionPolygon.front(), at);
    RestoreOriginal();
    DrawOutline(SelectionPolygon, true);
    Selecting = false;
    FirstMove = false;
}

void TThreadConversionForm::UndoButtonClick()
{
    if (!UndoSteps.empty()) {
        ConversionStep step = UndoSteps.Pop();
        // The picture brought back comes with the range its threads are of:
        // OK hands back the two together. A picture not converted is of no
        // range's threads, and the range in use stays.
        const bool otherRange = owner_ && step.Converted && step.Range != RangeIndex;
        // The range is taken before the dialog changes anything, so a refusal only needs the
        // popped step put back.
        if (otherRange && !owner_->TakeThreadRange(step.Range)) {
            // That range can no longer be read (the owner told why): the
            // picture shown, its range and the step stay.
            UndoSteps.Push(std::move(step));
            UndoButton->setEnabled(!UndoSteps.empty());
            return;
        }
        ConvertedPicture->Picture = std::move(step.Picture);
        Settings = std::move(step.Settings);
        converted_ = step.Converted;
        if (otherRange) {
            RangeIndex = step.Range;
            platform::IniFile(platform::SettingsFilePath()).WriteInteger("ThreadSettings", "CurrentRange", RangeIndex);
            // Keeps the list from signalling the change of index made here, as if the user had
            // picked a range.
            const QSignalBlocker quiet(ThreadRangeList);
            ThreadRangeList->setCurrentIndex(RangeIndex < ThreadRangeList->count() ? RangeIndex : -1);
            RangeThreads = owner_->RangeThreads();
            RangeBlends = owner_->RangeBlends();
            RefillFillColour();
        }
        // A picture not converted is put down to the range in use, whatever range the step holds.
        convertedRange_ = step.Converted ? step.Range : RangeIndex;
        SetDivisionsFromRecord(Settings.ColourSpace);
        SelectDitherMethod(Settings.DitherSetting);
        Dithering->setChecked(Settings.Dither);
        SetWeightEdits(Settings);
        // The size boxes show the size of the picture brought back, which is
        // the size OK hands back (the other settings stay those of the
        // conversion undone).
        const QSize size(ConvertedPicture->Picture.Width(), ConvertedPicture->Picture.Height());
        if (!size.isEmpty()) {
            // Kept equal to the boxes, because TakeTypedNumber compares a typed size with it and
            // converts again when they differ.
            sizeInUse_ = size;
            ImageWidth->setText(QString::number(size.width()));
            ImageHeight->setText(QString::number(size.height()));
            StitchCountChange();
        }
        PlaceContent();
    }
    UndoButton->setEnabled(!UndoSteps.empty());
}
