/*
 * Splits a log into lines, and a line into fields. LogLines::next looks for LF in the piece that
 * read() makes readable. When the whole line lies in that piece, it hands back a range inside the
 * piece; otherwise it gathers the line in held across pieces. Either range is valid only until the
 * next call. MemoryLines gives its bytes as one piece and FileLines reads pieces of PieceSize from
 * a regular file, while rewind lets the next pass start at the first line. The field functions
 * work on one such range: detectDelimiter on the header, headerFields for its names, findFields
 * for one or two fields of a row.
 */
#include "exchange/DutyLogLines.h"

#include "core/SharedState.h"
#include "exchange/DutyImport.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dutylog {

// ---------------------------------------------------------------------------------------------
// Lines

LogLines::Result LogLines::next(const char*& begin, const char*& end, int& error) {
    // A line handed out from held is given up once the next one is asked for.
    held.clear();
    bool tooLong = false;
    bool begun = false; // the line has a first byte, or ends at once
    for (;;) {
        if (position == length) {
            const qint64 got = read(error);
            if (got < 0)
                return Failed;
            position = 0;
            length = got;
            // A piece that ends right after an LF leaves begun false, so the next call gives End,
            // not an empty last line.
            if (got == 0) // the end: the last line may lack its line break
                return begun ? finish(begin, end, tooLong) : End;
        }
        const char* start = data + position;
        const char* stop = static_cast<const char*>(
            std::memchr(start, '\n', static_cast<std::size_t>(length - position)));
        const qint64 taken = stop ? stop - start : length - position;
        begun = true;
        position += taken + (stop ? 1 : 0);
        // No copy is made: the range points into the piece, which the next read overwrites.
        if (stop && held.empty() && !tooLong) { // the whole line lies in this piece
            begin = start;
            end = start + taken;
            return trimmed(begin, end);
        }
        // One byte more than DutyLogMaxLine is allowed for a CR, and trimmed checks the length
        // again once the CR is gone. Once over, held is emptied and the bytes up to the LF are not
        // kept, so memory stays bounded.
        if (!tooLong && held.size() + static_cast<std::size_t>(taken) > DutyLogMaxLine + 1) {
            tooLong = true; // the rest of it is passed over
            held.clear();
        }
        if (!tooLong)
            held.insert(held.end(), start, start + taken);
        if (stop)
            return finish(begin, end, tooLong);
    }
}

LogLines::Result LogLines::trimmed(const char*& begin, const char*& end) {
    // Only a CR just before the LF is dropped; a CR elsewhere stays in the line.
    if (end > begin && end[-1] == '\r')
        --end;
    return end - begin > DutyLogMaxLine ? TooLong : Line;
}

LogLines::Result LogLines::finish(const char*& begin, const char*& end, bool tooLong) {
    if (tooLong)
        return TooLong;
    begin = held.data();
    end = held.data() + held.size();
    return trimmed(begin, end);
}

bool MemoryLines::rewind(int&) {
    restart();
    // With given false, read hands out the whole byte array again as one piece.
    given = false;
    return true;
}

qint64 MemoryLines::read(int&) {
    if (given)
        return 0;
    given = true;
    // The piece is the QByteArray's own storage.
    data = bytes.constData();
    return bytes.size();
}

FileLines::FileLines() : buffer(std::make_unique<char[]>(PieceSize)) {
    // data always points at this one buffer, so each read replaces the piece before it.
    data = buffer.get();
}

FileLines::~FileLines() {
    if (fd >= 0)
        ::close(fd);
}

QString logErrorText(int error) {
    // Every other code is an errno value, passed on to ioErrorText.
    if (error == NotRegularLogError)
        return QStringLiteral("The log is not a regular file (it is a device, a pipe or a "
                              "socket); only a file can be read as a log.");
    return ioErrorText(error);
}

bool FileLines::open(const QString& fileName, int& error) {
    const QByteArray path = QFile::encodeName(fileName);
    // O_NONBLOCK keeps open from waiting on a named pipe with no writer. An empty path gives
    // ENOENT without a system call.
    fd = path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path.isEmpty() ? ENOENT : errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A directory keeps its own errno so that its message can name it.
        error = S_ISDIR(info.st_mode) ? EISDIR : NotRegularLogError;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool FileLines::rewind(int& error) {
    restart();
    // restart drops the piece in hand; the file offset must go back too, so that read starts at
    // byte 0.
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        error = errno;
        return false;
    }
    return true;
}

