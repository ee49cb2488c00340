/*
 * The Program Setup dialog: four tab pages whose widgets mirror the fields of SetupView. With
 * WindowContent::Built the widgets are made in the constructor; otherwise they are made on the
 * first setVisible(true) or showOnPage. Every show runs setupFormShow and then copies SetupView
 * into the widgets. OK applies the exit rule to a curve field that still has the focus, copies the
 * widgets back into SetupView and calls Save_Opt; Cancel only closes the dialog. Curve fields are
 * checked key by key and on focus loss through the dialog's event filter; lifetime fields use a
 * validator and an editingFinished rule.
 */
#include "setupwindow/TMULTIP.h"

#include "calc/ControlMethods.h"
#include "setup/SetupOptions.h"
#include "setupwindow/TCLG.h"
#include "widgets/AnalysisInputValidator.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The character limit of the company address and prepared-by boxes, enforced by limitedText.
constexpr int MultiLineLimit = 240;

// A bold caption 15 % larger than the label's default font; for example, 9 pt becomes 10.35 pt.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    label->setFont(bold);
    return label;
}

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The flow labels count down from 100: point 0 gives "100 %" and point 9 gives "10 %".
QString flowText(int point) {
    return QStringLiteral("%1 %").arg((10 - point) * 10);
}

// A multi-line box that holds at most MultiLineLimit characters, whatever is typed or pasted.
QPlainTextEdit* limitedText(const char* name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(
        QStringLiteral("Information that will be shown on the energy estimation report"));
    box->setTabChangesFocus(true);
    // Cuts the text down to the first MultiLineLimit characters; pasting 300 characters keeps 240.
    // The blocker stops setPlainText from raising textChanged again into this lambda.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (text.size() <= MultiLineLimit)
            return;
        const QSignalBlocker quiet(box);
        box->setPlainText(text.left(MultiLineLimit));
        // Puts the cursor after the kept text so that typing continues at the end.
        box->moveCursor(QTextCursor::End);
    });
    return box;
}

