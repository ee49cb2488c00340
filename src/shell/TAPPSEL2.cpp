#include "shell/TAPPSEL2.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int Margin = 12;

} // namespace

TAPPSEL2::TAPPSEL2(QWidget* parent)
    : StartDialog(parent, QStringLiteral("APPSEL2"), QStringLiteral("Select Application"),
                  {277, 246}, Qt::WindowSystemMenuHint) {
    const int inner = width() - 2 * Margin;

    Label1 = new QLabel(QStringLiteral("Select from the following options:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Margin, Margin, inner, 20);

    // Two large flat buttons that light up under the mouse.
    const QString flat = QStringLiteral(
        "QPushButton { background: #f5f8fb; border: 1px solid #c4d3e2; border-radius: 4px; "
        "color: #0b3d6e; }"
        "QPushButton:hover, QPushButton:focus { background: #e3edf7; border-color: #1d5c94; }"
        "QPushButton:pressed { background: #cfe0f0; }");
    const auto application = [&](const QString& name, const QString& text, const QString& hint,
                                 int top, Kind kind) {
        QPushButton* result = startlook::button(this, name, text, hint);
        result->setFlat(true);
        result->setFont(startlook::font(16, true));
        result->setStyleSheet(flat);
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
    CancelButton->setGeometry(width() - Margin - 110, height() - Margin - 30, 110, 30);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TAPPSEL2::start(Kind kind) {
    if (startProject)
        startProject(kind);
    accept();
}
