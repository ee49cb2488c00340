#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <QDirIterator>

#include <atomic>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A folder of the test's own that an ordinary user can reach: a fresh folder of the system's
// temporary folder, or one on a small tmpfs that fill() fills to its last byte. As root the
// test mounts the tmpfs itself; the run as an ordinary user gets one from its wrapper
// (ENERVANE_TEST_SMALL_DISK) and works in a fresh folder of it.
class Scratch {
public:
    enum Kind { Folder, SmallDisk };
    Scratch(Kind kind, QString* reason) {
        const QByteArray temp = QFile::encodeName(QDir::tempPath());
        if (kind == Folder) {
            made(temp + "/enervane-scratch-XXXXXX", reason);
            return;
        }
        if (::geteuid() != 0) {
            const QByteArray given = qgetenv("ENERVANE_TEST_SMALL_DISK");
            if (given.isEmpty())
                *reason = QStringLiteral("needs a small tmpfs: as root the test mounts one, and "
                                         "ctest as root gives one to the run as an ordinary user");
            else
                made(given + "/case-XXXXXX", reason);
            return;
        }
        QByteArray point = temp + "/enervane-disk-XXXXXX";
        if (!::mkdtemp(point.data())) {
            *reason = QStringLiteral("no folder to mount a tmpfs on");
            return;
        }
        if (::mount("tmpfs", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    "size=128k,mode=0755") != 0) {
            *reason = QStringLiteral("cannot mount a small tmpfs here: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            ::rmdir(point.constData());
            return;
        }
        mountPoint = point;
        folder = QFile::decodeName(point);
    }
    ~Scratch() {
        if (folder.isEmpty())
            return;
        unfill();
        if (!mountPoint.isEmpty()) {
            ::umount2(mountPoint.constData(), MNT_DETACH);
            ::rmdir(mountPoint.constData());
            return;
        }
        // Folders a case left locked are opened again, so that everything can go.
        QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (folders.hasNext())
            ::chmod(QFile::encodeName(folders.next()).constData(), 0700);
        QDir(folder).removeRecursively();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    QString path() const { return folder; }

    // Takes every free byte of the disk.
    bool fill() {
        const int fd = ::open(filler().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        int error = 0;
        while (error == 0) {
            if (::write(fd, block.constData(), static_cast<size_t>(block.size())) < 0)
                error = errno;
        }
        ::close(fd);
        return error == ENOSPC;
    }
    void unfill() { ::unlink(filler().constData()); }

private:
    void made(QByteArray name, QString* reason) {
        if (!::mkdtemp(name.data()) || ::chmod(name.constData(), 0755) != 0) {
            *reason = QStringLiteral("cannot make a folder in %1").arg(QFile::decodeName(name));
            return;
        }
        folder = QFile::decodeName(name);
    }
    QByteArray filler() const { return QFile::encodeName(folder) + "/filler"; }

    QByteArray mountPoint; // when the tmpfs is ours to unmount
    QString folder;
};

// Writes of this process beyond `bytes` fail with EFBIG for the guard's lifetime (0: no limit).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (bytes == 0 || ::getrlimit(RLIMIT_FSIZE, &old) != 0)
            return;
        rlimit limited = old;
        limited.rlim_cur = bytes;
        // Without the signal the write fails with EFBIG instead of ending the test.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (active)
            ::setrlimit(RLIMIT_FSIZE, &old);
        if (oldHandler != SIG_ERR)
            std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old{};
    bool active = false;
    void (*oldHandler)(int) = SIG_ERR;
};

// Root runs the guarded code with the permissions of another user; the user is given back at
// the end.
class EffectiveUser {
public:
    explicit EffectiveUser(std::optional<uid_t> user) : changed(user && ::seteuid(*user) == 0) {}
    ~EffectiveUser() {
        if (changed && ::seteuid(0) != 0)
            qFatal("cannot become root again");
    }
    EffectiveUser(const EffectiveUser&) = delete;
    EffectiveUser& operator=(const EffectiveUser&) = delete;

private:
    bool changed;
};

} // namespace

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

    // A write that runs out of room (a full disk, a file size limit) leaves the old file as it
    // was and no partial file, whether the new bytes go to a temporary file beside it or, in a
    // folder where none can be made, into the file itself; with room again the write succeeds.
    void outOfRoomKeepsTheOldFile_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("fullDisk"); // else a file size limit
        for (const bool inPlace : {false, true}) {
            for (const bool fullDisk : {true, false}) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    QLatin1String(inPlace ? "in place" : "beside the file"),
                    QLatin1String(fullDisk ? "full disk" : "file size limit"))))
                    << inPlace << fullDisk;
            }
        }
    }
    void outOfRoomKeepsTheOldFile() {
        QFETCH(bool, inPlace);
        QFETCH(bool, fullDisk);
        QString reason;
        Scratch scratch(fullDisk ? Scratch::SmallDisk : Scratch::Folder, &reason);
        if (scratch.path().isEmpty())
            QSKIP(qPrintable(reason));
        const QString folder = scratch.path() + QStringLiteral("/reports");
        QVERIFY(QDir().mkpath(folder));
        const QString name = folder + QStringLiteral("/report.pdf");
        const QByteArray old(8 * 1024, 'o');
        QVERIFY(writeFile(name, old));
        // In place: the folder takes no new file, the file takes new bytes. Root may write
        // every folder, so as root the writer runs as the ordinary user who owns the file.
        std::optional<uid_t> writer;
        if (inPlace && ::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody)
                QSKIP("no ordinary user \"nobody\" to write as");
            writer = nobody->pw_uid;
            QCOMPARE(::chown(QFile::encodeName(name).constData(), *writer, gid_t(-1)), 0);
        } else if (inPlace) {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        if (fullDisk)
            QVERIFY(scratch.fill());

        int error = 0;
        {
            const FileSizeLimit limit(fullDisk ? 0 : 16 * 1024);
            const EffectiveUser user(writer);
            error = writeFileAtomically(name, QByteArray(40 * 1024, 'n'));
        }
        QCOMPARE(error, fullDisk ? ENOSPC : EFBIG);
        QCOMPARE(readAll(name), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("report.pdf")});

        // With room again the file is replaced, and a shorter one keeps nothing of the old.
        scratch.unfill();
        {
            const EffectiveUser user(writer);
            error = writeFileAtomically(name, "short");
        }
        QCOMPARE(error, 0);
        QCOMPARE(readAll(name), QByteArray("short"));
    }

    // Threads that write at the same time leave the process's umask alone, and every new file
    // gets the permissions of a new file.
    void concurrentWritesKeepTheUmask() {
        const mode_t mask = ::umask(027);
        constexpr int Threads = 8;
        constexpr int Files = 40;
        std::vector<std::thread> threads;
        std::atomic<int> failures{0};
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                for (int n = 0; n < Files; ++n)
                    if (writeFileAtomically(env->file(QStringLiteral("t%1-%2").arg(t).arg(n)),
                                            "x") != 0)
                        ++failures;
            });
        for (std::thread& thread : threads)
            thread.join();
        const mode_t during = ::umask(mask);
        QCOMPARE(failures.load(), 0);
        QCOMPARE(during, mode_t(027));
        for (int t = 0; t < Threads; ++t)
            for (int n = 0; n < Files; ++n) {
                struct stat info {};
                QCOMPARE(::stat(QFile::encodeName(env->file(QStringLiteral("t%1-%2").arg(t).arg(n)))
                                    .constData(),
                                &info),
                         0);
                QCOMPARE(info.st_mode & 0777, mode_t(0640));
            }
        QCOMPARE(entries().size(), Threads * Files); // no temporary file left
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
