#pragma once

// The process-wide state of the program lives in a few named structs, one instance each:
// Shared (SharedState.h), Analysis (AnalysisInputs.h), Params (ParameterTable.h),
// WizardFields (WizardFields.h), Results (CalcResults.h), the results page (ResultsPage.h),
// Setup and SetupView (SetupOptions.h), the customer fields (ProjectFile.h) and Charts
// (EstimationCharts.h, with the charts' part of the recalculation). This reset puts every one
// of them back to its state before the program set anything up, and tells the windows; tests
// call it before each case.
void resetProgramState();
