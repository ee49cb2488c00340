// Feeds arbitrary bytes, as a UTF-8 text, to the tool bar layout reader, the way a stored
// value from the settings store reaches it. Only the two keys, once each, with their known
// values may be accepted, so an accepted text is the written form of its layout (or that
// form with the keys swapped); whatever is accepted writes back to the same layout.

#include "core/ToolBarLayout.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Writing a layout and reading it back gives the same layout.
void checkRoundTrip(const ToolBarLayout& layout) {
    const QString text = formatToolBarLayout(layout);
    check(text.size() <= 64);
    const std::optional<ToolBarLayout> back = parseToolBarLayout(text);
    check(back.has_value() && *back == layout);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const auto area : {ToolBarLayout::Area::Top, ToolBarLayout::Area::Bottom,
                            ToolBarLayout::Area::Left, ToolBarLayout::Area::Right}) {
        for (const bool visible : {false, true})
            checkRoundTrip(ToolBarLayout{area, visible});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ToolBarLayout> layout = parseToolBarLayout(text);
    if (!layout)
        return 0;
    check(text.size() <= 64);
    checkRoundTrip(*layout);
    const QString written = formatToolBarLayout(*layout);
    const qsizetype split = written.indexOf(QLatin1Char(';'));
    check(split > 0);
    const QString swapped = written.mid(split + 1) + QLatin1Char(';') + written.left(split);
    check(text == written || text == swapped);
    return 0;
}
