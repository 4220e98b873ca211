#include "document/DocumentDefinitionForm.h"
#include "document/BraceLabel.h"
#include "document/DocumentOwner.h"
#include "document/PrintPreview.h"
#include "platform/Ansi.h"
#include "platform/AnsiField.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/FitControls.h"
#include "platform/FitToText.h"
#include "platform/Fonts.h"
#include "platform/LongWork.h"
#include "platform/MemoryAccount.h"
#include "platform/Numbers.h"
#include "platform/OwnFont.h"
#include "platform/PathText.h"
#include "platform/WindowPlacement.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace {

QStringList TitleSizes()
{
    QStringList sizes{"8", "10", "12", "14", "16", "18", "20", "22", "24", "28"};
    for (int size = 30; size <= 72; size += 2)
        sizes << QString::number(size);
    return sizes;
}

void SelectSize(QComboBox* list, int32_t size)
{
    list->setCurrentIndex(list->findText(QString::number(size), Qt::MatchExactly));
}

void SelectFont(QComboBox* list, const std::string& name)
{
    list->setCurrentIndex(list->findText(platform::FromAnsi(name), Qt::MatchFixedString));
}

int32_t ReadSize(const QComboBox* list, int32_t def)
{
    return platform::StrToIntDef(platform::ToAnsi(list->currentText()), def);
}

} // namespace

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? int(screen->logicalDotsPerInch() + 0.5) : 0;
    return ppi > 0 ? ppi : 96;
}

TDocumentDefinitionForm::TDocumentDefinitionForm(DocumentOwner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner)
{
    auto check = [this](const char* caption, int x, int y, int w) {
        auto* box = new QCheckBox(caption, this);
        box->setGeometry(x, y, w, 17);
        return box;
    };
    // A caption wider than the room before its control (the substitute fonts
    // run wider than the design's) moves left rather than under the control.
    auto label = [this](const char* caption, int x, int y, int controlLeft = 0) {
        auto* l = new QLabel(caption, this);
        l->adjustSize();
        l->move(controlLeft > 0 ? std::min(x, controlLeft - 4 - l->width()) : x, y);
        return l;
    };
    auto list = [this](int x, int y, int w) {
        auto* l = new QComboBox(this);
        l->setGeometry(x, y, w, 21);
        return l;
    };
    auto edit = [this](int x, int y, int w) {
        auto* e = new QLineEdit(this);
        e->setGeometry(x, y, w, 21);
        return e;
    };

    FrontSheet = check("Front Sheet With Image and  Titles", 40, 32, 273);
    listHeadings_ = {label("Font Name", 352, 44), label("FontSize", 512, 44)};
    titleCaptions_[0] = label("Title", 88, 68, 136);
    Title = edit(136, 64, 201);
    TitleFont = list(352, 64, 145);
    TitleSize = list(512, 64, 73);
    titleCaptions_[1] = label("Image Copyright", 88, 100, 176);
    ImageCopyright = edit(176, 96, 161);
    ImageCopyrightFont = list(352, 96, 145);
    ImageCopyrightSize = list(512, 96, 73);
    titleCaptions_[2] = label("Chart Copyright", 88, 132, 176);
    ChartCopyright = edit(176, 128, 161);
    ChartCopyrightFont = list(352, 128, 145);
    ChartCopyrightSize = list(512, 128, 73);
    for (QComboBox* sizes : {TitleSize, ImageCopyrightSize, ChartCopyrightSize})
        sizes->addItems(TitleSizes());
    // The texts take what both project files keep.
    for (QLineEdit* text : {Title, ImageCopyright, ChartCopyright})
        platform::LimitToStoredField(text, PrintoutTextLength);

    IndexPage = check("Contents Page", 40, 176, 129);
    ChartPageXRef = check("Plan Sheet XRef Image on Contents Page", 176, 176, 281);
    ColourChart = check("Colour Chart", 40, 200, 129);
    MonochromeChart = check("Monochrome Chart", 40, 224, 129);
    BackStitches = check("Back Stitches", 40, 248, 129);
    // A large brace joins the three chart boxes to the page list; it is
    // sized to their rows as the window shows (SpanChartPagesBrace).
    ChartPagesBrace = new BraceLabel("}--{", this);
    ChartPagesBrace->setGeometry(176, 192, 84, 72);
    platform::SetOwnFont(ChartPagesBrace, platform::MakeFont("Arial", 64));
    pagesCaptions_[0] = label("Chart Pages to Print", 280, 196, 384);
    PageNumber = list(384, 192, 201);
    PageNumber->addItem("All");
    PageNumber->setCurrentIndex(0);
    pagesCaptions_[1] = label("Chart Font", 280, 217, 384);
    ChartFont = list(384, 213, 145);
    pagesCaptions_[2] = label("Chart Font Size", 280, 238, 384);
    ChartFontSize = list(384, 234, 73);
    ChartFontSize->addItems({"8", "10", "12", "14", "16"});
    SpanChartPagesBrace();
    LabelBackStitchesCheckBox = check("Label Back Stitches", 384, 256, 177);
    DetailedKey = check("Detailed Key", 40, 272, 129);
    MonochromeKey = check("Monochrome Key", 176, 272, 129);
    StitchesPerPage = check("Stitch Info for each Chart Page ", 40, 296, 321);
    FabricDetails = check("Fabric Details", 40, 320, 153);
    Mockup = check("Mock-up of Stitched Image", 40, 344, 179);
    StatusLabel = label("", 216, 410);
    StatusLabel->setMinimumWidth(300);

    // The window stacks its columns itself where the screen is too narrow
    // (FoldIntoRoom): the chart pages' captions over their lists beside the brace.
    platform::SetFoldsItself(this, true);

    connect(FrontSheet, &QCheckBox::toggled, this, &TDocumentDefinitionForm::FrontSheetClick);
    connect(IndexPage, &QCheckBox::toggled, this, &TDocumentDefinitionForm::IndexPageClick);
    // Only the user's own changes: those LoadPrintout makes are not news.
    for (QCheckBox* section :
         {FrontSheet, IndexPage, ChartPageXRef, ColourChart, MonochromeChart, BackStitches, LabelBackStitchesCheckBox,
          DetailedKey, MonochromeKey, StitchesPerPage, FabricDetails, Mockup})
        connect(section, &QCheckBox::clicked, this, &TDocumentDefinitionForm::TellOfMarginsOutgrown);
    for (QLineEdit* text : {Title, ImageCopyright, ChartCopyright})
        connect(text, &QLineEdit::textEdited, this, &TDocumentDefinitionForm::TellOfMarginsOutgrown);
    for (QComboBox* list :
         {TitleFont, ImageCopyrightFont, ChartCopyrightFont, TitleSize, ImageCopyrightSize, ChartCopyrightSize})
        connect(list, &QComboBox::activated, this, &TDocumentDefinitionForm::TellOfMarginsOutgrown);
}

void TDocumentDefinitionForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Laid out anew from the design's places: the room may differ from the last showing's.
    for (const auto& [control, place] : std::exchange(unfolded_, {}))
        control->setGeometry(place);
    // The window has been fitted to the desktop's font: the chart boxes have
    // their rows now. The brace spans them, and the captions beside it make
    // room; the window is fitted again to what moved.
    SpanChartPagesBrace();
    // The title and copyright fields hold the texts they propose whole.
    for (QLineEdit* text : {Title, ImageCopyright, ChartCopyright}) {
        const int frame = text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, text);
        const QMargins margins = text->textMargins();
        // The edit's own margin of 2 each side, and the cursor after the last letter.
        const int needs = text->fontMetrics().horizontalAdvance(text->text()) + 2 * frame + margins.left() +
                          margins.right() + 2 * 2 + 2;
        if (text->width() < needs)
            text->resize(needs, text->height());
    }
    // The columns move right of the captions they clear; the window keeps the
    // margin it was fitted with beside them.
    const auto rightOfControls = [this] {
        int right = 0;
        for (const QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isVisibleTo(this))
                right = std::max(right, w->geometry().right() + 1);
        return right;
    };
    const int margin = std::max(width() - rightOfControls(), 0);
    LineUpTitleFields();
    LineUpChartPageFields();
    FoldIntoRoom();
    if (const int grown = rightOfControls() + margin - width(); grown > 0) {
        if (minimumSize() == maximumSize())
            setFixedSize(width() + grown, height());
        else
            resize(width() + grown, height());
    }
    platform::FitFormToText(this);
}

void TDocumentDefinitionForm::LineUpChartPageFields()
{
    // The page list and the chart font lists beside the brace stand in one
    // column, clear of the longest of their captions, with the label box
    // below them.
    QWidget* const fields[] = {PageNumber, ChartFont, ChartFontSize, LabelBackStitchesCheckBox};
    int left = 0;
    for (QWidget* field : fields)
        left = std::max(left, field->x());
    for (const QLabel* caption : pagesCaptions_)
        left = std::max(left, caption->x() + std::max(caption->width(), platform::TextNeeds(caption).width()) +
                                  platform::CaptionGap(caption));
    for (QWidget* field : fields)
        field->move(left, field->y());
    // Each caption stays level with its list, whatever height the desktop's
    // lists take and wherever the fitting moved them.
    const std::array<QWidget*, 3> lists{PageNumber, ChartFont, ChartFontSize};
    for (size_t i = 0; i < lists.size(); ++i)
        pagesCaptions_[i]->move(pagesCaptions_[i]->x(),
                                lists[i]->y() + (lists[i]->height() - pagesCaptions_[i]->height()) / 2);
}

