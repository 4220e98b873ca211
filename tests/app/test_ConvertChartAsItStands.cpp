// Converting a chart again after crops and changes of size, driven through
// the menus and the dialogs' own widgets: the conversion dialog offers the
// chart as it stands, OK makes the chart at the size the dialog shows with
// every border kept, and a revert still returns to the picture first opened.
#include "app/CropChartImage.h"
#include "app/IncreaseSize.h"
#include "app/StitchForm.h"
#include "conversion/ThreadConversion.h"
#include "threads/PictureView.h"
#include "tests/support/Photograph.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "tests/support/WidgetInput.h"
#include "tests/app/WindowScripts.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace test_ConvertChartAsItStands {

namespace {

// One command before the conversion: a crop keeping `Kept`, or a change of
// size to `Size` with the old chart centred or typed in at `At`.
struct Step {
    std::optional<QRect> Kept;
    QSize Size;
    std::optional<QPoint> At;
};

std::ostream& operator<<(std::ostream& os, const Step& s)
{
    if (s.Kept)
        return os << "crop " << s.Kept->x() << "," << s.Kept->y() << " " << s.Kept->width() << "x" << s.Kept->height();
    os << "size " << s.Size.width() << "x" << s.Size.height();
    return s.At ? os << " at " << s.At->x() << "," << s.At->y() : os << " centred";
}

// Stands for a border stitch in the expected chart: no thread has this colour.
constexpr int32_t BorderMark = 0x010203;

// The chart `step` makes of `chart`, the new area marked as border.
platform::Bitmap Applied(const platform::Bitmap& chart, const Step& step)
{
    const QRect kept = step.Kept.value_or(QRect(QPoint(0, 0), step.Size));
    const QPoint at = step.Kept ? -kept.topLeft()
                                : step.At.value_or(QPoint((step.Size.width() - chart.Width()) / 2,
                                                          (step.Size.height() - chart.Height()) / 2));
    platform::Bitmap out(kept.width(), kept.height());
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, chart.Pixel(x - at.x(), y - at.y(), BorderMark));
    return out;
}

// Unticks dithering, so that each stitch is converted from its own pixels alone.
void WithoutDithering(TThreadConversionForm& c)
{
    if (c.Dithering->isChecked())
        QTest::mouseClick(c.Dithering, Qt::LeftButton);
    if (c.UpdateButton->isVisible())
        QTest::mouseClick(c.UpdateButton, Qt::LeftButton);
}

// Opens the picture at `path`; the conversion it offers makes it `width`
// stitches across, as typed in the dialog.
void OpenConverted(TPlanForm& form, ScriptedResponder& dialogs, const QString& path, int width, QStringList& faults)
{
    dialogs.OpenFile(path);
    dialogs.Modal([width](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        Show(c);
        TypeInto(c.ImageWidth, QString::number(width));
        WithoutDithering(c);
        QTest::mouseClick(c.OKButton, Qt::LeftButton);
        c.hide();
        return c.result();
    });
    Choose(form, "File|Open Chart Image", faults);
}

// Change Chart Image Size: the size typed; the place typed after unticking the centring.
void ChangeSize(TPlanForm& form, ScriptedResponder& dialogs, const Step& step, QStringList& faults)
{
    dialogs.Modal([&step](QDialog& d) {
        auto& s = dynamic_cast<TIncreaseSizeForm&>(d);
        Show(s);
        TypeInto(s.WidthUpDown->findChild<QLineEdit*>(), QString::number(step.Size.width()));
        TypeInto(s.HeightUpDown->findChild<QLineEdit*>(), QString::number(step.Size.height()));
        if (step.At) {
            QTest::mouseClick(s.CentreX, Qt::LeftButton);
            QTest::mouseClick(s.CentreY, Qt::LeftButton);
            TypeInto(s.TopLeftXUpDown->findChild<QLineEdit*>(), QString::number(step.At->x()));
            TypeInto(s.TopLeftYUpDown->findChild<QLineEdit*>(), QString::number(step.At->y()));
        }
        QTest::mouseClick(s.OKButton, Qt::LeftButton);
        s.hide();
        return s.result();
    });
    Choose(form, "Edit|Change Chart Image Size", faults);
}

