/*
 * A modal dialog that holds the five wizard pages in one QTabWidget. The constructor builds each
 * page, registers it in pages under its tab index through addNavigation, and copies the page's
 * widgets into public members. FormCreate then binds the parameter controls and installs the chart
 * steps. Showing loads the fields into the edits and, if the duty cycle passes, runs the estimate.
 * Continue, Go Back and tab changes check the duty cycle and recalculate before moving, and
 * deactivation, saving and hiding store the fields back. Shared.WizardReady and the showing and
 * inPageChange flags decide when a tab change runs that check.
 */
#include "wizard/TFANFORM.h"

#include "calc/Calculation.h"
#include "calc/InputBinding.h"
#include "calc/ProjectSession.h"
#include "calcviews/TCALCREP.h"
#include "charts/EstimationCharts.h"
#include "chartviews/EnergyGraphsPage.h"
#include "core/ApplicationKind.h"
#include "core/ProgramInfo.h"
#include "core/SharedState.h"
#include "exchangeviews/TableActions.h"
#include "files/ProjectFile.h"
#include "help/Help.h"
#include "setup/SetupOptions.h"
#include "widgets/ArtPicture.h"
#include "widgets/ModalFocus.h"
#include "widgets/ScreenFit.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"
#include "wizard/CustomerPage.h"
#include "wizard/EnergyEstimationPage.h"
#include "wizard/FinalReportPage.h"
#include "wizard/SystemDataPage.h"
#include "wizard/WizardPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

// Resources of a static library must be registered by name, outside any namespace.
static void initWizardArt() {
    Q_INIT_RESOURCE(wizardart);
}

QString wizardHelpTopic(int page) {
    // Topics are indexed by page, so page 2 gives "STEP4". Any page outside 0 .. Count - 1 returns
    // an empty string.
    static const char* const topics[WizardPage::Count] = {"STEP1", "STEP2", "STEP4", "STEP5",
                                                          "STEP6"};
    return page >= 0 && page < WizardPage::Count ? QString::fromLatin1(topics[page]) : QString();
}

// ---------------------------------------------------------------------------------------
TFANFORM::TFANFORM(QWidget* parent) : QDialog(parent) {
    // The resources are registered before any page is built, so the pages' pictures can be loaded
    // from them.
    initWizardArt();
    initProgramArt();
    keepFocusAcrossModalWindows();
    setObjectName(QStringLiteral("TFANFORM"));
    setWindowTitle(QStringLiteral("QVN Drives Enervane"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(1000, 680);
    // On a smaller screen the window fits it and its pages scroll.
    ScreenFit::allowShrinking(this);
    setFont(WizardPage::windowFont());
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 1000, 680);
    // The tabs alone carry the style sheet: the pages keep the palette's colours.
    ThemeColors::followStyleSheet(PageControl1->tabBar(), [this] {
        using S = ThemeColors::Surface;
        const QPalette base = ThemeColors::basePalette(PageControl1);
        return QStringLiteral("QTabBar::tab { width: 150px; height: 30px; border: 1px solid %1; "
                              "border-bottom: none; border-top-left-radius: 7px; "
                              "border-top-right-radius: 7px; background: %2; color: %3; "
                              "margin-right: 2px; }"
                              "QTabBar::tab:selected { background: %4; color: %5; "
                              "font-weight: bold; }")
            .arg(ThemeColors::border(S::Tab, base).name(),
                 ThemeColors::surface(S::Tab, base).name(), ThemeColors::text(S::Tab, base).name(),
                 ThemeColors::surface(S::SelectedTab, base).name(),
                 ThemeColors::text(S::SelectedTab, base).name());
    });
    buildCustomerPage();
    buildSystemPage();
    buildResultsPage();
    buildGraphsPage();
    buildReportPage();
    // Connected only after all five pages exist, so the current-index change caused by adding the
    // first tab does not reach PageControl1Change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // Edits, buttons and lists take the style's own font rather than their window's; the
    // whole window speaks Arial.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QComboBox*>(w))
            continue;
        QFont font = WizardPage::windowFont(w->font().pixelSize() > 0 ? w->font().pixelSize() : 13,
                                            w->font().bold());
        w->setFont(font);
    }

    // The customer fields are registered before FormCreate binds the controls; the destructor
    // withdraws them only while they are still this wizard's.
    setCustomerFields(&customerPage->fields());
    FormCreate();
}

