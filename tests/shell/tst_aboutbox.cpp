/*
 * Tests the about box and the link label it uses, driving them with real clicks, keys and enter
 * and leave events while the test case's fake desktop records what gets opened, which message
 * boxes appear and how the program ends. The about box is checked for its fixed size, for
 * refilling its version and caption on every show, for a bottom row whose labels stay inside the
 * window and apart, and for closing by button or Escape. Creating an about box installs its static
 * handler as the application's error handler, so an exception escaping an event or a timer slot
 * ends in an error box and an exit code of 1. The application object is built before the test
 * object so that this path is live.
 */
#include "DesktopTestCase.h"
#include "TestEnvironment.h"
#include "core/SharedState.h"
#include "shell/EnervaneApplication.h"
#include "shell/TAboutBox.h"
#include "widgets/ArtPicture.h"
#include "widgets/TLink.h"

#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <stdexcept>

using platform::Buttons;
using platform::Icon;

namespace {

// An object whose event handling fails the way a programming error would.
class Faulty : public QObject {
public:
    // A User event throws a standard exception whose message must reach the error box; User + 1
    // throws a plain int, so the handler's branch for errors without a message is exercised. Every
    // other event goes on to QObject unchanged.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("List index out of bounds (12)");
        if (event->type() == QEvent::Type(QEvent::User + 1))
            throw 42; // not even a standard exception
        return QObject::event(event);
    }
};

} // namespace

