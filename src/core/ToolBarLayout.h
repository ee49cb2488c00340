#pragma once

#include <QString>

#include <optional>

// The tool bar's layout as the main window keeps it in the settings store: a short text of
// our own, "area=top;visible=1". A stored value is checked whole before anything of it is
// used, so a damaged or crafted one is simply ignored: it is at most 64 characters, holds
// only the two known keys once each, and only their known values.
struct ToolBarLayout {
    enum class Area { Top, Bottom, Left, Right };
    Area area = Area::Top;
    bool visible = true;

    bool operator==(const ToolBarLayout&) const = default;
};

std::optional<ToolBarLayout> parseToolBarLayout(const QString& text);
QString formatToolBarLayout(const ToolBarLayout& layout);
