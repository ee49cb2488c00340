#include "files/ProjectFile.h"

#include "core/AnalysisInputs.h"
#include "core/ApplicationKind.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFileFormat.h"
#include "files/Windows1252.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

// The reading of a .KSF file, into the program's tables or into a snapshot: one reader of the
// lines whatever it reads into, bounded in memory whatever the file holds.

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using namespace projectfile;

namespace {

// One line as the classifier needs it, with memory bounded whatever the line's length.
struct Line {
    static constexpr int RawKept = 80;  // an info text is cut to 80 characters
    static constexpr int WorkKept = 64; // nothing past position 20 is looked at one by one
    char raw[RawKept];                  // the line as read, CRs dropped
    int rawLength = 0;
    char work[WorkKept]; // the working copy: leading blanks removed, upper case
    int workLength = 0;
    bool workLonger = false; // a non-blank character lies beyond the kept working copy
};

// Splits a byte stream into lines: a line ends at LF, a CR is never part of a line, and
// Ctrl+Z ends the file. The source fills a buffer and returns the byte count, 0 at the end
// of the data, or -1 with errno set.
class LineReader {
public:
    enum Result { Got, End, Failed };
    using Source = std::function<qint64(char*, qint64)>;

    explicit LineReader(Source read) : source(std::move(read)) {}

    Result next(Line& line, int& error) {
        if (ended)
            return End;
        if (!fill(error))
            return error ? Failed : End;
        if (buffer[position] == CtrlZ) {
            ended = true;
            return End;
        }
        line.rawLength = 0;
        line.workLength = 0;
        line.workLonger = false;
        bool leading = true;
        bool content = false; // anything but CRs since the last line break
        qint64 workIndex = 0;
        while (fill(error)) {
            const char c = buffer[position++];
            if (c == '\n')
                return Got;
            if (c == '\r')
                continue;
            if (c == CtrlZ) {
                ended = true;
                return content ? Got : End; // CRs alone before the end make no line
            }
            content = true;
            if (line.rawLength < Line::RawKept)
                line.raw[line.rawLength++] = c;
            if (leading && c == ' ')
                continue;
            leading = false;
            if (workIndex < Line::WorkKept) {
                line.work[workIndex] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
                line.workLength = static_cast<int>(++workIndex);
            } else {
                ++workIndex;
                if (c != ' ')
                    line.workLonger = true;
            }
        }
        if (error)
            return Failed;
        ended = true;
        // The last line of a file that does not end with a line break; CRs alone are no line.
        return content ? Got : End;
    }

private:
    // True when a byte is ready; false at the end of the data or on an error (error set).
    bool fill(int& error) {
        error = 0;
        if (position < length)
            return true;
        if (ended)
            return false;
        for (;;) {
            const qint64 got = source(buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                error = errno ? errno : EIO;
                return false;
            }
            position = 0;
            length = got;
            if (got == 0) {
                ended = true;
                return false;
            }
            return true;
        }
    }

    Source source;
    char buffer[65536];
    qint64 position = 0;
    qint64 length = 0;
    bool ended = false;
};

enum class Section { None, FileInfo, Application, Incentive, Data, Info };

enum class Kind {
    Header,
    ParameterValue,
    InfoText,
    SyntaxError,
    ZeroLineNumber,
    Fan,
    Pump,
    CoolingTower,
    IncentiveLine,
    Ignored
};

struct ParameterLine {
    int lineNumber = 0;
    char listId[2] = {'A', '1'};
    int tag = 0;
    char tagText[2] = {'0', '0'};
    double value = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where one read puts what it finds and how it asks. The window's read fills the program's
// tables and asks the user; a read into a snapshot fills the snapshot and answers OK itself.
struct ReadContext {
    std::span<std::optional<ParameterRecord>> records; // the table, by position from 1
    int parameterCount = 0;
    ReadMode mode = ReadMode::Load;
    const AnalysisInputs& setupDefaults; // the lifetime inputs of a file without their lines
    std::function<Answer(Icon, const QString&, Buttons)> message;
    std::function<void()> beep;
    std::array<QString, 20>& infoTextLines;
    int& fileAppType;
    // Set by a load that reads the whole file.
    std::array<QString, CustomerFields::Count>& customer;
    AnalysisInputs& analysis;
};

// The one reading of a project file, whatever it reads into.
class ProjectReader {
public:
    explicit ProjectReader(ReadContext& context) : c(context), mode(context.mode) {}