// The store keeps the lines of a multi-line text separated by CR LF.
QString storedLines(const QString& shown) {
    // Each LF from the box becomes CR LF, so "a\nb" is stored as "a\r\nb".
    QString text = shown;
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString shownLines(const QString& stored) {
    // CR LF is replaced first and a lone CR afterwards, so "a\r\nb" gives one line break, not two,
    // and "a\rb" also becomes "a\nb".
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// The flags give a title bar and a close button; the fixed-size hint and setFixedSize prevent
// resizing. Any content value other than Built postpones building until the first show.
TMULTIP::TMULTIP(QWidget* parent, WindowContent content)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MULTIP"));
    setWindowTitle(QStringLiteral("Program Setup"));
    setFixedSize(690, 472);
    if (content == WindowContent::Built)
        buildContent();
}

void TMULTIP::buildContent() {
    // Set first so that setVisible and showOnPage do not build a second time.
    built = true;
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Every tab is 150 x 30 pixels, whatever its caption.
    PageControl->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { width: 150px; height: 30px; }"));
    // The order matters: buildReportLayout places L[1], which buildPreferences creates, so
    // building the report page first would add a null widget.
    cxTabSheet1 = buildPreferences();
    cxTabSheet2 = buildEfficiency();
    cxTabSheet3 = buildCustomEfficiency();
    cxTabSheet4 = buildReportLayout();
    // The tabs are added in the order of the Page enum, which showOnPage and NOTE3Click use as tab
    // indices.
    PageControl->addTab(cxTabSheet1, QStringLiteral("Preferences"));
    PageControl->addTab(cxTabSheet2, QStringLiteral("Efficiency Setup"));
    PageControl->addTab(cxTabSheet3, QStringLiteral("Custom Efficiency"));
    PageControl->addTab(cxTabSheet4, QStringLiteral("Report Layout"));
    PageControl->setCurrentIndex(PreferencesPage);
    // The pages paint the window's colour themselves, whatever the style makes of a tab's
    // pane: their texts are made to read on that.
    for (QWidget* page : {cxTabSheet1, cxTabSheet2, cxTabSheet3, cxTabSheet4})
        ThemeColors::setSurface(page, ThemeColors::Surface::Window);

    GoBack_button = button("GoBack_button", QStringLiteral("&Go Back"), this);
    GoBack_button->setToolTip(QStringLiteral("Go back one page"));
    NextButton = button("NextButton", QStringLiteral("&Next Page"), this);
    NextButton->setToolTip(QStringLiteral("Go to next page"));
    SelectBtn = button("SelectBtn", QStringLiteral("&Ok"), this);
    SelectBtn->setDefault(true); // Enter
    cancel_button = button("cancel_button", QStringLiteral("&Cancel"), this);
    connect(GoBack_button, &QPushButton::clicked, this, &TMULTIP::BitBtn2Click);
    connect(NextButton, &QPushButton::clicked, this, &TMULTIP::BitBtn3Click);
    connect(SelectBtn, &QPushButton::clicked, this, &TMULTIP::SelectBClick);
    connect(cancel_button, &QPushButton::clicked, this, &TMULTIP::cancel_buttonClick);

    // The stretch pushes OK and Cancel to the right, away from the page buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(GoBack_button);
    buttons->addWidget(NextButton);
    buttons->addStretch(1);
    buttons->addWidget(SelectBtn);
    buttons->addWidget(cancel_button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
}

TMULTIP::~TMULTIP() {
    // The field that has the focus loses it while the window goes: its exit rule must not run
    // on a window that is no more.
    for (QLineEdit* field : Analysis)
        if (field)
            field->disconnect(this);
}

// Builds before the base class shows the window, so the showEvent that exec triggers finds the
// widgets that FormShow fills.
void TMULTIP::setVisible(bool visible) {
    if (visible && !built)
        buildContent();
    QDialog::setVisible(visible);
}

QWidget* TMULTIP::buildPreferences() {
    // Made without a parent; addTab reparents the page to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("cxTabSheet1"));
    // The object names L1 to L8 belong to L[0] to L[7].
    const char* names[OptionCount] = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};
    const QString captions[OptionCount] = {
        QStringLiteral("Show Customer Information on final report"),
        QStringLiteral("Show Title"),
        QStringLiteral("Use custom logo"),
        QStringLiteral("Round of prices on final quote (price = $100, instead of $100.41)"),
        QStringLiteral("Automatic Quote Follow Up Check during start-up"),
        QStringLiteral("Welcome message"),
        QStringLiteral("Use paper with pre-printed letterhead (First Report Page)"),
        QStringLiteral("Automatically check for updates "),
    };
    for (int i = 0; i < OptionCount; ++i)
        L[static_cast<std::size_t>(i)] = checkBox(names[i], captions[i], page);
    OutlookActive = checkBox(
        "OutlookActive",
        QStringLiteral("Microsoft Outlook Installed, use Outlook to e-mail energy estimations"),
        page);
    // A link that switches to the Report Layout page, where the logo is chosen.
    NOTE3 = new TLink(QStringLiteral("Click here to setup your logo."), page);
    NOTE3->setObjectName(QStringLiteral("NOTE3"));
    NOTE3->setTextColor(Qt::blue);
    QFont underlined = NOTE3->font();
    underlined.setUnderline(true);
    NOTE3->setFont(underlined);
    connect(NOTE3, &TLink::clicked, this, &TMULTIP::NOTE3Click);

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 18, 24, 18);
    grid->setVerticalSpacing(12);
    // The rows do not follow the index order: L[5], L[6] and L[7] come before the hidden L[3] and
    // L[4].
    grid->addWidget(heading(QStringLiteral("Program Preferences:"), page), 0, 0, 1, 2);
    grid->addWidget(L[0], 1, 0, 1, 2);
    grid->addWidget(L[2], 2, 0);
    grid->addWidget(NOTE3, 2, 1, Qt::AlignLeft);
    grid->addWidget(L[5], 3, 0, 1, 2);
    grid->addWidget(L[6], 4, 0, 1, 2);
    grid->addWidget(L[7], 5, 0, 1, 2);
    grid->addWidget(L[3], 6, 0, 1, 2);
    grid->addWidget(L[4], 7, 0, 1, 2);
    grid->addWidget(OutlookActive, 8, 0, 1, 2);
    // Below the options, in the room the page has left: nothing above it moves.
    grid->addWidget(buildLifetime(page), 9, 0, 1, 2);
    // Column 1 takes the spare width, so NOTE3 stays next to L[2]; row 10 takes the spare height.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(10, 1);
    // Kept, but not offered: the price rounding, the quote follow-up and the mail program.
    L[3]->hide();
    L[4]->hide();
    OutlookActive->hide();
    return page;
}

