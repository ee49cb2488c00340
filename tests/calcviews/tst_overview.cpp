/*
 * Checks the calculation overview: the TCALCREP dialog and the overviewTexts function behind its
 * labels. Each test runs a default project through CheckDutyCycle and CalculateEnergy. It then
 * either sets Shared.OverviewAppType and Shared.OverviewMethod and opens the dialog, or calls
 * overviewTexts directly with that run's Results. Labels are found by object name: a column prefix
 * followed by 10 to 100, where the label ending in 10 is the 100 % flow row. The dialog reads the
 * selection on every show, so changing Shared between openings changes the numbers shown.
 */
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "calc/Overview.h"
#include "calc/ResultsPage.h"
#include "calcviews/TCALCREP.h"
#include "help/Help.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The default project of the application, calculated the way the method buttons do it.
void calculate(int app) {
    startEstimation(app);
    // The duty cycle must pass its check before the energy is calculated. A failed check records
    // the failure and returns before CalculateEnergy runs.
    QVERIFY(CheckDutyCycle());
    CalculateEnergy(app);
}

// The ten value labels of a column, top row (100 % flow) first: Ap10, Ap20, ... Ap100.
QStringList column(const char* name) {
    QStringList names;
    for (int percent = 10; percent <= 100; percent += 10)
        names << QString::fromLatin1(name) + QString::number(percent);
    return names;
}

QString labelText(const QWidget& dialog, const QString& name) {
    const auto* label = dialog.findChild<QLabel*>(name);
    // A missing label yields a text that names it, so the comparison fails with the name in the
    // message.
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

QStringList split(const char* texts) {
    // Splits on single spaces, so no expected text in the data may itself contain a space.
    return QString::fromLatin1(texts).split(QLatin1Char(' '));
}

} // namespace

