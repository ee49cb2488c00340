/*
 * Checks the payback results page of the estimation: the texts, amounts, colours and visibility of
 * its named controls, and the payback rule behind the years text. Each test starts estimation 1,
 * edits the global Setup, Shared or entry fields, calls Recalculate, and then reads controls by
 * name through resultsPage(). Any change must therefore come before the Recalculate it is meant to
 * affect. Amounts are compared with moneyText of the matching Results total, so the page and the
 * Results object must agree. payback and paybackFigure are also called directly, away from the
 * page, to pin the rule case by case.
 */
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "calc/ResultsPage.h"
#include "calc/Savings.h"
#include "core/Numbers.h"

#include <QTest>

#include <cmath>

namespace {

// The three helpers turn a Latin-1 name into the control's key and read one property of that
// control as the last Recalculate or ShowSavings left it.
QString text(const char* name) {
    return resultsPage().value(QString::fromLatin1(name)).text;
}
bool visible(const char* name) {
    return resultsPage().value(QString::fromLatin1(name)).visible;
}
PageColor color(const char* name) {
    return resultsPage().value(QString::fromLatin1(name)).color;
}

// The defaults with the given drive cost, incentive per HP and incentive kind, recalculated.
void runFan(const QString& driveCost, const QString& incentive, bool oneTime) {
    // The incentive kind is clicked after both fields are set, and Recalculate comes last, so the
    // page reflects all three inputs.
    startEstimation(1);
    setFieldText(9, driveCost);
    setFieldText(8, incentive);
    if (oneTime)
        Incentive01Click();
    else
        Incentive02Click();
    Recalculate();
}

} // namespace

class TestSavings : public DesktopTestCase {
    Q_OBJECT
private slots:
    void fanPageTexts() {
        runFan(QStringLiteral("0"), QStringLiteral("0.0"), true);
        QCOMPARE(text("FLOWM"), QStringLiteral("Payback Estimation: Fan Application "));
        QCOMPARE(text("LINE1"), QStringLiteral("No Speed Control"));
        QCOMPARE(text("LINE2"), QStringLiteral("Variable Frequency Drive"));
        QCOMPARE(text("LINE3"), QStringLiteral("Outlet Damper Control"));
        QCOMPARE(text("LINE4"), QStringLiteral("Inlet Vane Control"));
        // The first total is pinned to a literal as well as to Results, so a change in the default
        // project's numbers is caught even when the page and Results move together.
        QCOMPARE(text("VAL1"), QStringLiteral("$103,184"));
        QCOMPARE(text("VAL1"), moneyText(Results.AcrossLineTotalCost));
        QCOMPARE(text("VAL2"), moneyText(Results.FanVfdTotalCost));
        QCOMPARE(text("VAL3"), moneyText(Results.DamperTotalCost));
        QCOMPARE(text("VAL4"), moneyText(Results.VaneTotalCost));
        // The pattern admits only a dollar sign and comma-grouped digits, with no minus sign. The
        // three savings must therefore be positive: with the defaults, every other method costs
        // more than the drive.
        for (const char* name : {"VAL2", "VAL3", "VAL4", "VALUE1", "VALUE2", "VALUE3"})
            QVERIFY2(QRegularExpression(QStringLiteral("^\\$\\d{1,3}(,\\d{3})*$"))
                         .match(text(name))
                         .hasMatch(),
                     name);
        // Each saving is that method's total minus the drive's total, formatted the same way as
        // the totals.
        QCOMPARE(text("VALUE1"), moneyText(Results.AcrossLineTotalCost - Results.FanVfdTotalCost));
        QCOMPARE(text("VALUE2"), moneyText(Results.DamperTotalCost - Results.FanVfdTotalCost));
        QCOMPARE(text("VALUE3"), moneyText(Results.VaneTotalCost - Results.FanVfdTotalCost));
        QCOMPARE(text("CONTROL1"), QStringLiteral("No Speed Control"));
        QCOMPARE(text("CONTROL2"), QStringLiteral("Outlet Damper Control"));
        QCOMPARE(text("CONTROL3"), QStringLiteral("Inlet Vane Control"));
        QCOMPARE(text("PAYBACK1"), QStringLiteral("No Control"));
        QCOMPARE(text("PAYBACK2"), QStringLiteral("Outlet Damper"));
        QCOMPARE(text("PAYBACK3"), QStringLiteral("Inlet Vane"));
        // Drive cost 0 and incentive 0, one-time: nothing to pay back.
        for (const char* name : {"PAYBACKVALUE1", "PAYBACKVALUE2", "PAYBACKVALUE3"}) {
            QCOMPARE(text(name), QStringLiteral("Immediate"));
            // Immediate is shown in red, the same colour Never and Unavailable get in the tests
            // below.
            QCOMPARE(color(name), PageColor::Red);
        }
        // User curves disabled: their rows are empty and their button hidden.
        QVERIFY(!visible("LINECUSTOM1"));
        QVERIFY(!visible("LINECUSTOM2"));
        for (const char* name : {"VALCUSTOM1", "CONTROL4", "VALUE4", "PAYBACK4", "PAYBACKVALUE4",
                                 "VALCUSTOM2", "CONTROL5", "VALUE5", "PAYBACK5", "PAYBACKVALUE5"})
            QVERIFY2(text(name).isEmpty(), name);
    }

