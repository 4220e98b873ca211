// The conversion dialog's setting controls: divisions, size, merge number,
// the Settings menu, the clipboard, context help and the status bar.
#include "conversion/ThreadConversion.h"
#include "platform/Ansi.h"
#include "platform/AppFolder.h"
#include "platform/Clipboard.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/FitToText.h"
#include "platform/NumberBox.h"
#include "platform/Numbers.h"
#include "platform/Shell.h"
#include "platform/StatusPanels.h"
#include "platform/UpDown.h"
#include "threads/PictureView.h"
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <cmath>

namespace {

void OpenHelp(const QString& page)
{
    platform::OpenDocument("mk:@MSITStore:" + platform::ApplicationFolder() + "\\BackStitch.chm::/" + page);
}

} // namespace

void TThreadConversionForm::NumberofColoursEditChange()
{
    // Run with the number complete (Enter, moving on from the box, Update
    // or OK: TakeTypedNumber); one past the largest or below one, or an
    // empty box, is told of there.
    bool read = false;
    const qlonglong typed = NumberofColoursEdit->text().trimmed().toLongLong(&read);
    if (!read || typed < 1 || typed > DivisionsMaximum)
        return;
    Divisions = int32_t(typed);
    ShowDivisions();
    UpdateButtonClick(NumberofColoursEdit);
}

void TThreadConversionForm::DivisionsStepClick(int tag)
{
    Divisions = std::clamp(Divisions + tag, 1, DivisionsMaximum);
    ShowDivisions();
    UpdateButtonClick(tag > 0 ? DivisionsUpButton : DivisionsDownButton);
}

void TThreadConversionForm::AllowExtremeColoursClick()
{
    const bool extreme = DivisionsMaximum <= 100;
    AllowExtremeColoursItem->setChecked(extreme);
    if (extreme) {
        DivisionsMaximum = 254;
        Divisions = 254;
        MergeColours->setChecked(false);
        SetMergeNumberEnabled();
        BlendCheckBox->setChecked(true);
        Dithering->setChecked(true);
        SelectDitherMethod(8);
    } else {
        if (Divisions >= 100)
            Divisions = 99;
        DivisionsMaximum = 100;
    }
    ShowDivisions();
    UpdateButtonClick(AllowExtremeColoursItem);
}

void TThreadConversionForm::MergeColoursClick()
{
    SetMergeNumberEnabled();
    UpdateButtonClick(MergeColours);
}

void TThreadConversionForm::MergeThresholdEditChange()
{
    // Run with the number complete (Enter, moving on from the box, Update
    // or OK: TakeTypedNumber); one past the largest or below the least, or
    // an empty box, is told of there.
    bool read = false;
    const qlonglong typed = MergeThresholdEdit->text().trimmed().toLongLong(&read);
    if (!read || typed < 2 || typed > 25)
        return;
    MergeThreshold = int32_t(typed);
    MergeThresholdUpDown->SetPosition(MergeThreshold);
    repaint();
    UpdateButtonClick(MergeThresholdEdit);
}

void TThreadConversionForm::MergeThresholdUpDownClick()
{
    MergeThreshold = MergeThresholdUpDown->Position();
    MergeThresholdEdit->setText(QString::number(MergeThreshold));
    repaint();
    UpdateButtonClick(MergeThresholdUpDown);
}

void TThreadConversionForm::SizeChanged(QLineEdit* changed, QLineEdit* other, bool widthChanged)
{
    const double W = OriginalPicture->Picture.Width(), H = OriginalPicture->Picture.Height();
    const double own = widthChanged ? W : H, across = widthChanged ? H : W;
    if (own <= 0)
        return;
    double value = own;
    const std::string text = platform::ToAnsi(changed->text().trimmed());
    // A size typed is taken when it is complete (Enter, moving on from the
    // box or OK: TakeTypedNumber), not digit by digit: 8000 typed would
    // otherwise convert the picture at 8, 80 and 800 stitches first, each a
    // whole conversion. An empty box, one below a stitch, past the picture's
    // own size or past what the memory beside the chart allows is told of
    // there.
    if (text.empty() || !platform::TryStrToFloat(text, value) || value < 1 || value > own)
        return;
    const int64_t typed = int64_t(std::trunc(value)), derived = ProportionalSize(across, value, own);
    if (typed * derived > LargestStitchesNow())
        return;
    sizeInUse_ = widthChanged ? QSize(int(typed), int(derived)) : QSize(int(derived), int(typed));
    other->setText(QString::number(derived));
    StitchCountChange();
    UpdateButtonClick(changed);
}

int64_t TThreadConversionForm::ProportionalSize(double across, double value, double own)
{
    // The other side keeps the picture's proportions, and is never less than a stitch.
    return std::max<int64_t>(1, int64_t(std::trunc(across * value / own + 0.5)));
}

