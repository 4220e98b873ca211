// The conversion dialog's commands around the conversion: the colour-count
// histogram, the finished size, the floss range, the fabric colour and the
// full-size mock-up.
#include "conversion/ThreadConversion.h"
#include "threads/ColourSwatch.h"
#include "threads/FabricSelection.h"
#include "threads/PictureView.h"
#include "threads/TextHelpers.h"
#include "threads/ColourMaths.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

void TThreadConversionForm::HistogramButtonClick()
{
    if (owner_ != nullptr)
        owner_->ShowColourHistogram(this, ColourHistogram::Of(ConvertedPicture->Picture));
}

void TThreadConversionForm::StitchCountChange()
{
    double count = 28;
    if (StitchCount->currentIndex() >= 0) {
        const std::string number = FirstField(platform::ToAnsi(StitchCount->currentText()), "ct");
        if (!number.empty())
            count = AnsiToFloatDef(number, 28);
    }
    // The size in use: a box emptied or holding a number still being typed
    // leaves the label as it is.
    const double size[2] = {double(sizeInUse_.width()), double(sizeInUse_.height())};
    auto shown = [](double value) { return platform::FromAnsi(platform::FloatToStr(RoundToDigits(2, value))); };
    FinishedSizeLabel->setText(shown(size[0] * 2.54 / count) + "cm W x " + shown(size[1] * 2.54 / count) + "cm H (" +
                               shown(size[0] / count) + "\"W x " + shown(size[1] / count) + "\"H)");
}

void TThreadConversionForm::ThreadRangeListChange()
{
    const int index = ThreadRangeList->currentIndex();
    if (owner_ == nullptr || index < 0)
        return;
    if (!owner_->TakeThreadRange(index)) {
        // Not taken (the owner told why): the list shows again the range the
        // picture is converted to, and nothing is converted.
        const QSignalBlocker quiet(ThreadRangeList);
        ThreadRangeList->setCurrentIndex(RangeIndex < ThreadRangeList->count() ? RangeIndex : -1);
        return;
    }
    RangeIndex = index;
    platform::IniFile(platform::SettingsFilePath()).WriteInteger("ThreadSettings", "CurrentRange", index);
    RangeThreads = owner_->RangeThreads();
    RangeBlends = owner_->RangeBlends();
    // The fill colours follow the threads, so an entry always names one.
    RefillFillColour();
    UpdateButtonClick(ThreadRangeList);
}

void TThreadConversionForm::ReplaceColour(platform::Bitmap& picture, int32_t from, int32_t to)
{
    const QRgb old = platform::toQRgb(from), replacement = platform::toQRgb(to);
    for (int y = 0; y < picture.Height(); ++y) {
        QRgb* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            if ((row[x] & 0xFFFFFF) == (old & 0xFFFFFF))
                row[x] = replacement;
    }
}

void TThreadConversionForm::FabricColourMouseUp()
{
    TFabricSelectionForm form(this);
    form.Threads = RangeThreads;
    form.SelectedColour = SelectedFabric;
    form.ColourDivisions = Divisions;
    form.LoadFabricColours();
    if (platform::ShowModal(form) != platform::mrOk)
        return;
    const int32_t old = SelectedFabric.Colour;
    UserSelectsFabricColour = true;
    SelectedFabric = form.SelectedColour;
    FabricColour->SetColour(SelectedFabric.Colour);
    ReplaceColour(OriginalPicture->Picture, old, SelectedFabric.Colour);
    ReplaceColour(SourcePicture, old, SelectedFabric.Colour);
    ReplaceColour(ConvertedPicture->Picture, old, SelectedFabric.Colour);
    OriginalPicture->update();
    ConvertedPicture->update();
}

void TThreadConversionForm::MockupButtonClick()
{
    if (owner_ == nullptr)
        return;
    stitchingdata s;
    s.FabricUnstitched = false;
    s.StitchBackground = false;
    s.FabricColour = 0xFFFFFF;
    s.FabricCount = 14;
    if (StitchCount->currentIndex() >= 0)
        s.FabricCount = platform::StrToIntDef(FirstField(platform::ToAnsi(StitchCount->currentText()), "ct"), 14);
    // The strands a fabric count is usually stitched with.
    const int32_t c = s.FabricCount;
    s.Strands = c == 6 ? 6 : c >= 7 && c <= 8 ? 5 : c >= 9 && c <= 10 ? 4 : c >= 11 && c <= 13 ? 3
              : c >= 14 && c <= 20 ? 2 : c >= 21 && c <= 40 ? 1 : 4;
    s.HolesSkipped = 0;
    s.StitchType = 0;
    s.DisplayStyle = 2;
    s.FabricType = 1;
    s.FabricPictureFile.clear();
    // Back stitches laid out on the chart picture land on the converted picture.
    std::vector<BackStitchData> stitches = BackStitches;
    const double f = BackStitchWidth > 0 ? double(ConvertedPicture->Picture.Width()) / BackStitchWidth : 1.0;
    for (BackStitchData& b : stitches) {
        b.StartX = float(b.StartX * f);
        b.StartY = float(b.StartY * f);
        b.EndX = float(b.EndX * f);
        b.EndY = float(b.EndY * f);
    }
    owner_->ShowMockup(this, ConvertedPicture->Picture, stitches, s, UserSelectsFabricColour, SelectedFabric,
                       FabricPicture);
}
