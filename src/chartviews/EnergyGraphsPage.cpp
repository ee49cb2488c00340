/*
 * Builds a page from three rows: a tool bar, one grid cell holding all graph-chart views, and a
 * bar with the graph selection list and the pattern box. Most handlers copy a control's value into
 * the process-wide chart state or pass it to a free function of the same purpose. The views show
 * the models in Charts.Graph, with view c drawing Charts.Graph[c]. The graph-type chooser and the
 * printer are made on first use and kept. Free functions make the duty chart view and print one
 * chart model on a landscape page.
 */
#include "chartviews/EnergyGraphsPage.h"

#include "charts/ChartPainter.h"
#include "charts/EstimationCharts.h"
#include "chartviews/ChartView.h"
#include "chartviews/TGRSEL.h"
#include "core/SharedState.h"
#include "platform/Desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

EnergyGraphsPage::EnergyGraphsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EnergyGraphsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QHBoxLayout;
    BitBtn9 = new QPushButton(QStringLiteral("&Graph Type"), this);
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    BitBtn9->setToolTip(QStringLiteral("Select graph (Area, Bar, etc..)"));
    BitBtn16 = new QPushButton(QStringLiteral("&Reset"), this);
    BitBtn16->setObjectName(QStringLiteral("BitBtn16"));
    BitBtn16->setToolTip(QStringLiteral("Reset graph position"));
    BitBtn16->setAccessibleName(QStringLiteral("Reset graph position"));
    BitBtn17 = new QPushButton(QStringLiteral("&Print Graph"), this);
    BitBtn17->setObjectName(QStringLiteral("BitBtn17"));
    BitBtn17->setToolTip(QStringLiteral("Print Graph"));
    CheckBox1 = new QCheckBox(QStringLiteral("3&D:"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Switch between 2D and 3D view"));
    CheckBox1->setChecked(true);
    CheckBox1->setLayoutDirection(Qt::RightToLeft); // caption left of the box
    Label6A = new QLabel(QStringLiteral("3D View (%):"), this);
    Label6A->setObjectName(QStringLiteral("Label6A"));
    Label6A->setToolTip(QStringLiteral("Change 3D Perspective"));
    Bar3D = new QScrollBar(Qt::Horizontal, this);
    Bar3D->setObjectName(QStringLiteral("Bar3D"));
    Bar3D->setToolTip(QStringLiteral("Change 3D Perspective"));
    Bar3D->setRange(1, 100);
    // The value goes to setGraphsDepth only when it changes later, since the signal is connected
    // after this call.
    Bar3D->setValue(15);
    Bar3D->setMinimumWidth(100);
    // Its label changes with the value: the bar carries a name of its own.
    Bar3D->setFocusPolicy(Qt::StrongFocus);
    Bar3D->setAccessibleName(QStringLiteral("3D view depth, percent"));
    Label60 = new QLabel(QStringLiteral("&Rotation:"), this);
    Label60->setObjectName(QStringLiteral("Label60"));
    Label60->setToolTip(QStringLiteral("Rotate Graph"));
    ScrollBar3 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar3->setObjectName(QStringLiteral("ScrollBar3"));
    ScrollBar3->setToolTip(QStringLiteral("Rotate Graph"));
    // The value reaches rotateGraphs through ScrollBar3Change, which ignores it while the bar is
    // disabled.
    ScrollBar3->setRange(270, 360);
    ScrollBar3->setValue(345);
    ScrollBar3->setMinimumWidth(100);
    ScrollBar3->setFocusPolicy(Qt::StrongFocus);
    ScrollBar3->setAccessibleName(QStringLiteral("Rotation, degrees"));
    // The buddy lets the label's mnemonic move the focus to the scroll bar.
    Label60->setBuddy(ScrollBar3);
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn9, BitBtn16, BitBtn17, CheckBox1,
                                                      Label6A, Bar3D, Label60, ScrollBar3})
        tools->addWidget(w);
    tools->addStretch(1);
    column->addLayout(tools);

    // The six charts share one place; only the chart of the graph type is shown.
    auto* stack = new QGridLayout;
    // All views share cell (0, 0); which one shows is left to ShowGraphOfType and to each view
    // following its model's visible flag.
    for (int c = 0; c < GraphChartCount; ++c) {
        // charts has six slots, so GraphChartCount must not exceed six.
        charts[c] = new ChartView(&Charts.Graph[c], this);
        stack->addWidget(charts[c], 0, 0);
    }
    column->addLayout(stack, 1);

    auto* bottom = new QHBoxLayout;
    SelectLabel = new QLabel(QStringLiteral("Select Energy Graph:"), this);
    SelectLabel->setObjectName(QStringLiteral("SelectLabel"));
    SelectionGraphType = new QComboBox(this);
    SelectionGraphType->setObjectName(QStringLiteral("SelectionGraphType"));
    SelectionGraphType->setToolTip(QStringLiteral("Select Energy Estimation Graph"));
    // The list index becomes Charts.SelectionGraphType in SelectionGraphTypeChange.
    SelectionGraphType->addItems(graphSelectionTexts());
    SelectionGraphType->setEditable(false);
    SelectLabel->setBuddy(SelectionGraphType);
    SelectionGraphType->setAccessibleName(QStringLiteral("Energy graph"));
    BW = new QCheckBox(QStringLiteral("Pattern"), this);
    BW->setObjectName(QStringLiteral("BW"));
    BW->setToolTip(QStringLiteral("Check here to use fill pattern for use with B/W printer"));
    BW->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(SelectLabel);
    bottom->addWidget(SelectionGraphType, 1);
    bottom->addWidget(BW);
    column->addLayout(bottom);

    connect(BitBtn9, &QPushButton::clicked, this, &EnergyGraphsPage::BitBtn9Click);
    connect(BitBtn16, &QPushButton::clicked, this, &EnergyGraphsPage::ResetGraphClick);
    connect(BitBtn17, &QPushButton::clicked, this, &EnergyGraphsPage::PrintGraphClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &EnergyGraphsPage::CheckBox1Click);
    connect(Bar3D, &QScrollBar::valueChanged, this, &EnergyGraphsPage::Bar3DChange);
    connect(ScrollBar3, &QScrollBar::valueChanged, this, &EnergyGraphsPage::ScrollBar3Change);
    connect(BW, &QCheckBox::clicked, this, &EnergyGraphsPage::BWClick);
    // activated fires only on a choice by the user, never on setCurrentIndex, which is why
    // selectFirstGraph sets the chart state itself.
    connect(SelectionGraphType, &QComboBox::activated, this,
            &EnergyGraphsPage::SelectionGraphTypeChange);

    // The views are refreshed after the graph type is applied, so their visibility matches the
    // models from the start.
    ShowGraphOfType();
    for (ChartView* view : charts)
        view->refresh();
}

