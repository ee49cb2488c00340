/*
 * Builds the energy report as a list of named objects laid out in millimetres, then fills them
 * from a snapshot of the program's state. energyReportTemplate uses TemplateBuilder to place every
 * object of the two pages, or three with the lifetime page, and stamps each with its page.
 * currentReportInputs copies the shared state, setup, results and lifetime figures into a
 * ReportInputs. buildEnergyReport hands each template object to EnergyReportBeforePrint. That
 * function recognises objects only by name, so every name the template gives must match a branch,
 * a copied label or a lifetime cell, or the object keeps its template text.
 */
#include "reports/EnergyReport.h"

#include "analysis/LifetimeAnalysis.h"
#include "analysis/LifetimeTable.h"
#include "calc/ControlMethods.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartPicture.h"
#include "core/ApplicationKind.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "reports/CompanyLogo.h"
#include "setup/SetupOptions.h"

#include <QHash>
#include <QPainter>
#include <QPoint>
#include <QSvgRenderer>

// Resources of a static library must be registered by name, outside any namespace.
static void initReportArt() {
    // Called from titleBanner's initialiser, so the resource is registered before the banner's
    // resource path is opened.
    Q_INIT_RESOURCE(reportart);
}

namespace {

// Band objects are measured from the top-left corner of the page's title band, which starts
// 5 mm below the top margin; the two header pictures from the printable area's corner.
constexpr double BandLeftMm = ReportMarginMm;
// A band top of 57 therefore lands 62 mm below the top margin.
constexpr double BandTopMm = ReportMarginMm + 5.0;
constexpr double RowMm = 5.0;

const QColor Silver(0xc0, 0xc0, 0xc0);

const QString Disclaimer =
    QStringLiteral("This Energy Estimation is based on available data, QVN Inc. assumes no "
                   "responsibility for the accuracy of the supplied data on this report.");

// The title banner: the maker's mark above the product title, 432 x 95 pixels, kept as a
// vector picture so that it prints sharp. It is drawn once per thread: a picture is read as it
// plays, so threads that paint reports at the same time each play their own.
QPicture titleBanner() {
    // The lambda runs once per thread, on that thread's first call; later calls return the same
    // recording.
    thread_local const QPicture banner = [] {
        initReportArt();
        QSvgRenderer svg(QStringLiteral(":/reports/banner.svg"));
        QPicture picture;
        QPainter painter(&picture);
        svg.render(&painter, QRectF(0, 0, 432, 95));
        painter.end();
        // Set explicitly so the picture reports the full 432 x 95 box rather than a box computed
        // from what the SVG happened to draw.
        picture.setBoundingRect(QRect(0, 0, 432, 95));
        return picture;
    }();
    return banner;
}

// Appends report objects for one page at a time: each object takes the current `page` and is
// offset by the band's corner. The returned references point into report.objects, whose append may
// reallocate, so each caller sets its fields before the next object is added.
class TemplateBuilder {
public:
    explicit TemplateBuilder(ReportDocument& document) : report(document) {}

    // The caller sets this before adding a page's objects; footer also prints it as the page
    // number.
    int page = 1;

    ReportObject& text(const QString& name, double left, double top, double width,
                       const QString& text, double height = RowMm) {
        ReportObject& object = add(name, ReportObjectKind::Text, left, top, width, height);
        object.text = text;
        return object;
    }
    ReportObject& bold(const QString& name, double left, double top, double width,
                       const QString& text) {
        ReportObject& object = this->text(name, left, top, width, text);
        object.bold = true;
        return object;
    }
    ReportObject& heading(const QString& name, double left, double top, double width,
                          const QString& text) {
        ReportObject& object = bold(name, left, top, width, text);
        object.underline = true;
        return object;
    }
    ReportObject& right(const QString& name, double left, double top, double width,
                        const QString& text) {
        ReportObject& object = this->text(name, left, top, width, text);
        object.align = ReportAlign::Right;
        return object;
    }
    ReportObject& frame(const QString& name, double left, double top, double width, double height) {
        ReportObject& object = add(name, ReportObjectKind::Rectangle, left, top, width, height);
        object.frame = Silver;
        return object;
    }
    ReportObject& whiteArea(const QString& name, double left, double top, double width,
                            double height) {
        ReportObject& object = add(name, ReportObjectKind::Rectangle, left, top, width, height);
        object.fill = Qt::white;
        return object;
    }
    ReportObject& picture(const QString& name, double left, double top, double width,
                          double height) {
        return add(name, ReportObjectKind::Picture, left, top, width, height);
    }
    // Measured from the printable area instead of the band.
    ReportObject& headerPicture(const QString& name, double left, double top, double width,
                                double height) {
        // Placed in the band first, then moved: left 3 and top 1 put the picture at (margin + 3,
        // margin + 1) mm.
        ReportObject& object = picture(name, 0, 0, width, height);
        object.rectMm.moveTopLeft(QPointF(ReportMarginMm + left, ReportMarginMm + top));
        return object;
    }

