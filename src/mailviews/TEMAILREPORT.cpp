/*
 * Builds and drives the "E-Mail Report" dialog, where the user enters recipient, subject and
 * message. "Create E-Mail" exports the current energy report as a PDF into the temporary folder
 * and hands it to the mail client. mailReport writes the report's pictures first and opens the
 * dialog only when that succeeds. Each non-spontaneous show clears the status and fills the
 * recipient from the customer's e-mail field. The dialog closes with accept after a hand-over, and
 * with reject after a failed export or "Go back".
 */
#include "mailviews/TEMAILREPORT.h"

#include "charts/ChartPicture.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "mail/SendMail.h"
#include "platform/Desktop.h"
#include "reports/EnergyReport.h"
#include "reports/ReportOutput.h"
#include "reports/Typeface.h"
#include "widgets/ThemeColors.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

QFont dialogFont() {
    return programFont(13);
}

} // namespace

TEMAILREPORT::TEMAILREPORT(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TEMAILREPORT"));
    setWindowTitle(QStringLiteral("E-Mail Report"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is fixed, so the grid cannot grow. Its row-2 stretch below gives all spare height
    // to the message box.
    setFixedSize(546, 271);
    setModal(true);
    setFont(dialogFont());

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto caption = [this, grid](const QString& text, int row, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
    };
    Addr = new QLineEdit(this);
    Addr->setObjectName(QStringLiteral("Addr"));
    SUBJECT = new QLineEdit(this);
    SUBJECT->setObjectName(QStringLiteral("SUBJECT"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Tab moves focus out of the message box instead of inserting a tab, so the keyboard can still
    // reach the buttons.
    Memo1->setTabChangesFocus(true);
    for (QWidget* w : {static_cast<QWidget*>(Addr), static_cast<QWidget*>(SUBJECT),
                       static_cast<QWidget*>(Memo1)})
        w->setFont(dialogFont());
    caption(QStringLiteral("To:"), 0, Addr);
    grid->addWidget(Addr, 0, 1);
    caption(QStringLiteral("Subject:"), 1, SUBJECT);
    grid->addWidget(SUBJECT, 1, 1);
    caption(QStringLiteral("Message:"), 2, Memo1);
    grid->addWidget(Memo1, 2, 1);

    auto* bottom = new QHBoxLayout;
    auto* statusCaption = new QLabel(QStringLiteral("Status:"), this);
    MAILSTAT = new QLabel(this);
    MAILSTAT->setObjectName(QStringLiteral("MAILSTAT"));
    ThemeColors::setInk(MAILSTAT, ThemeColors::Red);
    CreateMail = new QPushButton(QStringLiteral("Create &E-Mail"), this);
    CreateMail->setObjectName(QStringLiteral("CreateMail"));
    // As the default button, Enter pressed in a line edit triggers "Create E-Mail".
    CreateMail->setDefault(true);
    GoBack2 = new QPushButton(QStringLiteral("&Go back"), this);
    GoBack2->setObjectName(QStringLiteral("GoBack2"));
    for (QPushButton* b : {CreateMail, GoBack2}) {
        b->setFont(dialogFont());
        b->setMinimumWidth(110);
    }
    bottom->addWidget(statusCaption);
    bottom->addWidget(MAILSTAT, 1);
    bottom->addWidget(CreateMail);
    bottom->addWidget(GoBack2);
    grid->addLayout(bottom, 3, 0, 1, 2);
    grid->setRowStretch(2, 1);
    connect(CreateMail, &QPushButton::clicked, this, &TEMAILREPORT::CreateMailClick);
    // "&Go back" is the dialog's cancel button: Esc presses it too.
    connect(GoBack2, &QPushButton::clicked, this, &TEMAILREPORT::GoBackButtonClick);
}

void TEMAILREPORT::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as the system restoring the window, are skipped so that an address
    // the user typed is not overwritten. Only the program's own show refills it.
    if (!event->spontaneous())
        FormShow();
}

void TEMAILREPORT::FormShow() {
    MAILSTAT->clear();
    Addr->setText(customerFields().text(CustomerFields::EmailFor));
}

void TEMAILREPORT::setStatus(const QString& text) {
    MAILSTAT->setText(text);
    // repaint draws at once, because the export that follows runs without returning to the event
    // loop. Otherwise the status would appear only after the export ended.
    MAILSTAT->repaint();
}

void TEMAILREPORT::CreateMailClick() {
    // Disabled so that a second click cannot start a second export while this one runs. Both exits
    // enable it again.
    CreateMail->setEnabled(false);
    setStatus(QStringLiteral("Preparing Attachement..."));
    // The attachment carries the project's name, in characters no mail program reads as the
    // start of another field; it lies in the private temporary folder, where a picture stage
    // that succeeded has just written the graphs.
    const QString attachment = Shared.TempFolder + QLatin1Char('/') + MailAttachmentName();
    const ReportDocument report = buildEnergyReport(currentReportInputs());
    // An empty temporary folder is refused, because the attachment path would then be "/" plus the
    // name, at the file system root.
    if (Shared.TempFolder.isEmpty() ||
        !writeReportFile(report, ReportExportFormat::Pdf, ReportImageOptions(), attachment)) {
        platform::desktop().message(
            platform::Icon::Error,
            QStringLiteral("An error occurred during export of the report !"),
            platform::Buttons::Ok);
        CreateMail->setEnabled(true);
        reject();
        return;
    }
    setStatus(QStringLiteral("Opening email program..."));
    // The result is not looked at: SendMailViaMapi has already told the user of any failure worth
    // showing, and the status reads "Ok" either way.
    SendMailViaMapi(SUBJECT->text(), Memo1->toPlainText(), attachment, Addr->text());
    setStatus(QStringLiteral("Ok"));
    CreateMail->setEnabled(true);
    accept();
}

void TEMAILREPORT::GoBackButtonClick() {
    reject();
}

void mailReport(TEMAILREPORT& dialog) {
    // Without the pictures the PDF would lack its graphs, so in that case the dialog is never
    // shown.
    if (!WriteReportPictures(ReportPictureUse::Mail))
        return;
    dialog.exec();
}
