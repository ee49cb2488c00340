/*
 * Checks for a newer program version without blocking. It downloads a small INI information file,
 * parses its [Update] section and compares its Version with VersionNumber. checkForUpdate starts
 * one request at a time. readyRead, metaDataChanged and the deadline timer can end the request
 * early by aborting it, and all roads lead to replyFinished. That function sorts the result into
 * an Outcome, releases the reply and hands the outcome to report. report shows messages only for a
 * user check that allows them, then emits finished. The flags timedOut and tooLarge carry the
 * reason for an abort from the handler that aborts to replyFinished.
 */
#include "update/UpdateChecker.h"

#include "core/SharedState.h"
#include "platform/Desktop.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

// An information file is a few lines; anything much larger is not one.
constexpr qint64 MaxInfoFileSize = qint64{64} * 1024;
// Longer text fails isVersionNumber before it is split.
constexpr int MaxVersionLength = 64;

// Keeps at least the last character: "007" becomes "7" and "000" becomes "0". An empty string
// stays empty because the loop bound is -1.
QString withoutLeadingZeros(const QString& digits) {
    int first = 0;
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// Compares two runs of digits as whole numbers of any length.
int compareNumbers(const QString& left, const QString& right) {
    // After stripping, a longer run is the larger number, so "10" beats "9" on length alone. Equal
    // lengths of digits compare correctly as text.
    const QString a = withoutLeadingZeros(left);
    const QString b = withoutLeadingZeros(right);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// StrictMode rejects malformed text. A host is required, and the scheme is matched without regard
// to case, so "HTTPS" passes.
bool isDownloadAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

QString trimmedServer(QString address) {
    address = address.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

} // namespace

// Rejects empty parts from "1..2", ".5" or "5.", and any character outside ASCII 0 to 9.
bool isVersionNumber(const QString& text) {
    if (text.isEmpty() || text.size() > MaxVersionLength)
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    return true;
}

int compareVersions(const QString& left, const QString& right) {
    // An unreadable number counts as 0, so that it never looks newer than a real one.
    const QStringList a = isVersionNumber(left) ? left.split(QLatin1Char('.')) : QStringList{};
    const QStringList b = isVersionNumber(right) ? right.split(QLatin1Char('.')) : QStringList{};
    // Missing parts count as "0", so "1.5" against "1.005.0" runs three rounds, and the third
    // compares "0" with "0", giving 0.
    const qsizetype parts = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < parts; ++i) {
        const QString x = i < a.size() ? a.at(i) : QStringLiteral("0");
        const QString y = i < b.size() ? b.at(i) : QStringLiteral("0");
        const int order = compareNumbers(x, y);
        // Normalized to -1 or 1 because QString::compare may return any magnitude.
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

UpdateInfo parseUpdateInfo(const QByteArray& text) {
    // Larger input is refused before decoding.
    if (text.size() > MaxInfoFileSize)
        return {};
    QString whole = QString::fromUtf8(text);
    // A UTF-8 byte order mark would otherwise stay glued to the first line.
    if (whole.startsWith(QChar(0xFEFF)))
        whole.remove(0, 1);

    bool inUpdate = false;
    bool haveVersion = false;
    bool haveUrl = false;
    UpdateInfo info;
    const QStringList lines = whole.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // trimmed also removes the '\r' of CRLF line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A malformed section header invalidates the whole file.
            if (!line.endsWith(QLatin1Char(']')))
                return {};
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A later [Update] section switches reading on again, and other sections switch it
            // off.
            inUpdate = name.compare(QLatin1String("Update"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inUpdate)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without '=' or with an empty key (equals == 0) invalidates the file. Unknown keys
        // are ignored.
        if (equals <= 0)
            return {};
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // The first of two equal keys counts.
        if (!haveVersion && key.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            info.version = value;
            haveVersion = true;
        } else if (!haveUrl && key.compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0) {
            info.url = value;
            haveUrl = true;
        }
    }
    info.valid =
        haveVersion && haveUrl && isVersionNumber(info.version) && isDownloadAddress(info.url);
    // Returns a default UpdateInfo, so an invalid result also has empty version and url.
    if (!info.valid)
        return {};
    return info;
}

QString updateServer() {
    // An environment variable that is unset, blank or only slashes falls back to
    // DefaultUpdateServer.
    const QString configured = trimmedServer(qEnvironmentVariable("ENERVANE_UPDATE_URL"));
    return configured.isEmpty() ? DefaultUpdateServer : configured;
}

UpdateChecker::UpdateChecker(QObject* parent)
    : QObject(parent), network(new QNetworkAccessManager(this)), server(updateServer()) {
    deadline.setSingleShot(true);
    // On timeout the reply is aborted, which ends it through finished. timedOut tells
    // replyFinished to classify the result as a failure.
    connect(&deadline, &QTimer::timeout, this, [this] {
        if (!reply)
            return;
        timedOut = true;
        reply->abort();
    });
}

UpdateChecker::~UpdateChecker() {
    // Disconnecting first keeps the abort's finished signal from reaching replyFinished on an
    // object being destroyed.
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
}

QString UpdateChecker::informationFileUrl() const {
    return trimmedServer(server) + UpdateInfoPath;
}

bool UpdateChecker::checkForUpdate(bool onlyCheck) {
    // Only one request at a time. The flags and info below belong to the new check.
    if (reply)
        return false;
    checkOnly = onlyCheck;
    timedOut = false;
    tooLarge = false;
    info = {};

    QNetworkRequest request{QUrl(informationFileUrl())};
    // AlwaysNetwork bypasses the cache. NoLessSafeRedirectPolicy follows at most five redirects
    // and none from https to http.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Enervane/") + VersionNumber);
    // The file comes as it is: a compressed answer is not unpacked (it could unpack to far
    // more than any information file), it just fails to read as one.
    request.setRawHeader("Accept-Encoding", "identity");
    body.clear();
    reply = network->get(request);
    // Qt reads no further ahead than this; whatever the server sends, no more than the limit
    // is ever held.
    reply->setReadBufferSize(MaxInfoFileSize + 1);
    // A Content-Length above the limit ends the request before any of the body arrives.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        bool known = false;
        const qint64 announced =
            reply ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known) : 0;
        if (known && announced > MaxInfoFileSize)
            giveUpTooLarge();
    });
    connect(reply, &QNetworkReply::readyRead, this, &UpdateChecker::readBody);
    connect(reply, &QNetworkReply::finished, this, &UpdateChecker::replyFinished);
    // The single-shot timer covers the whole request, from here to finished.
    deadline.start(timeoutMs);
    return true;
}

