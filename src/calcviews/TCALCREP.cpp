#include "calcviews/TCALCREP.h"

#include "calc/CalcResults.h"
#include "calc/Overview.h"
#include "core/SharedState.h"
#include "exchangeviews/TableActions.h"
#include "help/Help.h"
#include "reports/Typeface.h"
#include "widgets/ThemeColors.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

constexpr int ClientWidth = 665;
constexpr int ClientHeight = 396;
constexpr int Margin = 16;
constexpr int LabelHeight = 20;
constexpr int HeaderTop = 10;   // FLOWM and the texts above the captions
constexpr int CaptionTop = 30;  // the column captions
constexpr int FirstRowTop = 62; // 100 % flow
constexpr int RowPitch = 24;
constexpr int TotalsTop = FirstRowTop + FlowPointCount * RowPitch + 12;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 27;
constexpr int ExportButtonWidth = 130;

struct Span {
    int left;
    int width;
};

// The flow column: its fixed texts, 100 down to 10, and "TOTAL :" under them.
constexpr Span FlowColumn{Margin, 44};

// The value columns: caption, the value labels' name (the flow point's percentage follows it,
// Ap10 is the top row) and the texts that fill them. Values and captions are right-aligned.
struct ValueColumn {
    const char* caption;
    const char* name;
    std::array<QString, FlowPointCount> OverviewTexts::*texts;
    Span span;
};
constexpr ValueColumn Columns[] = {
    {"%", "Ap", &OverviewTexts::Ap, {76, 44}},
    {"hrs/year", "HRY", &OverviewTexts::HRY, {136, 90}},
    {"Shaft HP", "SHP", &OverviewTexts::SHP, {242, 110}},
    {"Cost per Hour", "CPH", &OverviewTexts::CPH, {368, 120}},
    {"Operating Cost", "OC", &OverviewTexts::OC, {499, 150}},
};
constexpr int PercentColumn = 0, HoursColumn = 1, PowerColumn = 2, CostPerHourColumn = 3,
              CostColumn = 4;

// The labels of row k end in (k + 1) x 10: Ap10 is the top row (100 % flow), Ap100 the bottom
// row (10 % flow).
QString rowSuffix(int k) {
    return QString::number((k + 1) * 10);
}

QLabel* addLabel(QWidget* parent, const QString& text, Span span, int top,
                 Qt::Alignment alignment = Qt::AlignRight) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(span.left, top, span.width, LabelHeight);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// From the left of one column to the right of another.
Span over(const ValueColumn& first, const ValueColumn& last) {
    return {first.span.left, last.span.left + last.span.width - first.span.left};
}

// Room for `text` centred on a column's caption, which stands at the right of the column.
Span aboveCaption(const QWidget* dialog, const ValueColumn& column, const QString& text) {
    const QFontMetrics metrics = dialog->fontMetrics();
    const int caption = metrics.horizontalAdvance(QString::fromLatin1(column.caption));
    const int width = std::max(caption, metrics.horizontalAdvance(text));
    const int centre = column.span.left + column.span.width - caption / 2;
    return {centre - width / 2, width};
}

// A label centred on a column's caption.
void addAboveCaption(QWidget* dialog, const ValueColumn& column, const QString& text) {
    addLabel(dialog, text, aboveCaption(dialog, column, text), HeaderTop, Qt::AlignHCenter);
}

void addRule(QWidget* parent, int top) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(Margin, top, ClientWidth - 2 * Margin, 2);
}

} // namespace

