#pragma once

#include <QChar>
#include <QString>

// Every number the program reads from a text or writes as one goes through here: the
// wizard's and the setup window's number readers, the integer-value rule of the duty fields,
// fixed-point texts with halves away from zero, and the thousands-separated money texts.

// The real value of a field text: a decimal number with a point, leading blanks skipped,
// an optional sign and exponent; an empty text is 0. A text that is not a well-formed
// number gives the value of its longest leading number (0 when there is none). The result
// is always finite: a number too large for a double gives the largest double of its sign.
double fieldNumber(const QString& text);

// True when the whole text (blanks, that is spaces, around it allowed) is a finite decimal number
// with a point as decimal mark and an optional exponent, within a double's range.
bool parseWellFormedNumber(const QString& text, double* value);

// The integer value of a text: leading blanks skipped, one sign accepted, then digits up to
// the first other character. When the digits run to the end the value carries the sign;
// when another character stops them the sign is dropped (12.5 counts 12, -12.5 counts 12).
// An empty text or one without digits counts 0. Values beyond 32 bits are held at the
// nearest 32-bit limit.
int integerValue(const QString& text);

// A value as the program writes numbers: fixed point, a point as decimal mark, no
// separators, halves away from zero (taken on the exact binary value).
QString formatFixed(double value, int decimals);
// The same with as few decimals as the value needs, at most `decimals`: trailing zeros and a
// trailing point are dropped ("2.5", "30", "0.373", "-10").
QString formatFixedShort(double value, int decimals);

// The marks of the texts the program shows numbers in: the locale's thousands separator and the
// currency symbol. Work that runs away from the program's state (several projects at once)
// takes them as a value instead of from SharedState.
struct NumberMarks {
    QChar ThousandsMark = QLatin1Char(',');
    QString CurrencySymbol = QStringLiteral("$");
};
// The marks the program uses now (SharedState::ThousandsMark, SharedState::CurrencySymbol).
NumberMarks currentNumberMarks();

// The value (taken as a 32-bit float) with 0 to 2 decimals, a point as decimal mark and
// the locale's thousands separator (SharedState::ThousandsMark); halves away from zero.
QString FormatThousands(int decimals, float value);
// The same with the given thousands separator.
QString FormatThousands(int decimals, float value, QChar thousandsMark);
// Money text: the currency symbol, then the whole amount with separators ($-712).
QString moneyText(double value, int decimals = 0);
