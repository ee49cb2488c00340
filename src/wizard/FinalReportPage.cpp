/*
 * Builds step 6 of the wizard: four boxes for preview, print, export and e-mail, each with a
 * picture, a navy title, a description and a "GO!" button. A themed style sheet paints each box
 * and follows palette changes. The export box also holds the format list, and its choice is
 * written to ReportExport on every change. The buttons only call the report functions or the mail
 * dialog.
 */
#include "wizard/FinalReportPage.h"

#include "mailviews/TEMAILREPORT.h"
#include "reports/ReportOutput.h"
#include "reportviews/ReportActions.h"
#include "widgets/ArtPicture.h"
#include "widgets/ThemeColors.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <array>

FinalReportPage::FinalReportPage(QTabWidget* tabs)
    : WizardPage(tabs, 4, QStringLiteral("Step 6."), QStringLiteral("Final Report")) {
    struct Action {
        const char* picture;
        const char* title;
        const char* description;
        const char* button;
        const char* hint;
        const char* name; // of the button, for screen readers: the four are all "GO!"
    };
    const Action actions[] = {
        {":/wizard/preview.svg", "View QVN  Enervane Report",
         "This option will show a preview of the QVN Enervane Report.", "BitBtn28",
         "Preview energy estimation report", "Preview the report"},
        {":/wizard/print.svg", "Print QVN Enervane Report",
         "This option will directly print the QVN Energy Savings Estimation Report to one of the "
         "installed printers.",
         "BitBtn25", "Print energy estimation report", "Print the report"},
        {":/wizard/export.svg", "Export QVN  Enervane Report",
         "This option will export the final QVN Enervane Report to the selected file format.",
         "BitBtn27", "Export energy estimation report", "Export the report"},
        {":/wizard/email.svg", "E-mail QVN Enervane Report",
         "This option will E-mail the QVN Enervane Report as an attachment (PDF).", "BitBtn33",
         "Email energy estimation report", "E-mail the report"},
    };
    std::array<QPushButton*, 4> go{};
    for (int row = 0; row < 4; ++row) {
        const Action& a = actions[row];
        // Boxes are 112 high and 128 apart, at y 56, 184, 312 and 440, with 16 pixels between
        // them.
        const int y = 56 + 128 * row;
        auto* box = new QWidget(this);
        box->setGeometry(40, y, 900, 112);
        // The object name is the style sheet's id selector, so the background and border apply to
        // the box alone and not to the labels and buttons inside it.
        box->setObjectName(QStringLiteral("ReportAction%1").arg(row + 1));
        // Without this attribute a plain QWidget does not paint the background its style sheet
        // gives it.
        box->setAttribute(Qt::WA_StyledBackground);
        // The box's colours are the palette's; its texts read on it (ThemeColors::background).
        ThemeColors::setSurface(box, ThemeColors::Surface::ActionBox);
        // The sheet is rebuilt from the palette whenever the palette changes, so the box's colours
        // and border follow a switch between light and dark.
        ThemeColors::followStyleSheet(box, [box] {
            const QPalette base = ThemeColors::basePalette(box);
            return QStringLiteral(
                       "#%1 { background: %2; border: 1px solid %3; border-radius: 6px; }")
                .arg(box->objectName(),
                     ThemeColors::surface(ThemeColors::Surface::ActionBox, base).name(),
                     ThemeColors::border(ThemeColors::Surface::ActionBox, base).name());
        });
        auto* picture = new ArtPicture(QString::fromLatin1(a.picture), box);
        picture->setGeometry(16, 16, 72, 72);
        QLabel* title = label(box, QString::fromLatin1(a.title), 108, 12, 600, 26);
        title->setFont(windowFont(16, true));
        ThemeColors::setInk(title, ThemeColors::Navy);
        QLabel* text = label(box, QString::fromLatin1(a.description), 108, 40, 620, 40,
                             Qt::AlignLeft | Qt::AlignTop);
        text->setWordWrap(true);
        // An invalid colour means the palette's ordinary text, made readable on the box's surface.
        ThemeColors::setInk(text, QColor());
        go[static_cast<std::size_t>(row)] =
            button(box, QString::fromLatin1(a.button), QStringLiteral("GO!"),
                   QString::fromLatin1(a.hint), 770, 34, 100, 44);
        go[static_cast<std::size_t>(row)]->setFont(windowFont(16, true));
        go[static_cast<std::size_t>(row)]->setAccessibleName(QString::fromLatin1(a.name));
        // Only the export row (index 2) gets the format list, placed below its description.
        if (row == 2) {
            ExportSelection = new QComboBox(box);
            ExportSelection->setObjectName(QStringLiteral("ExportSelection"));
            ExportSelection->setToolTip(QStringLiteral("Select export format"));
            ExportSelection->addItems(exportSelectionTexts());
            ExportSelection->setGeometry(108, 80, 300, 26);
            ExportSelection->setAccessibleName(QStringLiteral("Export file format"));
            // The row's title labels the list for screen readers that name it by its label.
            title->setBuddy(ExportSelection);
            // Every change of format is written at once; the export button reads the list's
            // current index as well.
            connect(ExportSelection, &QComboBox::currentIndexChanged, this,
                    [](int item) { ReportExport.ExportSelection = item; });
        }
    }
    BitBtn28 = go[0];
    BitBtn25 = go[1];
    BitBtn27 = go[2];
    BitBtn33 = go[3];
    // These slots capture nothing and call the report functions directly.
    connect(BitBtn28, &QPushButton::clicked, this, [] { PreviewReport(); });
    connect(BitBtn25, &QPushButton::clicked, this, [] { PrintReport(); });
    connect(BitBtn27, &QPushButton::clicked, this,
            [this] { ExportReport(ExportSelection->currentIndex()); });
    connect(BitBtn33, &QPushButton::clicked, this, [this] {
        // Nothing happens while no mail dialog is set.
        if (mailDialog)
            mailReport(*mailDialog);
    });
}