    void paybackYears_data() {
        QTest::addColumn<bool>("oneTime");
        QTest::addColumn<QString>("noControl");
        QTest::addColumn<QString>("damper");
        QTest::addColumn<QString>("vane");
        // Each years text is right-aligned to eight characters with three decimals before "
        // Years"; the drive cost is 20000 and the incentive 10 per HP in both rows.
        QTest::newRow("one-time") << true << "   0.230 Years"
                                  << "   0.354 Years"
                                  << "   0.553 Years";
        QTest::newRow("yearly") << false << "   0.244 Years"
                                << "   0.372 Years"
                                << "   0.572 Years";
    }
    void paybackYears() {
        QFETCH(bool, oneTime);
        QFETCH(QString, noControl);
        QFETCH(QString, damper);
        QFETCH(QString, vane);
        runFan(QStringLiteral("20000"), QStringLiteral("10.0"), oneTime);
        QCOMPARE(text("PAYBACKVALUE1"), noControl);
        QCOMPARE(text("PAYBACKVALUE2"), damper);
        QCOMPARE(text("PAYBACKVALUE3"), vane);
        for (const char* name : {"PAYBACKVALUE1", "PAYBACKVALUE2", "PAYBACKVALUE3"})
            QCOMPARE(color(name), PageColor::Black);
    }

    void userCurveCheaperThanDrive() {
        startEstimation(1);
        // Setup is changed after startEstimation and before Recalculate. The user curve's name
        // then appears in all three of its rows.
        Setup.Custom1Enabled = true;
        Setup.Custom1Name = QStringLiteral("My Curve");
        setFieldText(9, QStringLiteral("20000"));
        Recalculate();
        QVERIFY(visible("LINECUSTOM1"));
        QCOMPARE(text("LINECUSTOM1"), QStringLiteral("My Curve"));
        QCOMPARE(text("VALCUSTOM1"), moneyText(Results.Custom1TotalCost));
        QCOMPARE(text("CONTROL4"), QStringLiteral("My Curve"));
        // The curve costs less than the drive, so its saving is negative and prints as $-712, with
        // the sign after the dollar. With no saving, its payback is Never in red.
        QCOMPARE(text("VALUE4"), QStringLiteral("$-712"));
        QCOMPARE(text("PAYBACK4"), QStringLiteral("My Curve"));
        QCOMPARE(text("PAYBACKVALUE4"), QStringLiteral("Never"));
        QCOMPARE(color("PAYBACKVALUE4"), PageColor::Red);
        QVERIFY(!visible("LINECUSTOM2"));

        // A one-time incentive of at least the drive cost: immediate, whatever the savings.
        setFieldText(8, QStringLiteral("133.4")); // 150 HP x 133.4 = 20010
        Recalculate();
        QCOMPARE(text("PAYBACKVALUE4"), QStringLiteral("Immediate"));
        // Yearly: the incentive every year outweighs the negative savings.
        Incentive02Click();
        Recalculate();
        // A yearly incentive is added to each year's saving: 20000 / (−712 + 20010) ≈ 20000 /
        // 19298, about 1.04 years, a finite figure shown in black.
        QCOMPARE(
            text("PAYBACKVALUE4"),
            paybackYearsText(20000 / (Results.Custom1TotalCost - Results.FanVfdTotalCost + 20010)));
        QCOMPARE(color("PAYBACKVALUE4"), PageColor::Black);
    }

