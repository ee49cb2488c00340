/*
 * Builds a dialog for choosing which header column of a log holds the values, what kind they are,
 * the rated value and an optional time column, then reads the log when OK is pressed. Each column
 * list carries, as item data, a reference that picks out its column unambiguously, with an empty
 * reference on the first entry. options() gathers the chosen data, accept() passes it to
 * importDutyCycle and keeps the result, and only a successful import closes the dialog.
 */
#include "exchangeviews/TDutyImport.h"

#include "core/SharedState.h"
#include "platform/Desktop.h"
#include "reports/Typeface.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Long column names must not widen the dialog beyond a small screen.
constexpr int ListLength = 28;

// How the options name column `index` of the header so that the log's reader finds that very
// column: by its name when no column before it has the same name (any case), otherwise by its
// number from 1, which the reader takes when no column is called by that number.
QString columnReference(const QStringList& columns, int index) {
    const QString& name = columns.at(index);
    if (!name.isEmpty()) {
        int first = 0;
        // The loop always ends, at index at the latest, since the column matches itself. With
        // columns Time, Flow, flow, index 2 finds its match at 1 and is referred to as "3", while
        // index 1 stays "Flow".
        while (columns.at(first).compare(name, Qt::CaseInsensitive) != 0)
            ++first;
        if (first == index)
            return name;
    }
    // An empty name also falls back to its number: an unnamed second column is "2".
    return QString::number(index + 1);
}

QString columnCaption(const QStringList& columns, int index) {
    // Unnamed columns still get a visible entry, such as "(column 4)".
    return columns.at(index).isEmpty() ? QStringLiteral("(column %1)").arg(index + 1)
                                       : columns.at(index);
}

QComboBox* columnList(QWidget* parent, const QString& name, const QString& accessibleName) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    // The list is sized to ListLength characters, not to its longest entry.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(ListLength);
    return list;
}

} // namespace

TDutyImport::TDutyImport(const QString& logFile, const QStringList& columns, QWidget* parent)
    : QDialog(parent), fileName(logFile) {
    setObjectName(QStringLiteral("TDutyImport"));
    setWindowTitle(QStringLiteral("Import Duty Cycle"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(programFont(13));

    // The label shows only the file name, with the full path in the tool tip; plain text keeps a
    // name containing markup from being rendered.
    DutyLogFile = new QLabel(QStringLiteral("Log: ") + QFileInfo(fileName).fileName(), this);
    DutyLogFile->setObjectName(QStringLiteral("DutyLogFile"));
    DutyLogFile->setToolTip(fileName);
    DutyLogFile->setTextFormat(Qt::PlainText);

    DutyColumn = columnList(this, QStringLiteral("DutyColumn"), QStringLiteral("Values column"));
    // The empty reference of this first entry names no column. Both lists then offer every header
    // column in header order, so entry i + 1 is column i.
    DutyColumn->addItem(QStringLiteral("The first column with numbers"), QString());
    DutyTimeColumn =
        columnList(this, QStringLiteral("DutyTimeColumn"), QStringLiteral("Time column"));
    DutyTimeColumn->addItem(QStringLiteral("None: every row counts the same"), QString());
    for (int i = 0; i < columns.size(); ++i) {
        DutyColumn->addItem(columnCaption(columns, i), columnReference(columns, i));
        DutyTimeColumn->addItem(columnCaption(columns, i), columnReference(columns, i));
    }
    DutyColumn->setToolTip(QStringLiteral("The column of the logged flow, speed or power"));
    DutyTimeColumn->setToolTip(
        QStringLiteral("Times (ISO 8601 or seconds): each row then counts for the time to the "
                       "next one"));

    DutyKindList = new QComboBox(this);
    DutyKindList->setObjectName(QStringLiteral("DutyKind"));
    DutyKindList->setAccessibleName(QStringLiteral("Kind of values"));
    // The kind is stored as the enum's int value and cast back in options().
    DutyKindList->addItem(QStringLiteral("Flow"), static_cast<int>(DutyKind::Flow));
    DutyKindList->addItem(QStringLiteral("Speed (the flow follows the speed)"),
                          static_cast<int>(DutyKind::Speed));
    DutyKindList->addItem(QStringLiteral("Power (the flow follows its cube root)"),
                          static_cast<int>(DutyKind::Power));

    DutyRated = new QLineEdit(this);
    DutyRated->setObjectName(QStringLiteral("DutyRated"));
    DutyRated->setAccessibleName(QStringLiteral("Rated value"));
    DutyRated->setPlaceholderText(QStringLiteral("The largest value of the log"));
    DutyRated->setToolTip(
        QStringLiteral("The flow, speed or power at 100 % flow, with a point as decimal mark"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Values column:"), DutyColumn);
    form->addRow(QStringLiteral("&Kind of values:"), DutyKindList);
    form->addRow(QStringLiteral("&Rated value:"), DutyRated);
    form->addRow(QStringLiteral("&Time column:"), DutyTimeColumn);

    auto* note = new QLabel(
        QStringLiteral("Each row counts at the nearest flow point from 10 % to 100 %; a flow "
                       "below 5 % counts as off. The shares are whole percentages that add "
                       "up to 100."),
        this);
    note->setObjectName(QStringLiteral("DutyImportNote"));
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("DutyImportButtons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("DutyImportOk"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("DutyImportCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TDutyImport::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDutyImport::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DutyLogFile);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // The fixed-size layout makes the dialog take its size hint, and capping the note at the
    // form's width keeps its word wrap from widening the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    note->setMaximumWidth(form->sizeHint().width());
    DutyColumn->setFocus();
}

DutyImportOptions TDutyImport::options() const {
    DutyImportOptions options;
    options.column = DutyColumn->currentData().toString();
    options.kind = static_cast<DutyKind>(DutyKindList->currentData().toInt());
    options.rated = DutyRated->text().trimmed();
    options.timeColumn = DutyTimeColumn->currentData().toString();
    // The thousands mark comes from the shared program state, not from a choice in the dialog.
    options.thousandsMark = Shared.ThousandsMark;
    return options;
}

void TDutyImport::accept() {
    // A long log takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    result = importDutyCycle(fileName, options());
    // The cursor is restored before any message, so the error box does not show the wait cursor.
    QApplication::restoreOverrideCursor();
    // On failure the dialog stays open with the same choices, and result keeps the failed import,
    // so imported() reports ok as false.
    if (!result.ok) {
        platform::desktop().message(platform::Icon::Error,
                                    dutyImportFailedText(fileName, result.error),
                                    platform::Buttons::Ok);
        return;
    }
    QDialog::accept();
}

QString dutyImportFailedText(const QString& fileName, const QString& reason) {
    // Only the file name, without its path, goes into the message, as in "No duty cycle was
    // imported from pump.csv:" followed by the reason on its own line.
    return QStringLiteral(
               "No duty cycle was imported from %1:\n%2\nThe duty cycle stays as it was.")
        .arg(QFileInfo(fileName).fileName(), reason);
}