    // Reads every line; `close` closes the source and returns 0 or an error code.
    bool read(LineReader& lines, const std::function<int()>& close) {
        Line line;
        for (;;) {
            if (abort) {
                ioError(close());
                return false;
            }
            int error = 0;
            const LineReader::Result result = lines.next(line, error);
            if (result == LineReader::End)
                break;
            if (result == LineReader::Failed) {
                ioError(error);
                close();
                return false;
            }
            ++lineCounter;
            act(line);
        }
        if (ioError(close()))
            return false;
        if (abort)
            return false;
        if (!applicationFound) {
            c.message(
                Icon::Error,
                QStringLiteral("Application Information is Missing! Unable to load this file."),
                Buttons::Ok);
            return false;
        }
        if (mode == ReadMode::Load) {
            for (int i = 0; i < CustomerFields::Count; ++i)
                c.customer[static_cast<std::size_t>(FieldOrder[i])] =
                    c.infoTextLines[static_cast<std::size_t>(i)];
            if (!incentiveFound && c.parameterCount >= 20) {
                if (ParameterRecord* incentive = record(20))
                    incentive->value = 0; // yearly incentive
            }
            for (int i = 0; i < AnalysisInputCount; ++i) {
                const AnalysisInput& input = analysisInput(i);
                const auto& found = analysis[static_cast<std::size_t>(i)];
                c.analysis.*input.value = found ? *found
                                          : input.fileMissingReadsZero
                                              ? 0.0
                                              : c.setupDefaults.*input.value;
            }
        }
        return true;
    }

private:
    ParameterRecord* record(int position) {
        if (position < 1 || position >= static_cast<int>(c.records.size()))
            return nullptr;
        auto& slot = c.records[static_cast<std::size_t>(position)];
        return slot ? &*slot : nullptr;
    }

    // The system's text for a file error (warning, OK); false for 0.
    bool ioError(int code) {
        if (code == 0)
            return false;
        c.message(Icon::Warning, ioErrorText(code), Buttons::Ok);
        return true;
    }

    void act(const Line& line) {
        ParameterLine parameter;
        const Kind kind = classify(line, parameter);
        switch (kind) {
        case Kind::ParameterValue:
            if (mode == ReadMode::Load)
                store(parameter);
            break;
        case Kind::InfoText:
            c.infoTextLines[static_cast<std::size_t>(infoCount - 1)] =
                decodeWindows1252(line.raw, std::min(line.rawLength, 60));
            break;
        case Kind::SyntaxError:
        case Kind::ZeroLineNumber:
            c.beep();
            ask(Icon::Question, QStringLiteral("Error in line : ") + QString::number(lineCounter) +
                                    QStringLiteral(" !"));
            break;
        case Kind::Fan:
        case Kind::Pump:
        case Kind::CoolingTower:
            applicationFound = true;
            c.fileAppType = kind == Kind::Fan    ? FanApplication
                            : kind == Kind::Pump ? PumpApplication
                                                 : CoolingTowerApplication;
            break;
        case Kind::IncentiveLine:
            incentiveFound = true;
            break;
        case Kind::Header:
        case Kind::Ignored:
            break;
        }
    }

    // Shows an OK/Cancel message; Cancel aborts the read.
    void ask(Icon icon, const QString& text) {
        if (c.message(icon, text, Buttons::OkCancel) == Answer::Cancel)
            abort = true;
    }

    Kind classify(const Line& line, ParameterLine& parameter) {
        const char* work = line.work;
        const int length = line.workLength;
        auto trimmedLength = [&] {
            int n = length;
            while (n > 0 && work[n - 1] == ' ')
                --n;
            return n;
        };
        const int trimmed = line.workLonger ? -1 : trimmedLength();
        auto is = [&](const char* text) {
            const auto n = static_cast<int>(std::strlen(text));
            return trimmed == n && std::memcmp(work, text, static_cast<size_t>(n)) == 0;
        };

        if (is(FileInfoHeader))
            return enter(Section::FileInfo);
        if (is(ApplicationHeader))
            return enter(Section::Application);
        if (is(IncentiveHeader))
            return enter(Section::Incentive);
        if (is(DataHeader))
            return enter(Section::Data);
        if (is(InfoHeader))
            return enter(Section::Info);

        switch (section) {
        case Section::Application:
            if (is("FAN"))
                return Kind::Fan;
            if (is("PUMP"))
                return Kind::Pump;
            if (is("COOLING TOWER"))
                return Kind::CoolingTower;
            return Kind::Ignored;
        case Section::Incentive:
            return Kind::IncentiveLine;
        case Section::Data:
            return classifyParameter(work, line.workLonger ? Line::WorkKept + 1 : trimmed,
                                     parameter);
        case Section::Info:
            if (infoCount >= 14)
                return Kind::Ignored;
            ++infoCount;
            return Kind::InfoText;
        case Section::FileInfo:
            readAnalysisLine(work, line.workLonger ? -1 : trimmed);
            break;
        case Section::None:
            break;
        }
        return Kind::Ignored;
    }

