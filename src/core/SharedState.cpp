/*
 * Sets up the process-wide Shared variables and what they rest on: the program's data folder, a
 * per-user private folder for temporary files, and the locale's number marks. InitSharedState
 * resets Shared, then fills the folders, reads the locale marks and empties the parameter table,
 * in that order. Fresh fallback temporary folders are recorded in a function-local static whose
 * destructor removes them when the program ends.
 */
#include "core/SharedState.h"

#include "core/ParameterTable.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// Drops one trailing backslash, or one trailing slash when the text is longer than one character,
// so that "/" stays the root.
QString withoutTrailingBackslash(QString folder) {
    if (folder.endsWith(QLatin1Char('\\')) || (folder.size() > 1 && folder.endsWith('/')))
        folder.chop(1);
    return folder;
}
// The fresh folders made when the usual one could not be used; removed when the program ends.
struct FallbackTempFolders {
    QStringList folders;
    ~FallbackTempFolders() { removeFallbackTempFolders(); }
};
FallbackTempFolders& fallbackTempFolders() {
    static FallbackTempFolders made;
    return made;
}

} // namespace

void InitSharedState(TempFolderUse use) {
    // Resetting first gives every field, including those not set below, its initial value.
    Shared = SharedState{};
    Shared.ProgramFolder =
        programFilesFolder(withoutTrailingBackslash(platform::desktop().programFolder()));
    if (use == TempFolderUse::Private) {
        const QString systemTemp = ReadTempFolder();
        Shared.TempFolder = withoutTrailingBackslash(privateTempFolder(systemTemp));
        // The warning names the system's folder, or QDir::tempPath when the system gave none,
        // matching the base privateTempFolder used.
        if (Shared.TempFolder.isEmpty())
            platform::desktop().message(
                platform::Icon::Warning,
                QStringLiteral("No private folder for temporary files could be made in \"%1\"."
                               " Graphs cannot be put into reports until it can.")
                    .arg(systemTemp.isEmpty() ? QDir::tempPath() : systemTemp),
                platform::Buttons::Ok);
    }
    ReadLocaleMarks();
    Shared.WizardReady = false;
    clearParameters();
}

QString programFilesFolder(const QString& programDir) {
    // The data folder as installed relative to the programs' folder (see the install rules).
    QString installed =
        QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(ENERVANE_DATA_FROM_BIN));
    // The installed folder is used only when it exists. An empty programDir is returned as it is
    // rather than joined onto the relative data path.
    if (!programDir.isEmpty() && QFileInfo(installed).isDir())
        return installed;
    return programDir;
}

QString ioErrorText(int errorCode) {
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

bool ShowIoError(int errorCode) {
    if (errorCode == 0)
        return false;
    platform::desktop().message(platform::Icon::Warning, ioErrorText(errorCode),
                                platform::Buttons::Ok);
    return true;
}

QString ReadTempFolder() {
    return platform::desktop().systemTempFolder().left(255);
}

QString privateTempFolder(const QString& systemTemp) {
    const QString base = systemTemp.isEmpty() ? QDir::tempPath() : systemTemp;
    // The name ends in the user's numeric id, so each user gets a separate folder: uid 1000 gives
    // "<base>/enervane-1000".
    QString preferred = base + QStringLiteral("/enervane-") + QString::number(getuid());
    const QByteArray path = QFile::encodeName(preferred);
    // An existing folder is also accepted here, but only if it passes the checks below.
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        // Only a real folder of ours counts; a link or someone else's folder is never used,
        // nor one that others could write to (something may have been planted in it).
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == getuid() && (info.st_mode & 022) == 0) {
            // Group and other read or search bits are cleared so that only the owner can enter.
            if ((info.st_mode & 0777) != 0700)
                ::chmod(path.constData(), 0700);
            return preferred;
        }
    }
    // mkdtemp replaces the XXXXXX with unique characters and creates the folder with mode 0700.
    QByteArray pattern = QFile::encodeName(preferred + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return QString(); // never the shared folder itself
    QString fresh = QFile::decodeName(pattern);
    fallbackTempFolders().folders.append(fresh);
    return fresh;
}

void removeFallbackTempFolders() {
    // exchange empties the list before removing, so a later call, such as the destructor's after
    // an explicit one, finds nothing to remove.
    for (const QString& folder : std::exchange(fallbackTempFolders().folders, {}))
        QDir(folder).removeRecursively();
}

// Only the first character of each separator is used. If either separator is empty, or both are
// the same, the pair falls back to '.' and ','. "," with "." is kept as it is; "," with ","
// becomes '.' and ','.
void applyLocaleMarks(const QString& decimalSeparator, const QString& thousandsSeparator) {
    QChar decimal = decimalSeparator.isEmpty() ? QLatin1Char('.') : decimalSeparator.at(0);
    QChar thousands = thousandsSeparator.isEmpty() ? QLatin1Char(',') : thousandsSeparator.at(0);
    if (decimalSeparator.isEmpty() || thousandsSeparator.isEmpty()) {
        decimal = QLatin1Char('.');
        thousands = QLatin1Char(',');
    }
    if (decimal == thousands) {
        decimal = QLatin1Char('.');
        thousands = QLatin1Char(',');
    }
    Shared.DecimalMark = decimal;
    Shared.ThousandsMark = thousands;
}

void ReadLocaleMarks() {
    const QLocale locale = QLocale::system();
    applyLocaleMarks(locale.decimalPoint(), locale.groupSeparator());
}
