// Feeds arbitrary bytes to the duty-cycle import as a log, with options taken from the first
// bytes (which column, kind, rated value, time column). Whatever the bytes, the import must not
// crash, hang or leak; a duty cycle it finds holds ten whole percentages from 0 to 100 that add
// up to 100, and its counts of rows, samples and skipped rows agree.

#include "exchange/DutyImport.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::uint8_t column = data[0];
    const std::uint8_t kind = data[1];
    const std::uint8_t rated = data[2];
    const std::uint8_t time = data[3];
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 4),
                                                     static_cast<qsizetype>(size - 4));
    DutyImportOptions options;
    if (column % 3 == 1)
        options.column = QString::number(column % 5);
    else if (column % 3 == 2)
        options.column = QStringLiteral("flow");
    options.kind = kind % 3 == 0   ? DutyKind::Flow
                   : kind % 3 == 1 ? DutyKind::Speed
                                   : DutyKind::Power;
    if (rated % 4 == 1)
        options.rated = QString::number(rated);
    else if (rated % 4 == 2)
        options.rated = QStringLiteral("0.%1e%2").arg(rated).arg(rated % 7);
    if (time % 3 == 1)
        options.timeColumn = QString::number(time % 4);
    else if (time % 3 == 2)
        options.timeColumn = QStringLiteral("time");

    const DutyImportResult result = importDutyCycleData(bytes, options);
    if (result.ok) {
        if (std::accumulate(result.percent.begin(), result.percent.end(), 0) != 100)
            std::abort();
        for (int share : result.percent)
            if (share < 0 || share > 100)
                std::abort();
        if (!result.error.isEmpty())
            std::abort();
    } else if (result.error.isEmpty()) {
        std::abort(); // every refusal says why
    }
    const qint64 skipped = std::accumulate(result.skipped.begin(), result.skipped.end(), qint64(0));
    if (result.samples + skipped != result.rows && result.ok)
        std::abort();
    if (result.offSamples > result.samples)
        std::abort();
    return 0;
}
