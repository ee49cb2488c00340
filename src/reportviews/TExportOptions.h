#pragma once

#include "reports/ReportOutput.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The options of one export format, asked before the save dialog: what the file will hold,
// the resolution and quality of the pictures, and whether to open the file afterwards.
class TExportOptions : public QDialog {
    Q_OBJECT
public:
    explicit TExportOptions(QWidget* parent = nullptr);

    // Shows the options of `format` from `settings`; true and the chosen options in
    // `settings` on "&Ok", false (settings untouched) on "&Cancel".
    bool ask(ReportExportFormat format, ReportExportSettings& settings);
    // The dialog filled for a format without showing it (ask shows it).
    void prepare(ReportExportFormat format, const ReportExportSettings& settings);
    // The options as the dialog holds them.
    void readInto(ReportExportSettings& settings) const;

private:
    QLabel* description;
    QLabel* resolutionLabel;
    QComboBox* resolution;
    QLabel* resolutionNote;
    QLabel* qualityLabel;
    QSpinBox* quality;
    QCheckBox* openAfter;
    ReportExportFormat shown = ReportExportFormat::Pdf;
};
