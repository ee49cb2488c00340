#pragma once

#include <QString>

// The calculation routines of the estimation wizard. They read the wizard's field texts
// (WizardFields.h) and the program setup, and write the process-wide Results and the
// results page.

// Captures A110 .. A119 (first five characters each) into Results.DutyText and returns the
// total of their integer values.
int captureDutyCycle();
// The duty check in front of every calculation: passes when the total is exactly 100,
// otherwise shows the error message with the total and fails.
bool CheckDutyCycle();
// The duty check's error message for a total other than 100.
QString dutyCycleMessage(int total);
// The running total under the duty fields: tells the windows (changeSignals().dutyTotalChanged)
// and, when the total is exactly 100, recalculates. Never shows a message; always returns true.
bool UpdateDutyTotal();
// The total label's text: "100%" when complete, otherwise the total and "!" ("95!").
QString dutyTotalText(int total);

// The energy model run: 1 fan, 2 pump; any other value only reads the inputs. Ends with
// changeSignals().resultsChanged.
void CalculateEnergy(int app);
// Fills the results page from the last run: 1 fan, 2 pump; any other value does nothing.
// Ends with changeSignals().resultsChanged.
void ShowSavings(int app);
// The recalculation driver: duty check, energy model and results page for AppType, then
// changeSignals().recalculated, on which the charts refill the selected estimation graph (when
// the check passed) and always the duty chart.
void Recalculate();

// A method button of the results page (LINE1 .. LINE4, LINECUSTOM1, LINECUSTOM2). LINE1 only
// explains itself in a message. The others pass the duty check, run the energy model (not
// the results page) and select the method in OverviewAppType / OverviewMethod; they return
// true when the calculation overview should now be opened.
bool methodButtonClick(const QString& buttonName);

// The incentive radio buttons: A120 holds "1" for a one-time incentive, "0" for a yearly one.
void Incentive01Click();
void Incentive02Click();
// True when the project holds a one-time incentive: parameter 20, rounded to a whole number,
// is greater than 0. The wizard checks its incentive buttons by it on every show.
bool projectHasOneTimeIncentive();
// True when A120's value, rounded to a whole number, is greater than 0.
bool oneTimeIncentiveSelected();

// Results and results page back to a fresh start (tests).
void resetCalculation();
