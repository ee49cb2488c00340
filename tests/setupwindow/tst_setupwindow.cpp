/*
 * Qt Test cases that drive the program setup window (TMULTIP) and the company logo dialog (TCLG)
 * through child controls looked up by object name. They check what the controls show, what
 * Load_OPT puts into the live Setup options, and what the store holds after OK, Cancel or Esc.
 * init builds a fresh window and dialog for every test and hands the window a plain pointer to the
 * dialog through CLG. Dialogs that block while open are driven from a zero-delay QTimer queued
 * just before the click that opens them. The fake desktop gets queued file answers and the
 * warnings each case expects.
 */
#include "DesktopTestCase.h"
#include "FakeDesktop.h"
#include "SetupStore.h"
#include "TestEnvironment.h"
#include "setup/SetupOptions.h"
#include "setupwindow/TCLG.h"
#include "setupwindow/TMULTIP.h"
#include "shell/TForm1.h"
#include "widgets/TLink.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <sys/stat.h>

// The program setup window and the company logo dialog, driven by their controls' names.
class TestSetupWindow : public DesktopTestCase {
    Q_OBJECT
private slots:
    void init() {
        DesktopTestCase::init();
        // A new window and dialog per test keep page choice, focus and field text from leaking
        // between cases.
        window = std::make_unique<TMULTIP>();
        logo = std::make_unique<TCLG>();
        // The window only borrows the dialog; ownership stays with logo.
        window->CLG = logo.get();
    }
    void cleanup() {
        // The window goes first so its borrowed CLG pointer never outlives the dialog it points
        // at.
        window.reset();
        logo.reset();
        DesktopTestCase::cleanup();
    }

