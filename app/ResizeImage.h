#pragma once
// "Large Image Loaded": shows an opened picture that is wider or higher than
// 1000 pixels, estimates how long it would take to stitch, and asks whether
// it may be shrunk. "Yes, It Is OK" ends with mrYes, the other button and
// Escape with mrCancel.
#include "app/PictureBox.h"
#include <QDialog>

class QLabel;
class QPushButton;

// What a large picture is taken for, which its question and its messages name.
enum class LargePictureUse {
    Chart,              // converted into a chart
    HighResolution,     // kept beside the chart, back stitches drawn over it
    EditorBackground    // the image editor's background image
};

class TResizeImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TResizeImageForm(QWidget* owner);

    // The question's text from PictureWidth and PictureHeight, placed with
    // the buttons right below the picture as sized by the caller.
    void ShowPictureSize();

    int PictureWidth = 0;
    int PictureHeight = 0;
    // What the picture is taken for: the high-resolution picture back
    // stitches are drawn over, or the image editor's background image, is
    // not one to convert into a chart, and the question speaks of keeping it.
    LargePictureUse Use = LargePictureUse::Chart;
    QLabel* LoadedLabel = nullptr;
    PictureBox* LoadedPicture = nullptr;   // 434 x 329 at design, stretching its picture
    QLabel* QuestionLabel = nullptr;
    QPushButton* YesButton = nullptr;
    QPushButton* NoButton = nullptr;

private:
    // The question and the buttons follow the picture's bottom, and the window ends below them.
    void PlaceBelowPicture();
};
