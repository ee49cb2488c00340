#pragma once

#include <QChar>

// The binding of the wizard's twenty numeric fields (A101 .. A120) to the parameter table,
// and what happens when the user types into one of them or leaves it. The field texts
// (WizardFields.h) are the store; the wizard's edits show them.

// Gives every field the Tag of its parameter: the slot of the record with list "A1" and
// the field's number. A record of list "A1" with a number outside 1 .. 20 is an error the
// program cannot go on from: "TAG NUMBER A1 NOT FOUND!" and the program ends.
void BindParameterControls();

enum FieldsMode { LoadFields = 0, StoreFields = 1 };

// Mode 0 loads the twenty fields from the parameter table (each with its parameter's
// decimals), mode 1 stores them into it (as 32-bit floats, unchecked); A101 .. A120 in order.
void set_fields(int mode);
// Loads or stores one field (n = 1 .. 20). A field without a Tag means the binding never ran:
// "LIST TAG NUMBER = 0" and the program ends; false then.
bool INITIALIZE_EDIT(int n, int mode);

// The twenty fields bound and loaded from the live table (the wizard's show), or bound and
// stored into it (as 32-bit floats, unchecked): for the command line and the tests, which have
// no window that binds them.
void loadFieldsFromParameters();
void storeFieldsToParameters();

// Leaving field n (A101 .. A109): the text read as a number, clamped to the parameter's
// limits with a beep when it was outside them, and written back with the parameter's
// decimals; the project counts as modified, even when nothing changed.
void CheckRange(int n);
// Leaving a duty field (A110 .. A119) or A120: the same check, then the duty total.
void A110Exit(int n);
// The exit handler of field n: CheckRange or A110Exit.
void fieldExit(int n);

// The key filter of the fields: backspace, "-", "." and the digits pass; every other
// character (letters, blanks, the copy, cut and paste shortcuts) is dropped.
bool KEYLOCK(QChar key);

// A new project: parameters 1 to 19 at their new-project values (parameter 20, the kind of
// incentive, stays), the lifetime inputs at the setup's defaults and the ten customer fields
// emptied.
void set_default_values();

// The duty defaults button: A110 .. A119 get "1", "2", "9", "17", "24", "17", "13", "11", "6",
// "0", then the duty total (which recalculates).
void resetDutyCycle();