// Makes one curve field and records it in Curves[curve][point]. Through the event filter on this
// dialog, its keys and its focus loss reach eventFilter. At most 10 characters.
QLineEdit* TMULTIP::curveField(int curve, int point, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(setupCurveFieldName(curve, point));
    field->setMaxLength(10);
    field->setFixedWidth(70);
    field->setAlignment(Qt::AlignRight);
    field->setAccessibleName(curveFieldDescription(curve, point));
    field->setToolTip(curveRangeText());
    field->installEventFilter(this);
    Curves[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)] = field;
    return field;
}

QWidget* TMULTIP::buildEfficiency() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("cxTabSheet2"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 12, 24, 12);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(18);
    grid->addWidget(heading(QStringLiteral("Efficiency Setup"), page), 0, 0, 1, 6);

    // The drive: only its 100 % value is used, as the drive's efficiency.
    auto* drive = new QGroupBox(QStringLiteral("VFD / Inverter"), page);
    drive->setObjectName(QStringLiteral("VFDBox"));
    auto* driveLayout = new QVBoxLayout(drive);
    driveLayout->addWidget(new QLabel(QStringLiteral("Efficiency"), drive));
    // Every point of the drive curve is made, so Curves has no null entries for the loops in
    // curveFieldsFromView and viewFromFields; only point 0 is shown.
    for (int point = 0; point < FlowPointCount; ++point) {
        QLineEdit* field = curveField(CurveVfd, point, drive);
        if (point == 0)
            driveLayout->addWidget(field);
        else
            field->hide();
    }
    driveLayout->addStretch(1);
    // The drive box fills column 0 across 12 rows, beside the flow table.
    grid->addWidget(drive, 1, 0, 12, 1, Qt::AlignTop);

    grid->addWidget(new QLabel(QStringLiteral("Flow"), page), 2, 1);
    const QString titles[3] = {QStringLiteral("Damp./Valve"), QStringLiteral("Inlet\nVane"),
                               QStringLiteral("Valve")};
    // Each column title pairs with the curve id at the same index.
    const int curves[3] = {CurveDamper, CurveVane, CurveValve};
    for (int c = 0; c < 3; ++c) {
        auto* title = new QLabel(titles[c], page);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(title, 1, 2 + c, Qt::AlignHCenter);
        grid->addWidget(new QLabel(QStringLiteral("EFF."), page), 2, 2 + c, Qt::AlignHCenter);
    }
    // The flow labels sit in column 1, one row for each point, starting at row 3.
    for (int point = 0; point < FlowPointCount; ++point)
        grid->addWidget(new QLabel(flowText(point), page), 3 + point, 1);
    // Made column by column, so that Tab runs down each column.
    for (int c = 0; c < 3; ++c)
        for (int point = 0; point < FlowPointCount; ++point)
            grid->addWidget(curveField(curves[c], point, page), 3 + point, 2 + c);
    // The reset button sits in column 5, level with the first flow row.
    BitBtn20 = button("BitBtn20", QStringLiteral("&Reset"), page);
    BitBtn20->setToolTip(QStringLiteral("Reset efficiency values to default."));
    BitBtn20->setAccessibleName(QStringLiteral("Reset efficiency values"));
    connect(BitBtn20, &QPushButton::clicked, this, &TMULTIP::BitBtn20Click);
    grid->addWidget(BitBtn20, 3, 5, Qt::AlignTop | Qt::AlignLeft);
    DAMPERSELECT = checkBox("DAMPERSELECT", QStringLiteral("Selected"), page);
    INLETVANESELECT = checkBox("INLETVANESELECT", QStringLiteral("Selected"), page);
    VALVESELECT = checkBox("VALVESELECT", QStringLiteral("Selected"), page);
    // The selection boxes of the standard methods stay hidden but are still copied to and from
    // SetupView.
    for (QCheckBox* hidden : {DAMPERSELECT, INLETVANESELECT, VALVESELECT})
        hidden->hide();
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(13, 1);
    return page;
}

