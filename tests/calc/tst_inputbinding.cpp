// The binding of the wizard's numeric fields to the parameter table: its consistency checks,
// loading and storing, and the key filter, without a window.
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"

#include "calc/InputBinding.h"
#include "core/ParameterTable.h"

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
        fieldText(5) = QStringLiteral("75.5");
        set_fields(StoreFields);
        QCOMPARE(Parameter(5).value, 75.5f);
        QCOMPARE(Parameter(9).value, 1000000.0f);
    }

    // Storing checks every field as leaving it does, but silently: no beep, and the project is
    // not marked modified. The table gets the checked value, as a 32-bit float.
    void storingChecksEveryField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<float>("stored");
        QTest::newRow("hours above") << 1 << "30"
                                     << "24" << 24.0f;
        QTest::newRow("hours below") << 1 << "0"
                                     << "1" << 1.0f;
        QTest::newRow("price as a float") << 4 << "7.455"
                                          << "7.45" << 7.45f;
        QTest::newRow("price normalised") << 4 << "8"
                                          << "8.00" << 8.0f;
        QTest::newRow("motor emptied") << 5 << ""
                                       << "0.2" << 0.2f;
        QTest::newRow("motor rounds") << 5 << "0.25"
                                      << "0.3" << 0.3f;
        QTest::newRow("incentive negative") << 8 << "-5"
                                            << "0.0" << 0.0f;
        QTest::newRow("duty rounds") << 10 << "12.7"
                                     << "13" << 13.0f;
        QTest::newRow("duty above") << 19 << "250"
                                    << "100" << 100.0f;
        QTest::newRow("incentive kind") << 20 << "7"
                                        << "1" << 1.0f;
        QTest::newRow("lone minus") << 2 << "-"
                                    << "1" << 1.0f;
    }
    void storingChecksEveryField() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, checked);
        QFETCH(float, stored);
        startEstimation(1);
        Shared.ProjectModified = false;
        fieldText(field) = text;
        set_fields(StoreFields);
        QCOMPARE(fieldText(field), checked);
        QCOMPARE(Parameter(field).value, stored);
        QCOMPARE(fake->beeps, 0);
        QVERIFY(!Shared.ProjectModified);
        // Leaving the field now finds nothing to clamp.
        CheckRange(field);
        QCOMPARE(fieldText(field), checked);
        QCOMPARE(fake->beeps, 0);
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
