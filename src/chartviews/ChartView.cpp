/*
 * Puts a chart model on screen and turns mouse drags into changes of the model's zoom window. Each
 * paint hands the whole widget rectangle to the chart painter. The kind of drag and its start and
 * last points live in the view from press through move to release. A scroll drag rewrites the zoom
 * window on every move. A zoom drag only draws its dashed rectangle until release, where its
 * direction decides between zooming in and undoing.
 */
#include "chartviews/ChartView.h"

#include "calc/ChangeSignals.h"
#include "charts/ChartModel.h"
#include "charts/ChartPainter.h"
#include "charts/EstimationCharts.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// A zoom drag must pass this in both x and y to zoom in; a release 3 pixels right and 10 down
// changes nothing.
constexpr int MinimumDrag = 4; // pixels; smaller drags are clicks

} // namespace

ChartView::ChartView(ChartModel* model, QWidget* parent) : QWidget(parent), chart(model) {
    setObjectName(model->name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setToolTip(QString());
    // The signal is process-wide, so any chart change repaints every view, not only the one whose
    // model changed.
    connect(&changeSignals(), &ChangeSignals::chartsChanged, this, &ChartView::refresh);
}

void ChartView::refresh() {
    // This runs only when the model and the widget disagree; a view made with followVisibility off
    // is never shown or hidden here.
    if (followVisibility && chart->visible == isHidden())
        setVisible(chart->visible);
    update();
}

void ChartView::undoZoom() {
    chart->undoZoom();
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(painter, *chart, QRectF(rect()));
    if (drag == Drag::Zoom) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(dragStart, dragNow).normalized());
    }
}

void ChartView::resizeEvent(QResizeEvent* event) {
    chart->size = size();
    QWidget::resizeEvent(event);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && chart->allowZoom)
        drag = Drag::Zoom;
    else if (event->button() == Qt::RightButton && chart->allowScroll)
        drag = Drag::Scroll;
    else
        return QWidget::mousePressEvent(event);
    // The scroll step measures from dragNow, so it must start at the press and not hold a point
    // from an earlier drag.
    dragStart = dragNow = event->position().toPoint();
    event->accept();
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    if (drag == Drag::None)
        return QWidget::mouseMoveEvent(event);
    const QPoint now = event->position().toPoint();
    if (drag == Drag::Scroll) {
        // Move the visible window by the mouse's way, so the chart follows the mouse.
        const ChartGeometry g = chartFrontGeometry(*chart, QRectF(rect()));
        const QPointF a = g.valueAt(dragNow), b = g.valueAt(now);
        // Old minus new moves the window against the mouse, so the content follows the pointer:
        // dragging right from value 5 to value 7 gives dx = -2, and the x window shifts down by 2.
        const double dx = a.x() - b.x(), dy = a.y() - b.y();
        if (std::isfinite(dx) && std::isfinite(dy)) {
            chart->zoomX = AxisRange{g.x.min + dx, g.x.max + dx};
            chart->zoomY = AxisRange{g.y.min + dy, g.y.max + dy};
        }
    }
    dragNow = now;
    update();
    event->accept();
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (drag == Drag::None)
        return QWidget::mouseReleaseEvent(event);
    // The drag is cleared first, so the repaint after release no longer draws the rectangle.
    const Drag was = drag;
    drag = Drag::None;
    dragNow = event->position().toPoint();
    if (was == Drag::Zoom) {
        const QPoint d = dragNow - dragStart;
        // This test comes first, so a drag right and up also undoes the zoom.
        if (d.x() < -MinimumDrag || d.y() < -MinimumDrag) {
            chart->undoZoom();
        } else if (d.x() > MinimumDrag && d.y() > MinimumDrag) {
            const ChartGeometry g = chartFrontGeometry(*chart, QRectF(rect()));
            const QPointF a = g.valueAt(dragStart), b = g.valueAt(dragNow);
            // Both spans must be nonzero, so a zoom window of zero width or height never reaches
            // the model.
            if (std::isfinite(a.x()) && std::isfinite(b.x()) && std::abs(b.x() - a.x()) > 1e-9 &&
                std::abs(b.y() - a.y()) > 1e-9) {
                chart->zoomX = AxisRange{std::min(a.x(), b.x()), std::max(a.x(), b.x())};
                chart->zoomY = AxisRange{std::min(a.y(), b.y()), std::max(a.y(), b.y())};
            }
        }
    }
    update();
    event->accept();
}

bool ChartView::event(QEvent* event) {
    // The charts never show a hint.
    if (event->type() == QEvent::ToolTip) {
        event->ignore();
        // Returning true after ignoring the event keeps QWidget from handling the tooltip.
        return true;
    }
    return QWidget::event(event);
}