class TestAboutBox : public DesktopTestCase {
    Q_OBJECT
private slots:
    void everyShowSetsVersionCaptionAndAddress() {
        TAboutBox about;
        // Constructing the box registers it in the global AboutBox pointer.
        QCOMPARE(AboutBox, &about);
        QCOMPARE(about.size(), QSize(500, 387));
        about.Version->setText(QStringLiteral("Version 0.0 (stored)"));
        about.setWindowTitle(QStringLiteral("stored caption"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The stored text and caption set just above are replaced on show, so the dialog fills
        // them in while showing rather than keeping what it was given.
        QCOMPARE(about.Version->text(), QStringLiteral("Version: 1.005.10"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About QVN DRV742 Enervane"));
        QVERIFY(about.URL->URL.startsWith(QLatin1String("https://")));
        QVERIFY(!about.URL->text().isEmpty());
        QCOMPARE(about.URL->HoverColor, QColor(Qt::red));
        QVERIFY(!about.Copyright->text().isEmpty());
        QVERIFY(about.ProgramIcon->isLoaded());
        // The picture spans the full 500 pixel width at the top, leaving 387 - 338 = 49 pixels
        // below it for the bottom labels and the button.
        QCOMPARE(about.ProgramIcon->geometry(), QRect(0, 0, 500, 338));
        about.hide();
        // A second show after changing the shared version string proves the text is read again on
        // every show, not once at construction.
        Shared.VersionText = QStringLiteral("2.000.1");
        about.show();
        QCOMPARE(about.Version->text(), QStringLiteral("Version: 2.000.1"));
    }

    // The legal line, the web address and the version stand apart and are not cut off.
    void bottomLinesDoNotOverlap() {
        TAboutBox about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QList<QLabel*> labels{about.Copyright, about.URL, about.Version};
        for (QLabel* label : labels) {
            // Each of the three labels must lie inside the box, be wide enough for its whole text
            // by font metrics, and stay clear of the OK button and the other two; the object name
            // in each message says which one failed.
            QVERIFY2(about.rect().contains(label->geometry()), qPrintable(label->objectName()));
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
            QVERIFY2(!label->geometry().intersects(about.OKButton->geometry()),
                     qPrintable(label->objectName()));
            for (QLabel* other : labels)
                if (other != label)
                    QVERIFY2(
                        !label->geometry().intersects(other->geometry()),
                        qPrintable(label->objectName() + QLatin1Char('/') + other->objectName()));
        }
    }

    void closesWithItsButtonAndEscape() {
        TAboutBox about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.OKButton, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // The click has already hidden the box, so it is shown again before Escape is tried.
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }

    void webLinkOpensTheAddress() {
        TAboutBox about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.URL, Qt::LeftButton);
        // The fake records each open as "OPEN " plus the target, so one entry holding the box's
        // own address proves the click went through the shell and nowhere else.
        QCOMPARE(fake->opened, QStringList{QStringLiteral("OPEN ") + about.URL->URL});
    }

    void errorHandlerText() {
        // The wording is made by a static function, so it is checked without a window; the crash
        // tests below expect the same frame around their own messages.
        QCOMPARE(TAboutBox::exceptionText(QStringLiteral("Access violation")),
                 QStringLiteral("EXCEPTION ERROR : Access violation Program Aborted !"));
    }

    void uncaughtErrorEndsTheProgram_data() {
        QTest::addColumn<int>("eventType");
        QTest::addColumn<QString>("text");
        // The standard exception's own message appears in the box; a thrown int carries none, so
        // the text reads "Unknown error".
        QTest::newRow("standard exception")
            << int(QEvent::User)
            << "EXCEPTION ERROR : List index out of bounds (12) Program Aborted !";
        QTest::newRow("anything else")
            << int(QEvent::User + 1) << "EXCEPTION ERROR : Unknown error Program Aborted !";
    }
    void uncaughtErrorEndsTheProgram() {
        QFETCH(int, eventType);
        QFETCH(QString, text);
        TAboutBox about; // its creation installs the handler
        // The handler is compared by address with the box's static function.
        QVERIFY(EnervaneApplication::errorHandler() == &TAboutBox::AppException);
        Faulty faulty;
        // The expectation must be queued before the event is delivered, because the box appears
        // while processEvents runs the faulty handler.
        fake->expect(Icon::Error, text, Buttons::Ok);
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::Type(eventType)));
        QCoreApplication::processEvents();
        QVERIFY(fake->allShown());
        QCOMPARE(fake->endedWith, QList<int>{1});
    }

    void errorInATimerSlotEndsTheProgram() {
        TAboutBox about;
        fake->expect(Icon::Error, QStringLiteral("EXCEPTION ERROR : boom Program Aborted !"),
                     Buttons::Ok);
        // The lambda runs from the event loop, so its exception passes through the same
        // application handler; QTRY_COMPARE keeps the loop spinning until the exit code is
        // recorded or the wait times out.
        QTimer::singleShot(0, [] { throw std::logic_error("boom"); });
        QTRY_COMPARE(fake->endedWith, QList<int>{1});
    }

    // TLink
    void linkLooksLikeALink() {
        TLink link(QStringLiteral("Saving Tips"));
        QVERIFY(link.font().underline());
        QCOMPARE(link.textColor(), QColor(Qt::blue));
        QVERIFY(link.URL.isEmpty());
    }

    void hoverSwapsColorAndCursor() {
        QWidget window;
        auto* link = new TLink(QStringLiteral("Drive Options"), &window);
        link->HoverColor = QColor(Qt::red);
        // A non-default colour is set before hovering, so the leave check proves the link restores
        // the colour it had rather than falling back to blue.
        link->setTextColor(QColor(0, 0, 128));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPointF inside(2, 2);
        // Enter and leave are sent directly, so the check does not depend on where the real
        // pointer is.
        QEnterEvent enter(inside, link->mapTo(&window, inside), link->mapToGlobal(inside));
        QCoreApplication::sendEvent(link, &enter);
        QCOMPARE(link->textColor(), QColor(Qt::red));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        QCOMPARE(link->textColor(), QColor(0, 0, 128));
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
    }

    void clickWithoutUrlRunsTheHandler() {
        TLink link(QStringLiteral("plain"));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QSignalSpy clicked(&link, &TLink::clicked);
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(fake->opened.isEmpty());
        // A right click or a press that leaves the link is no click.
        QTest::mouseClick(&link, Qt::RightButton);
        QTest::mousePress(&link, Qt::LeftButton);
        // Releasing at (-5, -5), outside the link, cancels the press, so the count stays at 1.
        QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(clicked.count(), 1);
    }

    void clickWithUrlOnlyOpens() {
        TLink link(QStringLiteral("web"));
        link.URL = QStringLiteral("https://www.qvn.example.com");
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QSignalSpy clicked(&link, &TLink::clicked);
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(fake->opened, QStringList{QStringLiteral("OPEN https://www.qvn.example.com")});
        // The shell's failure is not reported.
        fake->shellOpenResult = false;
        QTest::keyClick(&link, Qt::Key_Return);
        QCOMPARE(fake->opened.size(), 2);
        QVERIFY(fake->messages.isEmpty());
    }
};

int main(int argc, char** argv) {
    // The program's own application object, which hands uncaught errors to the handler.
    EnervaneApplication app(argc, argv);
    TestAboutBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_aboutbox.moc"
