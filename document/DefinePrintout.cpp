#include "document/DefinePrintout.h"
#include "document/DocumentOwner.h"
#include "document/MarginSet.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Printer.h"
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TDefinePrintoutForm::TDefinePrintoutForm(DocumentOwner& owner, QWidget* parent)
    : TDocumentDefinitionForm(owner, parent)
{
    setWindowTitle("Define Chart Document Components to be Printed");
    setFont(platform::FormFont("MS Sans Serif"));
    setFixedSize(623, 429);

    auto speedButton = [this](const char* caption, QStyle::StandardPixmap icon, int x, int y, int w) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setGeometry(x, y, w, 25);
        return b;
    };
    PrintSetupButton = speedButton("Setup", QStyle::SP_ComputerIcon, 503, 279, 83);
    MarginsButton = speedButton("Margins", QStyle::SP_FileDialogDetailedView, 503, 310, 81);
    auto button = [this](const char* caption, int x, int w) {
        auto* b = new QPushButton(caption, this);
        b->setGeometry(x, 380, w, 25);
        b->setAutoDefault(false);
        return b;
    };
    OKButton = button("Print", 40, 75);
    PrintPreviewButton = button("Print Preview", 136, 83);
    AcceptButton = button("Accept Settings ", 240, 89);
    CancelButton = button("Cancel", 512, 75);

    connect(PrintSetupButton, &QToolButton::clicked, this, &TDefinePrintoutForm::PrintSetupButtonClick);
    connect(MarginsButton, &QToolButton::clicked, this, &TDefinePrintoutForm::MarginsButtonClick);
    connect(PrintPreviewButton, &QPushButton::clicked, this, &TDefinePrintoutForm::PrintPreviewButtonClick);
    connect(AcceptButton, &QPushButton::clicked, this, &TDefinePrintoutForm::AcceptButtonClick);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(platform::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });

    FormCreate();
    // The chart font sets the room a page has for its stitches.
    for (QComboBox* list : {ChartFont, ChartFontSize})
        connect(list, &QComboBox::activated, this, &TDefinePrintoutForm::ChartFontChosen);
}

void TDefinePrintoutForm::FormCreate()
{
    const QStringList fonts = platform::InstalledFontNames();
    for (QComboBox* list : {TitleFont, ImageCopyrightFont, ChartCopyrightFont, ChartFont})
        list->addItems(fonts);
    Printout = printout{};
    Accepted = false;
}

void TDefinePrintoutForm::RefreshPageList()
{
    StorePrintout();
    owner_.SetPagePrintout(PagesDefinition ? PagesDefinition(Printout) : Printout);
    const pagegrid grid = owner_.DocumentPageGrid();
    ListPagesOf(grid);
    if (PagesListed)
        PagesListed(grid);
}

void TDefinePrintoutForm::ChartFontChosen()
{
    const printout before = Printout;
    RefreshPageList();
    // A larger chart font may leave the chosen chart count pages too small to
    // read, or the margins too little room.
    if (ChartFontChangedFrom(before))
        TellOfPageRoom();
}

void TDefinePrintoutForm::TellOfPageRoom()
{
    const QString margins = MarginProblemOf(StorePrintout());
    WarnOfPageRoom(SmallPagesProblem ? SmallPagesProblem(Printout) : QString(), margins, MarginsButtonName());
    marginsHeld_ = margins.isEmpty();
}

QString TDefinePrintoutForm::MarginProblemOf(const printout& d)
{
    return MarginProblem ? MarginProblem(d) : QString();
}

void TDefinePrintoutForm::PrintSetupButtonClick()
{
    if (!platform::Dialogs().PrinterSetup())
        return;
    owner_.UpdatePageLayout();
    RefreshPageList();
    // Another paper may leave too little room within the margins, or pages
    // of the chosen chart count too small to read.
    TellOfPageRoom();
}

void TDefinePrintoutForm::MarginsButtonClick()
{
    TMarginSetForm margins(this);
    // The room the margins must leave depends on the chart font chosen here.
    margins.Printout = StorePrintout();
    margins.MarginProblem = MarginProblem;
    margins.ShowMargins();
    if (platform::ShowModal(margins) != platform::mrOk)
        return;
    Printout = margins.Printout;
    owner_.UpdatePageLayout();
    RefreshPageList();
    // Margins taken on a paper too small for a readable page even without
    // them: the pages are too small, and the margins give way.
    TellOfPageRoom();
}

void TDefinePrintoutForm::PrintPreviewButtonClick()
{
    TellOfMarginsStillTooSmall();
    PreviewDocument();
}

void TDefinePrintoutForm::AcceptButtonClick()
{
    Accepted = true;
    done(platform::mrOk);
}

pagegrid TDefinePrintoutForm::PreviewGrid()
{
    return owner_.DocumentPageGrid();
}

TDocumentDefinitionForm::PreviewScale TDefinePrintoutForm::PreviewPageScale(int printerCellSize, int ppi)
{
    platform::PrinterDevice& printer = platform::Printer();
    platform::Canvas& measure = printer.MeasuringCanvas();
    measure.font.Name = "Arial";
    measure.font.Size = 10;
    measure.font.Height = 0;
    // The width of "Hi There" stands for the printer's dots per inch.
    const int dpi = std::max(1, int(measure.TextWidth("Hi There") * 25.4 / 13.34));
    PreviewScale s;
    s.PageWidth = printer.PageWidth() * ppi / dpi;
    s.PageHeight = printer.PageHeight() * ppi / dpi;
    s.CellSize = printerCellSize * ppi / dpi;
    s.RowGap = 10 * ppi / dpi;
    return s;
}
