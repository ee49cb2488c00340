// The binding of the wizard's numeric fields to the parameter table: its consistency checks,
// loading and storing, and the key filter, without a window.
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"

#include "calc/InputBinding.h"
#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "setup/SetupOptions.h"

#include <QtTest>

class TestInputBinding : public DesktopTestCase {
    Q_OBJECT
private slots:
    void bindingFollowsTheTable() {
        DefineAllParameters();
        BindParameterControls();
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(WizardFields.Tag[static_cast<std::size_t>(n - 1)], n);
        // A record of another list is none of the wizard's business.
        DefineParameter(21, "B7", 40, QString(), QString(), 1, 0, 2, 1, 0);
        BindParameterControls();
        QVERIFY(fake->endedWith.isEmpty());
    }

    void aRecordWithoutAFieldEndsTheProgram() {
        DefineAllParameters();
        DefineParameter(21, "A1", 21, QString(), QString(), 1, 0, 2, 1, 0);
        fake->expect(platform::Icon::Error, QStringLiteral("TAG NUMBER A1 NOT FOUND!"),
                     platform::Buttons::Ok);
        BindParameterControls();
        QCOMPARE(fake->endedWith.size(), 1);
    }

    void anUnboundFieldEndsTheProgram() {
        DefineAllParameters();
        fake->expect(platform::Icon::Warning, QStringLiteral("LIST TAG NUMBER = 0"),
                     platform::Buttons::Yes);
        set_fields(LoadFields); // no binding ran
        QCOMPARE(fake->endedWith.size(), 1);
    }

    void loadAndStore() {
        DefineAllParameters();
        BindParameterControls();
        Parameter(9).value = 1000000; // a file's drive cost: more than the field can take typed
        set_fields(LoadFields);
        QCOMPARE(fieldText(4), QStringLiteral("10.00"));
        QCOMPARE(fieldText(9), QStringLiteral("1000000"));
        // Stored unchecked, as 32-bit floats.
        fieldText(1) = QStringLiteral("99");
        fieldText(4) = QStringLiteral("7.455");
        set_fields(StoreFields);
        QCOMPARE(Parameter(1).value, 99.0f);
        QCOMPARE(Parameter(4).value, 7.455f);
    }

    // A new project starts from the parameters' defaults and from the lifetime defaults of the
    // setup, whatever the project before it held.
    void newProjectTakesTheSetupDefaults() {
        DefineAllParameters();
        Parameter(5).value = 75;
        Analysis.StaticHeadPercent = 12.5;
        Analysis.DiscountRatePercent = 9;
        Setup.AnalysisDefaults.StaticHeadPercent = 40;
        Setup.AnalysisDefaults.ServiceLifeYears = 20;
        set_default_values();
        QCOMPARE(Parameter(5).value, 150.0f);
        QCOMPARE(Analysis.StaticHeadPercent, 40.0);
        QCOMPARE(Analysis.ServiceLifeYears, 20.0);
        QCOMPARE(Analysis.DiscountRatePercent, 5.0);
        QCOMPARE(Analysis.EscalationPercent, 2.5);
    }

    void keyFilter_data() {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("passes");
        for (char c : QByteArray("0123456789-."))
            QTest::newRow(QByteArray(1, c).constData()) << QChar::fromLatin1(c) << true;
        QTest::newRow("backspace") << QChar(8) << true;
        QTest::newRow("letter") << QChar::fromLatin1('e') << false;
        QTest::newRow("blank") << QChar::fromLatin1(' ') << false;
        QTest::newRow("comma") << QChar::fromLatin1(',') << false;
        QTest::newRow("plus") << QChar::fromLatin1('+') << false;
        QTest::newRow("paste (Ctrl+V)") << QChar(22) << false;
        QTest::newRow("copy (Ctrl+C)") << QChar(3) << false;
    }
    void keyFilter() {
        QFETCH(QChar, key);
        QFETCH(bool, passes);
        QCOMPARE(KEYLOCK(key), passes);
    }
};

QTEST_MAIN(TestInputBinding)
#include "tst_inputbinding.moc"