// One step as the user takes it: a drag from corner to corner over the chart
// in the crop dialog, or Change Chart Image Size.
void TakeStep(TPlanForm& form, ScriptedResponder& dialogs, const Step& step, QStringList& faults)
{
    if (!step.Kept) {
        ChangeSize(form, dialogs, step, faults);
        return;
    }
    const QRect kept = *step.Kept;
    dialogs.Modal([kept](QDialog& d) {
        auto& c = dynamic_cast<TCropChartImageForm&>(d);
        Show(c);
        QTest::mousePress(c.OriginalPicture, Qt::LeftButton, {}, kept.topLeft());
        const QPoint end(kept.x() + kept.width(), kept.y() + kept.height());
        QTest::mouseMove(c.OriginalPicture, end);
        QTest::mouseRelease(c.OriginalPicture, Qt::LeftButton, {}, end);
        QTest::mouseClick(c.OKButton, Qt::LeftButton);
        c.hide();
        return c.result();
    });
    Choose(form, "Edit|Crop Chart Image", faults);
}

// The chart saved by `saveAs` (Save Project File or Save Chart Image As)
// under `stem`, and its project opened in a window of its own.
std::unique_ptr<TPlanForm> SavedAndReopened(TPlanForm& form, ScriptedResponder& dialogs, const QString& stem,
                                            const char* saveAs, QStringList& faults)
{
    const bool binary = QString(saveAs).endsWith("Project File");
    dialogs.SaveFile(stem + (binary ? ".bsb" : ".bmp"));
    Choose(form, saveAs, faults);
    auto again = std::make_unique<TPlanForm>();
    ScriptOpenProject(dialogs, stem + (binary ? ".bsb" : ".bs"));
    Choose(*again, "File|Open Project File", faults);
    return again;
}

// A photograph `scale` pixels to a stitch of its first conversion to `chart`
// stitches, then `steps` and Convert; then Revert. What was not as the user saw it.
QStringList ConvertAfter(int scale, QSize chart, const std::vector<Step>& steps)
{
    QStringList faults;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    auto form = std::make_unique<TPlanForm>();
    form->SystemDialogues = true;   // the system's open dialog answers the script
    const platform::Bitmap photo = Photo(scale * chart.width(), scale * chart.height());
    const QString path = folder.file("meadow.png");
    photo.Image().save(path);

    OpenConverted(*form, dialogs, path, chart.width(), faults);
    if (form->ChartPicture().Width() != chart.width() || form->ChartPicture().Height() != chart.height())
        return faults << QString("the first conversion made %1x%2")
                             .arg(form->ChartPicture().Width())
                             .arg(form->ChartPicture().Height());

    platform::Bitmap expected = form->ChartPicture();
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (expected.Pixel(x, y) == BorderMark)
                return faults << "a thread has the border's mark";

    for (const Step& step : steps) {
        TakeStep(*form, dialogs, step, faults);
        expected = Applied(expected, step);
        if (form->ChartPicture().Width() != expected.Width() || form->ChartPicture().Height() != expected.Height())
            return faults << "the command did not make the chart expected";
    }

    // Converted again at the size the dialog proposes.
    QString shown;
    platform::Bitmap converted;
    dialogs.Modal([&](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        Show(c);
        WithoutDithering(c);
        shown = c.ImageWidth->text() + " W x " + c.ImageHeight->text() + " H";
        converted = c.ConvertedPicture->Picture;
        QTest::mouseClick(c.OKButton, Qt::LeftButton);
        c.hide();
        return c.result();
    });
    Choose(*form, "Edit|Convert Picture to Thread Colours", faults);
    const QString asked = QString("%1 W x %2 H").arg(expected.Width()).arg(expected.Height());
    const platform::Bitmap& now = form->ChartPicture();
    if (shown != asked)
        faults << "the dialog showed " + shown + " for a chart of " + asked;
    if (now.Width() != expected.Width() || now.Height() != expected.Height())
        return faults << QString("the dialog showed %1 and made %2x%3").arg(shown).arg(now.Width()).arg(now.Height());
    if (!(now == converted))
        faults << "the chart is not the picture the dialog showed";
    // Every stitch from the photograph converts as it did the first time
    // (the same pixels, the same settings); every border stitch alike.
    std::optional<int32_t> border;
    int wrong = 0;
    for (int y = 0; y < now.Height(); ++y)
        for (int x = 0; x < now.Width(); ++x) {
            const int32_t want = expected.Pixel(x, y);
            if (want == BorderMark && !border)
                border = now.Pixel(x, y);
            wrong += now.Pixel(x, y) != (want == BorderMark ? *border : want);
        }
    if (wrong > 0)
        faults << QString("%1 stitches moved, changed or lost their border").arg(wrong);

    // Revert returns to the photograph as opened; the conversion it offers
    // starts from the whole photograph at its own size.
    QSize source, proposed;
    dialogs.AllowMessages();
    dialogs.Modal([&](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        source = QSize(c.OriginalPicture->Picture.Width(), c.OriginalPicture->Picture.Height());
        proposed = QSize(c.ImageWidth->text().toInt(), c.ImageHeight->text().toInt());
        return int(platform::mrCancel);
    });
    Choose(*form, "Edit|Revert to Original Image", faults);
    if (!(form->ChartPicture() == photo))
        faults << "Revert did not return to the photograph";
    const QSize whole(photo.Width(), photo.Height());
    if (source != whole || proposed != whole)
        faults << QString("after Revert the conversion offered %1x%2 of a %3x%4 picture")
                      .arg(proposed.width())
                      .arg(proposed.height())
                      .arg(source.width())
                      .arg(source.height());
    if (form->CropOffsetX != 0 || form->CropOffsetY != 0)
        faults << "Revert left crop offsets";
    dialogs.DropUnused();
    return faults;
}

} // namespace

