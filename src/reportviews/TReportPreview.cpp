/*
 * Shows a built report in a modal window: each page is a PageView lying on a grey desk inside a
 * scroll area, with the pages stacked one below another and centred. TReportPreview holds the zoom
 * (a fixed percent, or a fitting mode whose percent follows the viewport), the current page and
 * the find results. layoutPages sizes the desk and places the pages from the percent. applyZoom,
 * goToPage and scrollToHit move the scroll bars with `scrolling` set, so that scrolled does not
 * take their moves for the user's. The constructor sets an empty report so that at least one page
 * exists before any action; showReportPreview then sets the real report and runs the dialog.
 */
#include "reportviews/TReportPreview.h"

#include "platform/Desktop.h"
#include "reports/ReportRenderer.h"
#include "reportviews/ReportPrinting.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace reportpreview {

constexpr int Gap = 16;   // pixels of desk around and between the pages
constexpr int Shadow = 3; // the pages' shadow, down and to the right
// A page larger than this (device pixels) is painted live instead of from its picture.
constexpr qint64 CachePixelLimit = qint64{16} * 1024 * 1024;
// These are the fixed percentages the list offers and zoomStep moves between, smallest first;
// zoomStep's searches rely on this order.
constexpr int ZoomSteps[] = {25, 50, 75, 100, 150, 200, 300};
// The fitting modes use negative item data, so they cannot be mistaken for a percent.
constexpr int PageWidthZoom = -1;
constexpr int WholePageZoom = -2;

// One page of the report at the zoom of the preview: a picture of the page painted by the
// report's renderer at the widget's size (painted again when the size changes), and the mark
// of the text found last.
class PageView : public QWidget {
public:
    // The view keeps a reference to the document, not a copy. The dialog passes its own `doc`,
    // which setReport overwrites in place, so the views see a new report without being rebuilt.
    PageView(const ReportDocument& document, int page, QWidget* parent)
        : QWidget(parent), report(document), number(page) {
        setObjectName(QStringLiteral("PreviewPage%1").arg(page));
        // Every paint covers the whole exposed area, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    int pageNumber() const { return number; }

    // The place of a rectangle of the paper (millimetres) on the widget.
    QRectF toPixels(const QRectF& mm) const {
        // Pixels per millimetre are worked out separately for each axis, from the widget's current
        // size.
        const double sx = width() / ReportPaperWidthMm;
        const double sy = height() / ReportPaperHeightMm;
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    }

    void setHighlight(const QRectF& mm) {
        // An unchanged mark causes no repaint.
        if (mm == highlightMm)
            return;
        highlightMm = mm;
        update();
    }
    QRectF highlight() const { return highlightMm; }

    // The report changed: the picture is painted anew.
    void forgetPicture() {
        // A null picture matches no non-empty size, so the next paint renders the page again.
        picture = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const double ratio = devicePixelRatioF();
        // This is the size in device pixels: an 800 × 1000 widget at ratio 1.5 gives 1200 × 1500.
        const QSize device = (QSizeF(size()) * ratio).toSize();
        // Up to the limit the page is rendered once into a picture and drawn from it; larger pages
        // are painted live on each paint.
        if (qint64(device.width()) * device.height() <= CachePixelLimit) {
            // The page is rendered again only when the size changes (after a zoom or a change of
            // the screen's ratio) or after forgetPicture.
            if (picture.size() != device) {
                picture = QImage(device, QImage::Format_RGB32);
                picture.fill(Qt::white);
                QPainter pagePainter(&picture);
                // The page is rendered in device pixels so the picture is sharp; the ratio set
                // afterwards makes drawImage place it at the widget's logical size.
                paintReportPage(pagePainter, report, number, QRectF(QPointF(0, 0), QSizeF(device)));
                pagePainter.end();
                picture.setDevicePixelRatio(ratio);
            }
            painter.drawImage(QPointF(0, 0), picture);
        } else {
            // The large picture is dropped. Only the exposed rectangle is cleared and painted,
            // with the page drawn at the widget's logical size.
            picture = QImage();
            painter.fillRect(event->rect(), Qt::white);
            painter.setClipRect(event->rect());
            paintReportPage(painter, report, number, QRectF(rect()));
            painter.setClipping(false);
        }
        if (!highlightMm.isEmpty()) {
            // The mark reaches 2 pixels beyond the text's sides and 1 beyond its top and bottom,
            // so the found text does not touch its edge.
            const QRectF mark = toPixels(highlightMm).adjusted(-2, -1, 2, 1);
            // Without antialiasing the frame stays a crisp line.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(mark, QColor(255, 214, 0, 110));
            painter.setPen(QColor(230, 170, 0));
            painter.drawRect(mark);
        }
    }

private:
    const ReportDocument& report;
    int number;
    QImage picture;
    QRectF highlightMm;
};

// The grey desk the pages lie on, with their shadows.
class PagesView : public QWidget {
public:
    explicit PagesView(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("PreviewPages"));
        setAutoFillBackground(true);
        QPalette desk = palette();
        desk.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(desk);
    }

protected:
    // The pages paint themselves, so the desk draws only what lies outside them: a shadow offset
    // by Shadow pixels, whose part under the opaque page stays hidden, and a border one pixel
    // outside each page.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const QObject* child : children()) {
            // Only page views among the desk's children count, and hidden ones get no shadow.
            const auto* page = dynamic_cast<const PageView*>(child);
            if (!page || page->isHidden())
                continue;
            const QRect paper = page->geometry();
            painter.fillRect(paper.translated(Shadow, Shadow), QColor(40, 40, 40, 110));
            painter.setPen(QColor(96, 96, 96));
            painter.drawRect(paper.adjusted(-1, -1, 0, 0));
        }
    }
};

