#pragma once

// The process-wide state of the program lives in a few named structs, one instance each: the
// core library's (calc/CoreState.h) and Charts (EstimationCharts.h, with the charts' part of
// the recalculation) and ReportExport (ReportOutput.h). This reset puts every one of them back
// to its state before the program set anything up, and tells the windows; tests call it before
// each case.
void resetProgramState();
