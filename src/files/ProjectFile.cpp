#include "files/ProjectFile.h"

#include "core/AnalysisInputs.h"
#include "core/ApplicationKind.h"
#include "core/ParameterTable.h"
#include "core/Settings.h"
#include "core/SharedState.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// The open project as the reader and the writer see it: its snapshot, the stamp of its file and
// its folder.

ProjectFileStamp currentProjectFileStamp() {
    return {Shared.FileTypeText, Shared.VersionText,
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)};
}

ProjectSnapshot currentProjectSnapshot() {
    ProjectSnapshot project;
    project.app = Shared.AppTypeText == QLatin1String("PUMP") ? PumpApplication : FanApplication;
    const int count = ParameterCount();
    project.parameters.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
    for (int i = 1; i <= count && i <= MaxParameters; ++i)
        project.parameters[static_cast<std::size_t>(i)] = Params.live[static_cast<std::size_t>(i)];
    project.InfoTextLines = Shared.InfoTextLines;
    project.customer = customerTexts(customerFields());
    project.analysis = Analysis;
    return project;
}

QString projectFolder() {
    QString last = readSetting(setting(SettingLastFolder));
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    if (!Shared.ProjectFileName.isEmpty()) {
        const QFileInfo project(Shared.ProjectFileName);
        if (project.absoluteDir().exists())
            return project.absolutePath();
    }
    return QDir::homePath();
}

void rememberDialogFolder(const QString& chosenFile) {
    if (chosenFile.isEmpty())
        return;
    // Written only when it is another folder than the one kept.
    writeSetting(setting(SettingLastFolder), QFileInfo(chosenFile).absolutePath());
}
