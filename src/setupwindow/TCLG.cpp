/*
 * Lets the user view the company logo file named in Setup.CustomLogoFile and replace it with
 * another picture. Each time the dialog is shown, showEvent runs FormShow, which resets the flags,
 * tries to load the current file into the 250 x 100 label LG1 and remembers the name it found.
 * Select File writes the picked name into Setup at once and loads it. OK keeps that name only if
 * the last load succeeded; Cancel, Esc and OK without a loaded picture put the remembered name
 * back. The caller reads LogoAccepted after exec returns.
 */
#include "setupwindow/TCLG.h"

#include "platform/Desktop.h"
#include "reports/EnergyReport.h"
#include "setup/SetupOptions.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a flat button with an object name and a tooltip; the parent widget owns it.
QPushButton* flatButton(const char* name, const QString& caption, const QString& hint,
                        QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setFlat(true);
    return button;
}

} // namespace

TCLG::TCLG(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("CLG"));
    setWindowTitle(QStringLiteral("Company Logo, Size 250 x 100 pixels"));
    setFixedSize(331, 167);

    LG1 = new QLabel(this);
    LG1->setObjectName(QStringLiteral("LG1"));
    LG1->setFixedSize(250, 100);
    LG1->setScaledContents(true); // stretched to fill the box, as the report's frame is
    LG1->setFrameShape(QFrame::StyledPanel);
    LG1->setAlignment(Qt::AlignCenter);

    SpeedButton1 =
        flatButton("SpeedButton1", QStringLiteral("&Ok"), QStringLiteral("Accept"), this);
    SpeedButton3 = flatButton("SpeedButton3", QStringLiteral("&Select File"),
                              QStringLiteral("Select graphics file"), this);
    SpeedButton2 = flatButton("SpeedButton2", QStringLiteral("&Cancel"),
                              QStringLiteral("Press here to cancel"), this);
    // Makes Enter trigger OK.
    SpeedButton1->setDefault(true);
    connect(SpeedButton1, &QPushButton::clicked, this, &TCLG::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TCLG::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TCLG::SpeedButton3Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LG1, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
}

// The base handler runs first, then FormShow, so the state is reset on every show and not only on
// construction.
void TCLG::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

bool TCLG::loadLogo(const QString& fileName) {
    // The picture as the report prints it, read by the one logo reader.
    const QImage image = companyLogoImage(fileName);
    // A null image means the file could not be read; LG1 is cleared so an earlier picture does not
    // stay on screen next to the warning.
    if (image.isNull()) {
        LG1->clear();
        platform::desktop().message(
            platform::Icon::Warning,
            QStringLiteral("Invalid graphic format, company logo not loaded !"),
            platform::Buttons::Ok);
        return false;
    }
    LG1->setPixmap(QPixmap::fromImage(image));
    return true;
}

void TCLG::FormShow() {
    // An empty name or a file that does not exist leaves LG1 blank and LogoLoaded false, without a
    // warning, because loadLogo only runs for an existing file.
    LogoLoaded = false;
    setWindowTitle(QStringLiteral("Company Logo, Size 250 x 100 pixels"));
    LG1->clear();
    const QFileInfo file(Setup.CustomLogoFile);
    if (!Setup.CustomLogoFile.isEmpty() && file.isFile())
        LogoLoaded = loadLogo(Setup.CustomLogoFile);
    // Saved after the load attempt; every way out except an accepted OK writes this name back to
    // Setup.
    LogoNameAtOpen = Setup.CustomLogoFile;
    LogoAccepted = false;
}

void TCLG::SpeedButton3Click() {
    const QString chosen = platform::desktop().openPictureName(
        QStringLiteral("Select Company Logo"), QFileInfo(Setup.CustomLogoFile).absolutePath());
    if (chosen.isEmpty())
        return;
    Setup.CustomLogoFile = chosen;
    // Setup already holds the new name when the load fails, so LogoLoaded being false is what
    // later makes OK restore LogoNameAtOpen.
    LogoLoaded = loadLogo(chosen);
}

void TCLG::SpeedButton1Click() {
    // Example: the dialog opens on "a.png" and the user selects an unreadable file; LogoLoaded is
    // false, so OK restores "a.png" and LogoAccepted stays false.
    if (LogoLoaded)
        LogoAccepted = true;
    else
        Setup.CustomLogoFile = LogoNameAtOpen;
    accept();
}

void TCLG::SpeedButton2Click() {
    Setup.CustomLogoFile = LogoNameAtOpen;
    // Calls the base reject directly, because TCLG::reject calls this method and calling reject
    // here would recurse.
    QDialog::reject();
}

// Esc reaches this override, so it restores the name just as the Cancel button does.
void TCLG::reject() {
    SpeedButton2Click();
}
