// The estimation wizard, driven offscreen by its controls' names: first show, the range check
// of the numeric fields, the key filter, navigation with the duty check, the customer fields
// and note, the results page, the method buttons and "Save Estimation".
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "WhenShown.h"

#include "calc/Calculation.h"
#include "calc/InputBinding.h"
#include "calc/ResultsPage.h"
#include "calc/WizardFields.h"
#include "calcviews/TCALCREP.h"
#include "charts/EstimationCharts.h"
#include "chartviews/EnergyGraphsPage.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"
#include "shell/TForm1.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"
#include "wizard/TFANFORM.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <source_location>
#include <vector>

namespace {

const QString DutyMessage = QStringLiteral(
    "Total Duty Cycle Percentages should equal 100%\rPercentages entered currently equal: %1%");

} // namespace

class TestWizard : public DesktopTestCase {
    Q_OBJECT

    std::unique_ptr<TFANFORM> wizard;
    std::vector<std::unique_ptr<QWidget>> standIns;

    // The wizard's control of that type and name. Without one the test fails where it asked,
    // naming the control, and goes on with a stand-in that belongs to no window, so that nothing
    // crashes on the way.
    template <typename T = QWidget>
    T* child(const QString& name, std::source_location at = std::source_location::current()) {
        if (T* found = wizard->findChild<T*>(name))
            return found;
        QTest::qFail(qPrintable(QStringLiteral("the wizard has no %1 named %2")
                                    .arg(QLatin1String(T::staticMetaObject.className()), name)),
                     at.file_name(), static_cast<int>(at.line()));
        auto* standIn = new T;
        standIns.emplace_back(standIn);
        return standIn;
    }
    QString textOf(const QString& name) {
        if (auto* l = wizard->findChild<QLabel*>(name))
            return l->text();
        if (auto* b = wizard->findChild<QPushButton*>(name))
            return b->text();
        return child<QLineEdit>(name)->text();
    }
    int page() const { return wizard->PageControl1->currentIndex(); }

    // A new project of the application, shown as the main window's commands show it.
    void startProject(int app) {
        set_default_values();
        Shared.AppType = app;
        Shared.ProjectActive = true;
        wizard->show();
        QApplication::setActiveWindow(wizard.get());
    }

    // Types into a field as the user does, then leaves it for another field.
    void typeAndLeave(int n, const QString& text) {
        BoundEdit* edit = wizard->field(n);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
        leave(n);
    }
    void leave(int n) {
        // Focus to a customer field: the bound field loses its focus as by a mouse click.
        QLineEdit* other = n == 9 ? wizard->field(8) : wizard->field(9);
        other->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        DesktopTestCase::init();
        DefineAllParameters();
        wizard = std::make_unique<TFANFORM>();
    }
    void cleanup() {
        wizard.reset();
        standIns.clear();
        DesktopTestCase::cleanup();
    }

    void newFanProjectFirstShow() {
        customerFields().setText(CustomerFields::Companyfor, QStringLiteral("old customer"));
        Parameter(20).value = 0; // the previous project had a yearly incentive
        startProject(1);
        QCOMPARE(page(), 0);
        QCOMPARE(child<QLineEdit>("Companyfor")->text(), QString());
        QCOMPARE(customerFields().text(CustomerFields::PROJECTNAME), QString());
        QCOMPARE(textOf("A101"), QStringLiteral("24"));
        QCOMPARE(textOf("A104"), QStringLiteral("10.00"));
        QCOMPARE(textOf("A105"), QStringLiteral("150.0"));
        QCOMPARE(textOf("A114"), QStringLiteral("24"));
        QCOMPARE(textOf("Label50"), QStringLiteral("100%"));
        QCOMPARE(wizard->windowTitle(),
                 QStringLiteral("QVN DRV742 Enervane, Active Project: Fan Application"));
        QCOMPARE(wizard->graphs->SelectionGraphType->currentIndex(), 0);
        QVERIFY(Charts.Graph[0].title.startsWith(QStringLiteral("Annual Operating Cost")));
        // The incentive kind of the previous project is kept.
        QVERIFY(child<QRadioButton>("Incentive02")->isChecked());
        QCOMPARE(fieldText(20), QStringLiteral("0"));
        QCOMPARE(Shared.GraphType, 5);
        // The results page shows what ShowSavings wrote.
        QCOMPARE(textOf("VAL2"), resultsPage().value(QStringLiteral("VAL2")).text);
        QVERIFY(textOf("VAL2").startsWith(QLatin1Char('$')));
        QCOMPARE(textOf("LINE2"), QStringLiteral("Variable Frequency Drive"));
    }

