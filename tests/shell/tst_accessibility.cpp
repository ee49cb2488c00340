// What a screen reader meets in every window of the program: each control that takes the
// focus has a name that says what it is, no two controls shown together share a name, and
// the link labels are links. The windows are the program's own, wired as the program wires
// them, each shown the way the program shows it.
#include "DesktopTestCase.h"
#include "FakeDesktop.h"

#include "calc/ControlMethods.h"
#include "calc/InputBinding.h"
#include "calc/WizardFields.h"
#include "core/SharedState.h"
#include "files/ProjectFile.h"
#include "reportviews/TExportOptions.h"
#include "reportviews/TReportPreview.h"
#include "shell/ProgramWindows.h"
#include "widgets/TLink.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A window of the program and how it comes on the screen.
using WindowMaker = std::function<QWidget*(ProgramWindows&)>;

// Every control of the window that Tab or a click can give the focus to: not hidden, except on
// a page of a stack that another page covers now.
bool takesFocus(const QWidget* w, const QWidget* window) {
    // A control is skipped when it belongs to another top-level window, cannot take the focus, or
    // passes its focus on to a proxy widget.
    if (w->window() != window || w->focusPolicy() == Qt::NoFocus || w->focusProxy())
        return false;
    // Walks up to the window: any hidden ancestor hides the control, except a direct child of a
    // QStackedWidget, because the stack hides every page but the current one and those pages can
    // still come up later. For example, a field on a stack's second page while the first is
    // showing still counts, but a field inside a hidden group box does not.
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const bool page = qobject_cast<const QStackedWidget*>(p->parentWidget()) != nullptr;
        if (p->isHidden() && !page)
            return false;
    }
    return true;
}

// The pages of stacks a control stands on, outermost last.
QList<const QWidget*> pagesOf(const QWidget* w) {
    QList<const QWidget*> pages;
    // The control itself counts when it is a direct page of a stack; ancestors are added innermost
    // first, and an empty list means no stack lies above the control.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QStackedWidget*>(p->parentWidget()))
            pages.append(p);
    return pages;
}

// Two controls are shown together unless they stand on different pages of one stack.
bool shownTogether(const QWidget* a, const QWidget* b) {
    const QList<const QWidget*> pa = pagesOf(a), pb = pagesOf(b);
    // Controls are apart only when a page of one and a page of the other are different children of
    // the same stack. Controls on two pages of one stack never show together; pages of two
    // different stacks can, so they return true.
    for (const QWidget* page : pa)
        for (const QWidget* other : pb)
            if (page != other && page->parentWidget() == other->parentWidget())
                return false;
    return true;
}

// The name a screen reader says for the control. A list box is named by its label (on Linux
// the list's own name is its current entry).
QString spokenName(QAccessibleInterface* iface) {
    // A combo box takes its name from the first label related to it; with no label the name is
    // empty, which the caller reports as missing.
    if (iface->role() != QAccessible::ComboBox)
        return iface->text(QAccessible::Name);
    const auto labels = iface->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

QString describe(const QWidget* w) {
    // Class name plus object name, used only in failure messages.
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()),
                                       w->objectName());
}

QWidget* shown(QWidget* window) {
    // Returns the window so a row's lambda can show it and hand it on in one expression.
    window->show();
    return window;
}

} // namespace

class TestAccessibility : public DesktopTestCase {
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Owns a window made outside ProgramWindows for the current row; resetting it deletes that
    // window.
    std::unique_ptr<QWidget> standAlone;

    // The program's windows with a fan project open in them.
    ProgramWindows& windows() {
        // Built on first use in each row; the defaults and the open project flags are set right
        // after construction and before any window is shown.
        if (!program) {
            program = std::make_unique<ProgramWindows>(QStringList());
            set_default_values();
            Shared.AppType = 1;
            Shared.ProjectActive = true;
        }
        return *program;
    }

