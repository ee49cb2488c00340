/*
 * Tests TReg, a settings store that maps a registry-style key path to an INI file: a key under the
 * current-user root lands in the test's config folder, and the local-machine root lands elsewhere.
 * Writes leave INI text with sections in alphabetical order and booleans stored as 0 and 1. Reads
 * never create anything. TCustomRegistry's writeCount and fileReadCount show when the file is
 * really written or read: unchanged values are not written, and one file read serves every
 * instance until the file changes on disk. Anything other than a regular file of at most
 * MaxStoreSize bytes reads as an empty store and is not written.
 */
#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "core/Settings.h"
#include "core/TReg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

class TestSettingsStore : public DesktopTestCase {
    Q_OBJECT
private slots:
    void pathMapsToIniFile() {
        TReg reg;
        reg.Path = SetupKeyPath;
        QCOMPARE(reg.storeFileName(), env->configFolder() + QStringLiteral("/QVN/NVX/SETUP.ini"));
        TReg trailing;
        trailing.Path = SetupKeyPath + QStringLiteral("\\");
        // A trailing backslash on the path names the same file.
        QCOMPARE(trailing.storeFileName(), reg.storeFileName());
        TReg machine;
        machine.Path = SetupKeyPath;
        machine.setRoot(TRoot::rHKEY_LOCAL_MACHINE);
        QCOMPARE(machine.Root(), TRoot::rHKEY_LOCAL_MACHINE);
        // The local-machine root keeps the same relative file name, but in a folder outside the
        // test's config folder.
        QVERIFY(machine.storeFileName().endsWith(QStringLiteral("/QVN/NVX/SETUP.ini")));
        QVERIFY(!machine.storeFileName().startsWith(env->configFolder()));
    }

    void writesLeaveExactIniText() {
        TReg reg;
        reg.Path = SetupKeyPath;
        reg.WriteBool(QStringLiteral("PRG"), QStringLiteral("RS"), false);
        reg.WriteBool(QStringLiteral("PROGRAM"), QStringLiteral("L6"), true);
        reg.WriteString(QStringLiteral("FHIS"), QStringLiteral("H1"),
                        QStringLiteral("/home/a b/x.KSF"));
        const QByteArray text = readAll(reg.storeFileName());
        // The sections are written PRG, PROGRAM, FHIS, yet appear sorted. false is stored as 0 and
        // true as 1, the value with a space is kept unquoted, and a blank line follows each
        // section except the last.
        QCOMPARE(text, QByteArray("[FHIS]\nH1=/home/a b/x.KSF\n\n[PRG]\nRS=0\n\n"
                                  "[PROGRAM]\nL6=1\n"));
        QCOMPARE(reg.ReadString(QStringLiteral("PROGRAM"), QStringLiteral("L6"), QString()),
                 QStringLiteral("1"));
    }