QWidget* TMULTIP::buildCustomEfficiency() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("cxTabSheet3"));
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->addWidget(heading(QStringLiteral("Efficiency Setup"), page), 0, 0, 1, 2);
    // Two passes build Custom Control 1 and 2 side by side in columns 0 and 1; the conditional
    // expressions store each widget in the member for that pass.
    for (int n = 0; n < 2; ++n) {
        const QString name = QStringLiteral("Custom Control %1").arg(n + 1);
        auto* select =
            checkBox(n == 0 ? "CUST1SELECT" : "CUST2SELECT", QStringLiteral("Selected"), page);
        select->setToolTip(QStringLiteral("Click here to select custom control method"));
        select->setAccessibleName(name + QStringLiteral(" selected"));
        (n == 0 ? CUST1SELECT : CUST2SELECT) = select;
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(name, page));
        top->addWidget(select);
        top->addStretch(1);
        layout->addLayout(top, 1, n);

        auto* panel = new QGroupBox(name, page);
        panel->setObjectName(QStringLiteral("CustomPanel%1").arg(n + 1));
        auto* grid = new QGridLayout(panel);
        grid->setVerticalSpacing(3);
        auto* title = new QLineEdit(panel);
        title->setObjectName(n == 0 ? QStringLiteral("CustomTitle1")
                                    : QStringLiteral("CustomTitle2"));
        // A custom title is limited to 25 characters.
        title->setMaxLength(25);
        title->setToolTip(QStringLiteral("Enter custom control title here"));
        title->setAccessibleName(name + QStringLiteral(" title"));
        (n == 0 ? CustomTitle1 : CustomTitle2) = title;
        grid->addWidget(new QLabel(QStringLiteral("Title:"), panel), 0, 0);
        grid->addWidget(title, 0, 1, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Flow"), panel), 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("Efficiency"), panel), 1, 1);
        for (int point = 0; point < FlowPointCount; ++point) {
            grid->addWidget(new QLabel(flowText(point), panel), 2 + point, 0);
            grid->addWidget(curveField(n == 0 ? CurveCustom1 : CurveCustom2, point, panel),
                            2 + point, 1);
        }
        grid->setColumnStretch(2, 1);
        layout->addWidget(panel, 2, n);
    }
    layout->setRowStretch(3, 1);
    return page;
}

