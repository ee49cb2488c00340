#include "core/AtomicFile.h"

#include "core/SharedState.h"
#include "platform/Desktop.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxLinks = 40; // as the system allows before it says ELOOP

// The file a name finally stands for: links are followed (relative ones from the folder of
// the link) until something that is not a link, or nothing, is found.
int resolveLinks(const QByteArray& name, QByteArray* resolved) {
    QByteArray path = name;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *resolved = path;
            return 0;
        }
        if (hops == MaxLinks)
            return ELOOP;
        char buffer[PATH_MAX];
        const ssize_t size = ::readlink(path.constData(), buffer, sizeof buffer);
        if (size < 0)
            return errno;
        if (size == sizeof buffer)
            return ENAMETOOLONG;
        QByteArray target(buffer, size);
        if (!target.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            target.prepend(slash < 0 ? QByteArray() : path.left(slash + 1));
        }
        path = target;
    }
}

// Writes the whole content from the file's current offset.
int writeAll(int fd, const QByteArray& content) {
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

int writeAndSync(int fd, const QByteArray& content) {
    if (const int error = writeAll(fd, content))
        return error;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// Makes room for `size` bytes from the start of the open file before any old byte is touched:
// on a full disk, over a quota or a file size limit this fails and the file is as it was.
int reserve(int fd, off_t size) {
    if (size == 0)
        return 0;
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return errno;
    int error = 0;
    do
        error = ::posix_fallocate(fd, 0, size);
    while (error == EINTR);
    // A reservation that got part of the way may have made the file longer: it is cut back
    // (the old bytes are untouched either way).
    struct stat after {};
    if (error != 0 && ::fstat(fd, &after) == 0 && after.st_size != before.st_size) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, before.st_size);
    }
    return error;
}

// The fallback when no temporary file can be made beside the target: the target itself is
// rewritten, as it is known to be a writable regular file. The old bytes are only overwritten
// once the room for all new ones is reserved, and the file is cut to its new length last, so
// a write that fails on a full disk leaves the old file as it was.
int writeInPlace(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    const auto size = static_cast<off_t>(content.size());
    int error = reserve(fd, size);
    if (error == 0)
        error = writeAll(fd, content);
    if (error == 0 && ::ftruncate(fd, size) != 0)
        error = errno;
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        return errno;
    return error;
}

// A fresh file beside the target that only this call uses. It is made with the permissions of
// a new file (0666 less the umask, which the system applies itself): the umask is never read
// by setting it, which would change it for a moment for every thread of the program, so that
// a file another thread makes in that moment would be open to everyone.
int createTemporary(const QByteArray& folder, QByteArray* name, int* fd) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = folder + QByteArray(".enervane-save-");
        for (int i = 0; i < 8; ++i)
            candidate +=
                Letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof Letters) - 1)];
        *fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (*fd >= 0) {
            *name = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace

int writeFileAtomically(const QString& fileName, const QByteArray& content) {
    if (fileName.isEmpty())
        return ENOENT;
    QByteArray target;
    if (const int error = resolveLinks(QFile::encodeName(fileName), &target))
        return error;

    // The new file gets the permissions of the one it replaces, or those of a new file.
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode))
            return NotRegularFileError;
        // A file nobody may write stays as it is, whoever runs the program.
        if ((existing.st_mode & 0222) == 0)
            return EACCES;
        if (::access(target.constData(), W_OK) != 0)
            return errno;
    }

    const qsizetype slash = target.lastIndexOf('/');
    QByteArray temporary;
    int fd = -1;
    if (const int error =
            createTemporary(slash < 0 ? QByteArray() : target.left(slash + 1), &temporary, &fd)) {
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(target, content);
        return error;
    }
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    int error = writeAndSync(fd, content);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

QString fileWriteErrorText(const QString& fileName, int error) {
    if (error == NotRegularFileError)
        return QStringLiteral("\"%1\" is not a regular file (it is a folder, a device, a pipe or "
                              "a socket); nothing was written to it.")
            .arg(fileName);
    return ioErrorText(error);
}

bool showFileWriteError(const QString& fileName, int error) {
    if (error != NotRegularFileError)
        return ShowIoError(error);
    platform::desktop().message(platform::Icon::Warning, fileWriteErrorText(fileName, error),
                                platform::Buttons::Ok);
    return true;
}

bool writeFileTellingError(const QString& fileName, const QByteArray& content, QString* error) {
    const int code = writeFileAtomically(fileName, content);
    if (code && error)
        *error = fileWriteErrorText(fileName, code);
    return code == 0;
}
