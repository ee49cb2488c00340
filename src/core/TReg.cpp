/*
 * Reads and writes named text values for TCustomRegistry: on Windows through native QSettings on
 * the chosen hive, elsewhere through one INI file per key path whose parsed values are cached in a
 * process-wide hash guarded by a mutex. Every read goes through stored. On non-Windows, stored
 * takes the lock and asks currentStoreFile for the cached values, which rereads the file only when
 * its identity, size or times differ. Writes go through WriteValues, which compares each value
 * with stored and opens a fresh QSettings only when something differs.
 */
#include "core/TReg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Splits a backslash key path into its names and drops empty ones, so "\A\\B\" gives A and B.
QStringList pathParts(const QString& path) {
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << part;
    return parts;
}

// For the user root, the base folder is $XDG_CONFIG_HOME, or ~/.config when that is unset or
// empty. For the machine root it is the first entry of the colon-separated $XDG_CONFIG_DIRS
// ("/x:/y" gives "/x"), or /etc/xdg when that entry is empty.
QString configRoot(TRoot root) {
    if (root == TRoot::rHKEY_CURRENT_USER) {
        QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (home.isEmpty())
            home = QDir::homePath() + QStringLiteral("/.config");
        return home;
    }
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QString first = dirs.section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("/etc/xdg") : first;
}

QString valueText(const QVariant& value) {
    // A hand-edited value with commas comes back as a list; it is still one text.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// storeWrites grows once per WriteValues that reaches sync, and storeFileReads once per fresh
// parse in currentStoreFile.
int storeWrites = 0;
int storeFileReads = 0;

#ifndef Q_OS_WIN
// What the store's file held when it was last read, and how it looked on disk then.
struct StoreFile {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    QHash<QString, QString> values; // by "SECTION/NAME"
};

// The files read by this process, by file name; any thread may read the store.
QHash<QString, StoreFile>& storeFiles() {
    static QHash<QString, StoreFile> files;
    return files;
}
QMutex storeFilesLock;

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

QString valueKey(const QString& group, const QString& name) {
    return group + QLatin1Char('/') + name;
}

// The values of the store's file as it is now: read afresh only when it is no longer the
// file read last time. Null when there is no store to read. Under storeFilesLock.
const StoreFile* currentStoreFile(const QString& fileName) {
    struct stat info {};
    // A failed stat, a non-regular file or one over MaxStoreSize drops any cached values. A store
    // that turns into a pipe or grows too large then reads as absent, not as its old contents.
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > TCustomRegistry::MaxStoreSize) {
        storeFiles().remove(fileName);
        return nullptr;
    }
    auto known = storeFiles().find(fileName);
    // All five must match. Because ctime is included, a file rewritten and then given back its old
    // size and modification time still reads afresh.
    const bool same = known != storeFiles().end() && known->device == info.st_dev &&
                      known->inode == info.st_ino && known->size == info.st_size &&
                      sameTime(known->modified, info.st_mtim) &&
                      sameTime(known->changed, info.st_ctim);
    if (same)
        return &*known;
    StoreFile read;
    read.device = info.st_dev;
    read.inode = info.st_ino;
    read.size = info.st_size;
    read.modified = info.st_mtim;
    read.changed = info.st_ctim;
    // A file QSettings cannot parse still becomes a cached entry with no values. It reads as an
    // empty store and is not parsed again until it changes.
    QSettings store(fileName, QSettings::IniFormat);
    if (store.status() == QSettings::NoError) {
        for (const QString& key : store.allKeys())
            read.values.insert(key, valueText(store.value(key)));
    }
    ++storeFileReads;
    // The pointer refers into the shared hash, whose entries may move when another file is
    // inserted or removed. Callers therefore use it only while still holding storeFilesLock.
    return &*storeFiles().insert(fileName, read);
}
#endif

} // namespace

TCustomRegistry::TCustomRegistry(QObject* owner) : QObject(owner) {}

TCustomRegistry::~TCustomRegistry() = default;

QString TCustomRegistry::storeFileName() const {
#ifdef Q_OS_WIN
    return QString();
#else
    // Example: Path "Software\A\B" gives <root>/A/B.ini, because a leading SOFTWARE is dropped in
    // any case. A Path that is empty or only "SOFTWARE" gives <root>/settings.ini.
    QStringList parts = pathParts(Path);
    if (!parts.isEmpty() &&
        parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.isEmpty())
        parts << QStringLiteral("settings");
    return configRoot(root) + QLatin1Char('/') + parts.join(QLatin1Char('/')) +
           QStringLiteral(".ini");
#endif
}

QString TCustomRegistry::groupName(const QString& section) const {
#ifdef Q_OS_WIN
    // On Windows the hive is the QSettings root, so the key path becomes part of the group: Path
    // "A\B" and section "S" give the group A\B\S.
    return pathParts(Path).join(QLatin1Char('\\')) + QLatin1Char('\\') + section;
#else
    return section;
#endif
}

