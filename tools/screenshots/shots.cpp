// Writes pictures of the windows for a look at them: the main window, the welcome screen, the
// application selection, the guide and the about box, the program setup's
// four pages and the company logo dialog, the graph type chooser, the graphs page (3-D, 2-D,
// with patterns), the wizard's five pages, the calculation overview, the duty import's dialog,
// the lifetime and emissions window (also in a dark palette), the report preview, the report's
// three pages (with the lifetime page), the e-mail dialog and the export options of a project,
// as PNG files. Run it through tools/screenshots.sh, which also writes every graph in every
// view with enervane-cli.
// With --dark every window is shown in a dark palette (Fusion), as a desktop with a dark theme
// shows it. The windows fit the screen as the program's do: run it on a small or scaled screen
// (QT_SCALE_FACTOR, an offscreen screen of a given size) to see them there.
#include "analysisviews/TLIFE.h"
#include "calcviews/TCALCREP.h"
#include "charts/ChartPicture.h"
#include "charts/EstimationCharts.h"
#include "chartviews/EnergyGraphsPage.h"
#include "chartviews/TGRSEL.h"
#include "cli/CliProject.h"
#include "core/SharedState.h"
#include "exchangeviews/TDutyImport.h"
#include "files/ProjectFile.h"
#include "mailviews/TEMAILREPORT.h"
#include "reports/EnergyReport.h"
#include "reports/ReportRenderer.h"
#include "reportviews/TExportOptions.h"
#include "reportviews/TReportPreview.h"
#include "setupwindow/TCLG.h"
#include "setupwindow/TMULTIP.h"
#include "shell/TAPPSEL2.h"
#include "shell/TAboutBox.h"
#include "shell/TForm1.h"
#include "shell/TGuideIt.h"
#include "shell/TWelc.h"
#include "widgets/ArtPicture.h"
#include "widgets/ScreenFit.h"
#include "widgets/ThemeColors.h"
#include "wizard/TFANFORM.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