void TDocumentDefinitionForm::FoldIntoRoom()
{
    // The controls stand on the window, or on the page that scrolls inside it
    // where the screen could not show the window whole.
    QWidget* const surface = PageNumber->parentWidget();
    std::vector<QWidget*> controls;
    for (QObject* child : surface->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && !w->isHidden())
            controls.push_back(w);
    const auto extent = [](const auto& widgets) {
        QRect r;
        for (const QWidget* w : widgets)
            r |= w->geometry();
        return r;
    };
    // The room inside the window, less the scroll bar of a page taller than the screen.
    constexpr int Margin = 8;   // as the window is fitted beside its controls
    const QSize room = platform::RoomForWindow(this);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect reach = extent(controls);
    const int width = room.width() - (reach.bottom() + 1 + Margin > room.height() ? bar : 0);
    if (reach.right() + 1 + Margin <= width) {
        FitPageToControls(controls);
        return;
    }
    for (QWidget* w : controls)
        unfolded_.emplace_back(w, w->geometry());

    // Each caption above its list, the label box below them, in one column.
    const std::array<QWidget*, 3> lists{PageNumber, ChartFont, ChartFontSize};
    std::vector<QWidget*> column;
    const int left = pagesCaptions_[0]->x();
    int y = std::min(PageNumber->y(), pagesCaptions_[0]->y());
    for (size_t i = 0; i < lists.size(); ++i) {
        pagesCaptions_[i]->move(left, y);
        lists[i]->move(left, pagesCaptions_[i]->geometry().bottom() + 1 + 2);
        y = lists[i]->geometry().bottom() + 1 + 8;
        column.insert(column.end(), {pagesCaptions_[i], lists[i]});
    }
    LabelBackStitchesCheckBox->move(left, lists.back()->geometry().bottom() + 1 + 4);
    column.push_back(LabelBackStitchesCheckBox);
    const int top = extent(column).top();

    // A tick box wider than its caption takes the width of its caption: the
    // rest, empty, would reach under the column.
    for (QWidget* w : controls)
        if (auto* box = qobject_cast<QCheckBox*>(w); box && box->width() > box->sizeHint().width())
            box->resize(box->sizeHint().width(), box->height());
    // What stood below the column's top and now meets it moves down below
    // it (the column taken whole: nothing stays in a gap between its lists),
    // a row at a time (its controls together), in order down the window; what
    // is left of the column keeps its place.
    std::vector<QWidget*> below;
    const std::array<const QWidget*, 4> joined{ChartPagesBrace, ColourChart, MonochromeChart, BackStitches};
    for (QWidget* w : controls)
        if (std::find(column.begin(), column.end(), w) == column.end() &&
            std::find(joined.begin(), joined.end(), w) == joined.end() && w->y() >= top)
            below.push_back(w);
    std::stable_sort(below.begin(), below.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    std::vector<QRect> placed{extent(column)};
    constexpr int Across = 4, Down = 6;   // kept from what stands beside and above
    for (size_t first = 0; first < below.size();) {
        size_t end = first;
        while (end < below.size() && below[end]->y() <= below[first]->y() + 3)
            ++end;
        int down = 0;
        for (bool met = true; met;) {
            met = false;
            for (size_t i = first; i < end; ++i)
                for (const QRect& other : placed)
                    if (below[i]->geometry().translated(0, down).intersects(other.adjusted(-Across, -Down, Across, Down))) {
                        down = other.bottom() + 1 + Down - below[i]->y();
                        met = true;
                    }
        }
        for (size_t i = first; i < end; ++i) {
            below[i]->move(below[i]->x(), below[i]->y() + down);
            placed.push_back(below[i]->geometry());
        }
        first = end;
    }
    // Still too wide (a larger font yet): the title and copyright captions
    // stand above their fields, the fields at the window's left margin with
    // their font and size lists beside them, the headings over the lists
    // level with the first caption; all below moves down by what they grew.
    if (extent(controls).right() + 1 + Margin > width) {
        const std::array<std::array<QWidget*, 3>, 3> rows{{{Title, TitleFont, TitleSize},
                                                           {ImageCopyright, ImageCopyrightFont, ImageCopyrightSize},
                                                           {ChartCopyright, ChartCopyrightFont, ChartCopyrightSize}}};
        std::vector<QWidget*> block(listHeadings_.begin(), listHeadings_.end());
        block.insert(block.end(), titleCaptions_.begin(), titleCaptions_.end());
        for (const auto& row : rows)
            block.insert(block.end(), row.begin(), row.end());
        const int oldBottom = extent(block).bottom();
        const int fieldLeft = FrontSheet->x();
        const int shift = Title->x() - fieldLeft;
        // (Clear of the front sheet's box above, by the gap kept elsewhere.)
        int y = std::max(std::min(titleCaptions_[0]->y(), listHeadings_[0]->y()),
                         FrontSheet->geometry().bottom() + 1 + Down);
        for (QLabel* heading : listHeadings_)
            heading->move(heading->x() - shift, y);
        for (size_t i = 0; i < rows.size(); ++i) {
            titleCaptions_[i]->move(fieldLeft, y);
            const int top = titleCaptions_[i]->geometry().bottom() + 1 + 2;
            for (QWidget* w : rows[i])
                w->move(w->x() - shift, top);
            y = rows[i][0]->geometry().bottom() + 1 + 6;
        }
        const int grown = extent(block).bottom() - oldBottom;
        for (QWidget* w : controls)
            if (std::find(block.begin(), block.end(), w) == block.end() && w->y() > oldBottom)
                w->move(w->x(), w->y() + grown);
    }
    // A control still reaching past the room (the page size button at the
    // right, at a large font) moves left into it where it meets nothing there.
    for (QWidget* w : controls) {
        const int over = w->geometry().right() + 1 + Margin - width;
        if (over <= 0 || w->x() - over < Margin)
            continue;
        const QRect moved = w->geometry().translated(-over, 0);
        const bool meets = std::any_of(controls.begin(), controls.end(), [&](const QWidget* other) {
            return other != w && moved.intersects(other->geometry().adjusted(-Across, -Down, Across, Down));
        });
        if (!meets)
            w->move(w->x() - over, w->y());
    }
    // A window that holds its controls itself gives up the width they left
    // empty, centred again.
    if (surface != this) {
        FitPageToControls(controls);
    } else if (minimumSize() == maximumSize() && extent(controls).right() + 1 + Margin < this->width()) {
        setFixedSize(extent(controls).right() + 1 + Margin, height());
        platform::WindowPlacement::Of(this).CentreOverOwner();
    }
}

void TDocumentDefinitionForm::FitPageToControls(const std::vector<QWidget*>& controls)
{
    // A page that scrolls holds what the controls reach now, no wider and no
    // lower: it was made for them as they stood before they were lined up
    // (or stacked), and would keep a blank band below the buttons.
    QWidget* const surface = PageNumber->parentWidget();
    auto* scroll = surface != this ? qobject_cast<QScrollArea*>(surface->parentWidget()->parentWidget()) : nullptr;
    if (!scroll)
        return;
    constexpr int Margin = 8;   // as the window is fitted beside its controls
    QRect reach;
    for (const QWidget* w : controls)
        reach |= w->geometry();
    surface->resize(reach.right() + 1 + Margin, reach.bottom() + 1 + Margin);
    // The window, sized to the screen for the page as it was, gives up what
    // the page no longer fills (it keeps its scroll bar down where the page
    // stays taller than the view), centred again. (Counted from the room the
    // view has inside the window: the view itself takes its size only once
    // the window's layout has run.)
    QSize blank = scroll->maximumViewportSize() - surface->size();
    if (blank.height() < 0)
        blank.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize smaller(width() - std::max(blank.width(), 0), height() - std::max(blank.height(), 0));
    if (smaller == size())
        return;
    if (minimumSize() == maximumSize())
        setFixedSize(smaller);
    else
        resize(smaller);
    platform::WindowPlacement::Of(this).CentreOverOwner();
}

void TDocumentDefinitionForm::LineUpTitleFields()
{
    // The title and copyright fields stand in one column, as wide as the
    // widest; the font and size lists beside them follow in columns of their
    // own, clear of the fields.
    const std::array<std::array<QWidget*, 3>, 3> rows{{{Title, TitleFont, TitleSize},
                                                       {ImageCopyright, ImageCopyrightFont, ImageCopyrightSize},
                                                       {ChartCopyright, ChartCopyrightFont, ChartCopyrightSize}}};
    constexpr int Gap = 15;   // the design's gap between a field and its lists
    int left = 0, right = 0, fontLeft = 0, sizeLeft = 0;
    for (const auto& row : rows) {
        left = std::max(left, row[0]->x());
        right = std::max(right, row[0]->geometry().right() + 1);
    }
    // Each caption stands before its field; one too long for the room left
    // of the fields takes the fields right, rather than run past the
    // window's left edge.
    constexpr int Edge = 8;
    int captionsLeft = left;
    for (const QLabel* caption : titleCaptions_)
        captionsLeft = std::min(captionsLeft, left - platform::CaptionGap(caption) -
                                                  std::max(caption->width(), platform::TextNeeds(caption).width()));
    if (captionsLeft < Edge) {
        right += Edge - captionsLeft;
        left += Edge - captionsLeft;
    }
    for (QLabel* caption : titleCaptions_)
        if (caption->geometry().right() + platform::CaptionGap(caption) >= left || caption->x() < Edge)
            caption->move(left - platform::CaptionGap(caption) -
                              std::max(caption->width(), platform::TextNeeds(caption).width()),
                          caption->y());
    // Each column of lists is as wide as its widest list needs for its entries,
    // so that both edges of a column line up.
    int fontWidth = 0, sizeWidth = 0;
    for (const auto& row : rows) {
        fontLeft = std::max({fontLeft, row[1]->x(), right + Gap});
        fontWidth = std::max({fontWidth, row[1]->width(), platform::TextNeeds(row[1]).width()});
        sizeWidth = std::max({sizeWidth, row[2]->width(), platform::TextNeeds(row[2]).width()});
        sizeLeft = std::max(sizeLeft, row[2]->x());
    }
    const int fontRight = fontLeft + fontWidth;
    sizeLeft = std::max(sizeLeft, fontRight + Gap);
    for (const auto& row : rows) {
        row[0]->setGeometry(left, row[0]->y(), right - left, row[0]->height());
        row[1]->setGeometry(fontLeft, row[1]->y(), fontWidth, row[1]->height());
        row[2]->setGeometry(sizeLeft, row[2]->y(), sizeWidth, row[2]->height());
    }
    listHeadings_[0]->move(fontLeft, listHeadings_[0]->y());
    listHeadings_[1]->move(sizeLeft, listHeadings_[1]->y());
}

void TDocumentDefinitionForm::SpanChartPagesBrace()
{
    const QRect rows = ColourChart->geometry() | MonochromeChart->geometry() | BackStitches->geometry();
    const QString brace = ChartPagesBrace->text();
    // The ink of the brace's text grows with the font's size: the size whose
    // ink is as tall as the rows.
    QFont font = ChartPagesBrace->font();
    font.setPixelSize(100);
    const int inkAt100 = std::max(1, QFontMetrics(font).tightBoundingRect(brace).height());
    font.setPixelSize(std::max(8, rows.height() * 100 / inkAt100));
    platform::SetOwnFont(ChartPagesBrace, font);
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(brace);
    // Beside the longest of the three captions (a box may be wider than its text).
    int captionsRight = 0;
    for (const QCheckBox* box : {ColourChart, MonochromeChart, BackStitches})
        captionsRight = std::max(captionsRight, box->x() + std::min(box->width(), box->sizeHint().width()));
    const int left = std::max(176, captionsRight + 4);
    ChartPagesBrace->setGeometry(left, rows.top(), metrics.horizontalAdvance(brace), ink.height());
    const int captionsLeft = left + ChartPagesBrace->width() + 4;
    for (QLabel* caption : pagesCaptions_)
        if (caption->x() < captionsLeft)
            caption->move(captionsLeft, caption->y());
}

void TDocumentDefinitionForm::reject()
{
    done(platform::mrCancel);
}

void TDocumentDefinitionForm::ShowStatus(const QString& text)
{
    StatusLabel->setText(text);
    StatusLabel->adjustSize();
    repaint();
}

void TDocumentDefinitionForm::FillPageList(const QStringList& entries, int selected)
{
    PageNumber->clear();
    PageNumber->addItems(entries);
    PageNumber->setCurrentIndex(selected < PageNumber->count() ? selected : 0);
}

void TDocumentDefinitionForm::ListPagesOf(const pagegrid& grid)
{
    QStringList entries;
    for (const std::string& entry : ::PageListEntries(grid))
        entries << QString::fromStdString(entry);
    QStringList shown;
    for (int i = 0; i < PageNumber->count(); ++i)
        shown << PageNumber->itemText(i);
    FillPageList(entries, entries == shown ? PageNumber->currentIndex() : 0);
}

void TDocumentDefinitionForm::LoadPrintout()
{
    const struct {
        QCheckBox* Box;
        bool Flag;
    } flags[] = {{FrontSheet, Printout.FrontSheet},
                 {IndexPage, Printout.ContentsPage},
                 {ColourChart, Printout.ColourChart},
                 {MonochromeChart, Printout.MonochromeChart},
                 {DetailedKey, Printout.DetailedKey},
                 {BackStitches, Printout.BackStitches},
                 {StitchesPerPage, Printout.StitchInfo},
                 {FabricDetails, Printout.FabricDetails},
                 {ChartPageXRef, Printout.XRefImage},
                 {MonochromeKey, Printout.MonochromeKey},
                 {Mockup, Printout.Mockup},
                 {LabelBackStitchesCheckBox, Printout.LabelBackStitches}};
    for (const auto& f : flags)
        f.Box->setChecked(f.Flag);
    SelectSize(TitleSize, Printout.TitleSize);
    SelectSize(ImageCopyrightSize, Printout.ImageFontSize);
    SelectSize(ChartCopyrightSize, Printout.ChartCopyrightFontSize);
    SelectFont(TitleFont, Printout.TitleFont);
    SelectFont(ImageCopyrightFont, Printout.ImageFont);
    SelectFont(ChartCopyrightFont, Printout.ChartCopyrightFont);
    SelectFont(ChartFont, Printout.ChartFont);
    SelectSize(ChartFontSize, Printout.ChartFontSize);
    // A longer text from a text project is shown whole, and kept whole
    // unless the user shortens it.
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {Title, &Printout.Title}, {ImageCopyright, &Printout.ImageCopyright}, {ChartCopyright, &Printout.ChartCopyright}};
    for (const auto& [box, text] : texts) {
        platform::LimitToStoredField(box, PrintoutTextLength, platform::TextFromStored(*text).toUcs4().size());
        box->setText(platform::TextFromStored(*text));
    }
    FrontSheetClick();
    IndexPageClick();
    marginsHeld_ = MarginProblemOf(Printout).isEmpty();
}

