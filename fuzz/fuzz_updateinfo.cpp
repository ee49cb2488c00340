// Feeds arbitrary bytes to the update information reader, as if the server had sent them, and
// to the version comparison as two texts (split at the first NUL, or else in the middle). A
// valid result must carry a version number and a strict http or https address with a host;
// blank lines added up to the size limit change nothing, beyond it nothing is valid. The
// comparison must be a consistent order in which nothing unreadable is newer than a version.

#include "update/UpdateChecker.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qsizetype MaxInfoSize = 64 * 1024;

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool sameInfo(const UpdateInfo& a, const UpdateInfo& b) {
    return a.valid == b.valid && a.version == b.version && a.url == b.url;
}

void checkInfo(const QByteArray& bytes) {
    const UpdateInfo info = parseUpdateInfo(bytes);
    if (!info.valid)
        return;
    check(bytes.size() <= MaxInfoSize);
    check(isVersionNumber(info.version));
    const QUrl url(info.url, QUrl::StrictMode);
    check(url.isValid() && !url.host().isEmpty());
    const QString scheme = url.scheme().toLower();
    check(scheme == QLatin1String("http") || scheme == QLatin1String("https"));

    QByteArray padded = bytes + QByteArray(MaxInfoSize - bytes.size(), '\n');
    check(sameInfo(parseUpdateInfo(padded), info));
    padded.append('\n');
    check(!parseUpdateInfo(padded).valid);
}

void checkVersions(const QString& a, const QString& b) {
    static const QRegularExpression versionPattern(QStringLiteral("\\A[0-9]+(\\.[0-9]+)*\\z"));
    for (const QString* text : {&a, &b})
        check(isVersionNumber(*text) ==
              (text->size() <= 64 && versionPattern.match(*text).hasMatch()));

    const int order = compareVersions(a, b);
    check(order >= -1 && order <= 1);
    check(compareVersions(b, a) == -order);
    check(compareVersions(a, a) == 0);
    check(compareVersions(b, b) == 0);
    // Nothing unreadable is newer than a version number.
    if (isVersionNumber(a) && !isVersionNumber(b))
        check(order >= 0);
    // A trailing zero part changes nothing.
    if (isVersionNumber(a) && a.size() <= 62)
        check(compareVersions(a + QStringLiteral(".0"), b) == order);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkInfo(bytes);

    qsizetype split = bytes.indexOf('\0');
    const qsizetype skip = split >= 0 ? 1 : 0;
    if (split < 0)
        split = bytes.size() / 2;
    checkVersions(QString::fromLatin1(bytes.left(split)),
                  QString::fromLatin1(bytes.mid(split + skip)));
    return 0;
}