// The scroll area of the desk: Ctrl+wheel zooms, and a change of the viewport's size is
// reported so that the pages can be laid out again.
class ScrollView : public QScrollArea {
public:
    explicit ScrollView(QWidget* parent) : QScrollArea(parent) {}

    std::function<void(int steps)> ctrlWheel;
    std::function<void()> viewportResized;

protected:
    // Without Ctrl, the wheel scrolls as usual.
    void wheelEvent(QWheelEvent* event) override {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            QScrollArea::wheelEvent(event);
            return;
        }
        // Angles are summed and spent in whole notches of 120, so fine wheels zoom once per notch.
        // Three events of 40 give 0, 0, then 1 step; an event of -130 gives -1 step and keeps -10.
        wheelAngle += event->angleDelta().y();
        const int steps = wheelAngle / 120;
        wheelAngle -= steps * 120;
        if (steps != 0 && ctrlWheel)
            ctrlWheel(steps);
        // Accepted, so the scroll area does not also scroll.
        event->accept();
    }
    bool viewportEvent(QEvent* event) override {
        // The base class handles the resize first, so the viewport already has its new size when
        // the pages are laid out.
        const bool handled = QScrollArea::viewportEvent(event);
        if (event->type() == QEvent::Resize && viewportResized)
            viewportResized();
        return handled;
    }

private:
    int wheelAngle = 0;
};

namespace {

// The small arrows of the page buttons: a triangle pointing up or down, with a bar for the
// first and last page.
QIcon arrowIcon(bool up, bool bar, const QColor& color) {
    // Drawn on a 32 × 32 pixmap at ratio 2, so the shapes are given in 16-unit coordinates and
    // stay sharp on fine screens.
    constexpr int Size = 16;
    constexpr int Ratio = 2;
    QPixmap pixmap(Size * Ratio, Size * Ratio);
    pixmap.setDevicePixelRatio(Ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Pointing up, the tip is at y 4 and the base at 11; pointing down, the tip is at 12 and the
    // base at 5.
    const double tip = up ? 4 : 12;
    const double base = up ? 11 : 5;
    QPainterPath triangle;
    triangle.moveTo(8, tip);
    triangle.lineTo(13, base);
    triangle.lineTo(3, base);
    triangle.closeSubpath();
    painter.drawPath(triangle);
    // The bar sits above the upward triangle or below the downward one.
    if (bar)
        painter.drawRect(QRectF(3, up ? 1.5 : 13, 10, 1.5));
    painter.end();
    return QIcon(pixmap);
}

QAction* addButton(QToolBar* bar, const QString& text, const QString& name, const QString& tip) {
    QAction* action = bar->addAction(text);
    action->setToolTip(tip);
    // The name goes on the tool button the bar made for the action, so the button can be found by
    // object name.
    bar->widgetForAction(action)->setObjectName(name);
    return action;
}

} // namespace

} // namespace reportpreview

using namespace reportpreview;

