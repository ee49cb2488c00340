/*
 * Builds and runs the modal window that sets each control method's lifetime and emissions figures
 * in a table against a cumulative cash-flow chart, and edits the project's analysis inputs. The
 * content is built either in the constructor or on the first setVisible(true), and the built flag
 * guards every method that touches those widgets. On each show, FormShow copies the inputs from
 * Analysis and refills the figures. Leaving a field runs inputExit, which clamps and stores the
 * value, then either recalculates (static head) or refills directly. While the window is visible,
 * resultsChanged and theme changes also call showFigures, which rebuilds the rows and replaces the
 * chart model in place.
 */
#include "analysisviews/TLIFE.h"

#include "analysis/LifetimeAnalysis.h"
#include "analysis/LifetimeTable.h"
#include "calc/Calculation.h"
#include "calc/ChangeSignals.h"
#include "calc/ControlMethods.h"
#include "calc/ProjectSession.h"
#include "charts/ChartBuilder.h"
#include "chartviews/ChartView.h"
#include "core/ApplicationKind.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "help/Help.h"
#include "platform/Desktop.h"
#include "reports/Typeface.h"
#include "setup/SetupOptions.h"
#include "widgets/AnalysisInputValidator.h"
#include "widgets/ThemeColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Where each input's label takes its access key (Alt+T, L, E, D, M), in the order of
// AnalysisInputId; Alt+H and Alt+C are the buttons'.
constexpr int AccessKeyAt[AnalysisInputCount] = {1, 8, 13, 0, 1};
// The most characters typed into an input.
constexpr int InputLength = 8;
// No speed control, the drive and at most four other methods: the table keeps its height
// whether it shows a fan or a pump.
constexpr int TableRows = 6;

// A method's colour in the table, framed in the table's text colour so that it stands out on
// a light and on a dark theme.
QIcon swatch(const QColor& color, QColor frame) {
    // The 12 by 12 pixmap is filled first, so the colour covers every pixel, including those the
    // frame later draws over.
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    // frame is taken by value, so setting its alpha to 150 of 255 leaves the caller's palette
    // colour untouched; the frame stays partly see-through on either theme.
    frame.setAlpha(150);
    painter.setPen(frame);
    // With a one-pixel pen, a rectangle from 0 to 11 traces the outermost ring of the 12-pixel
    // square.
    painter.drawRect(0, 0, 11, 11);
    painter.end();
    return QIcon(pixmap);
}

// Used for the cells' tooltips, so a two-line heading such as "kWh\nSaved" reads "kWh Saved".
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// What the chart shows, for those who cannot see it: where each line starts and ends.
QString chartSummary(const ChartModel& chart) {
    // Only series that appear in the legend and have at least one point are described; the first
    // point is taken as year 0 and the last point's x as the year count.
    QStringList lines;
    for (const ChartSeries& series : chart.series) {
        if (!series.inLegend || series.points.isEmpty())
            continue;
        lines << QStringLiteral("%1: %2 at year 0, %3 after %4 years")
                     .arg(series.title, moneyText(series.points.first().y()),
                          moneyText(series.points.last().y()),
                          QString::number(series.points.last().x()));
    }
    // The result is empty when no series qualifies, as with the chart of an empty LifetimeResult.
    return lines.join(QStringLiteral("; "));
}

} // namespace

