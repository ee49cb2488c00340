#include "files/ProjectFile.h"

#include "core/AnalysisInputs.h"
#include "core/ApplicationKind.h"
#include "core/AtomicFile.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFileFormat.h"
#include "files/Windows1252.h"
#include "platform/Desktop.h"

// The writing of a .KSF file: the bytes of a project snapshot, and the open project saved.

using platform::Buttons;
using platform::Icon;
using namespace projectfile;

namespace {

QString padded(const QString& text, int width) {
    return text.size() >= width ? text : text.leftJustified(width, QLatin1Char(' '));
}

QString parameterLine(int position, const ParameterRecord& record) {
    QString line =
        QStringLiteral("P") + QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0'));
    line += QLatin1Char('=') + record.listText() + QLatin1Char('-');
    if (record.tagNumber < 10)
        line += QLatin1Char('0');
    line += QString::number(record.tagNumber) + QLatin1Char('=');
    line += padded(parameterText(record) + QLatin1Char(';'), 15);
    line += padded(record.formatText, 7);
    line += record.unitText;
    return line;
}

// A customer text is written on one line: a line break (or the end-of-file character) inside
// it would cut the text and shift every field after it, so those become blanks.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(CtrlZ))
            c = QLatin1Char(' ');
    }
    return text;
}

// The application line of a project: FAN, PUMP or COOLING TOWER.
QString applicationLine(int app) {
    switch (app) {
    case PumpApplication:
        return QStringLiteral("PUMP");
    case CoolingTowerApplication:
        return QStringLiteral("COOLING TOWER");
    default:
        return QStringLiteral("FAN");
    }
}

} // namespace

QByteArray projectFileContent(const ProjectSnapshot& project, const ProjectFileStamp& stamp) {
    QStringList lines;
    lines << QString::fromLatin1(FileInfoHeader) << QString();
    lines << QStringLiteral("FILE TYPE  : ") + stamp.fileType + QLatin1Char(' ') + stamp.version;
    lines << QStringLiteral("DATE       : ") + stamp.date;
    // The lifetime inputs, in lines that readers which do not know them pass over.
    for (int i = 0; i < AnalysisInputCount; ++i) {
        const AnalysisInput& input = analysisInput(i);
        lines << QString::fromLatin1(input.fileKey) + QStringLiteral(": ") +
                     analysisValueText(input, project.analysis.*input.value);
    }
    lines << QString() << QString::fromLatin1(ApplicationHeader) << QString();
    lines << applicationLine(project.app) << QString();
    lines << QString::fromLatin1(IncentiveHeader) << QString();
    lines << QString::fromLatin1(DataHeader) << QString();
    const int count = static_cast<int>(project.parameters.size()) - 1;
    for (int i = 1; i <= count && i <= 999; ++i) {
        if (const auto& record = project.parameters[static_cast<std::size_t>(i)])
            lines << parameterLine(i, *record);
    }
    lines << QString() << QString::fromLatin1(InfoHeader);
    for (CustomerFields::Field field : FieldOrder)
        lines << oneLine(project.customer[static_cast<std::size_t>(field)]);

    QByteArray content;
    content.reserve(2048);
    for (const QString& line : lines) {
        content += encodeWindows1252(line);
        content += "\r\n";
    }
    return content;
}

bool WriteProjectFile(const QString& fileName) {
    const QByteArray content =
        projectFileContent(currentProjectSnapshot(), currentProjectFileStamp());
    if (showFileWriteError(fileName, writeFileAtomically(fileName, content)))
        return false;
    platform::desktop().message(Icon::Information, QStringLiteral("Estimation Saved!"),
                                Buttons::Ok);
    return true;
}