TReportPreview::TReportPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TReportPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    // The dialog is modal: it runs with exec and the rest of the program waits for it.
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildToolBar();
    column->addWidget(toolBar);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("PreviewSplitter"));
    splitter->setChildrenCollapsible(false);
    outline = new QTreeWidget(splitter);
    outline->setObjectName(QStringLiteral("PreviewOutlineTree"));
    outline->setAccessibleName(QStringLiteral("Report outline"));
    outline->setHeaderHidden(true);
    outline->setRootIsDecorated(false);
    outline->setColumnCount(1);
    // The outline stays hidden until the Outline button is checked.
    outline->hide();

    scroll = new ScrollView(splitter);
    scroll->setObjectName(QStringLiteral("PreviewScroll"));
    scroll->setAccessibleName(QStringLiteral("Report pages"));
    // Not resizable, because layoutPages sets the desk's size from the zoom.
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    // The viewport gets the desk's grey as well, so no other colour shows beside the desk.
    scroll->viewport()->setAutoFillBackground(true);
    QPalette deskColor = scroll->viewport()->palette();
    deskColor.setColor(QPalette::Window, QColor(128, 128, 128));
    scroll->viewport()->setPalette(deskColor);
    desk = new PagesView;
    scroll->setWidget(desk);
    splitter->addWidget(outline);
    splitter->addWidget(scroll);
    // Extra width goes to the pages, not to the outline.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    column->addWidget(splitter, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("PreviewStatus"));
    status->setSizeGripEnabled(true);
    findStatus = new QLabel(status);
    findStatus->setTextFormat(Qt::PlainText); // the searched text is shown as typed
    findStatus->setObjectName(QStringLiteral("PreviewFindStatus"));
    pageStatus = new QLabel(status);
    pageStatus->setObjectName(QStringLiteral("PreviewPageStatus"));
    status->addWidget(findStatus, 1);
    status->addPermanentWidget(pageStatus);
    column->addWidget(status);

    // The scroll view reports Ctrl+wheel steps and viewport resizes through these callbacks.
    scroll->ctrlWheel = [this](int steps) { zoomStep(steps); };
    scroll->viewportResized = [this] { viewportResized(); };
    // Each scroll bar move updates the current page; the dialog's own moves are screened out by
    // `scrolling`.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TReportPreview::scrolled);
    connect(outline, &QTreeWidget::itemClicked, this, &TReportPreview::outlineClicked);
    // Activation is handled as well, so Enter on an item goes to its page just as a click does.
    connect(outline, &QTreeWidget::itemActivated, this, &TReportPreview::outlineClicked);

    // The platform's find key puts the cursor in the find box with its text selected, ready to be
    // typed over.
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        findText->setFocus(Qt::ShortcutFocusReason);
        findText->selectAll();
    });

    // An empty report gives one blank page, so pages and page 1 exist before the real report is
    // set.
    setReport(ReportDocument());
    scroll->setFocus();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::buildToolBar() {
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    // The buttons show text only; the page arrows are switched to icons further down.
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->setFloatable(false);
    toolBar->setMovable(false);

    printAction = addButton(toolBar, QStringLiteral("Print"), QStringLiteral("PreviewPrint"),
                            QStringLiteral("Print the report (Ctrl+P)"));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, &TReportPreview::print);
    toolBar->addSeparator();

    zoomBox = new QComboBox(toolBar);
    zoomBox->setObjectName(QStringLiteral("PreviewZoom"));
    zoomBox->setToolTip(QStringLiteral("Zoom"));
    for (int step : ZoomSteps)
        zoomBox->addItem(QStringLiteral("%1 %").arg(step), step);
    zoomBox->addItem(QStringLiteral("Page width"), PageWidthZoom);
    zoomBox->addItem(QStringLiteral("Whole page"), WholePageZoom);
    // Tab passes over the zoom list, which takes focus only on a click.
    zoomBox->setFocusPolicy(Qt::ClickFocus);
    zoomBox->setAccessibleName(QStringLiteral("Zoom"));
    // Screen readers name a list by its label.
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom:"), toolBar);
    zoomLabel->setObjectName(QStringLiteral("PreviewZoomLabel"));
    zoomLabel->setBuddy(zoomBox);
    toolBar->addWidget(zoomLabel);
    toolBar->addWidget(zoomBox);
    // activated is sent only for the user's choice, so the dialog's own setCurrentIndex calls
    // never come back here.
    connect(zoomBox, &QComboBox::activated, this, &TReportPreview::zoomChosen);
    zoomOutAction = addButton(toolBar, QStringLiteral("Zoom Out"), QStringLiteral("PreviewZoomOut"),
                              QStringLiteral("Zoom out (-)"));
    // A text-only button shows the icon text, so this button reads "−".
    zoomOutAction->setIconText(QStringLiteral("\u2212"));
    // Both the plain minus key and the platform's zoom-out key work.
    zoomOutAction->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut});
    connect(zoomOutAction, &QAction::triggered, this, &TReportPreview::zoomOut);
    zoomInAction = addButton(toolBar, QStringLiteral("Zoom In"), QStringLiteral("PreviewZoomIn"),
                             QStringLiteral("Zoom in (+)"));
    zoomInAction->setIconText(QStringLiteral("+"));
    zoomInAction->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence::ZoomIn});
    connect(zoomInAction, &QAction::triggered, this, &TReportPreview::zoomIn);
    toolBar->addSeparator();

    findText = new QLineEdit(toolBar);
    findText->setObjectName(QStringLiteral("PreviewFindText"));
    findText->setPlaceholderText(QStringLiteral("Find"));
    findText->setAccessibleName(QStringLiteral("Text to find"));
    findText->setToolTip(QStringLiteral("Text to find (Ctrl+F)"));
    findText->setClearButtonEnabled(true);
    findText->setFixedWidth(160);
    toolBar->addWidget(findText);
    // Enter in the find box finds the next place, as the Find Next button does.
    connect(findText, &QLineEdit::returnPressed, this, &TReportPreview::findNext);
    findNextAction =
        addButton(toolBar, QStringLiteral("Find Next"), QStringLiteral("PreviewFindNext"),
                  QStringLiteral("Find the next place of the text (Enter)"));
    connect(findNextAction, &QAction::triggered, this, &TReportPreview::findNext);
    toolBar->addSeparator();

    outlineAction = addButton(toolBar, QStringLiteral("Outline"), QStringLiteral("PreviewOutline"),
                              QStringLiteral("Show or hide the list of pages"));
    outlineAction->setCheckable(true);
    // Checking the button shows the outline; unchecking it hides the outline.
    connect(outlineAction, &QAction::toggled, this, &TReportPreview::showOutline);
    toolBar->addSeparator();

    // The arrows take the colour of button text, so they follow the palette.
    const QColor arrows = palette().color(QPalette::ButtonText);
    firstAction = addButton(toolBar, QStringLiteral("First Page"), QStringLiteral("PreviewFirst"),
                            QStringLiteral("First page (Ctrl+Home)"));
    firstAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    priorAction =
        addButton(toolBar, QStringLiteral("Previous Page"), QStringLiteral("PreviewPrior"),
                  QStringLiteral("Previous page (Page Up)"));
    priorAction->setShortcut(QKeySequence(Qt::Key_PageUp));
    firstAction->setIcon(arrowIcon(true, true, arrows));
    priorAction->setIcon(arrowIcon(true, false, arrows));
    pageBox = new QSpinBox(toolBar);
    pageBox->setObjectName(QStringLiteral("PreviewPage"));
    pageBox->setToolTip(QStringLiteral("Page"));
    pageBox->setAccessibleName(QStringLiteral("Page shown"));
    // This range is provisional; makePages sets it again for each report.
    pageBox->setRange(1, doc.pageCount);
    pageBox->setAlignment(Qt::AlignRight);
    toolBar->addWidget(pageBox);
    pageCountLabel = new QLabel(QStringLiteral("of %1").arg(doc.pageCount), toolBar);
    pageCountLabel->setObjectName(QStringLiteral("PreviewPageCount"));
    pageCountLabel->setContentsMargins(6, 0, 6, 0);
    toolBar->addWidget(pageCountLabel);
    nextAction = addButton(toolBar, QStringLiteral("Next Page"), QStringLiteral("PreviewNext"),
                           QStringLiteral("Next page (Page Down)"));
    nextAction->setShortcut(QKeySequence(Qt::Key_PageDown));
    lastAction = addButton(toolBar, QStringLiteral("Last Page"), QStringLiteral("PreviewLast"),
                           QStringLiteral("Last page (Ctrl+End)"));
    lastAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    nextAction->setIcon(arrowIcon(false, false, arrows));
    lastAction->setIcon(arrowIcon(false, true, arrows));
    // The arrows show only their icons, which the toolbar's text-only style would otherwise hide.
    for (QAction* arrow : {firstAction, priorAction, nextAction, lastAction})
        static_cast<QToolButton*>(toolBar->widgetForAction(arrow))
            ->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(firstAction, &QAction::triggered, this, [this] { goToPage(1); });
    // goToPage clamps, so Previous on page 1 and Next on the last page leave the page where it is.
    connect(priorAction, &QAction::triggered, this, [this] { goToPage(page - 1); });
    connect(nextAction, &QAction::triggered, this, [this] { goToPage(page + 1); });
    connect(lastAction, &QAction::triggered, this, [this] { goToPage(doc.pageCount); });
    // A page number entered by the user scrolls to that page; values set in code are blocked from
    // coming here.
    connect(pageBox, &QSpinBox::valueChanged, this, &TReportPreview::goToPage);
    toolBar->addSeparator();

    closeAction = addButton(toolBar, QStringLiteral("Close"), QStringLiteral("PreviewClose"),
                            QStringLiteral("Close the preview (Esc)"));
    // Reject closes the dialog, just as Esc does.
    connect(closeAction, &QAction::triggered, this, &TReportPreview::reject);
}

