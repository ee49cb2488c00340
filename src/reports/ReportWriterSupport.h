#pragma once

#include "reports/ReportDocument.h"
#include "reports/ReportRenderer.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

// What the RTF and the HTML writer share: pictures as PNG. Only
// those two writers include this; the lines of a text come from fitReportText.

namespace reportwriter {

// Pictures are embedded at this resolution: enough for the charts' thin lines and small
// labels to stay sharp on paper, small enough to mail.
constexpr double PictureDpi = 150.0;

// A picture object as it prints, as PNG at PictureDpi, with the image's pixel size; empty when
// the object holds no picture.
struct EmbeddedPicture {
    QByteArray png;
    QSize pixels;
};

inline EmbeddedPicture embeddedPicture(const ReportObject& object) {
    const QImage image = renderPictureObject(object, PictureDpi);
    if (image.isNull())
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return {buffer.data(), image.size()};
}

} // namespace reportwriter
