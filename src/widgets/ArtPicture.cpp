#include "widgets/ArtPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library must be registered by name, outside any namespace.
void initProgramArt() {
    Q_INIT_RESOURCE(programart);
}

ArtPicture::ArtPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), resource(resource) {}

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
    QPixmap drawn((shown * ratio).toSize());
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer().render(&painter, QRectF(QPointF(0, 0), shown));
    }
    ++renderings;
    return *pictures.insert(ratio, drawn);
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
}

void ArtPicture::resizeEvent(QResizeEvent* event) {
    pictures.clear();
    QWidget::resizeEvent(event);
}
