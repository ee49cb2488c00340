/*
 * Implements the recording desktop. While it lives it is the platform's desktop. Each message is
 * checked against a queue of expected ones, and dialogs take their answers from their own queues
 * while recording what they were asked.
 */
#include "FakeDesktop.h"

#include "platform/MailHandOver.h"

#include <QDir>
#include <QTest>

// Registers itself as the desktop here and unregisters in the destructor, so calls made after it
// is gone reach no fake.
FakeDesktop::FakeDesktop() : tempFolder(QDir::tempPath()), programDir(QDir::currentPath()) {
    platform::setDesktop(this);
}

FakeDesktop::~FakeDesktop() {
    platform::setDesktop(nullptr);
}

void FakeDesktop::expect(platform::Icon icon, const QString& text, platform::Buttons buttons,
                         platform::Answer answer) {
    expected.append({icon, text, buttons, answer});
}

platform::Answer FakeDesktop::message(platform::Icon icon, const QString& text,
                                      platform::Buttons buttons) {
    // Every message is recorded first, even one that then fails the test.
    messages.append({icon, text, buttons});
    if (!expected.isEmpty()) {
        const Expected next = expected.takeFirst();
        // A mismatch fails the test but still uses up the expectation and returns its answer, so
        // the code under test goes on.
        if (next.icon != icon || next.text != text || next.buttons != buttons) {
            const QString what =
                QStringLiteral("message %1 [%2] differs from the expected %3 [%4]")
                    .arg(text, platform::iconName(icon), next.text, platform::iconName(next.icon));
            unexpected << what;
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        }
        return next.answer;
    }
    // With no expectations left, the answerEverything answer is used; otherwise the test fails and
    // Cancel is returned.
    if (acceptAll)
        return acceptAllAnswer;
    const QString what =
        QStringLiteral("unexpected message [%1]: %2").arg(platform::iconName(icon), text);
    unexpected << what;
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    return platform::Answer::Cancel;
}

QString FakeDesktop::nextFileAnswer(const QString& title, const QString& folder) {
    fileDialogTitles << title;
    fileDialogFolders << folder;
    // Titles and folders are recorded for every dialog; an empty answer queue gives an empty name.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString FakeDesktop::openFileName(const QString& title, const QString& folder,
                                  const QString& filter) {
    fileDialogFilters << filter;
    return nextFileAnswer(title, folder);
}

QString FakeDesktop::saveFileName(const QString& title, const QString& folder,
                                  const QString& filter, const QString&, QString* selectedFilter) {
    fileDialogFilters << filter;
    // Without a queued filter the first one is chosen: for "A (*.a);;B (*.b)" that is "A (*.a)".
    if (selectedFilter)
        *selectedFilter = filterAnswers.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                                  : filterAnswers.takeFirst();
    return nextFileAnswer(title, folder);
}

QString FakeDesktop::openPictureName(const QString& title, const QString& folder) {
    return nextFileAnswer(title, folder);
}

bool FakeDesktop::printDialog(QPrinter* printer) {
    ++printDialogs;
    if (preparePrinter)
        preparePrinter(printer);
    // The printer is prepared even when the dialog then answers false; an empty answer queue
    // answers false.
    return printAnswers.isEmpty() ? false : printAnswers.takeFirst();
}

bool FakeDesktop::shellOpen(const QString& target, const QString& verb) {
    opened << verb + QLatin1Char(' ') + target;
    return shellOpenResult;
}

bool FakeDesktop::startProgram(const QString& program, const QStringList& arguments) {
    programs.append({program, arguments});
    return true;
}

bool FakeDesktop::showHelp(const QString& helpFile, const QString& topic) {
    helpTopics << helpFile + QLatin1Char('#') + topic;
    return helpResult;
}

int FakeDesktop::sendMail(const platform::MailMessage& mail) {
    mails.append(mail);
    // With realMailHandOver set, the platform hand-over's result replaces mailResult, and the mail
    // is recorded either way.
    return realMailHandOver ? platform::handOverMail(mail) : mailResult;
}

void FakeDesktop::endProgram(int exitCode) {
    endedWith << exitCode;
}