EnergyGraphsPage::~EnergyGraphsPage() = default;

QPrinter& EnergyGraphsPage::printer() {
    // The printer is kept between prints, so choices made in the print dialog carry over to the
    // next print.
    if (!graphPrinter)
        graphPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *graphPrinter;
}

ChartView* EnergyGraphsPage::chart(int graphType) const {
    // Graph types count from 1: type 1 gives charts[0], and 0 or any type above GraphChartCount
    // gives null.
    return graphType >= 1 && graphType <= GraphChartCount ? charts[graphType - 1] : nullptr;
}

void EnergyGraphsPage::BitBtn9Click() {
    // A chooser set through setChooser wins; otherwise one is made once, with the top-level window
    // as its parent.
    TGRSEL* chooser = GraphSel;
    if (!chooser) {
        if (!ownChooser)
            ownChooser = std::make_unique<TGRSEL>(window());
        chooser = ownChooser.get();
    }
    // exec blocks until the chooser closes; a picture click there writes Shared.GraphType, which
    // ShowGraphOfType then applies.
    chooser->exec();
    ShowGraphOfType();
}

void EnergyGraphsPage::ResetGraphClick() {
    resetGraphsView();
}

void EnergyGraphsPage::PrintGraphClick() {
    const ChartModel* model = graphChart(Shared.GraphType);
    if (!model)
        return; // no chart is shown, so there is nothing to print
    QPrinter& p = printer();
    // Cancelling the dialog ends here without printing.
    if (!platform::desktop().printDialog(&p))
        return;
    if (!printChart(*model, p))
        platform::desktop().message(platform::Icon::Warning,
                                    QStringLiteral("The graph could not be printed."),
                                    platform::Buttons::Ok);
}

