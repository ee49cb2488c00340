// Feeds arbitrary bytes to the project file reader, the way the open command reads a file:
// a check pass on the shadow table, then a load into the live table, and once more with the
// user cancelling at the first question. Whatever the bytes, the reader must not crash, hang
// or leak, and the live table and the lifetime inputs may only ever hold values inside their
// limits. The same bytes read into a snapshot give what the load into the program gave.

#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "files/Windows1252.h"
#include "platform/Desktop.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

// Answers every message without printing it: OK, or Cancel from the n-th message on.
class SilentDesktop : public platform::ConsoleDesktop {
public:
    platform::Answer message(platform::Icon, const QString& text,
                             platform::Buttons buttons) override {
        if (text.isEmpty())
            std::abort(); // every message of the reader has a text
        ++shown;
        if (cancelFrom > 0 && shown >= cancelFrom && buttons == platform::Buttons::OkCancel)
            return platform::Answer::Cancel;
        return platform::Answer::Ok;
    }
    void beep() override {}

    int shown = 0;
    int cancelFrom = 0; // 0: never cancel
};

SilentDesktop& silentDesktop() {
    static SilentDesktop desktop;
    return desktop;
}

void checkLimits() {
    for (int n = 1; n <= ParameterCount(); ++n) {
        const ParameterRecord& record = Parameter(n);
        if (!(record.value >= record.minimum && record.value <= record.maximum))
            std::abort();
        if (ShadowParameter(n).value != parameterDefault(n))
            std::abort(); // nothing but the definition writes the shadow table
    }
    for (const QString& line : Shared.InfoTextLines) {
        if (line.size() > 60)
            std::abort();
    }
    for (int i = 0; i < AnalysisInputCount; ++i) {
        const AnalysisInput& input = analysisInput(i);
        const double value = Analysis.*input.value;
        if (!(value >= input.minimum && value <= input.maximum))
            std::abort();
    }
}

// The snapshot of the same bytes against the program's load of them (every question answered
// OK, the table at its defined values before).
void checkSnapshot(const QByteArray& bytes, bool loaded, int shown) {
    const ProjectSnapshot snapshot = readProjectSnapshotData(bytes, AnalysisInputs(), 0);
    if (snapshot.read != loaded || snapshot.InfoTextLines != Shared.InfoTextLines)
        std::abort();
    if (static_cast<qint64>(snapshot.messages.size()) + snapshot.questionCount != shown)
        std::abort();
    for (int n = 1; n <= ParameterCount(); ++n)
        if (snapshot.parameters[static_cast<std::size_t>(n)]->value != Parameter(n).value)
            std::abort();
    if (snapshot.read && snapshot.app != Shared.FileAppType)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setDesktop(&silentDesktop());
    DefineAllParameters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SilentDesktop& desktop = silentDesktop();
    resetParametersToDefaults();
    Parameter(20).value = 1;

    desktop.shown = 0;
    desktop.cancelFrom = 0;
    readProjectData(bytes, ParameterTableKind::Shadow, ReadMode::CheckOnly);
    resetParametersToDefaults();
    Parameter(20).value = 1;
    desktop.shown = 0;
    const bool loaded = readProjectData(bytes, ParameterTableKind::Live, ReadMode::Load);
    checkLimits();
    checkSnapshot(bytes, loaded, desktop.shown);

    desktop.shown = 0;
    desktop.cancelFrom = 1;
    if (readProjectData(bytes, ParameterTableKind::Live, ReadMode::Load) && desktop.shown > 0)
        std::abort(); // a Cancel always ends the read with false
    checkLimits();

    // The code page keeps every byte.
    if (encodeWindows1252(decodeWindows1252(bytes.left(4096))) != bytes.left(4096))
        std::abort();
    return 0;
}