TEST(ConvertChartAsItStands, AfterCropsAndChangesOfSize)
{
    const struct {
        const char* Name;
        int Scale;
        QSize Chart;
        std::vector<Step> Steps;
    } rows[] = {
        {"larger, centred", 1, {99, 62}, {{std::nullopt, {119, 82}, std::nullopt}}},
        {"larger, centred, from a larger photograph", 2, {99, 62}, {{std::nullopt, {119, 82}, std::nullopt}}},
        {"smaller, centred", 2, {99, 62}, {{std::nullopt, {79, 50}, std::nullopt}}},
        {"larger at a typed place", 2, {99, 62}, {{std::nullopt, {119, 82}, QPoint(20, 0)}}},
        {"cut at the left, grown below", 2, {99, 62}, {{std::nullopt, {90, 70}, QPoint(-5, 3)}}},
        {"cropped, then larger", 2, {99, 62}, {{QRect(10, 5, 50, 35), {}, {}}, {std::nullopt, {70, 55}, std::nullopt}}},
        {"larger, then cropped into the border",
         2,
         {40, 24},
         {{std::nullopt, {60, 40}, std::nullopt}, {QRect(4, 3, 30, 20), {}, {}}}},
        {"larger twice", 2, {40, 24}, {{std::nullopt, {50, 30}, QPoint(0, 6)}, {std::nullopt, {58, 30}, std::nullopt}}},
        {"to one stitch", 2, {6, 6}, {{std::nullopt, {1, 1}, std::nullopt}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const QStringList faults = ConvertAfter(row.Scale, row.Chart, row.Steps);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

// Any crops and changes of size of a small chart, in any order.
RC_GTEST_PROP(ConvertChartAsItStands, AfterAnyCropsAndChangesOfSize, ())
{
    const int scale = *rc::gen::inRange(1, 3);
    const QSize chart(*rc::gen::inRange(6, 16), *rc::gen::inRange(6, 12));
    std::vector<Step> steps;
    QSize size = chart;
    const int count = *rc::gen::inRange(1, 4);
    for (int i = 0; i < count; ++i) {
        // A crop's drag starts clear of the selection's edges, which it would grab.
        if (size.width() >= 5 && size.height() >= 5 && *rc::gen::arbitrary<bool>()) {
            const int left = *rc::gen::inRange(2, size.width() - 2), top = *rc::gen::inRange(2, size.height() - 2);
            const QRect kept(left, top, *rc::gen::inRange(1, size.width() - left + 1),
                             *rc::gen::inRange(1, size.height() - top + 1));
            steps.push_back({kept, {}, {}});
            size = kept.size();
        } else {
            const QSize to(*rc::gen::inRange(1, 30), *rc::gen::inRange(1, 24));
            std::optional<QPoint> at;
            if (*rc::gen::arbitrary<bool>())
                at = QPoint(*rc::gen::inRange(-8, 9), *rc::gen::inRange(-8, 9));
            steps.push_back({std::nullopt, to, at});
            size = to;
        }
    }
    for (const Step& s : steps)
        RC_LOG() << s << "\n";
    const QStringList faults = ConvertAfter(scale, chart, steps);
    RC_LOG() << faults.join("\n").toStdString();
    RC_ASSERT(faults.isEmpty());
}

// A chart grown, then converted smaller: the high-resolution picture made of
// the original lies under the chart as the chart lies on the original, and
// the project reopens as it was saved, in both forms.
TEST(ConvertChartAsItStands, GrownThenConvertedSmallerReopensInBothForms)
{
    QStringList faults;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    dialogs.AllowMessages();
    auto form = std::make_unique<TPlanForm>();
    form->SystemDialogues = true;
    const platform::Bitmap photo = Photo(99, 62);
    photo.Image().save(folder.file("meadow.png"));
    OpenConverted(*form, dialogs, folder.file("meadow.png"), 99, faults);
    ChangeSize(*form, dialogs, {std::nullopt, {119, 82}, std::nullopt}, faults);
    dialogs.Modal([](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        Show(c);
        TypeInto(c.ImageWidth, "60");
        QTest::mouseClick(c.OKButton, Qt::LeftButton);
        c.hide();
        return c.result();
    });
    Choose(*form, "Edit|Convert Picture to Thread Colours", faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    ASSERT_EQ(form->ChartPicture().Width(), 60);
    EXPECT_EQ(form->ChartPicture().Height(), 41);
    ASSERT_TRUE(form->OriginalImage.Loaded);
    EXPECT_EQ(form->HighResPicture, photo);
    EXPECT_EQ(form->OriginalImage.OffsetX, -10);
    EXPECT_EQ(form->OriginalImage.OffsetY, -10);
    EXPECT_DOUBLE_EQ(form->OriginalImage.ScaleFactor, 119.0 / 60);

    const platform::Bitmap chart = form->ChartPicture();
    const originalimagefile highRes = form->OriginalImage;
    for (const char* saveAs : {"File|Save Project File", "File|Save Chart Image As"}) {
        SCOPED_TRACE(saveAs);
        const auto again = SavedAndReopened(*form, dialogs, folder.file("meadow"), saveAs, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        EXPECT_EQ(again->ChartPicture(), chart);
        EXPECT_EQ(again->HighResPicture, photo);
        EXPECT_TRUE(again->OriginalImage.Loaded);
        EXPECT_EQ(again->OriginalImage.OffsetX, highRes.OffsetX);
        EXPECT_EQ(again->OriginalImage.OffsetY, highRes.OffsetY);
        EXPECT_NEAR(again->OriginalImage.ScaleFactor, highRes.ScaleFactor, 1e-6);
    }
}

namespace {

// What Convert offers and makes: the size the dialog shows and the picture it converts.
struct Offer {
    QString Shown;
    platform::Bitmap Converted;
};

Offer ConversionOffered(TPlanForm& form, ScriptedResponder& dialogs, QStringList& faults)
{
    Offer offer;
    dialogs.Modal([&offer](QDialog& d) {
        auto& c = dynamic_cast<TThreadConversionForm&>(d);
        Show(c);
        WithoutDithering(c);
        offer.Shown = c.ImageWidth->text() + " W x " + c.ImageHeight->text() + " H";
        offer.Converted = c.ConvertedPicture->Picture;
        QTest::mouseClick(c.CancelButton, Qt::LeftButton);
        c.hide();
        return c.result();
    });
    Choose(form, "Edit|Convert Picture to Thread Colours", faults);
    return offer;
}

}   // namespace

// A chart cropped or resized, saved as a text and as a binary project and
// opened again in a fresh window, converts as it did before the save: the
// same size offered, the same picture made.
TEST(ConvertChartAsItStands, ReopenedProjectsConvertAsBeforeTheSave)
{
    const struct {
        const char* Name;
        std::vector<Step> Steps;
    } rows[] = {
        {"larger, centred", {{std::nullopt, {119, 82}, std::nullopt}}},
        {"cropped", {{QRect(10, 5, 50, 35), {}, {}}}},
        {"cropped, then larger", {{QRect(10, 5, 50, 35), {}, {}}, {std::nullopt, {70, 55}, std::nullopt}}},
        {"cut at the left, grown below", {{std::nullopt, {90, 70}, QPoint(-5, 3)}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        QStringList faults;
        TempAppFolder folder{true};
        ScriptedResponder dialogs;
        auto form = std::make_unique<TPlanForm>();
        form->SystemDialogues = true;
        const platform::Bitmap photo = Photo(2 * 99, 2 * 62);
        photo.Image().save(folder.file("meadow.png"));
        OpenConverted(*form, dialogs, folder.file("meadow.png"), 99, faults);
        for (const Step& step : row.Steps)
            TakeStep(*form, dialogs, step, faults);
        const Offer before = ConversionOffered(*form, dialogs, faults);
        dialogs.AllowMessages();
        for (const char* saveAs : {"File|Save Project File", "File|Save Chart Image As"}) {
            SCOPED_TRACE(saveAs);
            const auto again = SavedAndReopened(*form, dialogs, folder.file("meadow"), saveAs, faults);
            EXPECT_EQ(again->ChartPicture(), form->ChartPicture());
            const Offer after = ConversionOffered(*again, dialogs, faults);
            EXPECT_EQ(after.Shown, before.Shown);
            EXPECT_TRUE(after.Converted == before.Converted) << "the reopened chart converts to another picture";
        }
        dialogs.DropUnused();
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

}   // namespace test_ConvertChartAsItStands
