#include "core/SharedState.h"

#include "core/ParameterTable.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString withoutTrailingBackslash(QString folder) {
    if (folder.endsWith(QLatin1Char('\\')) || (folder.size() > 1 && folder.endsWith('/')))
        folder.chop(1);
    return folder;
}
} // namespace

void InitSharedState() {
    Shared = SharedState{};
    Shared.ProgramFolder = withoutTrailingBackslash(platform::desktop().programFolder());
    Shared.TempFolder = withoutTrailingBackslash(privateTempFolder(ReadTempFolder()));
    ReadLocaleMarks();
    Shared.WizardReady = false;
    clearParameters();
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
    const QString preferred = base + QStringLiteral("/enervane-") + QString::number(getuid());
    const QByteArray path = QFile::encodeName(preferred);
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        // Only a real folder of ours counts; a link or someone else's folder is never used.
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == getuid()) {
            if ((info.st_mode & 0777) != 0700)
                ::chmod(path.constData(), 0700);
            return preferred;
        }
    }
    QByteArray pattern = QFile::encodeName(preferred + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return base;
}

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
