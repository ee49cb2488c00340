/*
 * Builds and runs the program's main window. The constructor creates the commands, menus, tool
 * bar, client area, status line and timers in that order, then restores the tool bar layout and
 * window placement from the settings store, and finally calls FormCreate to record the
 * command-line file. The first show calls FormShow, which reads the settings store, schedules the
 * automatic update check, and opens the command-line project or the welcome screen. An automatic
 * check and a user check share AutoUpgraderPro1 and are told apart by automaticCheckRunning. A
 * close saves the bar layout and placement only when FormCloseQuery allows it.
 */
#include "shell/TForm1.h"

#include "calc/Calculation.h"
#include "calc/ChangeSignals.h"
#include "calc/ProjectSession.h"
#include "core/MakerInfo.h"
#include "core/ParameterTable.h"
#include "core/ProgramInfo.h"
#include "core/SharedState.h"
#include "core/TReg.h"
#include "core/ToolBarLayout.h"
#include "core/WindowPlacement.h"
#include "help/Help.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"
#include "shell/TAboutBox.h"
#include "widgets/ArtPicture.h"
#include "widgets/ModalFocus.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both texts also serve as state: AutoUpdateClick refuses to start while the visible notice reads
// CheckingText, and FlashTimerTimer switches the notice between AvailableText and an empty text.
const QString CheckingText = QStringLiteral("Checking for updates...");
const QString AvailableText = QStringLiteral("Update Available");

// Creates an action owned by owner and gives it an object name. A shortcut is set only when one is
// passed, so the default empty sequence leaves the action without one.
QAction* command(QObject* owner, const char* name, const QString& caption, const QString& hint,
                 const QKeySequence& shortcut = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

void setTextColor(QLabel* label, const QColor& color) {
    ThemeColors::setInk(label, color);
}

// The document links of the right column, top to bottom: object name, caption, file.
struct DocumentEntry {
    const char* name;
    const char* caption;
    const char* file;
};
// The order matters: createClientArea adds the links in this order and assigns links[0] to
// links[4] by index to DocumentLink1, 03, 05, 02 and 04. documentFile finds a file by object name,
// so each name must be unique.
constexpr std::array<DocumentEntry, 5> Documents{{
    {"DocumentLink1", "DRV742 Brochure", "DRV742BR.pdf"},
    {"DocumentLink03", "DRV742 Technical Catalog", "DRV742TC.pdf"},
    {"DocumentLink05", "System Packages", "DRV742SP.pdf"},
    {"DocumentLink02", "Drive Options", "DRV742DO.pdf"},
    {"DocumentLink04", "Saving Tips", "SavingTips.pdf"},
}};

} // namespace

// The create steps depend on one another: menus and the tool bar add the actions made by
// createCommands, and restoreBarLayout moves the EnergyEstimator bar built by createToolBar.
TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
    initProgramArt();
    keepFocusAcrossModalWindows();
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ProgramCaption));
    setWindowIcon(QIcon(QStringLiteral(":/widgets/art/enervane.svg")));
    setAcceptDrops(true);

    // The store's path is set here; FormShow opens the store, reads and writes it, and closes it
    // again.
    REGIST = new TReg(this);
    REGIST->setObjectName(QStringLiteral("REGIST"));
    REGIST->Path = SetupKeyPath;

    AutoUpgraderPro1 = new UpdateChecker(this);
    AutoUpgraderPro1->setObjectName(QStringLiteral("AutoUpgraderPro1"));
    // One handler serves both the quiet automatic check and the user's check; see
    // updateCheckFinished.
    connect(AutoUpgraderPro1, &UpdateChecker::finished, this, &TForm1::updateCheckFinished);

    createCommands();
    createMenus();
    createToolBar();
    createClientArea();
    createStatusLine();
    createTimers();
    restoreBarLayout();
    // The caption, the status line and the recent files follow the project's state.
    connect(&changeSignals(), &ChangeSignals::projectChanged, this, &TForm1::showProjectState);
    connect(&changeSignals(), &ChangeSignals::recentFilesChanged, this, &TForm1::RefreshRecentMenu);

    // Client area 1000 x 680 below the menu bar, centred on the screen.
    resize(1000, 680 + menuBar()->sizeHint().height());
    // Without a screen the window keeps its default position.
    if (const QScreen* display = screen()) {
        const QRect free = display->availableGeometry();
        move(free.center() - QPoint(width() / 2, height() / 2));
    }
    // This runs after the centring, so a stored place overrides it, and a place that cannot be
    // used leaves the centred window.
    restorePlacement();

    // Runs last, when every widget and timer exists.
    FormCreate(arguments);
}