qint64 FileLines::read(int& error) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer.get(), static_cast<std::size_t>(PieceSize));
        // 0 is the end of the file. A read cut short by a signal (EINTR) is tried again rather
        // than failing the pass.
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Fields

bool blankLine(const char* begin, const char* end) {
    // An empty range counts as blank.
    return std::all_of(begin, end, isBlank);
}

void skipByteOrderMark(const char*& begin, const char* end) {
    // Only the three bytes of the UTF-8 mark are skipped.
    if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
        begin += 3;
}

void findFields(const char* begin, const char* end, char delimiter, int first, int second, Field& a,
                Field& b) {
    // A field that is never reached keeps found false, which tells the caller the row has too few
    // fields.
    a = Field{};
    b = Field{};
    int index = 0;
    const char* p = begin;
    for (;;) {
        const char* fieldBegin = p;
        bool quoted = false;
        // Leading blanks are passed over only to find an opening quote; an unquoted field keeps
        // them from fieldBegin, and its reader trims them. A tab that is the delimiter is not
        // passed over, so an empty field stays empty.
        while (p < end && isBlank(*p) && *p != delimiter)
            ++p;
        if (p < end && *p == '"') {
            quoted = true;
            ++p;
            fieldBegin = p;
            while (p < end) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        p += 2;
                        continue;
                    }
                    break;
                }
                ++p;
            }
        }
        const char* fieldEnd = p;
        // Text after the closing quote, up to the delimiter, is passed over. For example, with ','
        // the row `a, "1,5" ,x` and first 1 gives 1,5.
        if (quoted) {
            fieldEnd = p;
            if (p < end)
                ++p; // the closing quote
        }
        while (p < end && *p != delimiter)
            ++p;
        if (!quoted)
            fieldEnd = p;
        if (index == first)
            a = {fieldBegin, fieldEnd, true};
        if (index == second)
            b = {fieldBegin, fieldEnd, true};
        // Returns once the wanted fields are found, so the rest of a wide row is not scanned.
        if (p >= end || delimiter == 0 || (a.found && (second < 0 || b.found)))
            return;
        ++p; // the delimiter
        ++index;
    }
}

QStringList headerFields(const char* begin, const char* end, char delimiter) {
    QStringList names;
    const char* p = begin;
    for (;;) {
        QByteArray name;
        while (p < end && isBlank(*p) && *p != delimiter)
            ++p;
        if (p < end && *p == '"') {
            ++p;
            while (p < end) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        // Unlike findFields, this turns a doubled quote into one quote in the
                        // name.
                        name += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                name += *p++;
            }
        }
        // After a closing quote, any text up to the delimiter is added to the name.
        while (p < end && *p != delimiter)
            name += *p++;
        names << QString::fromUtf8(name).trimmed();
        // A header that ends in a delimiter gets a last, empty name.
        if (p >= end || delimiter == 0)
            return names;
        ++p;
    }
}

char detectDelimiter(const char* begin, const char* end) {
    qint64 tabs = 0;
    qint64 semicolons = 0;
    qint64 commas = 0;
    bool quoted = false;
    for (const char* p = begin; p < end; ++p) {
        // Each quote flips the state, so a doubled quote inside a quoted field flips it twice and
        // the field stays quoted.
        if (*p == '"')
            quoted = !quoted;
        else if (!quoted && *p == '\t')
            ++tabs;
        else if (!quoted && *p == ';')
            ++semicolons;
        else if (!quoted && *p == ',')
            ++commas;
    }
    if (tabs == 0 && semicolons == 0 && commas == 0)
        return 0;
    // For example, "time;flow,rate" has one semicolon and one comma, so ';' wins the tie.
    if (tabs >= semicolons && tabs >= commas)
        return '\t';
    return semicolons >= commas ? ';' : ',';
}

} // namespace dutylog
