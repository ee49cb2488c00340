#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "calc/Calculation.h"
#include "calc/ControlMethods.h"
#include "calc/InputBinding.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"

#include <QTest>

using platform::Buttons;
using platform::Icon;

// The example projects of the guide and the package are projects as the program writes them:
// they open without a single message, their duty cycles add up, and saving them again gives
// the same file (but for the date).
class TestExamples : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() { DesktopTestCase::init(); }
    void cleanup() { DesktopTestCase::cleanup(); }

    void examplesOpenAndSaveAsTheyAre_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("application");
        QTest::newRow("fan") << "Fan.KSF" << 1;
        QTest::newRow("pump") << "Pump.KSF" << 2;
    }
    void examplesOpenAndSaveAsTheyAre() {
        QFETCH(QString, name);
        QFETCH(int, application);
        const QString example =
            qEnvironmentVariable("ENERVANE_TEST_SOURCE_DIR") + QStringLiteral("/examples/") + name;
        DefineAllParameters();
        // Opened as through the dialog: checked, then loaded. Any message fails the test.
        QVERIFY(ReadProjectFile(example, ParameterTableKind::Shadow, ReadMode::CheckOnly));
        QVERIFY(ReadProjectFile(example, ParameterTableKind::Live, ReadMode::Load));
        QCOMPARE(Shared.FileAppType, application);
        Shared.AppType = application;
        Shared.AppTypeText = QString::fromLatin1(applicationMethods(application).name);
        loadFieldsFromParameters();
        QVERIFY(CheckDutyCycle());
        QVERIFY(!customerFields().text(CustomerFields::PROJECTNAME).isEmpty());
        QVERIFY(!customerFields().text(CustomerFields::EmailFor).isEmpty());

        const QString saved = env->file(name);
        fake->expect(Icon::Information, QStringLiteral("Estimation Saved!"), Buttons::Ok);
        QVERIFY(WriteProjectFile(saved));
        QList<QByteArray> expected = readAll(example).split('\n');
        QList<QByteArray> written = readAll(saved).split('\n');
        QCOMPARE(written.size(), expected.size());
        for (qsizetype line = 0; line < written.size(); ++line)
            if (!expected[line].startsWith("DATE"))
                QCOMPARE(written[line], expected[line]);
    }
};

QTEST_GUILESS_MAIN(TestExamples)
#include "tst_examples.moc"
