#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The one writer of every file the program makes, against targets a hostile user or an
// unlucky one might hand it. Cases that need the permissions of an ordinary user are run by
// ./test.sh a second time as one (they skip as root, where permissions do not bite).
class TestAtomicFile : public DesktopTestCase {
    Q_OBJECT
private slots:
    void writesANewFile() {
        const QString name = env->file(QStringLiteral("new.txt"));
        QCOMPARE(writeFileAtomically(name, "content"), 0);
        QCOMPARE(readAll(name), QByteArray("content"));
        QCOMPARE(entries(), QStringList{QStringLiteral("new.txt")});
    }

    // A link, and a chain of links, is written through to the file it finally names and
    // stays a link; relative links count from their own folder.
    void linksAreWrittenThrough() {
        QVERIFY(QDir().mkpath(env->file(QStringLiteral("real"))));
        const QString real = env->file(QStringLiteral("real/file.txt"));
        QVERIFY(writeFile(real, "old"));
        QCOMPARE(::symlink("real/file.txt", link("first")), 0);
        QCOMPARE(::symlink("first", link("second")), 0);
        QCOMPARE(writeFileAtomically(env->file(QStringLiteral("second")), "new"), 0);
        QCOMPARE(readAll(real), QByteArray("new"));
        QVERIFY(QFileInfo(env->file(QStringLiteral("first"))).isSymLink());
        QVERIFY(QFileInfo(env->file(QStringLiteral("second"))).isSymLink());
        // A dangling link makes its file.
        QCOMPARE(::symlink("real/later.txt", link("dangling")), 0);
        QCOMPARE(writeFileAtomically(env->file(QStringLiteral("dangling")), "made"), 0);
        QCOMPARE(readAll(env->file(QStringLiteral("real/later.txt"))), QByteArray("made"));
        // A loop of links is an error, not a hang.
        QCOMPARE(::symlink("loop2", link("loop1")), 0);
        QCOMPARE(::symlink("loop1", link("loop2")), 0);
        QCOMPARE(writeFileAtomically(env->file(QStringLiteral("loop1")), "x"), ELOOP);
    }

    // What is not a regular file is refused and stays what it was, also behind a link.
    void otherTargetsAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughLink");
        for (const char* kind : {"folder", "pipe", "device"}) {
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("link to %1").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << true;
        }
    }
    void otherTargetsAreRefused() {
        QFETCH(QString, kind);
        QFETCH(bool, throughLink);
        const QString target = env->file(QStringLiteral("target"));
        const QByteArray path = QFile::encodeName(target);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(target));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else {
            // A stand-in for a disk: a node of the null device in our own folder.
            if (::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        }
        QString name = target;
        if (throughLink) {
            name = env->file(QStringLiteral("link"));
            QCOMPARE(::symlink("target", link("link")), 0);
        }
        struct stat before {};
        QCOMPARE(::lstat(path.constData(), &before), 0);
        QCOMPARE(writeFileAtomically(name, "data"), NotRegularFileError);
        struct stat after {};
        QCOMPARE(::lstat(path.constData(), &after), 0);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(fileWriteErrorText(name, NotRegularFileError).contains(name));
        QVERIFY(!QDir(env->path())
                     .entryList(QDir::Hidden | QDir::Files)
                     .join(' ')
                     .contains(QStringLiteral(".enervane-save")));
    }

    void readOnlyFileIsRefused() {
        const QString name = env->file(QStringLiteral("read-only.txt"));
        QVERIFY(writeFile(name, "old"));
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner));
        QCOMPARE(writeFileAtomically(name, "new"), EACCES);
        QCOMPARE(readAll(name), QByteArray("old"));
        QCOMPARE(entries(), QStringList{QStringLiteral("read-only.txt")});
    }

    // Someone else's file that we may not write, in a folder we may write: refused, not
    // replaced by a file of ours.
    void unwritableFileOfOthersIsRefused() {
        if (::geteuid() == 0)
            QSKIP("needs an ordinary user (./test.sh runs this test again as one)");
        if (::access("/etc/hostname", F_OK) != 0 || ::access("/etc/hostname", W_OK) == 0)
            QSKIP("no file of another owner to try");
        // A link in our folder to a file we may read but not write.
        QCOMPARE(::symlink("/etc/hostname", link("other")), 0);
        const QByteArray before = readAll(QStringLiteral("/etc/hostname"));
        QCOMPARE(writeFileAtomically(env->file(QStringLiteral("other")), "x"), EACCES);
        QCOMPARE(readAll(QStringLiteral("/etc/hostname")), before);
    }

    // A writable file in a folder where no temporary file can be made is written in place.
    void writableFileInAFolderWeCannotWrite() {
        if (::geteuid() == 0)
            QSKIP("needs an ordinary user (./test.sh runs this test again as one)");
        const QString folder = env->file(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString name = folder + QStringLiteral("/file.txt");
        QVERIFY(writeFile(name, "old"));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const int written = writeFileAtomically(name, "new");
        const int missing = writeFileAtomically(folder + QStringLiteral("/other.txt"), "x");
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(written, 0);
        QCOMPARE(readAll(name), QByteArray("new"));
        QCOMPARE(missing, EACCES);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("file.txt")});
    }

    void missingFolder() {
        QCOMPARE(writeFileAtomically(env->file(QStringLiteral("no/such/file.txt")), "x"), ENOENT);
        QCOMPARE(writeFileAtomically(QString(), "x"), ENOENT);
    }

private:
    const char* link(const char* name) {
        linkPath = QFile::encodeName(env->file(QString::fromLatin1(name)));
        return linkPath.constData();
    }
    static bool writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QStringList entries() const {
        return QDir(env->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    QByteArray linkPath;
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