void UpdateChecker::readBody() {
    if (!reply || tooLarge)
        return;
    // Reads at most one byte past the limit. With 65530 bytes held, it asks for 65537 - 65530 = 7,
    // and reaching 65537 means too large.
    body += reply->read(MaxInfoFileSize + 1 - body.size());
    if (body.size() > MaxInfoFileSize)
        giveUpTooLarge();
}

void UpdateChecker::giveUpTooLarge() {
    // Runs once per request. The abort then reaches replyFinished, which reports NoUpdate.
    if (!reply || tooLarge)
        return;
    tooLarge = true;
    body.clear();
    reply->abort();
}

UpdateChecker::Outcome UpdateChecker::classifyFailure() const {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP error status such as 404 means the server answered without the file.
    if (status.isValid() && status.toInt() >= 400)
        return Outcome::NoInformationFile;
    // A status followed by an error, or a dropped connection, is ConnectionLost. A timeout before
    // any status falls through to HostUnreachable.
    if (status.isValid() || reply->error() == QNetworkReply::RemoteHostClosedError ||
        reply->error() == QNetworkReply::TemporaryNetworkFailureError)
        return Outcome::ConnectionLost;
    // Refused, unknown host, no answer at all within the time allowed.
    return Outcome::HostUnreachable;
}

void UpdateChecker::replyFinished() {
    // Stopped first, so the timer cannot fire once the reply is being released.
    deadline.stop();
    if (!reply)
        return;
    Outcome result = Outcome::NoUpdate;
    if (tooLarge) {
        result = Outcome::NoUpdate;
    } else if (timedOut || reply->error() != QNetworkReply::NoError) {
        result = classifyFailure();
    } else {
        // Drains bytes that arrived after the last readyRead. This can still set tooLarge.
        readBody();
        info = tooLarge ? UpdateInfo{} : parseUpdateInfo(body);
        // Only a strictly newer version counts. An equal or older one, or an unreadable file,
        // stays NoUpdate.
        if (info.valid && compareVersions(info.version, VersionNumber) > 0)
            result = Outcome::UpdateAvailable;
    }
    QNetworkReply* done = reply;
    // Cleared before report, so isRunning is false and a handler of finished can start a new
    // check. deleteLater is used because this runs inside the reply's own signal.
    reply = nullptr;
    body.clear();
    done->deleteLater();
    report(result);
}

void UpdateChecker::report(Outcome result) {
    using platform::Answer;
    using platform::Buttons;
    using platform::Icon;
    // A check-only run, or one with messages disallowed, only emits finished.
    if (!checkOnly && ShowMessages) {
        platform::Desktop& desk = platform::desktop();
        switch (result) {
        case Outcome::UpdateAvailable:
            // The browser opens only on Yes, and the warning follows only when opening fails.
            if (desk.message(Icon::Question,
                             QStringLiteral("A new version of %1 is available.\r\r"
                                            "Installed version: %2\rNew version: %3\r\r"
                                            "Do you want to download it now?")
                                 .arg(Shared.ProductTitle, VersionNumber, info.version),
                             Buttons::YesNo) == Answer::Yes &&
                !desk.shellOpen(info.url, QStringLiteral("OPEN"))) {
                desk.message(Icon::Warning,
                             QStringLiteral("The download page could not be opened. Please "
                                            "visit %1 with your web browser.")
                                 .arg(info.url),
                             Buttons::Ok);
            }
            break;
        case Outcome::NoUpdate:
            desk.message(Icon::Information,
                         QStringLiteral("There is no update available. You are using the "
                                        "latest version of %1 (Version %2).")
                             .arg(Shared.ProductTitle, VersionNumber),
                         Buttons::Ok);
            break;
        case Outcome::HostUnreachable:
            desk.message(Icon::Warning,
                         QStringLiteral("The update server could not be reached or did not "
                                        "answer. Please check your Internet connection and "
                                        "try again later."),
                         Buttons::Ok);
            break;
        case Outcome::ConnectionLost:
            desk.message(Icon::Warning,
                         QStringLiteral("The connection to the update server was lost. "
                                        "Please try again later."),
                         Buttons::Ok);
            break;
        case Outcome::NoInformationFile:
            desk.message(Icon::Warning,
                         QStringLiteral("The update server holds no update information for "
                                        "this program. Please try again later."),
                         Buttons::Ok);
            break;
        }
    }
    emit finished(result);
}

bool UpdateChecker::isRunning() const {
    // The QPointer also reads as null if the reply was deleted elsewhere.
    return !reply.isNull();
}
