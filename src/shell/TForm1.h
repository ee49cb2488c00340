#pragma once

#include "update/UpdateChecker.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>

class ArtPicture;
class QAction;
class QLabel;
class QMimeData;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class TLink;
class TPanelLabel;
class TReg;

// Said by the commands that need an open project.
extern const QString NoActiveProjectText;

// The main window of the program: menus, the "Energy Estimator" tool bar, the artwork with
// the drive series column and its document links, and the status line with the project,
// the web link and the update notice.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The command-line arguments (without the program) decide which project opens first.
    explicit TForm1(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows the project state and name in the status line.
    void RefreshStatusLine();
    // Opens a help topic ("HLP_CONTENTS", "STEP1" ...) in the user's browser.
    void GetHelp(const QString& topic);
    // The user's update check, from the update notice or "Check for updates...".
    void AutoUpdateClick();
    // Shows the recent project files that still exist as "&File" items.
    void RefreshRecentMenu();

    // The wizard's project name field, read by RefreshStatusLine.
    void setProjectNameField(QLineEdit* field) { projectNameField = field; }
    // The welcome screen, shown once at start-up.
    void setWelcomeScreen(QDialog* screen) { welcomeScreen = screen; }
    // The estimation wizard, shown again by "Active Project".
    void setEstimationWizard(QDialog* window) { wizard = window; }
    // Shows the program setup window on its last page, for "Properties"; the command is
    // offered once it is set.
    void setSetupCommand(std::function<void()> command);
    // The lifetime and emissions window of "Energy Estimation > Lifetime and Emissions..."; the
    // command is offered once it is set.
    void setLifetimeWindow(QDialog* window);
    // "Lifetime and Emissions...": with an open project whose duty cycle adds up, the
    // estimation calculated afresh from the wizard's fields, then the window.
    void LIFETIME_ANALYSISClick();
    // "Properties": the setup loaded afresh from the store, the setup window on its last
    // page, then the status line.
    void PropertiesClick();
    // The application selection ("&New Project") and the guide (before a project starts).
    void setApplicationSelection(QDialog* window) { applicationSelection = window; }
    void setGuide(QDialog* window) { guide = window; }

    // Project commands.
    void NewProjectClick();
    // Starts a fan (1) or pump (2) project: the guide, then the wizard.
    void startApplication(int kind);
    void FAN_ANALYSISClick() { startApplication(1); }
    void PUMP_ANALYSISClick() { startApplication(2); }
    void OpenfilebuttonClick();
    // Opens a project file without a dialog (recent files, the command line).
    void OpenProjectFile(QString fileName);
    // "Save Project" and "Save &As...": true when the project was written.
    bool SavefilebuttonClick();
    bool SaveAsLargeButton1Click();
    void AddRecentFile(const QString& fileName);
    // The close query: false keeps the window open.
    bool FormCloseQuery();

    // Menu and tool bar commands.
    QAction* NewProject;
    QAction* OpenProject;
    QAction* SaveAs;
    QAction* SaveProject;
    QAction* Properties;
    std::array<QAction*, 4> HIS{};
    QAction* Exit1;
    QAction* FAN_ANALYSIS;
    QAction* PUMP_ANALYSIS;
    QAction* LIFETIME_ANALYSIS;
    QAction* CalculatorItem;
    QAction* HelpItem;
    QAction* VisitWeb;
    QAction* CheckForUpdates;
    QAction* AboutItem;
    QAction* ActiveProject;
    QToolBar* EnergyEstimator;

    // Client area.
    ArtPicture* Picture;
    QWidget* RightColumn;
    QLabel* Title;
    QPlainTextEdit* Memo1;
    TLink* DocumentLink1;
    TLink* DocumentLink03;
    TLink* DocumentLink05;
    TLink* DocumentLink02;
    TLink* DocumentLink04;
    TLink* DocumentLink; // hidden opener of the documents
    TLink* Calculator;   // hidden, opens the calculator

    // Status line.
    QLabel* StatusPanel1;
    QLabel* StatusPanel3;
    TLink* URL;
    TPanelLabel* STATUSPANEL4;

    QTimer* Timer1;
    QTimer* CheckUpdateStartTimer;
    QTimer* FlashTimer;
    UpdateChecker* AutoUpgraderPro1;
    TReg* REGIST;

    // Start-up state read from the settings store at the first show.
    bool FirstRun = true;
    bool ShowWelcomeAtStart = true;

    // Neither the menu bar nor the tool bar can be hidden: no menu to do it with.
    QMenu* createPopupMenu() override;

    // The document of a link, relative to the program folder.
    static QString documentFile(const TLink* link);
    // The project file that dropped data names: one existing local ".KSF" file, else empty.
    static QString droppedProjectFile(const QMimeData* data);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A project file dropped on the window opens as a recent file does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void FormShow();
    void createCommands();
    void createMenus();
    void createToolBar();
    void createClientArea();
    void createStatusLine();
    void createTimers();
    void restoreBarLayout();
    void saveBarLayout();
    // The window's size and place of the last run, where it still fits a screen.
    void restorePlacement();
    void savePlacement();

    void Timer1Timer();
    void CheckUpdateStartTimerTimer();
    void FlashTimerTimer();
    void updateCheckFinished(UpdateChecker::Outcome outcome);
    void DocumentLinkClick(TLink* link);
    void ActiveProjectClick();
    // "Save active project?" in front of a command: false when the command must stop.
    bool saveQuestion();
    // The wizard for the application of the file just read (a cooling tower shows none).
    void showWizardForFile();
    // The caption and the status line as the project's state is.
    void showProjectState();
    void AboutClick();

    QPointer<QLineEdit> projectNameField;
    QPointer<QDialog> welcomeScreen;
    QPointer<QDialog> wizard;
    QPointer<QDialog> applicationSelection;
    QPointer<QDialog> guide;
    std::function<void()> setupCommand;
    QPointer<QDialog> lifetimeWindow;
    bool automaticCheckRunning = false;
    bool firstShowDone = false;
};

// The main window of the running program.
inline TForm1* Form1 = nullptr;
