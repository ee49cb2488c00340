#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The energy report as data. The template is a list of named objects with their place on the
// paper in millimetres; filling sets texts, pictures and visibility by object name. Every
// output (preview, printer, PDF, pictures, RTF, HTML) draws or writes the same filled objects.

enum class ReportObjectKind {
    Text,      // a text box: one line, or several when multiLine
    Rectangle, // a frame and/or a fill
    Picture,   // a picture: a vector picture (the charts) or an image (logo, banner)
};

enum class ReportAlign { Left, Right, Center };

// How a picture takes its frame.
enum class PictureScaling {
    KeepAspect, // scaled to fit the frame with its aspect ratio kept, centred
    Unscaled,   // at its natural size (96 pixels per inch), top-left in the frame
};

struct ReportObject {
    QString name;
    ReportObjectKind kind = ReportObjectKind::Text;
    int page = 1;  // 1 .. the document's pageCount
    QRectF rectMm; // on the paper, millimetres from its top-left corner
    int pointSize = 10;
    bool bold = false;
    bool underline = false;
    ReportAlign align = ReportAlign::Left;
    bool multiLine = false; // its line ends start new lines; otherwise they print as blanks
    double growMm = 0;      // room a text may take beside its frame, on the side its alignment
                            // leaves free (both halves when centred), up to its neighbour
    QColor frame;           // frame color; invalid = no frame
    QColor fill;            // fill color; invalid = no fill
    QString text;           // texts: what prints ("\n" separates lines)
    bool visible = true;
    PictureScaling scaling = PictureScaling::KeepAspect;
    QPicture vector; // a picture object's vector picture (charts), when it has one
    QImage image;    // a picture object's image (logo, banner), when it has no vector picture
    QString altText; // what a picture shows, for readers who cannot see it

    bool hasPicture() const { return !vector.isNull() || !image.isNull(); }
};

// US Letter, portrait.
constexpr double ReportPaperWidthMm = 215.9;
constexpr double ReportPaperHeightMm = 279.4;
constexpr double ReportMarginMm = 10.0;

struct ReportDocument {
    // Two pages; three with the lifetime and emissions page.
    int pageCount = 2;
    // In reading order: the order in which someone reads the page, and in which a screen
    // reader reads it.
    QList<ReportObject> objects;
    QString title; // the document title of a PDF or HTML file (the product title)

    // The object with that name; nullptr when there is none.
    ReportObject* find(const QString& name);
    const ReportObject* find(const QString& name) const;
    // The visible objects of a page in drawing order: rectangles, then pictures, then
    // texts, each kind in reading order, so that no frame or white area ever covers a text
    // or a picture.
    QList<const ReportObject*> pageObjects(int page) const;
    // The visible objects of a page in reading order.
    QList<const ReportObject*> readingOrder(int page) const;
};

// Where an object lies among the layers of its page: 0 rectangles, 1 pictures, 2 texts.
int drawingLayer(const ReportObject& object);
