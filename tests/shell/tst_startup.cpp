// The program's start: the windows the user opens later build their content at their first
// show, with the same controls under the same names as when built at once.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "analysisviews/TLIFE.h"
#include "chartviews/TGRSEL.h"
#include "core/SharedState.h"
#include "setupwindow/TMULTIP.h"
#include "shell/TGuideIt.h"

#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using WindowMaker = std::function<std::unique_ptr<QDialog>(WindowContent)>;

// The object names of every control below a window, sorted.
QStringList controlNames(const QWidget& window) {
    QStringList names;
    for (const QObject* child : window.findChildren<QObject*>())
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            names << child->objectName();
    std::sort(names.begin(), names.end());
    return names;
}

// Shows a window modally and closes it as soon as it is on the screen.
void showAndClose(QDialog& window) {
    QTimer::singleShot(0, &window, &QDialog::reject);
    window.exec();
}

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

class TestStartup : public DesktopTestCase {
    Q_OBJECT
private slots:
    void contentAtFirstShow_data() {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QString>("control"); // a control of the content
        QTest::newRow("setup") << WindowMaker([](WindowContent c) {
            return std::unique_ptr<QDialog>(new TMULTIP(nullptr, c));
        }) << "cxTabSheet2";
        QTest::newRow("graph type") << WindowMaker([](WindowContent c) {
            return std::unique_ptr<QDialog>(new TGRSEL(nullptr, c));
        }) << "Picture4";
        QTest::newRow("guide") << WindowMaker([](WindowContent c) {
            return std::unique_ptr<QDialog>(new TGuideIt(nullptr, c));
        }) << "Step6Title";
        QTest::newRow("lifetime") << WindowMaker([](WindowContent c) {
            return std::unique_ptr<QDialog>(new TLIFE(nullptr, c));
        }) << "LIFETABLE";
    }
    void contentAtFirstShow() {
        QFETCH(WindowMaker, make);
        QFETCH(QString, control);
        const auto built = make(WindowContent::Built);
        const auto later = make(WindowContent::OnFirstShow);
        QCOMPARE(later->objectName(), built->objectName());
        QCOMPARE(later->windowTitle(), built->windowTitle());
        QVERIFY(built->findChild<QWidget*>(control));
        QVERIFY(!later->findChild<QWidget*>(control));
        QCOMPARE(later->size(), built->size());

        showAndClose(*later);
        QVERIFY(later->findChild<QWidget*>(control));
        QCOMPARE(controlNames(*later), controlNames(*built));
        // Built once: a second show adds nothing.
        const QStringList names = controlNames(*later);
        showAndClose(*later);
        QCOMPARE(controlNames(*later), names);
    }

    // A window that was never shown goes without a trace; its commands that do not show it
    // wait for its first show.
    void unshownWindowsAreSafe() {
        { TLIFE unshown(nullptr, WindowContent::OnFirstShow); }
        { TMULTIP unshown(nullptr, WindowContent::OnFirstShow); }
        TGRSEL chooser(nullptr, WindowContent::OnFirstShow);
        Shared.GraphType = 2;
        chooser.PictureClick(4);
        QCOMPARE(Shared.GraphType, 4);
        QCOMPARE(chooser.picture(4), nullptr);
        showAndClose(chooser);
        QVERIFY(chooser.picture(4));
        QVERIFY(!chooser.frame(4)->isHidden());
        QVERIFY(chooser.frame(2)->isHidden());
    }

    // The setup window opened on a page builds first, then turns to the page.
    void setupOpensOnAPageAtItsFirstShow() {
        TMULTIP setup(nullptr, WindowContent::OnFirstShow);
        int page = -1;
        QTimer::singleShot(0, &setup, [&] {
            page = setup.PageControl->currentIndex();
            setup.reject();
        });
        setup.showOnPage(TMULTIP::ReportLayoutPage);
        QCOMPARE(page, int(TMULTIP::ReportLayoutPage));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
