#pragma once

#include "analysis/LifetimeAnalysis.h"
#include "calc/CalcResults.h"
#include "calc/ResultsPage.h"
#include "calc/Savings.h"
#include "core/ApplicationKind.h"
#include "core/Numbers.h"
#include "files/ProjectFile.h"
#include "setup/SetupOptions.h"

#include <QString>

// One calculated project as the exported tables and the portfolio rows show it: the results of
// its application's energy run, its results page, the lifetime figures, and what they were
// calculated with.
struct ProjectEstimate {
    QString fileName;         // the project's file as it was named
    QString projectName;      // the customer field PROJECTNAME
    int app = FanApplication; // FanApplication, PumpApplication
    CalcResults results;
    ResultsPage page;
    IncentiveKind incentive = IncentiveKind::OneTime;
    LifetimeResult lifetime;
    SetupOptions setup; // the curves' names and switches
    NumberMarks marks;  // the currency symbol of the money formats
};

enum class EstimateStatus {
    Ok,
    Unreadable,   // the file could not be read (its messages say why)
    NotFanOrPump, // a cooling tower file: there is no estimation for it
    DutyNot100,   // the duty cycle does not add up to 100 %
};

struct EstimateOutcome {
    EstimateStatus status = EstimateStatus::Unreadable;
    QString problem; // the message of a project that reads but cannot be calculated
    ProjectEstimate estimate;
};

// Calculates a project read into a snapshot as the program calculates a file it opens: the
// wizard's fields from the parameters, the incentive kind from parameter 20, the duty check, the
// energy model and the results page of the file's application, and the lifetime figures, with
// the given setup and marks. Nothing of the program's state is read or written, so projects can
// be calculated in several threads at once; the results are those of `enervane-cli calc`.
EstimateOutcome estimateProject(const ProjectSnapshot& project, const QString& fileName,
                                const SetupOptions& setup, const NumberMarks& marks);

// The open project as the program last calculated it (Results, the results page, the lifetime
// figures of Analysis, the incentive the wizard holds, the setup and marks in use).
ProjectEstimate currentProjectEstimate();

// The message of a file that holds a cooling tower application.
QString notFanOrPumpMessage();
