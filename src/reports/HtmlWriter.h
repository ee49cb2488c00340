#pragma once

#include "reports/ReportDocument.h"

#include <QByteArray>
#include <QString>

// The report as one self-contained HTML5 file (UTF-8) titled `title`: each page a white box of
// the paper's size, one below the other, with the visible objects placed on it in millimetres
// in drawing order: texts in Arial with their size, weight, underline and alignment,
// rectangles as framed or filled boxes, pictures as PNG images at 150 dpi inside the file.
// Printed, every page takes a US Letter sheet of its own.
QByteArray reportHtml(const ReportDocument& report, const QString& title);
