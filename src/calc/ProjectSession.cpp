/*
 * Keeps the project's state in Shared and changes it only through changeProject. changeProject
 * takes a snapshot of six fields before and after a change and emits projectChanged only when the
 * two snapshots differ. The recent files are handled apart. readRecentFiles loads them from a
 * store and signals only when they differ from what was held. rememberRecentFile shifts them,
 * writes every entry to the setup key and always signals. dropRepeatedRecentFiles empties repeats
 * in memory without signalling.
 */
#include "calc/ProjectSession.h"

#include "calc/ChangeSignals.h"
#include "calc/ControlMethods.h"
#include "core/ApplicationKind.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/TReg.h"

namespace {

// The snapshot that changeProject compares. The recent files are not part of it, since they have
// their own signal.
struct ProjectState {
    bool active;
    bool modified;
    QString fileName;
    QString captionFile;
    int app;
    QString appText;
    bool operator==(const ProjectState&) const = default;
};

ProjectState projectState() {
    return {Shared.ProjectActive,      Shared.ProjectModified, Shared.ProjectFileName,
            Shared.ProjectCaptionFile, Shared.AppType,         Shared.AppTypeText};
}

// Runs a change of the project's state and tells the windows if it changed anything.
template <typename Change> void changeProject(Change change) {
    const ProjectState before = projectState();
    change();
    if (projectState() != before)
        emit changeSignals().projectChanged();
}

// AppTypeText is taken from the methods table's name for the same kind, so the number and the text
// are always set together.
void setApplication(int kind) {
    Shared.AppType = kind;
    Shared.AppTypeText = QString::fromLatin1(applicationMethods(kind).name);
}

} // namespace

void projectStarted(int kind) {
    changeProject([kind] {
        setApplication(kind);
        Shared.ProjectActive = true;
        Shared.ProjectFileName.clear();
        Shared.ProjectCaptionFile.clear();
    });
}

void projectOpened(const QString& fileName, int fileAppType) {
    changeProject([&] {
        Shared.ProjectFileName = fileName;
        Shared.ProjectCaptionFile = fileName;
        Shared.ProjectModified = false;
        Shared.ProjectActive = true;
        // A file of any other kind keeps the current application, but the file name and the flags
        // are still taken.
        if (isEstimatedApplication(fileAppType))
            setApplication(fileAppType);
    });
}

void projectSavedAs(const QString& fileName) {
    // The recent list is written before the state change, so recentFilesChanged is emitted ahead
    // of any projectChanged.
    rememberRecentFile(fileName);
    changeProject([&] {
        Shared.ProjectFileName = fileName;
        Shared.ProjectCaptionFile = fileName;
        Shared.ProjectModified = false;
    });
}

void projectSaved() {
    changeProject([] { Shared.ProjectModified = false; });
}

void projectClosed() {
    changeProject([] { Shared.ProjectActive = false; });
}

void projectCleared() {
    changeProject([] {
        Shared.ProjectActive = false;
        Shared.ProjectFileName.clear();
        Shared.ProjectCaptionFile.clear();
    });
}

void markProjectModified() {
    // Every field exit comes here: only the first edit is news.
    if (Shared.ProjectModified)
        return;
    changeProject([] { Shared.ProjectModified = true; });
}

void readRecentFiles(const TCustomRegistry& store) {
    // The copy lets a re-read that finds the same entries emit nothing.
    const auto before = Shared.RecentFiles;
    for (int i = 0; i < static_cast<int>(Shared.RecentFiles.size()); ++i)
        Shared.RecentFiles[static_cast<std::size_t>(i)] = readSetting(store, recentFileSetting(i));
    if (Shared.RecentFiles != before)
        emit changeSignals().recentFilesChanged();
}

void rememberRecentFile(const QString& fileName) {
    auto& recent = Shared.RecentFiles;
    // Copies from the end toward the front, so each entry moves before it is overwritten and the
    // last one is lost. An earlier occurrence of the same file is not removed.
    for (std::size_t i = recent.size() - 1; i > 0; --i)
        recent[i] = recent[i - 1];
    recent[0] = fileName;
    TReg store;
    store.Path = SetupKeyPath;
    store.Open();
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < static_cast<int>(recent.size()); ++i)
        values.append({recentFileSetting(i).keyText(), recent[static_cast<std::size_t>(i)]});
    // Every entry goes in one call under the section of entry 0, so the store holds the whole
    // shifted list.
    store.WriteStrings(recentFileSetting(0).sectionText(), values);
    store.Close();
    emit changeSignals().recentFilesChanged();
}

void dropRepeatedRecentFiles() {
    auto& recent = Shared.RecentFiles;
    // Keeps the first occurrence and empties each later equal entry: a, b, a, c becomes a, b,
    // empty, c. Nothing is written and nothing is signalled.
    for (std::size_t i = 0; i < recent.size(); ++i)
        for (std::size_t j = i + 1; j < recent.size(); ++j)
            if (recent[j] == recent[i])
                recent[j].clear();
}