TFANFORM::~TFANFORM() {
    // The program has one wizard; its fields and the charts' part of the recalculation go
    // with it.
    if (&customerFields() == &customerPage->fields()) {
        setCustomerFields(nullptr);
        removeChartSteps();
    }
}

// WizardReady is set last, so page changes made while binding and installing check nothing in
// PageControl1Change.
void TFANFORM::FormCreate() {
    PageControl1->setCurrentIndex(0);
    setDefaultButton(0);
    BindParameterControls();
    // After the duty total under the duty fields, the charts color the duty bars by it.
    installChartSteps();
    Shared.WizardReady = true;
    Shared.GraphType = 5;
    graphs->CheckBox1->setChecked(true);
    setGraphs3D(true);
}

void TFANFORM::setGraphChooser(TGRSEL* chooser) {
    graphs->setChooser(chooser);
}

// ---------------------------------------------------------------------------------------
// Pages

// The navigation buttons of a page run the wizard's handlers.
void TFANFORM::addNavigation(WizardPage* page) {
    // The page must already be a tab: indexOf returns -1 otherwise, and that would index pages out
    // of range.
    const int index = PageControl1->indexOf(page);
    pages[static_cast<std::size_t>(index)] = page;
    // Go Back on the first page closes the wizard; on every later page it steps back with the duty
    // check.
    if (index == 0)
        connect(page->goBack, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    else
        connect(page->goBack, &QPushButton::clicked, this, [this] { GOBACKCLICK(); });
    connect(page->help, &QPushButton::clicked, this, [this] { helpClick(); });
    // Next, save and close are optional, so only the buttons a page has get connected.
    if (page->next)
        connect(page->next, &QPushButton::clicked, this, [this] { CONTINUECLICK(); });
    if (page->save)
        connect(page->save, &QPushButton::clicked, this, [this] { BitBtn14Click(); });
    if (page->close)
        connect(page->close, &QPushButton::clicked, this, [this] { BitBtn15Click(); });
    page->putNavigationLast();
}

void TFANFORM::buildCustomerPage() {
    customerPage = new CustomerPage(PageControl1);
    addNavigation(customerPage);
    customer = customerPage->customer;
    NOTE1 = customerPage->NOTE1;
    NOTE2 = customerPage->NOTE2;
    NOTE3 = customerPage->NOTE3;
    // Only the project name edit marks the project modified and raises projectNameChanged.
    connect(customer[CustomerFields::PROJECTNAME], &QLineEdit::textChanged, this,
            [this] { TEXTChange(); });
    connect(customerPage->ReportLayout, &QPushButton::clicked, this,
            [this] { ReportLayoutClick(); });
    connect(customerPage->BitBtn20, &QPushButton::clicked, this, [this] { BitBtn20Click(); });
    connect(NOTE3, &TLink::clicked, this, [this] { NOTE3Click(); });
}

void TFANFORM::buildSystemPage() {
    systemPage = new SystemDataPage(PageControl1);
    addNavigation(systemPage);
    Incentive01 = systemPage->Incentive01;
    Incentive02 = systemPage->Incentive02;
    Label50 = systemPage->Label50;
    DutyChart = systemPage->DutyChart;
    connect(Incentive01, &QRadioButton::clicked, this, [this] { Incentive01Click(); });
    connect(Incentive02, &QRadioButton::clicked, this, [this] { Incentive02Click(); });
    connect(systemPage->BitBtn19, &QPushButton::clicked, this, [this] { BitBtn19Click(); });
    connect(systemPage->ImportDuty, &QPushButton::clicked, this, [this] { ImportDutyClick(); });
}

BoundEdit* TFANFORM::field(int n) const {
    // n runs from 1 to 20, as in SystemDataPage::field.
    return systemPage->field(n);
}

void TFANFORM::buildResultsPage() {
    auto* page = new EnergyEstimationPage(PageControl1);
    addNavigation(page);
    connect(page, &EnergyEstimationPage::methodClicked, this,
            [this](const QString& name) { methodButtonClick(name); });
    connect(page, &EnergyEstimationPage::lifetimeClicked, this, [this] { LifetimeClick(); });
    connect(page, &EnergyEstimationPage::exportTableClicked, this, [this] { ExportTableClick(); });
}

void TFANFORM::buildGraphsPage() {
    auto* page =
        new WizardPage(PageControl1, 3, QStringLiteral("Step 5."), QStringLiteral("Energy Graphs"));
    graphs = new EnergyGraphsPage(page);
    graphs->setObjectName(QStringLiteral("EnergyGraphsPage"));
    // The graphs fill the page between the step header and the navigation buttons, with an 8 px
    // margin at each side.
    graphs->setGeometry(8, 44, WizardPage::Width - 16, WizardPage::ButtonTop - 52);
    addNavigation(page);
}

void TFANFORM::buildReportPage() {
    reportPage = new FinalReportPage(PageControl1);
    addNavigation(reportPage);
    ExportSelection = reportPage->ExportSelection;
    BitBtn28 = reportPage->BitBtn28;
    BitBtn25 = reportPage->BitBtn25;
    BitBtn27 = reportPage->BitBtn27;
    BitBtn33 = reportPage->BitBtn33;
}

void TFANFORM::setMailDialog(TEMAILREPORT* window) {
    reportPage->setMailDialog(window);
}

// ---------------------------------------------------------------------------------------
// Show, activation, navigation

void TFANFORM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show called by the program runs FormShow; a spontaneous show, such as the system
    // restoring the window, does not reload the fields.
    if (!event->spontaneous())
        FormShow();
}

