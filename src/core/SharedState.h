#pragma once

#include "core/ApplicationKind.h"
#include "core/ProgramInfo.h"

#include <QChar>
#include <QString>

#include <array>

// The process-wide variables every window shares. Set up by InitSharedState before the
// first window exists; they live until the program ends.
struct SharedState {
    QString ProgramFolder;
    QString TempFolder;
    QChar ThousandsMark = QLatin1Char(',');
    QChar DecimalMark = QLatin1Char('.');
    QString FileTypeText = QStringLiteral("QVN ENERGY FILE");
    QString VersionText = QString::fromLatin1(ProgramVersionText);
    QString ProductTitle = QString::fromLatin1(ProgramCaption);
    QString ProjectFileName;
    // The file the main window's caption names: the one last read ("Save As" leaves it).
    QString ProjectCaptionFile;
    bool ProjectActive = false;
    bool ProjectModified = false;
    bool WizardReady = false;
    std::array<QString, 20> InfoTextLines{};
    int AppType = 0; // FanApplication, PumpApplication
    QString AppTypeText = QStringLiteral("FAN");
    int FileAppType = 0; // FanApplication, PumpApplication, CoolingTowerApplication
    QString CurrencySymbol = QStringLiteral("$");
    int OverviewAppType = FanApplication;
    int OverviewMethod = 1;
    int GraphType = 1;
    QString CommandLineFile;
    bool CommandLineFileFound = false;
    std::array<QString, 4> RecentFiles{};
    int WelcomeChoice = 0;
    bool GuideAccepted = false;
};

inline SharedState Shared;

enum class TempFolderUse {
    Private, // find or make the user's private temporary folder
    None,    // no temporary files (the command line): TempFolder stays empty
};
// Sets every shared variable to its initial value; also empties the parameter table. When no
// private temporary folder can be had, TempFolder stays empty and the user is told.
void InitSharedState(TempFolderUse use = TempFolderUse::Private);

// Where the program's own files (help pages, documents) lie, for a program in `programDir`:
// the installed data folder (../share/enervane beside bin/) when there is one, otherwise the
// program's folder itself, as in the build tree.
QString programFilesFolder(const QString& programDir);

// Shows the system's text for a file error (warning, OK). False for code 0, else true.
bool ShowIoError(int errorCode);
// The system's text for a file error code.
QString ioErrorText(int errorCode);

// The system's folder for temporary files, as the system gives it.
QString ReadTempFolder();
// A private folder of this user (mode 0700) below the given folder, created when missing.
// Fixed file names in a shared temporary folder could be planted there by another user. When
// the usual folder cannot be used (a link, not ours, writable by others) a fresh one is made
// and removed when the program ends; when none can be made the result is empty.
QString privateTempFolder(const QString& systemTemp);
// Removes the fresh folders privateTempFolder made (done by itself when the program ends).
void removeFallbackTempFolders();

// Reads the separators of the system locale into ThousandsMark (and DecimalMark).
void ReadLocaleMarks();
// The same rule with given separators; an empty one counts as unreadable.
void applyLocaleMarks(const QString& decimalSeparator, const QString& thousandsSeparator);