    void paybackRule_data() {
        QTest::addColumn<double>("savings");
        QTest::addColumn<double>("incentive");
        QTest::addColumn<double>("cost");
        QTest::addColumn<bool>("oneTime");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("red");
        // 100 / 37000 = 0.0027 years, about 0.99 of a day, so the rule reports Immediate in red.
        // 100 / 36000 = 0.00278 years, about 1.01 days, so it shows 0.003 Years. With no
        // incentive, the yearly rows give the same.
        QTest::newRow("less than a day") << 37000.0 << 0.0 << 100.0 << true << "Immediate" << true;
        QTest::newRow("just over a day")
            << 36000.0 << 0.0 << 100.0 << true << "   0.003 Years" << false;
        QTest::newRow("yearly, less than a day")
            << 37000.0 << 0.0 << 100.0 << false << "Immediate" << true;
        QTest::newRow("yearly, just over a day")
            << 36000.0 << 0.0 << 100.0 << false << "   0.003 Years" << false;
        // Zero savings never pay back. In the yearly row, −50 of savings plus 50 of incentive is
        // again zero a year.
        QTest::newRow("no savings") << 0.0 << 0.0 << 100.0 << true << "Never" << true;
        QTest::newRow("negative savings, yearly")
            << -50.0 << 50.0 << 100.0 << false << "Never" << true;
        // A one-time incentive equal to the cost gives Immediate even though the savings are
        // negative.
        QTest::newRow("incentive covers cost")
            << -50.0 << 100.0 << 100.0 << true << "Immediate" << true;
        // 123456 / 1 years is longer than the eight-character padding and is printed in full, not
        // cut.
        QTest::newRow("long payback")
            << 1.0 << 0.0 << 123456.0 << true << "123456.000 Years" << false;
        QTest::newRow("half way rounds away")
            << 8.0 << 0.0 << 1.0 << true << "   0.125 Years" << false;
    }
    void paybackRule() {
        QFETCH(double, savings);
        QFETCH(double, incentive);
        QFETCH(double, cost);
        QFETCH(bool, oneTime);
        QFETCH(QString, expected);
        QFETCH(bool, red);
        const PaybackResult result = payback(
            savings, incentive, cost, oneTime ? IncentiveKind::OneTime : IncentiveKind::Yearly);
        QCOMPARE(result.text, expected);
        QCOMPARE(result.red, red);
        // The figure behind the text: the years themselves, or the word.
        const PaybackFigure figure = paybackFigure(
            savings, incentive, cost, oneTime ? IncentiveKind::OneTime : IncentiveKind::Yearly);
        // Only texts ending in Years carry a number; the figure must format back to exactly the
        // same text.
        if (expected.endsWith(QLatin1String("Years"))) {
            QCOMPARE(figure.kind, PaybackKind::Years);
            QCOMPARE(paybackYearsText(figure.years), expected);
        } else {
            QCOMPARE(figure.kind, expected == QLatin1String("Never") ? PaybackKind::Never
                                                                     : PaybackKind::Immediate);
        }
    }