    // A lifetime input "KEY: value" on the working copy (upper case, leading blanks gone) of
    // `length` characters (-1: too long to be one). A value that is malformed or outside its
    // range counts as missing; a line with another key is passed over, as is every line of
    // this section in readers that know none of them.
    void readAnalysisLine(const char* work, int length) {
        if (length < 0)
            return;
        const QString text = QString::fromLatin1(work, length);
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return;
        const QString key = text.left(colon).trimmed();
        for (int i = 0; i < AnalysisInputCount; ++i) {
            const AnalysisInput& input = analysisInput(i);
            if (key != QLatin1String(input.fileKey))
                continue;
            double value = 0;
            auto& found = analysis[static_cast<std::size_t>(i)];
            if (readAnalysisValue(input, text.mid(colon + 1).trimmed(), &value) ==
                AnalysisValueStatus::Ok)
                found = value;
            else
                found.reset();
        }
    }

    Kind enter(Section next) {
        section = next;
        return Kind::Header;
    }

    // A parameter line P001=A1-01=24; on the working copy of `length` characters.
    static Kind classifyParameter(const char* work, int length, ParameterLine& parameter) {
        if (length < 12 || work[0] != 'P')
            return Kind::Ignored;
        if (work[5] != 'A' || work[6] != '1' || work[7] != '-' || !isDigit(work[8]) ||
            !isDigit(work[9]))
            return Kind::Ignored;
        parameter.listId[0] = work[5];
        parameter.listId[1] = work[6];
        parameter.tagText[0] = work[8];
        parameter.tagText[1] = work[9];
        parameter.tag = (work[8] - '0') * 10 + (work[9] - '0');

        // The line number: digits in positions 1 to 4, ended by "," ":" or "=".
        int lineNumber = 0;
        int position = 1;
        for (;; ++position) {
            if (position >= 5)
                return Kind::SyntaxError;
            const char c = work[position];
            if (isDigit(c)) {
                lineNumber = lineNumber * 10 + (c - '0');
            } else if (c == ',' || c == ':' || c == '=') {
                break;
            } else {
                return Kind::SyntaxError;
            }
        }
        // The value: positions 11 to 19, ended by ";".
        char value[9];
        int valueLength = 0;
        for (position = 11;; ++position) {
            if (position >= 20 || position >= length)
                return Kind::SyntaxError;
            const char c = work[position];
            if (c == ';') {
                if (valueLength == 0)
                    return Kind::SyntaxError;
                break;
            }
            if (c == '-' || c == '.' || isDigit(c))
                value[valueLength++] = c;
            else
                return Kind::SyntaxError;
        }
        if (lineNumber == 0)
            return Kind::ZeroLineNumber;
        parameter.lineNumber = lineNumber;
        // A text that is not a well-formed number (1-2, 1.2.3, a lone "-") reads as 0.
        double number = 0;
        const auto [end, status] = std::from_chars(value, value + valueLength, number);
        if (status != std::errc() || end != value + valueLength)
            number = 0;
        parameter.value = number;
        return Kind::ParameterValue;
    }

    void store(const ParameterLine& parameter) {
        if (parameter.lineNumber > c.parameterCount) {
            ask(Icon::Question, QStringLiteral("Line/Parameter # out of range !"));
            return;
        }
        const QString name = QStringLiteral("Parameter ") +
                             QString::fromLatin1(parameter.listId, 2) + QLatin1Char('-') +
                             QString::fromLatin1(parameter.tagText, 2);
        const auto value = static_cast<float>(parameter.value);
        bool matched = false;
        for (int i = 1; i <= c.parameterCount; ++i) {
            ParameterRecord* slot = record(i);
            if (!slot || slot->listId[0] != parameter.listId[0] ||
                slot->listId[1] != parameter.listId[1] || slot->tagNumber != parameter.tag)
                continue;
            matched = true;
            if (value < slot->minimum || value > slot->maximum) {
                ask(Icon::Error, name + QStringLiteral(" out of range !"));
                if (abort)
                    return;
            } else {
                slot->value = value;
            }
        }
        if (!matched)
            ask(Icon::Error, name + QStringLiteral(" does not match !"));
    }