void TReportPreview::makePages() {
    // The views are kept when the page count is the same: they read the reassigned `doc` through
    // their reference, so only their pictures need forgetting.
    if (pages.size() == doc.pageCount)
        return;
    // Views and outline items are rebuilt together, so outline row n−1 stands for page n.
    qDeleteAll(pages);
    pages.clear();
    outline->clear();
    for (int number = 1; number <= doc.pageCount; ++number) {
        pages.append(new PageView(doc, number, desk));
        pages.last()->show();
        auto* item = new QTreeWidgetItem(outline, {QStringLiteral("Page %1").arg(number)});
        // The page number is stored on the item for outlineClicked.
        item->setData(0, Qt::UserRole, number);
    }
    {
        // Blocked so that the range change, which can move the value, does not jump to a page
        // before layout.
        const QSignalBlocker block(pageBox);
        pageBox->setRange(1, doc.pageCount);
    }
    pageCountLabel->setText(QStringLiteral("of %1").arg(doc.pageCount));
}

void TReportPreview::setReport(const ReportDocument& report) {
    doc = report;
    // At least one page, so pages[0] exists for goToPage, applyZoom and showPageState.
    doc.pageCount = std::max(1, doc.pageCount);
    makePages();
    for (PageView* view : pages) {
        // Views kept by makePages still hold the old report's picture and mark.
        view->forgetPicture();
        view->setHighlight({});
    }
    // Clearing the searched text makes the next findNext search the new report from scratch.
    searchedText.clear();
    hits.clear();
    hitIndex = -1;
    findStatus->clear();
    zoomMode = ZoomMode::Percent;
    percent = 100;
    {
        const QSignalBlocker block(zoomBox);
        // A new report opens at 100 %, and the list shows it without calling zoomChosen.
        zoomBox->setCurrentIndex(zoomBox->findData(100));
    }
    // Laid out before goToPage, which scrolls to the page's new position.
    layoutPages();
    goToPage(1);
}

