#pragma once

#include "core/ParameterTable.h"

#include <QChar>
#include <QString>

#include <array>
#include <optional>
#include <span>

// The binding of the wizard's twenty numeric fields (A101 .. A120) to the parameter table,
// and what happens when the user types into one of them or leaves it. The field texts
// (WizardFields.h) are the store; the wizard's edits show them.

// Gives every field the Tag of its parameter: the slot of the record with list "A1" and
// the field's number. A record of list "A1" with a number outside 1 .. 20 is an error the
// program cannot go on from: "TAG NUMBER A1 NOT FOUND!" and the program ends.
void BindParameterControls();

enum FieldsMode { LoadFields = 0, StoreFields = 1 };

// Mode 0 loads the twenty fields from the parameter table (each with its parameter's
// decimals), mode 1 stores them into it; A101 .. A120 in order. Storing puts every field
// through the range check of leaving it, without the beep and without marking the project
// modified, and stores the checked value as a 32-bit float: a value typed but not yet left
// never reaches the table outside its limits (a project file could not be read back).
void set_fields(int mode);
// Loads or stores one field (n = 1 .. 20). A field without a Tag means the binding never ran:
// "LIST TAG NUMBER = 0" and the program ends; false then.
bool INITIALIZE_EDIT(int n, int mode);

// The twenty fields bound and loaded from the live table (the wizard's show), or bound and
// stored into it (checked, as set_fields stores them): for the command line and the tests,
// which have no window that binds them.
void loadFieldsFromParameters();
void storeFieldsToParameters();

// The twenty field texts the wizard loads from a table of parameter records (by position,
// element 0 unused): each field shows the record of list "A1" with its number, with the
// record's decimals; a field no record binds stays empty. Touches nothing of the program.
std::array<QString, 20> fieldTextsOf(std::span<const std::optional<ParameterRecord>> table);

// Leaving field n (A101 .. A109): the text read as a number, clamped to the parameter's
// limits with a beep when it was outside them, and written back with the parameter's
// decimals; the project counts as modified, even when nothing changed.
void CheckRange(int n);
// Leaving a duty field (A110 .. A119) or A120: the same check, then the duty total.
void A110Exit(int n);
// The exit handler of field n: CheckRange or A110Exit.
void fieldExit(int n);

// The key filter of field n for one typed character: backspace, "-", "." and the digits pass
// as they are; in a field whose parameter has decimals (A104 .. A108) a comma passes as the
// decimal point. Returns the character the field takes, or a null character when the filter
// drops it: letters, blanks, the copy, cut and paste shortcuts, and a comma in a field of whole
// numbers, where it is rather a thousands separator (12,500 for a drive cost stays 12500).
QChar KEYLOCK(int n, QChar key);
// The key filter over the whole text field n would hold after an edit, however the text
// arrives (a typed character, an inserted text): every character as KEYLOCK takes it (a comma
// becomes the decimal point), and one decimal point at most. False when the filter refuses
// the edit; `text` is then unchanged.
bool filterFieldText(int n, QString& text);

// The typing limit of the wizard's edits. A text from elsewhere (a project file's long company
// name, a drive cost of 1000000) may be longer than its edit's limit and stays whole, but
// typing never makes a text longer than the limit: over the limit an edit may only remove
// characters. `edited` is `held` after one edit (a typed character, a text pasted over a
// selection); what the edit inserts is cut to what fits, as the edit's own length limit cuts a
// paste. False when nothing of it fits: the edit is refused, and `edited` and `*cursor` are
// unchanged. Otherwise `*cursor` (when given) follows a cut insertion.
bool holdTypingLimit(const QString& held, QString& edited, int limit, int* cursor = nullptr);

// A new project: parameters 1 to 19 at their new-project values (parameter 20, the kind of
// incentive, stays), the lifetime inputs at the setup's defaults and the ten customer fields
// emptied.
void set_default_values();

// The duty defaults button: A110 .. A119 get "1", "2", "9", "17", "24", "17", "13", "11", "6",
// "0", then the duty total (which recalculates).
void resetDutyCycle();
// A duty cycle from elsewhere (a log): A110 .. A119 get the ten percentages, 100 % flow first,
// as typing would write them, then the duty total (which recalculates when they add up to 100).
void setDutyCycle(const std::array<int, 10>& percent);
