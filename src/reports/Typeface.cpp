/*
 * Builds the program's font: Arial, else Liberation Sans, at a pixel size.
 */
#include "reports/Typeface.h"

#include <QStringList>

QFont programFont(int pixelSize, bool bold) {
    QFont font(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