int TReportPreview::zoomPercent() const {
    return qRound(percent);
}

double TReportPreview::fitPercent(ZoomMode mode) const {
    // Room for the vertical scroll bar is always kept: the pages never fit one below the
    // other, so it shows in both fitting modes.
    const QSize room = scroll->maximumViewportSize();
    // The vertical scroll bar's width is held back from the room.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    // Paper size in logical pixels at 100 %: millimetres are turned into inches (25.4 to the inch)
    // and multiplied by the screen's dots per inch.
    const double paperWidth = ReportPaperWidthMm / 25.4 * logicalDpiX();
    const double paperHeight = ReportPaperHeightMm / 25.4 * logicalDpiY();
    // For example, 900 pixels of room, a 17-pixel bar and two gaps of 16 leave 851; a paper 816
    // pixels wide then fits at about 104 %.
    double fit = (room.width() - bar - 2 * Gap) / paperWidth * 100;
    // Whole page also keeps the page's height within the room, taking the smaller of the two
    // percentages.
    if (mode == ZoomMode::WholePage)
        fit = std::min(fit, (room.height() - 2 * Gap) / paperHeight * 100);
    // The result is held between 5 % and 800 % for a tiny or huge window.
    return std::clamp(fit, 5.0, 800.0);
}

void TReportPreview::layoutPages() {
    // Resizing the desk can show or hide scroll bars, which resizes the viewport and calls back
    // here through viewportResized. At most three levels run, and then the outer one's result
    // stands.
    if (layoutDepth > 2)
        return; // the scroll bars came and went; the outer layout settles it
    ++layoutDepth;
    // Set during layout, because moving and resizing the desk moves the scroll bars, and that must
    // not change the current page.
    const bool wasScrolling = scrolling;
    scrolling = true;
    if (zoomMode != ZoomMode::Percent)
        percent = fitPercent(zoomMode);
    // Page size at the zoom: a paper of 816 × 1056 pixels at 100 % becomes 408 × 528 at 50 %.
    const QSize paper(qRound(ReportPaperWidthMm / 25.4 * logicalDpiX() * percent / 100),
                      qRound(ReportPaperHeightMm / 25.4 * logicalDpiY() * percent / 100));
    const QSize view = scroll->viewport()->size();
    const int contentWidth = paper.width() + 2 * Gap;
    // There is a gap above each page and one below the last.
    const int contentHeight = int(pages.size()) * (paper.height() + Gap) + Gap;
    // The desk is at least as large as the viewport, so it fills the viewport and the pages centre
    // in it.
    desk->resize(std::max(view.width(), contentWidth), std::max(view.height(), contentHeight));
    // The pages are centred horizontally on the desk.
    const int x = (desk->width() - paper.width()) / 2;
    for (qsizetype i = 0; i < pages.size(); ++i)
        pages[i]->setGeometry(QRect(QPoint(x, Gap + i * (paper.height() + Gap)), paper));
    desk->update();
    scrolling = wasScrolling;
    --layoutDepth;
}