QWidget* TMULTIP::buildReportLayout() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("cxTabSheet4"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 12, 24, 12);
    // Moves the Show Title box, created on the preferences page, onto this page.
    grid->addWidget(L[1], 0, 0, 1, 2);
    auto* companyCaption = new QLabel(QStringLiteral("Company Address Information"), page);
    auto* preparedCaption = new QLabel(QStringLiteral("Prepared by"), page);
    grid->addWidget(companyCaption, 1, 0);
    grid->addWidget(preparedCaption, 1, 1);
    CompanyInfo = limitedText("CompanyInfo", page);
    PRBY = limitedText("PRBY", page);
    // Links each caption to its text box.
    companyCaption->setBuddy(CompanyInfo);
    preparedCaption->setBuddy(PRBY);
    grid->addWidget(CompanyInfo, 2, 0);
    grid->addWidget(PRBY, 2, 1);
    auto* logoCaption = new QLabel(QStringLiteral("Custom Logo Filename:"), page);
    grid->addWidget(logoCaption, 3, 0, 1, 2);
    LOGOFILEN = new QLineEdit(page);
    logoCaption->setBuddy(LOGOFILEN);
    LOGOFILEN->setObjectName(QStringLiteral("LOGOFILEN"));
    LOGOFILEN->setToolTip(QStringLiteral("Custom logo file selected"));
    grid->addWidget(LOGOFILEN, 4, 0, 1, 2);
    VIEWLOGO = button("VIEWLOGO", QStringLiteral("&View/Select Company Logo"), page);
    // Opens the company logo dialog, starting from the name in LOGOFILEN.
    connect(VIEWLOGO, &QPushButton::clicked, this, &TMULTIP::VIEVLogo);
    grid->addWidget(VIEWLOGO, 5, 0, Qt::AlignLeft);
    Closing_Line1 = new QLineEdit(page);
    Closing_Line1->setObjectName(QStringLiteral("Closing_Line1"));
    Closing_Line2 = new QLineEdit(page);
    Closing_Line2->setObjectName(QStringLiteral("Closing_Line2"));
    // The two closing lines are limited to 80 characters and hidden, but they still round-trip
    // through SetupView.
    for (QLineEdit* line : {Closing_Line1, Closing_Line2}) {
        line->setMaxLength(80);
        line->hide();
    }
    grid->setRowStretch(2, 1);
    return page;
}

QGroupBox* TMULTIP::buildLifetime(QWidget* page) {
    LifetimeBox = new QGroupBox(QStringLiteral("Lifetime and emissions of new projects"), page);
    LifetimeBox->setObjectName(QStringLiteral("LifetimeBox"));
    auto* grid = new QGridLayout(LifetimeBox);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(8);
    // Two inputs a row; access keys Alt+T, F, E, D, M (the buttons have G, N, O and C).
    const char* const captions[AnalysisInputCount] = {
        "S&tatic head:", "Service li&fe:", "&Escalation:", "&Discount rate:", "E&mission factor:"};
    const char* const units[AnalysisInputCount] = {"% of design head", "years", "% per year",
                                                   "% per year", "kg CO2 per kWh"};
    // Two inputs per row, three grid columns each (caption, field, unit): input 3 goes to row 1,
    // columns 3 to 5, and input 4 goes to row 2, columns 0 to 2.
    for (int input = 0; input < AnalysisInputCount; ++input) {
        const AnalysisInput& entry = analysisInput(input);
        auto* field = new QLineEdit(LifetimeBox);
        field->setObjectName(analysisFieldName(input));
        field->setMaxLength(8);
        field->setFixedWidth(70);
        field->setAlignment(Qt::AlignRight);
        // The validator is made with the field as its parent, so the field owns it.
        field->setValidator(new AnalysisInputValidator(entry, field));
        field->setToolTip(entry.rangeAndUnitText());
        field->setAccessibleDescription(entry.rangeText());
        // The lambda captures the input index, so one slot serves all five fields.
        connect(field, &QLineEdit::editingFinished, this,
                [this, input] { leaveAnalysisField(input); });
        Analysis[static_cast<std::size_t>(input)] = field;
        auto* label = new QLabel(QString::fromLatin1(captions[input]), LifetimeBox);
        label->setBuddy(field);
        const int row = input / 2;
        const int column = 3 * (input % 2);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
        grid->addWidget(new QLabel(QString::fromLatin1(units[input]), LifetimeBox), row,
                        column + 2);
    }
    L9 = checkBox("L9", QStringLiteral("Include a lifetime and emissions page"), LifetimeBox);
    L9->setToolTip(QStringLiteral("The report's third page: the lifetime figures and their chart"));
    // The check box goes below the inputs, across all six columns.
    grid->addWidget(L9, 3, 0, 1, 6);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    return LifetimeBox;
}