TCALCREP::TCALCREP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TCALCREP"));
    setWindowTitle(QStringLiteral("QVN Energy Calculation Overview"));
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);
    setFont(programFont(13));

    // First header line: the medium in red, then what the columns below it make up.
    FLOWM = addLabel(this, QStringLiteral("AIR"), FlowColumn, HeaderTop, Qt::AlignLeft);
    FLOWM->setObjectName(QStringLiteral("FLOWM"));
    ThemeColors::setInk(FLOWM, ThemeColors::Red);
    addLabel(this, QStringLiteral("Annual Operating Time"),
             over(Columns[PercentColumn], Columns[HoursColumn]), HeaderTop, Qt::AlignHCenter);
    addAboveCaption(this, Columns[PowerColumn], QStringLiteral("Operational"));
    for (int c : {CostPerHourColumn, CostColumn})
        addAboveCaption(this, Columns[c], QStringLiteral("x1"));

    // Second header line: the captions.
    addLabel(this, QStringLiteral("Flow"), FlowColumn, CaptionTop);
    for (const ValueColumn& column : Columns)
        addLabel(this, QString::fromLatin1(column.caption), column.span, CaptionTop);
    addRule(this, FirstRowTop - 8);

    // The ten flow points, 100 % flow at the top.
    static_assert(std::size(Columns) == std::tuple_size_v<decltype(values)>);
    for (int k = 0; k < FlowPointCount; ++k) {
        const int top = FirstRowTop + k * RowPitch;
        addLabel(this, QString::number(flowPercent(k)), FlowColumn, top)
            ->setObjectName(QStringLiteral("Flow") + rowSuffix(k));
        for (std::size_t c = 0; c < values.size(); ++c) {
            QLabel* value = addLabel(this, QString(), Columns[c].span, top);
            value->setObjectName(QString::fromLatin1(Columns[c].name) + rowSuffix(k));
            values[c][static_cast<std::size_t>(k)] = value;
        }
    }

    // The totals: the duty cycle always adds up to 100 % before a run.
    addRule(this, TotalsTop - 6);
    addLabel(this, QStringLiteral("TOTAL :"), {Margin, 60}, TotalsTop, Qt::AlignLeft);
    addLabel(this, QStringLiteral("100"), Columns[PercentColumn].span, TotalsTop);
    TOTHOUR = addLabel(this, QString(), Columns[HoursColumn].span, TotalsTop);
    TOTHOUR->setObjectName(QStringLiteral("TOTHOUR"));
    TOTALCOST = addLabel(this, QString(), Columns[CostColumn].span, TotalsTop);
    TOTALCOST->setObjectName(QStringLiteral("TOTALCOST"));

    const int buttonTop = ClientHeight - Margin - ButtonHeight;
    const int closeLeft = ClientWidth - Margin - ButtonWidth;
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    HelpButton->setGeometry(closeLeft - 8 - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    connect(HelpButton, &QPushButton::clicked, this, &TCALCREP::HelpButtonClick);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(closeLeft, buttonTop, ButtonWidth, ButtonHeight);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &TCALCREP::CloseButtonClick);
    // At the left, apart from the dialog's own buttons: the whole estimate as a table.
    ExportTable = new QPushButton(QStringLiteral("Export &Table..."), this);
    ExportTable->setObjectName(QStringLiteral("ExportTable"));
    ExportTable->setAccessibleName(QStringLiteral("Export table"));
    ExportTable->setToolTip(
        QStringLiteral("Write the estimate as an Excel workbook or a CSV table"));
    ExportTable->setGeometry(Margin, buttonTop, ExportButtonWidth, ButtonHeight);
    ExportTable->setAutoDefault(false);
    connect(ExportTable, &QPushButton::clicked, this, &TCALCREP::ExportTableClick);
    // Esc closes through QDialog::reject.
}

void TCALCREP::FillOverview(int app, int method) {
    const OverviewTexts texts = overviewTexts(app, method, Results);
    FLOWM->setText(texts.FLOWM);
    for (std::size_t c = 0; c < values.size(); ++c)
        for (std::size_t k = 0; k < values[c].size(); ++k)
            values[c][k]->setText((texts.*Columns[c].texts)[k]);
    TOTHOUR->setText(texts.TOTHOUR);
    TOTALCOST->setText(texts.TOTALCOST);
}

void TCALCREP::FormShow() {
    // Every opening rewrites the texts from the results the button has just calculated.
    FillOverview(Shared.OverviewAppType, Shared.OverviewMethod);
}

void TCALCREP::HelpButtonClick() {
    GetHelp(QStringLiteral("STEP4"));
    reject();
}

void TCALCREP::CloseButtonClick() {
    accept();
}

void TCALCREP::ExportTableClick() {
    ExportEstimateTable();
}

void TCALCREP::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}