bool TThreadConversionForm::TakeTypedNumber(QLineEdit* box)
{
    if (!box->isEnabled())
        return false;
    const bool merge = box == MergeThresholdEdit, width = box == ImageWidth;
    const bool divisions = box == NumberofColoursEdit, size = !merge && !divisions;
    const QSize source(OriginalPicture->Picture.Width(), OriginalPicture->Picture.Height());
    const int least = merge ? 2 : 1;
    const int largest = merge ? 25 : divisions ? DivisionsMaximum : width ? source.width() : source.height();
    bool read = false;
    const qlonglong typed = box->text().trimmed().toLongLong(&read);
    QLineEdit* other = width ? ImageHeight : ImageWidth;
    if (read && typed >= least && typed <= largest) {
        // A number complete is taken, and converted with once; the number in
        // use converts nothing again.
        if (merge) {
            if (typed != MergeThreshold)
                MergeThresholdEditChange();
            return false;
        }
        if (divisions) {
            if (typed != Divisions)
                NumberofColoursEditChange();
            return false;
        }
        // A size within the picture's that, with the other side kept in
        // proportion, is more than the memory beside the chart allows
        // becomes the largest that fits, and the user is told.
        const double own = width ? source.width() : source.height();
        const double across = width ? source.height() : source.width();
        const int64_t derived = ProportionalSize(across, double(typed), own);
        const int64_t fitting = LargestStitchesNow();
        if (typed * derived <= fitting) {
            // The size complete is taken, and converted to once; the same
            // size as in use converts nothing again.
            if (typed != (width ? sizeInUse_.width() : sizeInUse_.height()))
                SizeChanged(box, other, width);
            return false;
        }
        const QSize wanted = width ? QSize(int(typed), int(derived)) : QSize(int(derived), int(typed));
        const QSize fits = SizeWithinBudget(wanted, source);
        const QSize before = sizeInUse_;
        const int refusals = systemRefusals_;
        sizeInUse_ = fits;
        box->setText(QString::number(width ? fits.width() : fits.height()));
        other->setText(QString::number(width ? fits.height() : fits.width()));
        StitchCountChange();
        UpdateButtonClick(box);
        if (systemRefusals_ != refusals) {
            // The system refused even the size that fits beside the chart:
            // its refusal was told, and offering that size again would
            // promise what it just refused. The boxes show the size of the
            // picture kept, or the size in use before the typing.
            if (sizeInUse_ == fits) {
                sizeInUse_ = before;
                ImageWidth->setText(QString::number(before.width()));
                ImageHeight->setText(QString::number(before.height()));
                StitchCountChange();
            }
        } else {
            platform::MessageBox(ConversionEngine::SizeRefusal(wanted, source, fitting), "Warning",
                                 platform::MB_OK | platform::MB_ICONWARNING);
        }
        box->setFocus();
        box->selectAll();
        return true;
    }
    // What the conversion takes for the box: the least for a number below
    // it, the largest for one past it; for an empty box the number it had
    // (the merge number, the divisions or the size in use).
    const QSize whole = SizeWithinBudget(source, source);
    int taken = least;
    if (read && typed > largest)
        taken = !size ? largest : width ? whole.width() : whole.height();
    else if (!read && merge)
        taken = MergeThreshold;
    else if (!read && divisions)
        taken = Divisions;
    else if (!read)
        taken = width ? sizeInUse_.width() : sizeInUse_.height();
    box->setText(QString::number(taken));
    if (merge)
        MergeThresholdEditChange();
    else if (divisions)
        NumberofColoursEditChange();
    else
        SizeChanged(box, other, width);
    const QString what = merge       ? "number of stitches to merge below"
                         : divisions ? "number of colour space divisions"
                         : width     ? "width"
                                     : "height";
    platform::TellNumberTaken(box, what, true, QString::number(least), QString::number(largest),
                              QString::number(taken));
    return true;
}

std::optional<double> TThreadConversionForm::TypedWeight(int i) const
{
    const QString text = WeightEdits[size_t(i)]->text().trimmed();
    // An emptied box stands for the weight's default: full weight, and none
    // for the hue/saturation/brightness overall weight.
    if (text.isEmpty())
        return i == 4 ? 0.0 : 100.0;
    if (i < 4) {
        bool read = false;
        const qlonglong typed = text.toLongLong(&read);
        return read ? std::optional<double>(double(typed)) : std::nullopt;
    }
    double typed = 0;
    return platform::TryStrToFloatAny(platform::ToAnsi(text), typed) ? std::optional<double>(typed) : std::nullopt;
}

