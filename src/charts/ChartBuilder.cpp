/*
 * Turns calculation results and setup options into ChartModel data for the estimation graphs and
 * the lifetime chart; nothing here paints. buildGraphChart starts from baseGraphChart's five slot
 * series, whose kind follows the graph type 1..6. It puts the origin in front of each series, then
 * fills either each enabled method's annual cost in its slot or a single third-slot series of
 * hours or duty percent. graphPoint and setTitles swap the axes for type 3, the horizontal bars,
 * so that the flow stays on the bars' category axis. buildLifetimeChart builds one line per
 * available, enabled method and appends a grey break-even line last.
 */
#include "charts/ChartBuilder.h"

#include "calc/ControlMethods.h"
#include "core/ApplicationKind.h"
#include "core/PrintableText.h"

#include <algorithm>

namespace {

// Indexed by graphType - 1. Type 3 is HorizBar and type 4 is Point, which matches the graphType ==
// 3 and == 4 checks below.
constexpr SeriesKind GraphKinds[GraphChartCount] = {SeriesKind::Area,     SeriesKind::Line,
                                                    SeriesKind::HorizBar, SeriesKind::Point,
                                                    SeriesKind::Bar,      SeriesKind::FastLine};

const QString FlowAxisTitle = QStringLiteral("Percentage Flow (%)");

// The horizontal bar chart lays the value along the bottom axis and the flow up the left one.
QPointF graphPoint(int graphType, double flow, double value) {
    // For example, flow 40 and cost 1200 give (1200, 40) for type 3 and (40, 1200) for every other
    // type.
    return graphType == 3 ? QPointF(value, flow) : QPointF(flow, value);
}

void setTitles(ChartModel& chart, int graphType, const QString& title, QString valueTitle) {
    chart.title = title;
    // Only the point graph drops the value title's trailing blank, so "Annual Hours " becomes
    // "Annual Hours". The other types keep the blank.
    if (graphType == 4 && valueTitle.endsWith(QLatin1Char(' ')))
        valueTitle.chop(1);
    if (graphType == 3) {
        chart.bottomAxisTitle = valueTitle;
        chart.leftAxisTitle = FlowAxisTitle;
    } else {
        chart.leftAxisTitle = valueTitle;
        chart.bottomAxisTitle = FlowAxisTitle;
    }
}

// The ten flow points from 10 % to 100 %, after the point (0, 0) every series starts with.
template <typename Array>
void addTenPoints(ChartSeries& series, int graphType, const Array& values) {
    // The arrays hold 100 % flow first. Flow 10 * i reads values[10 - i], so 10 % takes values[9]
    // and 100 % takes values[0], and each array needs at least ten elements.
    for (int i = 1; i <= 10; ++i)
        series.points.append(graphPoint(graphType, 10.0 * i, static_cast<double>(values[10 - i])));
}

} // namespace

QColor slotColor(int slot) {
    return QColor::fromRgb(slotRgb(slot));
}

// Slot 0 and anything above 5 fall to a solid fill.
Qt::BrushStyle slotPattern(int slot) {
    switch (slot) {
    case 1:
        return Qt::BDiagPattern;
    case 2:
        return Qt::CrossPattern;
    case 3:
        return Qt::DiagCrossPattern;
    case 4:
        return Qt::FDiagPattern;
    case 5:
        return Qt::HorPattern;
    default:
        return Qt::SolidPattern;
    }
}

QColor acrossLineColor() {
    return QColor(0x80, 0x00, 0x80);
}

ChartModel buildLifetimeChart(const LifetimeResult& lifetime, const SetupOptions& setup) {
    ChartModel chart;
    chart.name = QStringLiteral("LifetimeChart");
    chart.title = QStringLiteral("Cumulative Discounted Cash Flow of the Drive");
    chart.leftAxisTitle = QStringLiteral("Discounted cash flow $");
    chart.bottomAxisTitle = QStringLiteral("Years of service");
    chart.view.enabled = false;
    chart.legendDividers = true;
    // The service life is cut to whole years. The axis runs to at least year 1, so a life of zero
    // or less still gives a range that is not empty.
    const int years = static_cast<int>(lifetime.inputs.ServiceLifeYears);
    chart.bottomFixed = AxisRange{0, static_cast<double>(std::max(1, years))};
    // Percent to fraction, e.g. 8 becomes 0.08.
    const double discountRate = lifetime.inputs.DiscountRatePercent / 100;
    for (const MethodLifetime& figures : lifetime.methods) {
        // Figures with no method stand for no speed control; they are kept whenever they are
        // available, whatever the setup says.
        if (!figures.available || (figures.method && !figures.method->enabled(setup)))
            continue;
        ChartSeries series;
        series.kind = SeriesKind::Line;
        series.penWidth = 2;
        series.name = QStringLiteral("Lifetime%1").arg(QLatin1String(figures.key));
        if (figures.method) {
            series.color = slotColor(figures.method->chartSlot);
            series.title = printableText(figures.method->costText(setup), LineEnds::AsBlanks);
        } else {
            series.color = acrossLineColor();
            series.title = QStringLiteral("No Speed Control");
        }
        const std::vector<double> cumulative =
            cumulativeDiscountedCashFlow(figures.flows, discountRate);
        // Point t is year t, so the line runs from year 0 to the last year the cash flow returns.
        for (std::size_t t = 0; t < cumulative.size(); ++t)
            series.points.append(QPointF(static_cast<double>(t), cumulative[t]));
        chart.series.append(series);
    }
    // Last, so that it lies behind the methods' lines.
    ChartSeries breakEven;
    breakEven.name = QStringLiteral("BreakEven");
    breakEven.kind = SeriesKind::Line;
    breakEven.color = QColor(128, 128, 128);
    breakEven.inLegend = false;
    // bottomFixed was set above, so it can be dereferenced here; the line spans the whole bottom
    // axis.
    breakEven.points = {QPointF(0, 0), QPointF(chart.bottomFixed->max, 0)};
    chart.series.append(breakEven);
    return chart;
}

