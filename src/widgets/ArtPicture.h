#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A picture of the program's artwork (SVG), drawn centred at the largest size that keeps its
// proportions. It is redrawn, sharp, whenever the window changes size.
class ArtPicture : public QWidget {
    Q_OBJECT
public:
    explicit ArtPicture(const QString& resource, QWidget* parent = nullptr);

    bool isLoaded() const { return renderer.isValid(); }
    // Where the picture is drawn inside the widget.
    QRectF pictureRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer renderer;
};

// Makes the program's artwork available: the pictures and icons of its windows, below
// ":/widgets/art/".
void initProgramArt();
