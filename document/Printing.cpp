/*
 * Titles the progress window, sets its font and a minimum width.
 */
#include "document/Printing.h"
#include "platform/Fonts.h"
#include <QLabel>

TPrintingForm::TPrintingForm(QWidget* owner) : platform::ProgressWindow(owner)
{
    setWindowTitle("Printing");
    setFont(platform::FormFont("MS Sans Serif"));
    setMinimumWidth(552);
}