// The exit rule gets a copy of the text and may rewrite it; the field is written back only when
// the rule changed something.
void TMULTIP::leaveAnalysisField(int input) {
    QLineEdit* field = Analysis[static_cast<std::size_t>(input)];
    QString text = field->text();
    analysisFieldExit(input, text);
    if (text != field->text())
        field->setText(text);
}

// FormShow runs before the base handler, so the widgets hold SetupView's values before the window
// appears.
void TMULTIP::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// PageControl exists only after buildContent; waiting for exec's setVisible would be too late to
// select the page.
int TMULTIP::showOnPage(int page) {
    if (!built)
        buildContent();
    PageControl->setCurrentIndex(page);
    return exec();
}

// No page is chosen, so the tab selected when the dialog last closed stays current; on a first
// build it is PreferencesPage.
int TMULTIP::showOnLastPage() {
    return exec();
}

// setupFormShow runs first; then the widgets take SetupView's values, replacing any edits left
// from an earlier cancelled session.
void TMULTIP::FormShow() {
    setupFormShow();
    fieldsFromView();
}

void TMULTIP::fieldsFromView() {
    for (int i = 0; i < OptionCount; ++i)
        L[static_cast<std::size_t>(i)]->setChecked(SetupView.L[static_cast<std::size_t>(i)]);
    curveFieldsFromView();
    CustomTitle1->setText(SetupView.CustomTitle1);
    CustomTitle2->setText(SetupView.CustomTitle2);
    DAMPERSELECT->setChecked(SetupView.DAMPERSELECT);
    INLETVANESELECT->setChecked(SetupView.INLETVANESELECT);
    VALVESELECT->setChecked(SetupView.VALVESELECT);
    CUST1SELECT->setChecked(SetupView.CUST1SELECT);
    CUST2SELECT->setChecked(SetupView.CUST2SELECT);
    LOGOFILEN->setText(SetupView.LOGOFILEN);
    LOGOFILEN->setToolTip(SetupView.LOGOFILENHint);
    Closing_Line1->setText(SetupView.Closing_Line1);
    Closing_Line2->setText(SetupView.Closing_Line2);
    // Stored CR LF line breaks are turned into LF for the box.
    PRBY->setPlainText(shownLines(SetupView.PRBY));
    CompanyInfo->setPlainText(shownLines(SetupView.CompanyInfo));
    for (int input = 0; input < AnalysisInputCount; ++input)
        Analysis[static_cast<std::size_t>(input)]->setText(
            SetupView.Analysis[static_cast<std::size_t>(input)]);
    L9->setChecked(SetupView.L9);
}

// A separate method so that Reset can refresh the curves alone.
void TMULTIP::curveFieldsFromView() {
    for (int curve = 0; curve < SetupCurveCount; ++curve)
        for (int point = 0; point < FlowPointCount; ++point)
            Curves[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)]->setText(
                SetupView.Curves[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)]);
}