printout TDocumentDefinitionForm::StorePrintout()
{
    Printout.FrontSheet = FrontSheet->isChecked();
    Printout.ContentsPage = IndexPage->isChecked();
    Printout.ColourChart = ColourChart->isChecked();
    Printout.MonochromeChart = MonochromeChart->isChecked();
    Printout.DetailedKey = DetailedKey->isChecked();
    Printout.BackStitches = BackStitches->isChecked();
    Printout.StitchInfo = StitchesPerPage->isChecked();
    Printout.FabricDetails = FabricDetails->isChecked();
    Printout.XRefImage = ChartPageXRef->isChecked();
    Printout.MonochromeKey = MonochromeKey->isChecked();
    Printout.Mockup = Mockup->isChecked();
    Printout.TitleSize = ReadSize(TitleSize, 20);
    Printout.ImageFontSize = ReadSize(ImageCopyrightSize, 12);
    Printout.ChartCopyrightFontSize = ReadSize(ChartCopyrightSize, 12);
    Printout.TitleFont = platform::ToAnsi(TitleFont->currentText());
    Printout.ImageFont = platform::ToAnsi(ImageCopyrightFont->currentText());
    Printout.ChartCopyrightFont = platform::ToAnsi(ChartCopyrightFont->currentText());
    Printout.ChartFont = platform::ToAnsi(ChartFont->currentText());
    Printout.ChartFontSize = ReadSize(ChartFontSize, 8);
    Printout.Title = platform::StoredText(Title->text());
    Printout.ImageCopyright = platform::StoredText(ImageCopyright->text());
    Printout.ChartCopyright = platform::StoredText(ChartCopyright->text());
    Printout.LabelBackStitches = LabelBackStitchesCheckBox->isChecked();
    return Printout;
}

