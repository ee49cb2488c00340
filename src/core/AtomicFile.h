#pragma once

#include <QByteArray>
#include <QString>

// The one way the program writes a file: the bytes go to a temporary file beside the target,
// reach the disk, and only then take the target's place, so a failed write leaves the previous
// file as it was. A link is written through to the file it names. The new file keeps the
// permissions of the one it replaces (or those of a new file). Returns 0, or the error code
// (errno) of the step that failed; no temporary file is left behind.
int writeFileAtomically(const QString& fileName, const QByteArray& content);