    // A first start: the four-decimal defaults are shown with three decimals, and the first
    // OK stores what is shown, every inverter key included.
    void firstShowAndOk() {
        // Nothing is stored yet, so Load_OPT leaves the four-decimal defaults in the live options.
        Load_OPT();
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("Program Setup"));
        QCOMPARE(window->size(), QSize(690, 472));
        QCOMPARE(field("DE90")->text(), QStringLiteral("0.768"));
        QCOMPARE(field("VFDE100")->text(), QStringLiteral("0.970"));
        QVERIFY(!field("VFDE100")->isHidden());
        QVERIFY(field("VFDE90")->isHidden());
        QCOMPARE(field("CustomTitle1")->text(), QStringLiteral("Custom Control 1"));
        QVERIFY(box("L1")->isChecked() && box("L6")->isChecked() && box("L8")->isChecked());
        QVERIFY(!box("L3")->isChecked() && !box("L7")->isChecked());
        QVERIFY(box("L4")->isHidden() && box("L5")->isHidden() && box("OutlookActive")->isHidden());
        QCOMPARE(box("L8")->text(), QStringLiteral("Automatically check for updates "));
        // Index 1 of DamperCurve is the DE90 point; DE10 is index 9, as propertiesCommand shows.
        QCOMPARE(Setup.DamperCurve[1], 0.7683);
        // Tab runs down each column of the efficiency table.
        QCOMPARE(field("DE90")->nextInFocusChain(), field("DE80"));
        // The last damper field hands focus to the top of the next column, not across its own row.
        QCOMPARE(field("DE10")->nextInFocusChain(), field("IVE100"));
        // OK writes the shown three-decimal text back into the live curve, so 0.7683 becomes
        // 0.768.
        click("SelectBtn");
        QVERIFY(!window->isVisible());
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DE90")),
                 QStringLiteral("0.768"));
        QCOMPARE(Setup.DamperCurve[1], 0.768);
        // All ten points of the inverter curve are stored, including those whose fields are
        // hidden.
        for (int point = 0; point < 10; ++point)
            QCOMPARE(storedSetting(QStringLiteral("EFF"), setupCurveFieldName(CurveVfd, point)),
                     QStringLiteral("0.970"));
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L8")),
                 QStringLiteral("1"));
    }

    // Typed characters other than digits and the point are dropped; leaving the field clamps
    // to 0 .. 1 with three decimals.
    void curveFieldKeysAndExit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 1.5 lies above the range and is clamped to its top.
        QTest::newRow("above 1") << "1.5"
                                 << "1.000";
        // The letters never reach the field, so the text left is 0.5.
        QTest::newRow("letters dropped") << "a0b.5c"
                                         << "0.500";
        QTest::newRow("minus dropped") << "-0.25"
                                       << "0.250";
        // An empty field is read as zero.
        QTest::newRow("emptied") << ""
                                 << "0.000";
    }
    void curveFieldKeysAndExit() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The page is chosen before showing so that IVE50 is visible and can take focus.
        window->PageControl->setCurrentIndex(TMULTIP::EfficiencyPage);
        window->show();
        // Key clicks and focus changes only reach the field once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QLineEdit* edit = field("IVE50");
        edit->setFocus();
        // Select all plus Backspace empties the field through key handling, so the typed text
        // passes the same key filter as the user's would.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        // Moving focus away is what fires the field's exit rule.
        field("IVE40")->setFocus(); // leaves IVE50
        QCOMPARE(edit->text(), shown);
    }

    // Reset changes the live curves at once; Cancel keeps the store, and the next
    // Properties (which loads first) brings the stored curves back.
    void resetThenCancel() {
        // A stored value unlike the default tells the reset and reload apart: 0.5 against 0.7683.
        storeSetting(QStringLiteral("EFF"), QStringLiteral("DE90"), QStringLiteral("0.5"));
        Load_OPT();
        QCOMPARE(Setup.DamperCurve[1], 0.5);
        window->show();
        QCOMPARE(field("DE90")->text(), QStringLiteral("0.500"));
        // BitBtn20 resets the shown fields and the live curves together, before any OK.
        click("BitBtn20");
        QCOMPARE(field("DE90")->text(), QStringLiteral("0.768"));
        QCOMPARE(Setup.DamperCurve[1], 0.7683);
        click("cancel_button");
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("DE90")),
                 QStringLiteral("0.5"));
        // Cancel leaves the live curve as the reset made it; only the store is untouched.
        QCOMPARE(Setup.DamperCurve[1], 0.7683);
        // Reloading reads the store again, bringing 0.5 back.
        Load_OPT();
        QCOMPARE(Setup.DamperCurve[1], 0.5);
    }

    // Custom titles have two limits: loading keeps 30 characters, and the field takes at most 25
    // typed ones.
    void customTitles() {
        // One character longer than the load limit, so the cut is visible.
        const QString stored31 = QString(31, QLatin1Char('T'));
        storeSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM2TITLE"), stored31);
        Load_OPT();
        QCOMPARE(Setup.Custom2Name, QString(30, QLatin1Char('T')));
        window->show();
        QLineEdit* title = field("CustomTitle1");
        title->clear();
        QTest::keyClicks(title, QString(30, QLatin1Char('x')));
        // Thirty keys typed, 25 kept.
        QCOMPARE(title->text().size(), 25);
        // The check box is stored as the custom control's enabled state, read back through
        // Custom1Enabled.
        box("CUST1SELECT")->setChecked(true);
        click("SelectBtn");
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM1TITLE")),
                 QString(25, QLatin1Char('x')));
        QCOMPARE(Setup.Custom1Name, QString(25, QLatin1Char('x')));
        QVERIFY(Setup.Custom1Enabled);
        // The second title was shown cut to 30 and stored as shown.
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("CUSTOM2TITLE")).size(), 25);
    }

    // The report texts keep their lines (CR LF in the store) and at most 240 characters.
    void reportTexts() {
        // The store keeps line breaks as CR LF; the editor shows them as plain LF.
        storeSetting(QStringLiteral("USER"), QStringLiteral("CPINFO"),
                     QStringLiteral("Acme\r\nMain St"));
        Load_OPT();
        window->show();
        auto* info = window->findChild<QPlainTextEdit*>(QStringLiteral("CompanyInfo"));
        QVERIFY(info);
        QCOMPARE(info->toPlainText(), QStringLiteral("Acme\nMain St"));
        auto* prby = window->findChild<QPlainTextEdit*>(QStringLiteral("PRBY"));
        // The 240 limit applies even to text set by code, not only to typing: 300 characters
        // become 240.
        prby->setPlainText(QString(300, QLatin1Char('p')));
        QCOMPARE(prby->toPlainText().size(), 240);
        click("SelectBtn");
        // OK turns the editor's LF back into CR LF, matching the stored text exactly.
        QCOMPARE(storedSetting(QStringLiteral("USER"), QStringLiteral("CPINFO")),
                 QStringLiteral("Acme\r\nMain St"));
        QCOMPARE(storedSetting(QStringLiteral("USER"), QStringLiteral("PREP")).size(), 240);
    }

    // A lifetime default's field takes digits, a leading minus and, where the input has
    // decimals, one point (a comma becomes it); leaving it clamps into the input's range and
    // rounds to its decimals.
    void lifetimeFieldKeysAndExit_data() {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The range tops out at 90, so 95 is clamped down.
        QTest::newRow("static head above its range") << int(InputStaticHead) << "95"
                                                     << "90";
        // Static head keeps one decimal: 12.36 rounds to 12.4.
        QTest::newRow("static head to one decimal") << int(InputStaticHead) << "12.36"
                                                    << "12.4";
        // Service life must be at least one year.
        QTest::newRow("service life below its range") << int(InputServiceLife) << "0"
                                                      << "1";
        // Service life takes no point, so the key is dropped and 2.5 is read as 25.
        QTest::newRow("whole years: no point") << int(InputServiceLife) << "2.5"
                                               << "25";
        // A leading minus is allowed, but the range stops at -10.
        QTest::newRow("falling energy price") << int(InputEscalation) << "-12"
                                              << "-10";
        // The comma key inserts a point.
        QTest::newRow("decimal comma") << int(InputDiscountRate) << "4,25"
                                       << "4.25";
        // The x is dropped, leaving 0.51.
        QTest::newRow("letters dropped") << int(InputEmissionFactor) << "0.5x1"
                                         << "0.51";
        QTest::newRow("emptied") << int(InputEmissionFactor) << ""
                                 << "0";
    }
    void lifetimeFieldKeysAndExit() {
        QFETCH(int, input);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QLineEdit* edit = field(qPrintable(analysisFieldName(input)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        // Focus moves to the next input, wrapping from the last back to the first, so the edited
        // field always loses focus and its exit rule runs.
        field(qPrintable(analysisFieldName((input + 1) % AnalysisInputCount)))->setFocus();
        QCOMPARE(edit->text(), shown);
    }

    // The lifetime defaults of new projects and the report's lifetime page: shown from the live
    // values, stored by OK as shown, and shown again after the next load.
    void lifetimeDefaultsStoredAndLoaded() {
        Load_OPT();
        window->show();
        // These lists line up by input index with analysisInput and analysisFieldName.
        const QStringList names{"STATICHEAD", "LIFE", "ESCALATION", "DISCOUNT", "CO2FACTOR"};
        const QStringList defaults{"0", "15", "2.5", "5", "0.373"};
        const QStringList typed{"30", "20", "-1.5", "7.25", "0.4125"};
        for (int input = 0; input < AnalysisInputCount; ++input) {
            QCOMPARE(field(qPrintable(names[input]))->text(), defaults[input]);
            // setText skips the key filter, so exactly these strings reach OK.
            field(qPrintable(names[input]))->setText(typed[input]);
        }
        QVERIFY(!box("L9")->isChecked());
        QCOMPARE(box("L9")->text(), QStringLiteral("Include a lifetime and emissions page"));
        box("L9")->setChecked(true);
        click("SelectBtn");
        QVERIFY(!window->isVisible());
        for (int input = 0; input < AnalysisInputCount; ++input) {
            QCOMPARE(storedSetting(QStringLiteral("ANALYSIS"), names[input]), typed[input]);
            // `.*` binds looser than `.`, so value is a pointer to a member of the defaults,
            // applied to Setup.AnalysisDefaults.
            QCOMPARE(Setup.AnalysisDefaults.*analysisInput(input).value, typed[input].toDouble());
        }
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L9")),
                 QStringLiteral("1"));
        QVERIFY(Setup.LifetimePage);

        // Clearing the live options first means the next load can only take its values from the
        // store.
        resetSetupOptions();
        Load_OPT();
        // 20 is the service life typed before OK.
        QCOMPARE(Setup.AnalysisDefaults.ServiceLifeYears, 20.0);
        window->show();
        for (int input = 0; input < AnalysisInputCount; ++input)
            QCOMPARE(field(qPrintable(names[input]))->text(), typed[input]);
        QVERIFY(box("L9")->isChecked());
    }

    // The lifetime group stands below the preferences, within the page: nothing above it moved
    // and none of it is cut off.
    void lifetimeGroupFitsBelowThePreferences() {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* group = window->findChild<QWidget*>(QStringLiteral("LifetimeBox"));
        QVERIFY(group && group->isVisible());
        QCOMPARE(group->parentWidget(), window->cxTabSheet1);
        // Each preference box must end above the group's top edge; the box name is printed on
        // failure.
        for (const char* name : {"L1", "L3", "L6", "L7", "L8"})
            QVERIFY2(box(name)->geometry().bottom() < group->geometry().top(), name);
        // The group must end inside the tab page, not be cut off by it.
        QVERIFY(group->geometry().bottom() < window->cxTabSheet1->height());
        // Being shorter than its size hint would clip some of its contents.
        QVERIFY(group->height() >= group->sizeHint().height());
    }

    void pagesAndKeys() {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->PageControl->currentIndex(), 0);
        // Back on the first page stays there.
        click("GoBack_button");
        QCOMPARE(window->PageControl->currentIndex(), 0);
        // Five Next clicks stop at index 3, so Next does not wrap past the last page.
        for (int i = 0; i < 5; ++i)
            click("NextButton");
        QCOMPARE(window->PageControl->currentIndex(), 3);
        click("GoBack_button");
        QCOMPARE(window->PageControl->currentIndex(), 2);
        window->PageControl->setCurrentIndex(0);
        // The NOTE3 link jumps straight to the report layout page.
        window->findChild<TLink*>(QStringLiteral("NOTE3"))->Click();
        QCOMPARE(window->PageControl->currentIndex(), int(TMULTIP::ReportLayoutPage));
        QCOMPARE(window->PageControl->tabText(1), QStringLiteral("Efficiency Setup"));
        // Esc is Cancel: nothing stored.
        box("L7")->setChecked(true);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        // The store has no L7 key at all, not even a default.
        QCOMPARE(storedSetting(QStringLiteral("PROGRAM"), QStringLiteral("L7")),
                 QStringLiteral("<missing>"));
        // Enter in a field is OK: the field's exit rule applies first.
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->PageControl->setCurrentIndex(TMULTIP::EfficiencyPage);
        QLineEdit* edit = field("VAE10");
        edit->setFocus();
        // 7 is out of range; Return applies the exit rule, which clamps it to 1.000 before OK
        // stores it.
        edit->setText(QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!window->isVisible());
        QCOMPARE(storedSetting(QStringLiteral("EFF"), QStringLiteral("VAE10")),
                 QStringLiteral("1.000"));
        // The window opens again on the page chosen last.
        window->show();
        // The page survives hiding the window; show does not go back to the first page.
        QCOMPARE(window->PageControl->currentIndex(), int(TMULTIP::EfficiencyPage));
    }

    // The logo button: the chosen name comes back into the field (and its hint) only when the
    // dialog accepted a picture; the store waits for the window's OK.
    void logoDialog_data() {
        // A "pipe" row also appears below: a FIFO named like the text file.
        QTest::addColumn<QString>("chosen"); // "picture", "text" or "" (dialog cancelled)
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("picture, OK") << "picture" << true << true;
        QTest::newRow("picture, Cancel") << "picture" << false << false;
        QTest::newRow("not a picture, OK") << "text" << true << false;
        QTest::newRow("a named pipe, OK") << "pipe" << true << false;
        QTest::newRow("nothing chosen, OK") << "" << true << false;
    }
    void logoDialog() {
        QFETCH(QString, chosen);
        QFETCH(bool, ok);
        QFETCH(bool, accepted);
        // old.png is never created, so the dialog opens with no picture loaded.
        const QString old = env->file(QStringLiteral("old.png"));
        storeSetting(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), old);
        Load_OPT();
        window->show();
        QCOMPARE(field("LOGOFILEN")->text(), old);
        QString file;
        if (chosen == QLatin1String("picture")) {
            file = env->file(QStringLiteral("logo.png"));
            QImage image(250, 100, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            // A 250 by 100 solid image is a readable picture.
            QVERIFY(image.save(file));
        } else if (chosen == QLatin1String("text") || chosen == QLatin1String("pipe")) {
            // The name ends in .txt behind .png, and its content is not a picture.
            file = env->file(QStringLiteral("logo.png.txt"));
            if (chosen == QLatin1String("pipe")) {
                // Nothing ever writes into it: the dialog must not wait for it.
                QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            } else {
                QFile text(file);
                QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no picture") > 0);
            }
            // Both the text file and the FIFO must end in this one warning.
            fake->expect(platform::Icon::Warning,
                         QStringLiteral("Invalid graphic format, company logo not loaded !"),
                         platform::Buttons::Ok);
        }
        // With an empty answer the file choice comes back with no name, as if the chooser were
        // cancelled.
        fake->fileAnswers << file;
        bool loadedMeanwhile = false;
        // The click on VIEWLOGO returns only after the dialog closes, so this lambda runs while
        // the dialog is open.
        QTimer::singleShot(0, logo.get(), [&] {
            QVERIFY(!logo->LogoLoaded); // the old file does not exist: empty, no message
            // SpeedButton3Click takes the queued file answer and tries to load it.
            logo->SpeedButton3Click();
            // True only when a picture actually reached the label.
            loadedMeanwhile = logo->LogoLoaded && !logo->LG1->pixmap().isNull();
            (ok ? logo->SpeedButton1 : logo->SpeedButton2)->click();
        });
        click("VIEWLOGO");
        QCOMPARE(loadedMeanwhile, chosen == QLatin1String("picture"));
        QCOMPARE(logo->LogoAccepted, accepted);
        // A refused or cancelled choice leaves the field, its tooltip and the live setting on the
        // old name.
        const QString expected = accepted ? file : old;
        QCOMPARE(field("LOGOFILEN")->text(), expected);
        QCOMPARE(field("LOGOFILEN")->toolTip(), expected);
        QCOMPARE(Setup.CustomLogoFile, expected); // an accepted logo is live at once
        // Before the window's OK the store still holds the old name, even for an accepted logo.
        QCOMPARE(storedSetting(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN")), old);
        click("SelectBtn");
        QCOMPARE(storedSetting(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN")), expected);
    }

    // An SVG logo that names itself as its picture: the dialog opens showing the rest of it
    // (that picture left out) and another logo can take its place.
    void logoDialogWithSelfNamingSvg() {
        const QString svg = env->file(QStringLiteral("logo.svg"));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The left half is a blue rectangle; the right half is an image pointing back at this same
        // file.
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"250\" height=\"100\">"
                   "<rect width=\"125\" height=\"100\" fill=\"#0000ff\"/>"
                   "<image x=\"125\" width=\"125\" height=\"100\" xlink:href=\"logo.svg\"/>"
                   "</svg>");
        file.close();
        // Storing the SVG's name makes the dialog try to load it as soon as it opens.
        storeSetting(QStringLiteral("CUSTOMREP"), QStringLiteral("LOGOFN"), svg);
        Load_OPT();
        window->show();
        const QString replacement = env->file(QStringLiteral("new.png"));
        QImage picture(250, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QVERIFY(picture.save(replacement));
        fake->fileAnswers << replacement;
        QImage shown;
        QTimer::singleShot(0, logo.get(), [&] {
            // The picture is captured only if the dialog managed to load the SVG on opening.
            if (logo->LogoLoaded)
                shown = logo->LG1->pixmap().toImage();
            logo->SpeedButton3Click();
            logo->SpeedButton1->click();
        });
        click("VIEWLOGO");
        QVERIFY(!shown.isNull());
        // A quarter of the width in is the blue rectangle.
        QCOMPARE(shown.pixelColor(shown.width() / 4, shown.height() / 2), QColor(Qt::blue));
        // Three quarters in is where the self-referencing image would be; alpha 0 shows it was
        // left out.
        QCOMPARE(qAlpha(shown.pixel(shown.width() * 3 / 4, shown.height() / 2)), 0);
        QVERIFY(logo->LogoAccepted);
        QCOMPARE(field("LOGOFILEN")->text(), replacement);
    }

    // "Properties" loads the setup from the store, shows the window and refreshes the status
    // line; it is offered once the window exists.
    void propertiesCommand() {
        TForm1 form;
        // Properties stays disabled until a setup command is installed.
        QVERIFY(!form.Properties->isEnabled());
        form.setSetupCommand([this] { window->showOnLastPage(); });
        QVERIFY(form.Properties->isEnabled());
        storeSetting(QStringLiteral("EFF"), QStringLiteral("DE10"), QStringLiteral("0.25"));
        QString shown;
        // The window's event loop is running only while it is shown, so this lambda runs while
        // Properties is waiting on it.
        QTimer::singleShot(0, window.get(), [&] {
            shown = field("DE10")->text();
            click("cancel_button");
        });
        // Properties loads the store before showing, so DE10 shows the stored 0.25 and not the
        // default.
        form.Properties->trigger();
        QCOMPARE(shown, QStringLiteral("0.250"));
        // Cancel does not undo the load: the live curve keeps the stored 0.25.
        QCOMPARE(Setup.DamperCurve[9], 0.25);
    }

private:
    // A missing name aborts the whole run at once instead of crashing on a null pointer later.
    QLineEdit* field(const char* name) const {
        auto* found = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no field %s", name);
        return found;
    }
    QCheckBox* box(const char* name) const {
        auto* found = window->findChild<QCheckBox*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no check box %s", name);
        return found;
    }
    // The click goes through QPushButton::click, so the button's signals fire as for a mouse
    // click.
    void click(const char* name) const {
        auto* found = window->findChild<QPushButton*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no button %s", name);
        found->click();
    }

    // Declared in the order init creates them; cleanup still resets the window before the dialog.
    std::unique_ptr<TMULTIP> window;
    std::unique_ptr<TCLG> logo;
};

// Creates the application object and runs each private slot between init and cleanup.
QTEST_MAIN(TestSetupWindow)
#include "tst_setupwindow.moc"