// The reverse of fieldsFromView. Hidden widgets are included, so values that are not offered keep
// their stored settings.
void TMULTIP::viewFromFields() {
    for (int i = 0; i < OptionCount; ++i)
        SetupView.L[static_cast<std::size_t>(i)] = L[static_cast<std::size_t>(i)]->isChecked();
    for (int curve = 0; curve < SetupCurveCount; ++curve)
        for (int point = 0; point < FlowPointCount; ++point)
            SetupView.Curves[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)] =
                Curves[static_cast<std::size_t>(curve)][static_cast<std::size_t>(point)]->text();
    SetupView.CustomTitle1 = CustomTitle1->text();
    SetupView.CustomTitle2 = CustomTitle2->text();
    SetupView.DAMPERSELECT = DAMPERSELECT->isChecked();
    SetupView.INLETVANESELECT = INLETVANESELECT->isChecked();
    SetupView.VALVESELECT = VALVESELECT->isChecked();
    SetupView.CUST1SELECT = CUST1SELECT->isChecked();
    SetupView.CUST2SELECT = CUST2SELECT->isChecked();
    SetupView.LOGOFILEN = LOGOFILEN->text();
    SetupView.Closing_Line1 = Closing_Line1->text();
    SetupView.Closing_Line2 = Closing_Line2->text();
    SetupView.PRBY = storedLines(PRBY->toPlainText());
    SetupView.CompanyInfo = storedLines(CompanyInfo->toPlainText());
    for (int input = 0; input < AnalysisInputCount; ++input)
        SetupView.Analysis[static_cast<std::size_t>(input)] =
            Analysis[static_cast<std::size_t>(input)]->text();
    SetupView.L9 = L9->isChecked();
}

// Static because it uses only the field. MULTEXIT may change the text, and the result is always
// written back.
void TMULTIP::leaveCurveField(QLineEdit* field) {
    QString text = field->text();
    MULTEXIT(text);
    field->setText(text);
}

// Only curve fields install this filter; the qobject_cast keeps other objects out.
bool TMULTIP::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        // Only digits, the point and backspace may be typed; keys without a character
        // (Tab, arrows, Delete, shortcuts) go on as usual.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Example: if MULTkeyPress rejects 'a', returning true drops the key. Backspace carries a
        // character that is not printable, so it goes on regardless.
        if (text.size() == 1 && text.at(0).isPrint() && !MULTkeyPress(text.at(0)))
            return true;
    } else if (field && event->type() == QEvent::FocusOut) {
        // The focus-out event itself still goes on to the field after the rule has run.
        leaveCurveField(field);
    }
    // The base filter does not stop the event, so the field still handles it.
    return QDialog::eventFilter(watched, event);
}

void TMULTIP::SelectBClick() {
    // A field being edited is left first, so its exit rule applies to what is stored.
    for (const auto& curve : Curves)
        for (QLineEdit* field : curve)
            if (field == focusWidget())
                leaveCurveField(field);
    viewFromFields();
    // Runs after viewFromFields, so what is saved is exactly what the widgets hold.
    Save_Opt();
    accept();
}

void TMULTIP::cancel_buttonClick() {
    reject();
}

// Go Back stops at the first page; Next Page, below, stops at the last.
void TMULTIP::BitBtn2Click() {
    if (PageControl->currentIndex() > 0)
        PageControl->setCurrentIndex(PageControl->currentIndex() - 1);
}

void TMULTIP::BitBtn3Click() {
    if (PageControl->currentIndex() + 1 < PageControl->count())
        PageControl->setCurrentIndex(PageControl->currentIndex() + 1);
}

void TMULTIP::BitBtn20Click() {
    // Only the curve fields are refreshed afterwards, so other edits on the open window are kept.
    ResetCurves();
    curveFieldsFromView();
}

void TMULTIP::NOTE3Click() {
    PageControl->setCurrentIndex(ReportLayoutPage);
}

void TMULTIP::VIEVLogo() {
    // TCLG opens on the name typed in the field. If the user does not accept, TCLG restores this
    // same name, so the tooltip then shows the field's text.
    Setup.CustomLogoFile = LOGOFILEN->text();
    if (CLG) {
        CLG->exec();
        // The field takes the name chosen in TCLG only when a readable picture was accepted with
        // OK.
        if (CLG->LogoAccepted)
            LOGOFILEN->setText(Setup.CustomLogoFile);
    }
    LOGOFILEN->setToolTip(Setup.CustomLogoFile);
}
