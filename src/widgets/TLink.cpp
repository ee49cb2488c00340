/*
 * Implements a label that acts as a link, and a status-line label that reacts to clicks. Mouse,
 * keyboard and the accessible press action all end in Click, which opens URL through
 * openLinkTarget, or emits clicked when URL is empty. Hovering swaps in the hover colour and a
 * hand cursor, and leaving restores the saved ones. Colours go through ThemeColors so the text
 * stays legible on its background. The first link constructed installs an accessibility factory,
 * which gives screen readers a Link interface for every TLink.
 */
#include "widgets/TLink.h"

#include "help/Help.h"
#include "widgets/ThemeColors.h"

#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// What a screen reader meets: a link with the label's text (or its accessible name), its
// target as the value, and a press that follows it.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(TLink* link) : QAccessibleWidget(link, QAccessible::Link) {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    TLink* link() const { return static_cast<TLink*>(widget()); }

    QString text(QAccessible::Text t) const override {
        // Name prefers an explicit accessible name over the label's text, Value exposes URL, and
        // every other text comes from the plain widget interface.
        switch (t) {
        case QAccessible::Name:
            return link()->accessibleName().isEmpty() ? link()->text() : link()->accessibleName();
        case QAccessible::Value:
            return link()->URL;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Adds the linked flag to the widget's own state flags rather than replacing them.
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        // A disabled link ignores the press, just as it gets no mouse clicks.
        if (actionName == pressAction() && link()->isEnabled())
            link()->Click();
    }
};

QAccessibleInterface* linkAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TLink") && object && object->isWidgetType())
        return new LinkAccessible(static_cast<TLink*>(object));
    // Any other class gets nothing from this factory, leaving Qt to its own interfaces.
    return nullptr;
}

} // namespace

TLink::TLink(QWidget* parent) : QLabel(parent) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setTextColor(ThemeColors::LinkBlue);
    // Reachable from the keyboard too: Tab to it, Enter or Space opens it.
    setFocusPolicy(Qt::TabFocus);
    // A function-local static runs the installation once per program, however many links are
    // built.
    static const bool accessible = [] {
        QAccessible::installFactory(linkAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
}

TLink::TLink(const QString& caption, QWidget* parent) : TLink(parent) {
    setText(caption);
}

QColor TLink::textColor() const {
    return ThemeColors::ink(this);
}

void TLink::setTextColor(const QColor& color) {
    // Shown as given where it reads on the link's background, else lighter or darker.
    ThemeColors::setInk(this, color);
}

// With an empty URL only clicked is emitted; with a URL the target is opened and clicked is not
// emitted.
void TLink::Click() {
    if (URL.isEmpty()) {
        emit clicked();
        return;
    }
    // The shell reports nothing when the target cannot be opened.
    openLinkTarget(URL);
}

void TLink::enterEvent(QEnterEvent* event) {
    // The colour and cursor are saved only at the start of a hover, so a second enter without a
    // leave cannot save the hover colour as the one to restore.
    if (!hovering) {
        savedColor = textColor();
        savedCursor = cursor();
        hovering = true;
    }
    setTextColor(HoverColor);
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void TLink::leaveEvent(QEvent* event) {
    if (hovering) {
        // textColor returns the wanted ink, not the adjusted one, so restoring it runs the
        // readability check again against the current background.
        setTextColor(savedColor);
        setCursor(savedCursor);
        hovering = false;
    }
    QLabel::leaveEvent(event);
}

void TLink::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a click; a press with any other button disarms it.
    pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLink::mouseReleaseEvent(QMouseEvent* event) {
    // The left button must be pressed and released over the link; dragging off it before the
    // release cancels the click.
    const bool click = pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Click();
}

void TLink::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys are handled here and not passed to the label, so they do not travel on to the
        // parent as well.
        Click();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void TLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The frame hugs the text where it stands in the label.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    // Drawn whenever the link has the focus, also after a click.
    frame.state |= QStyle::State_KeyboardFocusChange;
    // itemTextRect places the text the way the label does under its alignment, so the frame
    // follows left, centred or right text.
    const QRect textRect = style()->itemTextRect(
        fontMetrics(), contentsRect(), static_cast<int>(alignment()), isEnabled(), text());
    // Two pixels of padding on each side, clipped to the widget so the frame never reaches past
    // its edges.
    frame.rect = textRect.adjusted(-2, 0, 2, 0).intersected(rect());
    frame.backgroundColor = palette().color(backgroundRole());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void TLink::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    // Repaints so the frame drawn in paintEvent appears as soon as the focus arrives.
    update();
}

void TLink::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    // Repaints so the frame is erased when the focus leaves.
    update();
}

void TPanelLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Any left release inside the label counts, wherever the press began.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
