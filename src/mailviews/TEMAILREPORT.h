#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "E-Mail Report": recipient, subject and message of the mail that carries the report as a
// PDF attachment to the user's mail client.
class TEMAILREPORT : public QDialog {
    Q_OBJECT
public:
    explicit TEMAILREPORT(QWidget* parent = nullptr);

    void FormShow();
    // Writes the attachment, hands the mail over and closes the dialog, whatever happened.
    void CreateMailClick();
    void GoBackButtonClick();

    QLineEdit* Addr;
    QLineEdit* SUBJECT;
    QPlainTextEdit* Memo1;
    QLabel* MAILSTAT;
    QPushButton* CreateMail;
    QPushButton* GoBack2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setStatus(const QString& text);
};

// The report page's e-mail action: the report's pictures, then the dialog.
void mailReport(TEMAILREPORT& dialog);
