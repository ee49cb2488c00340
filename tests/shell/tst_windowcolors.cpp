// Every window of the program reads in a light and in a dark desktop palette: each text shown
// (labels, links, buttons, check boxes, edits, the wizard's tabs) has a contrast of at least
// 4.5:1 against the background it is actually painted on. The background is read from the
// window's own picture, so a panel, a style sheet or a surface that does not follow the palette
// counts as it is seen; the text colour is the one the widget paints its text with. The windows
// are created as the program creates them; one dark row turns the palette dark while the window
// is open (the window must follow), the other before the windows are created. Colour rules of
// their own (the WCAG measure, colours kept or moved along their hue) come first.
#include "DesktopTestCase.h"

#include "calc/Calculation.h"
#include "calc/WizardFields.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "reportviews/TExportOptions.h"
#include "shell/ProgramWindows.h"
#include "widgets/ThemeColors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

// The colour that covers most of a rectangle of the picture: the background there. Close
// colours count together, so that a gradient has one background too: the average of the
// largest group.
QColor mostCommonColor(const QImage& image, const QRect& area) {
    struct Group {
        int count = 0;
        qint64 red = 0, green = 0, blue = 0;
    };
    QHash<int, Group> groups;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            Group& g = groups[(qRed(p) >> 4) << 8 | (qGreen(p) >> 4) << 4 | qBlue(p) >> 4];
            ++g.count;
            g.red += qRed(p);
            g.green += qGreen(p);
            g.blue += qBlue(p);
        }
    Group best;
    for (const Group& g : std::as_const(groups))
        if (g.count > best.count)
            best = g;
    if (best.count == 0)
        return {};
    return QColor(int(best.red / best.count), int(best.green / best.count),
                  int(best.blue / best.count));
}

// The pixel that stands out most from `background`: the core of the text's strokes.
QColor strongestInk(const QImage& image, const QRect& area, const QColor& background) {
    QColor best = background;
    double bestContrast = 1.0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            const double ratio = ThemeColors::contrast(c, background);
            if (ratio > bestContrast) {
                bestContrast = ratio;
                best = c;
            }
        }
    return best;
}

QString textOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->toPlainText();
    return {};
}

// What a case shows: the window and how to bring it to the state that is looked at.
struct Shown {
    QWidget* window;
    std::function<void()> prepare;
};

} // namespace

class WindowColorsTest : public DesktopTestCase {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    // The WCAG measure, and the program's colours kept where they read and moved along their
    // hue where they do not.
    void readableColours_data() {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("navy on white") << QColor(0x0b, 0x3d, 0x6e) << QColor(Qt::white) << true;
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << true;
        QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << true;
        QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << false;
        QTest::newRow("red on light grey") << QColor(Qt::red) << QColor(0xef, 0xef, 0xef) << false;
        QTest::newRow("grey on light grey")
            << QColor(0x80, 0x80, 0x80) << QColor(0xef, 0xef, 0xef) << false;
        QTest::newRow("navy on dark") << QColor(0x0b, 0x3d, 0x6e) << QColor(45, 45, 48) << false;
        QTest::newRow("red on dark") << QColor(Qt::red) << QColor(45, 45, 48) << false;
        QTest::newRow("blue on dark") << QColor(Qt::blue) << QColor(30, 30, 32) << false;
        QTest::newRow("black on dark") << QColor(Qt::black) << QColor(45, 45, 48) << false;
        QTest::newRow("white on dark") << QColor(Qt::white) << QColor(45, 45, 48) << true;
    }

    void readableColours() {
        QFETCH(QColor, wanted);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor shown = ThemeColors::readable(wanted, background);
        QVERIFY2(ThemeColors::contrast(shown, background) >= ThemeColors::MinimumContrast,
                 qPrintable(shown.name()));
        if (kept) {
            QCOMPARE(shown, wanted);
            return;
        }
        QVERIFY(shown != wanted);
        // The same hue, only lighter on a dark background and darker on a light one.
        if (wanted.hslSaturation() > 0)
            QCOMPARE(shown.hslHue(), wanted.hslHue());
        else
            QCOMPARE(shown.hslSaturation(), 0);
        const bool darkBackground = ThemeColors::luminance(background) < 0.18;
        if (darkBackground)
            QVERIFY(shown.lightness() > wanted.lightness());
        else
            QVERIFY(shown.lightness() < wanted.lightness());
    }