// The global is cleared only while it still points at this window, so a different window's
// registration is left alone.
TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

// Example: the arguments "C:/My" and "Project.KSF" become "C:/My Project.KSF". With no arguments,
// Shared.CommandLineFile keeps its earlier value. The found flag is worked out again in FormShow.
void TForm1::FormCreate(const QStringList& arguments) {
    Shared.CommandLineFileFound = false;
    // An unquoted path with blanks arrives in pieces: put it together again.
    if (!arguments.isEmpty())
        Shared.CommandLineFile = arguments.join(QLatin1Char(' '));
    if (!Shared.CommandLineFile.isEmpty() && QFileInfo(Shared.CommandLineFile).isFile())
        Shared.CommandLineFileFound = true;
    Shared.CurrencySymbol = QStringLiteral("$");
    DefineAllParameters();
}

void TForm1::createCommands() {
    NewProject =
        command(this, "NewProject", QStringLiteral("&New Project"), QStringLiteral("New Project"));
    NewProject->setIcon(QIcon(QStringLiteral(":/widgets/art/new.svg")));
    OpenProject = command(this, "OpenProject", QStringLiteral("Open Project"),
                          QStringLiteral("Open Project"), QKeySequence(Qt::CTRL | Qt::Key_O));
    OpenProject->setIcon(QIcon(QStringLiteral(":/widgets/art/open.svg")));
    SaveAs = command(this, "SaveAs", QStringLiteral("Save &As..."), QStringLiteral("Save As"));
    SaveProject = command(this, "SaveProject", QStringLiteral("Save Project"),
                          QStringLiteral("Save Project"), QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveProject->setIcon(QIcon(QStringLiteral(":/widgets/art/save.svg")));
    Properties =
        command(this, "Properties", QStringLiteral("Properties"), QStringLiteral("Properties"));
    // Four recent-file slots, HIS1 to HIS4, stay hidden until RefreshRecentMenu finds an existing
    // file for the slot.
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("HIS%1").arg(i + 1);
        HIS[i] = command(this, qPrintable(name), QStringLiteral("Report %1").arg(i + 1),
                         i == 0 ? QStringLiteral("Report 1") : QStringLiteral("Reopen quote"));
        HIS[i]->setVisible(false);
    }
    Exit1 = command(this, "Exit1", QStringLiteral("E&xit"), QStringLiteral("Exit"));
    // Closing goes through closeEvent and thus FormCloseQuery, so Exit can be refused.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);

    FAN_ANALYSIS = command(this, "FAN_ANALYSIS", QStringLiteral("Fan Application"),
                           QStringLiteral("Fan Application"));
    PUMP_ANALYSIS = command(this, "PUMP_ANALYSIS", QStringLiteral("Pump Application"),
                            QStringLiteral("Pump Application"));
    LIFETIME_ANALYSIS =
        command(this, "LIFETIME_ANALYSIS", QStringLiteral("&Lifetime and Emissions..."),
                QStringLiteral("Lifetime value and emissions of the open project"));
    connect(LIFETIME_ANALYSIS, &QAction::triggered, this, &TForm1::LIFETIME_ANALYSISClick);
    // Offered once the window is there.
    LIFETIME_ANALYSIS->setEnabled(false);

    CalculatorItem =
        command(this, "CalculatorItem", QStringLiteral("Calculator"), QStringLiteral("Calculator"));
    // The hidden Calculator link is made later in createClientArea; the lambda only uses it when
    // triggered, by which time it exists.
    connect(CalculatorItem, &QAction::triggered, this, [this] { Calculator->Click(); });

    HelpItem = command(this, "HelpItem", QStringLiteral("Help"), QStringLiteral("Help"),
                       QKeySequence(Qt::Key_F1));
    connect(HelpItem, &QAction::triggered, this,
            [this] { GetHelp(QStringLiteral("HLP_CONTENTS")); });
    VisitWeb = command(this, "VisitWeb", QStringLiteral("Visit us on the web"),
                       QStringLiteral("Visit us on the web"));
    // Likewise, URL is made in createStatusLine and given its address in FormShow.
    connect(VisitWeb, &QAction::triggered, this, [this] { URL->Click(); });
    CheckForUpdates = command(this, "CheckForUpdates", QStringLiteral("Check for updates..."),
                              QStringLiteral("Check for updates"));
    connect(CheckForUpdates, &QAction::triggered, this, &TForm1::AutoUpdateClick);
    AboutItem = command(this, "AboutItem", QStringLiteral("About"), QStringLiteral("About"));
    connect(AboutItem, &QAction::triggered, this, &TForm1::AboutClick);

    ActiveProject = command(this, "ActiveProject", QStringLiteral("Active Project"),
                            QStringLiteral("Active Project"));
    ActiveProject->setIcon(QIcon(QStringLiteral(":/widgets/art/active.svg")));
    connect(ActiveProject, &QAction::triggered, this, &TForm1::ActiveProjectClick);
    connect(Properties, &QAction::triggered, this, &TForm1::PropertiesClick);

    connect(NewProject, &QAction::triggered, this, &TForm1::NewProjectClick);
    connect(FAN_ANALYSIS, &QAction::triggered, this, &TForm1::FAN_ANALYSISClick);
    connect(PUMP_ANALYSIS, &QAction::triggered, this, &TForm1::PUMP_ANALYSISClick);
    connect(OpenProject, &QAction::triggered, this, &TForm1::OpenfilebuttonClick);
    connect(SaveProject, &QAction::triggered, this, [this] { SavefilebuttonClick(); });
    connect(SaveAs, &QAction::triggered, this, [this] { SaveAsLargeButton1Click(); });
    // Index i is captured by value, so slot i opens Shared.RecentFiles[i], the same entry
    // RefreshRecentMenu shows as that slot's caption.
    for (std::size_t i = 0; i < HIS.size(); ++i)
        connect(HIS[i], &QAction::triggered, this, [this, i] {
            // A copy: saving the open project first may move the recent list.
            const QString file = Shared.RecentFiles[i];
            OpenProjectFile(file);
        });
    // "Properties" is offered once the program setup window is there.
    Properties->setEnabled(false);
}

