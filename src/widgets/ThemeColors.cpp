/*
 * Derives colours from the application's palette and keeps widgets in step when the palette
 * changes. Each widget stores its role in dynamic properties, a kind of surface or a wanted text
 * colour. A ThemeFollower child holds closures that recompute the widget's palette or style sheet,
 * and it runs them again on each palette change. In a light palette surfaces use a fixed table of
 * colours; in a dark one they become shades of the window colour that keep the table colour's hue.
 * Text is moved in lightness until it meets a contrast ratio against its background, using the
 * WCAG relative-luminance and contrast formulas.
 */
#include "widgets/ThemeColors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

const QColor ThemeColors::Navy(0x0b, 0x3d, 0x6e);
const QColor ThemeColors::Red(0xff, 0x00, 0x00);
const QColor ThemeColors::Grey(0x80, 0x80, 0x80);
const QColor ThemeColors::LinkBlue(0x00, 0x00, 0xff);
const QColor ThemeColors::DarkGrey(0x33, 0x33, 0x33);
const QColor ThemeColors::Black(0x00, 0x00, 0x00);
const QColor ThemeColors::LinkHover(0xff, 0x00, 0x00);

namespace {

// The surface is stored as the enum's int and the ink as a QColor, where an invalid colour means
// the palette's own text colour.
const char* const SurfaceProperty = "enervaneSurface";
const char* const InkProperty = "enervaneInk";

// Adjusted colours aim a little above the minimum, so that a background a shade off the one
// computed (a tab pane, a gradient) still reads.
constexpr double AdjustedContrast = ThemeColors::MinimumContrast + 0.3;

// Expands one sRGB channel from 0..1 to linear light: a straight line below the threshold, a power
// curve above it; 0.5 gives about 0.214.
double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The runs of one widget's colour rules, again after each change of the palette or style.
class ThemeFollower : public QObject {
public:
    // Parented to the widget, so it is deleted with it, and with it the closures that hold the
    // widget pointer.
    explicit ThemeFollower(QWidget* widget) : QObject(widget) {
        setObjectName(QStringLiteral("ThemeFollower"));
        widget->installEventFilter(this);
    }

    // Each rule runs once at once, so its effect shows before any palette change arrives.
    void add(std::function<void()> apply) {
        apply();
        rules.push_back(std::move(apply));
    }

