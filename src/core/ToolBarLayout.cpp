/*
 * Converts a ToolBarLayout to and from its stored text, using one table of area names for both
 * directions.
 */
#include "core/ToolBarLayout.h"

#include <QStringList>

namespace {

constexpr qsizetype MaxLayoutLength = 64;

struct AreaName {
    ToolBarLayout::Area area;
    const char* name;
};
constexpr AreaName AreaNames[] = {{ToolBarLayout::Area::Top, "top"},
                                  {ToolBarLayout::Area::Bottom, "bottom"},
                                  {ToolBarLayout::Area::Left, "left"},
                                  {ToolBarLayout::Area::Right, "right"}};

} // namespace

// Any doubt rejects the whole text. "visible=1;area=left" parses, since order is free.
// "area=top;area=top", a trailing ";" (an empty entry with no "="), "=1", an unknown key and
// "area=Top" all return nothing.
std::optional<ToolBarLayout> parseToolBarLayout(const QString& text) {
    if (text.isEmpty() || text.size() > MaxLayoutLength)
        return std::nullopt;
    ToolBarLayout layout;
    bool haveArea = false;
    bool haveVisible = false;
    for (const QString& entry : text.split(QLatin1Char(';'))) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return std::nullopt;
        const QString key = entry.left(equals);
        const QString value = entry.mid(equals + 1);
        if (key == QLatin1String("area") && !haveArea) {
            haveArea = true;
            bool known = false;
            for (const AreaName& a : AreaNames) {
                if (value == QLatin1String(a.name)) {
                    layout.area = a.area;
                    known = true;
                }
            }
            if (!known)
                return std::nullopt;
        } else if (key == QLatin1String("visible") && !haveVisible) {
            haveVisible = true;
            if (value != QLatin1String("0") && value != QLatin1String("1"))
                return std::nullopt;
            layout.visible = value == QLatin1String("1");
        } else {
            return std::nullopt;
        }
    }
    // Both keys are required; a text with only one of them yields nothing rather than a layout
    // half made of defaults.
    if (!haveArea || !haveVisible)
        return std::nullopt;
    return layout;
}

QString formatToolBarLayout(const ToolBarLayout& layout) {
    QString area;
    for (const AreaName& a : AreaNames)
        if (a.area == layout.area)
            area = QLatin1String(a.name);
    // Area is always written before visible, and parsing the result gives back an equal layout.
    return QStringLiteral("area=%1;visible=%2").arg(area, layout.visible ? "1" : "0");
}