    void addWindows() {
        // Each row holds a function rather than a window, so the window is made and shown only
        // when its row runs, after the previous row's cleanup has deleted everything.
        QTest::addColumn<WindowMaker>("make");
        QTest::newRow("main window")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.form1); });
        QTest::newRow("about box")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.aboutBox); });
        QTest::newRow("wizard") << WindowMaker([](ProgramWindows& p) {
            // Both custom methods on: their rows show on the results page.
            Setup.Custom1Enabled = Setup.Custom2Enabled = true;
            return shown(&p.wizard);
        });
        QTest::newRow("calculation overview")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.overview); });
        QTest::newRow("welcome, introduction")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.welcome); });
        QTest::newRow("welcome, choices") << WindowMaker([](ProgramWindows& p) {
            shown(&p.welcome);
            // The continue button moves the welcome window on to its choices, so the controls
            // checked are those shown after the introduction.
            p.welcome.ContinueButton->click();
            return &p.welcome;
        });
        QTest::newRow("program setup")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.setup); });
        QTest::newRow("company logo")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.logo); });
        QTest::newRow("application selection")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.selection); });
        QTest::newRow("graph type")
            << WindowMaker([](ProgramWindows& p) { return shown(&p.graphChooser); });
        QTest::newRow("guide") << WindowMaker([](ProgramWindows& p) { return shown(&p.guide); });
        QTest::newRow("e-mail") << WindowMaker([](ProgramWindows& p) { return shown(&p.mail); });
        QTest::newRow("lifetime") << WindowMaker(
            [](ProgramWindows& p) { return shown(&p.lifetime); });
        QTest::newRow("export options") << WindowMaker([this](ProgramWindows&) {
            // Stored in standAlone at once so cleanup deletes it even if a later check fails; it
            // is prepared for a JPEG export with default settings before being shown.
            auto* options = new TExportOptions;
            standAlone.reset(options);
            options->prepare(ReportExportFormat::Jpeg, ReportExportSettings());
            return shown(options);
        });
        QTest::newRow("report preview") << WindowMaker([this](ProgramWindows&) {
            standAlone = std::make_unique<TReportPreview>();
            return shown(standAlone.get());
        });
    }

