#pragma once
// "Enter Colour": the image editor's foreground or background colour picked
// as a thread or a blend of the range: the thread or blend nearest to typed
// red, green and blue, a match of a search by number or by name, or one of the
// colours the picture already uses.
//
//   TEnterColourForm form(editor, editor);        // owner window, colour matching
//   form.Red->setText(...); form.Green->setText(...); form.Blue->setText(...); form.RgbEditChange();
//   form.Threads = ...; form.Blends = ...; form.SortMethod = ...;
//   form.UsedColours = ...; form.UsedThreadCount = ...; form.FillUsedColoursList();
//   if (platform::ShowModal(form) == platform::mrOk)
//       colour = form.UseBlend ? form.NearestBlendSwatch->Colour() : form.NearestStandardSwatch->Colour();
#include "common/Stitchstructures.h"
#include <QDialog>
#include <array>
#include <vector>

class ColourSwatch;
class EnterColourOwner;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TEnterColourForm : public QDialog {
    Q_OBJECT
public:
    TEnterColourForm(QWidget* owner, EnterColourOwner& matcher);

    std::vector<DMCColourData> Threads;       // the standard threads offered to the searches
    std::vector<DMCColourData> Blends;        // the blends offered to the searches
    std::vector<DMCColourData> UsedColours;   // the used threads, then the used blends
    int32_t UsedThreadCount = 0;              // leading entries of UsedColours that are threads
    int32_t SortMethod = 0;                   // the key order: 0 none, 1..3 as the main window's
    std::vector<DMCColourData> Options;       // the matches of the last search, at most 100
    bool UseBlend = false;                    // the result is NearestBlendSwatch's colour, not NearestStandardSwatch's

    // One item per entry of UsedColours: number, a blank, name.
    void FillUsedColoursList();
    void SortOptions();

    // Handlers, named as the form's events.
    void RgbEditChange();
    void DMCButtonClick();
    void BlendButtonClick();
    void ColourNumberChange();
    void ColourNameChange();
    void OptionListBoxDblClick();
    void UsedColoursListBoxDblClick();

    QLineEdit *Red = nullptr, *Green = nullptr, *Blue = nullptr, *ColourNumber = nullptr, *ColourName = nullptr;
    ColourSwatch *RgbSwatch = nullptr, *NearestStandardSwatch = nullptr, *NearestBlendSwatch = nullptr;
    QPushButton *DMCButton = nullptr, *BlendButton = nullptr, *CancelButton = nullptr;
    QListWidget *OptionListBox = nullptr, *UsedColoursListBox = nullptr;

    // The columns are placed as the window shows, the fields once it is fitted.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* page_ = nullptr;   // the controls, scrolled where the screen is too small
    // The three columns under their headings, each heading clear of the one before.
    void PlaceColumns();
    // The number and name fields in one column, clear of their captions.
    void PlaceFields();
    // Fills Options with the threads, then the blends, that `matches` accepts.
    template <typename Match>
    void Search(Match matches);
    void ShowNearest(ColourSwatch* swatch, QPushButton* button, bool found, int32_t colour);
    EnterColourOwner& matcher_;
    // "Enter RGB values of the Colour Here", "Nearest Standard Colour", "Nearest Blended Colour".
    std::array<QLabel*, 3> headings_{};
    // "Enter Colour Number", "Enter Colour Name".
    std::array<QLabel*, 2> fieldCaptions_{};
};