void TReportPreview::applyZoom(ZoomMode mode, double value) {
    // The place at the top of the view stays there: the same page, the same part of it.
    QScrollBar* vertical = scroll->verticalScrollBar();
    QScrollBar* horizontal = scroll->horizontalScrollBar();
    // The current page anchors the view. With its top at 1000 and height 1000, a view top at 1300
    // is 0.3 down the page; after a zoom that puts the page at 2000 with height 2000, the view top
    // goes to 2600.
    const PageView* anchor = pages[page - 1];
    // How far down the page the view's top is (none when it shows the page's top or the desk
    // above it).
    const double down = std::max(0.0, double(vertical->value() - anchor->y()) / anchor->height());
    // The viewport's centre is taken as a share of the desk's width and kept across the zoom.
    const double across = (horizontal->value() + scroll->viewport()->width() / 2.0) / desk->width();

    // Fitting modes leave `percent` to layoutPages, which works it out from the viewport.
    zoomMode = mode;
    if (mode == ZoomMode::Percent)
        percent = value;
    {
        const QSignalBlocker block(zoomBox);
        const int zoom = mode == ZoomMode::PageWidth   ? PageWidthZoom
                         : mode == ZoomMode::WholePage ? WholePageZoom
                                                       : qRound(value);
        zoomBox->setCurrentIndex(zoomBox->findData(zoom));
    }
    // Laid out first, so the anchor page's new position and height are known.
    layoutPages();

    const bool wasScrolling = scrolling;
    scrolling = true;
    // At the page's top, the view shows the strip of desk above the page, as goToPage does.
    vertical->setValue(down > 0 ? anchor->y() + qRound(down * anchor->height())
                                : anchor->y() - Gap);
    horizontal->setValue(qRound(across * desk->width() - scroll->viewport()->width() / 2.0));
    scrolling = wasScrolling;
}

void TReportPreview::zoomChosen(int index) {
    const int zoom = zoomBox->itemData(index).toInt();
    if (zoom == PageWidthZoom)
        applyZoom(ZoomMode::PageWidth, 0);
    else if (zoom == WholePageZoom)
        applyZoom(ZoomMode::WholePage, 0);
    else
        applyZoom(ZoomMode::Percent, zoom);
}