    void pumpPage() {
        startEstimation(1);
        Recalculate();
        QVERIFY(visible("LINE4"));
        // AppType 2 switches the page to the pump. The vane rows are hidden, PAYBACK3 stays
        // visible but empty, and user curve 2, enabled only here, shows its default name.
        Shared.AppType = 2;
        Setup.Custom2Enabled = true;
        Recalculate();
        QCOMPARE(text("FLOWM"), QStringLiteral("Payback Estimation: Pump Application "));
        QCOMPARE(text("LINE3"), QStringLiteral("Throttling Valve Control"));
        QCOMPARE(text("CONTROL2"), QStringLiteral("Throttling Valve Control"));
        QCOMPARE(text("PAYBACK2"), QStringLiteral("Throttling Valve"));
        QCOMPARE(text("VAL2"), moneyText(Results.PumpVfdTotalCost));
        QCOMPARE(text("VAL3"), moneyText(Results.ValveTotalCost));
        for (const char* name : {"LINE4", "VAL4", "CONTROL3", "VALUE3"})
            QVERIFY2(!visible(name), name);
        QVERIFY(text("PAYBACK3").isEmpty());
        QVERIFY(text("PAYBACKVALUE3").isEmpty());
        QVERIFY(visible("PAYBACK3"));
        QVERIFY(visible("LINECUSTOM2"));
        QCOMPARE(text("LINECUSTOM2"), QStringLiteral("Custom Control 2"));
        QVERIFY(!visible("LINECUSTOM1"));

        // The next fan run shows the vane rows again.
        Shared.AppType = 1;
        Recalculate();
        for (const char* name : {"LINE4", "VAL4", "CONTROL3", "VALUE3"})
            QVERIFY2(visible(name), name);
        QCOMPARE(text("PAYBACK3"), QStringLiteral("Inlet Vane"));
    }

    void incentiveKindFromA120() {
        startEstimation(1);
        // A new estimation starts with the one-time incentive selected. Field 20 mirrors the
        // choice as 1 for one-time and 0 for yearly.
        QVERIFY(oneTimeIncentiveSelected());
        Incentive02Click();
        QCOMPARE(fieldText(20), QStringLiteral("0"));
        QVERIFY(!oneTimeIncentiveSelected());
        Incentive01Click();
        QCOMPARE(fieldText(20), QStringLiteral("1"));
        QVERIFY(oneTimeIncentiveSelected());
    }

    void unavailableMethodsOnThePage() {
        startEstimation(1);
        // A zero in the damper curve makes the damper method unavailable: its total, saving and
        // payback all read UnavailableText, the payback in red. The vane method still gets a
        // dollar amount and years.
        Setup.DamperCurve[3] = 0;
        setFieldText(9, QStringLiteral("20000"));
        Recalculate();
        QCOMPARE(text("VAL3"), UnavailableText);
        QCOMPARE(text("VALUE2"), UnavailableText);
        QCOMPARE(text("PAYBACKVALUE2"), UnavailableText);
        QCOMPARE(color("PAYBACKVALUE2"), PageColor::Red);
        QVERIFY(text("VAL4").startsWith(QLatin1Char('$')));
        QVERIFY(text("PAYBACKVALUE3").endsWith(QStringLiteral(" Years")));

        // Without the drive nothing can be compared.
        Setup.DamperCurve[3] = 0.4098;
        // 0.4098 puts the damper entry back so that only the drive is broken. Every saving and
        // payback, including user curve 1's, is then compared against a missing drive total.
        Setup.VfdCurve[0] = 0;
        Setup.Custom1Enabled = true;
        Recalculate();
        QCOMPARE(text("VAL2"), UnavailableText);
        QVERIFY(text("VAL1").startsWith(QLatin1Char('$')));
        QVERIFY(text("VAL3").startsWith(QLatin1Char('$')));
        for (const char* name : {"VALUE1", "VALUE2", "VALUE3", "VALUE4", "PAYBACKVALUE1",
                                 "PAYBACKVALUE2", "PAYBACKVALUE3", "PAYBACKVALUE4"})
            QCOMPARE(text(name), UnavailableText);
        // After dividing by a missing drive total, no control may show an infinity or NaN as text.
        for (const QString& name : ResultsPage::controlNames()) {
            const QString t = resultsPage().value(name).text;
            QVERIFY2(!t.contains(QStringLiteral("inf"), Qt::CaseInsensitive) &&
                         !t.contains(QStringLiteral("nan"), Qt::CaseInsensitive),
                     qPrintable(name + QStringLiteral(": ") + t));
        }
    }

