#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "TestEnvironment.h"
#include "calc/EnergyModel.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/TReg.h"
#include "help/Help.h"
#include "shell/TForm1.h"
#include "widgets/TLink.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The five links of the main window's right column, top to bottom.
const char* const LinkNames[] = {"DocumentLink1", "DocumentLink03", "DocumentLink05",
                                 "DocumentLink02", "DocumentLink04"};

QString poppler(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfTitle(const QString& file) {
    static const QRegularExpression title(QStringLiteral("^Title:\\s*(.*)$"),
                                          QRegularExpression::MultilineOption);
    return title.match(poppler(QStringLiteral("pdfinfo"), {file})).captured(1).trimmed();
}

} // namespace

// The documents of the main window as the build makes them and as they are installed: every
// link opens an existing PDF whose title names the link's document.
class TestDocuments : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        DesktopTestCase::init();
        // No update check and no welcome screen when the window is shown.
        TReg store;
        store.Path = SetupKeyPath;
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L8"), QStringLiteral("0"));
        store.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L6"), QStringLiteral("0"));
        store.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("0"));
    }
    void cleanup() { DesktopTestCase::cleanup(); }

    // From the build tree the program's files lie beside it.
    void linksOpenTheBuiltDocuments() {
        fake->programDir = QStringLiteral(ENERVANE_PROGRAM_DIR);
        InitSharedState();
        QCOMPARE(Shared.ProgramFolder, fake->programDir);
        clickEveryLink();
    }

    // Installed, the programs lie in bin/ and their files in share/enervane/.
    void linksAndHelpOpenTheInstalledFiles() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(ENERVANE_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(ENERVANE_BUILD_DIR),
                       QStringLiteral("--prefix"), prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        QVERIFY(QFileInfo(prefix.filePath(QStringLiteral("bin/enervane"))).isExecutable());
        QVERIFY(QFileInfo(prefix.filePath(QStringLiteral("bin/enervane-cli"))).isExecutable());

        fake->programDir = prefix.filePath(QStringLiteral("bin"));
        InitSharedState();
        QCOMPARE(Shared.ProgramFolder, prefix.filePath(QStringLiteral("share/enervane")));
        clickEveryLink();
        QVERIFY(GetHelp(QStringLiteral("HLP_CONTENTS")));
        QCOMPARE(fake->opened.last(),
                 QStringLiteral("OPEN ") +
                     prefix.filePath(QStringLiteral("share/enervane/QVN_EE32/HLP_CONTENTS.htm")));
    }

    // The saving tips compare published curves with the program's own: its columns are what
    // the energy model makes of the default curves (at 50 % flow: drive, damper, vane, valve).
    void savingTipsShowTheProgramsCurves() {
        const QString text =
            poppler(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"),
                     QStringLiteral(ENERVANE_PROGRAM_DIR) + QStringLiteral("/SavingTips.pdf"),
                     QStringLiteral("-")})
                .replace(QChar(0xa0), QLatin1Char(' '));
        QVERIFY(!text.isEmpty());
        const int half = 5; // the 50 % flow point
        auto percent = [&](int curve) {
            return formatFixed(
                static_cast<double>(cube(half) * 100 / curveSetting(curve, half).defaultNumber()),
                1);
        };
        const QString drive = formatFixed(static_cast<double>(cube(half) * 100), 1);
        // Throttling table: damper, published damper, vane, published vane, valve.
        const QRegularExpression throttling(
            QStringLiteral("^\\s*50 %\\s+(\\S+)\\s+77\\.1\\s+(\\S+)\\s+47\\.9\\s+(\\S+)\\s*$"),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch row = throttling.match(text);
        QVERIFY2(row.hasMatch(), qPrintable(text));
        QCOMPARE(row.captured(1), percent(CurveDamper));
        QCOMPARE(row.captured(2), percent(CurveVane));
        QCOMPARE(row.captured(3), percent(CurveValve));
        // Speed table: the drive, then the published curves.
        const QRegularExpression speed(QStringLiteral("^\\s*50 %\\s+(\\S+)\\s+26\\.7\\s+30\\.0"),
                                       QRegularExpression::MultilineOption);
        QCOMPARE(speed.match(text).captured(1), drive);
    }

private:
    void clickEveryLink() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const char* name : LinkNames) {
            auto* link = form.findChild<TLink*>(QLatin1String(name));
            QVERIFY(link);
            fake->opened.clear();
            QTest::mouseClick(link, Qt::LeftButton);
            QCOMPARE(fake->opened.size(), 1);
            const QString path = fake->opened.first().mid(QStringLiteral("OPEN ").size());
            QVERIFY2(path.startsWith(Shared.ProgramFolder + QLatin1Char('/')), qPrintable(path));
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            QVERIFY2(pdfTitle(path).contains(link->text()),
                     qPrintable(link->text() + QStringLiteral(": ") + pdfTitle(path)));
        }
        // Not one "Unable to locate document!".
        QVERIFY(fake->messages.isEmpty());
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