void TFANFORM::FormShow() {
    // While showing is true, the setCurrentIndex(0) below and the incentive handlers cause no duty
    // check in PageControl1Change.
    showing = true;
    UpdateCustomerNote();
    PageControl1->setCurrentIndex(0);
    setDefaultButton(0);
    focusFirstField();
    // The offscreen platform of the tests has no stacking order to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    set_fields(LoadFields);
    // typed is cleared for all 20 fields after loading, so hideEvent later leaves only the fields
    // typed into since this show.
    for (int n = 1; n <= 20; ++n)
        field(n)->typed = false;
    UpdateDutyTotal();
    // The estimate and the window title change only when the duty cycle passes and the application
    // type is an estimated one.
    if (CheckDutyCycle()) {
        if (isEstimatedApplication(Shared.AppType)) {
            setWindowTitle(QString::fromLatin1(ProgramCaption) +
                           QStringLiteral(", Active Project: ") + applicationTitle(Shared.AppType));
            CalculateEnergy(Shared.AppType);
            ShowSavings(Shared.AppType);
        }
    }
    graphs->selectFirstGraph();
    ShowGraphOfType();
    FillCostGraph();
    graphs->showTimeView();
    // The incentive kind as the project holds it; checking a button runs its handler.
    if (projectHasOneTimeIncentive()) {
        Incentive01->setChecked(true);
        Incentive01Click();
    } else {
        Incentive02->setChecked(true);
        Incentive02Click();
    }
    showing = false;
}

bool TFANFORM::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Each time the wizard becomes active the controls are bound again.
        BindParameterControls();
    } else if (event->type() == QEvent::WindowDeactivate) {
        // Another window of the program over the wizard gets the fields as they stand;
        // switching to another program does not.
        // A value typed but not yet left is checked silently on the way: the user comes back
        // to the field and leaves it later.
        if (QApplication::activeWindow() != nullptr)
            set_fields(StoreFields);
    }
    return QDialog::event(event);
}

void TFANFORM::resizeEvent(QResizeEvent* event) {
    // The pages fill the window, however large the screen lets it be.
    PageControl1->setGeometry(rect());
    QDialog::resizeEvent(event);
}

void TFANFORM::hideEvent(QHideEvent* event) {
    // Closing leaves a field typed into for good, with all that leaving it does; then the
    // table receives the fields.
    if (!event->spontaneous() && Shared.WizardReady) {
        for (int n = 1; n <= 20; ++n)
            if (field(n)->typed)
                field(n)->leave();
        set_fields(StoreFields);
    }
    QDialog::hideEvent(event);
}

void TFANFORM::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc is taken; it bypasses QDialog's Esc, which would reject. Indexing pages
    // relies on all five pages being registered.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc is the page's "&Go Back".
        pages[static_cast<std::size_t>(PageControl1->currentIndex())]->goBack->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFANFORM::reject() {
    // The close box closes without a check.
    QDialog::reject();
}

