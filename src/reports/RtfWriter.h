#pragma once

#include "reports/ReportDocument.h"

#include <QByteArray>

// The report as an RTF document (7-bit ASCII bytes) on US Letter paper with 10 mm margins:
// page 1, a page break, page 2. Every visible object becomes a drawing object placed on its
// page in millimetres from the paper's corner, in the report's drawing order (later ones lie
// on top): texts as text boxes (Arial, their size, bold, underline and alignment; the lines
// of a multi-line text end in line breaks), rectangles as rectangle drawings with their frame
// and fill, pictures as picture drawings holding the picture as it prints, as PNG at 150 dpi.
// Word and LibreOffice Writer both open it with every object in its place.
QByteArray reportRtf(const ReportDocument& report);
