#pragma once
// "Register Thread Range - Define Blends": reads a floss range file, shows its
// threads and the blends the generator makes of them, and on "Register" gives
// the file a short title (when it has none), writes the range's blend file
// beside it and records the range in the settings file.
//
//   TAddThreadRangeForm form(owner);
//   form.RangeFile = path;                 // full path with ".csv"
//   form.SetupRegisterDialog();
//   form.ThreadName->setText(name);        // optional: a caller's own range name
//   if (platform::ShowModal(form) == platform::mrOk) ... the range is registered
#include "common/Stitchstructures.h"
#include <QDialog>
#include <string>
#include <vector>

class SwatchGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TAddThreadRangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddThreadRangeForm(QWidget* owner);

    std::vector<DMCColourData> Threads;     // the range file's threads, in file order
    std::vector<TweedColourData> Blends;    // the generated blends
    std::string RangeFile;                  // full path (UTF-8) of the range file, with extension
    bool TitleInFile = false;               // the file already holds a "Title=" line

    void SetupRegisterDialog();
    void LoadRangeThreads();
    void CalculateBlends();
    void DrawRangeSwatches();
    void DrawBlendSwatches();
    // "<range file without extension>Blend.csv".
    std::string BlendFile() const;

    // Handlers, named as the form's events.
    void CalculateButtonClick();
    void RangeSwatchesMouseMove(int x, int y);
    void BlendSwatchesMouseMove(int x, int y);
    // Reads the blend limits as complete numbers (Enter in a limit, Calculate,
    // Register): a limit past its range becomes the end it went past, one that
    // is no number the generator's default, shown in its edit, and the user is
    // told. True when the user was told: the command goes no further.
    bool TakeTypedLimits();
    void OKButtonClick();
    void HelpButtonClick();
    // The status bar shows a blank and the long part of the hint.
    void ShowHintInStatusBar(const QString& hint);

    QLabel *RangeFileCaption = nullptr, *BlendFileCaption = nullptr, *RangeColoursCaption = nullptr,
           *BlendColoursCaption = nullptr, *RangeFileLabel = nullptr, *BlendFileLabel = nullptr,
           *CreatingBlendsHeading = nullptr, *MaxHueAngleCaption = nullptr, *MaxSaturationCaption = nullptr,
           *MaxBrightnessCaption = nullptr, *BlendCountLabel = nullptr, *RangeNameCaption = nullptr,
           *ShortRangeNameCaption = nullptr;
    QLineEdit *ThreadName = nullptr, *ShortThreadName = nullptr, *MaxHueAngleEdit = nullptr,
              *MaxSaturationEdit = nullptr, *MaxBrightnessEdit = nullptr;
    // The range's threads and their blends, each a swatch of one size.
    SwatchGrid *RangeSwatches = nullptr, *BlendSwatches = nullptr;
    QFrame* BlendPanel = nullptr;
    QPushButton *CalculateButton = nullptr, *OKButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;
    QStatusBar* StatusBar = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    void PlaceBlendPanel();
    void setHint(QWidget* control, const QString& hint);
    bool TakeTypedLimit(QLineEdit* edit, const QString& what, double whenNoNumber, double low, double high);
    // The short title the range file holds, shown in ShortThreadName.
    void ShowTitleInFile(const QString& title);
    // The range's short title: the file's, whole, or the one typed.
    QString ShortTitle() const;
    QString titleInFile_;
};
