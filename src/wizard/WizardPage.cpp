#include "wizard/WizardPage.h"

#include "reports/Typeface.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QColor StepPanelColor(0xff, 0xff, 0xe1); // pale yellow

} // namespace

WizardPage::WizardPage(QTabWidget* tabs, int index, const QString& step, const QString& heading) {
    static const char* const captions[Count] = {"Customer Information", "System Data",
                                                "Energy Estimation", "Energy Graphs", "Report"};
    setObjectName(QStringLiteral("cxTabSheet%1").arg(index + 1));
    tabs->addTab(this, QString::fromLatin1(captions[index]));
    addStep(index + 1, step, heading, 8, 400);
    addNavigation(index);
}

void WizardPage::addStep(int number, const QString& step, const QString& heading, int x,
                         int headingWidth) {
    auto* panel = new QLabel(step, this);
    panel->setObjectName(QStringLiteral("StepPanel%1").arg(number));
    panel->setGeometry(x, 8, 76, 28);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(windowFont(14, true));
    panel->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #d8d39a;").arg(StepPanelColor.name()));
    QLabel* title = label(this, heading, x + 88, 8, headingWidth, 28);
    title->setFont(windowFont(18, true));
    title->setStyleSheet(QStringLiteral("color: #0b3d6e;"));
}

void WizardPage::addNavigation(int index) {
    const bool last = index == Count - 1;
    if (!last) {
        QLabel* hint = label(this, QStringLiteral("Click on \"Continue\" button to proceed."), 16,
                             ButtonTop + 5, 400);
        hint->setStyleSheet(QStringLiteral("color: grey;"));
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
    const QList<QWidget*> navigation = {goBack, help, next, save, close};
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && takesTabFocus(w) && !navigation.contains(w))
            last = w;
    for (QWidget* button : navigation) {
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
