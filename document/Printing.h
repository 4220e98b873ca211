#pragma once
// "Printing": the small window that names the step under way while the chart
// document is printed or written, with the Cancel that stops the run. Its
// frame cannot close it and Escape does not stop the run: only Cancel does.
#include "platform/LongWork.h"

class TPrintingForm : public platform::ProgressWindow {
    Q_OBJECT
public:
    explicit TPrintingForm(QWidget* owner = nullptr);
};
