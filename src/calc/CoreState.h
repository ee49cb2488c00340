#pragma once

// Puts the process-wide structs of the core library back to their state before the program set
// anything up, and tells the windows: Shared (SharedState.h), Analysis (AnalysisInputs.h),
// Params (ParameterTable.h), WizardFields (WizardFields.h), Results and the results page
// (CalcResults.h, ResultsPage.h), Setup and SetupView (SetupOptions.h) and the customer fields
// (ProjectFile.h). resetProgramState (state/ProgramState.h) adds the render library's; tests
// that link only the core library call this one.
void resetCoreState();