// The recent-file slots sit in File between Properties and Exit; hidden slots take no room.
void TForm1::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(NewProject);
    file->addSeparator();
    file->addActions({OpenProject, SaveAs, SaveProject});
    file->addSeparator();
    file->addAction(Properties);
    file->addSeparator();
    for (QAction* recent : HIS)
        file->addAction(recent);
    file->addSeparator();
    file->addAction(Exit1);

    QMenu* estimation = bar->addMenu(QStringLiteral("&Energy Estimation"));
    estimation->setObjectName(QStringLiteral("EstimationMenu"));
    estimation->addActions({FAN_ANALYSIS, PUMP_ANALYSIS});
    estimation->addSeparator();
    estimation->addAction(LIFETIME_ANALYSIS);

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    tools->addAction(CalculatorItem);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(HelpItem);
    help->addSeparator();
    help->addAction(VisitWeb);
    help->addSeparator();
    help->addAction(CheckForUpdates);
    help->addSeparator();
    help->addAction(AboutItem);

    // Menus hide action tool tips unless told otherwise, so this makes the hints set by command()
    // visible.
    for (QMenu* menu : {file, estimation, tools, help})
        menu->setToolTipsVisible(true);
}

// The bar is fixed in place, with text under 32-pixel icons. Active Project is offered only here,
// not in a menu.
void TForm1::createToolBar() {
    EnergyEstimator = new QToolBar(QStringLiteral("Energy Estimator"), this);
    EnergyEstimator->setObjectName(QStringLiteral("EnergyEstimator"));
    EnergyEstimator->setMovable(false);
    EnergyEstimator->setFloatable(false);
    EnergyEstimator->setIconSize(QSize(32, 32));
    EnergyEstimator->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    EnergyEstimator->addActions({NewProject, OpenProject, SaveProject, ActiveProject});
    addToolBar(Qt::TopToolBarArea, EnergyEstimator);
}