    void contrastRatio() {
        QCOMPARE(ThemeColors::contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(ThemeColors::contrast(Qt::white, Qt::white), 1.0);
        // Pure red on white is the classic near miss.
        QVERIFY(qAbs(ThemeColors::contrast(Qt::red, Qt::white) - 4.0) < 0.01);
        QVERIFY(qAbs(ThemeColors::luminance(QColor(0x80, 0x80, 0x80)) - 0.2159) < 0.001);
        // Where no shade of the hue reads (red on a mid grey), black or white does.
        const QColor midGrey(0x77, 0x77, 0x77);
        const QColor shown = ThemeColors::readable(Qt::red, midGrey);
        QVERIFY(shown == QColor(Qt::black) || shown == QColor(Qt::white));
        QVERIFY(ThemeColors::contrast(shown, midGrey) >= ThemeColors::MinimumContrast);
    }

    void everyTextReads_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("palette");
        const QStringList windows{"main window",     "welcome introduction",
                                  "welcome choice",  "application selection",
                                  "guide",           "about box",
                                  "wizard customer", "wizard system data",
                                  "wizard results",  "wizard graphs",
                                  "wizard report",   "overview",
                                  "setup 1",         "setup 2",
                                  "setup 3",         "setup 4",
                                  "company logo",    "graph chooser",
                                  "e-mail",          "lifetime",
                                  "export options"};
        for (const char* palette : {"light", "dark after showing", "dark from the start"})
            for (const QString& window : windows)
                QTest::newRow(qPrintable(window + QStringLiteral(", ") + palette))
                    << window << QString::fromLatin1(palette);
    }

    void everyTextReads() {
        QFETCH(QString, window);
        QFETCH(QString, palette);
        // No welcome screen over the main window, no update check; the welcome screen's own
        // cases open it on its introduction.
        writeFlag(setting(SettingFirstRun), window.startsWith(QLatin1String("welcome")));
        writeFlag(optionSetting(OptionShowWelcome), false);
        writeFlag(optionSetting(OptionAutoUpdateCheck), false);
        QApplication::setPalette(palette == QLatin1String("dark from the start")
                                     ? ThemeColors::darkPalette()
                                     : lightPalette());
        ProgramWindows windows{QStringList()};
        TExportOptions exportOptions(&windows.wizard);
        // An open fan project, so that the results page shows its amounts.
        Shared.AppType = 1;
        Shared.ProjectActive = true;
        windows.form1.RefreshStatusLine();

        const QHash<QString, Shown> cases{
            {"main window", {&windows.form1, [] {}}},
            {"welcome introduction", {&windows.welcome, [] {}}},
            {"welcome choice",
             {&windows.welcome, [&] { windows.welcome.ContinueButton->click(); }}},
            {"application selection", {&windows.selection, [] {}}},
            {"guide", {&windows.guide, [] {}}},
            {"about box", {&windows.aboutBox, [] {}}},
            {"wizard customer", {&windows.wizard, [&] { page(windows, 0); }}},
            {"wizard system data", {&windows.wizard, [&] { page(windows, 1); }}},
            {"wizard results", {&windows.wizard, [&] { page(windows, 2); }}},
            {"wizard graphs", {&windows.wizard, [&] { page(windows, 3); }}},
            {"wizard report", {&windows.wizard, [&] { page(windows, 4); }}},
            {"overview",
             {&windows.overview,
              [&] {
                  Shared.OverviewAppType = 1;
                  Shared.OverviewMethod = 2;
                  windows.overview.FormShow();
              }}},
            {"setup 1", {&windows.setup, [&] { windows.setup.PageControl->setCurrentIndex(0); }}},
            {"setup 2", {&windows.setup, [&] { windows.setup.PageControl->setCurrentIndex(1); }}},
            {"setup 3", {&windows.setup, [&] { windows.setup.PageControl->setCurrentIndex(2); }}},
            {"setup 4", {&windows.setup, [&] { windows.setup.PageControl->setCurrentIndex(3); }}},
            {"company logo", {&windows.logo, [] {}}},
            {"graph chooser", {&windows.graphChooser, [] {}}},
            {"e-mail", {&windows.mail, [] {}}},
            {"lifetime", {&windows.lifetime, [] {}}},
            {"export options", {&exportOptions, [] {}}},
        };
        const Shown shown = cases.value(window);
        QVERIFY(shown.window);
        shown.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.window));
        shown.prepare();
        // Labels that are empty now get a text, so that the colour they will show it in is
        // seen too (the e-mail status, the results of a method not calculated).
        for (QLabel* label : shown.window->findChildren<QLabel*>())
            if (label->text().isEmpty() && label->pixmap().isNull() &&
                label->isVisibleTo(shown.window) && !qobject_cast<QAbstractButton*>(label))
                label->setText(QStringLiteral("Sample 123"));
        // The desktop turns dark while the window is open.
        if (palette == QLatin1String("dark after showing"))
            QApplication::setPalette(ThemeColors::darkPalette());
        QCoreApplication::processEvents();
        checkWindow(shown.window);
        shown.window->hide();
    }

