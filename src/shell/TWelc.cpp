/*
 * Builds the start-up windows' shared look and base dialog, and the welcome screen itself.
 * StartDialog fixes the client size and font, and calls the virtual FormShow on every show that
 * the program itself asks for. TWelc puts a blue artwork column on the left and two overlapping
 * pages to its right: an introduction and a choice page. FormShow picks one page per show from the
 * first-run setting. Continue switches from the introduction to the choice page. A choice button
 * stores its Choice in Shared and accepts. Every way of closing passes through done, which stores
 * the "Show Dialog" box as a start-up option.
 */
#include "shell/TWelc.h"

#include "core/ProgramInfo.h"
#include "reports/Typeface.h"

#include "core/Settings.h"
#include "core/SharedState.h"
#include "widgets/ArtPicture.h"
#include "widgets/ThemeColors.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString HeadingText = QStringLiteral("Welcome to the %1").arg(QLatin1String(ProgramCaption));
const QString WelcomeText = QStringLiteral(
    "Welcome to the DRV742 Enervane Program. This program estimates electrical energy "
    "consumption for fan and pump applications when using an AC motor in combination with an "
    "QVN DRV742 AC Variable Frequency Drive. The software compares the use of an QVN DRV742 AC "
    "Drive against conventional  control methods such as outlet dampers, inlet vanes, "
    "throttling valves, etc...");
const QString InterfaceText = QStringLiteral(
    "The Enervane software consists of a user friendly interface that allows the user to "
    "estimate energy consumption of a new or existing system in a quick and easy way.");
const QString MakerName = QStringLiteral("QVN Inc.");

// Width of the artwork column. Pages start at this x and take the rest, 750 - 200 = 550 pixels in
// the welcome screen.
constexpr int ArtWidth = 200;
constexpr int PageMargin = 20;

// A label of running text, wrapped to the page's width; the text's own blanks are kept.
QLabel* paragraph(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Plain text format, so the label never interprets the text as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A page right of the artwork; it opens with the heading, a line and the welcome text, and
// its layout is returned for the rest.
QVBoxLayout* newPage(QWidget* window, QWidget*& page, const QString& name) {
    // page is an out parameter, so the caller's member (Panel4 or Panel5) is set before the
    // returned layout is filled.
    page = new QWidget(window);
    page->setObjectName(name);
    // Both pages get the same rectangle, so only one of them may be visible at a time.
    page->setGeometry(ArtWidth, 0, window->width() - ArtWidth, window->height());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(PageMargin, 16, PageMargin, 16);
    layout->setSpacing(10);
    layout->addWidget(startlook::heading(page, HeadingText));
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(paragraph(page, WelcomeText));
    return layout;
}

} // namespace

namespace startlook {

QFont font(int pixels, bool bold) {
    return programFont(pixels, bold);
}

QLabel* heading(QWidget* parent, const QString& text, int pixels) {
    auto* label = new QLabel(text, parent);
    label->setFont(font(pixels, true));
    ThemeColors::setInk(label, ThemeColors::Navy);
    return label;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text,
                    const QString& hint) {
    auto* result = new QPushButton(text, parent);
    result->setObjectName(name);
    result->setToolTip(hint);
    result->setFont(font());
    result->setMinimumSize(110, 30);
    return result;
}

QPushButton* continueButton(QWidget* parent, const QString& hint) {
    QPushButton* result =
        button(parent, QStringLiteral("ContinueButton"), QStringLiteral("&Continue"), hint);
    initProgramArt();
    result->setIcon(QIcon(QStringLiteral(":/widgets/art/close.svg")));
    result->setIconSize(QSize(16, 16));
    // The picture after the caption.
    result->setLayoutDirection(Qt::RightToLeft);
    // As the dialog's default button it answers the Enter key.
    result->setDefault(true);
    return result;
}

} // namespace startlook