TLIFE::TLIFE(QWidget* parent, WindowContent content) : QDialog(parent) {
    setObjectName(QStringLiteral("TLIFE"));
    setWindowTitle(QStringLiteral("Lifetime and Emissions"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFont(programFont(13));
    resize(980, 540);
    // With any other content the widgets stay unbuilt until setVisible(true) builds them.
    if (content == WindowContent::Built)
        buildContent();
}

void TLIFE::buildContent() {
    // Set first, so that showFigures, inputExit and done know the widgets exist.
    built = true;
    FLOWM = new QLabel(this);
    FLOWM->setObjectName(QStringLiteral("FLOWM"));
    FLOWM->setFont(programFont(15, true));
    auto* about = new QLabel(QStringLiteral("The QVN DRV742 drive against each control method "
                                            "over its service life. A changed input counts "
                                            "when you leave its field or press Enter."),
                             this);
    about->setWordWrap(true);

    buildTable();
    // An empty result gives the chart its initial shape. The view keeps the address of this
    // member, which is why showFigures later reassigns chart rather than replacing the view.
    chart = buildLifetimeChart(LifetimeResult(), Setup);
    LifetimeChart = new ChartView(&chart, this);
    LifetimeChart->setAccessibleName(QStringLiteral("Cumulative discounted cash flow chart"));
    LifetimeChart->setMinimumHeight(180);

    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    // Not auto-default, so Enter with the focus in an input does not click Help.
    HelpButton->setAutoDefault(false);
    connect(HelpButton, &QPushButton::clicked, this, &TLIFE::HelpButtonClick);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Enter in an input applies it; it never closes the window.
    CloseButton->setAutoDefault(false);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* top = new QHBoxLayout;
    top->addWidget(FLOWM);
    top->addSpacing(12);
    top->addWidget(about, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildInputs());
    layout->addWidget(LIFETABLE);
    layout->addWidget(LifetimeChart, 1);
    layout->addLayout(buttons);

    // The inputs in their order, then the table and the buttons.
    QWidget* previous = Inputs[0];
    // setTabOrder is chained pairwise, each widget after the previous one, so the table is reached
    // only after the last input.
    for (QWidget* next : {static_cast<QWidget*>(Inputs[1]), static_cast<QWidget*>(Inputs[2]),
                          static_cast<QWidget*>(Inputs[3]), static_cast<QWidget*>(Inputs[4]),
                          static_cast<QWidget*>(LIFETABLE), static_cast<QWidget*>(HelpButton),
                          static_cast<QWidget*>(CloseButton)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // Results that change while the window is hidden are picked up by FormShow at the next show
    // instead.
    connect(&changeSignals(), &ChangeSignals::resultsChanged, this, [this] {
        if (isVisible())
            showFigures();
    });
    // The swatches' frames follow a change of the theme (the first show fills the table).
    ThemeColors::follow(LIFETABLE, [this] {
        if (isVisible())
            showFigures();
    });
}

// Only the connections whose receiver is this window are cut. Each field's editingFinished,
// emitted as it loses focus during destruction, would otherwise call inputExit on a window being
// torn down.
TLIFE::~TLIFE() {
    // The field that has the focus loses it while the window goes: nothing of the window may
    // run then.
    for (QLineEdit* field : Inputs)
        if (field)
            field->disconnect(this);
    changeSignals().disconnect(this);
}

void TLIFE::setVisible(bool visible) {
    // Building before QDialog::setVisible ensures the widgets exist when showEvent runs FormShow.
    if (visible && !built)
        buildContent();
    QDialog::setVisible(visible);
}

QWidget* TLIFE::buildInputs() {
    auto* box = new QGroupBox(QStringLiteral("Project inputs"), this);
    box->setObjectName(QStringLiteral("InputsBox"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(18);
    for (int input = 0; input < AnalysisInputCount; ++input) {
        const AnalysisInput& entry = analysisInput(input);
        // Default AnalysisInputs supply only the label and unit texts here; the values are written
        // by FormShow.
        const LifetimeInputText text = lifetimeInputText(AnalysisInputs(), input);
        auto* field = new QLineEdit(box);
        field->setObjectName(analysisFieldName(input));
        field->setMaxLength(InputLength);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setValidator(new AnalysisInputValidator(entry, field));
        // The field is as wide as "-00000.00" in its own font, so a value of the full typed length
        // fits without scrolling.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")));
        // The range text ends in ", whole" for an input without decimals, or ", 2 decimals" for
        // two.
        const QString range =
            entry.rangeAndUnitText() + (entry.decimals == 0
                                            ? QStringLiteral(", whole")
                                            : QStringLiteral(", %1 decimals").arg(entry.decimals));
        field->setToolTip(range);
        // chopped(1) drops the label's trailing colon, giving for example "Static Head, % of
        // design head".
        field->setAccessibleName(text.label.chopped(1) + QStringLiteral(", ") + text.unit);
        field->setAccessibleDescription(range);
        connect(field, &QLineEdit::editingFinished, this, [this, input] { inputExit(input); });
        Inputs[static_cast<std::size_t>(input)] = field;

        auto* label =
            new QLabel(QString(text.label).insert(AccessKeyAt[input], QLatin1Char('&')), box);
        label->setBuddy(field);
        auto* unit = new QLabel(text.unit, box);
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(unit);
        row->addStretch(1);
        grid->addWidget(label, 0, input);
        grid->addLayout(row, 1, input);
    }
    return box;
}

void TLIFE::buildTable() {
    // Column 0 holds the method's name; columns 1 onwards hold the LifetimeColumn values shifted
    // by one, which is why the headings and cells use column - 1 and column + 1.
    LIFETABLE = new QTableWidget(0, 1 + LifetimeColumnCount, this);
    LIFETABLE->setObjectName(QStringLiteral("LIFETABLE"));
    LIFETABLE->setAccessibleName(QStringLiteral("Lifetime figures per control method"));
    LIFETABLE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LIFETABLE->setSelectionBehavior(QAbstractItemView::SelectRows);
    LIFETABLE->setSelectionMode(QAbstractItemView::SingleSelection);
    LIFETABLE->setTabKeyNavigation(false);
    LIFETABLE->setWordWrap(false);
    LIFETABLE->verticalHeader()->hide();
    LIFETABLE->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LIFETABLE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column <= LifetimeColumnCount; ++column) {
        auto* heading = new QTableWidgetItem(column == 0 ? lifetimeMethodColumnTitle()
                                                         : lifetimeColumnTitle(column - 1));
        heading->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
        if (column > 0)
            heading->setToolTip(lifetimeColumnDescription(column - 1));
        LIFETABLE->setHorizontalHeaderItem(column, heading);
    }
    QHeaderView* header = LIFETABLE->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name column takes all spare width, while the figure columns fit their contents.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for every row without a scroll bar, and not more.
    const int rowHeight = LIFETABLE->fontMetrics().height() + 8;
    LIFETABLE->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The height fits the header and TableRows rows, plus both frames and two pixels. For a font
    // 16 pixels high, each row is 24 pixels, so the rows take 144 pixels.
    LIFETABLE->setFixedHeight(header->sizeHint().height() + TableRows * rowHeight +
                              2 * LIFETABLE->frameWidth() + 2);
}

void TLIFE::keyPressEvent(QKeyEvent* event) {
    // The window has no default button: Enter presses the button that has the focus, and
    // nothing else.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is masked out, so the keypad's Enter counts as plain Enter. Enter with
    // Shift or Ctrl falls through to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        // Returning here also keeps QDialog from accepting the window or clicking a default
        // button. In a line edit, editingFinished has already applied the value.
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLIFE::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TLIFE::FormShow() {
    for (int input = 0; input < AnalysisInputCount; ++input) {
        const AnalysisInput& entry = analysisInput(input);
        // entry.value is a pointer to a member of AnalysisInputs, read here from the project's
        // Analysis.
        Inputs[static_cast<std::size_t>(input)]->setText(
            analysisValueText(entry, Analysis.*entry.value));
    }
    showFigures();
    Inputs[0]->setFocus(Qt::OtherFocusReason);
    // With the text selected, typing replaces the first input's value outright.
    Inputs[0]->selectAll();
}

void TLIFE::done(int result) {
    for (int input = 0; input < AnalysisInputCount; ++input)
        if (built && Inputs[static_cast<std::size_t>(input)]->hasFocus())
            inputExit(input);
    QDialog::done(result);
}

void TLIFE::inputExit(int input) {
    if (!built)
        return;
    if (input < 0 || input >= AnalysisInputCount)
        return;
    const AnalysisInput& entry = analysisInput(input);
    QLineEdit* field = Inputs[static_cast<std::size_t>(input)];
    const double typed = fieldNumber(field->text());
    const double value = clampAnalysisValue(entry, typed);
    // The negated range test also beeps when the typed value is not a number, since every
    // comparison with NaN is false.
    if (!(typed >= entry.minimum && typed <= entry.maximum))
        platform::desktop().beep();
    const QString shown = analysisValueText(entry, value);
    // The text is rewritten only when it differs, for example "5" shown as "5.00" for two
    // decimals.
    if (field->text() != shown)
        field->setText(shown);
    // An unchanged value neither marks the project modified nor recalculates.
    if (Analysis.*entry.value == value)
        return;
    Analysis.*entry.value = value;
    markProjectModified();
    // The static head changes the drive's power: the estimation itself is calculated again,
    // and the figures follow its results.
    if (input == InputStaticHead)
        Recalculate();
    else
        showFigures();
}

void TLIFE::showFigures() {
    if (!built)
        return; // shown at the first show
    const int app = Shared.AppType;
    const bool project = isEstimatedApplication(app);
    LifetimeResult lifetime;
    QList<LifetimeRow> rows;
    if (project) {
        lifetime = currentLifetime(app);
        rows = lifetimeRows(lifetime, applicationMethods(app), Setup);
    }
    FLOWM->setText(applicationTitle(app));

    // setRowCount drops any rows left from a longer list before the new items replace the others.
    LIFETABLE->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const LifetimeRow& row = rows.at(r);
        auto* method = new QTableWidgetItem(row.method);
        method->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (!row.drive)
            method->setIcon(swatch(row.slot == 0 ? acrossLineColor() : slotColor(row.slot),
                                   LIFETABLE->palette().color(QPalette::Text)));
        LIFETABLE->setItem(r, 0, method);
        for (int column = 0; column < LifetimeColumnCount; ++column) {
            auto* cell = new QTableWidgetItem(row.cells[static_cast<std::size_t>(column)]);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setToolTip(oneLine(lifetimeColumnTitle(column)));
            LIFETABLE->setItem(r, column + 1, cell);
        }
    }

    // The new model from buildLifetimeChart would not carry the size the view has laid out, so the
    // old size is kept and restored. Assigning into chart also keeps the address the view reads.
    const QSize size = chart.size;
    chart = buildLifetimeChart(lifetime, Setup);
    chart.size = size;
    LifetimeChart->setAccessibleDescription(chartSummary(chart));
    LifetimeChart->update();
}

void TLIFE::HelpButtonClick() {
    GetHelp(QStringLiteral("LIFETIME"));
}
