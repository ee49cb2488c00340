#pragma once

#include "reports/ReportDocument.h"
#include "reports/ReportRenderer.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

// What the RTF and the HTML writer share: the lines a text object prints and its pictures as
// PNG. Only those two writers include this.

namespace reportwriter {

// Pictures are embedded at this resolution: enough for the charts' thin lines and small
// labels to stay sharp on paper, small enough to mail.
constexpr double PictureDpi = 150.0;

// The lines a text object prints. Customer texts come from anywhere: Windows line ends count
// as line ends, a lone carriage return prints as a space as on paper, other control
// characters are dropped (tabs stay). A one-line text prints its line ends as spaces.
inline QStringList printedLines(const ReportObject& object) {
    QString text;
    text.reserve(object.text.size());
    for (qsizetype i = 0; i < object.text.size(); ++i) {
        const QChar c = object.text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < object.text.size() && object.text.at(i + 1) == QLatin1Char('\n'))
                continue; // the \n that follows ends the line
            text += QLatin1Char(' ');
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
                   (c.unicode() >= 0x20 && c.unicode() != 0x7f)) {
            text += c;
        }
    }
    if (!object.multiLine)
        return {text.replace(QLatin1Char('\n'), QLatin1Char(' '))};
    return text.split(QLatin1Char('\n'));
}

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
