#include "chartviews/TGRSEL.h"

#include "charts/ChartPainter.h"
#include "charts/EstimationCharts.h"
#include "core/SharedState.h"
#include "widgets/ThemeColors.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <functional>

namespace {

constexpr int PicturesPerRow = 3;

// What a screen reader announces for each picture.
const char* const Names[6] = {"Area graph",  "Line graph", "Horizontal bar graph",
                              "Point graph", "Bar graph",  "Fast line graph"};

// A picture of a graph type: Tab and the arrow keys reach it, a frame shows the focus, Enter or
// Space chooses it as a click does.
class GraphPicture : public QLabel {
public:
    GraphPicture(int type, QWidget* parent) : QLabel(parent), graphType(type) {
        setFocusPolicy(Qt::StrongFocus);
    }
    const int graphType;
    std::function<void()> choose;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        // A frame in the selection color inside the picture: the style's thin focus frame
        // would be lost among the chart's lines; the current graph type keeps its own frame
        // outside the picture.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLabel::focusOutEvent(event);
        update();
    }
};

// The pictures are met as a group of radio buttons: the current graph type is the checked
// one.
class GraphPictureAccessible : public QAccessibleWidget {
public:
    explicit GraphPictureAccessible(GraphPicture* picture)
        : QAccessibleWidget(picture, QAccessible::RadioButton) {}
    GraphPicture* picture() const { return static_cast<GraphPicture*>(widget()); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Shared.GraphType == picture()->graphType;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && picture()->choose)
            picture()->choose();
    }
};

QAccessibleInterface* graphPictureAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel"))
        if (auto* picture = dynamic_cast<GraphPicture*>(object))
            return new GraphPictureAccessible(picture);
    return nullptr;
}

constexpr int PictureWidth = 90;
constexpr int PictureHeight = 79;

const char* const Hints[6] = {"Select Area Graph",  "Select Line Graph", "Select Horizontal Graph",
                              "Select Point Graph", "Select Bar Graph",  "Select Fast Line Graph"};

// A small chart of the kind, drawn by the chart painter itself: three series over five
// points in 3-D, without titles or legend; sharp on a screen of `pixelRatio` device pixels per
// pixel.
QPixmap kindPicture(int graphType, qreal pixelRatio) {
    static const SeriesKind kinds[6] = {SeriesKind::Area,  SeriesKind::Line, SeriesKind::HorizBar,
                                        SeriesKind::Point, SeriesKind::Bar,  SeriesKind::FastLine};
    static const double values[3][5] = {{3, 5, 4, 7, 6}, {2, 3, 5, 4, 5}, {1, 2, 2, 3, 2}};
    ChartModel model;
    model.legendVisible = false;
    model.axisLabels = false;
    model.view.depth = 30;
    const SeriesKind kind = kinds[graphType - 1];
    for (int s = 2; s >= 0; --s) {
        ChartSeries series;
        series.kind = kind;
        series.color = slotColor(s + 1);
        series.penWidth = 2;
        for (int i = 0; i < 5; ++i) {
            const double flow = i + 1, value = values[s][i];
            series.points << (kind == SeriesKind::HorizBar ? QPointF(value, flow)
                                                           : QPointF(flow, value));
        }
        model.series << series;
    }
    // Draw large and scale down: the painter keeps its labels readable at chart size. The
    // chart is laid out at twice the picture's size whatever the screen, and drawn with as many
    // device pixels as the screen shows.
    QPixmap big(qRound(PictureWidth * 2 * pixelRatio), qRound(PictureHeight * 2 * pixelRatio));
    big.fill(Qt::white);
    {
        QPainter painter(&big);
        painter.scale(pixelRatio, pixelRatio);
        paintChart(painter, model, QRectF(0, 0, PictureWidth * 2, PictureHeight * 2));
    }
    QPixmap shown =
        big.scaled(qRound(PictureWidth * pixelRatio), qRound(PictureHeight * pixelRatio),
                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(pixelRatio);
    return shown;
}

} // namespace

TGRSEL::TGRSEL(QWidget* parent, WindowContent content) : QDialog(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(graphPictureAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("GRSEL"));
    setWindowTitle(QStringLiteral("Graph Type"));
    setFixedSize(359, 283);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);
    if (content == WindowContent::Built)
        buildContent();
}

