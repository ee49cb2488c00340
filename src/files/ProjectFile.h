#pragma once

#include "core/AnalysisInputs.h"
#include "core/ParameterTable.h"
#include "files/CustomerFields.h"
#include "platform/Desktop.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

enum class ParameterTableKind { Live, Shadow };
enum class ReadMode { CheckOnly = 0, Load = 1 };

// Where the open, save and export dialogs start: the folder a file dialog was last used in
// (kept in the settings store, also for the next run), else the folder of the open project's
// file, else the user's home folder; a folder that is gone is passed over.
QString projectFolder();
// Keeps the folder of a file the user chose in a file dialog for the next dialog.
void rememberDialogFolder(const QString& chosenFile);

// One message a read of a project file gives, as the window would show it.
struct ProjectMessage {
    platform::Icon icon = platform::Icon::None;
    QString text;
    platform::Buttons buttons = platform::Buttons::Ok; // OkCancel: a question about a line
};

// A project as a value: what a .KSF file holds (the application, the parameter records, the
// customer texts, the lifetime inputs), read without touching the program's state, or taken
// from the open project to be written. Several of them can be read and worked on at once.
struct ProjectSnapshot {
    int app = 0; // 1 FAN, 2 PUMP, 3 COOLING TOWER as the file says; 0 when it says none
    std::vector<std::optional<ParameterRecord>> parameters; // by position, element 0 empty
    std::array<QString, 20> InfoTextLines{};                // as the reader takes them
    std::array<QString, CustomerFields::Count> customer{};  // by CustomerFields::Field
    AnalysisInputs analysis;

    // How the read went: `read` as ReadProjectFile returns it, and every message it gave, in
    // order. Its questions (a line or value the reader skips) are answered OK, as the command
    // line answers them; only the first ones are kept with their texts, all are counted.
    bool read = false;
    std::vector<ProjectMessage> messages;
    qint64 questionCount = 0;
};

// The text of the first lines of a file: its type, version and date.
struct ProjectFileStamp {
    QString fileType; // "QVN ENERGY FILE"
    QString version;  // "1.005.10"
    QString date;     // today in the system's short date format
};
ProjectFileStamp currentProjectFileStamp();

// The open project: the application (Shared.AppTypeText), the live parameter table, the
// customer fields and the lifetime inputs (Analysis).
ProjectSnapshot currentProjectSnapshot();

// The bytes of the .KSF file of a project (Windows-1252, CR LF).
QByteArray projectFileContent(const ProjectSnapshot& project, const ProjectFileStamp& stamp);

// Reads a .KSF file (or its bytes) as a load of the program would, into a snapshot that starts
// from the defined parameters at their defaults: nothing of the program's state is read or
// written, so any thread may read. `setupDefaults` are the lifetime inputs a file without
// their lines takes (the setup's AnalysisDefaults). Of the questions only the first
// `keptQuestions` keep their texts.
ProjectSnapshot readProjectSnapshot(const QString& fileName, const AnalysisInputs& setupDefaults,
                                    int keptQuestions = 10);
ProjectSnapshot readProjectSnapshotData(const QByteArray& data, const AnalysisInputs& setupDefaults,
                                        int keptQuestions = 10);

// Writes the open project to a .KSF file. Returns true when it was written. The lifetime
// inputs (Analysis) go into lines of the "[FILE INFO]" section: "STATIC HEAD: 30".
bool WriteProjectFile(const QString& fileName);
// Reads a .KSF file into the given table. Returns true when the whole file was read. A read
// that loads sets the lifetime inputs (Analysis) from the file's lines; one without a line or
// with a value that is malformed or out of range gives the input's default without a message:
// static head 0 (the file was made under the cube law), the others the setup's defaults.
bool ReadProjectFile(const QString& fileName, ParameterTableKind table, ReadMode mode);
// The same reading of a project already held in memory (the bytes of a .KSF file); there is no
// file to open, read or close, everything else is reported and returned the same way.
bool readProjectData(const QByteArray& data, ParameterTableKind table, ReadMode mode);
