#pragma once

// The report actions of the wizard's last page. Each writes the three graphs as pictures
// first (a failure there is said once and ends the action), then builds the report afresh
// from the program's state.

// Shows the report in the preview window. Nothing is said when it cannot be built or shown.
void PreviewReport();
// Prints the report through the print dialog. True when it was printed.
bool PrintReport();
// Exports the report in the format of entry `item` of the export list: the format's options,
// a save dialog offering ExportBaseName with the format's extension, the file written (an
// existing one replaced). "An error occurred during export of the report !" when it cannot
// be written; cancelling a dialog ends the export without a word. True when a file was
// written.
bool ExportReport(int item);