void TGRSEL::buildContent() {
    built = true;
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("Panel1"));
    upper->setGeometry(0, 0, 359, 236);
    ThemeColors::setSurface(upper, ThemeColors::Surface::ChooserPanel);

    const int left0 = 24, gapX = 112, top0 = 14, gapY = 100;
    for (int n = 0; n < 6; ++n) {
        const int x = left0 + (n % 3) * gapX, y = top0 + (n / 3) * gapY;
        auto* frame = new QFrame(upper);
        frame->setObjectName(QStringLiteral("Frame%1").arg(n + 1));
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(2);
        frame->setGeometry(x - 5, y - 5, PictureWidth + 10, PictureHeight + 10);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frames[n] = frame;

        auto* label = new GraphPicture(n + 1, upper);
        label->setObjectName(QStringLiteral("Picture%1").arg(n + 1));
        label->setGeometry(x, y, PictureWidth, PictureHeight);
        label->setPixmap(kindPicture(n + 1, devicePixelRatioF()));
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QString::fromLatin1(Hints[n]));
        label->setAccessibleName(QString::fromLatin1(Names[n]));
        label->setAccessibleDescription(QString::fromLatin1(Hints[n]));
        label->choose = [this, n] { PictureClick(n + 1); };
        label->installEventFilter(this);
        pictures[n] = label;
    }
    auto* caption = new QLabel(QStringLiteral("Select Graph Type"), upper);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setGeometry(0, 208, 359, 20);
    caption->setAlignment(Qt::AlignCenter);

    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("Panel2"));
    lower->setGeometry(0, 236, 359, 47);
    CloseButton = new QPushButton(QStringLiteral("&Close"), lower);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(142, 10, 75, 27);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &TGRSEL::CloseClick);
    // Esc closes through QDialog::reject, like the button.
}

void TGRSEL::setVisible(bool visible) {
    if (visible && !built)
        buildContent();
    QDialog::setVisible(visible);
}

QLabel* TGRSEL::picture(int graphType) const {
    return graphType >= 1 && graphType <= 6 ? pictures[graphType - 1] : nullptr;
}

QFrame* TGRSEL::frame(int graphType) const {
    return graphType >= 1 && graphType <= 6 ? frames[graphType - 1] : nullptr;
}

void TGRSEL::showFrameOfGraphType() {
    if (!built)
        return; // shown at the first show
    for (QFrame* f : frames)
        f->hide();
    if (QFrame* f = frame(Shared.GraphType))
        f->show();
}

void TGRSEL::FormShow() {
    showFrameOfGraphType();
    // Centred over the main window (the parent), else over the screen.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area =
        over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
    // The keyboard starts on the graph type shown now.
    if (QLabel* current = picture(Shared.GraphType))
        current->setFocus(Qt::OtherFocusReason);
    else
        pictures[0]->setFocus(Qt::OtherFocusReason);
}

void TGRSEL::PictureClick(int graphType) {
    if (graphType < 1 || graphType > 6)
        return;
    Shared.GraphType = graphType;
    showFrameOfGraphType();
}

void TGRSEL::CloseClick() {
    accept();
}

void TGRSEL::refreshPictures() {
    // Drawn again for a screen with another pixel ratio (a window moved to another screen).
    const qreal ratio = devicePixelRatioF();
    for (int n = 0; n < 6; ++n)
        if (pictures[n]->pixmap().devicePixelRatio() != ratio)
            pictures[n]->setPixmap(kindPicture(n + 1, ratio));
}

void TGRSEL::showEvent(QShowEvent* event) {
    refreshPictures();
    FormShow();
    QDialog::showEvent(event);
}

// The pictures stand in rows of three: the arrow keys move the focus along a row and between
// the rows; Enter or Space chooses the picture that has it.
bool TGRSEL::pictureKey(int graphType, int key) {
    const int n = graphType - 1;
    int to = -1;
    switch (key) {
    case Qt::Key_Left:
        to = n % PicturesPerRow > 0 ? n - 1 : n;
        break;
    case Qt::Key_Right:
        to = n % PicturesPerRow < PicturesPerRow - 1 ? n + 1 : n;
        break;
    case Qt::Key_Up:
        to = n >= PicturesPerRow ? n - PicturesPerRow : n;
        break;
    case Qt::Key_Down:
        to = n + PicturesPerRow < static_cast<int>(pictures.size()) ? n + PicturesPerRow : n;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        PictureClick(graphType);
        return true;
    default:
        return false;
    }
    pictures[static_cast<std::size_t>(to)]->setFocus(Qt::TabFocusReason);
    return true;
}

bool TGRSEL::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        for (int n = 0; n < 6; ++n)
            if (watched == pictures[n] && plain && pictureKey(n + 1, key->key()))
                return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int n = 0; n < 6; ++n) {
            if (watched == pictures[n]) {
                PictureClick(n + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
