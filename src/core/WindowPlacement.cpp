/*
 * Converts a WindowPlacement to and from its stored text of five space-separated whole numbers,
 * checking every number before any is used.
 */
#include "core/WindowPlacement.h"

#include <QStringList>

#include <array>

std::optional<WindowPlacement> parseWindowPlacement(const QString& text) {
    if (text.size() > 64)
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 5)
        return std::nullopt;
    std::array<int, 5> numbers{};
    for (int i = 0; i < 5; ++i) {
        // Digits with a leading minus at most: no blanks, plus signs or other forms.
        const QString& part = parts[i];
        const qsizetype first = part.startsWith(QLatin1Char('-')) ? 1 : 0;
        // A part must have one to six digits after an optional minus. So "-" and "1234567" are
        // refused, and toInt cannot overflow. A double space makes an empty part, which fails here
        // as well.
        if (part.size() <= first || part.size() > first + 6)
            return std::nullopt;
        for (qsizetype c = first; c < part.size(); ++c)
            if (part[c] < QLatin1Char('0') || part[c] > QLatin1Char('9'))
                return std::nullopt;
        numbers[static_cast<std::size_t>(i)] = part.toInt();
    }
    const auto [x, y, width, height, maximized] = numbers;
    const int far = WindowPlacement::MaximumSize;
    // Example: "-50 30 800 600 1" passes. A width of 150 fails as below MinimumSize, and so does
    // an x or y beyond MaximumSize either side of 0.
    if (x < -far || x > far || y < -far || y > far)
        return std::nullopt;
    if (width < WindowPlacement::MinimumSize || width > far ||
        height < WindowPlacement::MinimumSize || height > far)
        return std::nullopt;
    if (maximized != 0 && maximized != 1)
        return std::nullopt;
    return WindowPlacement{QRect(x, y, width, height), maximized == 1};
}

QString formatWindowPlacement(const WindowPlacement& placement) {
    const QRect& r = placement.geometry;
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(placement.maximized ? 1 : 0);
}
