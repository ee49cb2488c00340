/*
 * Shows a fixed-size guide listing the six wizard steps as numbered link titles, a sample step
 * rectangle, and a bottom bar with Go Back and Start Estimation buttons. The widgets are built in
 * the constructor, or by setVisible on the first show when the caller defers the content. Each
 * show clears Shared.GuideAccepted. Any step title or the Continue button sets it and accepts,
 * while Go Back rejects and leaves it false.
 */
#include "shell/TGuideIt.h"

#include "core/SharedState.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr const char* StepTitleTexts[TGuideIt::StepCount] = {
    "Enter Customer Information",
    "Enter Operation, Motor and VFD/Inverter Data",
    "Enter Duty Cycle Percentages",
    "Energy Savings Estimation Overview",
    "Energy Savings Estimation and Duty Cycle Graph",
    "View and Print Enervane report"};

constexpr int Left = 24;
// Step i starts at StepTop + i * StepPitch, so the sixth step (i = 5) starts at 62 + 160 = 222.
constexpr int StepTop = 62;
constexpr int StepPitch = 32;
// The bar fills the dialog's last 56 pixels, so its top is at 369 - 56 = 313, below the sample row
// that ends at 268 + 28 = 296.
constexpr int BarHeight = 56;

} // namespace

TGuideIt::TGuideIt(QWidget* parent, WindowContent content)
    : StartDialog(parent, QStringLiteral("GuideIt"), QStringLiteral("Enervane"), {632, 369},
                  Qt::WindowSystemMenuHint) {
    if (content == WindowContent::Built)
        buildContent();
}

// built is set first, so a later setVisible never builds a second set of widgets.
void TGuideIt::buildContent() {
    built = true;
    Label1 = startlook::heading(
        this, QStringLiteral("Follow each step to complete your energy savings estimation."), 16);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Full width less both margins: 632 - 48 = 584 pixels.
    Label1->setGeometry(Left, 18, width() - 2 * Left, 24);

    for (int i = 0; i < StepCount; ++i) {
        const int top = StepTop + i * StepPitch;
        auto* number = new QLabel(QStringLiteral("%1.").arg(i + 1), this);
        number->setObjectName(QStringLiteral("Step%1Number").arg(i + 1));
        number->setFont(startlook::font(15, true));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setGeometry(Left, top, 28, 24);
        StepNumbers[static_cast<std::size_t>(i)] = number;

        auto* title = new TLink(QString::fromLatin1(StepTitleTexts[i]), this);
        title->setObjectName(QStringLiteral("Step%1Title").arg(i + 1));
        QFont linkFont = startlook::font(15);
        linkFont.setUnderline(true);
        title->setFont(linkFont);
        title->setToolTip(QStringLiteral("Click here to start with step 1."));
        // Only the words answer the mouse.
        title->setGeometry(Left + 40, top, title->sizeHint().width(), 24);
        // Every title, whatever its step, runs the same ContinueClick as the Continue button.
        connect(title, &TLink::clicked, this, [this] { ContinueClick(); });
        StepTitles[static_cast<std::size_t>(i)] = title;
    }

    // The sample of the wizard's step panels.
    const int sampleTop = StepTop + StepCount * StepPitch + 14;
    // The sample row starts 14 pixels below the last step's pitch: 62 + 6 * 32 + 14 = 268.
    SampleText = new QLabel(
        QStringLiteral("Steps are indicated by a yellow rectangle holding the step number:"), this);
    SampleText->setObjectName(QStringLiteral("SampleText"));
    SampleText->setGeometry(Left, sampleTop, SampleText->sizeHint().width(), 28);
    SampleStep = new QLabel(QStringLiteral("Step 1."), this);
    SampleStep->setObjectName(QStringLiteral("SampleStep"));
    SampleStep->setFont(startlook::font(14, true));
    SampleStep->setAlignment(Qt::AlignCenter);
    ThemeColors::setBoxStyle(SampleStep, ThemeColors::Surface::StepPanel);
    // The rectangle is placed 12 pixels right of the sentence's sizeHint width, so it follows the
    // length of the text.
    SampleStep->setGeometry(SampleText->geometry().right() + 12, sampleTop, 76, 28);

    BottomBar = new QWidget(this);
    BottomBar->setObjectName(QStringLiteral("BottomBar"));
    BottomBar->setAttribute(Qt::WA_StyledBackground);
    ThemeColors::setSurface(BottomBar, ThemeColors::Surface::ButtonBar);
    // The bar's style sheet is given as a callback that builds the background and top border
    // colours from the ButtonBar surface of the bar's base palette.
    ThemeColors::followStyleSheet(BottomBar, [this] {
        using S = ThemeColors::Surface;
        const QPalette base = ThemeColors::basePalette(BottomBar);
        return QStringLiteral("#BottomBar { background: %1; border-top: 1px solid %2; }")
            .arg(ThemeColors::surface(S::ButtonBar, base).name(),
                 ThemeColors::border(S::ButtonBar, base).name());
    });
    BottomBar->setGeometry(0, height() - BarHeight, width(), BarHeight);
    auto* buttons = new QHBoxLayout(BottomBar);
    buttons->setContentsMargins(Left, 12, Left, 12);
    buttons->setSpacing(10);
    buttons->addStretch();
    GoBackButton =
        startlook::button(BottomBar, QStringLiteral("GoBackButton"), QStringLiteral("&Go Back"),
                          QStringLiteral("Go back to the main menu"));
    // Go Back only rejects, so GuideAccepted stays false as FormShow left it.
    connect(GoBackButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(GoBackButton);
    ContinueButton = startlook::continueButton(BottomBar, QStringLiteral("Start Estimation"));
    connect(ContinueButton, &QPushButton::clicked, this, [this] { ContinueClick(); });
    buttons->addWidget(ContinueButton);
}

void TGuideIt::setVisible(bool visible) {
    // The content is built before the base shows the dialog, so the widgets exist when showEvent
    // calls FormShow, which focuses ContinueButton.
    if (visible && !built)
        buildContent();
    StartDialog::setVisible(visible);
}

void TGuideIt::FormShow() {
    // Cleared on each show, so a close by Go Back, Esc or the close box reads as not accepted.
    Shared.GuideAccepted = false;
    // The step titles come first in the Tab order, but the guide opens on its default button.
    ContinueButton->setFocus(Qt::OtherFocusReason);
}

void TGuideIt::ContinueClick() {
    // Set before accept, so anyone reading the flag after the dialog closes sees it true.
    Shared.GuideAccepted = true;
    accept();
}
