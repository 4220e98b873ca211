#include "document/Printing.h"
#include "platform/Fonts.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TPrintingForm::TPrintingForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("Printing");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(platform::FormFont("MS Sans Serif"));
    setFixedSize(552, 128);
    setModal(false);
    StepLabel = new QLabel(this);
    StepLabel->move(32, 40);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TPrintingForm::ShowStep(const QString& text)
{
    StepLabel->setText(text);
    StepLabel->adjustSize();
    StepLabel->repaint();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TPrintingForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void TPrintingForm::reject()
{
    // Escape does not stop a run.
}