// The picture takes all spare width (stretch 1), while the right column is fixed at 239 pixels.
void TForm1::createClientArea() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    // White, or the palette's own paper in a dark theme.
    ThemeColors::setSurface(client, ThemeColors::Surface::Paper);

    auto* row = new QHBoxLayout(client);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Picture = new ArtPicture(QStringLiteral(":/widgets/art/main.svg"), client);
    Picture->setObjectName(QStringLiteral("Image1"));
    Picture->setMinimumSize(200, 150);
    row->addWidget(Picture, 1);

    RightColumn = new QWidget(client);
    RightColumn->setObjectName(QStringLiteral("RightColumn"));
    RightColumn->setFixedWidth(239);
    ThemeColors::setSurface(RightColumn, ThemeColors::Surface::Paper);
    row->addWidget(RightColumn);

    auto* column = new QVBoxLayout(RightColumn);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(8);

    Title = new QLabel(QStringLiteral(" DRV742"), RightColumn);
    Title->setObjectName(QStringLiteral("Title"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(26);
    titleFont.setBold(true);
    Title->setFont(titleFont);
    setTextColor(Title, ThemeColors::Navy);
    column->addWidget(Title);

    Memo1 = new QPlainTextEdit(DriveSeriesText, RightColumn);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // Sets Memo1's Base and Text colours to the paper surface colours that ThemeColors derives
    // from the widget's base palette.
    ThemeColors::follow(Memo1, [this] {
        const QPalette base = ThemeColors::basePalette(Memo1);
        QPalette paper = Memo1->palette();
        paper.setColor(QPalette::Base, ThemeColors::surface(ThemeColors::Surface::Paper, base));
        paper.setColor(QPalette::Text, ThemeColors::text(ThemeColors::Surface::Paper, base));
        Memo1->setPalette(paper);
    });
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(13);
    Memo1->setFont(memoFont);
    column->addWidget(Memo1, 1);

    auto* documentsTitle = new QLabel(QStringLiteral("Documents"), RightColumn);
    documentsTitle->setObjectName(QStringLiteral("DocumentsTitle"));
    QFont headFont(QStringLiteral("Arial"));
    headFont.setPixelSize(13);
    headFont.setBold(true);
    documentsTitle->setFont(headFont);
    setTextColor(documentsTitle, ThemeColors::Navy);
    column->addWidget(documentsTitle);

    QFont linkFont(QStringLiteral("Arial"));
    linkFont.setPixelSize(13);
    linkFont.setUnderline(true);
    // Collected by index, then assigned to the named members in the order of Documents.
    std::array<TLink*, 5> links{};
    for (std::size_t i = 0; i < Documents.size(); ++i) {
        auto* link = new TLink(QString::fromLatin1(Documents[i].caption), RightColumn);
        link->setObjectName(QString::fromLatin1(Documents[i].name));
        link->setFont(linkFont);
        link->HoverColor = ThemeColors::LinkHover;
        // The link itself is captured so the handler can look up its file by object name.
        connect(link, &TLink::clicked, this, [this, link] { DocumentLinkClick(link); });
        column->addWidget(link);
        links[i] = link;
    }
    DocumentLink1 = links[0];
    DocumentLink03 = links[1];
    DocumentLink05 = links[2];
    DocumentLink02 = links[3];
    DocumentLink04 = links[4];

    // Has no caption and is never shown; DocumentLinkClick sets its URL and clicks it to open a
    // document.
    DocumentLink = new TLink(RightColumn);
    DocumentLink->setObjectName(QStringLiteral("DocumentLink"));
    DocumentLink->hide();
    Calculator = new TLink(QStringLiteral("Calculator"), RightColumn);
    Calculator->setObjectName(QStringLiteral("Calculator"));
    Calculator->URL = QStringLiteral("calc.exe");
    Calculator->hide();

    setCentralWidget(client);
}

void TForm1::createStatusLine() {
    QStatusBar* line = statusBar();
    line->setObjectName(QStringLiteral("StatusBar1"));
    line->setFixedHeight(21);

    auto panel = [line](QLabel* label, int width) {
        label->setFixedWidth(width);
        label->setContentsMargins(4, 0, 4, 0);
        line->addWidget(label);
    };

    StatusPanel1 = new QLabel(QStringLiteral(" Project: Drive System 0001"), line);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setTextFormat(Qt::PlainText); // the project name as typed, never markup
    panel(StatusPanel1, 329);

    StatusPanel3 = new QLabel(QStringLiteral("Not Active"), line);
    StatusPanel3->setObjectName(QStringLiteral("StatusPanel3"));
    panel(StatusPanel3, 81);

    URL = new TLink(line);
    URL->setObjectName(QStringLiteral("URL"));
    URL->HoverColor = ThemeColors::Black;
    URL->setToolTip(QStringLiteral("Click here to visit our website"));
    panel(URL, 147);

    // Hidden until FormShow starts an automatic check; a click runs the user's update check.
    STATUSPANEL4 = new TPanelLabel(line);
    STATUSPANEL4->setObjectName(QStringLiteral("STATUSPANEL4"));
    STATUSPANEL4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = STATUSPANEL4->font();
    bold.setBold(true);
    STATUSPANEL4->setFont(bold);
    STATUSPANEL4->setToolTip(QStringLiteral("Click here to update software"));
    STATUSPANEL4->setCursor(Qt::PointingHandCursor);
    panel(STATUSPANEL4, 164);
    STATUSPANEL4->hide();
    connect(STATUSPANEL4, &TPanelLabel::clicked, this, &TForm1::AutoUpdateClick);
}

// Each timer handler stops its timer first, so each timer fires once per start. Timer1's 10 ms
// delay lets FormShow return before the modal welcome screen runs. The update check starts 3 s
// after the first show. Flashing at 500 ms shows the notice for half a second and blanks it for
// half a second.
void TForm1::createTimers() {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    CheckUpdateStartTimer = new QTimer(this);
    CheckUpdateStartTimer->setObjectName(QStringLiteral("CheckUpdateStartTimer"));
    CheckUpdateStartTimer->setInterval(3000);
    connect(CheckUpdateStartTimer, &QTimer::timeout, this, &TForm1::CheckUpdateStartTimerTimer);

    FlashTimer = new QTimer(this);
    FlashTimer->setObjectName(QStringLiteral("FlashTimer"));
    FlashTimer->setInterval(500);
    connect(FlashTimer, &QTimer::timeout, this, &TForm1::FlashTimerTimer);
}

void TForm1::restoreBarLayout() {
    // The layout is a short text of our own, checked whole before use; anything else (also
    // Qt's binary window state, which trusts its counts) is ignored.
    if (const auto layout = parseToolBarLayout(readSetting(setting(SettingToolBarLayout)))) {
        // The index relies on parseToolBarLayout yielding an area whose value is 0 to 3 in the
        // order Top, Bottom, Left, Right.
        constexpr Qt::ToolBarArea Areas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea,
                                             Qt::LeftToolBarArea, Qt::RightToolBarArea};
        addToolBar(Areas[static_cast<int>(layout->area)], EnergyEstimator);
        EnergyEstimator->setVisible(layout->visible);
    }
    // Whatever was stored, the bar stays where it belongs and stays visible.
    if (toolBarArea(EnergyEstimator) != Qt::TopToolBarArea)
        addToolBar(Qt::TopToolBarArea, EnergyEstimator);
    EnergyEstimator->setVisible(true);
}

