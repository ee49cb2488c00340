/*
 * Builds project file bytes by hand: a fixed file-info header, the application, an optional
 * incentive section, one padded line per parameter, then the customer block. The lines are joined
 * with CR LF, end with one, and are encoded as Latin-1.
 */
#include "HandWrittenProject.h"

#include <QFile>

QStringList DefaultProjectValues() {
    return {"24", "7", "52", "10.00", "150.0", "95.0", "97.0", "0.0", "0", "1",
            "2",  "9", "17", "24",    "17",    "13",   "11",   "6",   "0", "1"};
}

QByteArray HandWrittenProject(const QString& application, const QStringList& values,
                              bool incentiveSection, const QStringList& fileInfoLines) {
    QStringList lines{"[FILE INFO]", "", "FILE TYPE  : QVN ENERGY FILE 1.005.10",
                      "DATE       : 12/11/2026"};
    lines << fileInfoLines;
    lines << ""
          << "[APPLICATION]"
          << "" << application << "";
    if (incentiveSection)
        lines << "[INCENTIVE]"
              << "";
    lines << "[DATA ENERGY SAVER]"
          << "";
    for (int i = 0; i < values.size(); ++i) {
        // Parameter numbers get two digits, so the first value gives "P001=A1-01=". The value with
        // its semicolon is padded to 15 columns and followed by seven spaces.
        const QString number = QString::number(i + 1).rightJustified(2, QLatin1Char('0'));
        lines << QStringLiteral("P0%1=A1-%1=").arg(number) +
                     (values.at(i) + QLatin1Char(';')).leftJustified(15) + QString(7, ' ');
    }
    lines << ""
          << "[INFO]"
          << "Ann Smith"
          << "Engineer"
          << "Firm \"Quotes\" Inc."
          << ""
          << ""
          << ""
          << ""
          << ""
          << ""
          << "Project";
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

QString writeDefaultProject(const QString& fileName, const QString& application) {
    QFile file(fileName);
    // A file that cannot be opened is skipped without a word; the name is returned anyway.
    if (file.open(QIODevice::WriteOnly))
        file.write(HandWrittenProject(application, DefaultProjectValues()));
    return fileName;
}