void TDocumentDefinitionForm::FrontSheetClick()
{
    const bool on = FrontSheet->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Title, TitleFont, TitleSize, ImageCopyright, ImageCopyrightFont,
                                                      ImageCopyrightSize, ChartCopyright, ChartCopyrightFont,
                                                      ChartCopyrightSize})
        w->setEnabled(on);
}

void TDocumentDefinitionForm::IndexPageClick()
{
    ChartPageXRef->setEnabled(IndexPage->isChecked());
}

void TDocumentDefinitionForm::PrepareMockupPage(platform::Bitmap&, int) {}

int32_t TDocumentDefinitionForm::CountDetailedKeyPages()
{
    return owner_.CountKeyPages();
}

KeyPageStyle TDocumentDefinitionForm::DetailedKeyStyle()
{
    return {owner_.KeyRowsPerPage(), false};
}

void TDocumentDefinitionForm::BuildPreviewPageTables()
{
    owner_.BuildPageTables();
}

int TDocumentDefinitionForm::CountPreviewPages(const pagegrid& grid, int32_t& keyPages)
{
    const int chartPages = grid.PagesDown * grid.PagesAcross;
    const int perChart = PageNumber->currentIndex() > 0 ? 1 : chartPages;
    int n = 0;
    if (FrontSheet->isChecked())
        ++n;
    if (IndexPage->isChecked())
        ++n;
    if (ColourChart->isChecked())
        n += perChart;
    if (MonochromeChart->isChecked())
        n += perChart;
    if (BackStitches->isChecked() && BackStitches->isEnabled())
        n += perChart;
    keyPages = 0;
    if (DetailedKey->isChecked()) {
        keyPages = CountDetailedKeyPages();
        n += keyPages;
    }
    if (StitchesPerPage->isChecked() || FabricDetails->isChecked())
        BuildPreviewPageTables();
    if (StitchesPerPage->isChecked()) {
        n += owner_.KeyPageCount();
        if (owner_.BlendMode())
            n += owner_.BlendKeyPageCount();
    }
    if (FabricDetails->isChecked())
        ++n;
    if (Mockup->isChecked())
        ++n;
    return n;
}