// Any area other than bottom, left or right, including no area, is stored as Top.
void TForm1::saveBarLayout() {
    ToolBarLayout layout;
    switch (toolBarArea(EnergyEstimator)) {
    case Qt::BottomToolBarArea:
        layout.area = ToolBarLayout::Area::Bottom;
        break;
    case Qt::LeftToolBarArea:
        layout.area = ToolBarLayout::Area::Left;
        break;
    case Qt::RightToolBarArea:
        layout.area = ToolBarLayout::Area::Right;
        break;
    default:
        layout.area = ToolBarLayout::Area::Top;
        break;
    }
    layout.visible = !EnergyEstimator->isHidden();
    writeSetting(setting(SettingToolBarLayout), formatToolBarLayout(layout));
}

// Example: a stored 1200 x 900 place at (-100, 50) whose centre lies on a screen with a free area
// of 1920 x 1040 at the origin keeps its size, its left is clamped to the range 0 to 720 (so
// becomes 0), and its top of 50 stays within 0 to 140.
void TForm1::restorePlacement() {
    const auto placement = parseWindowPlacement(readSetting(setting(SettingMainWindowPlace)));
    if (!placement)
        return;
    // Only on a screen that is still there, and no larger than the screen's free area; a place
    // on a screen that is gone keeps the window centred where it is.
    const QRect stored = placement->geometry;
    const QScreen* display = QGuiApplication::screenAt(stored.center());
    if (!display)
        return;
    const QRect free = display->availableGeometry();
    // The size is bounded first, so the upper clamp limit never falls below the lower one, as
    // std::clamp requires.
    QRect place(stored.topLeft(), stored.size().boundedTo(free.size()));
    place.moveLeft(std::clamp(place.left(), free.left(), free.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), free.top(), free.bottom() - place.height() + 1));
    setGeometry(place);
    // The geometry is set before the maximized state, so it becomes the normal geometry the window
    // returns to when restored.
    if (placement->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::savePlacement() {
    WindowPlacement placement;
    // When maximized or full screen, the normal geometry is stored, so the next run does not
    // restore the screen's size as the normal size.
    placement.geometry = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    placement.maximized = isMaximized();
    // An invalid geometry writes nothing, and the previous placement stays in the store.
    if (!placement.geometry.isValid())
        return;
    writeSetting(setting(SettingMainWindowPlace), formatWindowPlacement(placement));
}

QMenu* TForm1::createPopupMenu() {
    // Neither the menu bar nor the tool bar can be hidden by the user.
    return nullptr;
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as after a restore from minimized, do not run the start-up steps again.
    if (!firstShowDone) {
        firstShowDone = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A refused close leaves the stored layout and placement untouched.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    saveBarLayout();
    savePlacement();
    event->accept();
}

void TForm1::FormShow() {
    setWindowTitle(QString::fromLatin1(ProgramCaption));
    URL->setText(MakerWebCaption);
    URL->URL = MakerWebAddress;

    // The store is opened once for the first-run flag, the program path and version, the recent
    // files and the welcome option, then closed before Load_OPT.
    REGIST->Open();
    FirstRun = readFlag(*REGIST, setting(SettingFirstRun));
    // Both values of the program in one write of the store.
    REGIST->WriteStrings(setting(SettingProgramPath).sectionText(),
                         {{setting(SettingProgramPath).keyText(), Shared.ProgramFolder},
                          {setting(SettingProgramVersion).keyText(), Shared.VersionText}});
    readRecentFiles(*REGIST);
    ShowWelcomeAtStart = readFlag(*REGIST, optionSetting(OptionShowWelcome));
    REGIST->Close();

    // Runs before Setup.AutoUpdateCheck is read below.
    Load_OPT();

    AutoUpgraderPro1->VersionNumber = Shared.VersionText;
    if (Setup.AutoUpdateCheck) {
        CheckUpdateStartTimer->start();
        STATUSPANEL4->setText(CheckingText);
        STATUSPANEL4->show();
    } else {
        STATUSPANEL4->hide();
    }

    // Checked again because the file may have gone since FormCreate.
    Shared.CommandLineFileFound =
        !Shared.CommandLineFile.isEmpty() && QFileInfo(Shared.CommandLineFile).isFile();
    if (Shared.CommandLineFileFound) {
        // The command-line project replaces the welcome screen; it opens once the window is
        // on the screen.
        QTimer::singleShot(0, this, [this] { OpenProjectFile(Shared.CommandLineFile); });
    } else if (ShowWelcomeAtStart || FirstRun) {
        // The welcome screen is offered only when no command-line project is opening.
        Timer1->start();
    }

    RefreshRecentMenu();
    RefreshStatusLine();
}

// If no welcome screen was set, nothing happens. After it closes, Shared.WelcomeChoice 1 triggers
// New Project, 2 triggers Open Project and 3 triggers Properties; any other value does nothing.
void TForm1::Timer1Timer() {
    Timer1->stop();
    if (!welcomeScreen)
        return;
    welcomeScreen->exec();
    switch (Shared.WelcomeChoice) {
    case 1:
        NewProject->trigger();
        break;
    case 2:
        OpenProject->trigger();
        break;
    case 3:
        Properties->trigger();
        break;
    default:
        break;
    }
}

void TForm1::CheckUpdateStartTimerTimer() {
    CheckUpdateStartTimer->stop();
    // A quiet check: the status line reports the result instead of message boxes.
    AutoUpgraderPro1->ShowMessages = false;
    // When the check does not start, the "checking" notice is hidden at once.
    automaticCheckRunning = AutoUpgraderPro1->checkForUpdate(true);
    if (!automaticCheckRunning)
        STATUSPANEL4->hide();
}

void TForm1::updateCheckFinished(UpdateChecker::Outcome outcome) {
    // A check started from AutoUpdateClick disabled the command, and this gives it back.
    if (!automaticCheckRunning) {
        // The user check has shown its own messages.
        CheckForUpdates->setEnabled(true);
        return;
    }
    automaticCheckRunning = false;
    // Any outcome other than an available update hides the notice.
    if (outcome == UpdateChecker::Outcome::UpdateAvailable) {
        setTextColor(STATUSPANEL4, ThemeColors::Red);
        STATUSPANEL4->setText(AvailableText);
        STATUSPANEL4->setToolTip(QStringLiteral("Click here to download update."));
        STATUSPANEL4->show();
        FlashTimer->start();
    } else {
        STATUSPANEL4->hide();
    }
}

void TForm1::FlashTimerTimer() {
    // Each 500 ms tick switches between the notice text and an empty text.
    STATUSPANEL4->setText(STATUSPANEL4->text() == AvailableText ? QString() : AvailableText);
}

void TForm1::AutoUpdateClick() {
    FlashTimer->stop();
    // The visible checking text means the quiet automatic check is under way.
    if (STATUSPANEL4->text() == CheckingText && !STATUSPANEL4->isHidden()) {
        platform::desktop().message(platform::Icon::None,
                                    QStringLiteral("Automatic Update is currently running."),
                                    platform::Buttons::Ok);
        return;
    }
    if (AutoUpgraderPro1->isRunning())
        return; // a user check is on its way and will answer
    // A user check reports its own result in messages, so no status line change follows in
    // updateCheckFinished.
    AutoUpgraderPro1->ShowMessages = true;
    // One user check at a time; the command comes back when it has answered.
    if (AutoUpgraderPro1->checkForUpdate(false))
        CheckForUpdates->setEnabled(false);
}

void TForm1::RefreshStatusLine() {
    // Active shows in red; not active returns to the ordinary colour.
    if (Shared.ProjectActive) {
        StatusPanel3->setText(QStringLiteral("Active"));
        setTextColor(StatusPanel3, ThemeColors::Red);
    } else {
        StatusPanel3->setText(QStringLiteral("Not Active"));
        setTextColor(StatusPanel3, QColor()); // the ordinary text colour
    }
    // projectNameField is a QPointer, so a deleted field reads as null and gives an empty name. An
    // empty name shows "Project Name: <No Name>", which stays literal because the panel is plain
    // text.
    const QString name = projectNameField ? projectNameField->text() : QString();
    StatusPanel1->setText(name.isEmpty() ? QStringLiteral("Project Name: <No Name>")
                                         : QStringLiteral("Project Name: ") + name);
}

void TForm1::RefreshRecentMenu() {
    // All slots are hidden first, so a slot whose file has gone disappears.
    for (QAction* item : HIS)
        item->setVisible(false);
    // The same file twice is listed once; the store keeps both until the next change.
    dropRepeatedRecentFiles();
    for (std::size_t i = 0; i < HIS.size(); ++i) {
        const QString& entry = Shared.RecentFiles[i];
        // An entry is shown only when it is non-empty, does not start with an asterisk and names
        // an existing file.
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('*')) && QFileInfo(entry).isFile()) {
            // The whole path is the caption: an ampersand in it is no access key.
            HIS[i]->setText(QString(entry).replace(QLatin1Char('&'), QLatin1String("&&")));
            HIS[i]->setVisible(true);
        }
    }
}