    // Only a regular file of a sensible size is a store. Anything else in its place reads as
    // an empty store (a pipe would block the program before its window appears) and is left
    // as it is by writes.
    void onlyARegularFileIsAStore_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("absurdly large") << "large";
    }
    void onlyARegularFileIsAStore() {
        QFETCH(QString, kind);
        TReg reg;
        reg.Path = SetupKeyPath;
        const QString file = reg.storeFileName();
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        const QByteArray path = QFile::encodeName(file);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(file));
        } else {
            QFile large(file);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QByteArray text = "[PRG]\nRS=0\n[OTHER]\n";
            // The loop stops once the text is larger than MaxStoreSize, so the file is at least
            // one byte over the limit.
            while (text.size() <= TCustomRegistry::MaxStoreSize)
                text += "SOMEKEY" + QByteArray::number(text.size()) + "=some value\n";
            large.write(text);
        }
        QVERIFY(!reg.Open());
        QCOMPARE(reg.ReadString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("d")),
                 QStringLiteral("d"));
        // With no usable store, this setting reads as set, just as it would with no file at all.
        QVERIFY(readFlag(reg, setting(SettingFirstRun)));
        const QFileInfo before(file);
        const int writes = TCustomRegistry::writeCount();
        reg.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("1"));
        // The write is skipped entirely: writeCount is unchanged, and the pipe, folder or large
        // file keeps its kind and size.
        QCOMPARE(TCustomRegistry::writeCount(), writes);
        const QFileInfo after(file);
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), before.size());
    }

    void trailingBackslashAddressesSameKeys() {
        TReg a;
        a.Path = SetupKeyPath + QStringLiteral("\\");
        a.WriteString(QStringLiteral("PRG"), QStringLiteral("PROGRAMVERSION"),
                      QStringLiteral("1.005.10"));
        TReg b;
        b.Path = SetupKeyPath;
        QCOMPARE(b.ReadString(QStringLiteral("PRG"), QStringLiteral("PROGRAMVERSION"), QString()),
                 QStringLiteral("1.005.10"));
    }

    void flagTexts_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("result");
        // Whole numbers decide the value: 1 and 2 read true, while 0 and -1 read false, whatever
        // the default.
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("2") << "2" << false << true;
        QTest::newRow("-1") << "-1" << true << false;
        QTest::newRow("0") << "0" << true << false;
        // Text that is not a whole number, such as "yes" or an empty value, gives back the
        // default. "1.5" with default false reads false.
        QTest::newRow("yes, default true") << "yes" << true << true;
        QTest::newRow("yes, default false") << "yes" << false << false;
        QTest::newRow("empty, default true") << "" << true << true;
        QTest::newRow("empty, default false") << "" << false << false;
        QTest::newRow("1.5") << "1.5" << false << false;
    }
    void flagTexts() {
        QFETCH(QString, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, result);
        TReg reg;
        reg.Path = SetupKeyPath;
        reg.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("L1"), stored);
        QCOMPARE(reg.ReadBool(QStringLiteral("PROGRAM"), QStringLiteral("L1"), defaultValue),
                 result);
    }

    void readsNeverCreate() {
        TReg reg;
        reg.Path = SetupKeyPath;
        QCOMPARE(reg.ReadString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("d")),
                 QStringLiteral("d"));
        QVERIFY(reg.ReadBool(QStringLiteral("PRG"), QStringLiteral("RS"), true));
        // Reading a missing store returns the defaults and creates neither the file nor the QVN
        // folder.
        QVERIFY(!QFileInfo::exists(reg.storeFileName()));
        QVERIFY(!QFileInfo::exists(env->configFolder() + QStringLiteral("/QVN")));
        QVERIFY(!reg.Open());
        // Close is called after Open has failed.
        reg.Close();

        reg.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("0"));
        const QByteArray before = readAll(reg.storeFileName());
        QCOMPARE(
            reg.ReadString(QStringLiteral("EFF"), QStringLiteral("VFDE100"), QStringLiteral("x")),
            QStringLiteral("x"));
        // Once the file exists, reading a key it lacks returns the default and leaves the file's
        // bytes unchanged.
        QCOMPARE(readAll(reg.storeFileName()), before);
    }

    void otherInstanceSeesWrites() {
        TReg a;
        a.Path = SetupKeyPath;
        TReg b;
        b.Path = SetupKeyPath;
        // a reads first while no file exists, so it gets its default of true. It must still see
        // b's later write of false.
        QVERIFY(a.ReadBool(QStringLiteral("PRG"), QStringLiteral("RS"), true));
        b.WriteBool(QStringLiteral("PRG"), QStringLiteral("RS"), false);
        QVERIFY(!a.ReadBool(QStringLiteral("PRG"), QStringLiteral("RS"), true));
    }

    void handEditedTextWithCommasStaysOneText() {
        TReg reg;
        reg.Path = SetupKeyPath;
        QDir().mkpath(QFileInfo(reg.storeFileName()).absolutePath());
        QFile file(reg.storeFileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[USER]\nCOMPANY=Smith, Jones and Co\n");
        file.close();
        // A hand-written value with commas comes back as one text, commas included.
        QCOMPARE(reg.ReadString(QStringLiteral("USER"), QStringLiteral("COMPANY"), QString()),
                 QStringLiteral("Smith, Jones and Co"));
    }

    void unwritableStoreIsSilent() {
        TReg reg;
        reg.Path = SetupKeyPath;
        // A file where the folder should be: the write is skipped without a word.
        QFile blocker(env->configFolder() + QStringLiteral("/QVN"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        reg.WriteString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("1"));
        // The write changed nothing, so the read still gives the default.
        QCOMPARE(reg.ReadString(QStringLiteral("PRG"), QStringLiteral("RS"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    // A write of what the store already holds leaves the file as it is: no write, the same
    // file (inode) with the same time. A changed value is written, with the others given along
    // in the same single write.
    void unchangedValuesAreNotWritten() {
        TReg reg;
        reg.Path = SetupKeyPath;
        const QList<TCustomRegistry::Value> values{
            {QStringLiteral("PRG"), QStringLiteral("PROGRAMPATH"), QStringLiteral("/opt/e")},
            {QStringLiteral("PRG"), QStringLiteral("PROGRAMVERSION"), QStringLiteral("1.5")},
            {QStringLiteral("PROGRAM"), QStringLiteral("L6"), QStringLiteral("0")}};
        int writes = TCustomRegistry::writeCount();
        reg.WriteValues(values);
        // Three values in two sections cost a single write.
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(reg.storeFileName()).constData(), &before), 0);

        writes = TCustomRegistry::writeCount();
        reg.WriteValues(values);
        reg.WriteStrings(QStringLiteral("PRG"),
                         {{QStringLiteral("PROGRAMVERSION"), QStringLiteral("1.5")}});
        reg.WriteBool(QStringLiteral("PROGRAM"), QStringLiteral("L6"), false);
        // Writing the same values again, whether by WriteValues, WriteStrings or WriteBool (false
        // is the stored "0"), causes no write.
        QCOMPARE(TCustomRegistry::writeCount(), writes);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(reg.storeFileName()).constData(), &after), 0);
        // The inode and modification time are the same, so the file was neither replaced nor
        // touched.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

        auto changed = values;
        changed[1].text = QStringLiteral("1.6");
        reg.WriteValues(changed);
        // Changing one value costs one write, and the unchanged values stay in the file.
        QCOMPARE(TCustomRegistry::writeCount(), writes + 1);
        QCOMPARE(reg.ReadString(QStringLiteral("PRG"), QStringLiteral("PROGRAMVERSION"), {}),
                 QStringLiteral("1.6"));
        QCOMPARE(reg.ReadString(QStringLiteral("PRG"), QStringLiteral("PROGRAMPATH"), {}),
                 QStringLiteral("/opt/e"));
        // A value that is missing is written even when it is empty: the store then holds it.
        reg.WriteString(QStringLiteral("USER"), QStringLiteral("PREP"), QString());
        // USER/PREP was missing, so even an empty value costs a write, and the file then holds
        // "PREP=" with nothing after it.
        QCOMPARE(TCustomRegistry::writeCount(), writes + 2);
        QVERIFY(readAll(reg.storeFileName()).contains("[USER]\nPREP="));
    }

    // Any number of reads through any number of instances read the file once; a file changed
    // by someone else is read again at the next read.
    void storeFileIsReadOnceUntilItChanges() {
        TReg writer;
        writer.Path = SetupKeyPath;
        QDir().mkpath(QFileInfo(writer.storeFileName()).absolutePath());
        QFile file(writer.storeFileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[PRG]\nRS=0\n[FHIS]\nH1=/a.KSF\nH2=/b.KSF\n");
        file.close();
        const int reads = TCustomRegistry::fileReadCount();
        for (int i = 0; i < 20; ++i) {
            TReg reg;
            reg.Path = SetupKeyPath;
            // Twenty fresh instances, each opening and reading three keys, including one that is
            // missing.
            QVERIFY(reg.Open());
            QCOMPARE(reg.ReadString(QStringLiteral("FHIS"), QStringLiteral("H2"), {}),
                     QStringLiteral("/b.KSF"));
            QVERIFY(!reg.ReadBool(QStringLiteral("PRG"), QStringLiteral("RS"), true));
            QCOMPARE(reg.ReadString(QStringLiteral("FHIS"), QStringLiteral("H4"),
                                    QStringLiteral("none")),
                     QStringLiteral("none"));
        }
        // All those reads together read the file only once.
        QCOMPARE(TCustomRegistry::fileReadCount(), reads + 1);

        // Replaced as an editor would, by another file of another size.
        QFile replacement(writer.storeFileName() + QStringLiteral(".new"));
        QVERIFY(replacement.open(QIODevice::WriteOnly));
        replacement.write("[PRG]\nRS=1\n[FHIS]\nH2=/c/d.KSF\n");
        replacement.close();
        QVERIFY(QFile::remove(writer.storeFileName()));
        // The replacement is another file, of another size, renamed into place.
        QVERIFY(replacement.rename(writer.storeFileName()));
        QCOMPARE(writer.ReadString(QStringLiteral("FHIS"), QStringLiteral("H2"), {}),
                 QStringLiteral("/c/d.KSF"));
        QVERIFY(writer.ReadBool(QStringLiteral("PRG"), QStringLiteral("RS"), false));
        // H1 was only in the old file, so it now reads as the empty default. The cache was
        // dropped, not merged.
        QCOMPARE(writer.ReadString(QStringLiteral("FHIS"), QStringLiteral("H1"), {}), QString());
        // The three reads after the replacement read the file once more between them.
        QCOMPARE(TCustomRegistry::fileReadCount(), reads + 2);
        // Removed: nothing to read, every value its default.
        QVERIFY(QFile::remove(writer.storeFileName()));
        QCOMPARE(
            writer.ReadString(QStringLiteral("FHIS"), QStringLiteral("H2"), QStringLiteral("d")),
            QStringLiteral("d"));
        // Once the file is removed, reads return their defaults and Open fails.
        QVERIFY(!writer.Open());
    }

private:
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