QStringList graphSelectionTexts() {
    return {QStringLiteral("%Flow versus Cost Estimation Graph"),
            QStringLiteral("%Flow versus Annual Hours Graph"),
            QStringLiteral("%Flow versus %Time Graph")};
}

int graphSelectionIndex(const QString& graph) {
    // For example, " Hours " matches "hours".
    const QString name = graph.trimmed().toLower();
    if (name == QLatin1String("cost"))
        return static_cast<int>(EstimationGraph::Cost);
    if (name == QLatin1String("hours"))
        return static_cast<int>(EstimationGraph::Hours);
    if (name == QLatin1String("time"))
        return static_cast<int>(EstimationGraph::Time);
    return -1;
}

ChartModel baseGraphChart(int graphType) {
    // Out-of-range types are clamped, e.g. 0 becomes 1 and 9 becomes 6, so GraphKinds is never
    // read out of bounds.
    graphType = std::clamp(graphType, 1, GraphChartCount);
    ChartModel chart;
    chart.name = QStringLiteral("Chart%1").arg(graphType);
    chart.background = Qt::white;
    chart.backWall = Qt::white;
    chart.backWallTransparent = true;
    chart.leftWall = QColor(192, 192, 192);
    chart.legendVisible = true;
    chart.legendDividers = true;
    chart.view = ChartView3D{};
    for (int slot = 1; slot <= MethodSlotCount; ++slot) {
        ChartSeries s;
        s.name = QStringLiteral("Series%1").arg(slot);
        s.kind = GraphKinds[graphType - 1];
        s.color = slotColor(slot);
        // Only the fast line gets a 2-pixel pen.
        s.penWidth = s.kind == SeriesKind::FastLine ? 2 : 1;
        chart.series.append(s);
    }
    return chart;
}

QString graphTitle(EstimationGraph graph, int app) {
    const bool fan = app == FanApplication;
    switch (graph) {
    case EstimationGraph::Cost:
        return fan ? QStringLiteral("Annual Operating Cost / Fan Application")
                   : QStringLiteral("Annual Operating Cost / Pumping Application");
    case EstimationGraph::Hours:
        return fan ? QStringLiteral("Annual Hours of operation per percentage Flow Graph for Fans")
                   : QStringLiteral(
                         "Annual Hours of operation per percentage Flow Graph for Pumps");
    case EstimationGraph::Time:
        // Time leaves the switch and takes the final return, which also serves any other value.
        break;
    }
    return fan ? QStringLiteral("Percentage Time per percentage Flow Graph for Fans")
               : QStringLiteral("Percentage Time per percentage Flow Graph for Pumps");
}

ChartModel buildGraphChart(EstimationGraph graph, int graphType, const ChartView3D& view,
                           bool pattern, const CalcResults& results, const SetupOptions& setup,
                           int app) {
    // Clamped again because setTitles and graphPoint test the clamped type 3 and 4 directly.
    graphType = std::clamp(graphType, 1, GraphChartCount);
    ChartModel chart = baseGraphChart(graphType);
    chart.view = view;
    const bool fan = app == FanApplication;
    const ApplicationMethods& application = fan ? fanMethods() : pumpMethods();
    for (int slot = 1; slot <= MethodSlotCount; ++slot) {
        ChartSeries& series = chart.series[slot - 1];
        // Every slot starts at (0, 0), active or not; swapping the axes changes nothing there.
        series.points.append(graphPoint(graphType, 0, 0));
        series.fill = pattern ? slotPattern(slot) : Qt::SolidPattern;
    }

    if (graph == EstimationGraph::Cost) {
        setTitles(chart, graphType, graphTitle(graph, app), QStringLiteral("Operating cost $ "));
        // A slot without a method of this application (the pump's third) stays in the
        // legend, inactive and without a title.
        for (int slot = 1; slot <= MethodSlotCount; ++slot) {
            ChartSeries& series = chart.series[slot - 1];
            const ControlMethod* method = application.inSlot(slot);
            // A slot is inactive when the application has no method in it or the setup disables
            // that method; it then keeps only the origin.
            series.active = method && method->enabled(setup);
            if (!series.active)
                continue;
            // A custom method's name is typed in the setup: what no typeface draws goes.
            series.title = printableText(method->title(setup), LineEnds::AsBlanks);
            // The member pointer picks this method's ten-value cost array out of the results.
            addTenPoints(series, graphType, results.*method->annualCost);
        }
        return chart;
    }

    // The hours and time graphs have one series, in the third slot, out of the legend.
    ChartSeries& series = chart.series[2];
    // Only the third slot stays active. An inactive series is neither drawn nor put in the legend,
    // so the other four vanish.
    for (int slot = 1; slot <= MethodSlotCount; ++slot)
        chart.series[slot - 1].active = slot == 3;
    series.inLegend = false;
    if (graph == EstimationGraph::Hours) {
        setTitles(chart, graphType, graphTitle(graph, app), QStringLiteral("Annual Hours "));
        addTenPoints(series, graphType, results.*application.hours);
    } else {
        setTitles(chart, graphType, graphTitle(graph, app), QStringLiteral("Percentage Time (%) "));
        addTenPoints(series, graphType, results.*application.dutyPercent);
    }
    return chart;
}