void TForm1::GetHelp(const QString& topic) {
    ::GetHelp(topic);
}

// A linear search by object name. An unknown name gives an empty string, so DocumentLinkClick's
// path is the program folder plus "/", which is not a file, and the user gets the message.
QString TForm1::documentFile(const TLink* link) {
    for (const DocumentEntry& entry : Documents)
        if (link->objectName() == QLatin1String(entry.name))
            return QString::fromLatin1(entry.file);
    return {};
}

void TForm1::DocumentLinkClick(TLink* link) {
    DocumentLink->URL = Shared.ProgramFolder + QLatin1Char('/') + documentFile(link);
    if (QFileInfo(DocumentLink->URL).isFile())
        DocumentLink->Click();
    else
        platform::desktop().message(platform::Icon::None,
                                    QStringLiteral("Unable to locate document!"),
                                    platform::Buttons::Ok);
}

// Properties is enabled only while a callable command is held; passing an empty function disables
// it again.
void TForm1::setSetupCommand(std::function<void()> command) {
    setupCommand = std::move(command);
    Properties->setEnabled(static_cast<bool>(setupCommand));
}

// A null window disables the command again, and QPointer makes lifetimeWindow null if the window
// is deleted.
void TForm1::setLifetimeWindow(QDialog* window) {
    lifetimeWindow = window;
    LIFETIME_ANALYSIS->setEnabled(window != nullptr);
}