private:
    static void page(ProgramWindows& windows, int index) {
        windows.wizard.PageControl1->setCurrentIndex(index);
        // A duty cycle that does not add up turns the total red.
        if (index == 1) {
            setFieldText(11, QStringLiteral("3"));
            UpdateDutyTotal();
            QCOMPARE(ThemeColors::ink(windows.wizard.Label50), ThemeColors::Red);
        }
    }

    static void checkWindow(QWidget* window) {
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!picture.isNull());
        const qreal ratio = picture.devicePixelRatio();
        QStringList faults;
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || w->isWindow())
                continue;
            if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                for (int t = 0; t < tabs->count(); ++t) {
                    const QRect area(tabs->mapTo(window, tabs->tabRect(t).topLeft()) * ratio,
                                     tabs->tabRect(t).size() * ratio);
                    const QRect inner = area.adjusted(4, 4, -4, -4);
                    const QColor background = mostCommonColor(picture, inner);
                    const QColor ink = strongestInk(picture, inner, background);
                    ++checked;
                    const double contrast = ThemeColors::contrast(ink, background);
                    if (contrast < ThemeColors::MinimumContrast)
                        faults << QStringLiteral("tab \"%1\": %2 on %3 (%4:1)")
                                      .arg(tabs->tabText(t), ink.name(), background.name())
                                      .arg(contrast, 0, 'f', 2);
                }
                continue;
            }
            const QString text = textOf(w);
            if (text.trimmed().isEmpty())
                continue;
            QRect visible = w->visibleRegion().boundingRect();
            if (visible.width() < 4 || visible.height() < 4)
                continue;
            QPalette::ColorRole role = w->foregroundRole();
            if (qobject_cast<QPushButton*>(w))
                role = QPalette::ButtonText;
            const QColor ink = w->palette().color(role);
            // Inside a button or an edit, away from its border.
            const int inset = qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ? 3 : 0;
            visible = visible.adjusted(inset, inset, -inset, -inset);
            const QRect area(w->mapTo(window, visible.topLeft()) * ratio, visible.size() * ratio);
            const QColor background = mostCommonColor(picture, area);
            ++checked;
            const double contrast = ThemeColors::contrast(ink, background);
            if (contrast < ThemeColors::MinimumContrast)
                faults << QStringLiteral("%1 %2 \"%3\": %4 on %5 (%6:1)")
                              .arg(QString::fromLatin1(w->metaObject()->className()),
                                   w->objectName(), text.left(40), ink.name(), background.name())
                              .arg(contrast, 0, 'f', 2);
        }
        QVERIFY2(checked > 0, "no text was looked at");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(WindowColorsTest)
#include "tst_windowcolors.moc"