    void pumpHidesTheInletVane() {
        Parameter(20).value = 1;
        startProject(2);
        QCOMPARE(wizard->windowTitle(),
                 QStringLiteral("QVN DRV742 Enervane, Active Project: Pump Application"));
        QVERIFY(child<QRadioButton>("Incentive01")->isChecked());
        wizard->PageControl1->setCurrentIndex(2);
        QVERIFY(!child("LINE4")->isVisible());
        QVERIFY(!child("VALUE3")->isVisible());
        QVERIFY(child("LINE3")->isVisible());
    }

    void rangeCheck_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("hours above") << 1 << "25"
                                     << "24" << 1;
        QTest::newRow("hours below") << 1 << "0"
                                     << "1" << 1;
        QTest::newRow("hours inside") << 1 << "12"
                                      << "12" << 0;
        QTest::newRow("price rounds up") << 4 << "7.456"
                                         << "7.46" << 0;
        QTest::newRow("price as a float") << 4 << "7.455"
                                          << "7.45" << 0;
        QTest::newRow("price decimals") << 4 << "8"
                                        << "8.00" << 0;
        QTest::newRow("motor emptied") << 5 << ""
                                       << "0.2" << 1;
        QTest::newRow("motor rounds") << 5 << "0.25"
                                      << "0.3" << 0;
        QTest::newRow("motor above") << 5 << "6000"
                                     << "5000.0" << 1;
        QTest::newRow("incentive negative") << 8 << "-5"
                                            << "0.0" << 1;
        // A comma is the decimal mark of a field with decimals; a field holds one mark at most.
        QTest::newRow("price, decimal comma") << 4 << "12,5"
                                              << "12.50" << 0;
        QTest::newRow("motor, decimal comma") << 5 << "0,25"
                                              << "0.3" << 0;
        QTest::newRow("second mark, comma") << 4 << "1.2,5"
                                            << "1.25" << 0;
        QTest::newRow("second mark, point") << 4 << "1,2.3"
                                            << "1.23" << 0;
        // A field of whole numbers drops a comma: a thousands separator reads right.
        QTest::newRow("cost, thousands comma") << 9 << "12,500"
                                               << "12500" << 0;
        QTest::newRow("hours, comma") << 1 << "7,5"
                                      << "24" << 1;
        QTest::newRow("inner minus") << 1 << "1-2"
                                     << "1" << 0;
        QTest::newRow("lone minus") << 2 << "-"
                                    << "1" << 1;
    }
    void rangeCheck() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        Shared.ProjectModified = false;
        typeAndLeave(field, typed);
        QCOMPARE(wizard->field(field)->text(), shown);
        QCOMPARE(fieldText(field), shown);
        QCOMPARE(fake->beeps, beeps);
        QVERIFY(Shared.ProjectModified);
        // The check does not touch the table; the table gets the text when the wizard is left.
        QCOMPARE(Parameter(field).value, parameterDefault(field));
    }

    void dutyFieldRecalculatesAtOnce() {
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        const QString before = resultsPage().value(QStringLiteral("VAL2")).text;
        typeAndLeave(10, QStringLiteral("12.7"));
        QCOMPARE(textOf("A110"), QStringLiteral("13"));
        QCOMPARE(fake->beeps, 0);
        QCOMPARE(textOf("Label50"), QStringLiteral("112!"));
        // Red, made darker where pure red would not read on the page.
        QCOMPARE(child<QLabel>("Label50")->palette().color(QPalette::WindowText),
                 ThemeColors::readable(Qt::red, ThemeColors::background(child<QLabel>("Label50"))));
        QCOMPARE(Charts.DutyChart.series.first().color, QColor(Qt::red));
        // Back to a total of 100: the total turns black and the results follow.
        typeAndLeave(14, QStringLiteral("12"));
        QCOMPARE(textOf("Label50"), QStringLiteral("100%"));
        QVERIFY(resultsPage().value(QStringLiteral("VAL2")).text != before);
        QCOMPARE(textOf("VAL2"), resultsPage().value(QStringLiteral("VAL2")).text);
    }

    void keyFilter() {
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        BoundEdit* edit = wizard->field(9);
        edit->setFocus(Qt::MouseFocusReason);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("1a2 b-3.x4"));
        QCOMPARE(edit->text(), QStringLiteral("12-3.4"));
        QApplication::clipboard()->setText(QStringLiteral("999"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("12-3.4"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("12-3."));
        QCOMPARE(fieldText(9), QStringLiteral("12-3."));
        QCOMPARE(edit->maxLength(), 6);
        QCOMPARE(wizard->field(5)->maxLength(), 8);
    }

    void textsLongerThanTheFieldsStayWhole() {
        startProject(1);
        const QString fax = QStringLiteral("+1 555 0100 extension 4411 (night line)");
        customerFields().setText(CustomerFields::Faxfor, fax);
        QCOMPARE(customerFields().text(CustomerFields::Faxfor), fax);
        Parameter(9).value = 1000000; // the drive cost a file may hold
        set_fields(LoadFields);
        QCOMPARE(textOf("A109"), QStringLiteral("1000000"));
        // Typed again, the field takes its six characters.
        wizard->PageControl1->setCurrentIndex(1);
        typeAndLeave(9, QStringLiteral("1234567"));
        QCOMPARE(textOf("A109"), QStringLiteral("123456"));
    }

    // A text from a project file longer than its edit stays whole, but typing never makes a
    // text longer than the edit takes: over the limit an edit may only remove characters.
    void typingStopsAtTheLimit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("limit");
        QTest::newRow("company") << "Companyfor" << QStringLiteral("Company ").repeated(9) << 60;
        QTest::newRow("fax") << "Faxfor"
                             << "+1 555 0100 extension 4411 (night) 99" << 35;
        QTest::newRow("drive cost") << "A109"
                                    << "1000000" << 6;
    }
    void typingStopsAtTheLimit() {
        QFETCH(QString, name);
        QFETCH(QString, loaded);
        QFETCH(int, limit);
        startProject(1);
        // The text as a project file brings it.
        const auto load = [&] {
            if (name == QLatin1String("A109")) {
                Parameter(9).value = static_cast<float>(fieldNumber(loaded));
                set_fields(LoadFields);
            } else {
                customerFields().setText(name == QLatin1String("Faxfor")
                                             ? CustomerFields::Faxfor
                                             : CustomerFields::Companyfor,
                                         loaded);
            }
        };
        if (name == QLatin1String("A109"))
            wizard->PageControl1->setCurrentIndex(1);
        load();
        QLineEdit* edit = child<QLineEdit>(name);
        QCOMPARE(edit->text(), loaded);
        edit->setFocus(Qt::MouseFocusReason);
        // Typing over a selection that leaves the text too long is refused as a whole.
        edit->setSelection(1, 1);
        QTest::keyClick(edit, Qt::Key_5);
        QCOMPARE(edit->text(), loaded);
        QCOMPARE(edit->selectedText(), loaded.mid(1, 1));
        // Undo brings back a text the field held, and typing after it still stops at the limit.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        edit->home(false);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        const QString undone = edit->text();
        QVERIFY(undone == loaded || undone == loaded.chopped(1) ||
                undone == loaded.mid(1).chopped(1));
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_5);
        QCOMPARE(edit->text(), undone.size() >= limit ? undone : undone + QLatin1Char('5'));
        load();
        QCOMPARE(edit->text(), loaded);
        // At and over the limit nothing can be typed, at either end; Backspace and Delete work.
        QString expected = loaded;
        for (bool atEnd = true; expected.size() >= limit; atEnd = !atEnd) {
            if (atEnd)
                edit->end(false);
            else
                edit->home(false);
            QTest::keyClick(edit, Qt::Key_5);
            QCOMPARE(edit->text(), expected);
            QTest::keyClick(edit, atEnd ? Qt::Key_Backspace : Qt::Key_Delete);
            expected.remove(atEnd ? expected.size() - 1 : 0, 1);
            QCOMPARE(edit->text(), expected);
        }
        // One below the limit, one character more.
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("55"));
        QCOMPARE(edit->text(), expected + QLatin1Char('5'));
        QCOMPARE(edit->maxLength(), limit);
    }

    void nothingButTheKeyFilterReachesAField() {
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        BoundEdit* edit = wizard->field(9);
        edit->setFocus(Qt::MouseFocusReason);
        edit->clear();
        // Pasting the selection with the middle button, and inserting text as an input method
        // would: both refused.
        QApplication::clipboard()->setText(QStringLiteral("12ab"), QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton);
        edit->insert(QStringLiteral("9x"));
        QCOMPARE(edit->text(), QString());
        edit->insert(QStringLiteral("9"));
        QCOMPARE(edit->text(), QStringLiteral("9"));
        // What arrives passes the same filter as what is typed: a comma in a field with
        // decimals is its decimal point, once.
        BoundEdit* price = wizard->field(4);
        price->clear();
        price->insert(QStringLiteral("12,5"));
        QCOMPARE(price->text(), QStringLiteral("12.5"));
        price->insert(QStringLiteral(","));
        QCOMPARE(price->text(), QStringLiteral("12.5"));
        edit->insert(QStringLiteral(","));
        QCOMPARE(edit->text(), QStringLiteral("9"));
        QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void leavingUnchangedMarksModified() {
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        Shared.ProjectModified = false;
        wizard->field(3)->setFocus(Qt::MouseFocusReason);
        leave(3);
        QVERIFY(Shared.ProjectModified);
        QCOMPARE(textOf("A103"), QStringLiteral("52"));
    }

    void dutyMessageBlocksThePages() {
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        typeAndLeave(11, QStringLiteral("3"));
        fake->expect(platform::Icon::Error, DutyMessage.arg(101), platform::Buttons::Ok);
        child<QPushButton>("Continue2")->click();
        QCOMPARE(page(), 1);
        fake->expect(platform::Icon::Error, DutyMessage.arg(101), platform::Buttons::Ok);
        child<QPushButton>("GoBack2")->click();
        QCOMPARE(page(), 1);
        // A tab click shows the message once and comes back to the system data.
        fake->expect(platform::Icon::Error, DutyMessage.arg(101), platform::Buttons::Ok);
        wizard->PageControl1->setCurrentIndex(3);
        QCOMPARE(page(), 1);
        QCOMPARE(fake->messages.size(), 3);
        // Closed and shown again, the wizard starts on the first page with the same total:
        // the show says so once, and "&Go Back" there closes without a check.
        wizard->hide();
        const QString caption = wizard->windowTitle();
        wizard->setWindowTitle(QStringLiteral("before"));
        fake->expect(platform::Icon::Error, DutyMessage.arg(101), platform::Buttons::Ok);
        wizard->show();
        QCOMPARE(page(), 0);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("before")); // nothing was calculated
        QVERIFY(caption.endsWith(QStringLiteral("Fan Application")));
        child<QPushButton>("BitBtn1")->click();
        QVERIFY(!wizard->isVisible());
        QCOMPARE(fake->messages.size(), 4);
    }

    void continueAndGoBackWalkThePages() {
        startProject(1);
        for (int p = 1; p <= 4; ++p) {
            child<QPushButton>(QStringLiteral("Continue%1").arg(p))->click();
            QCOMPARE(page(), p);
        }
        child<QPushButton>("GoBack5")->click();
        QCOMPARE(page(), 3);
        // Enter is the page's "&Continue", Esc its "&Go Back".
        QTest::keyClick(wizard.get(), Qt::Key_Escape);
        QCOMPARE(page(), 2);
        QVERIFY(child<QPushButton>("Continue3")->isDefault());
        QTest::keyClick(child<QPushButton>("Continue3"), Qt::Key_Return);
        QCOMPARE(page(), 3);
        wizard->PageControl1->setCurrentIndex(4);
        child<QPushButton>("BitBtn15")->click();
        QVERIFY(!wizard->isVisible());
        // The next show starts on the first page again.
        wizard->show();
        QCOMPARE(page(), 0);
    }

    void helpTopics() {
        // The help pages of an installation beside the program.
        fake->programDir = env->path();
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("QVN_EE32"))));
        for (const char* topic : {"STEP1", "STEP2", "STEP4", "STEP5", "STEP6"}) {
            QFile page(env->file(QStringLiteral("QVN_EE32/%1.htm").arg(QLatin1String(topic))));
            QVERIFY(page.open(QIODevice::WriteOnly));
        }
        startProject(1);
        // Page 1 holds steps 2 and 3 and asks for step 2; no page asks for step 3.
        const char* topics[] = {"STEP1", "STEP2", "STEP4", "STEP5", "STEP6"};
        for (int p = 0; p < 5; ++p) {
            wizard->PageControl1->setCurrentIndex(p);
            fake->opened.clear();
            child<QPushButton>(QStringLiteral("Help%1").arg(p + 1))->click();
            QCOMPARE(
                fake->opened,
                QStringList{
                    QStringLiteral("OPEN ") +
                    env->file(QStringLiteral("QVN_EE32/%1.htm").arg(QLatin1String(topics[p])))});
        }
    }

    void resetButtons() {
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        typeAndLeave(10, QStringLiteral("50"));
        QCOMPARE(textOf("Label50"), QStringLiteral("149!"));
        child<QPushButton>("BitBtn19")->click();
        QCOMPARE(textOf("A110"), QStringLiteral("1"));
        QCOMPARE(textOf("A119"), QStringLiteral("0"));
        QCOMPARE(textOf("Label50"), QStringLiteral("100%"));
        // The customer reset empties all ten fields.
        for (int f = 0; f < CustomerFields::Count; ++f)
            customerFields().setText(static_cast<CustomerFields::Field>(f), QStringLiteral("x"));
        child<QPushButton>("BitBtn20")->click();
        for (int f = 0; f < CustomerFields::Count; ++f)
            QCOMPARE(customerFields().text(static_cast<CustomerFields::Field>(f)), QString());
    }

    void projectNameUpdatesTheStatusLine() {
        TForm1 main;
        // As the program connects them.
        connect(wizard.get(), &TFANFORM::projectNameChanged, &main, &TForm1::RefreshStatusLine);
        main.setProjectNameField(wizard->customer[CustomerFields::PROJECTNAME]);
        startProject(1);
        Shared.ProjectModified = false;
        QLineEdit* name = child<QLineEdit>("PROJECTNAME");
        QCOMPARE(name->maxLength(), 60);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("AH"));
        QVERIFY(Shared.ProjectModified);
        QCOMPARE(main.StatusPanel1->text(), QStringLiteral("Project Name: AH"));
        name->clear();
        QCOMPARE(main.StatusPanel1->text(), QStringLiteral("Project Name: <No Name>"));
        QCOMPARE(child<QLineEdit>("Telfor")->maxLength(), 35);
    }

    void customerNote() {
        Setup.ShowCustomerInfo = false;
        startProject(1);
        QVERIFY(wizard->NOTE1->isVisible());
        QVERIFY(wizard->NOTE3->isVisible());
        Setup.ShowCustomerInfo = true;
        wizard->NOTE3Click(); // no setup window here: the note follows the option at once
        QVERIFY(!wizard->NOTE1->isVisible());
        QVERIFY(!wizard->NOTE2->isVisible());
    }

    void incentiveButtonsWriteA120() {
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        child<QRadioButton>("Incentive01")->click();
        QCOMPARE(fieldText(20), QStringLiteral("1"));
        child<QRadioButton>("Incentive02")->click();
        QCOMPARE(fieldText(20), QStringLiteral("0"));
        QVERIFY(!wizard->field(20)->isVisible());
        QVERIFY(!wizard->field(7)->isVisible());
    }

    void methodButtonsOpenTheOverview_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("topShaft");
        QTest::addColumn<QString>("bottomShaft");
        QTest::newRow("fan drive") << 1 << "LINE2"
                                   << "AIR"
                                   << "150.00"
                                   << "0.15";
        QTest::newRow("fan damper") << 1 << "LINE3"
                                    << "AIR"
                                    << "150.00"
                                    << "45.45";
        QTest::newRow("pump valve") << 2 << "LINE3"
                                    << "LIQUID"
                                    << "150.00"
                                    << "45.45";
    }
    void methodButtonsOpenTheOverview() {
        QFETCH(int, app);
        QFETCH(QString, button);
        QFETCH(QString, medium);
        QFETCH(QString, topShaft);
        QFETCH(QString, bottomShaft);
        TCALCREP overview(wizard.get());
        wizard->setOverview(&overview);
        startProject(app);
        wizard->PageControl1->setCurrentIndex(2);
        QString shownMedium, top, bottom;
        whenShown<TCALCREP>([&](TCALCREP* d) {
            shownMedium = d->findChild<QLabel*>(QStringLiteral("FLOWM"))->text();
            top = d->findChild<QLabel*>(QStringLiteral("SHP10"))->text();
            bottom = d->findChild<QLabel*>(QStringLiteral("SHP100"))->text();
            d->reject();
        });
        child<QPushButton>(button)->click();
        QCOMPARE(shownMedium, medium);
        QCOMPARE(top, topShaft);
        QCOMPARE(bottom, bottomShaft);
        // "No Speed Control" only explains itself.
        fake->expect(platform::Icon::Information,
                     QStringLiteral("No Speed Control: Energy Cost when the motor is running "
                                    "across the line."),
                     platform::Buttons::Ok);
        child<QPushButton>("LINE1")->click();
    }

    // A value typed but not yet left reaches the table through the same range check as leaving
    // the field, whether another window opens over the wizard or the close box closes it. Only
    // closing leaves the field for good, and so does all that leaving does: the beep, the
    // modified project, the duty total. The file written then reads back without a word.
    void storingChecksAValueNotYetLeft_data() {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("beeps");
        QTest::newRow("hours, window over") << false << 1 << "30"
                                            << "24" << 0;
        QTest::newRow("motor emptied, window over") << false << 5 << ""
                                                    << "0.2" << 0;
        QTest::newRow("price, window over") << false << 4 << "7.456"
                                            << "7.46" << 0;
        QTest::newRow("hours, close box") << true << 1 << "30"
                                          << "24" << 1;
        QTest::newRow("duty, close box") << true << 10 << "250"
                                         << "100" << 1;
    }
    void storingChecksAValueNotYetLeft() {
        QFETCH(bool, closed);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, beeps);
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        BoundEdit* edit = wizard->field(field);
        // The page opens in its first field: moving to another one leaves that one.
        edit->setFocus(Qt::MouseFocusReason);
        Shared.ProjectModified = false;
        edit->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, typed); // not left
        QDialog over(wizard.get());
        if (closed) {
            wizard->close();
            QVERIFY(!wizard->isVisible());
        } else {
            over.show();
            QApplication::setActiveWindow(&over);
        }
        const auto value = static_cast<float>(fieldNumber(stored));
        QCOMPARE(Parameter(field).value, value);
        QCOMPARE(fieldText(field), stored);
        QCOMPARE(fake->beeps, beeps);
        QCOMPARE(Shared.ProjectModified, closed);
        if (closed) {
            QCOMPARE(textOf("Label50"),
                     field == 10 ? QStringLiteral("199!") : QStringLiteral("100%"));
        } else {
            // The field shows what the table holds; it is still to be left.
            QCOMPARE(edit->text(), stored);
            QApplication::setActiveWindow(wizard.get());
            QCOMPARE(WizardFields.Tag[0], 1); // the binding is renewed on the way back
        }
        const QString file = env->file(QStringLiteral("typed.KSF"));
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        QVERIFY(WriteProjectFile(file));
        Parameter(field).value = parameterDefault(field);
        QVERIFY(ReadProjectFile(file, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Parameter(field).value, value);
    }

    void saveEstimationStoresAJustTypedValue() {
        int saves = 0;
        wizard->setSaveCommand([&saves] { ++saves; });
        startProject(1);
        wizard->PageControl1->setCurrentIndex(1);
        BoundEdit* hours = wizard->field(1);
        hours->setFocus(Qt::MouseFocusReason);
        hours->selectAll();
        QTest::keyClicks(hours, QStringLiteral("12"));
        wizard->PageControl1->setCurrentIndex(4);
        child<QPushButton>("BitBtn14")->click();
        QCOMPARE(saves, 1);
        QCOMPARE(Parameter(1).value, 12.0f);
    }

    void reportPage() {
        startProject(1);
        QCOMPARE(wizard->ExportSelection->count(), 7);
        QCOMPARE(wizard->ExportSelection->itemText(6), QStringLiteral("TIF (Graphics Program)"));
        QVERIFY(wizard->BitBtn33->isEnabled());
        wizard->ExportSelection->setCurrentIndex(3);
        // The choice stays for the next show.
        wizard->hide();
        wizard->show();
        QCOMPARE(wizard->ExportSelection->currentIndex(), 3);
        for (const char* name : {"BitBtn28", "BitBtn25", "BitBtn27", "BitBtn33"})
            QCOMPARE(child<QPushButton>(name)->text(), QStringLiteral("GO!"));
    }
};

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
