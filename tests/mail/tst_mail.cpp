// Mailing the report: the e-mail dialog, the PDF attachment and the hand-over to a stand-in
// xdg-email on the search path, which records its arguments and leaves with a chosen code.
#include "CalcFixture.h"
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "WhenShown.h"

#include "calc/Calculation.h"
#include "charts/ChartPicture.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "mail/SendMail.h"
#include "mailviews/TEMAILREPORT.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The text of the error box the report export raises; failedExportThenAgain expects it once,
// before any mail is composed.
const QString ExportFailed = QStringLiteral("An error occurred during export of the report !");

// Sets environment variables for the guard's lifetime and puts the old values back.
class EnvironmentChange {
public:
    // Copying is deleted, because two guards holding the same saved list would each restore it,
    // and the later destructor would undo changes made in between.
    EnvironmentChange() = default;
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;
    ~EnvironmentChange() {
        // The guard restores in reverse order of saving. So if A was unset and then set twice, the
        // second entry (wasSet true) is applied first and the first entry then unsets A, leaving A
        // as it was before the guard.
        for (auto it = saved.crbegin(); it != saved.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
    }
    // The old state is recorded before it is overwritten. The value goes through
    // QFile::encodeName, so paths are stored in the file system's encoding.
    void set(const char* name, const QString& value) {
        remember(name);
        qputenv(name, QFile::encodeName(value));
    }
    // An unset is remembered as well, so a variable removed here comes back when the guard's scope
    // ends.
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }

private:
    // There is one entry for each set or unset call, repeats included. wasSet keeps an unset
    // variable apart from one set to an empty value, which qgetenv alone returns the same for.
    struct Saved {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };
    void remember(const char* name) {
        saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    // Entries are appended in call order and walked backwards by the destructor.
    QList<Saved> saved;
};

} // namespace

// Every slot runs between init and cleanup, which put the test's bin folder at the front of PATH.
// Tests that need the real xdg-email can only find it in /bin or /usr/bin after that folder.
class TestMail : public DesktopTestCase {
    Q_OBJECT

    QByteArray oldPath;
    QString bin;

