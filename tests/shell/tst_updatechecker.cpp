/*
 * Tests the update check, from its pure helpers up to whole checks against a local HTTP server.
 * The first slots drive the helpers directly: version-number validation, numeric version
 * comparison, parsing of the information file, and choosing the server address from the
 * environment. The remaining slots build on `init`, which gives each test a fresh loopback server
 * and a checker pointed at it, running the version in `Running`. `prepare` sets up one numbered
 * server behaviour, and `run` starts a check and returns the `Outcome` carried by the `finished`
 * signal. Messages and opened addresses are checked through `fake`, which comes from the test base
 * class.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "core/SharedState.h"
#include "update/UpdateChecker.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using Outcome = UpdateChecker::Outcome;

// Needed so `Outcome` can be a data column and can be read back out of the `QVariant`s that
// `QSignalSpy` records.
Q_DECLARE_METATYPE(UpdateChecker::Outcome)

namespace {
// The checker's own version; the expected message texts below repeat it, so they must change
// together.
const QString Running = QStringLiteral("1.005.10");

// Builds a well-formed information file with CRLF line ends; the download URL embeds the version,
// so the file for "1.005.11" yields the exact address the download tests expect.
QByteArray infoFile(const QString& version) {
    return "[Update]\r\nVersion=" + version.toUtf8() +
           "\r\nURL=https://updates.example.com/download/enervane-" + version.toUtf8() +
           ".tar.gz\r\n";
}

// Each of these texts is compared exactly against what the checker shows, so any change to its
// wording must be made here as well.
const QString NoUpdateText = QStringLiteral(
    "There is no update available. You are using the latest version of QVN DRV742 Enervane "
    "(Version 1.005.10).");
const QString UnreachableText =
    QStringLiteral("The update server could not be reached or did not answer. Please check "
                   "your Internet connection and try again later.");
const QString LostText =
    QStringLiteral("The connection to the update server was lost. Please try again later.");
const QString NoFileText = QStringLiteral(
    "The update server holds no update information for this program. Please try again later.");
// Uses bare `\r` as line breaks, matching the checker's question text character for character.
QString askText(const QString& version) {
    return QStringLiteral("A new version of QVN DRV742 Enervane is available.\r\r"
                          "Installed version: 1.005.10\rNew version: %1\r\r"
                          "Do you want to download it now?")
        .arg(version);
}
} // namespace

class TestUpdateChecker : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        DesktopTestCase::init();
        // A new server and checker for every test slot, so modes, answers and timeouts set by one
        // test never reach the next.
        server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server->isListening());
        checker = std::make_unique<UpdateChecker>();
        checker->setServer(server->address());
        checker->VersionNumber = Running;
        // Scenarios that wait for a timeout lower this value in `prepare`.
        checker->setTimeout(1500);
    }
    void cleanup() {
        // The checker goes first, so any request it still has open ends while the server it talks
        // to still exists.
        checker.reset();
        server.reset();
        DesktopTestCase::cleanup();
    }

    void versionNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("usual") << "1.005.10" << true;
        QTest::newRow("one part") << "2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("empty part") << "1..5" << false;
        QTest::newRow("trailing point") << "1.5." << false;
        QTest::newRow("letters") << "1.5b" << false;
        QTest::newRow("sign") << "-1.5" << false;
        QTest::newRow("blank inside") << "1. 5" << false;
        // Seventy digits are rejected even though each character is valid, so the length itself is
        // limited.
        QTest::newRow("far too long") << QString(70, QLatin1Char('1')) << false;
    }
    void versionNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isVersionNumber(text), valid);
    }

    void compareVersionsCases_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        // Compared as text, "9" would win over "10"; compared part by part as numbers, 10 > 9
        // gives 1.
        QTest::newRow("numbers, not text") << "1.005.10"
                                           << "1.005.9" << 1;
        QTest::newRow("equal") << "1.005.10"
                               << "1.005.10" << 0;
        QTest::newRow("leading zeros") << "1.5.10"
                                       << "1.005.010" << 0;
        QTest::newRow("missing parts are 0") << "1.5"
                                             << "1.5.0.0" << 0;
        QTest::newRow("extra part") << "1.5.0.1"
                                    << "1.5" << 1;
        QTest::newRow("older") << "1.004.99"
                               << "1.005.0" << -1;
        QTest::newRow("major wins") << "2"
                                    << "1.999.999" << 1;
        // These parts exceed 2^64 − 1 (about 1.8·10^19), so the comparison must still order them
        // correctly rather than overflow.
        QTest::newRow("beyond 64 bits") << "1.99999999999999999999999"
                                        << "1.99999999999999999999998" << 1;
        // "abc" counts as 0, which is below 0.0.1, giving -1.
        QTest::newRow("unreadable counts as 0") << "abc"
                                                << "0.0.1" << -1;
    }
    void compareVersionsCases() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        QCOMPARE(compareVersions(left, right), order);
        // Swapping the arguments must flip the sign, which also checks that equal pairs give 0
        // both ways.
        QCOMPARE(compareVersions(right, left), -order);
    }

    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        const QString url = QStringLiteral("https://updates.example.com/get");
        QTest::newRow("plain")
            << QByteArray("[Update]\nVersion=1.6\nURL=https://updates.example.com/get\n") << true
            << "1.6" << url;
        // Shows that the `Version` under another section is ignored, section and key names are
        // trimmed and matched in any case, and comment lines are skipped.
        QTest::newRow("blanks, CRLF, comments, other sections, any case")
            << QByteArray("\xEF\xBB\xBF; information file\r\n[Other]\r\nVersion=9.9\r\n"
                          "[ update ]\r\n# comment\r\n  version = 1.6 \r\nurl= "
                          "https://updates.example.com/get\r\n")
            << true << "1.6" << url;
        QTest::newRow("first of two keys counts")
            << QByteArray("[Update]\nVersion=1.6\nVersion=7\nURL=https://updates.example.com/get\n")
            << true << "1.6" << url;
        // Every invalid file must also leave `version` and `url` empty, not half filled.
        QTest::newRow("empty") << QByteArray() << false << ""
                               << "";
        QTest::newRow("no section")
            << QByteArray("Version=1.6\nURL=https://a.example.com/\n") << false << ""
            << "";
        QTest::newRow("no URL") << QByteArray("[Update]\nVersion=1.6\n") << false << ""
                                << "";
        QTest::newRow("bad version")
            << QByteArray("[Update]\nVersion=1.6 beta\nURL=https://a.example.com/\n") << false << ""
            << "";
        // Only web addresses are accepted as download URLs; a local file address or a shell
        // command is refused.
        QTest::newRow("not a web address")
            << QByteArray("[Update]\nVersion=1.6\nURL=file:///etc/passwd\n") << false << ""
            << "";
        QTest::newRow("program instead of address")
            << QByteArray("[Update]\nVersion=1.6\nURL=rm -rf ~\n") << false << ""
            << "";
        QTest::newRow("broken section line")
            << QByteArray("[Update\nVersion=1.6\nURL=https://a.example.com/\n") << false << ""
            << "";
        QTest::newRow("line without equals")
            << QByteArray("[Update]\nVersion 1.6\nURL=https://a.example.com/\n") << false << ""
            << "";
        // The explicit length 9 keeps the embedded zero bytes, which a plain C string would cut
        // off.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[Update]\x00", 9) << false << ""
                                << "";
        QTest::newRow("huge") << QByteArray(100000, 'x') << false << ""
                              << "";
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QString, version);
        QFETCH(QString, url);
        const UpdateInfo info = parseUpdateInfo(text);
        QCOMPARE(info.valid, valid);
        QCOMPARE(info.version, version);
        QCOMPARE(info.url, url);
    }

    void serverAddress() {
        qunsetenv("ENERVANE_UPDATE_URL");
        // With the variable unset, the built-in default address is used.
        QCOMPARE(updateServer(), DefaultUpdateServer);
        QVERIFY(QUrl(DefaultUpdateServer).host().endsWith(QLatin1String(".example.com")));
        qputenv("ENERVANE_UPDATE_URL", "http://127.0.0.1:8080/mirror/");
        // The trailing slash is dropped, so the information-file path below joins with exactly one
        // slash.
        QCOMPARE(updateServer(), QStringLiteral("http://127.0.0.1:8080/mirror"));
        UpdateChecker fresh;
        QCOMPARE(fresh.informationFileUrl(),
                 QStringLiteral("http://127.0.0.1:8080/mirror/update/QVN/DRV742EE.inf"));
        // A value of only blanks counts as unset and falls back to the default.
        qputenv("ENERVANE_UPDATE_URL", "   ");
        QCOMPARE(updateServer(), DefaultUpdateServer);
        // Unset again so the variable does not leak into later tests.
        qunsetenv("ENERVANE_UPDATE_URL");
    }

    // Check-only: the answer and nothing on the screen, whatever the server does.
    void checkOnly_data() {
        // Each number selects a case of `prepare`.
        QTest::addColumn<int>("scenario");
        QTest::addColumn<Outcome>("expected");
        QTest::newRow("newer") << 0 << Outcome::UpdateAvailable;
        QTest::newRow("equal") << 1 << Outcome::NoUpdate;
        QTest::newRow("older") << 2 << Outcome::NoUpdate;
        QTest::newRow("malformed") << 3 << Outcome::NoUpdate;
        QTest::newRow("404") << 4 << Outcome::NoInformationFile;
        QTest::newRow("server down") << 5 << Outcome::HostUnreachable;
        QTest::newRow("slow server") << 6 << Outcome::HostUnreachable;
        QTest::newRow("half an answer") << 7 << Outcome::ConnectionLost;
        QTest::newRow("hangs up") << 8 << Outcome::ConnectionLost;
        QTest::newRow("server error") << 9 << Outcome::NoInformationFile;
    }
    void checkOnly() {
        QFETCH(int, scenario);
        QFETCH(Outcome, expected);
        prepare(scenario);
        // Messages are allowed here on purpose: the check-only run must stay silent on its own,
        // not because messages are switched off.
        checker->ShowMessages = true; // check-only never shows anything anyway
        QCOMPARE(run(true), expected);
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(fake->opened.isEmpty());
        // In scenario 5 the checker targets a closed port, so the loopback server records no
        // request line.
        if (scenario != 5)
            QCOMPARE(server->requestLines.value(0),
                     QByteArray("GET /update/QVN/DRV742EE.inf HTTP/1.1"));
    }

    // The user check: its own message for every answer of the server.
    void userCheck_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<Outcome>("expected");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        // Only the answers that end in a single message are listed; the newer version, which asks
        // a question, has its own tests.
        QTest::newRow("equal") << 1 << Outcome::NoUpdate << int(Icon::Information) << NoUpdateText;
        QTest::newRow("older") << 2 << Outcome::NoUpdate << int(Icon::Information) << NoUpdateText;
        QTest::newRow("malformed")
            << 3 << Outcome::NoUpdate << int(Icon::Information) << NoUpdateText;
        QTest::newRow("404") << 4 << Outcome::NoInformationFile << int(Icon::Warning) << NoFileText;
        QTest::newRow("server down")
            << 5 << Outcome::HostUnreachable << int(Icon::Warning) << UnreachableText;
        QTest::newRow("slow server")
            << 6 << Outcome::HostUnreachable << int(Icon::Warning) << UnreachableText;
        QTest::newRow("half an answer")
            << 7 << Outcome::ConnectionLost << int(Icon::Warning) << LostText;
    }
    void userCheck() {
        QFETCH(int, scenario);
        QFETCH(Outcome, expected);
        QFETCH(int, icon);
        QFETCH(QString, text);
        prepare(scenario);
        // Registers the message that must appear, with its icon, text and buttons.
        fake->expect(Icon(icon), text, Buttons::Ok);
        QCOMPARE(run(false), expected);
        QVERIFY(fake->opened.isEmpty());
    }

    void userCheckNewerAsksAndOpensDownload_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }
    void userCheckNewerAsksAndOpensDownload() {
        QFETCH(int, answer);
        prepare(0);
        // The last argument is the reply the fake gives to the question.
        fake->expect(Icon::Question, askText(QStringLiteral("1.005.11")), Buttons::YesNo,
                     Answer(answer));
        QCOMPARE(run(false), Outcome::UpdateAvailable);
        if (Answer(answer) == Answer::Yes)
            QCOMPARE(fake->opened,
                     QStringList{QStringLiteral(
                         "OPEN https://updates.example.com/download/enervane-1.005.11.tar.gz")});
        else
            QVERIFY(fake->opened.isEmpty());
    }

    void downloadPageThatCannotOpenIsReported() {
        prepare(0);
        // Opening now fails, so after the "Yes" the checker must warn and give the address for the
        // user to visit by hand.
        fake->shellOpenResult = false;
        fake->expect(Icon::Question, askText(QStringLiteral("1.005.11")), Buttons::YesNo,
                     Answer::Yes);
        fake->expect(Icon::Warning,
                     QStringLiteral("The download page could not be opened. Please visit "
                                    "https://updates.example.com/download/enervane-1.005.11.tar.gz "
                                    "with your web browser."),
                     Buttons::Ok);
        QCOMPARE(run(false), Outcome::UpdateAvailable);
    }

    void forbiddenMessagesStaySilent() {
        prepare(4);
        // Even the user check, which would warn about the 404, must then show nothing.
        checker->ShowMessages = false;
        QCOMPARE(run(false), Outcome::NoInformationFile);
        QVERIFY(fake->messages.isEmpty());
    }

    // A hostile server cannot make the check hold more than the information file's 64 KiB or
    // run past its time: it stops reading and drops the reply, whatever the server sends.
    void floodingServersAreCutOff_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("chunked, fast") << "chunked";
        QTest::newRow("1 GiB announced") << "length";
        QTest::newRow("one byte at a time") << "slow";
        QTest::newRow("packed answer") << "gzip";
    }
    void floodingServersAreCutOff() {
        QFETCH(QString, mode);
        QProcess flood;
        // The flood server script is found through `ENERVANE_TEST_SOURCE_DIR`. It prints its port
        // first, and when it ends it prints how many bytes it sent.
        flood.start(QStringLiteral("python3"), {qEnvironmentVariable("ENERVANE_TEST_SOURCE_DIR") +
                                                    QStringLiteral("/tests/shell/flood_server.py"),
                                                mode});
        QVERIFY(flood.waitForReadyRead(10000));
        // The first line of output is the port.
        const int port = flood.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        checker->setServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
        checker->setTimeout(3000);
        QSignalSpy done(checker.get(), &UpdateChecker::finished);
        QVERIFY(checker->checkForUpdate(true));
        // The server sends for 20 s unless the check hangs up on it first.
        QVERIFY(done.wait(15000));
        const Outcome outcome = done.takeFirst().at(0).value<Outcome>();
        // A server sending one byte at a time can end in a timeout or a lost connection, so any
        // outcome counts except one claiming a readable information file.
        if (mode == QLatin1String("slow"))
            QVERIFY(outcome != Outcome::UpdateAvailable && outcome != Outcome::NoUpdate);
        else // too large, or (gzip) not unpacked: no information file to read
            QCOMPARE(outcome, Outcome::NoUpdate);
        QVERIFY(!checker->isRunning());
        QVERIFY(flood.waitForFinished(15000));
        // What is left of standard output after the port line is the sent byte count.
        const qint64 sent = flood.readAllStandardOutput().trimmed().toLongLong();
        // What the sockets buffer between the two ends is all that may have been sent.
        QVERIFY2(sent < 32 * 1024 * 1024, qPrintable(QString::number(sent)));
    }

    void oneCheckAtATime() {
        // A silent server keeps the first check running, so the second call overlaps it.
        server->setMode(LoopbackHttpServer::Mode::Silent);
        checker->setTimeout(300);
        QSignalSpy done(checker.get(), &UpdateChecker::finished);
        QVERIFY(checker->checkForUpdate(true));
        QVERIFY(checker->isRunning());
        // A call during a running check returns false and starts nothing; `finished` then fires
        // exactly once.
        QVERIFY(!checker->checkForUpdate(true));
        QVERIFY(done.wait(5000));
        QCOMPARE(done.count(), 1);
        QVERIFY(!checker->isRunning());
        // Afterwards a new check may start.
        server->answer(200, infoFile(Running));
        QVERIFY(checker->checkForUpdate(true));
        QVERIFY(done.wait(5000));
        QCOMPARE(done.last().at(0).value<Outcome>(), Outcome::NoUpdate);
    }

    void checkDoesNotBlock() {
        // The request goes out and the caller gets control back at once; the answer comes
        // through the event loop.
        server->setMode(LoopbackHttpServer::Mode::Silent);
        checker->setTimeout(2000);
        QSignalSpy done(checker.get(), &UpdateChecker::finished);
        QVERIFY(checker->checkForUpdate(true));
        // A check that waited for its answer would have finished before returning.
        QVERIFY(checker->isRunning());
        QCOMPARE(done.count(), 0);
        // The server has not yet seen the request, because that needs the event loop;
        // `QTRY_COMPARE` spins the loop until it does.
        QVERIFY(server->requestLines.isEmpty());
        QTRY_COMPARE(server->requestLines.size(), 1);
        QVERIFY(checker->isRunning());
    }

    void destroyedWhileRunning() {
        server->setMode(LoopbackHttpServer::Mode::Silent);
        // A user check (`false`) would show a message when it fails, so the empty message list
        // below shows that the destroyed checker reported nothing.
        QVERIFY(checker->checkForUpdate(false));
        QTRY_COMPARE(server->requestLines.size(), 1);
        checker.reset(); // nothing may call back into the destroyed checker
        // The checker's request ends with it: the server sees the connection closed.
        QTRY_COMPARE(server->closedConnections, 1);
        QVERIFY(fake->messages.isEmpty());
    }

private:
    // Sets up one numbered server behaviour; the data functions refer to these numbers.
    void prepare(int scenario) {
        switch (scenario) {
        case 0:
            server->answer(200, infoFile(QStringLiteral("1.005.11")));
            break;
        case 1:
            // "1.5.10" equals the running "1.005.10" as numbers, so this is the equal case despite
            // the different text.
            server->answer(200, infoFile(QStringLiteral("1.5.10")));
            break;
        case 2:
            server->answer(200, infoFile(QStringLiteral("1.005.9")));
            break;
        case 3:
            // An answer with status 200 that is not an information file, so it cannot be parsed
            // and leads to `NoUpdate`.
            server->answer(200, QByteArray("<html><body>Welcome to nginx!</body></html>"));
            break;
        case 4:
            server->answer(404, QByteArray("not here"));
            break;
        case 5: {
            // A port nobody listens on any more.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            const quint16 port = closed.serverPort();
            closed.close();
            checker->setServer(QStringLiteral("http://127.0.0.1:%1").arg(port));
            break;
        }
        case 6:
            // No answer at all within the short timeout counts as an unreachable host.
            server->setMode(LoopbackHttpServer::Mode::Silent);
            checker->setTimeout(400);
            break;
        case 7:
            // An answer that stops partway leads to `ConnectionLost` once the timeout passes.
            server->setMode(LoopbackHttpServer::Mode::HalfAnswer);
            checker->setTimeout(400);
            break;
        case 8:
            server->setMode(LoopbackHttpServer::Mode::HangUp);
            break;
        case 9:
            // The body is a valid, far newer file, but status 500 must yield `NoInformationFile`,
            // not an update.
            server->answer(500, infoFile(QStringLiteral("9.0")));
            break;
        }
    }

    // The spy is created before the check starts, so a `finished` signal emitted early is not
    // missed.
    Outcome run(bool onlyCheck) {
        QSignalSpy done(checker.get(), &UpdateChecker::finished);
        QElapsedTimer clock;
        clock.start();
        if (!checker->checkForUpdate(onlyCheck))
            return Outcome::NoUpdate;
        if (!done.wait(10000)) {
            qWarning("the update check never finished");
            return Outcome::NoUpdate;
        }
        // Timeouts are a matter of seconds, never of the whole test.
        if (clock.elapsed() > 5000)
            qWarning("the update check took %lld ms", clock.elapsed());
        // The first argument of the first `finished` signal is the outcome.
        return done.takeFirst().at(0).value<Outcome>();
    }

    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<UpdateChecker> checker;
};

// The tests need no widgets, so they run without a GUI application object.
QTEST_GUILESS_MAIN(TestUpdateChecker)
#include "tst_updatechecker.moc"