void TDocumentDefinitionForm::PreviewDocument()
{
    StorePrintout();
    owner_.SetPagePrintout(PagesDefinition ? PagesDefinition(Printout) : Printout);
    ShowStatus("Calculating Number of Pages");
    const pagegrid grid = PreviewGrid();
    int32_t keyPages = 0;
    int pages = 0;
    try {
        // The pages of a large chart and key take a while to count: the
        // count shows its progress and stops on Cancel, the preview then not shown.
        platform::LongWork work("Print Preview", this);
        work.Step("Calculating Number of Pages");
        pages = CountPreviewPages(grid, keyPages);
    } catch (const platform::WorkCancelled&) {
        ShowStatus("");
        owner_.ReleasePageTables();
        return;
    } catch (const std::exception& e) {
        // The page tables too large for the memory left: the preview is not shown, and the box says why.
        ShowStatus("");
        platform::MessageBox(platform::ErrorText(e), windowTitle(), platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    if (pages < 1) {
        ShowStatus("");
        return;
    }
    TPrintPreviewForm preview(this);
    {
        const platform::BusyCursor busy;
        const int ppi = ScreenPixelsPerInch();
        // The page size comes before the cell size: the PDF preview sizes its
        // pages from the paper and only then takes the cell of the printed count.
        const PreviewScale scale = PreviewPageScale(owner_.CellSize(), ppi);
        preview.PageWidth = scale.PageWidth;
        preview.PageHeight = scale.PageHeight;
        preview.LargestOpeningReduction = TPrintPreviewForm::ReadableReduction;
        std::vector<PreviewSection> sections = PreviewSections(grid, keyPages, scale, ppi);
        int64_t count = 0;
        for (const PreviewSection& section : sections)
            count += section.Pages;
        preview.SetPages(int32_t(std::min<int64_t>(count, std::numeric_limits<int32_t>::max())),
                         [sections = std::move(sections)](int32_t page, platform::Bitmap& bitmap) {
                             int64_t index = page;
                             for (const PreviewSection& section : sections) {
                                 if (index < section.Pages) {
                                     // A page is what its drawing needs: where
                                     // the system refuses memory on the way,
                                     // the refusal says so.
                                     platform::NeedingMemory(
                                         platform::PictureBytes(QSize(bitmap.Width(), bitmap.Height())),
                                         [&] { section.Draw(int32_t(index), bitmap); });
                                     return;
                                 }
                                 index -= section.Pages;
                             }
                         });
        preview.CurrentPage = 0;
        preview.ShowPreviewPage();
    }
    ShowStatus("");
    platform::ShowModal(preview);
    owner_.ReleasePageTables();
}

std::vector<TDocumentDefinitionForm::PreviewSection>
TDocumentDefinitionForm::PreviewSections(const pagegrid& grid, int32_t keyPages, const PreviewScale& scale, int ppi)
{
    // Each page is drawn when the preview shows it, with the settings the
    // document draws it with; the owner keeps the printer's cell size and
    // the colour choice between the pages.
    std::vector<PreviewSection> sections;
    const int w = scale.PageWidth;
    const int h = scale.PageHeight;
    struct CellSizeAtScale {
        DocumentOwner& owner;
        int32_t printer;
        CellSizeAtScale(DocumentOwner& o, int32_t size) : owner(o), printer(o.CellSize()) { owner.SetCellSize(size); }
        ~CellSizeAtScale() { owner.SetCellSize(printer); }
    };
    // A run of pages drawn at the preview's cell size.
    auto section = [&](int64_t pages, std::function<void(platform::Canvas&, int32_t)> draw) {
        if (pages > 0)
            sections.push_back(
                {pages, [this, cell = scale.CellSize, draw = std::move(draw)](int32_t i, platform::Bitmap& bitmap) {
                     const CellSizeAtScale atScale(owner_, cell);
                     platform::Canvas canvas(bitmap);
                     draw(canvas, i);
                 }});
    };

    // The front sheet and the contents page are drawn with the printer's cell.
    if (FrontSheet->isChecked())
        sections.push_back({1, [this, w, h](int32_t, platform::Bitmap& bitmap) {
                                platform::Canvas canvas(bitmap);
                                owner_.DrawFrontSheet(canvas, w, h);
                            }});
    if (IndexPage->isChecked())
        sections.push_back(
            {1, [this, w, h, grid, selected = PageNumber->currentIndex()](int32_t, platform::Bitmap& bitmap) {
                 platform::Canvas canvas(bitmap);
                 owner_.DrawContentsPage(canvas, w, h, grid, selected);
             }});

    const int selected = PageNumber->currentIndex();
    // The chart's sheets row by row, or the one selected.
    auto chartPages = [&](bool colour, std::function<void(platform::Canvas&, int, int)> draw) {
        const int across = std::max(1, grid.PagesAcross);
        const int64_t pages = selected > 0 ? 1 : int64_t(std::max(0, grid.PagesDown)) * std::max(0, grid.PagesAcross);
        section(pages, [this, colour, draw = std::move(draw), selected, across](platform::Canvas& c, int32_t i) {
            const int sheet = selected > 0 ? selected - 1 : i;
            const PrintColourGuard tick(owner_, colour);
            draw(c, sheet / across, sheet % across);
        });
    };
    const auto chartSheet = [this, w, h, grid](platform::Canvas& c, int r, int col) {
        owner_.DrawChartSheet(c, w, h, r, col, grid);
    };
    if (ColourChart->isChecked())
        chartPages(true, chartSheet);
    if (MonochromeChart->isChecked())
        chartPages(false, chartSheet);
    if (BackStitches->isChecked() && BackStitches->isEnabled())
        chartPages(true, [this, w, h, grid, label = Printout.LabelBackStitches](platform::Canvas& c, int r, int col) {
            owner_.DrawBackStitchSheet(c, w, h, r, col, grid, label);
        });
    if (DetailedKey->isChecked())
        section(keyPages, [this, w, h, style = DetailedKeyStyle(), gap = scale.RowGap](platform::Canvas& c, int32_t i) {
            owner_.DrawDetailedKey(c, w, h, i, gap, style);
        });
    const double screenPixelsPerMm = ppi / 25.4;
    if (StitchesPerPage->isChecked()) {
        section(owner_.KeyPageCount(), [this, screenPixelsPerMm](platform::Canvas& c, int32_t i) {
            owner_.DrawStitchInfoPage(c, i, screenPixelsPerMm);
        });
        if (owner_.BlendMode())
            section(owner_.BlendKeyPageCount(), [this, screenPixelsPerMm](platform::Canvas& c, int32_t i) {
                owner_.DrawThreadsPerPage(c, i, screenPixelsPerMm);
            });
    }
    if (FabricDetails->isChecked())
        section(1, [this, w, h](platform::Canvas& c, int32_t) { owner_.DrawFabricDetails(c, w, h); });
    if (Mockup->isChecked())
        sections.push_back({1, [this, ppi, cell = scale.CellSize](int32_t, platform::Bitmap& bitmap) {
                                const CellSizeAtScale atScale(owner_, cell);
                                PrepareMockupPage(bitmap, ppi);
                                platform::Canvas canvas(bitmap);
                                owner_.DrawMockupPage(canvas, bitmap.Width(), bitmap.Height(), MockupAsWritten());
                            }});
    return sections;
}

bool TDocumentDefinitionForm::ChartFontChangedFrom(const printout& before) const
{
    return Printout.ChartFont != before.ChartFont || Printout.ChartFontSize != before.ChartFontSize;
}

void TDocumentDefinitionForm::WarnOfPageRoom(const QString& smallPages, const QString& margins,
                                             const QString& marginsButton)
{
    QStringList told;
    if (!smallPages.isEmpty())
        told << smallPages;
    if (!margins.isEmpty())
        told << margins +
                    "\n\nThe pages are laid out with smaller margins until margins that leave that room are set (" +
                    marginsButton + ").";
    if (!told.isEmpty())
        platform::MessageBox(told.join("\n\n"), windowTitle(), platform::MB_OK | platform::MB_ICONWARNING);
}

void TDocumentDefinitionForm::TellOfMarginsOutgrown()
{
    const QString problem = MarginProblemOf(StorePrintout());
    if (marginsHeld_)
        WarnOfPageRoom(QString(), problem, MarginsButtonName());
    marginsHeld_ = problem.isEmpty();
}

void TDocumentDefinitionForm::TellOfMarginsStillTooSmall()
{
    const QString problem = MarginProblemOf(StorePrintout());
    WarnOfPageRoom(QString(), problem, MarginsButtonName());
    marginsHeld_ = problem.isEmpty();
}