bool TThreadConversionForm::TakeTypedWeight(int i)
{
    // The weights of a hidden group stay as they are in use.
    if (!WeightEdits[size_t(i)]->isVisibleTo(this))
        return false;
    const auto shown = [](double percent) { return platform::FromAnsi(platform::FloatToStr(percent)); };
    const std::optional<double> typed = TypedWeight(i);
    if (typed && *typed >= 0 && *typed <= LargestWeight) {
        // A weight complete is taken, and converted with once.
        if (*typed != weightsInUse_[size_t(i)]) {
            weightsInUse_[size_t(i)] = *typed;
            SettingChange(WeightEdits[size_t(i)]);
        }
        // An emptied box, once left, shows the weight it stands for.
        if (WeightEdits[size_t(i)]->text().trimmed().isEmpty())
            WeightEdits[size_t(i)]->setText(shown(*typed));
        return false;
    }
    // A text that is no number of the box's kind takes the number its
    // leading digits make ("12.5" in a whole-number box, "7b"), or, with
    // none, the weight in use.
    std::optional<double> leading = typed;
    if (!leading) {
        const QString text = WeightEdits[size_t(i)]->text().trimmed();
        int end = 0;
        while (end < text.size() && (text[end].isDigit() || (i >= 4 && text[end] == '.')))
            ++end;
        bool read = false;
        const double number = text.left(end).toDouble(&read);
        if (read)
            leading = i < 4 ? std::trunc(number) : number;
    }
    const double taken = leading ? std::clamp(*leading, 0.0, LargestWeight) : weightsInUse_[size_t(i)];
    if (taken != weightsInUse_[size_t(i)]) {
        weightsInUse_[size_t(i)] = taken;
        SettingChange(WeightEdits[size_t(i)]);
    }
    static const char* const names[8] = {"overall red/green/blue weighting", "red weighting", "green weighting",
                                          "blue weighting", "overall hue/saturation/brightness weighting",
                                          "hue weighting", "saturation weighting", "brightness weighting"};
    platform::TellNumberTaken(WeightEdits[size_t(i)], names[i], i < 4, shown(0), shown(LargestWeight), shown(taken));
    return true;
}

void TThreadConversionForm::SettingsMenuPopup()
{
    ShowAreaSelectionItem->setChecked(AreaSelectionGroup->isVisible());
    ShowColourWeightingsItem->setChecked(RgbWeightingGroup->isVisible());
    AutoUpdateItem->setChecked(AutoUpdating);
    SolidPreferenceMenu->setEnabled(BlendCheckBox->isChecked());
}

void TThreadConversionForm::SolidPreferenceMenuPopup()
{
    for (int i = 0; i < 4; ++i)
        PreferenceItems[i]->setChecked(BlendPreference == i + 1);
}

void TThreadConversionForm::SolidPreferenceClick(int preference)
{
    BlendPreference = preference;
    SolidPreferenceMenuPopup();
    // Like every other setting, a new preference converts again at once.
    UpdateButtonClick(PreferenceItems[preference - 1]);
}

void TThreadConversionForm::AutoUpdateClick()
{
    AutoUpdating = !AutoUpdating;
    AutoUpdateItem->setChecked(AutoUpdating);
    UpdateButton->setVisible(!AutoUpdating);
}

void TThreadConversionForm::ShowColourWeightingsClick()
{
    const bool show = !RgbWeightingGroup->isVisible();
    RgbWeightingGroup->setVisible(show);
    HsbWeightingGroup->setVisible(show);
    ShowColourWeightingsItem->setChecked(show);
    PlaceLowerControls();
    PlaceContent();
    if (AutoUpdating)
        AutoUpdateClick();
}

void TThreadConversionForm::ShowAreaSelectionClick()
{
    AreaSelectionGroup->setVisible(!AreaSelectionGroup->isVisible());
    ShowAreaSelectionItem->setChecked(AreaSelectionGroup->isVisible());
    PlaceLowerControls();
}

void TThreadConversionForm::EditMenuPopup()
{
    UndoItem->setEnabled(UndoButton->isEnabled());
}

void TThreadConversionForm::HelpButtonClick()
{
    OpenHelp("thread.html#start");
}

void TThreadConversionForm::WhatsThisMenuPopup(const QString& hint)
{
    static const struct {
        const char* hint;
        const char* page;
    } pages[] = {{"Number of Colour Space Divisions", "thread.html#colourspace"},
                 {"Size of Picture", "thread.html#imagesize"},
                 {"Dithering", "thread.html#dithering"},
                 {"Colour Weighting", "thread.html#weighting"},
                 {"Area Selection", "thread.html#area"},
                 {"Select Full Picture", "thread.html#area"},
                 {"Select Rectangle", "thread.html#area"},
                 {"Select With a Lasso", "thread.html#area"},
                 {"Fill the image outside the selection with a single colour.", "thread.html#area"},
                 {"Fill Colour", "thread.html#area"},
                 {"Blend Thread Colours to get the best match possible", "thread.html#blending"}};
    helpPage_ = "thread.html#start";
    const QString wanted = hint.trimmed();
    for (const auto& p : pages)
        if (wanted == QLatin1String(p.hint))
            helpPage_ = QLatin1String(p.page);
}

