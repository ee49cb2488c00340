#include "wizard/WizardPage.h"

#include "reports/Typeface.h"
#include "widgets/ThemeColors.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// Below the navigation buttons, as the page is laid out.
constexpr int BottomMargin = 12;
// Between the scrolled controls and the navigation buttons.
constexpr int ContentGap = 4;

} // namespace

WizardPage::WizardPage(QTabWidget* tabs, int index, const QString& step, const QString& heading) {
    static const char* const captions[Count] = {"Customer Information", "System Data",
                                                "Energy Estimation", "Energy Graphs", "Report"};
    setObjectName(QStringLiteral("cxTabSheet%1").arg(index + 1));
    tabs->addTab(this, QString::fromLatin1(captions[index]));
    // The page paints the window's colour itself, whatever the style makes of a tab's pane:
    // its texts are made to read on that.
    ThemeColors::setSurface(this, ThemeColors::Surface::Window);
    // Where the page is as large as it was laid out, nothing scrolls and nothing shows of the
    // scroll area: no frame, no background of its own.
    scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("PageScroll%1").arg(index + 1));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(false);
    scroller->viewport()->setAutoFillBackground(false);
    content = new QWidget;
    content->setObjectName(QStringLiteral("PageContent%1").arg(index + 1));
    content->setFixedSize(Width, ButtonTop - ContentGap);
    scroller->setWidget(content);
    scroller->setGeometry(0, 0, Width, ButtonTop - ContentGap);
    addStep(index + 1, step, heading, 8, 400);
    addNavigation(index);
    for (QWidget* w :
         {static_cast<QWidget*>(goBack), static_cast<QWidget*>(help), static_cast<QWidget*>(next),
          static_cast<QWidget*>(save), static_cast<QWidget*>(close)})
        if (w)
            navigation.push_back({w, w->x()});
}

void WizardPage::addStep(int number, const QString& step, const QString& heading, int x,
                         int headingWidth) {
    auto* panel = new QLabel(step, this);
    panel->setObjectName(QStringLiteral("StepPanel%1").arg(number));
    panel->setGeometry(x, 8, 76, 28);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(windowFont(14, true));
    // The pale yellow panel with its border, and text that reads on it.
    ThemeColors::setBoxStyle(panel, ThemeColors::Surface::StepPanel);
    QLabel* title = label(this, heading, x + 88, 8, headingWidth, 28);
    title->setFont(windowFont(18, true));
    ThemeColors::setInk(title, ThemeColors::Navy);
}

void WizardPage::addNavigation(int index) {
    const bool last = index == Count - 1;
    if (!last) {
        hint = label(this, QStringLiteral("Click on \"Continue\" button to proceed."), 16,
                     ButtonTop + 5, 400);
        ThemeColors::setInk(hint, ThemeColors::Grey);
    }
    const int n = index + 1;
    const QString goBackHint = index == 0 ? QStringLiteral("GO back to the main menu")
                                          : QStringLiteral("Go back one step");
    int x = Width - 16 - (last ? 4 : 3) * 118 + 8;
    goBack =
        button(this, index == 0 ? QStringLiteral("BitBtn1") : QStringLiteral("GoBack%1").arg(n),
               QStringLiteral("&Go Back"), goBackHint, x, ButtonTop);
    x += 118;
    help = button(this, QStringLiteral("Help%1").arg(n), QStringLiteral("&Help"),
                  QStringLiteral("Get Help!"), x, ButtonTop);
    x += 118;
    if (!last) {
        next = button(this, QStringLiteral("Continue%1").arg(n), QStringLiteral("&Continue"),
                      QStringLiteral("Continue to next step!"), x, ButtonTop);
        return;
    }
    save = button(this, QStringLiteral("BitBtn14"), QStringLiteral("Save Estimation"),
                  QStringLiteral("Save Energy Estimation"), x, ButtonTop);
    x += 118;
    close = button(this, QStringLiteral("BitBtn15"), QStringLiteral("&Close"),
                   QStringLiteral("Close Energy Estimation"), x, ButtonTop);
}

namespace {

bool takesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

} // namespace

void WizardPage::putNavigationLast() {
    const QList<QWidget*> buttons = {goBack, help, next, save, close};
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && takesTabFocus(w) && !buttons.contains(w))
            last = w;
    for (QWidget* button : buttons) {
        if (!button)
            continue;
        if (last)
            setTabOrder(last, button);
        last = button;
    }
}

QWidget* WizardPage::firstField() const {
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && takesTabFocus(w) && w->isVisibleTo(this) && w->isEnabled())
            return w;
    return nullptr;
}

bool WizardPage::event(QEvent* event) {
    // The pages' controls are all there when the page is first polished or shown.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        gatherContent();
    return QWidget::event(event);
}

void WizardPage::gatherContent() {
    const QObjectList children = this->children();
    for (QObject* child : children) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || widget == hint || widget == scroller ||
            std::any_of(navigation.begin(), navigation.end(),
                        [widget](const auto& button) { return button.first == widget; }))
            continue;
        const bool hidden =
            widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const QRect place = widget->geometry();
        widget->setParent(content);
        widget->setGeometry(place);
        if (!hidden)
            widget->show();
    }
}

void WizardPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeNavigation();
}

void WizardPage::placeNavigation() {
    // As laid out where the page has room; otherwise at the bottom right, with the controls
    // scrolling above them.
    const int top = std::min(ButtonTop, height() - ButtonHeight - BottomMargin);
    const int shift = std::min(0, width() - Width);
    if (hint)
        hint->move(hint->x(), hint->y() - goBack->y() + top);
    for (const auto& [button, x] : navigation)
        button->move(x + shift, top);
    // A vertical scroll bar takes a little of the width: the controls' right edge has that
    // much room to spare, so a page that is only lower than laid out scrolls one way only.
    scroller->setHorizontalScrollBarPolicy(width() + 24 < Width ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
    scroller->setGeometry(0, 0, std::min(width(), Width), std::max(0, top - ContentGap));
}

QFont WizardPage::windowFont(int pixels, bool bold) {
    return programFont(pixels, bold);
}

QLabel* WizardPage::label(QWidget* parent, const QString& text, int x, int y, int width, int height,
                          Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, width, height);
    l->setAlignment(align);
    return l;
}

QPushButton* WizardPage::button(QWidget* parent, const QString& name, const QString& text,
                                const QString& hint, int x, int y, int width, int height) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setGeometry(x, y, width, height);
    // A button with the focus answers Enter itself; elsewhere Enter is the page's default
    // button.
    b->setAutoDefault(true);
    return b;
}

QGroupBox* WizardPage::group(QWidget* parent, const QString& title, int x, int y, int width,
                             int height) {
    auto* box = new QGroupBox(title, parent);
    box->setGeometry(x, y, width, height);
    box->setFont(windowFont(13, true));
    return box;
}
