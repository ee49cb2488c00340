// enervane-docgen: makes the files the build installs beside the program from the texts and
// pictures in the repository.
//   enervane-docgen document ICON.svg SOURCE.md OUTPUT.pdf   one of the five documents
//   enervane-docgen icon SOURCE.svg SIZE OUTPUT.png          an icon at SIZE x SIZE pixels
#include "DocumentWriter.h"
#include "PartLoadTable.h"

#include "core/AtomicFile.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "enervane-docgen: %s\n", qPrintable(text));
    return 1;
}

int makeDocument(const QString& icon, const QString& source, const QString& output) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(source + QStringLiteral(": ") + file.errorString());
    QString error;
    const QString markdown = expandPartLoadTables(QString::fromUtf8(file.readAll()), &error);
    if (!error.isEmpty())
        return fail(source + QStringLiteral(": ") + error);
    if (!writeDocumentPdf(markdown, icon, output, &error))
        return fail(output + QStringLiteral(": ") + error);
    return 0;
}

int makeIcon(const QString& source, const QString& sizeText, const QString& output) {
    bool ok = false;
    const int size = sizeText.toInt(&ok);
    if (!ok || size < 8 || size > 1024)
        return fail(QStringLiteral("the icon size must be 8 to 1024 pixels"));
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return fail(source + QStringLiteral(": not a picture"));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!image.save(&png, "PNG"))
        return fail(output + QStringLiteral(": the picture could not be encoded"));
    if (const int failed = writeFileAtomically(output, png.data()))
        return fail(fileWriteErrorText(output, failed));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Nothing is shown: fonts and pictures need a GUI application, not a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a runtime folder of the user's; a build may run without a session.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("document"))
        return makeDocument(args[1], args[2], args[3]);
    if (args.size() == 4 && args[0] == QLatin1String("icon"))
        return makeIcon(args[1], args[2], args[3]);
    std::fprintf(stderr, "Usage: enervane-docgen document ICON.svg SOURCE.md OUTPUT.pdf\n"
                         "       enervane-docgen icon SOURCE.svg SIZE OUTPUT.png\n");
    return 64;
}
