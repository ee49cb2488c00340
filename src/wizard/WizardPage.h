#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

// A page of the estimation wizard, added to the wizard's tabs as it is made: the step panel
// and heading at the top, the navigation buttons at the bottom. The pages lay out their
// controls at fixed pixels, in the wizard's font. On a screen too small for the wizard the
// page's controls scroll while the navigation buttons stay in view at the bottom.
class WizardPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int Count = 5;
    static constexpr int Width = 994;     // inside the tabs
    static constexpr int ButtonTop = 596; // the navigation buttons
    static constexpr int ButtonHeight = 32;

    // Page `index` (0 .. 4) as the tab "cxTabSheet<index + 1>", with its step panel, heading
    // and navigation buttons.
    WizardPage(QTabWidget* tabs, int index, const QString& step, const QString& heading);

    // The navigation buttons: "&Go Back" (BitBtn1 on the first page, GoBack<n> after) and
    // "&Help" (Help<n>) on every page; "&Continue" (Continue<n>) on all but the last, which
    // has "Save Estimation" (BitBtn14) and "&Close" (BitBtn15) instead.
    QPushButton* goBack = nullptr;
    QPushButton* help = nullptr;
    QPushButton* next = nullptr;
    QPushButton* save = nullptr;
    QPushButton* close = nullptr;

    // The makings of every page.
    static QFont windowFont(int pixels = 13, bool bold = false);
    static QLabel* label(QWidget* parent, const QString& text, int x, int y, int width,
                         int height = 22, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    static QPushButton* button(QWidget* parent, const QString& name, const QString& text,
                               const QString& hint, int x, int y, int width = 110, int height = 32);
    static QGroupBox* group(QWidget* parent, const QString& title, int x, int y, int width,
                            int height);

    // A step panel (StepPanel<number>, "Step 3.") at x, with its heading beside it.
    void addStep(int number, const QString& step, const QString& heading, int x, int headingWidth);

    // Tab reads the page as it is read: its own controls first, then the navigation buttons
    // from left to right. Called once the page has all its controls.
    void putNavigationLast();
    // The page's first control that Tab reaches (where the focus goes when the page opens),
    // or nullptr.
    QWidget* firstField() const;
    // The area that scrolls the page's controls on a small screen (objectName PageScroll<n>).
    QScrollArea* scrollArea() const { return scroller; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addNavigation(int index);
    // Moves the page's controls (all but the navigation row) onto the scrolled content.
    void gatherContent();
    void placeNavigation();

    QScrollArea* scroller = nullptr;
    QWidget* content = nullptr;
    QLabel* hint = nullptr;
    // The navigation buttons and where they were laid out across the page.
    std::vector<std::pair<QWidget*, int>> navigation;
};