    // Keeps at most one follower per widget: an existing one is found among the widget's direct
    // children, otherwise a new one is made.
    static ThemeFollower* of(QWidget* widget) {
        for (QObject* child : widget->children())
            if (auto* follower = dynamic_cast<ThemeFollower*>(child))
                return follower;
        return new ThemeFollower(widget);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The application's palette is already the new one when its widgets hear of it; every
        // colour here is derived from it, so the order in which they hear does not matter.
        // Windows hear of a new application palette, the widgets in them of their palette
        // changing; the rules' own changes do not run the rules again.
        const QEvent::Type type = event->type();
        if ((type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange) &&
            !running) {
            running = true;
            for (const auto& apply : rules)
                apply();
            running = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<std::function<void()>> rules;
    bool running = false;
};

// A dark shade of a colour's hue for dark palettes: a little lighter than the window, so that
// the surface still stands out from it.
QColor shade(const QColor& tint, const QPalette& palette, double lift) {
    // Saturation is capped at 0.3 so dark surfaces stay muted, and lightness is the window's plus
    // the lift; a window of lightness 0.18 with a lift of 0.10 gives 0.28.
    const QColor window = palette.color(QPalette::Window).toHsl();
    const QColor hsl = tint.toHsl();
    const float saturation = std::min(hsl.hslSaturationF(), 0.3f);
    const float lightness = std::clamp(window.lightnessF() + static_cast<float>(lift), 0.0f, 1.0f);
    // An achromatic colour reports hue -1 in Qt; raising it to 0 gives fromHslF a valid hue, and
    // with no saturation it shows no tint.
    return QColor::fromHslF(std::max(hsl.hslHueF(), 0.0f), saturation, lightness).toRgb();
}

struct SurfaceLook {
    QColor light;  // the program's own colour
    QColor border; // its border line in a light palette
    double lift;   // how much lighter than the window in a dark palette
};

// Window has no colours of its own: its invalid border makes border fall back to the palette's
// Mid. The final return only covers values outside the enum.
SurfaceLook look(ThemeColors::Surface surface) {
    using S = ThemeColors::Surface;
    switch (surface) {
    case S::Window:
        return {QColor(), QColor(), 0.0};
    case S::Paper:
        return {QColor(0xff, 0xff, 0xff), QColor(0xc4, 0xd3, 0xe2), 0.0};
    case S::StepPanel:
        return {QColor(0xff, 0xff, 0xe1), QColor(0xd8, 0xd3, 0x9a), 0.10};
    case S::ActionBox:
        return {QColor(0xf4, 0xf7, 0xfb), QColor(0xc9, 0xd6, 0xe4), 0.05};
    case S::ChooserPanel:
        return {QColor(217, 233, 251), QColor(0xc4, 0xd3, 0xe2), 0.08};
    case S::ButtonBar:
        return {QColor(0xee, 0xf2, 0xf6), QColor(0xc4, 0xd3, 0xe2), 0.04};
    case S::Tab:
        return {QColor(0xe4, 0xec, 0xf5), QColor(0x8a, 0xa4, 0xc0), 0.06};
    case S::SelectedTab:
        return {QColor(0xff, 0xff, 0xff), QColor(0x8a, 0xa4, 0xc0), 0.14};
    case S::FlatButton:
        return {QColor(0xf5, 0xf8, 0xfb), QColor(0xc4, 0xd3, 0xe2), 0.06};
    case S::FlatButtonHover:
        return {QColor(0xe3, 0xed, 0xf7), QColor(0x1d, 0x5c, 0x94), 0.12};
    case S::FlatButtonPressed:
        return {QColor(0xcf, 0xe0, 0xf0), QColor(0x1d, 0x5c, 0x94), 0.18};
    }
    return {};
}

} // namespace

// Relative luminance from the linearised channels, from 0 for black to 1 for white.
double ThemeColors::luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// The ratio runs from 1 for equal colours to 21 for black against white, and the order of the
// arguments does not matter.
double ThemeColors::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A palette counts as dark when its window is darker than its text, with no fixed threshold.
bool ThemeColors::isDark(const QPalette& palette) {
    return luminance(palette.color(QPalette::Window)) <
           luminance(palette.color(QPalette::WindowText));
}

QColor ThemeColors::readable(const QColor& wanted, const QColor& background) {
    if (!wanted.isValid() || !background.isValid() ||
        contrast(wanted, background) >= MinimumContrast)
        return wanted;
    // Towards black on a light background, towards white on a dark one: the hue and its
    // saturation stay, only the lightness moves.
    const bool darken = contrast(Qt::black, background) >= contrast(Qt::white, background);
    const QColor hsl = wanted.toHsl();
    const float hue = std::max(hsl.hslHueF(), 0.0f);
    const float saturation = hsl.hslSaturationF();
    float lightness = hsl.lightnessF();
    // Moves towards black or white, whichever contrasts more with the background, in steps of 0.01
    // for at most 100 steps, and stops at the first colour that reaches AdjustedContrast. If
    // lightness reaches 0 or 1 first, plain black or white is returned.
    for (int step = 0; step < 100; ++step) {
        lightness = std::clamp(lightness + (darken ? -0.01f : 0.01f), 0.0f, 1.0f);
        const QColor candidate = QColor::fromHslF(hue, saturation, lightness).toRgb();
        if (contrast(candidate, background) >= AdjustedContrast)
            return candidate;
        if (lightness <= 0.0f || lightness >= 1.0f)
            break;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

// In a light palette each surface uses its table colour; in a dark one Paper takes the palette's
// Base and every other surface a shade lifted above the window.
QColor ThemeColors::surface(Surface surface, const QPalette& palette) {
    if (surface == Surface::Window)
        return palette.color(QPalette::Window);
    const SurfaceLook l = look(surface);
    if (!isDark(palette))
        return l.light;
    if (surface == Surface::Paper)
        return palette.color(QPalette::Base);
    return shade(l.light, palette, l.lift);
}

// In a dark palette borders use a lift of 0.25, more than any surface's, so the line is lighter
// than the surface it edges unless both are clamped at full lightness.
QColor ThemeColors::border(Surface surface, const QPalette& palette) {
    const SurfaceLook l = look(surface);
    if (!l.border.isValid())
        return palette.color(QPalette::Mid);
    if (!isDark(palette))
        return l.border;
    return shade(l.border, palette, 0.25);
}

QColor ThemeColors::text(Surface surface, const QPalette& palette) {
    return readable(palette.color(QPalette::WindowText), ThemeColors::surface(surface, palette));
}

// Uses the application palette for the widget's class, not the widget's own, so the colours these
// rules set never feed back into their own input.
QPalette ThemeColors::basePalette(const QWidget* widget) {
    return QApplication::palette(widget);
}

QColor ThemeColors::background(const QWidget* widget) {
    const QPalette base = basePalette(widget);
    // The widget's own face first: a button paints its own, a shade lighter than the palette's
    // button colour the darker that is.
    if (auto* button = qobject_cast<const QPushButton*>(widget);
        button && !button->isFlat() && !widget->property(SurfaceProperty).isValid()) {
        const QColor face = base.color(QPalette::Button);
        // A darker face is lightened more: a face of grey 60 gives lighter(120), while grey 200
        // gives a negative step that is raised to lighter(101).
        return face.lighter(100 + std::max(1, (180 - qGray(face.rgb())) / 6));
    }
    // The first ancestor with a surface property wins, then the first one that fills its own
    // background; the walk stops at the window, so a dialog does not take its parent's colour.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant surface = w->property(SurfaceProperty);
        if (surface.isValid())
            return ThemeColors::surface(static_cast<Surface>(surface.toInt()), base);
        if (w->autoFillBackground())
            return w->palette().color(w->backgroundRole());
    }
    return base.color(QPalette::Window);
}

void ThemeColors::setSurface(QWidget* widget, Surface surface) {
    // A second call finds the rule already in place, and that rule reads the property each time,
    // so the call only stores the new kind and repaints.
    const bool known = widget->property(SurfaceProperty).isValid();
    widget->setProperty(SurfaceProperty, static_cast<int>(surface));
    if (known) {
        // Already followed: paint the new surface now.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, ThemeColors::surface(surface, basePalette(widget)));
        widget->setPalette(palette);
        return;
    }
    // Without filling its background, the widget would not show the Window colour set in its
    // palette.
    widget->setAutoFillBackground(true);
    ThemeFollower::of(widget)->add([widget] {
        const auto current = static_cast<Surface>(widget->property(SurfaceProperty).toInt());
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, ThemeColors::surface(current, basePalette(widget)));
        widget->setPalette(palette);
    });
}

void ThemeColors::setInk(QWidget* widget, const QColor& wanted) {
    const bool known = widget->property(InkProperty).isValid();
    // An invalid colour is stored as an invalid QColor rather than left unset, so the property
    // stays valid and later calls see it as known.
    widget->setProperty(InkProperty, wanted.isValid() ? QVariant(wanted) : QVariant(QColor()));
    const auto apply = [widget] {
        QColor color = widget->property(InkProperty).value<QColor>();
        if (!color.isValid()) {
            const QPalette base = basePalette(widget);
            // With no wanted colour, buttons take ButtonText and other widgets WindowText from the
            // application palette.
            color = base.color(qobject_cast<QAbstractButton*>(widget) ? QPalette::ButtonText
                                                                      : QPalette::WindowText);
        }
        const QColor shown = readable(color, background(widget));
        QPalette palette = widget->palette();
        // All three text roles get the same colour, so labels, editable text and buttons all show
        // it.
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, shown);
        widget->setPalette(palette);
    };
    if (known)
        apply();
    else
        ThemeFollower::of(widget)->add(apply);
}

QColor ThemeColors::ink(const QWidget* widget) {
    return widget->property(InkProperty).value<QColor>();
}

void ThemeColors::follow(QWidget* widget, std::function<void()> apply) {
    ThemeFollower::of(widget)->add(std::move(apply));
}

void ThemeColors::followStyleSheet(QWidget* widget, std::function<QString()> sheet) {
    follow(widget, [widget, sheet = std::move(sheet)] {
        // A style sheet set again polishes the widget and its children again: only when it
        // changed.
        const QString text = sheet();
        if (widget->styleSheet() != text)
            widget->setStyleSheet(text);
    });
}

void ThemeColors::setBoxStyle(QWidget* widget, Surface surface, const QString& selector) {
    setSurface(widget, surface);
    // The style sheet is recomputed on every palette change so that background, border and text
    // follow it, while setSurface keeps the palette's Window role in step.
    followStyleSheet(widget, [widget, surface, selector] {
        const QPalette base = basePalette(widget);
        const QString rule =
            QStringLiteral("background: %1; border: 1px solid %2; color: %3;")
                .arg(ThemeColors::surface(surface, base).name(),
                     ThemeColors::border(surface, base).name(), text(surface, base).name());
        // With a selector the declarations are wrapped in a block for it, so only matching widgets
        // take them.
        return selector.isEmpty() ? rule
                                  : selector + QStringLiteral(" { ") + rule + QStringLiteral(" }");
    });
}

// isDark reports this palette as dark, since its window is far darker than its text; its Mid is
// darker than Window, so borders that fall back to Mid sit darker than the window.
QPalette ThemeColors::darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    dark.setColor(QPalette::Light, QColor(80, 80, 84));
    dark.setColor(QPalette::Midlight, QColor(70, 70, 74));
    dark.setColor(QPalette::Mid, QColor(40, 40, 42));
    dark.setColor(QPalette::Dark, QColor(25, 25, 27));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Link, QColor(100, 160, 255));
    return dark;
}
