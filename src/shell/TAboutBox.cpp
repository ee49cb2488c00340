/*
 * Lays out the fixed 500 by 387 about dialog by hand: artwork across the top, then the legal
 * notice, the web link, the version and a close button. Construction registers AppException as the
 * application's error handler. It also stores the box in the global AboutBox pointer, which the
 * destructor clears only while it still points here. The version, caption and link are refreshed
 * at each show. AppException shows an error box and then ends the program with exit code 1.
 */
#include "shell/TAboutBox.h"

#include "core/MakerInfo.h"
#include "core/ProgramInfo.h"
#include "core/SharedState.h"
#include "platform/Desktop.h"
#include "shell/EnervaneApplication.h"
#include "widgets/ArtPicture.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    initProgramArt();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About %1").arg(QLatin1String(ProgramCaption)));
    setFixedSize(500, 387);
    // White with dark grey text, or the palette's paper in a dark theme.
    ThemeColors::setSurface(this, ThemeColors::Surface::Paper);
    ThemeColors::setInk(this, ThemeColors::DarkGrey);

    ProgramIcon = new ArtPicture(QStringLiteral(":/widgets/art/about.svg"), this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // The artwork spans the full width and the top 338 pixels; the text rows start below it, at
    // 343.
    ProgramIcon->setGeometry(0, 0, 500, 338);

    Copyright = new QLabel(MakerLegalNotice, this);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    QFont small = Copyright->font();
    small.setPixelSize(11);
    Copyright->setFont(small);
    Copyright->setGeometry(12, 343, 360, 15);

    URL = new TLink(this);
    URL->setObjectName(QStringLiteral("URL"));
    QFont linkFont = URL->font();
    linkFont.setPixelSize(12);
    URL->setFont(linkFont);
    URL->HoverColor = ThemeColors::LinkHover;
    URL->setToolTip(QStringLiteral("Click here to visit our website"));
    URL->setGeometry(12, 362, 220, 18);

    Version = new QLabel(QStringLiteral("Version"), this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = Version->font();
    bold.setPixelSize(12);
    bold.setBold(true);
    Version->setFont(bold);
    // On the row of the web address, right of it and clear of the legal line above.
    Version->setGeometry(250, 360, 200, 20);

    OKButton = new QToolButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setIcon(QIcon(QStringLiteral(":/widgets/art/close.svg")));
    OKButton->setIconSize(QSize(24, 24));
    OKButton->setAutoRaise(true);
    OKButton->setToolTip(QStringLiteral("Close"));
    OKButton->setAccessibleName(QStringLiteral("Close"));
    OKButton->setGeometry(460, 346, 32, 32);
    connect(OKButton, &QToolButton::clicked, this, &QDialog::accept);

    // Errors that nothing else caught end up here for the rest of the run.
    EnervaneApplication::setErrorHandler(&TAboutBox::AppException);
    AboutBox = this;
}

TAboutBox::~TAboutBox() {
    // Guarded so that destroying a box that is no longer the registered one leaves the pointer to
    // the newer box intact.
    if (AboutBox == this)
        AboutBox = nullptr;
}

QString TAboutBox::exceptionText(const QString& message) {
    // For the message "disk full" this gives "EXCEPTION ERROR : disk full Program Aborted !".
    return QStringLiteral("EXCEPTION ERROR : ") + message + QStringLiteral(" Program Aborted !");
}

void TAboutBox::AppException(const QString& message) {
    platform::desktop().message(platform::Icon::Error, exceptionText(message),
                                platform::Buttons::Ok);
    // Called only after the message box has closed, so the user sees the text before the program
    // exits.
    platform::desktop().endProgram(1);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Filled in before the base class handles the show, so the texts are in place when the dialog
    // appears.
    FormShow();
    QDialog::showEvent(event);
}

void TAboutBox::FormShow() {
    Version->setText(QStringLiteral("Version: ") + Shared.VersionText);
    setWindowTitle(QStringLiteral("About %1").arg(QLatin1String(ProgramCaption)));
    URL->setText(MakerWebCaption);
    URL->URL = MakerWebAddress;
    // The box opens ready to be closed with Enter or Space.
    OKButton->setFocus(Qt::OtherFocusReason);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Enter closes the box unless the web link has the focus and takes it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OKButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
