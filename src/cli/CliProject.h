#pragma once

#include "exchange/ProjectEstimate.h"
#include "files/ProjectFile.h"
#include "platform/Desktop.h"

#include <QString>

#include <vector>

// The desktop of the command line: messages go to standard error, one line each, without the
// control characters of the file names and texts they repeat, so that a name holding escape
// sequences cannot drive the user's terminal. main() installs it.
class CliDesktop : public platform::ConsoleDesktop {
public:
    platform::Answer message(platform::Icon icon, const QString& text,
                             platform::Buttons buttons) override;
};

// Everything `enervane-cli calc` does before it prints: the shared state and parameter table
// of a fresh program, the setup from the settings store, the file read into the parameter
// table as the program reads a file named on its command line, the twenty field texts from the
// parameter table, the duty check, and the energy model and results page for the file's
// application (Shared.AppType).
//
// Every message goes to standard error as one line naming the file. The reader's questions
// about a line or value it skips are answered OK, as the window's OK answers them; of a file's
// problems only the first ProblemsShown are told, then "information: FILE: ... and N more".
enum CliProjectStatus {
    CliProjectOk = 0,
    CliProjectUnreadable = 1,
    CliProjectDutyFailed = 2,
    CliProjectLinesSkipped = 4, // calculated, but lines or values of the file were skipped
};
constexpr int ProblemsShown = 10;

int loadAndCalculateProject(const QString& fileName);

// What reading a project into a snapshot and calculating it away from the program's state
// found, told on standard error exactly as loadAndCalculateProject tells it (the file's
// messages, the first ProblemsShown questions and the count of the others, then why it cannot
// be calculated); returns the same status.
int tellProjectOutcome(const QString& fileName, const std::vector<ProjectMessage>& messages,
                       qint64 questionCount, EstimateStatus status, const QString& problem);

// True when the project was calculated, whether or not lines of it were skipped.
constexpr bool projectCalculated(int status) {
    return status == CliProjectOk || status == CliProjectLinesSkipped;
}