StartDialog::StartDialog(QWidget* parent, const QString& name, const QString& caption, QSize client,
                         Qt::WindowFlags extraFlags)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | extraFlags) {
    setObjectName(name);
    setWindowTitle(caption);
    setFont(startlook::font());
    setFixedSize(client);
}

void StartDialog::showEvent(QShowEvent* event) {
    // A window restored from the task bar is no new show.
    if (!event->spontaneous())
        FormShow();
    // FormShow runs before the base handler, so the chosen page and the focus are in place when
    // the window appears.
    QDialog::showEvent(event);
}

// Only the close box, above the program's other windows.
TWelc::TWelc(QWidget* parent)
    : StartDialog(parent, QStringLiteral("Welc"), QStringLiteral("Welcome Screen"), {750, 343},
                  Qt::CustomizeWindowHint) {
    initProgramArt();

    // The artwork: the program's picture and name on the program's blue.
    Image1 = new QWidget(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAttribute(Qt::WA_StyledBackground);
    Image1->setStyleSheet(QStringLiteral(
        "#Image1 { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 #1d5c94, "
        "stop: 1 #0b3d6e); } QLabel { color: #cfe0f0; }"));
    Image1->setGeometry(0, 0, ArtWidth, height());
    ProgramIcon = new ArtPicture(QStringLiteral(":/widgets/art/enervane.svg"), Image1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // Centred in the column: (200 - 96) / 2 = 52.
    ProgramIcon->setGeometry((ArtWidth - 96) / 2, 62, 96, 96);
    // Each text is as wide as the artwork and rows * (pixels + 4) high. The two-row 12-pixel
    // caption at 238 takes 2 * 16 = 32 pixels and ends at 270.
    const auto artText = [this](const QString& text, int pixels, bool bold, int top, int rows) {
        auto* label = new QLabel(text, Image1);
        label->setFont(startlook::font(pixels, bold));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, top, ArtWidth, rows * (pixels + 4));
        return label;
    };
    artText(QStringLiteral("QVN DRV742"), 14, false, 172, 1);
    // The label's own style sheet takes precedence over the light QLabel colour set in Image1's
    // style sheet, for this line only.
    artText(QStringLiteral("Enervane"), 28, true, 192, 1)
        ->setStyleSheet(QStringLiteral("color: #ffffff;"));
    artText(QStringLiteral("Energy savings estimator\nfor fans and pumps"), 12, false, 238, 2);

    // Both pages are built in the same rectangle. Hiding Panel5 keeps the introduction page
    // visible until FormShow picks the page for the show.
    buildIntroductionPage();
    buildChoicePage();
    Panel5->hide();
}

void TWelc::buildIntroductionPage() {
    QVBoxLayout* layout = newPage(this, Panel4, QStringLiteral("Panel4"));
    layout->addWidget(paragraph(Panel4, InterfaceText));
    // The stretch pushes the maker row and the bottom row to the foot of the page.
    layout->addStretch();

    auto* maker = new QHBoxLayout;
    maker->setSpacing(10);
    Image2 = new ArtPicture(QStringLiteral(":/widgets/art/enervane.svg"), Panel4);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(32, 32);
    maker->addWidget(Image2);
    MakerLabel = new QLabel(MakerName, Panel4);
    MakerLabel->setObjectName(QStringLiteral("MakerLabel"));
    MakerLabel->setFont(startlook::font(15, true));
    ThemeColors::setInk(MakerLabel, ThemeColors::Navy);
    maker->addWidget(MakerLabel);
    maker->addStretch();
    layout->addLayout(maker);
    layout->addSpacing(8);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(
        new QLabel(QStringLiteral("Click on the \"Continue\" button to get started."), Panel4));
    bottom->addStretch();
    ContinueButton = startlook::continueButton(Panel4, QStringLiteral("Continue..."));
    connect(ContinueButton, &QPushButton::clicked, this, [this] { ContinueButtonClick(); });
    bottom->addWidget(ContinueButton);
    layout->addLayout(bottom);
}

void TWelc::buildChoicePage() {
    QVBoxLayout* layout = newPage(this, Panel5, QStringLiteral("Panel5"));
    layout->addSpacing(4);

    // button points at the member to fill, so one loop builds all three rows and sets
    // NewProjectButton, OpenProjectButton and ProgramSetupButton.
    struct Row {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        const char* description;
        Choice choice;
    };
    const Row rows[] = {
        {&NewProjectButton, "NewProjectButton", "&New Project", "Start a New Project",
         "Start a new Fan or Pump Enervane Project.", NewProjectChoice},
        {&OpenProjectButton, "OpenProjectButton", "&Open Project",
         "Open an Existing Enervane Project", "Open a previously saved Enervane Project.",
         OpenProjectChoice},
        {&ProgramSetupButton, "ProgramSetupButton", "&Program Setup", "Program properties",
         "Setup program preferences, company and user information.", SetupChoice},
    };
    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(14);
    choices->setVerticalSpacing(8);
    // 3 is the number of entries in rows.
    for (int i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        QPushButton* choiceButton =
            startlook::button(Panel5, QString::fromLatin1(row.name),
                              QString::fromLatin1(row.caption), QString::fromLatin1(row.hint));
        choiceButton->setFixedWidth(140);
        *row.button = choiceButton;
        // Copied out because rows is local to this function and no longer exists when a button is
        // clicked.
        const Choice choice = row.choice;
        connect(choiceButton, &QPushButton::clicked, this, [this, choice] { choose(choice); });
        choices->addWidget(choiceButton, i, 0);
        choices->addWidget(new QLabel(QString::fromLatin1(row.description), Panel5), i, 1);
    }
    // The description column takes all spare width, keeping the buttons at their fixed 140 pixels.
    choices->setColumnStretch(1, 1);
    layout->addLayout(choices);
    layout->addStretch();

    auto* bottom = new QHBoxLayout;
    WelcBox = new QCheckBox(QStringLiteral("Show Dialog"), Panel5);
    WelcBox->setObjectName(QStringLiteral("WelcBox"));
    WelcBox->setToolTip(
        QStringLiteral("Uncheck to bypass welcome screen during startup of this program"));
    WelcBox->setFont(startlook::font());
    bottom->addWidget(WelcBox);
    bottom->addStretch();
    CloseButton = startlook::button(Panel5, QStringLiteral("CloseButton"), QStringLiteral("&Close"),
                                    QStringLiteral("Close Welcome Window"));
    // Close only rejects, leaving WelcomeChoice at NoChoice as FormShow set it.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(CloseButton);
    layout->addLayout(bottom);
}

void TWelc::FormShow() {
    // Reset on each show, so a close without a choice leaves NoChoice.
    Shared.WelcomeChoice = NoChoice;
    const Setting& firstRun = setting(SettingFirstRun);
    // A set first-run flag shows the introduction page; otherwise the choice page shows.
    const bool introduction = readFlag(firstRun);
    Panel4->setVisible(introduction);
    Panel5->setVisible(!introduction);
    // false is written after the introduction has been picked, so later shows go straight to the
    // choice page.
    if (introduction)
        writeFlag(firstRun, false);
    // Checked on each show, so done stores true unless the user unchecks the box during this show.
    WelcBox->setChecked(true);
    (introduction ? ContinueButton : NewProjectButton)->setFocus();
}

// Moves from the introduction to the choice page within the same show and focuses the first
// choice.
void TWelc::ContinueButtonClick() {
    Panel4->hide();
    Panel5->show();
    NewProjectButton->setFocus();
}

void TWelc::choose(Choice choice) {
    // Stored before accept, so the choice is in place once the dialog has closed.
    Shared.WelcomeChoice = choice;
    accept();
}

void TWelc::done(int result) {
    // QDialog's accept and reject both end in done, so the box is stored whichever way the window
    // closes.
    writeFlag(optionSetting(OptionShowWelcome), WelcBox->isChecked());
    QDialog::done(result);
}
