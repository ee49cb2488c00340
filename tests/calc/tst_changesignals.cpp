// The change signals without a window: who tells what, how often and in which order, as the
// field texts, the results, the duty total and the open project's state are written.
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "SetupStore.h"

#include "calc/ChangeSignals.h"
#include "calc/ProjectSession.h"
#include "calc/ResultsPage.h"
#include "core/TReg.h"

#include <QSignalSpy>
#include <QtTest>

#include <array>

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
        connect(&hub, &ChangeSignals::projectChanged, this,
                [this] { events << QStringLiteral("project"); });
        connect(&hub, &ChangeSignals::recentFilesChanged, this,
                [this] { events << QStringLiteral("recent files"); });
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

        // Inside its limits already: no field changes, but leaving it marks the project
        // modified.
        recorder.events.clear();
        CheckRange(1);
        QCOMPARE(recorder.events, QStringList{QStringLiteral("project")});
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

    // Each routine of the project's state writes its part and tells it once, and only when
    // something changed.
    void projectStateRoutines() {
        Recorder recorder;
        const QStringList project{QStringLiteral("project")};
        const QString plant = QStringLiteral("/plans/plant.KSF");

        projectStarted(2);
        QCOMPARE(recorder.events, project);
        QVERIFY(Shared.ProjectActive);
        QVERIFY(!Shared.ProjectModified); // a start leaves the modified mark as it was
        QCOMPARE(Shared.AppType, 2);
        QCOMPARE(Shared.AppTypeText, QStringLiteral("PUMP"));

        recorder.events.clear();
        markProjectModified();
        markProjectModified(); // already modified: no news
        QCOMPARE(recorder.events, project);
        QVERIFY(Shared.ProjectModified);

        // A cooling tower opens without an application of its own.
        recorder.events.clear();
        projectOpened(plant, 3);
        QCOMPARE(recorder.events, project);
        QVERIFY(Shared.ProjectActive);
        QVERIFY(!Shared.ProjectModified);
        QCOMPARE(Shared.ProjectFileName, plant);
        QCOMPARE(Shared.ProjectCaptionFile, plant);
        QCOMPARE(Shared.AppType, 2);
        projectOpened(plant, 1);
        QCOMPARE(Shared.AppType, 1);
        QCOMPARE(Shared.AppTypeText, QStringLiteral("FAN"));

        // Closing keeps the name and the caption; a second close is no news.
        recorder.events.clear();
        projectClosed();
        projectClosed();
        QCOMPARE(recorder.events, project);
        QVERIFY(!Shared.ProjectActive);
        QCOMPARE(Shared.ProjectFileName, plant);
        QCOMPARE(Shared.ProjectCaptionFile, plant);

        recorder.events.clear();
        projectCleared();
        QCOMPARE(recorder.events, project);
        QCOMPARE(Shared.ProjectFileName, QString());
        QCOMPARE(Shared.ProjectCaptionFile, QString());

        // A start names no file either.
        projectOpened(plant, 1);
        projectStarted(1);
        QCOMPARE(Shared.ProjectFileName, QString());
        QCOMPARE(Shared.ProjectCaptionFile, QString());
    }

    // "Save As": the recent files first, then the project's new name, which the caption names.
    void projectSavedUnderANewName() {
        const QString first = env->file(QStringLiteral("first.KSF"));
        const QString second = env->file(QStringLiteral("second.KSF"));
        projectOpened(first, 1);
        markProjectModified();
        Recorder recorder;
        projectSavedAs(second);
        QCOMPARE(recorder.events,
                 QStringList({QStringLiteral("recent files"), QStringLiteral("project")}));
        QCOMPARE(Shared.ProjectFileName, second);
        QCOMPARE(Shared.ProjectCaptionFile, second);
        QVERIFY(!Shared.ProjectModified);
        QCOMPARE(Shared.RecentFiles[0], second);
        QCOMPARE(storedSetting(QStringLiteral("FHIS"), QStringLiteral("H1")), second);

        // Written again under its name: no longer modified; already unmodified, no news.
        markProjectModified();
        recorder.events.clear();
        projectSaved();
        projectSaved();
        QCOMPARE(recorder.events, QStringList{QStringLiteral("project")});
        QVERIFY(!Shared.ProjectModified);
    }

    // The recent files move down as files are remembered, all four stored each time; a repeat
    // is dropped from the list shown only, and reading the store tells only what changed.
    void recentFiles() {
        Recorder recorder;
        for (const char* name : {"a", "b", "a", "c", "d"})
            rememberRecentFile(QString::fromLatin1(name));
        QCOMPARE(recorder.events, QStringList(5, QStringLiteral("recent files")));
        const std::array<QString, 4> remembered{"d", "c", "a", "b"};
        QCOMPARE(Shared.RecentFiles, remembered);

        rememberRecentFile(QStringLiteral("d"));
        recorder.events.clear();
        dropRepeatedRecentFiles();
        QCOMPARE(recorder.events, QStringList());
        const std::array<QString, 4> shown{"d", "", "c", "a"};
        QCOMPARE(Shared.RecentFiles, shown);
        QStringList stored;
        for (const char* key : {"H1", "H2", "H3", "H4"})
            stored << storedSetting(QStringLiteral("FHIS"), QString::fromLatin1(key));
        QCOMPARE(stored, QStringList({"d", "d", "c", "a"}));

        TReg store;
        store.Path = SetupKeyPath;
        readRecentFiles(store);
        QCOMPARE(recorder.events, QStringList{QStringLiteral("recent files")});
        QCOMPARE(Shared.RecentFiles[1], QStringLiteral("d"));
        readRecentFiles(store);
        QCOMPARE(recorder.events.size(), 1);
    }
};

QTEST_MAIN(TestChangeSignals)
#include "tst_changesignals.moc"