bool save(QWidget& widget, const QString& fileName) {
    widget.show();
    QEventLoop paint; // let the window lay itself out and paint once
    QTimer::singleShot(50, &paint, &QEventLoop::quit);
    paint.exec();
    const bool ok = widget.grab().save(fileName);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(fileName));
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool dark = args.removeAll(QStringLiteral("--dark")) > 0;
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: enervane-shots [--dark] PROJECT.KSF FOLDER\n");
        return 64;
    }
    if (dark) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(ThemeColors::darkPalette());
    }
    ScreenFit::install();
    const QString folder = args.at(2);
    QDir().mkpath(folder);
    initProgramArt();
    bool ok = true;
    {
        TForm1 form;
        form.resize(1000, 680);
        ok = save(form, folder + QStringLiteral("/main-window.png")) && ok;
    }
    {
        // The first windows a new user meets.
        TWelc welcome;
        ok = save(welcome, folder + QStringLiteral("/welcome-introduction.png")) && ok;
        welcome.ContinueButton->click();
        welcome.show();
        ok = save(welcome, folder + QStringLiteral("/welcome-choice.png")) && ok;
        welcome.hide();
        TAPPSEL2 selection;
        ok = save(selection, folder + QStringLiteral("/select-application.png")) && ok;
        TGuideIt guide;
        ok = save(guide, folder + QStringLiteral("/guide.png")) && ok;
        TAboutBox about;
        ok = save(about, folder + QStringLiteral("/about-box.png")) && ok;
    }
    if (const int status = loadAndCalculateProject(args.at(1)))
        return status;
    {
        TMULTIP setup;
        TCLG logo;
        setup.CLG = &logo;
        const char* pages[] = {"preferences", "efficiency", "custom-efficiency", "report-layout"};
        for (int page = 0; page < 4; ++page) {
            setup.PageControl->setCurrentIndex(page);
            ok = save(setup,
                      folder + QStringLiteral("/setup-%1.png").arg(QLatin1String(pages[page]))) &&
                 ok;
        }
        ok = save(logo, folder + QStringLiteral("/company-logo.png")) && ok;
    }
    FillCostGraph();
    TGRSEL chooser;
    ok = save(chooser, folder + QStringLiteral("/graph-chooser.png")) && ok;
    EnergyGraphsPage page;
    page.setChooser(&chooser);
    page.resize(900, 560);
    ok = save(page, folder + QStringLiteral("/graphs-3d.png")) && ok;
    page.CheckBox1->click(); // 3-D off
    ok = save(page, folder + QStringLiteral("/graphs-2d.png")) && ok;
    page.BW->click(); // patterns on
    ok = save(page, folder + QStringLiteral("/graphs-2d-pattern.png")) && ok;
    page.hide();
    {
        // The project's customer texts move into the wizard's fields.
        std::array<QString, CustomerFields::Count> customer;
        for (int f = 0; f < CustomerFields::Count; ++f)
            customer[f] = customerFields().text(static_cast<CustomerFields::Field>(f));
        TFANFORM wizard;
        for (int f = 0; f < CustomerFields::Count; ++f)
            customerFields().setText(static_cast<CustomerFields::Field>(f), customer[f]);
        TCALCREP overview(&wizard);
        wizard.setOverview(&overview);
        wizard.show();
        const char* pages[] = {"customer", "system-data", "results", "graphs", "report"};
        for (int n = 0; n < 5; ++n) {
            wizard.PageControl1->setCurrentIndex(n);
            ok = save(wizard,
                      folder + QStringLiteral("/wizard-%1.png").arg(QLatin1String(pages[n]))) &&
                 ok;
        }
        Shared.OverviewAppType = Shared.AppType;
        Shared.OverviewMethod = 2;
        ok = save(overview, folder + QStringLiteral("/overview.png")) && ok;
        overview.hide();
        {
            // The duty import's choices for a log with a time column and long names.
            QTemporaryDir logs;
            const QString log = logs.filePath(QStringLiteral("supply-fan-2026.csv"));
            QFile file(log);
            if (file.open(QIODevice::WriteOnly))
                file.write("time;supply air flow m3/h;fan speed rpm;power kW\n"
                           "2026-03-01T00:00:00;12000;1450;37.5\n");
            file.close();
            TDutyImport import(log, dutyLogColumns(log), &wizard);
            ok = save(import, folder + QStringLiteral("/duty-import.png")) && ok;
            import.hide();
        }
        TLIFE lifetime(&wizard);
        ok = save(lifetime, folder + QStringLiteral("/lifetime.png")) && ok;
        lifetime.hide();

        // The report as the preview shows it, and the options of a picture export.
        QTemporaryDir pictures;
        Shared.TempFolder = pictures.path();
        if (WriteReportPictures()) {
            const ReportDocument report = buildEnergyReport(currentReportInputs());
            TReportPreview preview;
            preview.setReport(report);
            preview.resize(1000, 760);
            ok = save(preview, folder + QStringLiteral("/report-preview.png")) && ok;
            // The pages as printed, at a size that reads on a screen: the two of the program's
            // first setup, and the lifetime page of the report that has it.
            const bool lifetimePage = Setup.LifetimePage;
            Setup.LifetimePage = true;
            const ReportDocument withLifetime = buildEnergyReport(currentReportInputs());
            Setup.LifetimePage = lifetimePage;
            for (int number = 1; number <= withLifetime.pageCount; ++number) {
                const QString name = folder + QStringLiteral("/report-page-%1.png").arg(number);
                const bool written =
                    renderReportPage(number <= report.pageCount ? report : withLifetime, number, 80)
                        .save(name);
                std::printf("%s %s\n", written ? "wrote" : "could not write", qPrintable(name));
                ok = written && ok;
            }
        }
        // The e-mail of the report, as a user fills it in.
        TEMAILREPORT mail;
        mail.SUBJECT->setText(QStringLiteral("Energy estimation: ") +
                              customerFields().text(CustomerFields::PROJECTNAME));
        mail.Memo1->setPlainText(QStringLiteral(
            "Please find attached the energy estimation we discussed, with the yearly savings "
            "and the payback time of a variable frequency drive."));
        ok = save(mail, folder + QStringLiteral("/email-report.png")) && ok;
        mail.hide();

        TExportOptions options;
        options.prepare(ReportExportFormat::Jpeg, ReportExport);
        ok = save(options, folder + QStringLiteral("/export-options.png")) && ok;
        options.hide();

        // The lifetime window again in a dark palette, as a desktop with a dark theme shows it.
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(ThemeColors::darkPalette());
        TLIFE darkLifetime(&wizard);
        ok = save(darkLifetime, folder + QStringLiteral("/lifetime-dark.png")) && ok;
    }
    return ok ? 0 : 1;
}
