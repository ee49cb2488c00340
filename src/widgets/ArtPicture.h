#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <future>
#include <memory>
#include <vector>

class QSvgRenderer;

// A picture of the program's artwork (SVG), drawn centred at the largest size that keeps its
// proportions. The artwork is read at its first use and drawn once per size and device pixel
// ratio into a picture that later paints only copy: sharp at any ratio, and redrawn when the
// widget changes size. The first picture is drawn on a thread of its own as soon as the
// widget is shown, while its window is still being shown.
class ArtPicture : public QWidget {
    Q_OBJECT
public:
    explicit ArtPicture(const QString& resourcePath, QWidget* parent = nullptr);
    ~ArtPicture() override;

    bool isLoaded() const;
    // Where the picture is drawn inside the widget.
    QRectF pictureRect() const;
    QSize sizeHint() const override;
    // How often the artwork has been drawn from its SVG (for tests and benchmarks).
    int renderCount() const { return renderings; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSvgRenderer& renderer() const;
    // The artwork drawn at the current size for a device pixel ratio.
    const QPixmap& picture(qreal ratio);

    // A picture being drawn ahead of the first paint.
    struct Drawing {
        QSizeF size;
        qreal ratio;
        std::future<QImage> image;
    };

    QString resource;
    mutable std::unique_ptr<QSvgRenderer> svg;
    std::vector<Drawing> ahead;
    bool painted = false;
    QHash<qreal, QPixmap> pictures; // by device pixel ratio, all of the current size
    int renderings = 0;
};

// Makes the program's artwork available: the pictures and icons of its windows, below
// ":/widgets/art/".
void initProgramArt();