void TReportPreview::zoomStep(int steps) {
    double value = percent;
    for (; steps > 0; --steps) {
        // Finds the next step above the zoom. The half-point tolerance moves past a step the zoom
        // nearly equals: 100.3 % goes to 150 %, not 100 %.
        const auto larger = std::find_if(std::begin(ZoomSteps), std::end(ZoomSteps),
                                         [&](int step) { return step > value + 0.5; });
        // Beyond the largest or smallest step, the zoom stays where it is.
        if (larger == std::end(ZoomSteps))
            break;
        value = *larger;
    }
    for (; steps < 0; ++steps) {
        // Zooming out mirrors this: a fitted 104 % goes to 100 %, and 100.3 % goes to 75 %.
        const auto smaller = std::find_if(std::rbegin(ZoomSteps), std::rend(ZoomSteps),
                                          [&](int step) { return step < value - 0.5; });
        if (smaller == std::rend(ZoomSteps))
            break;
        value = *smaller;
    }
    // The zoom is applied when the value moved, or to leave a fitting mode even when no step was
    // taken.
    if (value != percent || zoomMode != ZoomMode::Percent)
        applyZoom(ZoomMode::Percent, value);
}

void TReportPreview::zoomIn() {
    zoomStep(1);
}

void TReportPreview::zoomOut() {
    zoomStep(-1);
}

void TReportPreview::viewportResized() {
    // Inside a layout, or at a fixed percent, the pages are only placed again. A fitting mode
    // works out its percent anew through applyZoom, which also keeps the view's place.
    if (layoutDepth > 0 || zoomMode == ZoomMode::Percent) {
        layoutPages();
        return;
    }
    applyZoom(zoomMode, percent); // the fitting zoom follows the window
}

void TReportPreview::scrolled() {
    if (scrolling)
        return;
    // The page that fills most of the view is the current one.
    const int top = scroll->verticalScrollBar()->value();
    // The view's vertical span, in desk coordinates.
    const int bottom = top + scroll->viewport()->height();
    int best = page;
    int bestShown = -1;
    for (const PageView* view : pages) {
        // Counts the rows of each page inside the view. geometry().bottom() is the last row, so +1
        // makes it exclusive, and pages out of view come out negative. A view of 0–700 and a page
        // at 16–1071 show 684 rows of it.
        const int shown =
            std::min(bottom, view->geometry().bottom() + 1) - std::max(top, view->y());
        // Only a strictly larger count wins, so on a tie the earlier page is kept.
        if (shown > bestShown) {
            bestShown = shown;
            best = view->pageNumber();
        }
    }
    if (best != page)
        setPage(best);
}

void TReportPreview::goToPage(int number) {
    // Clamped to the pages there are, so 0 becomes 1.
    number = std::clamp(number, 1, int(pages.size()));
    const bool wasScrolling = scrolling;
    scrolling = true;
    // The view goes to the top of the page less the gap, so the desk strip above the page shows.
    scroll->verticalScrollBar()->setValue(pages[number - 1]->y() - Gap);
    scrolling = wasScrolling;
    setPage(number);
}

void TReportPreview::setPage(int number) {
    // Records the page and updates the controls; nothing scrolls.
    page = number;
    showPageState();
}

void TReportPreview::showPageState() {
    {
        // Blocked so that setting the box does not call goToPage and scroll.
        const QSignalBlocker block(pageBox);
        pageBox->setValue(page);
    }
    {
        const QSignalBlocker block(outline);
        // Outline row page−1 is page `page`, as makePages built it; blocking keeps the outline's
        // own signals quiet.
        outline->setCurrentItem(outline->topLevelItem(page - 1));
    }
    // Buttons that would not move to another page are greyed out.
    firstAction->setEnabled(page > 1);
    priorAction->setEnabled(page > 1);
    nextAction->setEnabled(page < pages.size());
    lastAction->setEnabled(page < pages.size());
    pageStatus->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size()));
}

void TReportPreview::showOutline(bool on) {
    if (!on) {
        // The width is kept so the outline comes back at the same size.
        outlineWidth = outline->width();
        outline->hide();
        return;
    }
    outline->show();
    const int total = splitter->width() - splitter->handleWidth();
    // The rest of the splitter, less its handle, goes to the pages.
    splitter->setSizes({outlineWidth, std::max(0, total - outlineWidth)});
}

void TReportPreview::outlineClicked(QTreeWidgetItem* item) {
    if (item)
        goToPage(item->data(0, Qt::UserRole).toInt());
}

void TReportPreview::setHighlight(int pageNumber, const QRectF& rectMm) {
    // At most one page carries the mark; page 0 matches none and clears every mark.
    for (PageView* view : pages)
        view->setHighlight(view->pageNumber() == pageNumber ? rectMm : QRectF());
}

