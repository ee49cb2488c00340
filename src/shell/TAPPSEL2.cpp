/*
 * Builds the "Select Application" dialog by hand, inside a 12-pixel margin: a prompt, two tall
 * flat buttons for a fan or a pump project, and a Cancel button. A click on an application button
 * calls start with that button's kind. start runs the startProject callback, if one is set, and
 * then accepts the dialog; Cancel rejects it.
 */
#include "shell/TAPPSEL2.h"

#include "widgets/ThemeColors.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int Margin = 12;

} // namespace

TAPPSEL2::TAPPSEL2(QWidget* parent)
    : StartDialog(parent, QStringLiteral("APPSEL2"), QStringLiteral("Select Application"),
                  {277, 246}, Qt::WindowSystemMenuHint) {
    // The shared width of the label and the application buttons: the widget's width less one
    // margin on each side.
    const int inner = width() - 2 * Margin;

    Label1 = new QLabel(QStringLiteral("Select from the following options:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Margin, Margin, inner, 20);

    // Two large flat buttons that light up under the mouse, in navy on the palette's colours:
    // one navy that reads on the button in all its states.
    const auto flat = [](QPushButton* button) {
        using S = ThemeColors::Surface;
        const QPalette base = ThemeColors::basePalette(button);
        QColor navy = ThemeColors::Navy;
        // Each readable call adjusts the navy against one of the three button surfaces in turn.
        // The second pass checks the result again against all three, after the later adjustments.
        for (int pass = 0; pass < 2; ++pass)
            for (S state : {S::FlatButton, S::FlatButtonHover, S::FlatButtonPressed})
                navy = ThemeColors::readable(navy, ThemeColors::surface(state, base));
        return QStringLiteral(
                   "QPushButton { background: %1; border: 1px solid %2; border-radius: 4px; "
                   "color: %3; }"
                   "QPushButton:hover, QPushButton:focus { background: %4; border-color: %5; }"
                   "QPushButton:pressed { background: %6; }")
            .arg(ThemeColors::surface(S::FlatButton, base).name(),
                 ThemeColors::border(S::FlatButton, base).name(), navy.name(),
                 ThemeColors::surface(S::FlatButtonHover, base).name(),
                 ThemeColors::border(S::FlatButtonHover, base).name(),
                 ThemeColors::surface(S::FlatButtonPressed, base).name());
    };
    const auto application = [&](const QString& name, const QString& text, const QString& hint,
                                 int top, Kind kind) {
        QPushButton* result = startlook::button(this, name, text, hint);
        result->setFlat(true);
        result->setFont(startlook::font(16, true));
        // The callback builds the sheet from the palette each time followStyleSheet calls it,
        // rather than passing a fixed string.
        ThemeColors::followStyleSheet(result, [result, flat] { return flat(result); });
        result->setGeometry(Margin, top, inner, 70);
        connect(result, &QPushButton::clicked, this, [this, kind] { start(kind); });
        return result;
    };
    FanButton = application(QStringLiteral("FanButton"), QStringLiteral("&Fan Application"),
                            QStringLiteral("Start a New Fan Application Estimation"), 42, FanKind);
    PumpButton =
        application(QStringLiteral("PumpButton"), QStringLiteral("&Pump Application"),
                    QStringLiteral("Start a New Pump Application Estimation"), 122, PumpKind);

    CancelButton = startlook::button(this, QStringLiteral("CancelButton"),
                                     QStringLiteral("&Cancel"), QString());
    // Pinned to the bottom-right corner: 110 by 30 pixels, one margin in from the right and bottom
    // edges.
    CancelButton->setGeometry(width() - Margin - 110, height() - Margin - 30, 110, 30);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TAPPSEL2::start(Kind kind) {
    if (startProject)
        startProject(kind);
    // Accepted even when no callback is set, so the dialog still closes.
    accept();
}