    // The stand-in mail client: its arguments one a line in xdg-email.args, then `exitCode`.
    void mailer(int exitCode) {
        // The script is written on each call, so every test picks its own exit code. It takes its
        // own path from $0 and writes xdg-email.args beside itself.
        const QString name = bin + QStringLiteral("/xdg-email");
        QFile script(name);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // printf '%s\n' for each argument puts every argument on its own line. An argument holding
        // a newline therefore shows up as two lines, as the body in mailOfASavedProject does.
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
                     "exit " +
                     QByteArray::number(exitCode) + "\n");
        script.close();
        // Without the owner's execute bit the script could not be started as a program.
        QVERIFY(
            QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Reads the arguments of the last run. chop(1) drops the final newline, so split leaves no
    // empty last entry.
    QStringList handedOver() const {
        QString args = QString::fromUtf8(readAll(bin + QStringLiteral("/xdg-email.args")));
        args.chop(1);
        return args.split(QLatin1Char('\n'));
    }
    // The real xdg-email, led to a mail client that it hands the whole message as one text
    // of quoted, comma-separated fields: the desktop's mail handler is a stand-in client on the
    // search path that records its arguments one a line in thunderbird.args (xdg-email knows
    // the client by that name).
    void mailClientBehindXdgEmail(EnvironmentChange& environment) {
        const QString client = QStringLiteral("thunderbird");
        const QString data = env->file(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/applications")));
        // This desktop entry runs the client stub, passing the mailto address as %u.
        QFile entry(data + QStringLiteral("/applications/mail.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Mail\nExec=" +
                    QFile::encodeName(client) + " %u\n");
        entry.close();
        // mimeapps.list in the config folder makes mail.desktop the default mailto handler;
        // XDG_CONFIG_DIRS below points the lookup there.
        QFile handlers(env->configFolder() + QStringLiteral("/mimeapps.list"));
        QVERIFY(handlers.open(QIODevice::WriteOnly));
        handlers.write("[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n");
        handlers.close();
        const QString program = bin + QLatin1Char('/') + client;
        QFile stub(program);
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
        stub.close();
        QVERIFY(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment.set("XDG_CURRENT_DESKTOP", QStringLiteral("X-Generic"));
        // Data home and data dirs both point at the test folder, so the desktop entry written
        // above is the one found.
        environment.set("XDG_DATA_HOME", data);
        environment.set("XDG_DATA_DIRS", data);
        environment.set("XDG_CONFIG_DIRS", env->configFolder());
        environment.set("XDG_RUNTIME_DIR", env->path());
        // Removed so the outcome does not hang on the caller's MAILER; the guard puts it back
        // afterwards.
        environment.unset("MAILER");
    }
    // Runs estimation, the duty-cycle check, energy and savings for project 1 in that order, then
    // sets Shared.GraphType to 5, so the report has results to export before it is mailed.
    void fanProject() {
        startEstimation(1);
        QVERIFY(CheckDutyCycle());
        CalculateEnergy(1);
        ShowSavings(1);
        Shared.GraphType = 5;
    }

private slots:
    // The base init runs first so env exists. PATH is saved before it changes so cleanup can
    // restore it.
    void init() {
        DesktopTestCase::init();
        oldPath = qgetenv("PATH");
        bin = env->file(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        // The stand-in and a shell for it, nothing else of the system's programs.
        qputenv("PATH", QFile::encodeName(bin) + ":/bin:/usr/bin");
        fake->realMailHandOver = true;
    }
    // PATH is restored before the base cleanup, the reverse of init.
    void cleanup() {
        qputenv("PATH", oldPath);
        DesktopTestCase::cleanup();
    }

    // Rows 7, 27 and -5 show that codes without a name of their own, negatives included, come back
    // as UNKNOWN; rows 15 and 16 share one name.
    void errorNames_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "SUCCESS";
        QTest::newRow("7") << 7 << "UNKNOWN";
        QTest::newRow("11") << 11 << "ATTACHMENT NOT FOUND";
        QTest::newRow("15") << 15 << "NO MESSAGES / BAD RECIPIENT";
        QTest::newRow("16") << 16 << "NO MESSAGES / BAD RECIPIENT";
        QTest::newRow("21") << 21 << "AMBIGUOUS RECIPIENT";
        QTest::newRow("26") << 26 << "NO SUPPORTED";
        QTest::newRow("27") << 27 << "UNKNOWN";
        QTest::newRow("-5") << -5 << "UNKNOWN";
    }
    void errorNames() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(MapiErrorName(code), name);
    }

    void mailOfASavedProject() {
        fanProject();
        // "Plant A.KSF" gives the attachment "Plant A.pdf" in the temp folder: the extension is
        // replaced and the blank is kept.
        Shared.ProjectFileName = env->file(QStringLiteral("Plant A.KSF"));
        customerFields().setText(CustomerFields::EmailFor, QStringLiteral("buyer@example.com"));
        mailer(0);
        TEMAILREPORT dialog;
        // The handler runs when mailReport shows the dialog, so it has to be registered before
        // that call.
        whenShown<TEMAILREPORT>([](TEMAILREPORT* d) {
            QCOMPARE(d->Addr->text(), QStringLiteral("buyer@example.com"));
            QCOMPARE(d->MAILSTAT->text(), QString());
            // A subject with quotes, a semicolon and shell substitutions must arrive as one
            // unchanged argument, so nothing on the way reads it as shell text.
            d->SUBJECT->setText(QStringLiteral("Report \"A\"; $(touch /tmp/x) `id`"));
            d->Memo1->setPlainText(QStringLiteral("Dear buyer,\nthe report."));
            d->CreateMail->click();
        });
        mailReport(dialog);
        const QString attachment = Shared.TempFolder + QStringLiteral("/Plant A.pdf");
        // Expected order: --utf8, subject, body, attachment, then the recipient last. The body is
        // two entries only because the recorder writes one line per line of text.
        QCOMPARE(handedOver(),
                 (QStringList{"--utf8", "--subject", "Report \"A\"; $(touch /tmp/x) `id`", "--body",
                              "Dear buyer,", "the report.", "--attach", attachment,
                              "buyer@example.com"}));
        // The leading %PDF shows that a real PDF was exported, not just a file created.
        QVERIFY(readAll(attachment).startsWith("%PDF"));
        // After a successful hand-over the status reads Ok, the button is usable again and the
        // dialog has closed.
        QCOMPARE(dialog.MAILSTAT->text(), QStringLiteral("Ok"));
        QVERIFY(dialog.CreateMail->isEnabled());
        QVERIFY(!dialog.isVisible());
        // Subject and message stay for the next mail of this run.
        QCOMPARE(dialog.SUBJECT->text(), QStringLiteral("Report \"A\"; $(touch /tmp/x) `id`"));
    }

    // A project's name reaches the mail client as the attachment's name. Through xdg-email,
    // quotes, commas, backslashes or percent escapes in it would end the attachment's field
    // and add a second attachment or a hidden recipient: the attachment's name keeps letters,
    // digits, blanks, "-", "_" and "." only.
    void projectNameCannotAddToTheMail_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("attachment");
        QTest::newRow("second attachment and hidden recipient")
            << "x',attachment='\\x2fetc\\x2fpasswd',bcc='evil@example.KSF"
            << "x__attachment___x2fetc_x2fpasswd__bcc__evil_example.pdf";
        QTest::newRow("percent escapes") << "a%27,cc=%27b@example.KSF"
                                         << "a_27_cc__27b_example.pdf";
        QTest::newRow("line break, tab and shell") << "r\n$(id)\t`x`*.KSF"
                                                   << "r___id___x__.pdf";
        QTest::newRow("plain") << "Plant A-2_b.KSF"
                               << "Plant A-2_b.pdf";
        QTest::newRow("letters of other scripts") << "Müller Ω-Plan.KSF"
                                                  << "Müller Ω-Plan.pdf";
        QTest::newRow("nothing but dots") << "...KSF"
                                          << "QVN Energy Project.pdf";
        QTest::newRow("nothing before the extension") << ".KSF"
                                                      << "QVN Energy Project.pdf";
        QTest::newRow("longest name, no extension")
            << QString(255, QLatin1Char('x')) << QString(251, QLatin1Char('x')) + ".pdf";
    }
    void projectNameCannotAddToTheMail() {
        QFETCH(QString, project);
        QFETCH(QString, attachment);
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
            QSKIP("needs xdg-email (package xdg-utils, which tools/setup.sh installs)");
        // The guard is declared before the setup, so every variable it changes is restored when
        // the slot returns, also after a failed check.
        EnvironmentChange environment;
        mailClientBehindXdgEmail(environment);
        fanProject();
        Shared.ProjectFileName = env->file(project);
        customerFields().setText(CustomerFields::EmailFor, QStringLiteral("buyer@example.com"));
        TEMAILREPORT dialog;
        // Send is clicked without touching the fields, so only the customer's address and the
        // attachment go out.
        whenShown<TEMAILREPORT>([](TEMAILREPORT* d) { d->CreateMail->click(); });
        mailReport(dialog);
        // xdg-email hands the file on under its name with every link resolved.
        const QString file =
            QDir(Shared.TempFolder).canonicalPath() + QLatin1Char('/') + attachment;
        // One recipient, one attachment, nothing else.
        QCOMPARE(QString::fromUtf8(readAll(bin + QStringLiteral("/thunderbird.args"))),
                 QStringLiteral("-compose\nto='buyer@example.com,',attachment='%1'\n").arg(file));
        // The file named in the client's arguments exists under the cleaned name and holds the
        // PDF.
        QVERIFY(readAll(file).startsWith("%PDF"));
    }

    void emptyFieldsAreLeftOut() {
        fanProject();
        mailer(0);
        TEMAILREPORT dialog;
        whenShown<TEMAILREPORT>([](TEMAILREPORT* d) { d->CreateMail->click(); });
        // Nothing is typed and no customer address is set before sending.
        mailReport(dialog);
        // No subject, no body, no recipient: the compose window opens with an empty "To:".
        QCOMPARE(handedOver(), (QStringList{"--utf8", "--attach",
                                            Shared.TempFolder + "/QVN Energy Project.pdf"}));
    }

    void outcomes_data() {
        QTest::addColumn<int>("exitCode"); // -1: no xdg-email at all
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Icons pass through the data table as int and are cast back to platform::Icon in
        // outcomes.
        const int error = int(platform::Icon::Error);
        const int information = int(platform::Icon::Information);
        const QString unavailable = QStringLiteral("E-Mail function [MAPI] is not available.");
        QTest::newRow("handed over") << 0 << 0 << "" << 0;
        QTest::newRow("syntax error")
            << 1 << 17 << "Error detected while sending mail [INVALID MESSAGE]" << error;
        QTest::newRow("attachment missing")
            << 2 << 11 << "Error detected while sending mail [ATTACHMENT NOT FOUND]" << error;
        QTest::newRow("no mail program") << 3 << -1 << unavailable << information;
        QTest::newRow("client failed")
            << 4 << 7 << "Error detected while sending mail [UNKNOWN]" << error;
        QTest::newRow("attachment unreadable")
            << 5 << 12 << "Error detected while sending mail [ATTACHMENT OPEN FAILURE]" << error;
        QTest::newRow("no xdg-email") << -1 << -1 << unavailable << information;
    }
    void outcomes() {
        QFETCH(int, exitCode);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(int, icon);
        if (exitCode >= 0)
            mailer(exitCode);
        else
            qputenv("PATH", QFile::encodeName(bin));
        const QString attachment = env->file(QStringLiteral("r.pdf"));
        // An empty file serves as the attachment, since SendMailViaMapi is called directly without
        // an export.
        QFile(attachment).open(QIODevice::WriteOnly);
        if (!message.isEmpty())
            fake->expect(static_cast<platform::Icon>(icon), message, platform::Buttons::Ok);
        // Subject, body and recipient are all empty, so only the exit code decides the result.
        QCOMPARE(SendMailViaMapi(QString(), QString(), attachment, QString()), result);
    }

    // Rows marked plain must be handed over with their outer blanks trimmed. Every other row must
    // be refused with 25 and the INVALID RECIPIENTS box.
    void onlyAPlainAddressIsHandedOver_data() {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "buyer@example.com" << true;
        QTest::newRow("with dots and plus") << "j.doe+quotes@mail.example.co.uk" << true;
        QTest::newRow("blanks around") << "  buyer@example.com " << true;
        QTest::newRow("mailto with attachment")
            << "mailto:a@b.example?attach=/home/u/.ssh/id_rsa&bcc=x@evil.example" << false;
        QTest::newRow("query") << "a@b.example?body=x" << false;
        QTest::newRow("quote") << "a'@b.example" << false;
        QTest::newRow("two addresses") << "a@b.example,c@d.example" << false;
        // A recipient starting with dashes would otherwise read as an option to xdg-email.
        QTest::newRow("option") << "--attach=/etc/passwd" << false;
        QTest::newRow("blank inside") << "a b@c.example" << false;
        QTest::newRow("no domain") << "buyer@" << false;
    }
    void onlyAPlainAddressIsHandedOver() {
        QFETCH(QString, recipient);
        QFETCH(bool, plain);
        mailer(0);
        const QString attachment = env->file(QStringLiteral("r.pdf"));
        QFile(attachment).open(QIODevice::WriteOnly);
        if (!plain)
            fake->expect(platform::Icon::Error,
                         QStringLiteral("Error detected while sending mail [INVALID RECIPIENTS]"),
                         platform::Buttons::Ok);
        const int result = SendMailViaMapi(QString(), QString(), attachment, recipient);
        QCOMPARE(result, plain ? 0 : 25);
        // Nothing reaches the mail client for an address that is not plain.
        QCOMPARE(QFileInfo::exists(bin + QStringLiteral("/xdg-email.args")), plain);
        if (plain)
            QCOMPARE(handedOver().last(), recipient.trimmed());
    }

    void failedExportThenAgain() {
        fanProject();
        mailer(0);
        TEMAILREPORT dialog;
        // The attachment's place is taken by a folder: the export fails, no mail is composed.
        const QString attachment = Shared.TempFolder + QStringLiteral("/QVN Energy Project.pdf");
        // A folder sitting at the PDF's path makes writing the file fail.
        QVERIFY(QDir().mkpath(attachment));
        fake->expect(platform::Icon::Error, ExportFailed, platform::Buttons::Ok);
        whenShown<TEMAILREPORT>([](TEMAILREPORT* d) { d->CreateMail->click(); });
        mailReport(dialog);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.CreateMail->isEnabled());
        QVERIFY(fake->mails.isEmpty());
        // Once the place is free again the same dialog works.
        QVERIFY(QDir().rmdir(attachment));
        whenShown<TEMAILREPORT>([](TEMAILREPORT* d) { d->CreateMail->click(); });
        mailReport(dialog);
        // The same dialog object, shown a second time, now records exactly one mail.
        QCOMPARE(fake->mails.size(), 1);
        QVERIFY(QFileInfo(attachment).isFile());
    }

    void picturesThatCannotBeWrittenOpenNoDialog() {
        fanProject();
        // The temp folder is pointed at a folder that is never created, so the chart pictures
        // cannot be written.
        Shared.TempFolder = env->file(QStringLiteral("gone"));
        fake->expect(platform::Icon::Error,
                     QStringLiteral("An error occurred building the graph estimation report !"),
                     platform::Buttons::Ok);
        TEMAILREPORT dialog;
        bool shown = false;
        // If the dialog did appear, the handler records that and rejects it, so mailReport still
        // returns and the check below fails.
        whenShown<TEMAILREPORT>([&shown](TEMAILREPORT* d) {
            shown = true;
            d->reject();
        });
        mailReport(dialog);
        QVERIFY(!shown);
    }

    void goBackClosesWithoutAMail() {
        fanProject();
        mailer(0);
        TEMAILREPORT dialog;
        // Escape closes the dialog without sending.
        whenShown<TEMAILREPORT>([](TEMAILREPORT* d) { QTest::keyClick(d, Qt::Key_Escape); });
        mailReport(dialog);
        QVERIFY(fake->mails.isEmpty());
        // The dialog's size and title are checked after it closes.
        QCOMPARE(dialog.size(), QSize(546, 271));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("E-Mail Report"));
    }
};

// QTEST_MAIN supplies main, creating the application object the dialogs need and running each
// private slot. The .moc include adds the meta-object code for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestMail)
#include "tst_mail.moc"
