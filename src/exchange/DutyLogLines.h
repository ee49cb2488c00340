#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The text of a logged duty cycle: its lines, read again from the start for every pass of the
// import, and the fields of a line (the header's names, the delimiter, one or two fields of a
// row). Nothing here keeps more than one line.
namespace dutylog {

// The error of a log that is a device, a pipe or a socket.
constexpr int NotRegularLogError = -1;
// The text of an error reading a log: the system's, or NotRegularLogError's own.
QString logErrorText(int error);

// The lines of a log, read again from the start for every pass. A line ends at LF; a CR before
// it is dropped. A line longer than DutyLogMaxLine is passed over and said to be too long.
class LogLines {
public:
    virtual ~LogLines() = default;
    // Back to the first line; false (with `error`) when that cannot be done.
    virtual bool rewind(int& error) = 0;
    enum Result { Line, TooLong, End, Failed };
    Result next(const char*& begin, const char*& end, int& error);

protected:
    // Makes the next piece of the log readable at data[0 .. returned); 0 at the end, -1 with
    // the error.
    virtual qint64 read(int& error) = 0;
    void restart() {
        position = 0;
        length = 0;
    }
    const char* data = nullptr;

private:
    static Result trimmed(const char*& begin, const char*& end);
    Result finish(const char*& begin, const char*& end, bool tooLong);

    qint64 position = 0;
    qint64 length = 0;
    std::vector<char> held; // a line that runs over the end of a piece
};

// The lines of a log held in memory (the bytes must outlive the reader).
class MemoryLines : public LogLines {
public:
    explicit MemoryLines(const QByteArray& log) : bytes(log) {}
    bool rewind(int& error) override;

protected:
    qint64 read(int& error) override;

private:
    const QByteArray& bytes;
    bool given = false;
};

// The lines of a log file, read a piece at a time.
class FileLines : public LogLines {
public:
    static constexpr qint64 PieceSize = 1 << 20;

    FileLines();
    ~FileLines() override;
    FileLines(const FileLines&) = delete;
    FileLines& operator=(const FileLines&) = delete;

    // Only a regular file is a log: a pipe cannot be read twice, and a device such as
    // /dev/zero would never end. Opened without waiting, so that a named pipe cannot block.
    bool open(const QString& fileName, int& error);
    bool rewind(int& error) override;

protected:
    qint64 read(int& error) override;

private:
    std::unique_ptr<char[]> buffer;
    int fd = -1;
};

// One field of a row, as it stands between its quotes or delimiters.
struct Field {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool found = false;
};

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool blankLine(const char* begin, const char* end);

// The first line of a file may start with the byte order mark of UTF-8.
void skipByteOrderMark(const char*& begin, const char* end);

// The fields of a row with the given indexes (RFC 4180 quotes: a quoted field may hold the
// delimiter; its doubled quotes are left as they are, which no number or time has). Without
// a delimiter the whole line is field 0. A negative index finds nothing.
void findFields(const char* begin, const char* end, char delimiter, int first, int second, Field& a,
                Field& b);

// Every field of the header row, unquoted and trimmed.
QStringList headerFields(const char* begin, const char* end, char delimiter);

// The delimiter of the header row: the most frequent of tab, semicolon and comma outside quotes
// (a tie goes to that order); none (0) when it has none of them.
char detectDelimiter(const char* begin, const char* end);

} // namespace dutylog
