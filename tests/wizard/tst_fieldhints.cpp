// Each numeric field's tooltip gives the values it may take and their unit, from the table the
// field's values are checked against.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "analysisviews/TLIFE.h"
#include "core/AnalysisInputs.h"
#include "core/Numbers.h"
#include "core/ParameterTable.h"
#include "setup/SetupOptions.h"
#include "setupwindow/TMULTIP.h"
#include "wizard/BoundEdit.h"
#include "wizard/TFANFORM.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// The two numbers of a tooltip's "<minimum> to <maximum>".
bool rangeOf(const QString& tip, double* minimum, double* maximum) {
    // Only the first "to" pair counts. In "...total 100%\n0 to 100 (%)" the "100%" is not followed
    // by " to", so the match gives 0 and 100.
    static const QRegularExpression range(QStringLiteral("(-?[0-9.]+) to (-?[0-9.]+)"));
    const QRegularExpressionMatch match = range.match(tip);
    if (!match.hasMatch())
        return false;
    *minimum = match.captured(1).toDouble();
    *maximum = match.captured(2).toDouble();
    return true;
}

} // namespace

// Each row checks a tooltip's exact text and that its numbers are the limits the field's values
// are really held to.
class TestFieldHints : public DesktopTestCase {
    Q_OBJECT
private slots:
    // Runs after the base init, whose environment resets the program state, so the parameters are
    // defined afresh for each case.
    void init() {
        DesktopTestCase::init();
        DefineAllParameters();
    }

    // Rows pair a wizard field number, which also indexes Parameter, with that field's exact
    // tooltip.
    void wizardFields_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("tip");
        QTest::newRow("hours per day") << 1 << "1 to 24 (Hours)";
        QTest::newRow("weeks per year") << 3 << "1 to 52 (Weeks)";
        QTest::newRow("cost per kWh") << 4 << "0 to 100 (Cents)";
        QTest::newRow("motor power") << 5 << "0.2 to 5000 (HP)";
        QTest::newRow("motor efficiency") << 6 << "50 to 100 (%)";
        QTest::newRow("incentive") << 8 << "0 to 9999 ($/HP)";
        QTest::newRow("drive cost") << 9 << "0 to 1000000 ($)";
        QTest::newRow("time at 80 % flow")
            << 12 << "Enter duty cycle percentage, total 100%\n0 to 100 (%)";
    }
    // Builds a fresh wizard for each row; the QVERIFY stops the row when field(number) gives no
    // edit.
    void wizardFields() {
        QFETCH(int, number);
        QFETCH(QString, tip);
        TFANFORM wizard;
        const BoundEdit* field = wizard.field(number);
        QVERIFY(field);
        QCOMPARE(field->toolTip(), tip);
        // The numbers are those the field's values are checked against.
        double minimum = 0, maximum = 0;
        QVERIFY(rangeOf(tip, &minimum, &maximum));
        // The table limits are floats, so the parsed doubles are narrowed first: 0.2 as a double
        // differs from 0.2f, but float(0.2) equals it.
        QCOMPARE(float(minimum), Parameter(number).minimum);
        QCOMPARE(float(maximum), Parameter(number).maximum);
    }

    // The setup window's curve and lifetime fields, and the lifetime window's inputs.
    void setupAndLifetimeFields_data() {
        // Rows name an edit by its object name, as the setup window gives it, together with its
        // exact tooltip.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("tip");
        QTest::newRow("damper at 50 %") << "DE50"
                                        << "0 to 1 (share, 1 is 100 %)";
        QTest::newRow("drive at 100 %") << "VFDE100"
                                        << "0 to 1 (share, 1 is 100 %)";
        QTest::newRow("static head") << "STATICHEAD"
                                     << "0 to 90 (percent of the design head)";
        QTest::newRow("escalation") << "ESCALATION"
                                    << "-10 to 20 (percent per year)";
        QTest::newRow("emission factor") << "CO2FACTOR"
                                         << "0 to 2 (kg CO2 per kWh)";
    }
    void setupAndLifetimeFields() {
        QFETCH(QString, field);
        QFETCH(QString, tip);
        TMULTIP setup;
        // Fields are looked up by object name, so a renamed edit fails the QVERIFY here instead of
        // crashing on null.
        const auto* edit = setup.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        QCOMPARE(edit->toolTip(), tip);
        double minimum = 0, maximum = 0;
        QVERIFY(rangeOf(tip, &minimum, &maximum));
        // Curve fields share one range and have no analysis input, so they end after checking the
        // exit rule.
        if (field.startsWith(QLatin1String("VFDE")) || field.startsWith(QLatin1String("DE"))) {
            QCOMPARE(minimum, CurveMinimum);
            QCOMPARE(maximum, CurveMaximum);
            // The exit rule holds a field to the same range.
            QString above = QStringLiteral("1.5");
            // MULTEXIT rewrites the text in place: 1.5 lies above the 0 to 1 curve range and comes
            // back as the maximum.
            MULTEXIT(above);
            QCOMPARE(fieldNumber(above), CurveMaximum);
            return;
        }
        // The index of the analysis input named like the field also indexes the lifetime window's
        // Inputs below.
        int input = 0;
        while (analysisFieldName(input) != field)
            ++input;
        QCOMPARE(minimum, analysisInput(input).minimum);
        QCOMPARE(maximum, analysisInput(input).maximum);
        // The lifetime window's input says the same, with its precision.
        TLIFE lifetime;
        // Only a prefix is compared, since the lifetime tip goes on past the setup window's text.
        QVERIFY(lifetime.Inputs[static_cast<std::size_t>(input)]->toolTip().startsWith(tip));
    }
};

// Runs the cases under a QApplication, which the wizard and setup windows need to be built.
QTEST_MAIN(TestFieldHints)
#include "tst_fieldhints.moc"
