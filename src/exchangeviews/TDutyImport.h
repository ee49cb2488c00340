#pragma once

#include "exchange/DutyImport.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

// The choices of a duty cycle read from a log: the column of the values, what they are (flow,
// speed or power), the rated value and the time column. OK reads the log with them; when no
// duty cycle comes out of it the reason is shown and the dialog stays open for other choices.
class TDutyImport : public QDialog {
    Q_OBJECT
public:
    // `columns` are the names of the log's header row (dutyLogColumns).
    TDutyImport(const QString& logFile, const QStringList& columns, QWidget* parent = nullptr);

    // What the choices stand for; the counts of the messages take the program's thousands mark.
    DutyImportOptions options() const;
    // The duty cycle read by OK (ok is false until then).
    const DutyImportResult& imported() const { return result; }

    void accept() override;

private:
    QString fileName;
    QLabel* DutyLogFile = nullptr;
    QComboBox* DutyColumn = nullptr;
    QComboBox* DutyKindList = nullptr;
    QLineEdit* DutyRated = nullptr;
    QComboBox* DutyTimeColumn = nullptr;
    DutyImportResult result;
};

// The message of a log from which no duty cycle was read: the file and the reason.
QString dutyImportFailedText(const QString& fileName, const QString& reason);
