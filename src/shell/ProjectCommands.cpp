// The project commands of the main window: new, start of a fan or pump project, open, the
// recent files, save, save as and the close query.
#include "core/ApplicationKind.h"
#include "core/ProgramInfo.h"
#include "shell/TForm1.h"

#include "calc/InputBinding.h"
#include "calc/ProjectSession.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"
#include "reports/ReportOutput.h"

#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

const QString ProjectExtension = QStringLiteral(".KSF");

} // namespace

const QString NoActiveProjectText =
    QStringLiteral("There is currently no active project. Start a new project by clicking on "
                   "the \"New Project\" button.");

void TForm1::showProjectState() {
    const QString& fileName = Shared.ProjectCaptionFile;
    const QString base = QString::fromLatin1(ProgramCaption);
    const QString caption =
        fileName.isEmpty() ? base : base + QStringLiteral(": ") + QFileInfo(fileName).fileName();
    // The desktop's mark of unsaved changes ("*" after the caption) while the open project
    // has any; the caption itself is the same either way.
    const bool modified = Shared.ProjectActive && Shared.ProjectModified;
    setWindowTitle(modified ? caption + QStringLiteral("[*]") : caption);
    setWindowModified(modified);
    RefreshStatusLine();
}

bool TForm1::saveQuestion() {
    if (!Shared.ProjectActive)
        return true;
    if (Shared.ProjectModified) {
        switch (platform::desktop().message(platform::Icon::Information,
                                            QStringLiteral("Save active project?"),
                                            platform::Buttons::YesNoCancel)) {
        case platform::Answer::Cancel:
            return false;
        case platform::Answer::Yes:
            // A save that fails or is cancelled stops the command: the project stays open
            // and modified rather than being thrown away.
            if (!SavefilebuttonClick())
                return false;
            break;
        default:
            break;
        }
    }
    projectClosed();
    return true;
}

void TForm1::NewProjectClick() {
    if (!saveQuestion())
        return;
    projectCleared();
    if (applicationSelection)
        applicationSelection->exec();
}

void TForm1::startApplication(int kind) {
    if (Shared.ProjectActive) {
        platform::desktop().message(
            platform::Icon::Information,
            QStringLiteral("A projecy is already active. To start a new project click on the "
                           "\"New Project\" button otherwise click on \"Active Project\"."),
            platform::Buttons::Ok);
        return;
    }
    if (guide)
        guide->exec();
    if (!Shared.GuideAccepted)
        return;
    projectStarted(kind);
    set_default_values();
    if (wizard)
        wizard->exec();
}

void TForm1::showWizardForFile() {
    // A cooling tower opens, but there is no estimation to show.
    if (isEstimatedApplication(Shared.FileAppType) && wizard)
        wizard->exec();
}

void TForm1::OpenfilebuttonClick() {
    if (!saveQuestion())
        return;
    const QString folder = projectFolder();
    const QString name = platform::desktop().openFileName(
        QStringLiteral("Open %1 File").arg(QLatin1String(ProgramCaption)), folder,
        QStringLiteral("QVN Energy Files (*.KSF)"));
    rememberDialogFolder(name);
    if (name.isEmpty() || !ReadProjectFile(name, ParameterTableKind::Shadow, ReadMode::CheckOnly) ||
        !ReadProjectFile(name, ParameterTableKind::Live, ReadMode::Load))
        return;
    projectOpened(name, Shared.FileAppType);
    showWizardForFile();
    AddRecentFile(name);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): see below
void TForm1::OpenProjectFile(QString fileName) {
    // Taken by value: the save question below may rewrite the recent list it came from.
    if (!saveQuestion())
        return;
    if (!QFileInfo(fileName).isFile()) {
        platform::desktop().message(platform::Icon::Error, QStringLiteral("File does not exist!"),
                                    platform::Buttons::Ok);
        return;
    }
    if (!ReadProjectFile(fileName, ParameterTableKind::Live, ReadMode::Load))
        return;
    projectOpened(fileName, Shared.FileAppType);
    showWizardForFile();
}

bool TForm1::SavefilebuttonClick() {
    if (!Shared.ProjectActive) {
        platform::desktop().message(platform::Icon::Information, NoActiveProjectText,
                                    platform::Buttons::Ok);
        return false;
    }
    if (Shared.ProjectFileName.isEmpty())
        return SaveAsLargeButton1Click();
    // Written, the project has no unsaved changes: the caption's mark and the save question
    // go.
    if (!WriteProjectFile(Shared.ProjectFileName))
        return false;
    projectSaved();
    return true;
}

bool TForm1::SaveAsLargeButton1Click() {
    if (!Shared.ProjectActive) {
        platform::desktop().message(platform::Icon::Information, NoActiveProjectText,
                                    platform::Buttons::Ok);
        return false;
    }
    const QString folder = projectFolder();
    QString name = platform::desktop().saveFileName(
        QStringLiteral("Save QVN Energy File File"),
        QDir(folder).filePath(exportBaseNameOf(Shared.ProjectFileName)),
        QStringLiteral("QVN Energy File Files (*.KSF)"), QString());
    rememberDialogFolder(name);
    bool written = false;
    if (!name.isEmpty()) {
        // The extension is the part of the file name from its last point on.
        const QFileInfo chosen(name);
        const QString fileName = chosen.fileName();
        const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
        if (point >= 0) {
            if (fileName.mid(point).toUpper() != ProjectExtension)
                platform::desktop().message(
                    platform::Icon::Warning,
                    QStringLiteral("The Extension specified does not match the program's file "
                                   "extension, the program will automatically update the "
                                   "specified extension to the correct extension."),
                    platform::Buttons::Ok);
            name.chop(fileName.size() - point);
        }
        name += ProjectExtension;
        const bool replace =
            !QFileInfo::exists(name) ||
            platform::desktop().message(platform::Icon::Warning,
                                        name + QStringLiteral(" already exists!\rDo you want to "
                                                              "replace it"),
                                        platform::Buttons::YesNo) == platform::Answer::Yes;
        // Only a file that was written becomes the project's file and leaves it unmodified.
        if (replace && WriteProjectFile(name)) {
            projectSavedAs(name);
            written = true;
        }
    }
    return written;
}

bool TForm1::FormCloseQuery() {
    // The same question as in front of a command: a window that closes after a failed or
    // cancelled save would lose the work.
    return saveQuestion();
}

QString TForm1::droppedProjectFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QFileInfo file(url.toLocalFile());
    if (file.suffix().compare(ProjectExtension.mid(1), Qt::CaseInsensitive) != 0 || !file.isFile())
        return {};
    return file.absoluteFilePath();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedProjectFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedProjectFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString fileName = droppedProjectFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // Once the drop is over: the save question and the wizard are modal, and the program the
    // file came from must not wait for them.
    QTimer::singleShot(0, this, [this, fileName] { OpenProjectFile(fileName); });
}

void TForm1::AddRecentFile(const QString& fileName) {
    rememberRecentFile(fileName);
}