    // "Page:", "n of 2" (of 3 with the lifetime page), the product title and the disclaimer at the
    // foot of a page.
    void footer(const QString& pageLabel, const QString& pageNumber, const QString& title,
                const QString& disclaimer) {
        right(pageLabel, 153, 228, 19.1, QStringLiteral("Page:"));
        // Built now from `page` and report.pageCount, so pageCount must be set before the first
        // footer, as energyReportTemplate does.
        text(pageNumber, 172.8, 228, 22,
             QStringLiteral("%1 of %2").arg(page).arg(report.pageCount));
        ReportObject& product = bold(title, 0.4, 236, 195, QStringLiteral("Product Title"));
        product.align = ReportAlign::Center;
        // The disclaimer is a 4 mm high, 8 point, centred block that may wrap.
        ReportObject& note = text(disclaimer, 0.4, 243, 195, Disclaimer, 4);
        note.pointSize = 8;
        note.align = ReportAlign::Center;
        note.multiLine = true;
    }

private:
    ReportObject& add(const QString& name, ReportObjectKind kind, double left, double top,
                      double width, double height) {
        ReportObject object;
        object.name = name;
        object.kind = kind;
        object.page = page;
        // For example, left 11 and top 57 give a rectangle whose corner is at (margin + 11, margin
        // + 62) mm.
        object.rectMm = QRectF(BandLeftMm + left, BandTopMm + top, width, height);
        report.objects.append(object);
        return report.objects.last();
    }

