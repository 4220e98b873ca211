// "Full Size Mock-up Preview" of the main window (also a left press on the
// chart picture) and the mock-up the conversion dialog shows of its
// converted picture: copies of the chart go to the mock-up window, and only
// its "Exit && Keep Current Settings" brings settings back.
#include "app/EventHook.h"
#include "app/StitchForm.h"
#include "backstitch/Mockup.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

void TPlanForm::InstallMockupCommands()
{
    Preview1 = ImageInfoMenu->addAction("Full Size Mock-up Preview");
    Preview1->setData(10126);
    Preview1->setEnabled(false);
    connect(Preview1, &QAction::triggered, this, &TPlanForm::Preview1Click);
    connect(ImageInfoMenu, &QMenu::aboutToShow, this, [this] { Preview1->setEnabled(HasChart()); });

    auto* hook = new EventHook(this, [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress)
            ChartPictureBoxMouseDown(static_cast<QMouseEvent*>(event)->button());
        return false;
    });
    hook->Watch(ChartPictureBox);
}

void TPlanForm::ChartPictureBoxMouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        ShowChartMockup(false);
}

void TPlanForm::Preview1Click()
{
    ShowChartMockup(true);
}

void TPlanForm::ShowChartMockup(bool askedFor)
{
    TMockupForm mockup(this);
    ReadStitchingDataFromControls();
    mockup.ChartPicture = ChartPicture();
    mockup.BackStitches = BackStitches;
    mockup.FrenchKnots = FrenchKnots;
    mockup.Stitching = Stitching;
    if (!FabricPictureImage.Empty())
        mockup.FabricPicture = FabricPictureImage;
    mockup.UserSelectsFabricColour = UserSelectsFabricColour;
    mockup.SelectedFabric = Catalogue.SelectedFabric;
    try {
        mockup.PrepareMockup();
    } catch (const platform::PictureError& e) {
        const QString reason = QString::fromLocal8Bit(e.what());
        if (askedFor)
            platform::MessageBox(reason, "Error", platform::MB_OK | platform::MB_ICONERROR);
        else   // a passing tip at the pointer says why the press showed nothing
            QToolTip::showText(QCursor::pos(), reason, ChartPictureBox);
        return;
    }
    if (platform::ShowModal(mockup) == platform::mrOk) {
        Stitching = mockup.Stitching;
        ShowStitchingDataInControls();
        if (!mockup.FabricPicture.Empty())
            FabricPictureImage = mockup.FabricPicture;
        ProjectModified = true;
    }
    // The user has found the mock-up: the chart picture's hint has done its work.
    ChartPictureBox->setToolTip(QString());
}

void TPlanForm::ShowConversionMockup(QWidget* dialog, const platform::Bitmap& chart,
                                     const std::vector<BackStitchData>& backStitches, const stitchingdata& stitching,
                                     bool userSelectsFabricColour, const DMCColourData& selectedFabric,
                                     platform::Bitmap& fabricPicture)
{
    TMockupForm mockup(dialog);
    mockup.ChartPicture = chart;
    mockup.BackStitches = backStitches;
    mockup.Stitching = stitching;
    if (!fabricPicture.Empty())
        mockup.FabricPicture = fabricPicture;
    mockup.UserSelectsFabricColour = userSelectsFabricColour;
    mockup.SelectedFabric = selectedFabric;
    try {
        mockup.PrepareMockup();
    } catch (const platform::PictureError& e) {
        platform::MessageBox(QString::fromLocal8Bit(e.what()), "Error", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    if (platform::ShowModal(mockup) == platform::mrOk && !mockup.FabricPicture.Empty())
        fabricPicture = mockup.FabricPicture;
}
