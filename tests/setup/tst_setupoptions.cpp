/*
 * Tests the setup options kept in the key store: efficiency curves, option flags, custom control
 * titles, report texts and lifetime analysis defaults. Load_OPT reads the store into the global
 * Setup values. It repairs a stored value it rejects by writing back the default. setupFormShow
 * fills the SetupView form fields from Setup and from stored texts. Save_Opt applies each field's
 * exit rule and puts the fields into Setup and the store. Store contents are prepared key by key
 * with storeSetting or as whole ini text with writeStore, and TCustomRegistry::writeCount is
 * compared before and after a load or save to count store writes.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "SetupStore.h"
#include "TestEnvironment.h"
#include "core/TReg.h"
#include "setup/SetupOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Replaces the store file under SetupKeyPath with raw ini text, creating its folder first. A
// failed open or a short write stops the whole run, because every later check would read a store
// other than the one the test built.
void writeStore(const QByteArray& ini) {
    TReg reg;
    reg.Path = SetupKeyPath;
    QDir().mkpath(QFileInfo(reg.storeFileName()).absolutePath());
    QFile file(reg.storeFileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
        qFatal("cannot write the store");
}

} // namespace

class TestSetupOptions : public DesktopTestCase {
    Q_OBJECT
private slots:
    // QTest runs these slots around each test function; both only pass on to DesktopTestCase,
    // whose state the tests treat as an empty store.
    void init() { DesktopTestCase::init(); }
    void cleanup() { DesktopTestCase::cleanup(); }

    void emptyStoreGivesDefaults() {
        Setup.Custom1Enabled = true; // overwritten by the load
        // Default point 2 of the vane curve is 0.64, so finding 0.64 below rather than 0.5 shows
        // that the load replaces live values instead of keeping them.
        Setup.VaneCurve[2] = 0.5;
        Load_OPT();
        QCOMPARE(Setup.VfdCurve,
                 (PointArray{0.97, 0.97, 0.97, 0.97, 0.97, 0.97, 0.97, 0.97, 0.97, 0.97}));
        QCOMPARE(Setup.DamperCurve, (PointArray{1.0, 0.7683, 0.5725, 0.4098, 0.2789, 0.1767, 0.1012,
                                                0.049, 0.0179, 0.0033}));
        // The valve curve shares the damper defaults, and the second custom curve shares the
        // first's flat 1.0 curve.
        QCOMPARE(Setup.ValveCurve, Setup.DamperCurve);
        QCOMPARE(Setup.VaneCurve,
                 (PointArray{1.0, 0.81, 0.64, 0.49, 0.36, 0.25, 0.16, 0.091, 0.04, 0.0104}));
        QCOMPARE(Setup.Custom1Curve, (PointArray{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        QCOMPARE(Setup.Custom2Curve, Setup.Custom1Curve);
        QCOMPARE(Setup.Custom1Name, QStringLiteral("Custom Control 1"));
        QCOMPARE(Setup.Custom2Name, QStringLiteral("Custom Control 2"));
        QVERIFY(!Setup.Custom1Enabled);
        QVERIFY(!Setup.Custom2Enabled);
        QVERIFY(Setup.DamperSelected && Setup.InletVaneSelected && Setup.ValveSelected);
        QVERIFY(Setup.ShowCustomerInfo && Setup.ShowTitle && Setup.ShowWelcome &&
                Setup.AutoUpdateCheck);
        QVERIFY(!Setup.UseCustomLogo && !Setup.WholeDollarPrices && !Setup.QuoteFollowUpCheck &&
                !Setup.LetterheadPaper);
        QVERIFY(Setup.CustomLogoFile.isEmpty());
        // The live values start with the same defaults before any load.
        const SetupOptions fresh;
        // A default-constructed SetupOptions must match what a load from an empty store gives, so
        // code that runs before any load sees the same curves.
        QCOMPARE(fresh.DamperCurve, Setup.DamperCurve);
        QCOMPARE(fresh.VaneCurve, Setup.VaneCurve);
    }

    // Each row is a stored text that must not become a curve point: unreadable, empty, with two
    // points, non-finite, beyond a double, with a decimal comma, or outside 0 to 1.
    void malformedCurveTextIsReplaced_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("two points") << "0.5.1";
        QTest::newRow("infinity") << "inf";
        QTest::newRow("too large") << "1e999";
        QTest::newRow("comma") << "0,5";
        // A curve field holds 0 to 1 only; a stored value beyond was not written by the program.
        QTest::newRow("negative") << "-0.97";
        QTest::newRow("above 1") << "1.0001";
        QTest::newRow("5") << "5";
    }
    void malformedCurveTextIsReplaced() {
        QFETCH(QString, text);
        // DE90 holds point 1 of the damper curve. Whatever text is rejected, the load uses the
        // default 0.7683 and writes that default back under the same key. DE80 staying missing
        // shows the repair touches nothing else.
        storeSetting(QStringLiteral("EFF"), QStringLiteral("DE90"), text);
        Load_OPT();
        QCOMPARE(Setup.DamperCurve[1], 0.7683);
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DE90")),
                 QStringLiteral("0.7683"));
        // Only the bad key is written.
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DE80")),
                 QStringLiteral("<missing>"));
    }

    // The range ends 0 and 1 are accepted, and blanks around a number do not stop it being read.
    // Because nothing was repaired, the stored " 0.25 " keeps its blanks.
    void storedNumberWithinTheCurveRangeIsUsed() {
        storeSetting(QStringLiteral("EFF"), QStringLiteral("IVE100"), QStringLiteral("0"));
        storeSetting(QStringLiteral("EFF"), QStringLiteral("IVE90"), QStringLiteral("1"));
        storeSetting(QStringLiteral("EFF"), QStringLiteral("C1E10"), QStringLiteral(" 0.25 "));
        Load_OPT();
        QCOMPARE(Setup.VaneCurve[0], 0.0);
        QCOMPARE(Setup.VaneCurve[1], 1.0);
        QCOMPARE(Setup.Custom1Curve[9], 0.25);
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("C1E10")),
                 QStringLiteral(" 0.25 "));
        // The form shows a curve point with three decimals. Typing 5 and leaving the field clamps
        // it to 1.000 before it could reach Setup.
        setupFormShow();
        QString& field = SetupView.Curves[CurveVane][1];
        QCOMPARE(field, QStringLiteral("1.000"));
        field = QStringLiteral("5");
        MULTEXIT(field);
        QCOMPARE(field, QStringLiteral("1.000"));
        // A key is the curve prefix plus the flow percent of the point, from 100 at point 0 down
        // by 10 per point. Point 4 of the VFD curve is therefore 100 − 4·10 = 60, giving VFDE60.
        QCOMPARE(setupCurveFieldName(CurveVane, 0), QStringLiteral("IVE100"));
        QCOMPARE(setupCurveFieldName(CurveCustom2, 9), QStringLiteral("C2E10"));
        QCOMPARE(setupCurveFieldName(CurveVfd, 4), QStringLiteral("VFDE60"));
    }

    // However many values are malformed, they are written back in one write of the store.
    void malformedValuesAreRepairedInOneWrite() {
        // Every point of every curve gets the value "bad", so the load has SetupCurveCount ×
        // FlowPointCount keys to repair. It must still write the store once, and a second load
        // finds nothing and writes nothing.
        QByteArray ini = "[EFF]\n";
        for (int curve = 0; curve < SetupCurveCount; ++curve)
            for (int point = 0; point < FlowPointCount; ++point)
                ini += setupCurveFieldName(curve, point).toLatin1() + "=bad\n";
        writeStore(ini);
        const int writes = TCustomRegistry::writeCount();
        Load_OPT();
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
        QCOMPARE(Setup.DamperCurve, defaultCurve(CurveDamper));
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("C2E10")),
                 QStringLiteral("1.000"));
        Load_OPT(); // nothing left to repair
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
    }

    // The curve exit rule reads the text, clamps it to 0..1 and rounds half away from zero to
    // three decimals. For example, 0.0625 becomes 0.063 and 0.7683 becomes 0.768. Empty,
    // unreadable and lone-point texts show 0.000; "0.2.5" keeps what comes before the second point
    // and shows 0.200.
    void curveFieldExit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above 1") << "1.5"
                                 << "1.000";
        QTest::newRow("empty") << ""
                               << "0.000";
        QTest::newRow("valid") << "0.5"
                               << "0.500";
        QTest::newRow("four decimals") << "0.7683"
                                       << "0.768";
        QTest::newRow("half away from zero") << "0.0625"
                                             << "0.063";
        QTest::newRow("zero") << "0"
                              << "0.000";
        QTest::newRow("not a number") << "abc"
                                      << "0.000";
        QTest::newRow("lone point") << "."
                                    << "0.000";
        QTest::newRow("two points") << "0.2.5"
                                    << "0.200";
        QTest::newRow("negative") << "-0.5"
                                  << "0.000";
        QTest::newRow("one") << "1"
                             << "1.000";
        // Digits and points are all that can be typed, and enough of them exceed a double.
        QTest::newRow("above every double")
            << QStringLiteral("1") + QString(400, QLatin1Char('0')) << "1.000";
    }
    // MULTEXIT rewrites the field text in place, as the form does when the field is left.
    void curveFieldExit() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QString field = typed;
        MULTEXIT(field);
        QCOMPARE(field, shown);
    }

    // Only digits, the point and backspace (character 8) are let through. Signs, exponents,
    // commas, letters, blanks and Ctrl+V (character 22) are refused, which is why the exit rule is
    // tested with long digit runs and stray points rather than other characters.
    void curveKeyFilter() {
        for (char c : QByteArray("0123456789."))
            QVERIFY(MULTkeyPress(QLatin1Char(c)));
        QVERIFY(MULTkeyPress(QChar(8)));
        for (char c : QByteArray("-+eE,a "))
            QVERIFY(!MULTkeyPress(QLatin1Char(c)));
        QVERIFY(!MULTkeyPress(QChar(22))); // Ctrl+V
    }

    // The stored DE90 of 0.5 is loaded and shown first. ResetCurves then puts the defaults into
    // both Setup and the shown fields but writes nothing, so a cancelled window leaves the store
    // as it was.
    void resetThenCancel() {
        storeSetting(QStringLiteral("EFF"), QStringLiteral("DE90"), QStringLiteral("0.5"));
        Load_OPT();
        QCOMPARE(Setup.DamperCurve[1], 0.5);
        setupFormShow();
        QCOMPARE(SetupView.Curves[CurveDamper][1], QStringLiteral("0.500"));
        ResetCurves();
        QCOMPARE(Setup.DamperCurve[1], 0.7683);
        QCOMPARE(SetupView.Curves[CurveDamper][1], QStringLiteral("0.768"));
        QCOMPARE(SetupView.Curves[CurveVfd][0], QStringLiteral("0.970"));
        // Cancel: nothing written; the store keeps the previous curve.
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DE90")),
                 QStringLiteral("0.5"));
        // The next Properties command loads first and brings it back.
        Load_OPT();
        // Because the store was never written, this load restores 0.5 and the reset is undone.
        QCOMPARE(Setup.DamperCurve[1], 0.5);
    }

    // The first save into an empty store writes every key. Curve points are stored at three
    // decimals, so DE90 becomes 0.768 and Setup takes that rounded value too. VAE10 holds 0.003,
    // which is the default 0.0033 rounded.
    void firstOkStoresThreeDecimals() {
        Load_OPT();
        setupFormShow();
        QVERIFY(Save_Opt());
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DE90")),
                 QStringLiteral("0.768"));
        QCOMPARE(Setup.DamperCurve[1], 0.768);
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("VAE10")),
                 QStringLiteral("0.003"));
        // All ten inverter keys are written although only the first can be edited.
        for (int point = 0; point < 10; ++point)
            QCOMPARE(storedSetting(QStringLiteral("EFF"), setupCurveFieldName(CurveVfd, point)),
                     QStringLiteral("0.970"));
        // Flags are stored as "0" or "1": the first custom control is off, the damper is on, and
        // options L1 and L8 are on while L3 is off by default. An empty logo file is stored as
        // empty text.
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM1")),
                 QStringLiteral("0"));
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DAMPER")),
                 QStringLiteral("1"));
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L1")),
                 QStringLiteral("1"));
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L3")),
                 QStringLiteral("0"));
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L8")),
                 QStringLiteral("1"));
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM2TITLE")),
                 QStringLiteral("Custom Control 2"));
        QCOMPARE(storedSetting(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN")), QString());
    }

    void saveTakesTheFields() {
        Load_OPT();
        setupFormShow();
        // A title of 39 characters: Setup keeps only its first 30 while the store keeps all of it.
        const QString longTitle = QStringLiteral("A title of forty characters, more or le");
        QCOMPARE(longTitle.size(), 39);
        SetupView.CustomTitle1 = longTitle;
        SetupView.CustomTitle2 = QStringLiteral("Twenty-five characters ok");
        SetupView.CUST1SELECT = true;
        // Index 2 is option L3 and index 5 is option L6. Clearing L6 turns ShowWelcome off, as
        // checked below, and setting a logo file turns UseCustomLogo on.
        SetupView.L[2] = true;  // L3
        SetupView.L[5] = false; // L6
        SetupView.Curves[CurveCustom1][4] = QStringLiteral("0.250");
        SetupView.LOGOFILEN = QStringLiteral("/tmp/logo.png");
        // A closing line of 100 characters is cut to 80 in Setup and stored whole. Report texts
        // keep their CR LF line ends in the store.
        SetupView.Closing_Line1 = QString(100, QLatin1Char('x'));
        SetupView.PRBY = QStringLiteral("Ann\r\nSales");
        SetupView.CompanyInfo = QStringLiteral("Firm\r\nStreet 1");
        QVERIFY(Save_Opt());
        QCOMPARE(Setup.Custom1Name, longTitle.left(30));
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM1TITLE")), longTitle);
        QCOMPARE(Setup.Custom2Name, QStringLiteral("Twenty-five characters ok"));
        QVERIFY(Setup.Custom1Enabled);
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM1")),
                 QStringLiteral("1"));
        QVERIFY(Setup.UseCustomLogo);
        QVERIFY(!Setup.ShowWelcome);
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L6")),
                 QStringLiteral("0"));
        QCOMPARE(Setup.Custom1Curve[4], 0.25);
        QCOMPARE(Setup.CustomLogoFile, QStringLiteral("/tmp/logo.png"));
        QCOMPARE(Setup.ClosingLine1.size(), 80);
        QCOMPARE(storedSetting(QStringLiteral("CUSTOMREP"), QStringLiteral("CL1")).size(), 100);
        QCOMPARE(storedSetting(QStringLiteral("USER"), QStringLiteral("PREP")),
                 QStringLiteral("Ann\r\nSales"));

        // A fresh program reads it all back.
        Load_OPT();
        QCOMPARE(Setup.Custom1Name, longTitle.left(30));
        QVERIFY(Setup.Custom1Enabled);
        QCOMPARE(Setup.Custom1Curve[4], 0.25);
        QCOMPARE(Setup.ClosingLine1, QString(80, QLatin1Char('x')));
        // After the load, the form field still holds the full 100 stored characters. Only
        // setupFormShow cuts it to 80, as the last check shows; it also fills the logo file hint.
        QCOMPARE(SetupView.Closing_Line1.size(), 100);
        QCOMPARE(SetupView.LOGOFILEN, QStringLiteral("/tmp/logo.png"));
        QCOMPARE(SetupView.CompanyInfo, QStringLiteral("Firm\r\nStreet 1"));
        setupFormShow();
        QVERIFY(SetupView.L[2]);
        QVERIFY(!SetupView.L[5]);
        QVERIFY(SetupView.CUST1SELECT);
        QCOMPARE(SetupView.LOGOFILENHint, QStringLiteral("/tmp/logo.png"));
        QCOMPARE(SetupView.Closing_Line1.size(), 80);
    }

    // setupFormShow reads the PREP text from the store again, so a text typed in the form and then
    // cancelled is replaced by the stored one.
    void formShowRereadsReportTexts() {
        Load_OPT();
        SetupView.PRBY = QStringLiteral("typed, then cancelled");
        storeSetting(QStringLiteral("USER"), QStringLiteral("PREP"), QStringLiteral("stored"));
        setupFormShow();
        QCOMPARE(SetupView.PRBY, QStringLiteral("stored"));
    }

    // L7 stored as 2, a number other than 0, counts as set, and L1 stored as 0 counts as clear. L8
    // stored as "yes" is not a number, so L8 keeps its default of on.
    void flagsFromStore() {
        storeSetting(QStringLiteral("PROGRAM"), QStringLiteral("L7"), QStringLiteral("2"));
        storeSetting(QStringLiteral("PROGRAM"), QStringLiteral("L1"), QStringLiteral("0"));
        storeSetting(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("yes"));
        storeSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM2"), QStringLiteral("1"));
        Load_OPT();
        QVERIFY(Setup.LetterheadPaper);
        QVERIFY(!Setup.ShowCustomerInfo);
        QVERIFY(Setup.AutoUpdateCheck); // not a number: the default
        QVERIFY(Setup.Custom2Enabled);
    }

    // A long stored title is cut to 30 characters in Setup only. The stored text keeps all 45
    // characters, since cutting is not treated as a repair.
    void storedLongTitleIsCut() {
        storeSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM2TITLE"),
                     QString(45, QLatin1Char('T')));
        Load_OPT();
        QCOMPARE(Setup.Custom2Name, QString(30, QLatin1Char('T')));
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM2TITLE")).size(), 45);
    }

    // The empty-store lifetime defaults are 0, 15, 2.5, 5 and 0.373, and the lifetime page (L9) is
    // off. Setting two values first shows the load replaces them.
    void lifetimeDefaultsFromAnEmptyStore() {
        Setup.AnalysisDefaults.ServiceLifeYears = 3; // overwritten by the load
        Setup.LifetimePage = true;
        Load_OPT();
        const AnalysisInputs& d = Setup.AnalysisDefaults;
        QCOMPARE(d.StaticHeadPercent, 0.0);
        QCOMPARE(d.ServiceLifeYears, 15.0);
        QCOMPARE(d.EscalationPercent, 2.5);
        QCOMPARE(d.DiscountRatePercent, 5.0);
        QCOMPARE(d.EmissionFactorKgPerKWh, 0.373);
        QVERIFY(!Setup.LifetimePage);
        // Nothing needed repairing, so nothing was written.
        QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), QStringLiteral("LIFE")),
                 QStringLiteral("<missing>"));
        // The live values and a project's inputs start with the same defaults before any load.
        const SetupOptions fresh;
        const AnalysisInputs project;
        for (int i = 0; i < AnalysisInputCount; ++i) {
            // analysisInput(i).value is a pointer to a member of AnalysisInputs, so this one loop
            // compares every input of three objects without naming the fields.
            QCOMPARE(fresh.AnalysisDefaults.*analysisInput(i).value, d.*analysisInput(i).value);
            QCOMPARE(project.*analysisInput(i).value, d.*analysisInput(i).value);
        }
    }

    // A stored lifetime default is used when it is a number in its input's range (after
    // rounding to the input's decimals); anything else reads as the default, which is written
    // back, like a malformed curve value.
    void storedLifetimeDefaults_data() {
        // Rows show each input's range: static head 0..90, life at least 1 and rounded to whole
        // years, escalation from −10, discount not negative, and factor up to 2. Values with
        // exponents are read, while decimal commas are rejected. An accepted value keeps its
        // stored text, such as " 45.5 ", "19.6" or "4e-1". A rejected one is replaced by the
        // default in its shortest form, such as "15" or "2.5".
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("afterLoad"); // the stored text after the load
        QTest::newRow("static head") << "STATICHEAD"
                                     << " 45.5 " << 45.5 << " 45.5 ";
        QTest::newRow("static head at its limit") << "STATICHEAD"
                                                  << "90" << 90.0 << "90";
        QTest::newRow("static head above") << "STATICHEAD"
                                           << "90.1" << 0.0 << "0";
        QTest::newRow("static head letters") << "STATICHEAD"
                                             << "abc" << 0.0 << "0";
        QTest::newRow("life") << "LIFE"
                              << "40" << 40.0 << "40";
        QTest::newRow("life rounded") << "LIFE"
                                      << "19.6" << 20.0 << "19.6";
        QTest::newRow("life zero") << "LIFE"
                                   << "0" << 15.0 << "15";
        QTest::newRow("life empty") << "LIFE"
                                    << "" << 15.0 << "15";
        QTest::newRow("escalation negative") << "ESCALATION"
                                             << "-10" << -10.0 << "-10";
        QTest::newRow("escalation below") << "ESCALATION"
                                          << "-10.5" << 2.5 << "2.5";
        QTest::newRow("escalation comma") << "ESCALATION"
                                          << "2,5" << 2.5 << "2.5";
        QTest::newRow("discount") << "DISCOUNT"
                                  << "7.25" << 7.25 << "7.25";
        QTest::newRow("discount negative") << "DISCOUNT"
                                           << "-1" << 5.0 << "5";
        QTest::newRow("discount infinite") << "DISCOUNT"
                                           << "inf" << 5.0 << "5";
        QTest::newRow("factor") << "CO2FACTOR"
                                << "0.8567" << 0.8567 << "0.8567";
        QTest::newRow("factor with exponent") << "CO2FACTOR"
                                              << "4e-1" << 0.4 << "4e-1";
        QTest::newRow("factor above") << "CO2FACTOR"
                                      << "2.0001" << 0.373 << "0.373";
    }
    void storedLifetimeDefaults() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, afterLoad);
        storeSetting(QStringLiteral("ANALYSIS"), key, text);
        Load_OPT();
        // Looks up the input index whose field name is the row's key; every key in the rows is one
        // of the five field names, so the search ends.
        int input = 0;
        while (analysisFieldName(input) != key)
            ++input;
        QCOMPARE(Setup.AnalysisDefaults.*analysisInput(input).value, value);
        QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), key), afterLoad);
    }

    void malformedLifetimeDefaultsAreRepairedInOneWrite() {
        // All five lifetime keys are unreadable, yet the repair takes one write. The defaults go
        // back as "0.373" and "15", and a second load writes nothing.
        writeStore("[ANALYSIS]\nSTATICHEAD=x\nLIFE=x\nESCALATION=x\nDISCOUNT=x\nCO2FACTOR=x\n");
        const int writes = TCustomRegistry::writeCount();
        Load_OPT();
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
        QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), QStringLiteral("CO2FACTOR")),
                 QStringLiteral("0.373"));
        QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), QStringLiteral("LIFE")),
                 QStringLiteral("15"));
        Load_OPT();
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
    }

    // OK of the setup window writes what changed, all of it in one write; with nothing changed
    // the store is not written at all.
    void savingWritesChangedValuesOnce() {
        // Three saves are checked in turn. The first fills the empty store in one write, including
        // an empty PREP text. The second changes nothing and does not write at all. The third
        // changes a curve point, a flag and a title and writes them in one go.
        Load_OPT();
        setupFormShow();
        int writes = TCustomRegistry::writeCount();
        Save_Opt(); // the first save puts every value into the empty store
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("VFDE100")),
                 QStringLiteral("0.970"));
        QCOMPARE(storedSetting(QStringLiteral("USER"), QStringLiteral("PREP")), QString());

        writes = TCustomRegistry::writeCount();
        Save_Opt();
        QCOMPARE(TCustomRegistry::writeCount(), writes);

        SetupView.Curves[CurveDamper][3] = QStringLiteral("0.500");
        SetupView.L[OptionWholeDollarPrices] = !SetupView.L[OptionWholeDollarPrices];
        SetupView.CustomTitle2 = QStringLiteral("Bypass");
        Save_Opt();
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DE70")),
                 QStringLiteral("0.500"));
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM2TITLE")),
                 QStringLiteral("Bypass"));
        QCOMPARE(Setup.DamperCurve[3], 0.5);
        QCOMPARE(Setup.Custom2Name, QStringLiteral("Bypass"));
    }

    // The lifetime exit rule clamps a typed value to the input's range and rounds it to the
    // input's decimals, then drops trailing zeros. Static head takes one decimal, life none,
    // discount two and factor four. An empty or unreadable text gives the range's lower end: 0 for
    // static head and 1 for life.
    void lifetimeFieldExit_data() {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("static head above") << int(InputStaticHead) << "95"
                                           << "90";
        QTest::newRow("static head decimals") << int(InputStaticHead) << "30.04"
                                              << "30";
        QTest::newRow("static head one decimal") << int(InputStaticHead) << "12.5"
                                                 << "12.5";
        QTest::newRow("static head empty") << int(InputStaticHead) << ""
                                           << "0";
        QTest::newRow("life below") << int(InputServiceLife) << "0"
                                    << "1";
        QTest::newRow("life letters") << int(InputServiceLife) << "abc"
                                      << "1";
        QTest::newRow("life rounded") << int(InputServiceLife) << "12.5"
                                      << "13";
        QTest::newRow("life above") << int(InputServiceLife) << "1e6"
                                    << "40";
        QTest::newRow("escalation below") << int(InputEscalation) << "-20"
                                          << "-10";
        QTest::newRow("escalation trailing zeros") << int(InputEscalation) << "3.10"
                                                   << "3.1";
        QTest::newRow("discount rounded") << int(InputDiscountRate) << "4.126"
                                          << "4.13";
        QTest::newRow("factor") << int(InputEmissionFactor) << "0.37251"
                                << "0.3725";
        QTest::newRow("factor above") << int(InputEmissionFactor) << "3"
                                      << "2";
    }
    void lifetimeFieldExit() {
        QFETCH(int, input);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QString field = typed;
        analysisFieldExit(input, field);
        QCOMPARE(field, shown);
    }

    // The form shows the defaults in shortest form, and L9 shows the lifetime page flag.
    void lifetimeSetupIsShownAndSaved() {
        Load_OPT();
        setupFormShow();
        QCOMPARE(SetupView.Analysis,
                 (std::array<QString, AnalysisInputCount>{"0", "15", "2.5", "5", "0.373"}));
        QVERIFY(!SetupView.L9);
        QCOMPARE(analysisFieldName(InputStaticHead), QStringLiteral("STATICHEAD"));
        QCOMPARE(analysisFieldName(InputEmissionFactor), QStringLiteral("CO2FACTOR"));

        // A field that was never left is saved as its exit rule leaves it.
        SetupView.Analysis[InputStaticHead] = QStringLiteral("33.33");
        // 50 is above the life range of 40, and 33.33 has one decimal too many. Save_Opt applies
        // the exit rule to these fields without their being left, so 40 and 33.3 are stored.
        SetupView.Analysis[InputServiceLife] = QStringLiteral("50");
        SetupView.Analysis[InputEscalation] = QStringLiteral("-1.5");
        SetupView.L9 = true;
        QVERIFY(Save_Opt());
        QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), QStringLiteral("STATICHEAD")),
                 QStringLiteral("33.3"));
        QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), QStringLiteral("LIFE")),
                 QStringLiteral("40"));
        QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), QStringLiteral("CO2FACTOR")),
                 QStringLiteral("0.373"));
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L9")),
                 QStringLiteral("1"));
        QCOMPARE(Setup.AnalysisDefaults.StaticHeadPercent, 33.3);
        QCOMPARE(Setup.AnalysisDefaults.ServiceLifeYears, 40.0);
        QCOMPARE(Setup.AnalysisDefaults.EscalationPercent, -1.5);
        QVERIFY(Setup.LifetimePage);

        // A fresh program reads them back, and the fields show them.
        resetSetupOptions();
        // resetSetupOptions comes first so that the values below can only have come from the store
        // and not from the previous Setup.
        Load_OPT();
        QCOMPARE(Setup.AnalysisDefaults.StaticHeadPercent, 33.3);
        QCOMPARE(Setup.AnalysisDefaults.EscalationPercent, -1.5);
        QVERIFY(Setup.LifetimePage);
        setupFormShow();
        QCOMPARE(SetupView.Analysis[InputServiceLife], QStringLiteral("40"));
        QVERIFY(SetupView.L9);
        // The option flags L1 .. L8 are not touched by L9.
        QCOMPARE(SetupView.L, defaultOptionFlags());
    }

private:
};

// Runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestSetupOptions)
#include "tst_setupoptions.moc"