    void amountsBeyondTheMoneyTextAreUnavailable() {
        // The setup store keeps curve values unchecked: a tiny stored entry gives a yearly
        // total far beyond what the money text can hold, which must not read as "$0".
        startEstimation(1);
        Setup.Custom1Enabled = true;
        Setup.Custom1Curve[0] = 1e-300;
        setFieldText(9, QStringLiteral("20000"));
        Recalculate();
        QVERIFY(!Results.Custom1Available);
        // An unavailable method's total reads 0.0 in Results; the page must show Unavailable
        // instead of formatting that zero.
        QCOMPARE(Results.Custom1TotalCost, 0.0);
        QCOMPARE(text("VALCUSTOM1"), UnavailableText);
        QCOMPARE(text("VALUE4"), UnavailableText);
        QCOMPARE(text("PAYBACKVALUE4"), UnavailableText);
        QVERIFY(text("VAL3").startsWith(QLatin1Char('$')));
    }

    // A drive efficiency so small that the costs overflow a double: every amount of the drive
    // is unavailable, whether the efficiency is a normal or a subnormal double.
    void tinyDriveEfficiencyIsUnavailable_data() {
        QTest::addColumn<double>("efficiency");
        QTest::newRow("1e-308") << 1e-308;
        QTest::newRow("subnormal 1e-320") << 1e-320;
        QTest::newRow("smallest") << 4.9e-324;
    }
    void tinyDriveEfficiencyIsUnavailable() {
        QFETCH(double, efficiency);
        startEstimation(1);
        Setup.VfdCurve[0] = efficiency;
        Recalculate();
        QVERIFY(!Results.FanVfdAvailable);
        QCOMPARE(text("VAL2"), UnavailableText);
        for (const char* name :
             {"VALUE1", "VALUE2", "VALUE3", "PAYBACKVALUE1", "PAYBACKVALUE2", "PAYBACKVALUE3"})
            QCOMPARE(text(name), UnavailableText);
        QVERIFY(text("VAL3").startsWith(QLatin1Char('$')));
    }

    void otherApplicationLeavesPage() {
        startEstimation(1);
        // Application 3 is neither fan nor pump, so ShowSavings leaves every control empty. The
        // page has 33 controls in all.
        ShowSavings(3);
        for (const QString& name : ResultsPage::controlNames())
            QVERIFY(resultsPage().value(name).text.isEmpty());
        QCOMPARE(ResultsPage::controlNames().size(), 1 + 6 + 6 + 20);
    }

    void thousandsSeparatorFromLocale() {
        // After the locale marks are applied, the grouping separator follows them: the default
        // $103,184 becomes $103.184.
        applyLocaleMarks(QStringLiteral(","), QStringLiteral("."));
        runFan(QStringLiteral("0"), QStringLiteral("0.0"), true);
        QCOMPARE(text("VAL1"), QStringLiteral("$103.184"));
    }
};

QTEST_GUILESS_MAIN(TestSavings)
#include "tst_savings.moc"
