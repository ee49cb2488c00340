#include "widgets/ArtPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

// Resources of a static library must be registered by name, outside any namespace.
void initProgramArt() {
    Q_INIT_RESOURCE(programart);
}

namespace {

// The artwork drawn at a size (without frame) for a device pixel ratio.
QImage drawArtwork(QSvgRenderer& renderer, QSizeF size, qreal ratio) {
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

} // namespace

ArtPicture::ArtPicture(const QString& resourcePath, QWidget* parent)
    : QWidget(parent), resource(resourcePath) {}

// A drawing still under way is waited for (the future's end).
ArtPicture::~ArtPicture() = default;

QSvgRenderer& ArtPicture::renderer() const {
    if (!svg) {
        svg = std::make_unique<QSvgRenderer>(resource);
        svg->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    return *svg;
}

bool ArtPicture::isLoaded() const {
    return renderer().isValid();
}

QRectF ArtPicture::pictureRect() const {
    const QSizeF natural = renderer().defaultSize();
    if (natural.isEmpty())
        return {};
    const QSizeF shown = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return {QPointF((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0), shown};
}

QSize ArtPicture::sizeHint() const {
    return renderer().defaultSize();
}

const QPixmap& ArtPicture::picture(qreal ratio) {
    auto known = pictures.constFind(ratio);
    if (known != pictures.constEnd())
        return *known;
    const QSizeF shown = pictureRect().size();
    QImage drawn;
    const auto early = std::find_if(ahead.begin(), ahead.end(), [&](const Drawing& d) {
        return d.size == shown && qFuzzyCompare(d.ratio, ratio);
    });
    if (early != ahead.end()) {
        drawn = early->image.get();
        ahead.erase(early);
    } else {
        drawn = drawArtwork(renderer(), shown, ratio);
    }
    ++renderings;
    return *pictures.insert(ratio, QPixmap::fromImage(std::move(drawn)));
}

void ArtPicture::paintEvent(QPaintEvent*) {
    if (!isLoaded() || pictureRect().isEmpty())
        return;
    QPainter painter(this);
    // The ratio of what is painted on: the screen's, or that of a picture the widget is
    // rendered into.
    const QPaintDevice* device =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = (device ? device : this)->devicePixelRatioF();
    const QRectF where = pictureRect();
    painter.drawPixmap(QPointF(qRound(where.x()), qRound(where.y())), picture(ratio));
    painted = true;
}

void ArtPicture::resizeEvent(QResizeEvent* event) {
    pictures.clear();
    QWidget::resizeEvent(event);
}

void ArtPicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown for the first time, laid out: while the window is still being shown, the picture
    // of this size is drawn meanwhile, from a reading of the artwork of its own.
    if (painted || !isLoaded() || pictureRect().isEmpty())
        return;
    const QSizeF shown = pictureRect().size();
    const qreal ratio = devicePixelRatioF();
    for (const Drawing& d : ahead)
        if (d.size == shown && qFuzzyCompare(d.ratio, ratio))
            return;
    ahead.push_back({shown, ratio, std::async(std::launch::async, [file = resource, shown, ratio] {
                         QSvgRenderer own(file);
                         own.setAspectRatioMode(Qt::KeepAspectRatio);
                         return drawArtwork(own, shown, ratio);
                     })});
}
