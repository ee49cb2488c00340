/*
 * Qt Test cases for the main window TForm1, each building a fresh form through the member `form`
 * and checking its commands, menus, placement, status line, artwork, recent files, welcome screen
 * and update check. The settings store `store` is seeded before the form is built, because the
 * form reads it while it is constructed or first shown, and is read back after `close()` to see
 * what it wrote. Messages, opened documents and started programs go through `fake`: a test
 * registers each expected message with `expect()` before the action that shows it, then inspects
 * `opened`, `programs` or `messages`. `init()` points the update check at a `LoopbackHttpServer`
 * through `ENERVANE_UPDATE_URL`, so update tests fix the server's answer first. Rows of every
 * `_data` function run as separate test cases, each with its own `init()` and `cleanup()`.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "HandWrittenProject.h"
#include "LoopbackHttpServer.h"
#include "SetupStore.h"
#include "TestEnvironment.h"
#include "calc/CalcResults.h"
#include "calc/InputBinding.h"
#include "calc/WizardFields.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "core/TReg.h"
#include "setup/SetupOptions.h"
#include "shell/TAboutBox.h"
#include "shell/TForm1.h"
#include "widgets/ArtPicture.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Message for commands that need an open project while `Shared.ProjectActive` is false;
// lifetimeCommand also uses it to pick the Information icon instead of Error.
const QString NoProjectText = QStringLiteral(
    "There is currently no active project. Start a new project by clicking on the \"New "
    "Project\" button.");
// Both a click on the update notice and the menu command report this while the automatic check is
// still waiting to run.
const QString AutomaticRunningText = QStringLiteral("Automatic Update is currently running.");

// Stands in for the welcome screen: counts its shows, leaves with a chosen answer.
class CountingDialog : public QDialog {
public:
    // Incremented on every show, so tests compare it with 0 or 1 to tell whether the form opened
    // the dialog at all.
    int shows = 0;
    // Copied into `Shared.WelcomeChoice` on each show, so the form reads it as the user's pick;
    // welcomeChoiceRunsTheCommand uses 2 to make the form trigger OpenProject.
    int choice = 0;

protected:
    // The reject is queued with a zero timeout, so the dialog closes on the next turn of the event
    // loop and a show by the form returns without any user input.
    void showEvent(QShowEvent* event) override {
        ++shows;
        // Set before the base show handling, so the choice is already in place by the time the
        // dialog closes.
        Shared.WelcomeChoice = choice;
        QDialog::showEvent(event);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

// Body in the INI form the update check reads: Version is compared with the running version, and
// URL is what automaticCheck expects to be opened when the user agrees to download.
QByteArray infoFile(const QString& version) {
    return "[Update]\nVersion=" + version.toUtf8() + "\nURL=https://updates.example.com/new\n";
}

// Pixels of two pictures of one size whose colour or coverage differ noticeably.
qsizetype differingPixels(const QImage& a, const QImage& b) {
    // The loops run over a's size only, so callers pass two images of equal size.
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A channel counts only beyond 16 of 255, which tolerates antialiasing rounding: red
            // 200 against 215 is a match, 200 against 217 is a miss.
            if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                std::abs(qBlue(p) - qBlue(q)) > 16 || std::abs(qAlpha(p) - qAlpha(q)) > 16)
                ++count;
        }
    return count;
}

// True only if the file opened and every byte was written; the one-byte default is enough for
// tests that only need the file to exist.
bool writeFile(const QString& name, const QByteArray& content = "x") {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Slots under `private slots` are the test functions; the private helpers and fields below them
// are shared by all tests.
class TestMainWindow : public DesktopTestCase {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The server must be listening, because its address
    // becomes the update URL for every form built in the test. PATH is saved here because
    // calculatorCommand narrows it.
    void init() {
        DesktopTestCase::init();
        fake->programDir = Shared.ProgramFolder;
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->isListening());
        qputenv("ENERVANE_UPDATE_URL", server->address().toUtf8());
        store.Path = SetupKeyPath;
        oldPath = qgetenv("PATH");
    }
    // The form is destroyed first, while PATH, the update URL and the server are still in place
    // for anything it does on the way out.
    void cleanup() {
        form.reset();
        qputenv("PATH", oldPath);
        qunsetenv("ENERVANE_UPDATE_URL");
        server.reset();
        DesktopTestCase::cleanup();
    }

    // Construction overwrites a previous currency symbol with "$", fills the parameter table with
    // 20 entries and registers the form as the global Form1; destroying the form clears Form1
    // again.
    void creationDefinesTheTableAndTheCurrency() {
        Shared.CurrencySymbol = QStringLiteral("EUR");
        form = std::make_unique<TForm1>();
        QCOMPARE(ParameterCount(), 20);
        QCOMPARE(Shared.CurrencySymbol, QStringLiteral("$"));
        QCOMPARE(Form1, form.get());
        QCOMPARE(form->windowTitle(), QStringLiteral("QVN DRV742 Enervane"));
        QWidget* client = form->centralWidget();
        QCOMPARE(client->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(form->width(), 1000);
        form.reset();
        QCOMPARE(Form1, nullptr);
    }

    // The pieces are joined with single blanks into `Shared.CommandLineFile`; `found` is true only
    // when the joined text names an existing file.
    void argumentsAreJoined_data() {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("found");
        // The first piece is taken below the test's folder.
        QTest::newRow("path with a blank in two halves") << QStringList{"/My", "Plant.KSF"} << true;
        QTest::newRow("whole path") << QStringList{"/My Plant.KSF"} << true;
        // "/My " joined to "Plant.KSF" gives "/My  Plant.KSF" with two blanks, which names no
        // file.
        QTest::newRow("two blanks are not one") << QStringList{"/My ", "Plant.KSF"} << false;
        QTest::newRow("names no file") << QStringList{"/nothing", "here.KSF"} << false;
        // An empty piece leaves just the test folder's path, a directory, which does not count as
        // found.
        QTest::newRow("a folder is no file") << QStringList{""} << false;
    }
    void argumentsAreJoined() {
        QFETCH(QStringList, pieces);
        QFETCH(bool, found);
        // Created before the form, because the form checks the file while it is constructed.
        QVERIFY(writeFile(env->file(QStringLiteral("My Plant.KSF"))));
        QStringList arguments = pieces;
        // Only the first piece gets the folder prefix, e.g. {"/My", "Plant.KSF"} becomes
        // {"<dir>/My", "Plant.KSF"} and joins to "<dir>/My Plant.KSF".
        arguments[0] = env->path() + arguments[0];
        form = std::make_unique<TForm1>(arguments);
        QCOMPARE(Shared.CommandLineFile, arguments.join(QLatin1Char(' ')));
        QCOMPARE(Shared.CommandLineFileFound, found);
    }

    // Without arguments the name stays empty and nothing counts as found.
    void noArgumentsKeepsTheFileName() {
        form = std::make_unique<TForm1>();
        QVERIFY(Shared.CommandLineFile.isEmpty());
        QVERIFY(!Shared.CommandLineFileFound);
    }

    // The welcome screen at start-up, from the two flags of the store and the command line.
    void welcomeAtStart_data() {
        QTest::addColumn<QString>("firstRun"); // "PRG" "RS"; empty = not stored
        QTest::addColumn<QString>("showFlag"); // "PROGRAM" "L6"
        QTest::addColumn<bool>("commandLineFile");
        QTest::addColumn<bool>("shown");
        // With neither flag stored, the welcome screen shows.
        QTest::newRow("nothing stored") << ""
                                        << "" << false << true;
        QTest::newRow("seen, wanted") << "0"
                                      << "1" << false << true;
        // Only "seen" (RS 0) together with "not wanted" (L6 0) keeps it away.
        QTest::newRow("seen, not wanted") << "0"
                                          << "0" << false << false;
        // RS 1 shows it even though L6 says not wanted.
        QTest::newRow("never seen, not wanted") << "1"
                                                << "0" << false << true;
        // A value that is not a number falls back to the defaults, which show it.
        QTest::newRow("unreadable flags take defaults") << "yes"
                                                        << "" << false << true;
        // A project named on the command line suppresses the welcome screen whatever the flags
        // say.
        QTest::newRow("command-line file wins") << ""
                                                << "" << true << false;
        QTest::newRow("command-line file, all flags") << "1"
                                                      << "1" << true << false;
    }
    void welcomeAtStart() {
        QFETCH(QString, firstRun);
        QFETCH(QString, showFlag);
        QFETCH(bool, commandLineFile);
        QFETCH(bool, shown);
        // L8 0 keeps the automatic update check from starting, so only the start-up timer runs.
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        if (!firstRun.isEmpty())
            store.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), firstRun);
        if (!showFlag.isEmpty())
            store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L6"), showFlag);
        QStringList arguments;
        if (commandLineFile) {
            // A real project file is written first, so the form finds the command-line file while
            // it is constructed.
            QVERIFY(writeFile(env->file(QStringLiteral("plant.KSF")),
                              HandWrittenProject(QStringLiteral("FAN"), DefaultProjectValues())));
            arguments << env->file(QStringLiteral("plant.KSF"));
        }
        form = std::make_unique<TForm1>(arguments);
        CountingDialog welcome;
        form->setWelcomeScreen(&welcome);
        showForm();
        // The start-up work runs from this 10 ms timer after the first show, not from the
        // constructor.
        QCOMPARE(form->Timer1->interval(), 10);
        // The welcome screen comes from the start-up timer: once it has run out (or was never
        // started), the start-up is over.
        QTRY_COMPARE(welcome.shows, shown ? 1 : 0);
        // Polled because the timer fires asynchronously; an inactive timer means start-up has
        // finished or never began.
        QTRY_VERIFY(!form->Timer1->isActive());
        QCOMPARE(welcome.shows, shown ? 1 : 0);
        // Only once per run: showing the window again starts nothing.
        form->hide();
        form->show();
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(welcome.shows, shown ? 1 : 0);
    }

    // The answer the welcome screen leaves in `Shared.WelcomeChoice` picks a command; 2 must
    // trigger OpenProject.
    void welcomeChoiceRunsTheCommand() {
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        form = std::make_unique<TForm1>();
        CountingDialog welcome;
        welcome.choice = 2;
        form->setWelcomeScreen(&welcome);
        int opened = 0;
        // Counts triggers of the form's own action, so the test sees the command without depending
        // on what it opens.
        connect(form->OpenProject, &QAction::triggered, this, [&opened] { ++opened; });
        showForm();
        QTRY_COMPARE(welcome.shows, 1);
        QTRY_COMPARE(opened, 1);
    }

    // The first show records the program folder and version under PRG and loads the four FHIS
    // entries into `Shared.RecentFiles`, keeping each one's slot.
    void firstShowWritesAndReadsTheStore() {
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        const QString recent = env->file(QStringLiteral("recent.KSF"));
        QVERIFY(writeFile(recent));
        store.WriteString(QStringLiteral("FHIS"), QStringLiteral("H1"), recent);
        store.WriteString(QStringLiteral("FHIS"), QStringLiteral("H3"),
                          QStringLiteral("/gone.KSF"));
        form = std::make_unique<TForm1>();
        showForm();
        // PROGRAMPATH must equal `Shared.ProgramFolder` exactly, as read back through the same
        // store.
        QCOMPARE(store.ReadString(QStringLiteral("PRG"), QStringLiteral("PROGRAMPATH"), {}),
                 Shared.ProgramFolder);
        QCOMPARE(store.ReadString(QStringLiteral("PRG"), QStringLiteral("PROGRAMVERSION"), {}),
                 QStringLiteral("1.005.10"));
        // H1 lands in slot 0, the absent H2 leaves slot 1 empty, and H3 is kept as stored even
        // though its file is missing.
        QCOMPARE(Shared.RecentFiles[0], recent);
        QCOMPARE(Shared.RecentFiles[1], QString());
        QCOMPARE(Shared.RecentFiles[2], QStringLiteral("/gone.KSF"));
        // The start-up itself does not decide the welcome flag: the welcome screen does.
        QCOMPARE(store.ReadString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("-")),
                 QStringLiteral("-"));
        // Existing recent files are listed, missing ones leave a gap.
        QVERIFY(form->HIS[0]->isVisible());
        QCOMPARE(form->HIS[0]->text(), recent);
        // Slot 1 is hidden because it is empty, slot 2 because "/gone.KSF" does not exist, so
        // missing files leave a gap instead of shifting up.
        QVERIFY(!form->HIS[1]->isVisible());
        QVERIFY(!form->HIS[2]->isVisible());
        // Right after construction this panel reads " Project: Drive System 0001" (see
        // refreshStatusLine), so this text shows the first show also refreshed the status line.
        QCOMPARE(form->StatusPanel1->text(), QStringLiteral("Project Name: <No Name>"));
    }

    // `iconText()` is the caption with access-key ampersands removed, so it equals the path only
    // if every '&' in the path was doubled in the caption.
    void recentFileCaptionIsTheWholePath() {
        // An ampersand in a folder name is part of the path, not an access key.
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("R&D"))));
        const QString recent = env->file(QStringLiteral("R&D/a&b.KSF"));
        QVERIFY(writeFile(recent));
        form = std::make_unique<TForm1>();
        // The four slots are set directly and RefreshRecentMenu rebuilds the menu from them
        // without touching the store.
        Shared.RecentFiles = {recent, QString(), QString(), QString()};
        form->RefreshRecentMenu();
        QVERIFY(form->HIS[0]->isVisible());
        QCOMPARE(form->HIS[0]->iconText(), recent);
    }

    // The same path in several slots is listed once, in the first slot; the entry with a leading
    // "*" is not listed either.
    void recentDuplicatesAreListedOnce() {
        const QString recent = env->file(QStringLiteral("a.KSF"));
        QVERIFY(writeFile(recent));
        form = std::make_unique<TForm1>();
        Shared.RecentFiles = {recent, recent, QStringLiteral("*") + recent, recent};
        form->RefreshRecentMenu();
        QVERIFY(form->HIS[0]->isVisible());
        QVERIFY(!form->HIS[1]->isVisible());
        QVERIFY(!form->HIS[2]->isVisible());
        QVERIFY(!form->HIS[3]->isVisible());
    }

    // Each row names a QAction by object name: `caption` is its text with access-key ampersands,
    // `hint` its tool tip, `shortcut` the portable text of its key sequence (empty for none), and
    // `enabled` its state right after construction.
    void commands_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new") << "NewProject"
                             << "&New Project"
                             << "New Project"
                             << "" << true;
        QTest::newRow("open") << "OpenProject"
                              << "Open Project"
                              << "Open Project"
                              << "Ctrl+O" << true;
        QTest::newRow("save as") << "SaveAs"
                                 << "Save &As..."
                                 << "Save As"
                                 << "" << true;
        QTest::newRow("save") << "SaveProject"
                              << "Save Project"
                              << "Save Project"
                              << "Ctrl+S" << true;
        QTest::newRow("properties") << "Properties"
                                    << "Properties"
                                    << "Properties"
                                    << "" << false;
        // The recent-file entries start disabled; only RefreshRecentMenu makes them usable.
        QTest::newRow("recent 1") << "HIS1"
                                  << "Report 1"
                                  << "Report 1"
                                  << "" << false;
        QTest::newRow("recent 2") << "HIS2"
                                  << "Report 2"
                                  << "Reopen quote"
                                  << "" << false;
        QTest::newRow("recent 4") << "HIS4"
                                  << "Report 4"
                                  << "Reopen quote"
                                  << "" << false;
        QTest::newRow("exit") << "Exit1"
                              << "E&xit"
                              << "Exit"
                              << "" << true;
        QTest::newRow("fan") << "FAN_ANALYSIS"
                             << "Fan Application"
                             << "Fan Application"
                             << "" << true;
        QTest::newRow("pump") << "PUMP_ANALYSIS"
                              << "Pump Application"
                              << "Pump Application"
                              << "" << true;
        // Offered once its window is there.
        QTest::newRow("lifetime") << "LIFETIME_ANALYSIS"
                                  << "&Lifetime and Emissions..."
                                  << "Lifetime value and emissions of the open project"
                                  << "" << false;
        QTest::newRow("calculator") << "CalculatorItem"
                                    << "Calculator"
                                    << "Calculator"
                                    << "" << true;
        QTest::newRow("help") << "HelpItem"
                              << "Help"
                              << "Help"
                              << "F1" << true;
        QTest::newRow("web") << "VisitWeb"
                             << "Visit us on the web"
                             << "Visit us on the web"
                             << "" << true;
        QTest::newRow("updates") << "CheckForUpdates"
                                 << "Check for updates..."
                                 << "Check for updates"
                                 << "" << true;
        QTest::newRow("about") << "AboutItem"
                               << "About"
                               << "About"
                               << "" << true;
        QTest::newRow("active") << "ActiveProject"
                                << "Active Project"
                                << "Active Project"
                                << "" << true;
    }
    void commands() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        form = std::make_unique<TForm1>();
        // A missing object name fails the row here instead of crashing on a null action below.
        auto* action = form->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->toolTip(), hint);
        QCOMPARE(action->shortcut().toString(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
    }

    // Walks the menu bar in order; every top-level entry must have a menu, and separators are
    // written as "|" so that their positions are compared too.
    void menus() {
        form = std::make_unique<TForm1>();
        QStringList titles;
        QList<QStringList> items;
        for (QAction* top : form->menuBar()->actions()) {
            titles << top->text();
            QStringList entries;
            for (QAction* item : top->menu()->actions())
                entries << (item->isSeparator() ? QStringLiteral("|") : item->text());
            items << entries;
        }
        QCOMPARE(titles, (QStringList{"&File", "&Energy Estimation", "&Tools", "&Help"}));
        QCOMPARE(items[0], (QStringList{"&New Project", "|", "Open Project", "Save &As...",
                                        "Save Project", "|", "Properties", "|", "Report 1",
                                        "Report 2", "Report 3", "Report 4", "|", "E&xit"}));
        QCOMPARE(items[1], (QStringList{"Fan Application", "Pump Application", "|",
                                        "&Lifetime and Emissions..."}));
        QCOMPARE(items[2], (QStringList{"Calculator"}));
        QCOMPARE(items[3], (QStringList{"Help", "|", "Visit us on the web", "|",
                                        "Check for updates...", "|", "About"}));
    }

    // The single tool bar is fixed at the top and shows text under icons of at least 32 pixels.
    void toolBar() {
        form = std::make_unique<TForm1>();
        QToolBar* bar = form->EnergyEstimator;
        QCOMPARE(bar->windowTitle(), QStringLiteral("Energy Estimator"));
        QVERIFY(!bar->isMovable());
        QVERIFY(!bar->isFloatable());
        QCOMPARE(form->toolBarArea(bar), Qt::TopToolBarArea);
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(bar->iconSize().height() >= 32);
        // Exactly these four actions, in this order, and none without an icon.
        QCOMPARE(bar->actions(), (QList<QAction*>{form->NewProject, form->OpenProject,
                                                  form->SaveProject, form->ActiveProject}));
        for (QAction* action : bar->actions())
            QVERIFY(!action->icon().isNull());
        // No menu to hide the bars with.
        QCOMPARE(form->createPopupMenu(), nullptr);
    }

    // Closing the window writes the tool-bar layout as plain text to a store of its own under the
    // MENUG path.
    void toolBarLayoutIsKeptInTheStore() {
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        form = std::make_unique<TForm1>();
        showForm();
        form->close();
        TReg bars;
        bars.Path = QStringLiteral("\\SOFTWARE\\QVN\\NVX\\MENUG\\");
        // Backslashes in the store path become folders, so the layout ends up in
        // QVN/NVX/MENUG.ini.
        QVERIFY(bars.storeFileName().endsWith(QLatin1String("QVN/NVX/MENUG.ini")));
        QCOMPARE(bars.ReadString(QStringLiteral("TOOLBARS"), QStringLiteral("LAYOUT"), QString()),
                 QStringLiteral("area=top;visible=1"));
    }

    // A damaged or crafted layout is ignored and the bar stays at the top. Qt's own binary
    // window state is never restored: one claiming 0x7fffffff tool bar lines kept the program
    // busy for a minute before its window appeared.
    void damagedToolBarLayoutIsIgnored_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("garbage") << QStringLiteral("garbage!");
        QTest::newRow("unknown area") << QStringLiteral("area=middle;visible=1");
        QTest::newRow("hidden at the bottom") << QStringLiteral("area=bottom;visible=0");
        // A valid start followed by 80 further characters must be rejected as a whole.
        QTest::newRow("too long") << QStringLiteral("area=top;visible=1;") + QString(80, 'x');
        // Builds a real Qt window state with one tool bar named like the form's and overwrites the
        // first big-endian 1, the line count named in the comment above, with 0x7fffffff.
        QMainWindow window;
        window.addToolBar(QStringLiteral("EnergyEstimator"))->setObjectName("EnergyEstimator");
        QByteArray state = window.saveState(1);
        const qsizetype lines = state.indexOf(QByteArray::fromHex("00000001"));
        QVERIFY(lines > 0);
        state.replace(lines, 4, QByteArray::fromHex("7fffffff"));
        // Stored as Base64 text, the way a binary state would be kept in a string value.
        QTest::newRow("crafted window state") << QString::fromLatin1(state.toBase64());
    }
    void damagedToolBarLayoutIsIgnored() {
        QFETCH(QString, stored);
        TReg bars;
        bars.Path = QStringLiteral("\\SOFTWARE\\QVN\\NVX\\MENUG\\");
        // Written before the form is built, because the form restores the layout while it is
        // constructed.
        bars.WriteString(QStringLiteral("TOOLBARS"), QStringLiteral("LAYOUT"), stored);
        form = std::make_unique<TForm1>();
        QCOMPARE(form->toolBarArea(form->EnergyEstimator), Qt::TopToolBarArea);
        QVERIFY(!form->EnergyEstimator->isHidden());
    }

    // The main window's size and place come back at the next run (a window of its own in
    // the store's "DESKTOP" section); maximized, it comes back maximized over the size it had.
    void placementComesBackNextRun() {
        // No update check, no welcome screen, so nothing else moves or covers the window.
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L6"), QStringLiteral("0"));
        store.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("0"));
        form = std::make_unique<TForm1>();
        showForm();
        // The free area excludes panels, so the moved rectangle lies where the window manager will
        // accept it.
        const QRect free = form->screen()->availableGeometry();
        const QRect moved(free.x() + 20, free.y() + 15, 700, 500);
        form->setGeometry(moved);
        // Polled because the window system applies geometry asynchronously.
        QTRY_COMPARE(form->geometry(), moved);
        form->close();
        // Stored as "x y width height maximized": with a free area starting at (0, 0) this is "20
        // 15 700 500 0".
        QCOMPARE(storedSetting(QStringLiteral("DESKTOP"), QStringLiteral("MAINWINDOW")),
                 QStringLiteral("%1 %2 %3 %4 0")
                     .arg(moved.x())
                     .arg(moved.y())
                     .arg(moved.width())
                     .arg(moved.height()));

        form = std::make_unique<TForm1>();
        // The place is restored in the constructor already, and the first show keeps it.
        QCOMPARE(form->geometry(), moved);
        showForm();
        QCOMPARE(form->geometry(), moved);
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
        // Counts store writes, so closing a maximized window can be shown to write exactly one
        // value.
        const int writes = TCustomRegistry::writeCount();
        form->close();
        QVERIFY(storedSetting(QStringLiteral("DESKTOP"), QStringLiteral("MAINWINDOW"))
                    .endsWith(QLatin1String(" 1")));
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1); // nothing else changed

        form = std::make_unique<TForm1>();
        showForm();
        // Maximized again at the next run, and leaving maximized restores the size saved beneath
        // it.
        QTRY_VERIFY(form->isMaximized());
        form->showNormal();
        QTRY_COMPARE(form->geometry(), moved);
    }

    // A stored place that is damaged, absurd or on no screen leaves the window centred at its
    // own size.
    void damagedPlacementIsIgnored_data() {
        // Each row must leave the window at the place a fresh form picks when nothing is stored.
        QTest::addColumn<QString>("stored");
        QTest::newRow("garbage") << "garbage";
        // Four numbers miss the maximized flag, so the whole value is refused.
        QTest::newRow("four numbers") << "10 10 900 700";
        QTest::newRow("tiny") << "10 10 20 20 0";
        QTest::newRow("huge") << "0 0 90000 90000 0";
        QTest::newRow("plus sign") << "+10 10 900 700 0";
        QTest::newRow("tab") << "10\t10 900 700 0";
        // The flag accepts only 0 and 1.
        QTest::newRow("maximized 2") << "10 10 900 700 2";
        QTest::newRow("on no screen") << "-9000 -9000 900 700 0";
    }
    void damagedPlacementIsIgnored() {
        QFETCH(QString, stored);
        form = std::make_unique<TForm1>();
        // A first form with nothing stored gives the default centred rectangle to compare against.
        const QRect centred = form->geometry();
        form.reset();
        store.WriteString(QStringLiteral("DESKTOP"), QStringLiteral("MAINWINDOW"), stored);
        form = std::make_unique<TForm1>();
        QCOMPARE(form->geometry(), centred);
        // A refused value must not maximize the window either.
        QVERIFY(!(form->windowState() & Qt::WindowMaximized));
    }

    // Larger than the screen: it fits the screen's free area.
    void placementFitsTheScreen() {
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // 300 wider and 200 taller than the free area, and moved in by 40 and 30.
        store.WriteString(QStringLiteral("DESKTOP"), QStringLiteral("MAINWINDOW"),
                          QStringLiteral("%1 %2 %3 %4 0")
                              .arg(free.x() + 40)
                              .arg(free.y() + 30)
                              .arg(free.width() + 300)
                              .arg(free.height() + 200));
        form = std::make_unique<TForm1>();
        // The window is shrunk and moved until it fits: its width becomes exactly the free width.
        QVERIFY(free.contains(form->geometry()));
        QCOMPARE(form->width(), free.width());
    }

    void rightColumn() {
        form = std::make_unique<TForm1>();
        // A fixed 239-pixel column with a bold title, a read-only memo that is not empty, five
        // document links and the artwork.
        QCOMPARE(form->RightColumn->width(), 239);
        QCOMPARE(form->Title->text(), QStringLiteral(" DRV742"));
        QVERIFY(form->Title->font().bold());
        QVERIFY(form->Memo1->isReadOnly());
        QVERIFY(!form->Memo1->toPlainText().isEmpty());
        const QStringList names{"DocumentLink1", "DocumentLink03", "DocumentLink05",
                                "DocumentLink02", "DocumentLink04"};
        const QStringList captions{"DRV742 Brochure", "DRV742 Technical Catalog", "System Packages",
                                   "Drive Options", "Saving Tips"};
        int lastY = -1;
        // Shown so the links are laid out and their positions can be compared.
        showFormWithoutChecks();
        for (int i = 0; i < names.size(); ++i) {
            auto* link = form->findChild<TLink*>(names[i]);
            QVERIFY(link);
            QCOMPARE(link->text(), captions[i]);
            QVERIFY(link->font().underline());
            QCOMPARE(link->font().pixelSize(), 13);
            QCOMPARE(link->HoverColor, QColor(Qt::red));
            QVERIFY(link->y() > lastY); // top to bottom in this order
            lastY = link->y();
        }
        // The Calculator and DocumentLink links exist but stay hidden.
        QVERIFY(form->Calculator->isHidden());
        QCOMPARE(form->Calculator->URL, QStringLiteral("calc.exe"));
        QVERIFY(form->DocumentLink->isHidden());
        QVERIFY(form->Picture->isLoaded());
    }

    // The artwork is drawn from its SVG once per size and device pixel ratio; later paints
    // copy that picture. At ratio 2 it is drawn at twice the pixels, as sharp as the SVG itself.
    void artworkIsDrawnOncePerSizeAndRatio() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ArtPicture* art = form->Picture;
        // The first paint happens asynchronously after exposure; later paints and grabs at the
        // same size must reuse the cached picture.
        QTRY_VERIFY(art->renderCount() >= 1);
        const int drawn = art->renderCount();
        art->grab();
        art->repaint();
        art->grab();
        QCOMPARE(art->renderCount(), drawn);

        // A pixmap with ratio 2 makes the widget paint at twice the pixels, so exactly one new
        // drawing is expected.
        QPixmap sharp(art->size() * 2);
        sharp.setDevicePixelRatio(2);
        sharp.fill(Qt::transparent);
        art->render(&sharp, QPoint(), QRegion(), {}); // without its background
        QCOMPARE(art->renderCount(), drawn + 1);
        // A second paint at ratio 2 uses the picture cached for that ratio.
        art->render(&sharp, QPoint(), QRegion(), {});
        QCOMPARE(art->renderCount(), drawn + 1);
        // The same pixels as the SVG drawn directly at twice the size.
        const QRect where = art->pictureRect().toRect();
        // Reference image: the SVG drawn straight into twice the picture's size, antialiased like
        // the widget.
        QImage direct((art->pictureRect().size() * 2).toSize(),
                      QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::transparent);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(QStringLiteral(":/widgets/art/main.svg"))
                .render(&painter, QRectF(QPointF(0, 0), art->pictureRect().size() * 2));
        }
        // The widget's picture cut out at the doubled position, in the same format as the
        // reference.
        QImage shown = sharp.toImage()
                           .copy(QRect(where.topLeft() * 2, direct.size()))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Ratio 1 so both images are compared pixel for pixel.
        shown.setDevicePixelRatio(1);
        // Text is hinted a little differently at a scaled painter; a picture drawn at ratio 1
        // and enlarged differs all along every edge.
        QPixmap plain(art->size());
        plain.fill(Qt::transparent);
        art->render(&plain, QPoint(), QRegion(), {});
        // The same region painted at ratio 1 and smoothly scaled up, to show what upscaling alone
        // would give.
        const QImage enlarged =
            plain.toImage()
                .copy(where)
                .scaled(direct.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const qsizetype sharpMisses = differingPixels(shown, direct);
        // Fewer than 1 in 200 pixels may differ: for a 400 by 300 reference (120000 pixels) that
        // is under 600.
        QVERIFY2(sharpMisses < direct.width() * direct.height() / 200,
                 qPrintable(QString::number(sharpMisses)));
        // Upscaling must miss more than ten times as often, which shows the ratio-2 picture was
        // really drawn at that resolution.
        QVERIFY(differingPixels(enlarged, direct) > 10 * sharpMisses);

        // A new size is drawn afresh, once.
        form->resize(form->width() + 120, form->height() + 40);
        QTRY_VERIFY(art->width() > where.width());
        art->grab();
        art->grab();
        // Two grabs at the new size add exactly one drawing.
        QCOMPARE(art->renderCount(), drawn + 2);
    }

    // Each link opens its PDF from the program folder.
    void documentLinks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("brochure") << "DocumentLink1"
                                  << "DRV742BR.pdf";
        QTest::newRow("catalog") << "DocumentLink03"
                                 << "DRV742TC.pdf";
        QTest::newRow("packages") << "DocumentLink05"
                                  << "DRV742SP.pdf";
        QTest::newRow("options") << "DocumentLink02"
                                 << "DRV742DO.pdf";
        QTest::newRow("tips") << "DocumentLink04"
                              << "SavingTips.pdf";
    }
    void documentLinks() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // Shown so the link can be clicked.
        showFormWithoutChecks();
        auto* link = form->findChild<TLink*>(name);
        QVERIFY(link);
        // Missing: a plain message and nothing opened.
        fake->expect(Icon::None, QStringLiteral("Unable to locate document!"), Buttons::Ok);
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(fake->allShown());
        QVERIFY(fake->opened.isEmpty());
        // Present: opened through the shell.
        const QString path = Shared.ProgramFolder + QLatin1Char('/') + file;
        // Created in the program folder, where the link looks for it.
        QVERIFY(writeFile(path, "%PDF-1.4"));
        QTest::mouseClick(link, Qt::LeftButton);
        // `fake` records each shell open as "OPEN " followed by the path.
        QCOMPARE(fake->opened, QStringList{QStringLiteral("OPEN ") + path});
    }

    // Fixed panel widths and their left-to-right order: name, active state, web link, update
    // notice.
    void statusLine() {
        showFormWithoutChecks();
        QStatusBar* line = form->statusBar();
        QCOMPARE(line->height(), 21);
        QCOMPARE(form->StatusPanel1->width(), 329);
        QCOMPARE(form->StatusPanel3->width(), 81);
        QCOMPARE(form->URL->width(), 147);
        QCOMPARE(form->STATUSPANEL4->width(), 164);
        QVERIFY(form->StatusPanel1->x() < form->StatusPanel3->x());
        QVERIFY(form->StatusPanel3->x() < form->URL->x());
        // The update notice is hidden when the check is off, so it is shown here to check its
        // place.
        form->STATUSPANEL4->show();
        // Polled because the layout is updated after the show is processed.
        QTRY_VERIFY(form->URL->x() < form->STATUSPANEL4->x());
        QVERIFY(form->STATUSPANEL4->font().bold());
        QVERIFY(form->STATUSPANEL4->alignment() & Qt::AlignRight);
        QCOMPARE(form->URL->toolTip(), QStringLiteral("Click here to visit our website"));
        QCOMPARE(form->URL->HoverColor, QColor(Qt::black));
        QVERIFY(form->URL->URL.startsWith(QLatin1String("https://")));
        QVERIFY(!form->URL->text().isEmpty());
        QCOMPARE(form->STATUSPANEL4->toolTip(), QStringLiteral("Click here to update software"));
    }

    // panel1 and panel3 are the expected texts; color is the state colour before it is adjusted
    // for readability.
    void refreshStatusLine_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<QString>("panel3");
        QTest::addColumn<QColor>("color");
        // An empty name is shown as "<No Name>".
        QTest::newRow("no project, empty name") << false << ""
                                                << "Project Name: <No Name>"
                                                << "Not Active" << QColor(Qt::black);
        // Blanks are a name and are kept as typed: "Project Name: " followed by three blanks.
        QTest::newRow("blanks only are a name") << false << "   "
                                                << "Project Name:    "
                                                << "Not Active" << QColor(Qt::black);
        // Active projects are red, inactive ones black.
        QTest::newRow("active, named") << true << "Cooling tower fan"
                                       << "Project Name: Cooling tower fan"
                                       << "Active" << QColor(Qt::red);
        QTest::newRow("markup is text") << true << "<b>Pump</b> <img src=\"x.png\">"
                                        << "Project Name: <b>Pump</b> <img src=\"x.png\">"
                                        << "Active" << QColor(Qt::red);
    }
    void refreshStatusLine() {
        QFETCH(bool, active);
        QFETCH(QString, name);
        QFETCH(QString, panel1);
        QFETCH(QString, panel3);
        QFETCH(QColor, color);
        form = std::make_unique<TForm1>();
        // Before any refresh the panel holds the text it was constructed with.
        QCOMPARE(form->StatusPanel1->text(), QStringLiteral(" Project: Drive System 0001"));
        QLineEdit projectName;
        projectName.setText(name);
        // The form reads the project name from this line edit on each refresh.
        form->setProjectNameField(&projectName);
        Shared.ProjectActive = active;
        form->RefreshStatusLine();
        QCOMPARE(form->StatusPanel1->text(), panel1);
        // Shown as typed: a name that looks like markup is not rendered as markup.
        QCOMPARE(form->StatusPanel1->textFormat(), Qt::PlainText);
        QCOMPARE(form->StatusPanel3->text(), panel3);
        // In that colour, made darker where it would not read on the status line.
        QCOMPARE(form->StatusPanel3->palette().color(QPalette::WindowText),
                 ThemeColors::readable(color, ThemeColors::background(form->StatusPanel3)));
    }

    // Without an active project the command only shows the message and opens nothing.
    void activeProjectWithoutProject() {
        form = std::make_unique<TForm1>();
        Shared.ProjectActive = false;
        fake->expect(Icon::Information, NoProjectText, Buttons::Ok);
        form->ActiveProject->trigger();
    }

    // With an active project the command shows the estimation wizard once before trigger()
    // returns.
    void activeProjectShowsTheWizard() {
        form = std::make_unique<TForm1>();
        CountingDialog wizard;
        form->setEstimationWizard(&wizard);
        Shared.ProjectActive = true;
        form->ActiveProject->trigger();
        QCOMPARE(wizard.shows, 1);
    }

    // "Lifetime and Emissions...": without a project it says so; with one whose duty cycle
    // does not add up it says that and shows nothing; otherwise the estimation is calculated
    // from the fields and the window shows.
    void lifetimeCommand_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("duty60"); // the 60 % duty field; 24 makes 100
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("shows");
        QTest::newRow("no project") << false << "24" << NoProjectText << 0;
        // 25 instead of 24 makes the duty cycle add up to 101%; the message separates its lines
        // with "\r".
        QTest::newRow("duty cycle of 101 %")
            << true << "25"
            << "Total Duty Cycle Percentages should equal 100%\rPercentages entered currently "
               "equal: 101%"
            << 0;
        QTest::newRow("project") << true << "24" << QString() << 1;
    }
    void lifetimeCommand() {
        QFETCH(bool, active);
        QFETCH(QString, duty60);
        QFETCH(QString, message);
        QFETCH(int, shows);
        form = std::make_unique<TForm1>();
        CountingDialog window;
        form->setLifetimeWindow(&window);
        // Enabled once a lifetime window is set, unlike right after construction.
        QVERIFY(form->LIFETIME_ANALYSIS->isEnabled());
        // Fields start from the parameter table, then only the 60% duty field is changed.
        loadFieldsFromParameters();
        setFieldText(14, duty60);
        Shared.AppType = 1;
        Shared.ProjectActive = active;
        if (!message.isEmpty())
            fake->expect(message == NoProjectText ? Icon::Information : Icon::Error, message,
                         Buttons::Ok);
        form->LIFETIME_ANALYSIS->trigger();
        QCOMPARE(window.shows, shows);
        // The window shows the estimation of the fields as they stand.
        QCOMPARE(Results.MotorHP > 0, shows == 1);
    }

    // Help opens HLP_CONTENTS.htm in the QVN_EE32 folder below the program folder, created here
    // first.
    void helpCommandOpensTheContents() {
        form = std::make_unique<TForm1>();
        const QString page = Shared.ProgramFolder + QStringLiteral("/QVN_EE32/HLP_CONTENTS.htm");
        QVERIFY(QDir().mkpath(Shared.ProgramFolder + QStringLiteral("/QVN_EE32")));
        QVERIFY(writeFile(page, "<html></html>"));
        form->HelpItem->trigger();
        QCOMPARE(fake->opened, QStringList{QStringLiteral("OPEN ") + page});
    }

    // The menu command opens the same address as the status-line link.
    void visitUsOnTheWeb() {
        showFormWithoutChecks();
        form->VisitWeb->trigger();
        QCOMPARE(fake->opened, QStringList{QStringLiteral("OPEN ") + form->URL->URL});
    }

    // PATH is narrowed to an empty folder, so no calculator program can be found.
    void calculatorCommand() {
        const QString bin = env->path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(bin));
        qputenv("PATH", QFile::encodeName(bin));
        form = std::make_unique<TForm1>();
        fake->expect(Icon::Information,
                     QStringLiteral("No calculator program was found on this computer. Install "
                                    "one, for example gnome-calculator or kcalc."),
                     Buttons::Ok);
        form->CalculatorItem->trigger();
        // The message is all: no program is started.
        QVERIFY(fake->programs.isEmpty());

        const QString kcalc = bin + QStringLiteral("/kcalc");
        QVERIFY(writeFile(kcalc, "#!/bin/sh\n"));
        // An owner-executable script in the PATH folder is enough to be found.
        QVERIFY(QFile::setPermissions(kcalc, QFile::ReadOwner | QFile::ExeOwner));
        form->CalculatorItem->trigger();
        // The calculator is started as a program with its full path, not opened as a document.
        QCOMPARE(fake->programs.size(), 1);
        QCOMPARE(fake->programs[0].first, kcalc);
        QVERIFY(fake->opened.isEmpty());
    }

    // The about box is a child of the form; the queued check runs once the event loop turns while
    // the box is up, and rejects it so trigger() returns.
    void aboutCommandShowsTheAboutBox() {
        form = std::make_unique<TForm1>();
        TAboutBox about(form.get());
        QTimer::singleShot(0, &about, [&about] {
            QVERIFY(about.isVisible());
            about.reject();
        });
        form->AboutItem->trigger();
        // The version label carries the same version the store records.
        QCOMPARE(about.Version->text(), QStringLiteral("Version: 1.005.10"));
    }

    // The update notice in the status line.
    void automaticCheckOff() {
        // With L8 0 the notice stays hidden and the start timer never runs.
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        form = std::make_unique<TForm1>();
        showForm();
        QVERIFY(form->STATUSPANEL4->isHidden());
        QVERIFY(!form->CheckUpdateStartTimer->isActive());
        // The user check still works.
        server->answer(200, infoFile(QStringLiteral("1.005.10")));
        fake->expect(Icon::Information,
                     QStringLiteral("There is no update available. You are using the latest "
                                    "version of QVN DRV742 Enervane (Version 1.005.10)."),
                     Buttons::Ok);
        form->CheckForUpdates->trigger();
        // Disabled at once, so a second check cannot start before the reply.
        QVERIFY(!form->CheckForUpdates->isEnabled()); // until the check has answered
        QTRY_VERIFY(fake->allShown());
        QTRY_VERIFY(form->CheckForUpdates->isEnabled());
        QVERIFY(form->STATUSPANEL4->isHidden());
    }

    // Without L8 stored the automatic check is on: the notice reads "Checking for updates..."
    // while a 3000 ms timer waits.
    void clickWhileTheAutomaticCheckWaits() {
        form = std::make_unique<TForm1>();
        showForm();
        QCOMPARE(form->CheckUpdateStartTimer->interval(), 3000);
        QVERIFY(form->CheckUpdateStartTimer->isActive());
        QVERIFY(form->STATUSPANEL4->isVisible());
        QCOMPARE(form->STATUSPANEL4->text(), QStringLiteral("Checking for updates..."));
        fake->expect(Icon::None, AutomaticRunningText, Buttons::Ok);
        QTest::mouseClick(form->STATUSPANEL4, Qt::LeftButton);
        // Checked before the next expectation, so each message is matched on its own.
        QVERIFY(fake->allShown());
        // The menu command says the same while the check has not finished.
        fake->expect(Icon::None, AutomaticRunningText, Buttons::Ok);
        form->CheckForUpdates->trigger();
        // Neither the click nor the command sent a request while the timer waits.
        QVERIFY(server->requestLines.isEmpty());
    }

    // Versions are compared as versions: 1.005.11 is newer than 1.005.10, 1.004 is older, and
    // "new" is not a version.
    void automaticCheck_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("available");
        QTest::newRow("newer") << 200 << infoFile(QStringLiteral("1.005.11")) << true;
        QTest::newRow("equal") << 200 << infoFile(QStringLiteral("1.005.10")) << false;
        QTest::newRow("older") << 200 << infoFile(QStringLiteral("1.004")) << false;
        QTest::newRow("malformed") << 200 << QByteArray("[Update]\nVersion=new\n") << false;
        QTest::newRow("404") << 404 << QByteArray("no") << false;
    }
    void automaticCheck() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, available);
        server->answer(status, body);
        form = std::make_unique<TForm1>();
        showForm();
        // Shortened so the single check runs at once; it must reach the server exactly once.
        form->CheckUpdateStartTimer->setInterval(1); // instead of three seconds
        QTRY_COMPARE(server->requestLines.size(), 1);
        QVERIFY(!form->CheckUpdateStartTimer->isActive()); // fires once
        if (!available) {
            QTRY_VERIFY(form->STATUSPANEL4->isHidden());
            QVERIFY(!form->FlashTimer->isActive());
            return; // and no message at all
        }
        // A newer version starts a 500 ms blink of a red notice, made readable against its
        // background.
        QTRY_VERIFY(form->FlashTimer->isActive());
        QCOMPARE(form->FlashTimer->interval(), 500);
        QVERIFY(form->STATUSPANEL4->isVisible());
        QCOMPARE(form->STATUSPANEL4->palette().color(QPalette::WindowText),
                 ThemeColors::readable(Qt::red, ThemeColors::background(form->STATUSPANEL4)));
        QCOMPARE(form->STATUSPANEL4->toolTip(), QStringLiteral("Click here to download update."));
        // It blinks: empty, then the notice again.
        QTRY_COMPARE(form->STATUSPANEL4->text(), QString());
        QTRY_COMPARE(form->STATUSPANEL4->text(), QStringLiteral("Update Available"));

        // A click stops the blinking and runs the user check, which asks and downloads.
        fake->expect(Icon::Question,
                     QStringLiteral("A new version of QVN DRV742 Enervane is available.\r\r"
                                    "Installed version: 1.005.10\rNew version: 1.005.11\r\r"
                                    "Do you want to download it now?"),
                     Buttons::YesNo, Answer::Yes);
        // The click stops the blink before the user check runs.
        QTest::mouseClick(form->STATUSPANEL4, Qt::LeftButton);
        QVERIFY(!form->FlashTimer->isActive());
        QTRY_VERIFY(fake->allShown());
        QTRY_COMPARE(fake->opened,
                     QStringList{QStringLiteral("OPEN https://updates.example.com/new")});
        // The user check sends a second request of its own and opens the URL from the reply.
        QCOMPARE(server->requestLines.size(), 2);
    }

    void automaticCheckWithServerDown() {
        // A port that was just listening and is now closed most likely refuses connections.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        qputenv("ENERVANE_UPDATE_URL",
                QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()).toUtf8());
        closed.close();
        form = std::make_unique<TForm1>();
        showForm();
        form->CheckUpdateStartTimer->setInterval(1);
        // Forbidden messages: the failure only hides the notice.
        QTRY_VERIFY(form->STATUSPANEL4->isHidden());
        // A failed automatic check shows no message at all.
        QVERIFY(fake->messages.isEmpty());
    }

private:
    // Builds a form if none exists and waits until it is exposed, so geometry and painting take
    // effect.
    void showForm() {
        if (!form)
            form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // For tests about other things: no update check, no welcome screen.
    void showFormWithoutChecks() {
        // L8 0 turns the update check off, L6 0 and RS 0 keep the welcome screen away.
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L6"), QStringLiteral("0"));
        store.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("0"));
        form = std::make_unique<TForm1>();
        showForm();
    }

    // A new server per test, so answers and recorded requests do not carry over between tests.
    std::unique_ptr<LoopbackHttpServer> server;
    // Reset in cleanup before the environment is restored.
    std::unique_ptr<TForm1> form;
    // Its path is set in init; tests write flags here before building the form.
    TReg store;
    // PATH as it was before the test, restored in cleanup.
    QByteArray oldPath;
};

// Creates the application and runs every private slot as a test, with init and cleanup around
// each.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