class TestOverview : public DesktopTestCase {
    Q_OBJECT
private slots:
    // The dialog opened on a selection shows the last run's numbers; every literal below was
    // worked out by hand from the default project (150 HP, 10 cents per kWh, 95 % motor, 97 %
    // drive, 8,760 hours, the default curves).
    void labels_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("texts");
        // Duty percentages run from the top row down: 1 % at 100 % flow to 0 % at 10 %. Hours are
        // percent × 8760 / 100, for example 17 × 87.6 = 1,489.20.
        QTest::newRow("fan drive %") << 1 << 1 << column("Ap") << split("1 2 9 17 24 17 13 11 6 0");
        QTest::newRow("fan drive hours")
            << 1 << 1 << column("HRY")
            << split("87.60 175.20 788.40 1,489.20 2,102.40 1,489.20 1,138.80 963.60 525.60 0.00");
        // The drive's shaft power follows the cube of flow: 150 × 0.9³ = 109.35 and 150 × 0.1³ =
        // 0.15.
        QTest::newRow("fan drive shaft power")
            << 1 << 1 << column("SHP")
            << split("150.00 109.35 76.80 51.45 32.40 18.75 9.60 4.05 1.20 0.15");
        // Top row: 150 HP × 0.7457 kW per HP / 0.95 / 0.97 ≈ 121.4 kW, which at 10 cents per kWh
        // is about $12.14 an hour.
        QTest::newRow("fan drive cost per hour")
            << 1 << 1 << column("CPH")
            << split("$12.14 $8.85 $6.22 $4.17 $2.62 $1.52 $0.78 $0.33 $0.10 $0.01");
        QTest::newRow("fan drive totals")
            << 1 << 1 << split("FLOWM TOTHOUR TOTALCOST") << split("AIR 8,760.00 $22,758");
        QTest::newRow("fan damper shaft power")
            << 1 << 2 << column("SHP")
            << split("150.00 142.33 134.15 125.55 116.17 106.11 94.86 82.65 67.04 45.45");
        QTest::newRow("fan damper totals")
            << 1 << 2 << split("FLOWM TOTHOUR TOTALCOST") << split("AIR 8,760.00 $75,057");
        // Operating cost is each row's hours times its cost per hour; the last row has zero hours,
        // hence $0.00.
        QTest::newRow("fan vane operating cost")
            << 1 << 3 << column("OC")
            << split("$1,031.93 $1,857.12 $7,426.73 $12,285.90 $14,863.97 $8,771.39 $5,363.75 "
                     "$3,362.96 $1,240.42 $0.00");
        QTest::newRow("fan user curve 2 cost per hour")
            << 1 << 5 << column("CPH")
            << split("$11.78 $8.59 $6.03 $4.04 $2.54 $1.47 $0.75 $0.32 $0.09 $0.01");
        // The valve shares the damper's default curve.
        QTest::newRow("pump valve operating cost")
            << 2 << 3 << column("OC")
            << split("$1,031.93 $1,958.74 $8,301.85 $14,683.51 $19,173.89 $12,405.04 $8,484.06 "
                     "$6,253.76 $2,764.66 $0.00");
        QTest::newRow("pump valve totals")
            << 2 << 3 << split("FLOWM TOTHOUR TOTALCOST") << split("LIQUID 8,760.00 $75,057");
    }
    void labels() {
        QFETCH(int, app);
        QFETCH(int, method);
        QFETCH(QStringList, names);
        QFETCH(QStringList, texts);
        calculate(app);
        Shared.OverviewAppType = app;
        Shared.OverviewMethod = method;
        TCALCREP dialog;
        dialog.show();
        // Every name needs a text at the same index.
        QCOMPARE(names.size(), texts.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(labelText(dialog, names[i]), texts[i]);
    }

    // A selection the application does not have keeps the duty cycle and leaves the method's
    // cells empty; an application number other than 1 or 2 reads as the fan.
    void selectionWithoutMethod_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("powerAt90");
        QTest::addColumn<QString>("totalCost");
        const QString none;
        QTest::newRow("pump has no outlet damper") << 2 << 2 << "LIQUID" << none << none;
        QTest::newRow("method 0") << 1 << 0 << "AIR" << none << none;
        QTest::newRow("method 6") << 2 << 6 << "LIQUID" << none << none;
        // Application 0 with method 2 yields the fan damper figures that labels_data also expects.
        QTest::newRow("application 0 is the fan")
            << 0 << 2 << "AIR" << QStringLiteral("142.33") << QStringLiteral("$75,057");
    }
    void selectionWithoutMethod() {
        QFETCH(int, app);
        QFETCH(int, method);
        QFETCH(QString, medium);
        QFETCH(QString, powerAt90);
        QFETCH(QString, totalCost);
        // Only applications 1 and 2 are calculated, and any other number runs the fan. The duty
        // cycle columns are the same in every row, and only the method cells differ.
        calculate(app == 2 ? 2 : 1);
        const OverviewTexts texts = overviewTexts(app, method, Results);
        QCOMPARE(texts.FLOWM, medium);
        QCOMPARE(texts.Ap[2], QStringLiteral("9"));
        QCOMPARE(texts.HRY[1], QStringLiteral("175.20"));
        QCOMPARE(texts.TOTHOUR, QStringLiteral("8,760.00"));
        QCOMPARE(texts.SHP[1], powerAt90);
        QCOMPARE(texts.CPH[9].isEmpty(), powerAt90.isEmpty());
        QCOMPARE(texts.OC[0].isEmpty(), powerAt90.isEmpty());
        QCOMPARE(texts.TOTALCOST, totalCost);
    }

    // A method the run could not calculate reads "Unavailable" wherever the results page says
    // so; the duty cycle and the other methods are unaffected.
    void unavailableMethod() {
        startEstimation(1);
        Setup.DamperCurve[3] = 0;
        Recalculate();
        QVERIFY(!Results.DamperAvailable);
        const OverviewTexts damper = overviewTexts(1, 2, Results);
        // The overview's total must equal the results page's text for the same method, whatever
        // that text is.
        QCOMPARE(damper.TOTALCOST, resultsPage()[pageId(PageVAL1, 2)].text);
        for (int k = 0; k < FlowPointCount; ++k)
            for (const QString& text : {damper.SHP[k], damper.CPH[k], damper.OC[k]})
                QCOMPARE(text, UnavailableText);
        QCOMPARE(damper.TOTALCOST, UnavailableText);
        // The duty cycle hours are kept: 17 % of 8,760 is 1,489.20.
        QCOMPARE(damper.HRY[3], QStringLiteral("1,489.20"));
        QCOMPARE(overviewTexts(1, 1, Results).TOTALCOST, QStringLiteral("$22,758"));
    }

    // Every opening rewrites the values; the fixed texts stay, and the label ending in 10 is
    // the top row, beside the fixed "100".
    void everyOpeningRewrites() {
        calculate(1);
        Shared.OverviewAppType = 1;
        Shared.OverviewMethod = 1;
        TCALCREP dialog;
        dialog.show();
        QCOMPARE(labelText(dialog, QStringLiteral("SHP20")), QStringLiteral("109.35"));
        dialog.close();
        // Closing and showing the same dialog again refills the labels from the new method.
        Shared.OverviewMethod = 2;
        dialog.show();
        QCOMPARE(labelText(dialog, QStringLiteral("SHP20")), QStringLiteral("142.33"));
        QCOMPARE(labelText(dialog, QStringLiteral("TOTALCOST")), QStringLiteral("$75,057"));

        const auto* top = dialog.findChild<QLabel*>(QStringLiteral("Ap10"));
        const auto* bottom = dialog.findChild<QLabel*>(QStringLiteral("Ap100"));
        QVERIFY(top && bottom);
        QCOMPARE(labelText(dialog, QStringLiteral("Flow10")), QStringLiteral("100"));
        QCOMPARE(labelText(dialog, QStringLiteral("Flow100")), QStringLiteral("10"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Flow10"))->y(), top->y());
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Flow100"))->y(), bottom->y());
        // Rows are 24 pixels apart, with nine gaps between the top row and the bottom one.
        QCOMPARE(bottom->y() - top->y(), 9 * 24);
        QCOMPARE(top->text(), QStringLiteral("1"));
    }

    void fixedFrame() {
        TCALCREP dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("TCALCREP"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("QVN Energy Calculation Overview"));
        // Equal minimum and maximum sizes fix the dialog at 665 × 396.
        QCOMPARE(dialog.minimumSize(), QSize(665, 396));
        QCOMPARE(dialog.maximumSize(), QSize(665, 396));
        QCOMPARE(dialog.font().pixelSize(), 13);
    }

    // "&Help" opens the step's help page and closes like Cancel; "&Close" and Esc close.
    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("helpOpened");
        QTest::newRow("help") << "HelpButton" << int(QDialog::Rejected) << true;
        QTest::newRow("close") << "CloseButton" << int(QDialog::Accepted) << false;
        QTest::newRow("escape") << "Esc" << int(QDialog::Rejected) << false;
    }
    void closing() {
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(bool, helpOpened);
        // An empty help file is written first so the help button has a page to open. The fake
        // desktop records the opening as OPEN plus the path.
        const QString page = helpTopicFile(QStringLiteral("STEP4"));
        QVERIFY(QDir().mkpath(helpFolder()));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        calculate(1);
        TCALCREP dialog;
        // Starting the result at −1 proves that the closing path itself sets Accepted or Rejected.
        dialog.setResult(-1);
        dialog.show();
        QVERIFY(dialog.isVisible());
        if (how == QLatin1String("Esc")) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            auto* button = dialog.findChild<QPushButton*>(how);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        QCOMPARE(fake->opened,
                 helpOpened ? QStringList{QStringLiteral("OPEN ") + page} : QStringList{});
    }
};

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