std::unique_ptr<QSettings> TCustomRegistry::settings() const {
#ifdef Q_OS_WIN
    const QString hive = root == TRoot::rHKEY_CURRENT_USER ? QStringLiteral("HKEY_CURRENT_USER")
                                                           : QStringLiteral("HKEY_LOCAL_MACHINE");
    return std::make_unique<QSettings>(hive, QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(storeFileName(), QSettings::IniFormat);
#endif
}

bool TCustomRegistry::Open() {
    const QString key = Section.isEmpty() ? QString() : Section;
    // opened is reset on every failed check, so a failed reopen never leaves an earlier success
    // standing.
    if (!readable()) {
        opened = false;
        return false;
    }
#ifdef Q_OS_WIN
    auto store = settings();
    opened = store->status() == QSettings::NoError &&
             (key.isEmpty() ? QFileInfo::exists(storeFileName())
                            : store->childGroups().contains(groupName(key)));
#else
    const QMutexLocker lock(&storeFilesLock);
    const StoreFile* file = currentStoreFile(storeFileName());
    opened = file != nullptr;
    // With no Section, any store file opens, even one with no values. With a Section, Open
    // succeeds only when some cached key starts with "Section/", that is, when the section holds
    // at least one value.
    if (opened && !key.isEmpty()) {
        const QString prefix = groupName(key) + QLatin1Char('/');
        opened = std::any_of(file->values.keyBegin(), file->values.keyEnd(),
                             [&prefix](const QString& name) { return name.startsWith(prefix); });
    }
#endif
    return opened;
}

void TCustomRegistry::Close() {
    opened = false;
}

bool TCustomRegistry::ReadBool(const QString& section, const QString& name,
                               bool defaultValue) const {
    // ReadString returns this fallback only when nothing is stored or the stored text equals it,
    // so the default applies without a second lookup.
    const QString fallback = QStringLiteral("\x01");
    const QString text = ReadString(section, name, fallback);
    if (text == fallback)
        return defaultValue;
    bool ok = false;
    // Only whole numbers count: " 2 " gives true, "0" and "-1" give false, and "yes" or "1.5" give
    // the default.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return defaultValue;
    return number > 0;
}

bool TCustomRegistry::readable() const {
#ifdef Q_OS_WIN
    return true;
#else
    // Reading never creates anything: without the file there is nothing to read. A pipe or
    // a device would block or feed the reader for ever.
    struct stat info {};
    return ::stat(QFile::encodeName(storeFileName()).constData(), &info) == 0 &&
           S_ISREG(info.st_mode) && info.st_size <= MaxStoreSize;
#endif
}

bool TCustomRegistry::writable() const {
#ifdef Q_OS_WIN
    return true;
#else
    struct stat info {};
    // A stat that fails because nothing is there (ENOENT) allows a write that creates the file;
    // any other failure forbids it. A path that exists must pass the same checks as for reading.
    if (::stat(QFile::encodeName(storeFileName()).constData(), &info) != 0)
        return errno == ENOENT;
    return readable();
#endif
}

int TCustomRegistry::writeCount() {
    return storeWrites;
}

int TCustomRegistry::fileReadCount() {
    return storeFileReads;
}

bool TCustomRegistry::stored(const QString& section, const QString& name, QString* text) const {
#ifdef Q_OS_WIN
    auto store = settings();
    if (store->status() != QSettings::NoError)
        return false;
    store->beginGroup(groupName(section));
    if (!store->contains(name))
        return false;
    const QVariant value = store->value(name);
    if (!value.isValid())
        return false;
    *text = valueText(value);
    return true;
#else
    const QMutexLocker lock(&storeFilesLock);
    const StoreFile* file = currentStoreFile(storeFileName());
    if (!file)
        return false;
    // The lookup key has the "SECTION/NAME" form that QSettings::allKeys gave when the file was
    // parsed.
    const auto value = file->values.constFind(valueKey(groupName(section), name));
    if (value == file->values.constEnd())
        return false;
    *text = *value;
    return true;
#endif
}

QString TCustomRegistry::ReadString(const QString& section, const QString& name,
                                    const QString& defaultValue) const {
    QString text;
    return stored(section, name, &text) ? text : defaultValue;
}

void TCustomRegistry::WriteBool(const QString& section, const QString& name, bool value) const {
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomRegistry::WriteString(const QString& section, const QString& name,
                                  const QString& value) const {
    WriteStrings(section, {{name, value}});
}

void TCustomRegistry::WriteStrings(const QString& section,
                                   const QList<QPair<QString, QString>>& namesAndValues) const {
    QList<Value> values;
    values.reserve(namesAndValues.size());
    for (const auto& [name, text] : namesAndValues)
        values.append({section, name, text});
    WriteValues(values);
}

void TCustomRegistry::WriteValues(const QList<Value>& values) const {
    // Only what differs from the store is written; a store that holds every value already is
    // left alone (no write, no sync).
    QList<Value> changed;
    // Example: writing A=1 and B=2 to a store holding A=1 keeps only B. If the store also held
    // B=2, nothing is written and writeCount stays the same.
    for (const Value& value : values) {
        QString text;
        if (!stored(value.section, value.name, &text) || text != value.text)
            changed.append(value);
    }
    if (changed.isEmpty())
        return;
#ifndef Q_OS_WIN
    // The file's folders must exist before QSettings can create the file; if they cannot be made,
    // the write is dropped.
    if (!QDir().mkpath(QFileInfo(storeFileName()).absolutePath()))
        return;
#endif
    if (!writable())
        return;
    auto store = settings();
    if (store->status() != QSettings::NoError)
        return;
    for (const Value& value : changed) {
        store->beginGroup(groupName(value.section));
        store->setValue(value.name, value.text);
        store->endGroup();
    }
    // sync rewrites the file on disk, so the cached entry no longer matches its size or times, and
    // the next read parses the new contents.
    store->sync();
    ++storeWrites;
}
