#include "shell/QtDesktop.h"

#include "core/ProgramInfo.h"
#include "platform/MailHandOver.h"

#include "core/SharedState.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
QWidget* dialogParent() {
    return QApplication::activeWindow();
}

QString messageCaption() {
    return Shared.ProductTitle.isEmpty() ? QString::fromLatin1(ProgramCaption)
                                         : Shared.ProductTitle;
}
} // namespace

Answer QtDesktop::message(Icon icon, const QString& text, Buttons buttons) {
    QMessageBox box(dialogParent());
    box.setWindowTitle(messageCaption());
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::Yes:
        box.setStandardButtons(QMessageBox::Yes);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QtDesktop::beep() {
    QApplication::beep();
}

QString QtDesktop::openFileName(const QString& title, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

QString QtDesktop::saveFileName(const QString& title, const QString& folder, const QString& filter,
                                const QString& defaultSuffix, QString* selectedFilter) {
    QFileDialog dialog(dialogParent(), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // With several filters, a name typed without a suffix gets the one of the filter chosen
    // ("Excel workbook (*.xlsx)" gives "xlsx").
    if (!defaultSuffix.isEmpty()) {
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
                static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)"));
                const QRegularExpressionMatch match = pattern.match(chosen);
                if (match.hasMatch())
                    dialog.setDefaultSuffix(match.captured(1));
            });
    }
    // The commands decide about existing files themselves (the project's save asks in words
    // of its own; an export replaces the file).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

QString QtDesktop::openPictureName(const QString& title, const QString& folder) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString filter = QStringLiteral("Pictures (") + patterns.join(QLatin1Char(' ')) +
                           QStringLiteral(");;All files (*)");
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

bool QtDesktop::printDialog(QPrinter* printer) {
    QPrintDialog dialog(printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

QUrl QtDesktop::shellTarget(const QString& target) {
    // A web or mail address is taken strictly as an address and never looked up on disk: a
    // file in the working folder whose path reads like the address must not be opened
    // instead. Anything else is a file.
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.isValid() && !url.host().isEmpty() ? url : QUrl();
    if (scheme == QLatin1String("mailto"))
        return url.isValid() ? url : QUrl();
    if (target.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool QtDesktop::shellOpen(const QString& target, const QString& /*verb*/) {
    const QUrl url = shellTarget(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool QtDesktop::showHelp(const QString& helpFile, const QString& topic) {
    const QString page = topic.isEmpty() ? helpFile : helpFile + QLatin1Char('/') + topic;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

int QtDesktop::sendMail(const MailMessage& mail) {
    return handOverMail(mail);
}

void QtDesktop::endProgram(int exitCode) {
    // A fatal error: leave at once, whatever windows or loops are running. No destructors
    // run: after an error nobody handled, the state they would tidy up cannot be trusted.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace platform