void TForm1::LIFETIME_ANALYSISClick() {
    if (!Shared.ProjectActive) {
        platform::desktop().message(platform::Icon::Information, NoActiveProjectText,
                                    platform::Buttons::Ok);
        return;
    }
    // The figures of the fields as they stand: the wizard may have been closed right after a
    // change. A duty cycle that does not add up has said so, and there is nothing to show.
    if (!lifetimeWindow || !CheckDutyCycle())
        return;
    // Recalculate runs before the modal window opens, so the window shows the current figures.
    Recalculate();
    lifetimeWindow->exec();
}

void TForm1::PropertiesClick() {
    if (!setupCommand)
        return;
    // The setup is reloaded before the setup window runs, and the status line is refreshed after
    // it returns.
    Load_OPT();
    setupCommand();
    RefreshStatusLine();
}

void TForm1::ActiveProjectClick() {
    if (!Shared.ProjectActive) {
        platform::desktop().message(platform::Icon::Information, NoActiveProjectText,
                                    platform::Buttons::Ok);
        return;
    }
    // With a project open, the estimation wizard shows it again.
    if (wizard)
        wizard->exec();
}

void TForm1::AboutClick() {
    // Shown only when AboutBox is set, as a modal dialog.
    if (AboutBox)
        AboutBox->exec();
}