void TReportPreview::scrollToHit(const Hit& hit) {
    const PageView* view = pages[hit.page - 1];
    // The mark in desk coordinates: its place on the page plus the page's place on the desk.
    const QRectF mark = view->toPixels(hit.rectMm).translated(view->pos());
    const QSize room = scroll->viewport()->size();
    const bool wasScrolling = scrolling;
    scrolling = true;
    // Scrolls just enough to show the mark's centre with half the mark plus a gap around it. Each
    // margin is capped at half the viewport, so a large mark cannot ask for more room than there
    // is.
    scroll->ensureVisible(qRound(mark.center().x()), qRound(mark.center().y()),
                          std::min(qRound(mark.width() / 2) + Gap, room.width() / 2),
                          std::min(qRound(mark.height() / 2) + Gap, room.height() / 2));
    scrolling = wasScrolling;
}

void TReportPreview::findNext() {
    const QString text = findText->text();
    // For a blank text or spaces only, every mark is removed and the user is asked for a text.
    if (text.trimmed().isEmpty()) {
        setHighlight(0, {});
        findStatus->setText(QStringLiteral("Type the text to find."));
        return;
    }
    // A changed text is searched afresh over all pages; the same text again goes on to its next
    // place.
    if (text != searchedText) {
        searchedText = text;
        hitIndex = -1;
        hits.clear();
        for (int number = 1; number <= doc.pageCount; ++number) {
            QList<Hit> onPage;
            // Only text objects are searched, matching anywhere in the text and ignoring case.
            for (const ReportObject* object : doc.pageObjects(number))
                if (object->kind == ReportObjectKind::Text &&
                    object->text.contains(text, Qt::CaseInsensitive))
                    onPage.append({number, object->rectMm});
            // Within a page the places go top to bottom, then left to right, and stable_sort keeps
            // the page's object order for places at the same spot. Pages follow one another in
            // order.
            std::stable_sort(onPage.begin(), onPage.end(), [](const Hit& a, const Hit& b) {
                if (a.rectMm.top() != b.rectMm.top())
                    return a.rectMm.top() < b.rectMm.top();
                return a.rectMm.left() < b.rectMm.left();
            });
            hits << onPage;
        }
    }
    // The status shows the text exactly as typed, since the label shows plain text.
    if (hits.isEmpty()) {
        setHighlight(0, {});
        findStatus->setText(QStringLiteral("\"%1\" was not found.").arg(text));
        return;
    }
    bool wrapped = false;
    if (hitIndex < 0) {
        // A new text is looked for from the page shown on.
        const auto from = std::find_if(hits.cbegin(), hits.cend(),
                                       [&](const Hit& hit) { return hit.page >= page; });
        // A first search starts at the first place on the shown page or after it; if there is
        // none, it starts over from the top. With places on pages 1, 3, 3 and 5 and page 4 shown,
        // the search gives the place on page 5; with page 6 shown, it gives page 1, reported as
        // continued from the top.
        wrapped = from == hits.cend();
        hitIndex = wrapped ? 0 : int(from - hits.cbegin());
    } else {
        // Later searches take the next place, going round to the first after the last.
        ++hitIndex;
        wrapped = hitIndex >= hits.size();
        if (wrapped)
            hitIndex = 0;
    }
    const Hit hit = hits[hitIndex];
    setHighlight(hit.page, hit.rectMm);
    scrollToHit(hit);
    // setPage is used, not goToPage, because scrollToHit has already placed the view and going to
    // the page's top would undo that.
    setPage(hit.page);
    // One arg() for all: a "%1" typed into the find box stays as typed.
    findStatus->setText(QStringLiteral("Found \"%1\" on page %2 (match %3 of %4%5).")
                            .arg(text, QString::number(hit.page), QString::number(hitIndex + 1),
                                 QString::number(hits.size()),
                                 wrapped ? QStringLiteral(", continued from the top") : QString()));
}

void TReportPreview::print() {
    // Prints the report the preview holds, through the same dialog and printing steps as
    // PrintReport.
    printReportDocument(doc);
}

void showReportPreview(const ReportDocument& report, QWidget* parent) {
    // The dialog lives on the stack; exec returns when the window closes, and the dialog ends with
    // the function.
    TReportPreview preview(parent);
    preview.setReport(report);
    preview.exec();
}
