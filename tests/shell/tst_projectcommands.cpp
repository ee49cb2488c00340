// The project commands of the main window: the save question, new, fan and pump starts, open
// through the dialog and without it, the recent files, save, save as with its extension rule
// and the close query. The windows they show are stand-ins that record their shows.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "HandWrittenProject.h"
#include "SetupStore.h"
#include "TestEnvironment.h"

#include "calc/ProjectSession.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"
#include "shell/TForm1.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

// Drags data onto a window and drops it there, as the desktop does: the drop goes to the
// window that took the drag. True when the window took the drop.
bool dragAndDrop(QWidget* window, const QMimeData* data) {
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// A window of the program that runs a script instead of waiting for the user.
class ScriptedDialog : public QDialog {
public:
    std::function<void()> script;
    int shows = 0;
    int exec() override {
        ++shows;
        if (script)
            script();
        return QDialog::Accepted;
    }
};

const QString SaveQuestion = QStringLiteral("Save active project?");

bool writeFile(const QString& name, const QByteArray& content = "x") {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestProjectCommands : public DesktopTestCase {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    ScriptedDialog wizard;
    ScriptedDialog guide;
    ScriptedDialog selection;

    QString project(const QString& name, const QString& application = QStringLiteral("FAN")) {
        return writeDefaultProject(env->file(name), application);
    }
    static QString stored(const QString& key) { return storedSetting(QStringLiteral("FHIS"), key); }
    // An open, modified fan project that was never saved.
    void modifiedProject() {
        Shared.ProjectActive = true;
        Shared.ProjectModified = true;
        Shared.AppType = 1;
    }

private slots:
    void init() {
        DesktopTestCase::init();
        form = std::make_unique<TForm1>();
        form->setEstimationWizard(&wizard);
        form->setGuide(&guide);
        form->setApplicationSelection(&selection);
        wizard.shows = guide.shows = selection.shows = 0;
        wizard.script = {};
        guide.script = [] { Shared.GuideAccepted = true; };
        selection.script = {};
    }
    void cleanup() {
        form.reset();
        DesktopTestCase::cleanup();
    }

    void cancelAtTheSaveQuestionKeepsEverything() {
        modifiedProject();
        fake->expect(platform::Icon::Information, SaveQuestion, platform::Buttons::YesNoCancel,
                     platform::Answer::Cancel);
        form->OpenProject->trigger();
        QVERIFY(fake->fileDialogTitles.isEmpty());
        QVERIFY(Shared.ProjectActive);
        QVERIFY(Shared.ProjectModified);
    }

    void noThenCancelledOpenLeavesNoProject() {
        modifiedProject();
        fake->expect(platform::Icon::Information, SaveQuestion, platform::Buttons::YesNoCancel,
                     platform::Answer::No);
        fake->fileAnswers << QString();
        form->OpenfilebuttonClick();
        QCOMPARE(fake->fileDialogTitles,
                 QStringList{QStringLiteral("Open QVN DRV742 Enervane File")});
        QVERIFY(!Shared.ProjectActive);
        QCOMPARE(form->StatusPanel3->text(), QStringLiteral("Not Active"));
        QCOMPARE(wizard.shows, 0);
    }

    void openThroughTheDialog() {
        const QString pump = project(QStringLiteral("Pump 7.KSF"), QStringLiteral("PUMP"));
        for (int time = 0; time < 2; ++time) {
            fake->fileAnswers << pump;
            form->OpenfilebuttonClick();
        }
        QCOMPARE(wizard.shows, 2);
        QCOMPARE(Shared.AppType, 2);
        QCOMPARE(Shared.AppTypeText, QStringLiteral("PUMP"));
        QCOMPARE(Shared.ProjectFileName, pump);
        QVERIFY(Shared.ProjectActive);
        QVERIFY(!Shared.ProjectModified);
        QCOMPARE(form->windowTitle(), QStringLiteral("QVN DRV742 Enervane: Pump 7.KSF"));
        // Listed once, stored twice until the next change.
        QVERIFY(form->HIS[0]->isVisible());
        QVERIFY(!form->HIS[1]->isVisible());
        QCOMPARE(stored(QStringLiteral("H1")), pump);
        QCOMPARE(stored(QStringLiteral("H2")), pump);
    }

    void coolingTowerOpensWithoutTheWizard() {
        const QString tower = project(QStringLiteral("tower.KSF"), QStringLiteral("COOLING TOWER"));
        Shared.AppType = 1;
        fake->fileAnswers << tower;
        form->OpenfilebuttonClick();
        QVERIFY(Shared.ProjectActive);
        QCOMPARE(wizard.shows, 0);
        QCOMPARE(Shared.AppType, 1);
        QCOMPARE(stored(QStringLiteral("H1")), tower);
    }

    void newProjectRunsTheSelection() {
        // Cancelled selection: no project (the save question closed the last one).
        Shared.ProjectActive = true;
        form->NewProject->trigger();
        QCOMPARE(selection.shows, 1);
        QVERIFY(!Shared.ProjectActive);
        QCOMPARE(form->windowTitle(), QStringLiteral("QVN DRV742 Enervane"));
        // The fan button of the selection starts a fan project through the guide.
        Parameter(20).value = 0; // a yearly incentive stays for the next project
        Parameter(1).value = 12;
        customerFields().setText(CustomerFields::Companyfor, QStringLiteral("old"));
        selection.script = [this] { form->FAN_ANALYSISClick(); };
        form->NewProject->trigger();
        QCOMPARE(guide.shows, 1);
        QCOMPARE(wizard.shows, 1);
        QVERIFY(Shared.ProjectActive);
        QCOMPARE(Shared.AppTypeText, QStringLiteral("FAN"));
        QCOMPARE(Parameter(1).value, 24.0f);
        QCOMPARE(Parameter(20).value, 0.0f);
        QCOMPARE(customerFields().text(CustomerFields::Companyfor), QString());
        QCOMPARE(form->StatusPanel3->text(), QStringLiteral("Active"));
    }

    void guideGoBackStartsNothing() {
        guide.script = [] { Shared.GuideAccepted = false; };
        form->PUMP_ANALYSIS->trigger();
        QCOMPARE(guide.shows, 1);
        QCOMPARE(wizard.shows, 0);
        QVERIFY(!Shared.ProjectActive);
    }

    void fanWhileAProjectIsOpen() {
        Shared.ProjectActive = true;
        fake->expect(platform::Icon::Information,
                     QStringLiteral("A projecy is already active. To start a new project click "
                                    "on the \"New Project\" button otherwise click on \"Active "
                                    "Project\"."),
                     platform::Buttons::Ok);
        form->FAN_ANALYSIS->trigger();
        QCOMPARE(guide.shows, 0);
        QCOMPARE(wizard.shows, 0);
    }

    void saveAsExtensionRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("warned");
        QTest::newRow("other extension") << "plan.txt" << true;
        QTest::newRow("lower case") << "plan.ksf" << false;
        QTest::newRow("none") << "plan" << false;
    }
    void saveAsExtensionRule() {
        QFETCH(QString, typed);
        QFETCH(bool, warned);
        modifiedProject();
        fake->fileAnswers << env->file(typed);
        if (warned)
            fake->expect(platform::Icon::Warning,
                         QStringLiteral("The Extension specified does not match the program's "
                                        "file extension, the program will automatically update "
                                        "the specified extension to the correct extension."),
                         platform::Buttons::Ok);
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        QVERIFY(form->SaveAsLargeButton1Click());
        const QString written = env->file(QStringLiteral("plan.KSF"));
        QVERIFY(QFileInfo(written).isFile());
        QCOMPARE(Shared.ProjectFileName, written);
        QVERIFY(!Shared.ProjectModified);
        QCOMPARE(stored(QStringLiteral("H1")), written);
        QCOMPARE(fake->fileDialogTitles, QStringList{QStringLiteral("Save QVN Energy File File")});
    }

    void replaceAnsweredNoWritesNothing() {
        const QString existing = project(QStringLiteral("plan.KSF"));
        const QByteArray before = readAll(existing);
        modifiedProject();
        Shared.ProjectFileName = env->file(QStringLiteral("first.KSF"));
        fake->fileAnswers << existing;
        fake->expect(platform::Icon::Warning,
                     existing + QStringLiteral(" already exists!\rDo you want to replace it"),
                     platform::Buttons::YesNo, platform::Answer::No);
        QVERIFY(!form->SaveAsLargeButton1Click());
        QCOMPARE(readAll(existing), before);
        QCOMPARE(Shared.ProjectFileName, env->file(QStringLiteral("first.KSF")));
        QVERIFY(Shared.ProjectModified);
    }

    void saveOfANeverSavedProjectIsSaveAs() {
        modifiedProject();
        fake->fileAnswers << env->file(QStringLiteral("new"));
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        form->SaveProject->trigger();
        QCOMPARE(Shared.ProjectFileName, env->file(QStringLiteral("new.KSF")));
        // A saved project keeps its name and is written without a dialog; written, it is no
        // longer modified.
        Shared.ProjectModified = true;
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        form->SaveProject->trigger();
        QCOMPARE(fake->fileDialogTitles.size(), 1);
        QVERIFY(!Shared.ProjectModified);
        // No project: nothing to save.
        Shared.ProjectActive = false;
        fake->expect(platform::Icon::Information, NoActiveProjectText, platform::Buttons::Ok);
        form->SaveProject->trigger();
    }

    void recentFiles() {
        const QString file = project(QStringLiteral("recent.KSF"));
        form->AddRecentFile(file);
        QVERIFY(form->HIS[0]->isVisible());
        form->HIS[0]->trigger();
        QCOMPARE(wizard.shows, 1);
        QCOMPARE(Shared.ProjectFileName, file);
        // Deleted after the menu was made: said so, nothing opened.
        QVERIFY(QFile::remove(file));
        Shared.ProjectActive = false;
        fake->expect(platform::Icon::Error, QStringLiteral("File does not exist!"),
                     platform::Buttons::Ok);
        form->HIS[0]->trigger();
        QCOMPARE(wizard.shows, 1);
    }

    void recentItemAfterSavingFirst() {
        // The chosen recent file stays the one opened although saving the open project first
        // puts that project at the top of the list.
        const QString chosen = project(QStringLiteral("chosen.KSF"));
        form->AddRecentFile(chosen);
        modifiedProject();
        fake->expect(platform::Icon::Information, SaveQuestion, platform::Buttons::YesNoCancel,
                     platform::Answer::Yes);
        fake->fileAnswers << env->file(QStringLiteral("unsaved"));
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        form->HIS[0]->trigger();
        QCOMPARE(Shared.ProjectFileName, chosen);
        QCOMPARE(Shared.RecentFiles[0], env->file(QStringLiteral("unsaved.KSF")));
        QCOMPARE(wizard.shows, 1);
    }

    // The caption names the project's file, with the desktop's mark ("*") while it has unsaved
    // changes: after an edit, gone after a save, and naming the new file after a save under a
    // new name (also the first save of a new project).
    void captionNamesTheFileAndMarksChanges() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const auto shown = [this] { return form->windowHandle()->title(); };
        form->FAN_ANALYSIS->trigger();
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane"));
        QVERIFY(!form->isWindowModified());
        markProjectModified();
        QVERIFY(form->isWindowModified());
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane*"));

        fake->fileAnswers << env->file(QStringLiteral("first"));
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        form->SaveProject->trigger(); // never saved: save as
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane: first.KSF"));
        QCOMPARE(form->windowTitle(), QStringLiteral("QVN DRV742 Enervane: first.KSF"));
        QVERIFY(!form->isWindowModified());

        markProjectModified();
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane: first.KSF*"));
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        form->SaveProject->trigger();
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane: first.KSF"));
        QVERIFY(!form->isWindowModified());

        markProjectModified();
        fake->fileAnswers << env->file(QStringLiteral("renamed"));
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        QVERIFY(form->SaveAsLargeButton1Click());
        QCOMPARE(Shared.ProjectFileName, env->file(QStringLiteral("renamed.KSF")));
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane: renamed.KSF"));

        // A closed project has no unsaved changes to mark.
        markProjectModified();
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane: renamed.KSF*"));
        projectClosed();
        QCOMPARE(shown(), QStringLiteral("QVN DRV742 Enervane: renamed.KSF"));
    }

    // Only one existing local project file is taken from a drop.
    void droppedProjectFile_data() {
        QTest::addColumn<QStringList>("files"); // below the test's folder; "*" a web address
        QTest::addColumn<bool>("taken");
        QTest::newRow("project") << QStringList{"Plant.KSF"} << true;
        QTest::newRow("lower-case extension") << QStringList{"plant.ksf"} << true;
        QTest::newRow("two projects") << QStringList{"Plant.KSF", "plant.ksf"} << false;
        QTest::newRow("other file") << QStringList{"notes.txt"} << false;
        QTest::newRow("missing project") << QStringList{"gone.KSF"} << false;
        QTest::newRow("folder named like one") << QStringList{"folder.KSF"} << false;
        QTest::newRow("web address") << QStringList{"*"} << false;
    }
    void droppedProjectFile() {
        QFETCH(QStringList, files);
        QFETCH(bool, taken);
        project(QStringLiteral("Plant.KSF"));
        project(QStringLiteral("plant.ksf"));
        QVERIFY(writeFile(env->file(QStringLiteral("notes.txt"))));
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("folder.KSF"))));
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << (file == QLatin1String("*") ? QUrl(QStringLiteral("https://example.com/a.KSF"))
                                                : QUrl::fromLocalFile(env->file(file)));
        QMimeData data;
        data.setUrls(urls);
        QCOMPARE(TForm1::droppedProjectFile(&data), taken ? env->file(files.first()) : QString());

        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QCOMPARE(enter.isAccepted(), taken);
    }

    // A project file dropped on the main window opens as a recent file does: the save question
    // first, then the file and its wizard; the recent files stay as they are.
    void droppedProjectOpens() {
        QVERIFY(form->acceptDrops());
        const QString plant = project(QStringLiteral("Dropped Plant.KSF"), QStringLiteral("PUMP"));
        modifiedProject();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(plant)});
        fake->expect(platform::Icon::Information, SaveQuestion, platform::Buttons::YesNoCancel,
                     platform::Answer::No);
        QVERIFY(dragAndDrop(form.get(), &data));
        QTRY_COMPARE(Shared.ProjectFileName, plant);
        QCOMPARE(Shared.AppType, 2);
        QVERIFY(!Shared.ProjectModified);
        QCOMPARE(wizard.shows, 1);
        QCOMPARE(form->windowTitle(), QStringLiteral("QVN DRV742 Enervane: Dropped Plant.KSF"));
        QCOMPARE(stored(QStringLiteral("H1")), QStringLiteral("<missing>"));

        // Cancel at the save question keeps the open project.
        markProjectModified();
        const QString other = project(QStringLiteral("Other.KSF"));
        data.setUrls({QUrl::fromLocalFile(other)});
        fake->expect(platform::Icon::Information, SaveQuestion, platform::Buttons::YesNoCancel,
                     platform::Answer::Cancel);
        QVERIFY(dragAndDrop(form.get(), &data));
        QTRY_VERIFY(fake->allShown());
        QCOMPARE(Shared.ProjectFileName, plant);
        QVERIFY(Shared.ProjectActive);
        QCOMPARE(wizard.shows, 1);
    }

    // The open, save and export dialogs start in the folder a dialog was last used in, kept in
    // the settings store for the next run; a folder that is gone is passed over.
    void dialogsStartInTheFolderUsedLast() {
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("plans"))));
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("archive"))));
        const QString plan = writeDefaultProject(env->file(QStringLiteral("plans/Line 4.KSF")),
                                                 QStringLiteral("FAN"));
        fake->fileAnswers << plan;
        form->OpenProject->trigger();
        QCOMPARE(fake->fileDialogFolders.last(), QDir::homePath()); // nothing kept yet
        QCOMPARE(storedSetting(QStringLiteral("DESKTOP"), QStringLiteral("LASTFOLDER")),
                 env->file(QStringLiteral("plans")));

        // Save As into another folder; the next dialog starts there.
        fake->fileAnswers << env->file(QStringLiteral("archive/Line 4 copy"));
        fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                     platform::Buttons::Ok);
        QVERIFY(form->SaveAsLargeButton1Click());
        QCOMPARE(fake->fileDialogFolders.last(), env->file(QStringLiteral("plans/Line 4")));
        fake->fileAnswers << QString(); // cancelled
        form->OpenProject->trigger();
        QCOMPARE(fake->fileDialogFolders.last(), env->file(QStringLiteral("archive")));

        // The next run, with another project open, starts there too.
        form = std::make_unique<TForm1>();
        Shared.ProjectFileName = plan;
        fake->fileAnswers << QString();
        form->OpenfilebuttonClick();
        QCOMPARE(fake->fileDialogFolders.last(), env->file(QStringLiteral("archive")));
        // Gone: the open project's folder.
        QVERIFY(QDir(env->file(QStringLiteral("archive"))).removeRecursively());
        fake->fileAnswers << QString();
        form->OpenfilebuttonClick();
        QCOMPARE(fake->fileDialogFolders.last(), env->file(QStringLiteral("plans")));
        QCOMPARE(fake->fileDialogFolders.size(), 5);
    }

    // The status line shows the project closed by the save question even when the command
    // then stops: here at a recent file that is gone.
    void statusLineFollowsTheClosedProject() {
        form->FAN_ANALYSIS->trigger();
        QCOMPARE(form->StatusPanel3->text(), QStringLiteral("Active"));
        fake->expect(platform::Icon::Error, QStringLiteral("File does not exist!"),
                     platform::Buttons::Ok);
        form->OpenProjectFile(env->file(QStringLiteral("gone.KSF")));
        QVERIFY(!Shared.ProjectActive);
        QCOMPARE(form->StatusPanel3->text(), QStringLiteral("Not Active"));
    }

    void commandLineFileOpensOnce() {
        const QString file = project(QStringLiteral("Line.KSF"));
        storeSetting(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        form = std::make_unique<TForm1>(QStringList{file});
        form->setEstimationWizard(&wizard);
        form->show();
        QTRY_COMPARE(wizard.shows, 1);
        QCOMPARE(Shared.ProjectFileName, file);
        QCOMPARE(form->windowTitle(), QStringLiteral("QVN DRV742 Enervane: Line.KSF"));
        QCOMPARE(stored(QStringLiteral("H1")), QStringLiteral("<missing>")); // not a recent file
    }

    void closeQuery_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cancel") << int(platform::Answer::Cancel) << false << false;
        QTest::newRow("no") << int(platform::Answer::No) << false << true;
        QTest::newRow("yes, saved") << int(platform::Answer::Yes) << false << true;
        QTest::newRow("yes, save fails") << int(platform::Answer::Yes) << true << false;
    }
    void closeQuery() {
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, closes);
        modifiedProject();
        Shared.ProjectFileName =
            env->file(saveFails ? QStringLiteral("gone/p.KSF") : QStringLiteral("p.KSF"));
        form->show();
        fake->expect(platform::Icon::Information, SaveQuestion, platform::Buttons::YesNoCancel,
                     static_cast<platform::Answer>(answer));
        if (answer == int(platform::Answer::Yes)) {
            if (saveFails)
                fake->expect(platform::Icon::Warning, ioErrorText(ENOENT), platform::Buttons::Ok);
            else
                fake->expect(platform::Icon::Information, QStringLiteral("Estimation Saved!"),
                             platform::Buttons::Ok);
        }
        form->close();
        QCOMPARE(form->isVisible(), !closes);
        // A window that stays keeps the project as it was.
        QCOMPARE(Shared.ProjectActive, !closes);
        if (!closes)
            QVERIFY(Shared.ProjectModified);
    }
};

QTEST_MAIN(TestProjectCommands)
#include "tst_projectcommands.moc"
