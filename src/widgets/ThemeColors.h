#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <functional>

class QWidget;

// Every text colour of the windows and the background it stands on, derived from the desktop's
// palette in one place. The program's own colours (the navy headings, the red amounts, the
// blue links, the pale yellow step panels) are kept where they read well on the background
// they actually get, and made lighter or darker along their hue where they do not, so that
// light and dark desktop themes both read. The windows follow a change of the desktop's
// palette while they are open. Printed pages and the charts drawn for them keep their white
// paper and are not touched.
class ThemeColors {
public:
    ThemeColors() = delete;

    // Text reads when its contrast against its background is at least this (WCAG AA).
    static constexpr double MinimumContrast = 4.5;

    // The program's own colours of text.
    static const QColor Navy;      // headings
    static const QColor Red;       // alerts, negative amounts, the active project
    static const QColor Grey;      // hints
    static const QColor LinkBlue;  // links
    static const QColor DarkGrey;  // the about box's text
    static const QColor Black;     // links under the mouse in the status line
    static const QColor LinkHover; // links under the mouse

    // The backgrounds the program paints itself. In a light palette they are the program's own
    // colours; in a dark one, a dark shade of the same hue.
    enum class Surface {
        Window,           // the palette's window
        Paper,            // white: the main window's client area, the about box
        StepPanel,        // pale yellow "Step N." panels
        ActionBox,        // the report actions' boxes
        ChooserPanel,     // the graph type chooser's light blue panel
        ButtonBar,        // the guide's bottom bar
        Tab,              // the wizard's tabs
        SelectedTab,      // the wizard's current tab
        FlatButton,       // the application selection's large buttons
        FlatButtonHover,  // ... under the mouse or with the focus
        FlatButtonPressed // ... pressed
    };

    // WCAG relative luminance (0 black .. 1 white) and contrast ratio (1 .. 21).
    static double luminance(const QColor& color);
    static double contrast(const QColor& a, const QColor& b);
    // Whether a palette is a dark one (light text on dark windows).
    static bool isDark(const QPalette& palette);

    // `wanted` where it reads on `background`; otherwise the nearest colour of the same hue,
    // lighter or darker, that does.
    static QColor readable(const QColor& wanted, const QColor& background);

    // A surface's colour and the colour of its border line under a palette.
    static QColor surface(Surface surface, const QPalette& palette);
    static QColor border(Surface surface, const QPalette& palette);
    // The colour of ordinary text on a surface.
    static QColor text(Surface surface, const QPalette& palette);

    // A dark palette as desktops' dark themes give one (for the screenshots of a dark desktop
    // and the tests of every window under it).
    static QPalette darkPalette();

    // The palette the windows derive their colours from: the application's, whatever a
    // widget has set on itself.
    static QPalette basePalette(const QWidget* widget);

    // The background a widget's text stands on: the nearest surface of its own or of a parent
    // widget, the face of a button, or the window.
    static QColor background(const QWidget* widget);

    // Paints a widget's background with a surface (its children's text reads on it), now and
    // whenever the palette changes.
    static void setSurface(QWidget* widget, Surface surface);
    // Writes a widget's text in `wanted`, made readable on its background, now and whenever
    // the palette changes. An invalid colour means the palette's ordinary text (where the
    // program's text is "black", the theme's text colour reads best).
    static void setInk(QWidget* widget, const QColor& wanted);
    // The colour last given to setInk (invalid when none).
    static QColor ink(const QWidget* widget);

    // Runs `apply` now and again whenever the application's palette changes, for as
    // long as `widget` lives: for colours that go into style sheets.
    static void follow(QWidget* widget, std::function<void()> apply);
    // Gives a widget the style sheet `sheet` returns, now and whenever the palette changes.
    static void followStyleSheet(QWidget* widget, std::function<QString()> sheet);
    // A box on a surface with its border line and text that reads on it, as a style sheet
    // (under `selector`, or the widget's own rules when empty).
    static void setBoxStyle(QWidget* widget, Surface surface, const QString& selector = {});
};