void EnergyGraphsPage::CheckBox1Click() {
    setGraphs3D(CheckBox1->isChecked());
    // The scroll bars follow the first graph's enabled flag as setGraphs3D left it, not the box
    // itself.
    const bool on = Charts.Graph[0].view.enabled;
    Bar3D->setEnabled(on);
    ScrollBar3->setEnabled(on);
}

void EnergyGraphsPage::Bar3DChange() {
    setGraphsDepth(Bar3D->value());
    // For a value of 15 the label reads "3D View 15%", replacing its starting caption.
    Label6A->setText(QStringLiteral("3D View %1%").arg(Bar3D->value()));
}

void EnergyGraphsPage::ScrollBar3Change() {
    // A disabled bar may still change value, so rotation is passed on only while 3-D is on.
    if (!ScrollBar3->isEnabled())
        return;
    rotateGraphs(ScrollBar3->value());
}

void EnergyGraphsPage::BWClick() {
    // The flag is stored before ApplyFillPatterns runs.
    Charts.Pattern = BW->isChecked();
    ApplyFillPatterns();
}

void EnergyGraphsPage::SelectionGraphTypeChange() {
    Charts.SelectionGraphType = SelectionGraphType->currentIndex();
    ::SelectionGraphTypeChange();
}

void EnergyGraphsPage::selectFirstGraph() {
    SelectionGraphType->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the chart state is set here by hand.
    Charts.SelectionGraphType = 0;
}

void EnergyGraphsPage::showTimeView() {
    applyShowTimeView();
    // Blocking the signal keeps this setValue from calling Bar3DChange and writing the depth back
    // through setGraphsDepth, so the label is set by hand below.
    const QSignalBlocker block(Bar3D);
    Bar3D->setValue(Charts.Graph[0].view.depth);
    Label6A->setText(QStringLiteral("3D View %1%").arg(Bar3D->value()));
}

ChartView* createDutyChartView(QWidget* parent) {
    auto* view = new ChartView(&Charts.DutyChart, parent);
    // The duty chart stays shown whatever its model's visible flag says.
    view->setFollowVisibility(false);
    return view;
}

bool printChart(const ChartModel& model, QPrinter& printer) {
    // The previous orientation is put back after printing, so a landscape page does not stick on
    // the printer.
    const QPageLayout::Orientation previous = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
    bool ok = false;
    {
        QPainter painter;
        if (painter.begin(&printer)) {
            // The page's printable area less a small margin, the chart at the page's shape,
            // laid out at screen resolution and scaled up, so fonts, lines and hatches keep
            // the proportions they have on screen.
            const QRect page = painter.viewport();
            // At 1200 dpi the scale is 12.5, and a page 12000 device pixels wide becomes an area
            // 960 units wide with a margin of 24. The floor of 1 keeps a printer below 96 dpi from
            // being scaled down.
            const double scale = std::max(1.0, printer.resolution() / 96.0);
            painter.scale(scale, scale);
            // Dividing by the scale makes the area cover the same device pixels once the painter
            // is scaled.
            const QRectF area(page.x() / scale, page.y() / scale, page.width() / scale,
                              page.height() / scale);
            const double margin = area.width() / 40;
            paintChart(painter, model, area.adjusted(margin, margin, -margin, -margin));
            // The result is that of end(), so failing to finish the job also gives false; when
            // begin fails, ok stays false.
            ok = painter.end();
        }
    }
    printer.setPageOrientation(previous);
    return ok;
}