    ReadContext& c;
    const ReadMode mode;
    Section section = Section::None;
    qint64 lineCounter = 0;
    bool abort = false;
    bool applicationFound = false;
    bool incentiveFound = false;
    int infoCount = 0;
    std::array<std::optional<double>, AnalysisInputCount> analysis{}; // as read, or none
};

// Feeds a LineReader from the bytes of a project held in memory.
LineReader::Source memorySource(const QByteArray& data, qsizetype& offset) {
    return [&data, &offset](char* buffer, qint64 size) -> qint64 {
        const qint64 n = std::min<qint64>(size, data.size() - offset);
        std::memcpy(buffer, data.constData() + offset, static_cast<size_t>(n));
        offset += n;
        return n;
    };
}

// Opens a project file for reading; -1 with the error code in `error`. Only a regular file is a
// project: a pipe or a device such as /dev/zero could feed the reader for ever, and it is opened
// without waiting, so that a named pipe cannot block the program.
int openProject(const QString& fileName, int& error) {
    const QByteArray path = QFile::encodeName(fileName);
    const int fd =
        path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path.isEmpty() ? ENOENT : errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads the file into the context, as ReadProjectFile reads it.
bool readFile(const QString& fileName, ReadContext& context) {
    int error = 0;
    const int fd = openProject(fileName, error);
    if (fd < 0) {
        context.message(Icon::Warning, ioErrorText(error), Buttons::Ok);
        return false;
    }
    LineReader lines([fd](char* buffer, qint64 size) -> qint64 {
        return ::read(fd, buffer, static_cast<size_t>(size));
    });
    bool closed = false;
    ProjectReader reader(context);
    return reader.read(lines, [&]() -> int {
        if (closed)
            return 0;
        closed = true;
        return ::close(fd) == 0 ? 0 : errno;
    });
}

bool readData(const QByteArray& data, ReadContext& context) {
    qsizetype offset = 0;
    LineReader lines(memorySource(data, offset));
    ProjectReader reader(context);
    return reader.read(lines, [] { return 0; });
}

// A read of the program's own: into the live or shadow table, the user asked through the
// desktop, the info lines and application into the shared state, and after a whole load the
// customer fields and the lifetime inputs into the program.
template <typename Read>
bool readIntoProgram(ParameterTableKind table, ReadMode mode, Read readWith) {
    for (QString& line : Shared.InfoTextLines)
        line.clear();
    CustomerTexts customer{};
    ReadContext context{
        .records =
            table == ParameterTableKind::Live ? std::span(Params.live) : std::span(Params.shadow),
        .parameterCount = ParameterCount(),
        .mode = mode,
        .setupDefaults = Setup.AnalysisDefaults,
        .message = [](Icon icon, const QString& text,
                      Buttons buttons) { return platform::desktop().message(icon, text, buttons); },
        .beep = [] { platform::desktop().beep(); },
        .infoTextLines = Shared.InfoTextLines,
        .fileAppType = Shared.FileAppType,
        .customer = customer,
        .analysis = Analysis,
    };
    const bool read = readWith(context);
    if (read && mode == ReadMode::Load)
        setCustomerTexts(customerFields(), customer);
    return read;
}

// A read into a snapshot: every question is answered OK, as the command line answers it, and
// kept in the snapshot (the first `keptQuestions` of them with their texts).
template <typename Read>
ProjectSnapshot readIntoSnapshot(const AnalysisInputs& setupDefaults, int keptQuestions,
                                 Read readWith) {
    ProjectSnapshot project;
    project.parameters = definedParameters();
    project.analysis = setupDefaults;
    AnalysisInputs analysis = setupDefaults;
    ReadContext context{
        .records = std::span(project.parameters),
        .parameterCount = static_cast<int>(project.parameters.size()) - 1,
        .mode = ReadMode::Load,
        .setupDefaults = setupDefaults,
        .message =
            [&project, keptQuestions](Icon icon, const QString& text, Buttons buttons) {
                const bool question = buttons == Buttons::OkCancel;
                if (question && ++project.questionCount > keptQuestions)
                    return Answer::Ok;
                project.messages.push_back({icon, text, buttons});
                return Answer::Ok;
            },
        .beep = [] {},
        .infoTextLines = project.InfoTextLines,
        .fileAppType = project.app,
        .customer = project.customer,
        .analysis = analysis,
    };
    project.read = readWith(context);
    if (project.read)
        project.analysis = analysis;
    return project;
}

} // namespace

bool ReadProjectFile(const QString& fileName, ParameterTableKind table, ReadMode mode) {
    return readIntoProgram(table, mode,
                           [&](ReadContext& context) { return readFile(fileName, context); });
}

bool readProjectData(const QByteArray& data, ParameterTableKind table, ReadMode mode) {
    return readIntoProgram(table, mode,
                           [&](ReadContext& context) { return readData(data, context); });
}

ProjectSnapshot readProjectSnapshot(const QString& fileName, const AnalysisInputs& setupDefaults,
                                    int keptQuestions) {
    return readIntoSnapshot(setupDefaults, keptQuestions,
                            [&](ReadContext& context) { return readFile(fileName, context); });
}

ProjectSnapshot readProjectSnapshotData(const QByteArray& data, const AnalysisInputs& setupDefaults,
                                        int keptQuestions) {
    return readIntoSnapshot(setupDefaults, keptQuestions,
                            [&](ReadContext& context) { return readData(data, context); });
}