    ReportDocument& report;
};

// The rows of the two tables and the payback box: the template texts of the method names.
const char* const CostNames[] = {"No Speed Control:",      nullptr,
                                 "Outlet Damper Control:", "Inlet Vane Control:",
                                 "Custom Control 1:",      "Custom Control 2:"};
// The payback box uses shorter names and has no row for the drive, so it has five entries where
// CostNames has six.
const char* const PaybackNames[] = {
    "No Speed Control:", "Outlet Damper:", "Inlet Vane:", "Custom Control 1:", "Custom Control 2:"};

// The lifetime page's table: each column's object names (LIFE_KWH1 ..), its left edge and
// width in the band. The first column names the method.
struct LifetimeTableColumn {
    const char* name;
    double left;
    double width;
};
// The columns follow on without gaps: 2 + 44 = 46, 46 + 22 = 68, and so on up to 170 + 25 = 195
// mm.
constexpr LifetimeTableColumn LifetimeTable[1 + LifetimeColumnCount] = {
    {"METHOD", 2, 44}, {"KWH", 46, 22},  {"KWHSAVED", 68, 22}, {"CO2", 90, 20},
    {"NET", 110, 24},  {"NPV", 134, 22}, {"IRR", 156, 14},     {"PAYBACK", 170, 25},
};
// No speed control, the drive and at most four other methods (the fan's).
constexpr int LifetimeTableRows = 6;
// Just below the column headings, which start at 48 mm and are 9 mm high.
constexpr double LifetimeTableTopMm = 58;

const QString LifetimeNote = QStringLiteral(
    "The drive against each control method over its service life: the yearly savings grow "
    "with the energy price, the incentive counts as on page 1, and every year is discounted "
    "to today. With static head the drive's power falls less than with the cube of the flow. "
    "The pump or fan efficiency is taken as constant; the drive's losses are those of its "
    "efficiency in the program setup.");

// The lifetime page's object of a table cell: column 0 the method, 1 .. the figures; rows
// from 1.
QString lifetimeCellName(int column, int row) {
    // For example, column 2 and row 3 give "LIFE_KWHSAVED3".
    return QStringLiteral("LIFE_%1%2").arg(QLatin1String(LifetimeTable[column].name)).arg(row);
}

// The results page label whose caption and visibility a report object copies.
QString copiedLabel(const QString& name) {
    // Built once. Each compared method n has its name copied into both tables (COMPARE_SYSTEM_0n
    // and ...S) and its saving copied into ...CS. The cost cells are numbered by their table row:
    // row 1 is the drive (VAL2), so COMPARE_SYSTEM_02C copies VAL3.
    static const QHash<QString, QString> labels = [] {
        QHash<QString, QString> map;
        for (int n = 1; n <= 5; ++n) {
            const QString system = QStringLiteral("COMPARE_SYSTEM_0%1").arg(n);
            map.insert(system, QStringLiteral("CONTROL%1").arg(n));
            map.insert(system + QLatin1Char('S'), QStringLiteral("CONTROL%1").arg(n));
            map.insert(system + QStringLiteral("CS"), QStringLiteral("VALUE%1").arg(n));
            map.insert(QStringLiteral("PAYBACK_SYSTEM_0%1").arg(n),
                       QStringLiteral("PAYBACK%1").arg(n));
            map.insert(QStringLiteral("SYSTEM_0%1_PAYBACK").arg(n),
                       QStringLiteral("PAYBACKVALUE%1").arg(n));
        }
        map.insert(QStringLiteral("COMPARE_SYSTEM_01C"), QStringLiteral("VAL1"));
        map.insert(QStringLiteral("VFD_ENERGY_COST"), QStringLiteral("VAL2"));
        map.insert(QStringLiteral("COMPARE_SYSTEM_02C"), QStringLiteral("VAL3"));
        map.insert(QStringLiteral("COMPARE_SYSTEM_03C"), QStringLiteral("VAL4"));
        map.insert(QStringLiteral("COMPARE_SYSTEM_04C"), QStringLiteral("VALCUSTOM1"));
        map.insert(QStringLiteral("COMPARE_SYSTEM_05C"), QStringLiteral("VALCUSTOM2"));
        return map;
    }();
    // Empty for any name not in the table, which EnergyReportBeforePrint reads as "not copied".
    return labels.value(name);
}

// The hours of the operating profile as a plain product (no 8736 -> 8760 rule here).
double profileHours(const CalcResults& results) {
    // The first factor is turned into a double, so the whole product is computed in floating
    // point; for example 16 h × 5 days × 50 weeks gives 4000.
    return static_cast<double>(results.HoursPerDay) * results.DaysPerWeek * results.WeeksPerYear;
}

// The lifetime page's objects that the filling sets: the inputs, the table's cells and the chart.
void fillLifetimeObject(ReportObject& object, const ReportInputs& inputs) {
    // Maps every cell name of every row and column to its (column, row), so a name can be matched
    // without parsing it.
    static const QHash<QString, QPoint> cells = [] {
        QHash<QString, QPoint> map; // name -> (column, row)
        for (int row = 1; row <= LifetimeTableRows; ++row)
            for (int column = 0; column <= LifetimeColumnCount; ++column)
                map.insert(lifetimeCellName(column, row), QPoint(column, row));
        return map;
    }();
    const QString& name = object.name;
    if (const auto cell = cells.constFind(name); cell != cells.cend()) {
        const int row = cell->y();
        // Rows beyond the figures given are hidden and blanked: with four methods, rows 5 and 6
        // disappear.
        object.visible = row <= inputs.lifetimeRows.size();
        if (!object.visible) {
            object.text.clear();
            return;
        }
        const LifetimeRow& figures = inputs.lifetimeRows.at(row - 1);
        // Column 0 shows the method; column c shows figures.cells[c - 1].
        object.text = cell->x() == 0 ? figures.method
                                     : figures.cells[static_cast<std::size_t>(cell->x() - 1)];
    } else if (name.startsWith(QLatin1String("LIFE_INPUT"))) {
        // "LIFE_INPUT" is 10 characters long, so "LIFE_INPUT3" gives index 2. A missing or
        // non-numeric tail converts to 0, becomes -1 and is skipped. Other LIFE_ names, such as
        // the labels, headings and note, fall through unchanged.
        const int input = name.mid(10).toInt() - 1;
        if (input >= 0 && input < AnalysisInputCount)
            object.text = lifetimeInputText(inputs.analysis, input).value;
    } else if (name == QLatin1String("LIFE_PICTURE")) {
        // Drawn at the shape of its frame, one unit to a point, as the graphs of page 2.
        ChartModel chart = inputs.lifetimeChart;
        // A copy of the chart model is resized, so the chart in inputs stays as it was.
        chart.size = reportPictureSize(object.rectMm.size());
        object.vector =
            recordChartPicture(chart, NumberMarks{inputs.ThousandsMark, inputs.CurrencySymbol});
        object.altText = chart.title;
    }
}

// Setup texts keep their lines apart with CR LF; the report breaks lines at LF.
QString reportLines(const QString& stored) {
    // CR LF pairs are replaced first; replacing lone CRs first would turn each CR LF into two line
    // breaks.
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// Lays out every object, page by page, with placeholder texts; the filling replaces them later.
// pageCount is set before any footer reads it.
ReportDocument energyReportTemplate(bool lifetimePage) {
    ReportDocument report;
    report.pageCount = lifetimePage ? 3 : 2;
    TemplateBuilder t(report);

    // Page 1: the header pictures, then the band.
    t.headerPicture(QStringLiteral("COMPANY_LOGO_FIELD"), 3.0, 1.0, CompanyLogoWidthMm,
                    CompanyLogoHeightMm)
        .altText = QStringLiteral("Company logo");
    ReportObject& banner =
        t.headerPicture(QStringLiteral("COMPANY_LOGO_FIELD2"), 80.0, 2.0, 114.3, 25.1);
    // The banner keeps its recorded size and gets its picture now; the other pictures are filled
    // later.
    banner.scaling = PictureScaling::Unscaled;
    banner.vector = titleBanner();

    ReportObject& company =
        t.text(QStringLiteral("COMPANY_INFO_FIELD"), 3, 23, 66, QStringLiteral("Company Info"), 29);
    company.multiLine = true;
    t.bold(QStringLiteral("TO_Field"), 1, 57, 9, QStringLiteral("To:"));
    t.frame(QStringLiteral("SHAPE2"), 10, 56, 72, 30);
    t.text(QStringLiteral("CUSTOMER_INFO_FIELD"), 11, 57, 70, QString(), 28).multiLine = true;
    t.bold(QStringLiteral("PREPARED_BY_FIELD"), 91, 57, 26, QStringLiteral("Prepared by:"));
    t.frame(QStringLiteral("PREPARED_BY_SHAPE"), 117, 56, 72, 30);
    t.text(QStringLiteral("PREPBY_INFO_FIELD"), 118, 57, 70, QString(), 28).multiLine = true;
    ReportObject& application =
        t.bold(QStringLiteral("APPLICATION_TYPE"), 2, 88, 37, QStringLiteral("Application"));
    application.pointSize = 12;
    // Starting at 2 mm with a width of 37 mm, the label may grow to 39 + 51 = 90 mm, just short of
    // "Project Name:" at 91 mm.
    application.growMm = 51; // up to "Project Name:"
    t.bold(QStringLiteral("Memo14"), 91, 88, 26, QStringLiteral("Project Name:")).align =
        ReportAlign::Right;
    t.bold(QStringLiteral("PROJECT_NO_FIELD"), 117, 88, 78, QStringLiteral("Filename"));
    // Covers the band from 95 mm down to 242 mm, ending just above the disclaimer at 243 mm.
    t.whiteArea(QStringLiteral("Shape5"), 0, 95, 196, 147);

    t.bold(QStringLiteral("Memo3"), 2, 96, 59, QStringLiteral("Total Annual Hours of Operation: "));
    t.text(QStringLiteral("HOURS_OF_OPERATION"), 61, 96, 40, QStringLiteral("8736 Hours"));
    t.heading(QStringLiteral("Memo2"), 2, 102, 80, QStringLiteral("Operation / Motor / VFD Data"));

    // Operation, motor and drive data.
    const char* const dataLabels[] = {
        "Cost per kWh:",     "Motor Horse Power:",       "Motor Efficiency:",
        "Drive Efficiency:", "Power Company Incentive:", "QVN DRV742 Drive Cost:"};
    const char* const dataFields[] = {"KWHR_FIELD",   "MTRHP_FIELD",     "MTREFF_FIELD",
                                      "VFDEFF_FIELD", "INCENTIVE_FIELD", "VFDCOST_FIELD"};
    // The six data rows are 6 mm apart, from 109 to 139 mm.
    for (int row = 0; row < 6; ++row) {
        const double top = 109 + 6 * row;
        t.text(QStringLiteral("DATA_LABEL%1").arg(row + 1), 2, top, 51,
               QString::fromLatin1(dataLabels[row]));
        t.right(QString::fromLatin1(dataFields[row]), 54, top, 24, QStringLiteral("0"));
    }

    // The duty table, 100 % flow first, read after the data beside it.
    t.heading(QStringLiteral("Memo16"), 108, 96, 40, QStringLiteral("Duty Cycle"));
    t.heading(QStringLiteral("Memo1"), 108, 103, 14, QStringLiteral("% Flow")).align =
        ReportAlign::Right;
    t.heading(QStringLiteral("Memo4"), 128, 103, 21, QStringLiteral("Time (Hrs)")).align =
        ReportAlign::Right;
    t.heading(QStringLiteral("Memo5"), 156, 103, 16, QStringLiteral("Time (%)")).align =
        ReportAlign::Right;
    // The TIMEH_/TIMEP_ names carry the flow percent. EnergyReportBeforePrint turns it back into a
    // point as (100 − flow) / 10, so it expects flows in steps of ten downward from 100.
    for (int point = 0; point < FlowPointCount; ++point) {
        const double top = 110 + RowMm * point;
        const int flow = flowPercent(point);
        t.right(QStringLiteral("Memo%1").arg(17 + point), 111, top, 11,
                QStringLiteral("%1%").arg(flow));
        // The amounts grow to the left up to the column before them.
        ReportObject& hours =
            t.right(QStringLiteral("TIMEH_%1").arg(flow), 138, top, 11, QStringLiteral("0 Hrs"));
        // The hours cell is right-aligned at 138 mm and may grow left to 123 mm, just past the "%
        // Flow" column, which ends at 122 mm. The share cell below grows from 160 mm to 150 mm,
        // past the hours column, which ends at 149 mm.
        hours.growMm = 15;
        ReportObject& share =
            t.right(QStringLiteral("TIMEP_%1").arg(flow), 160, top, 11, QStringLiteral("0 %"));
        share.growMm = 10;
    }

    // Annual energy cost per control method.
    t.heading(QStringLiteral("Memo6"), 2, 148, 100,
              QStringLiteral("Annual Energy Cost per Control Method"));
    for (int row = 0; row < 6; ++row) {
        const double top = 156 + RowMm * row;
        // Row 1 is the drive's own cost, with its own names; its CostNames entry is null for that
        // reason.
        if (row == 1) {
            t.text(QStringLiteral("Memo15"), 2, top, 51, QStringLiteral("QVN DRV742 Drive:"));
            t.right(QStringLiteral("VFD_ENERGY_COST"), 54, top, 24, QStringLiteral("$ 0,000"));
            continue;
        }
        // Row 0 and rows 2 to 5 become methods 1 and 2 to 5, so COMPARE_SYSTEM_02 sits on row 2.
        const int n = row == 0 ? 1 : row;
        const QString name = QStringLiteral("COMPARE_SYSTEM_0%1").arg(n);
        t.text(name, 2, top, 51, QString::fromLatin1(CostNames[row]));
        t.right(name + QLatin1Char('C'), 54, top, 24, QStringLiteral("$ 0,000"));
    }

    // Annual energy savings per control method.
    t.heading(QStringLiteral("Memo28"), 2, 191, 100,
              QStringLiteral("Annual Energy Savings per Control Method"));
    for (int n = 1; n <= 5; ++n) {
        const double top = 199 + RowMm * (n - 1);
        const QString name = QStringLiteral("COMPARE_SYSTEM_0%1").arg(n);
        // Method 1 takes CostNames[0]; methods 2 to 5 take CostNames[n], skipping the null entry
        // of the drive.
        t.text(name + QLatin1Char('S'), 2, top, 51, QString::fromLatin1(CostNames[n == 1 ? 0 : n]));
        t.right(name + QStringLiteral("CS"), 55, top, 24, QStringLiteral("$ 0,000"));
    }

    // The payback box.
    t.frame(QStringLiteral("Shape1"), 105, 179, 84, 38);
    t.heading(QStringLiteral("Memo7"), 109, 180, 78,
              QStringLiteral("Payback Period QVN DRV742 Drive Versus:"));
    for (int n = 1; n <= 5; ++n) {
        const double top = 189 + RowMm * (n - 1);
        t.text(QStringLiteral("PAYBACK_SYSTEM_0%1").arg(n), 109, top, 51,
               QString::fromLatin1(PaybackNames[n - 1]));
        t.right(QStringLiteral("SYSTEM_0%1_PAYBACK").arg(n), 161, top, 24,
                QStringLiteral("0.000 Years"));
    }
    t.text(QStringLiteral("Memo34"), 107, 218, 80, QStringLiteral("Includes Company Incentive"))
        .pointSize = 8;
    t.footer(QStringLiteral("Memo31"), QStringLiteral("Memo29"),
             QStringLiteral("PRINT_TITLE_FIELD"), QStringLiteral("Memo27"));

    // Page 2: the three graphs.
    t.page = 2;
    t.whiteArea(QStringLiteral("Shape3"), 0, 1, 196, 241);
    // The three graphs start 5, 77 and 148 mm down the band.
    const double pictureTops[] = {5, 77, 148};
    for (int n = 1; n <= 3; ++n)
        t.picture(QStringLiteral("ENERGY_PICTURE%1").arg(n), 3, pictureTops[n - 1],
                  ReportGraphWidthMm, ReportGraphHeightMm);
    t.footer(QStringLiteral("Memo33"), QStringLiteral("Memo32"),
             QStringLiteral("PRINT_TITLE_FIELD2"), QStringLiteral("Memo35"));
    // pageCount is already 2, so the footers of this report read "of 2".
    if (!lifetimePage)
        return report;

    // Page 3: the lifetime inputs, the figures of each method and their chart.
    t.page = 3;
    t.whiteArea(QStringLiteral("Shape6"), 0, 1, 196, 241);
    t.heading(QStringLiteral("LIFE_HEADING"), 2, 4, 120,
              QStringLiteral("Lifetime Value and Emissions"));
    // The labels come from default inputs, so they are fixed template texts; the values are filled
    // through LIFE_INPUTn.
    for (int input = 0; input < AnalysisInputCount; ++input) {
        const double top = 11 + RowMm * input;
        t.text(QStringLiteral("LIFE_LABEL%1").arg(input + 1), 2, top, 46,
               lifetimeInputText(AnalysisInputs(), input).label);
        t.text(QStringLiteral("LIFE_INPUT%1").arg(input + 1), 48, top, 52, QStringLiteral("0"));
    }
    // The note spans 105–194 mm across and 10–37 mm down, beside the input rows.
    ReportObject& note = t.text(QStringLiteral("LIFE_NOTE"), 105, 10, 89, LifetimeNote, 27);
    note.pointSize = 8;
    note.multiLine = true;
    t.heading(QStringLiteral("LIFE_TABLE_HEADING"), 2, 41, 120,
              QStringLiteral("Lifetime Figures per Control Method"));
    for (int c = 0; c <= LifetimeColumnCount; ++c) {
        const LifetimeTableColumn& column = LifetimeTable[c];
        ReportObject& heading = t.text(
            QStringLiteral("LIFE_HEAD_%1").arg(QLatin1String(column.name)), column.left, 48,
            column.width, c == 0 ? lifetimeMethodColumnTitle() : lifetimeColumnTitle(c - 1), 9);
        heading.pointSize = 8;
        heading.bold = true;
        heading.multiLine = true;
        if (c > 0)
            heading.align = ReportAlign::Right;
    }
    // Every cell is created whether or not it will be used; fillLifetimeObject hides the rows
    // without figures.
    for (int row = 1; row <= LifetimeTableRows; ++row) {
        const double top = LifetimeTableTopMm + RowMm * (row - 1);
        for (int c = 0; c <= LifetimeColumnCount; ++c) {
            ReportObject& cell = t.text(lifetimeCellName(c, row), LifetimeTable[c].left, top,
                                        LifetimeTable[c].width, QStringLiteral("0"));
            cell.pointSize = 9;
            if (c > 0)
                cell.align = ReportAlign::Right;
        }
    }
    // The chart begins 94 mm down, below the table's last row, which ends at 58 + 6 × 5 = 88 mm.
    t.picture(QStringLiteral("LIFE_PICTURE"), 3, 94, LifetimeChartWidthMm, LifetimeChartHeightMm);
    t.footer(QStringLiteral("Memo36"), QStringLiteral("Memo37"),
             QStringLiteral("PRINT_TITLE_FIELD3"), QStringLiteral("Memo38"));
    return report;
}

QImage companyLogoImage(const QString& fileName) {
    auto dots = [](double mm) {
        // The cast truncates, so the pixel box never exceeds the frame; a 10 mm side at 300 dots
        // per inch gives 118.1, cut to 118.
        return static_cast<int>(mm / 25.4 * CompanyLogoDotsPerInch); // at most, never more
    };
    return readLogo(fileName, QSize(dots(CompanyLogoWidthMm), dots(CompanyLogoHeightMm)));
}

// Takes one snapshot of the globals so that filling the report reads no shared state. Lifetime
// rows and the chart are computed only when the lifetime page is on and the application is
// estimated; otherwise they stay empty, and every table row is hidden. Graphs are not set here, so
// the graph pictures come from the temporary folder.
ReportInputs currentReportInputs() {
    ReportInputs inputs;
    inputs.AppType = Shared.AppType;
    inputs.CurrencySymbol = Shared.CurrencySymbol;
    inputs.ThousandsMark = Shared.ThousandsMark;
    inputs.ProductTitle = Shared.ProductTitle;
    inputs.TempFolder = Shared.TempFolder;
    inputs.results = Results;
    inputs.page = resultsPage();
    inputs.customer = customerTexts(customerFields());
    inputs.ShowCustomerInfo = Setup.ShowCustomerInfo;
    inputs.ShowTitle = Setup.ShowTitle;
    inputs.UseCustomLogo = Setup.UseCustomLogo;
    inputs.LetterheadPaper = Setup.LetterheadPaper;
    inputs.CustomLogoFile = Setup.CustomLogoFile;
    inputs.CompanyInfo = SetupView.CompanyInfo;
    inputs.PRBY = SetupView.PRBY;
    inputs.LifetimePage = Setup.LifetimePage;
    inputs.analysis = Analysis;
    if (inputs.LifetimePage && isEstimatedApplication(Shared.AppType)) {
        const LifetimeResult lifetime = currentLifetime(Shared.AppType);
        inputs.lifetimeRows = lifetimeRows(lifetime, applicationMethods(Shared.AppType), Setup);
        inputs.lifetimeChart = buildLifetimeChart(lifetime, Setup);
    }
    return inputs;
}

// Collects the non-empty customer lines, each ending in LF. The title goes before the name, but
// only when there is a name. Telephone and fax share one line when both are given; only a
// telephone "1" gives "Tel: 1".
QString customerBlock(const ReportInputs& inputs) {
    if (!inputs.ShowCustomerInfo)
        return {};
    auto field = [&](CustomerFields::Field f) {
        return inputs.customer[static_cast<std::size_t>(f)];
    };
    QString block;
    auto line = [&](const QString& text) {
        if (!text.isEmpty())
            block += text + QLatin1Char('\n');
    };
    line(field(CustomerFields::Companyfor));
    const QString name = field(CustomerFields::PREPFOR);
    const QString title = field(CustomerFields::Titlefor);
    if (!name.isEmpty())
        line(title.isEmpty() ? name : title + QLatin1Char(' ') + name);
    line(field(CustomerFields::AddressFor));
    line(field(CustomerFields::ZipFor));
    line(field(CustomerFields::CountryFor));
    const QString tel = field(CustomerFields::Telfor);
    const QString fax = field(CustomerFields::Faxfor);
    if (!tel.isEmpty() && !fax.isEmpty())
        line(QStringLiteral("Tel: ") + tel + QStringLiteral(" / ") + QStringLiteral("Fax: ") + fax);
    else if (!tel.isEmpty())
        line(QStringLiteral("Tel: ") + tel);
    else if (!fax.isEmpty())
        line(QStringLiteral("Fax: ") + fax);
    return block;
}

// Fills one template object from `inputs` by its name. Copied labels are checked first and end the
// call, so those names never reach the branches below. Names that match nothing keep their
// template text and visibility.
void EnergyReportBeforePrint(ReportObject& object, const ReportInputs& inputs) {
    const QString& name = object.name;
    const CalcResults& r = inputs.results;
    const bool letterhead = inputs.LetterheadPaper;
    auto fmt = [&inputs](int decimals, double value) {
        return FormatThousands(decimals, static_cast<float>(value), inputs.ThousandsMark);
    };

    const QString label = copiedLabel(name);
    if (!label.isEmpty()) {
        const PageControl control = inputs.page.value(label);
        object.text = control.text;
        object.visible = control.visible;
        return;
    }

    if (name == QLatin1String("APPLICATION_TYPE")) {
        object.text = applicationTitle(inputs.AppType);
    } else if (name == QLatin1String("COMPANY_INFO_FIELD")) {
        object.text = reportLines(inputs.CompanyInfo);
        // On letterhead paper the company block is hidden, as the paper carries it.
        object.visible = !letterhead;
    } else if (name == QLatin1String("PREPBY_INFO_FIELD")) {
        object.text = reportLines(inputs.PRBY);
    } else if (name == QLatin1String("PROJECT_NO_FIELD")) {
        object.text = inputs.customer[CustomerFields::PROJECTNAME];
    } else if (name == QLatin1String("HOURS_OF_OPERATION")) {
        object.text = fmt(0, profileHours(r)) + QStringLiteral(" Hours");
    } else if (name == QLatin1String("PRINT_TITLE_FIELD") ||
               name == QLatin1String("PRINT_TITLE_FIELD2") ||
               name == QLatin1String("PRINT_TITLE_FIELD3")) {
        object.text = inputs.ProductTitle;
    } else if (name == QLatin1String("CUSTOMER_INFO_FIELD")) {
        object.text = customerBlock(inputs);
    } else if (name == QLatin1String("TO_Field") || name == QLatin1String("SHAPE2")) {
        object.visible = inputs.ShowCustomerInfo;
    } else if (name == QLatin1String("KWHR_FIELD")) {
        // The price is shown in cents: 0.1234 becomes 12.34 before it is formatted with two
        // decimals.
        object.text = fmt(2, r.EnergyPrice * 100) + QStringLiteral(" ct.");
    } else if (name == QLatin1String("MTRHP_FIELD")) {
        object.text = fmt(1, r.MotorHP) + QStringLiteral(" HP");
    } else if (name == QLatin1String("MTREFF_FIELD")) {
        object.text = fmt(1, r.MotorEfficiency * 100) + QStringLiteral(" %");
    } else if (name == QLatin1String("VFDEFF_FIELD")) {
        object.text = fmt(1, r.DriveEfficiency * 100) + QStringLiteral(" %");
    } else if (name == QLatin1String("INCENTIVE_FIELD")) {
        object.text = fmt(1, r.IncentivePerHP) + QStringLiteral(" $/HP");
    } else if (name == QLatin1String("VFDCOST_FIELD")) {
        object.text = inputs.CurrencySymbol + fmt(0, r.DriveCost);
    } else if (name.startsWith(QLatin1String("TIMEH_")) ||
               name.startsWith(QLatin1String("TIMEP_"))) {
        // Only a fan or a pump has a duty cycle; anything else keeps the template texts.
        if (!isEstimatedApplication(inputs.AppType))
            return;
        // "TIMEH_" and "TIMEP_" are both 6 characters long. TIMEP_70 gives point 3. TIMEH_75 is
        // refused by the step check, and TIMEH_110 by its point of -1.
        const int flow = name.mid(6).toInt();
        const int point = (100 - flow) / 10;
        if (flow % 10 != 0 || point < 0 || point >= FlowPointCount)
            return;
        const auto& duty = inputs.AppType == FanApplication ? r.FanDutyPercent : r.PumpDutyPercent;
        // For example, 4000 hours at 25 % gives 1000.0 Hrs.
        const int percent = duty[static_cast<std::size_t>(point)];
        if (name.startsWith(QLatin1String("TIMEH_")))
            object.text = fmt(1, profileHours(r) * percent / 100.0) + QStringLiteral(" Hrs");
        else
            object.text = fmt(0, percent) + QStringLiteral(" %");
    } else if (name == QLatin1String("COMPANY_LOGO_FIELD2")) {
        object.visible = inputs.ShowTitle && !letterhead;
        object.altText = inputs.ProductTitle;
    } else if (name == QLatin1String("COMPANY_LOGO_FIELD")) {
        // A logo that cannot be loaded is left out without a word.
        object.image = QImage();
        if (inputs.UseCustomLogo && !letterhead)
            object.image = companyLogoImage(inputs.CustomLogoFile);
        object.visible = !object.image.isNull();
    } else if (name.startsWith(QLatin1String("LIFE_"))) {
        fillLifetimeObject(object, inputs);
    } else if (name.startsWith(QLatin1String("ENERGY_PICTURE"))) {
        // "ENERGY_PICTURE" is 14 characters long. A picture held in inputs.Graphs is preferred;
        // otherwise the picture file in the temporary folder is loaded. With neither available the
        // object is hidden.
        const int n = name.mid(14).toInt();
        object.vector = QPicture();
        if (n >= 1 && n <= inputs.Graphs.size() && !inputs.Graphs[n - 1].isNull()) {
            object.vector = inputs.Graphs[n - 1];
            object.visible = true;
            return;
        }
        object.visible = !inputs.TempFolder.isEmpty() &&
                         loadChartPicture(reportPictureFile(inputs.TempFolder, n), object.vector);
        // Pictures 1, 2 and 3 are the cost, hours and time graphs.
        const EstimationGraph graphs[] = {EstimationGraph::Cost, EstimationGraph::Hours,
                                          EstimationGraph::Time};
        object.altText = n >= 1 && n <= 3 ? graphTitle(graphs[n - 1], inputs.AppType) : QString();
    }
}

// Each object is filled on its own, in template order, from the same inputs.
ReportDocument buildEnergyReport(const ReportInputs& inputs) {
    ReportDocument report = energyReportTemplate(inputs.LifetimePage);
    report.title = inputs.ProductTitle;
    for (ReportObject& object : report.objects)
        EnergyReportBeforePrint(object, inputs);
    return report;
}
