#pragma once
// "Enter Revised Colour Information": the number, name and red, green and
// blue of one colour, with a swatch; the pop-up menu the caller attaches
// offers the colour current in the calling window.
#include <QDialog>
#include <cstdint>

class ColourSwatch;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

class TColourEntryForm : public QDialog {
    Q_OBJECT
public:
    explicit TColourEntryForm(QWidget* owner);

    // The change handler of Red, Green and Blue: the sender's value held to
    // 0..255 (a text that is not a whole number counts as 255 and stays as
    // typed), then the swatch shows the three values.
    void RgbEditChange(QLineEdit* sender);
    // Reads R, G and B as complete numbers (Enter in one, OK): one that is
    // no number is taken as 255, shown, and the user told. True when told.
    bool TakeTypedColours();
    // "Use colour from last window".
    void UseLastColourClick();
    // Makes LastColourMenu the form's pop-up menu, as the caller does.
    void AttachPopupMenu();

    int32_t LastWindowRed = 0;
    int32_t LastWindowGreen = 0;
    int32_t LastWindowBlue = 0;

    QLineEdit *ColourNumber = nullptr, *ColourName = nullptr;
    QLineEdit *Red = nullptr, *Green = nullptr, *Blue = nullptr;
    ColourSwatch* RgbSwatch = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
    QMenu* LastColourMenu = nullptr;
    QAction* UseLastColourItem = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int32_t value(const QLineEdit* edit) const;
    bool popupAttached_ = false;
};
