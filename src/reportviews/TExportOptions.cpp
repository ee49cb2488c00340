/*
 * Builds the export options dialog once and fills it for each format. prepare shows the resolution
 * rows only for picture formats and the quality row only for JPEG, and loads the current settings;
 * readInto writes back only what that format showed. ask runs prepare, then the modal dialog, then
 * readInto on OK, so the settings change only when the user accepts. The format last prepared is
 * held in `shown` and decides what readInto reads, so readInto must follow prepare for the same
 * format.
 */
#include "reportviews/TExportOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The resolutions offered for the pictures; 200 dots per inch keeps the 8 pt small print
// sharp while a page stays below 4 million pixels.
constexpr int Resolutions[] = {96, 150, 200, 300};

} // namespace

TExportOptions::TExportOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TExportOptions"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    description = new QLabel(this);
    description->setObjectName(QStringLiteral("ExportDescription"));
    description->setWordWrap(true);
    // A fixed minimum width keeps the wrapped description from squeezing the dialog narrow.
    description->setMinimumWidth(360);
    layout->addWidget(description);

    auto* form = new QFormLayout;
    resolution = new QComboBox(this);
    resolution->setObjectName(QStringLiteral("ExportResolution"));
    for (int dpi : Resolutions)
        resolution->addItem(QStringLiteral("%1 dots per inch").arg(dpi), dpi);
    resolution->setToolTip(QStringLiteral("The finer, the sharper the small print and the "
                                          "larger the file"));
    resolutionLabel = new QLabel(QStringLiteral("&Resolution:"), this);
    resolutionLabel->setBuddy(resolution);
    form->addRow(resolutionLabel, resolution);
    resolutionNote = new QLabel(QStringLiteral("200 dots per inch keeps the smallest print "
                                               "sharp; a page is then 1700 x 2200 pixels."),
                                this);
    resolutionNote->setWordWrap(true);
    // An empty label places the note under the list, in the field column.
    form->addRow(QString(), resolutionNote);
    quality = new QSpinBox(this);
    quality->setObjectName(QStringLiteral("ExportQuality"));
    // JPEG quality is a percentage from 1 to 100.
    quality->setRange(1, 100);
    quality->setSuffix(QStringLiteral(" %"));
    quality->setToolTip(QStringLiteral("Higher quality keeps the texts cleaner and makes the "
                                       "file larger"));
    qualityLabel = new QLabel(QStringLiteral("&Quality:"), this);
    qualityLabel->setBuddy(quality);
    form->addRow(qualityLabel, quality);
    layout->addLayout(form);

    openAfter = new QCheckBox(QStringLiteral("O&pen the file after the export"), this);
    openAfter->setObjectName(QStringLiteral("ExportOpenAfter"));
    layout->addWidget(openAfter);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ExportOk"));
    // The OK button is the default, so Enter accepts the dialog.
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ExportCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TExportOptions::prepare(ReportExportFormat format, const ReportExportSettings& settings) {
    // Remembered for readInto, which reads only the fields this format shows.
    shown = format;
    setWindowTitle(exportTitle(format) + QStringLiteral(" Export"));
    description->setText(exportDescription(format));
    const bool picture = isPictureFormat(format);
    // The label, the list and the note are hidden together, so no stray label is left behind when
    // the row goes.
    for (QWidget* w : {static_cast<QWidget*>(resolutionLabel), static_cast<QWidget*>(resolution),
                       static_cast<QWidget*>(resolutionNote)})
        w->setVisible(picture);
    const bool jpeg = format == ReportExportFormat::Jpeg;
    qualityLabel->setVisible(jpeg);
    quality->setVisible(jpeg);
    // The saved dpi picks its entry. A dpi not in the list, such as 120, falls back to the default
    // options' dpi.
    int index = resolution->findData(settings.image.dpi);
    if (index < 0)
        index = resolution->findData(ReportImageOptions().dpi);
    resolution->setCurrentIndex(index);
    quality->setValue(settings.image.jpegQuality);
    openAfter->setChecked(settings.OpenAfterExport);
    // Resized after rows are hidden, so the dialog shrinks to what it now shows.
    adjustSize();
}

void TExportOptions::readInto(ReportExportSettings& settings) const {
    // For other formats the saved dpi and quality stay as they were, since their fields were
    // hidden.
    if (isPictureFormat(shown))
        settings.image.dpi = resolution->currentData().toInt();
    if (shown == ReportExportFormat::Jpeg)
        settings.image.jpegQuality = quality->value();
    settings.OpenAfterExport = openAfter->isChecked();
}

bool TExportOptions::ask(ReportExportFormat format, ReportExportSettings& settings) {
    prepare(format, settings);
    // exec blocks until the dialog closes; anything but OK leaves the settings untouched.
    if (exec() != QDialog::Accepted)
        return false;
    readInto(settings);
    return true;
}