void TThreadConversionForm::HelpItemClick()
{
    OpenHelp(helpPage_);
}

void TThreadConversionForm::CopyOriginalClick()
{
    if (OriginalPicture->Picture.Empty() || !platform::ClipboardSetBitmap(OriginalPicture->Picture))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TThreadConversionForm::CopyConvertedClick()
{
    if (ConvertedPicture->Picture.Empty() || !platform::ClipboardSetBitmap(ConvertedPicture->Picture))
        platform::ShowMessage("Sorry, Failed to copy image to clipboard.");
}

void TThreadConversionForm::PasteOriginalClick()
{
    if (!platform::ClipboardHasBitmap())
        return;
    // The dialog holds the picture as its source, its original and its
    // converted picture, and the chart takes the converted one.
    platform::Bitmap pasted;
    const QString failure = "Error during Paste Operation";
    if (!(owner_ ? owner_->TakeClipboardPicture(failure, pasted, PastedPictureCopies)
                 : platform::ClipboardTakeBitmap(pasted, failure, PastedPictureCopies)))
        return;
    platform::BusyCursor busy;
    OriginalPicture->Picture = pasted;
    SourcePicture = pasted;
    Pasted = true;
    const QSize size = SizeWithinBudget(QSize(pasted.Width(), pasted.Height()), QSize(pasted.Width(), pasted.Height()));
    sizeInUse_ = size;
    ImageWidth->setText(QString::number(size.width()));
    ImageHeight->setText(QString::number(size.height()));
    StitchCountChange();
    ConvertedPicture->Picture.SetSize(size.width(), size.height());
    PlaceContent();
    RunConversion();
}

void TThreadConversionForm::FormMouseMove()
{
    SetStatus(1, " X = ---");
    SetStatus(2, " Y = ---");
}

void TThreadConversionForm::OpenRoomForPictures()
{
    if (!screen())
        return;
    // The window opens showing both pictures and the whole panel where the
    // screen has room for it and the frame the desktop puts around it.
    const QSize room = platform::RoomForWindow(this);
    const QSize lacking = PicturesSize() - content_->size();
    const int panelLacking = tallestPanel_ - panelArea_->height();
    QSize wanted(width() + std::max(lacking.width(), 0), height());
    // The status bar folds its read-outs into rows where the window is
    // narrow, its height taken from the pictures and the panel above it: the
    // window makes room for the bar as it will be at the width it opens with,
    // not as its last layout placed it.
    const int barGrows = StatusBar->HeightAt(std::min(wanted.width(), room.width())) - StatusBar->height();
    wanted.rheight() += std::max({lacking.height() + barGrows, panelLacking + barGrows, 0});
    // A picture wider than the window scrolls sideways: the scroll bar along
    // its bottom takes room it needs above it (and a picture scrolling down,
    // the bar down its side, room beside it).
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int across = content_->width() + room.width() - width() - 2 * content_->frameWidth() - 16;
    for (const PictureView* picture : {OriginalPicture, ConvertedPicture})
        if (picture->width() > across)
            wanted.rheight() += bar;
    if (wanted.height() > room.height())
        wanted.rwidth() += bar;
    const QSize bounded = wanted.expandedTo(size()).boundedTo(room);
    if (bounded != size())
        resize(bounded);
}

bool TThreadConversionForm::event(QEvent* e)
{
    if (e->type() == QEvent::Show) {
        // The settings placed anew for the font the window shows in.
        PlaceLowerControls();
        if (!e->spontaneous())
            OpenRoomForPictures();
    }
    // The long hint of the control under the mouse, in the last panel.
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        SetStatus(4, tip.isEmpty() ? QString() : " " + tip.section('|', -1));
        return true;
    }
    return QDialog::event(e);
}

bool TThreadConversionForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseMove && watched != OriginalPicture)
        FormMouseMove();
    else if (e->type() == QEvent::Resize && watched == SettingsPanel && SettingsPanel->size() != placedPanel_)
        PlaceLowerControls();   // resized by a refit to new texts: placed anew, as wide as it needs
    else if (e->type() == QEvent::Resize && (watched == SettingsPanel || watched == panelArea_))
        FitPanelArea();
    else if (e->type() == QEvent::Resize && watched == content_)
        ArrangePictures();
    return QDialog::eventFilter(watched, e);
}