private slots:
    void cleanup() {
        // Cleanup runs after every data row, so each row starts with fresh windows; the windows
        // are deleted before the base cleanup runs.
        standAlone.reset();
        program.reset();
        DesktopTestCase::cleanup();
    }

    void everyControlIsNamedOnceAndLinksAreLinks_data() { addWindows(); }
    void everyControlIsNamedOnceAndLinksAreLinks() {
        QFETCH(WindowMaker, make);
        // windows() builds the program first, so the maker always receives a ready ProgramWindows.
        QWidget* window = make(windows());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QList<QPair<const QWidget*, QString>> named;
        int links = 0;
        // findChildren searches recursively, so controls nested in frames and stack pages are
        // visited too.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!takesFocus(w, window))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(iface, qPrintable(describe(w)));
            // The name is trimmed, so a name made only of spaces fails as empty.
            const QString name = spokenName(iface).trimmed();
            QVERIFY2(!name.isEmpty(), qPrintable(describe(w) + QStringLiteral(" has no name")));
            // Each control is compared with every earlier named one; equal names fail only when
            // both can be on screen at once, so the same name on two pages of one stack passes.
            for (const auto& [other, otherName] : named)
                QVERIFY2(otherName != name || !shownTogether(w, other),
                         qPrintable(QStringLiteral("%1 and %2 are both \"%3\"")
                                        .arg(describe(w), describe(other), name)));
            named.append({w, name});
            // A link must also be announced as a link, be focusable and offer the press action a
            // screen reader uses to follow it.
            if (qobject_cast<TLink*>(w)) {
                ++links;
                QCOMPARE(iface->role(), QAccessible::Link);
                QVERIFY(iface->state().focusable);
                QVERIFY(iface->actionInterface());
                QVERIFY(iface->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction()));
            }
        }
        // An empty list would mean the search found nothing, so the checks above proved nothing.
        QVERIFY(!named.isEmpty());
        // The windows with links keep them reachable.
        if (window == &program->form1 || window == &program->aboutBox)
            QVERIFY(links > 0);
    }

    void namesSayWhatTheControlIs_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The window column is matched against window object names and the control column against
        // a child's object name.
        QTest::newRow("report preview action") << "TFANFORM"
                                               << "BitBtn28"
                                               << "Preview the report";
        QTest::newRow("report e-mail action") << "TFANFORM"
                                              << "BitBtn33"
                                              << "E-mail the report";
        QTest::newRow("duty field") << "TFANFORM"
                                    << "A112"
                                    << "Time at 80 % flow, percent";
        QTest::newRow("last duty field") << "TFANFORM"
                                         << "A119"
                                         << "Time at 10 % flow, percent";
        QTest::newRow("drive cost") << "TFANFORM"
                                    << "A109"
                                    << "Drive cost, dollars";
        QTest::newRow("depth scroll bar") << "TFANFORM"
                                          << "Bar3D"
                                          << "3D view depth, percent";
        QTest::newRow("outlet damper curve") << "MULTIP"
                                             << "DE90"
                                             << "Outlet damper efficiency at 90 % flow";
        QTest::newRow("inlet vane curve") << "MULTIP"
                                          << "IVE10"
                                          << "Inlet vane efficiency at 10 % flow";
        QTest::newRow("valve curve") << "MULTIP"
                                     << "VAE50"
                                     << "Throttling valve efficiency at 50 % flow";
        QTest::newRow("custom curve") << "MULTIP"
                                      << "C2E100"
                                      << "Custom control 2 efficiency at 100 % flow";
        QTest::newRow("drive curve") << "MULTIP"
                                     << "VFDE100"
                                     << "Inverter efficiency at 100 % flow";
        QTest::newRow("area graph") << "GRSEL"
                                    << "Picture1"
                                    << "Area graph";
        QTest::newRow("fast line graph") << "GRSEL"
                                         << "Picture6"
                                         << "Fast line graph";
        QTest::newRow("about box close") << "AboutBox"
                                         << "OKButton"
                                         << "Close";
    }
    void namesSayWhatTheControlIs() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        ProgramWindows& p = windows();
        QWidget* found = nullptr;
        // Only these four windows are searched; if none matches, found stays null and the check
        // fails naming the window and control.
        for (QWidget* w :
             std::initializer_list<QWidget*>{&p.wizard, &p.setup, &p.graphChooser, &p.aboutBox})
            if (w->objectName() == window) // shown: some windows build their controls then
                found = shown(w)->findChild<QWidget*>(control);
        QVERIFY2(found, qPrintable(window + QLatin1Char(' ') + control));
        QCOMPARE(QAccessible::queryAccessibleInterface(found)->text(QAccessible::Name), name);
    }

    // A custom method's results button says which method it is, whatever title the user gave.
    void customMethodButtonsKeepTheirMethod_data() {
        QTest::addColumn<QString>("title1");
        QTest::addColumn<QString>("title2");
        QTest::addColumn<QString>("name1");
        QTest::addColumn<QString>("name2");
        // Equal or empty titles still give distinct names because the method number comes first;
        // an empty title drops the comma part, so "" gives "Custom control 1".
        QTest::newRow("titled") << "Bypass"
                                << "Louvres"
                                << "Custom control 1, Bypass"
                                << "Custom control 2, Louvres";
        QTest::newRow("same titles") << "Other"
                                     << "Other"
                                     << "Custom control 1, Other"
                                     << "Custom control 2, Other";
        QTest::newRow("no titles") << ""
                                   << ""
                                   << "Custom control 1"
                                   << "Custom control 2";
    }
    void customMethodButtonsKeepTheirMethod() {
        QFETCH(QString, title1);
        QFETCH(QString, title2);
        QFETCH(QString, name1);
        QFETCH(QString, name2);
        ProgramWindows& p = windows();
        // Both methods are enabled and titled before the wizard is shown, so their rows exist with
        // the titles under test.
        Setup.Custom1Enabled = Setup.Custom2Enabled = true;
        Setup.Custom1Name = title1;
        Setup.Custom2Name = title2;
        p.wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.wizard));
        auto* first = p.wizard.findChild<QWidget*>(QStringLiteral("LINECUSTOM1"));
        auto* second = p.wizard.findChild<QWidget*>(QStringLiteral("LINECUSTOM2"));
        QVERIFY(first && second);
        QCOMPARE(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Name), name1);
        QCOMPARE(QAccessible::queryAccessibleInterface(second)->text(QAccessible::Name), name2);
    }

    // The link follows its target when a screen reader presses it.
    void aLinkIsPressedThroughItsInterface() {
        // The link is never shown; its accessible interface still reports role, name, URL and
        // state.
        TLink link(QStringLiteral("Visit"));
        link.URL = QStringLiteral("https://example.com/");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&link);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Visit"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("https://example.com/"));
        QVERIFY(iface->state().linked);
        // The press goes through the same path as a click, so exactly one open is recorded and it
        // ends with the link's URL.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(fake->opened.size(), 1);
        QVERIFY(fake->opened.first().endsWith(QLatin1String("https://example.com/")));
    }
};

// Creates the application object and runs every private slot, including each data row.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
