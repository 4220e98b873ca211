#include "StitchForm.h"
#include "platform/Dialogs.h"

TPlanForm::TPlanForm(QWidget* parent) : QMainWindow(parent)
{
    FormCreate();
}

TPlanForm::~TPlanForm()
{
    FormDestroy();
}

void TPlanForm::FormCreate()
{
    setWindowTitle(platform::ApplicationTitle());
    resize(1024, 720);
}

void TPlanForm::FormDestroy()
{
}
