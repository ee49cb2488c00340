// The change signals without a window: who tells what, how often and in which order, as the
// field texts, the results and the duty total are written.
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"

#include "calc/ChangeSignals.h"
#include "calc/ResultsPage.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Every change signal as one line, in the order they come.
class Recorder : public QObject {
public:
    Recorder() {
        ChangeSignals& hub = changeSignals();
        connect(&hub, &ChangeSignals::fieldsChanged, this,
                [this](int n) { events << QStringLiteral("field %1").arg(n); });
        // Whether the results page was already filled when the results were told.
        connect(&hub, &ChangeSignals::resultsChanged, this, [this] {
            events << (resultsPage()[PageVAL1].text.isEmpty() ? QStringLiteral("results")
                                                              : QStringLiteral("results page"));
        });
        connect(&hub, &ChangeSignals::dutyTotalChanged, this, [this](int total, bool complete) {
            events << QStringLiteral("duty %1 %2")
                          .arg(total)
                          .arg(complete ? "complete" : "incomplete");
        });
        connect(&hub, &ChangeSignals::recalculated, this, [this](bool checked) {
            events << (checked ? QStringLiteral("recalculated") : QStringLiteral("unchecked"));
        });
        connect(&hub, &ChangeSignals::chartsChanged, this,
                [this] { events << QStringLiteral("charts"); });
    }
    QStringList events;
};

const QString DutyMessage = QStringLiteral(
    "Total Duty Cycle Percentages should equal 100%\rPercentages entered currently equal: %1%");

} // namespace

class TestChangeSignals : public DesktopTestCase {
    Q_OBJECT
private slots:
    void aFieldWriteIsToldOnce() {
        Recorder recorder;
        setFieldText(5, QStringLiteral("75.5"));
        setFieldText(5, QStringLiteral("75.5")); // the same text again: nothing changed
        setFieldText(0, QStringLiteral("1"));    // no such field
        setFieldText(21, QStringLiteral("1"));
        QCOMPARE(recorder.events, QStringList{QStringLiteral("field 5")});
        QCOMPARE(fieldText(5), QStringLiteral("75.5"));
        QCOMPARE(fieldText(21), QString());
        resetWizardFields();
        QCOMPARE(recorder.events.last(), QStringLiteral("field %1").arg(ChangeSignals::AllFields));
        QCOMPARE(fieldText(5), QString());
    }

    // Loading, storing and leaving a field tell exactly the fields whose text they changed.
    void fieldRoutinesTellWhatTheyChanged() {
        DefineAllParameters();
        Recorder recorder;
        loadFieldsFromParameters();
        QStringList all;
        for (int n = 1; n <= 20; ++n)
            all << QStringLiteral("field %1").arg(n);
        QCOMPARE(recorder.events, all);

        recorder.events.clear();
        Parameter(9).value = 25000;
        set_fields(LoadFields);
        QCOMPARE(recorder.events, QStringList{QStringLiteral("field 9")});

        // Storing writes back the checked text: only a field outside its limits changes.
        recorder.events.clear();
        setFieldText(1, QStringLiteral("30"));
        set_fields(StoreFields);
        QCOMPARE(recorder.events,
                 QStringList({QStringLiteral("field 1"), QStringLiteral("field 1")}));
        QCOMPARE(fieldText(1), QStringLiteral("24"));

        recorder.events.clear();
        CheckRange(1); // inside its limits already
        QCOMPARE(recorder.events, QStringList());
    }

    // The results are told as the energy model and the results page are written, and the
    // recalculation ends with the charts' turn, whatever the duty check said.
    void recalculationOrder_data() {
        QTest::addColumn<int>("app");
        QTest::addColumn<QString>("firstDuty");
        QTest::addColumn<QStringList>("events");
        const QStringList calculated{QStringLiteral("results"), QStringLiteral("results page"),
                                     QStringLiteral("recalculated")};
        QTest::newRow("fan") << 1 << "1" << calculated;
        QTest::newRow("pump") << 2 << "1" << calculated;
        QTest::newRow("no application") << 0 << "1" << QStringList{QStringLiteral("recalculated")};
        QTest::newRow("duty 101") << 1 << "2" << QStringList{QStringLiteral("unchecked")};
    }
    void recalculationOrder() {
        QFETCH(int, app);
        QFETCH(QString, firstDuty);
        QFETCH(QStringList, events);
        startEstimation(app);
        setFieldText(10, firstDuty);
        if (firstDuty != QLatin1String("1"))
            fake->expect(platform::Icon::Error, DutyMessage.arg(101), platform::Buttons::Ok);
        Recorder recorder;
        Recalculate();
        QCOMPARE(recorder.events, events);
    }

    // The running total carries the total and whether it is complete, and comes before the
    // recalculation a complete total starts.
    void dutyTotal_data() {
        QTest::addColumn<QString>("firstDuty");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("100") << "1"
                             << QStringList{
                                    QStringLiteral("duty 100 complete"), QStringLiteral("results"),
                                    QStringLiteral("results page"), QStringLiteral("recalculated")};
        QTest::newRow("99") << "0" << QStringList{QStringLiteral("duty 99 incomplete")};
        QTest::newRow("149") << "50" << QStringList{QStringLiteral("duty 149 incomplete")};
    }
    void dutyTotal() {
        QFETCH(QString, firstDuty);
        QFETCH(QStringList, events);
        startEstimation(1);
        setFieldText(10, firstDuty);
        Recorder recorder;
        QVERIFY(UpdateDutyTotal());
        QCOMPARE(recorder.events, events);
    }
};

QTEST_MAIN(TestChangeSignals)
#include "tst_changesignals.moc"
