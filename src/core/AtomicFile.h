#pragma once

#include <QByteArray>
#include <QString>

// The one way the program writes a file (project files, pictures, exports, attachments).
//
// The bytes go to a temporary file beside the target, reach the disk, and only then take the
// target's place, so a failed write leaves the previous file as it was; the new file keeps the
// permissions of the one it replaces (or those of a new file). A link, or a chain of links, is
// written through to the file it finally names and stays a link. An existing target that is
// not a regular file (a folder, device, pipe or socket) is refused, and so is a read-only file.
// A writable file in a folder where no temporary file can be made is written in place: the room
// for all new bytes is reserved before the first old one is overwritten, and the file is cut to
// its new length last, so a full disk (or a quota, or a file size limit) refuses the write and
// leaves the old file as it was. No temporary file is left behind after a failure.
//
// Returns 0, or the error code (errno, or NotRegularFileError) of the step that failed.
int writeFileAtomically(const QString& fileName, const QByteArray& content);

// The error of an existing target that is not a regular file.
constexpr int NotRegularFileError = -1;

// What went wrong, naming the file where the system's text would not: "Permission denied",
// or "\"/dev/sda\" is not a regular file ...".
QString fileWriteErrorText(const QString& fileName, int error);
// Writes a file atomically; false on failure, with fileWriteErrorText in *error when given.
bool writeFileTellingError(const QString& fileName, const QByteArray& content,
                           QString* error = nullptr);
// Shows a failed write: the system's text through ShowIoError, or the text naming a target
// that is not a regular file (warning, OK). False for 0, else true.
bool showFileWriteError(const QString& fileName, int error);