void TFANFORM::setDefaultButton(int page) {
    // The default is cleared on every page's Continue button and then set on the given page's
    // alone. An invalid page, or one without Continue, leaves no default.
    for (WizardPage* p : pages)
        if (p && p->next)
            p->next->setDefault(false);
    if (page >= 0 && page < WizardPage::Count && pages[static_cast<std::size_t>(page)] &&
        pages[static_cast<std::size_t>(page)]->next)
        pages[static_cast<std::size_t>(page)]->next->setDefault(true);
}

void TFANFORM::goToPage(int page) {
    PageControl1->setCurrentIndex(page);
    focusFirstField();
}

void TFANFORM::focusFirstField() {
    const int page = PageControl1->currentIndex();
    // Nothing happens while there is no current tab or its page is not registered.
    if (page < 0 || page >= WizardPage::Count || !pages[static_cast<std::size_t>(page)])
        return;
    if (QWidget* first = pages[static_cast<std::size_t>(page)]->firstField())
        first->setFocus(Qt::OtherFocusReason);
}

void TFANFORM::CONTINUECLICK() {
    // A failing duty cycle keeps the user on the current page. On the last page (index 4) Continue
    // still recalculates but stays where it is.
    if (!CheckDutyCycle())
        return;
    Recalculate();
    if (PageControl1->currentIndex() < 4)
        goToPage(PageControl1->currentIndex() + 1);
}

void TFANFORM::GOBACKCLICK() {
    if (!CheckDutyCycle())
        return;
    Recalculate();
    if (PageControl1->currentIndex() > 0)
        goToPage(PageControl1->currentIndex() - 1);
}

void TFANFORM::BitBtn1Click() {
    reject();
}

void TFANFORM::BitBtn15Click() {
    reject();
}

// The default button is set first, so Enter targets the new page even when the check is skipped.
void TFANFORM::PageControl1Change() {
    setDefaultButton(PageControl1->currentIndex());
    // While the window is built or shown, and while this handler itself turns back to the
    // system data, a page change checks nothing (the duty message would come twice).
    if (!Shared.WizardReady || inPageChange || showing)
        return;
    inPageChange = true;
    if (CheckDutyCycle())
        Recalculate();
    else
        goToPage(1);
    inPageChange = false;
    // Set again, because a failed check may have moved the wizard to page 1.
    setDefaultButton(PageControl1->currentIndex());
}

void TFANFORM::helpClick() {
    GetHelp(wizardHelpTopic(PageControl1->currentIndex()));
}

void TFANFORM::BitBtn19Click() {
    resetDutyCycle();
}

void TFANFORM::ImportDutyClick() {
    ImportDutyLog(this);
}

void TFANFORM::ExportTableClick() {
    ExportEstimateTable();
}

void TFANFORM::BitBtn20Click() {
    customerPage->clear();
}

void TFANFORM::BitBtn14Click() {
    // The fields are stored first, so the save command works on the values shown.
    set_fields(StoreFields);
    if (saveCommand)
        saveCommand();
}

void TFANFORM::TEXTChange() {
    markProjectModified();
    emit projectNameChanged();
}

void TFANFORM::UpdateCustomerNote() {
    // The note is shown while Setup.ShowCustomerInfo is off.
    customerPage->showNote(!Setup.ShowCustomerInfo);
}

void TFANFORM::NOTE3Click() {
    if (setupCommand)
        setupCommand(0);
    // Refreshed after the setup window, whose settings may have changed ShowCustomerInfo.
    UpdateCustomerNote();
}

void TFANFORM::ReportLayoutClick() {
    if (setupCommand)
        setupCommand(3);
    UpdateCustomerNote();
}

void TFANFORM::Incentive01Click() {
    ::Incentive01Click();
}

void TFANFORM::Incentive02Click() {
    ::Incentive02Click();
}

void TFANFORM::LifetimeClick() {
    if (lifetimeWindow)
        lifetimeWindow->exec();
}

void TFANFORM::methodButtonClick(const QString& name) {
    // The overview opens only when the global handler returns true and an overview window has been
    // set.
    if (::methodButtonClick(name) && overview)
        overview->exec();
}
