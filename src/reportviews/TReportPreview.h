#pragma once

#include "reports/ReportDocument.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace reportpreview {
class PageView;
class PagesView;
class ScrollView;
} // namespace reportpreview

// "Preview": the pages of the report one below the other on a grey desk, painted as they
// print. The tool bar prints, zooms, finds texts, shows the outline and moves between the
// pages; the status line says which page is shown and what the last search found.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(QWidget* parent = nullptr);
    ~TReportPreview() override;

    // Shows the report's page 1 at 100 %; a search and its mark are forgotten.
    void setReport(const ReportDocument& report);
    const ReportDocument& report() const { return doc; }

    int currentPage() const { return page; }
    // The zoom in percent: 100 is the paper at its real size on the screen; in the "Page
    // width" and "Whole page" modes, the zoom they work out.
    int zoomPercent() const;

    void goToPage(int number);
    void zoomIn();
    void zoomOut();
    // Finds the find box's text in the texts of every page, in page order, top to bottom, from
    // the last match on (or from the shown page when the text is new), wrapping around.
    void findNext();
    void print();

private:
    enum class ZoomMode { Percent, PageWidth, WholePage };
    struct Hit {
        int page;
        QRectF rectMm;
    };

    void buildToolBar();
    // One page view and one outline entry for each page of the report.
    void makePages();
    void applyZoom(ZoomMode mode, double value);
    void zoomChosen(int index);
    void zoomStep(int steps);
    double fitPercent(ZoomMode mode) const;
    void layoutPages();
    void viewportResized();
    void scrolled();
    void setPage(int number);
    void showPageState();
    void scrollToHit(const Hit& hit);
    void setHighlight(int pageNumber, const QRectF& rectMm);
    void showOutline(bool on);
    void outlineClicked(QTreeWidgetItem* item);

    ReportDocument doc;
    int page = 1;
    ZoomMode zoomMode = ZoomMode::Percent;
    double percent = 100;
    bool scrolling = false; // the view is being scrolled or laid out by the program
    int layoutDepth = 0;
    int outlineWidth = 150;

    QString searchedText;
    QList<Hit> hits;
    int hitIndex = -1;

    QToolBar* toolBar;
    QAction* printAction;
    QAction* zoomOutAction;
    QAction* zoomInAction;
    QAction* findNextAction;
    QAction* outlineAction;
    QAction* firstAction;
    QAction* priorAction;
    QAction* nextAction;
    QAction* lastAction;
    QAction* closeAction;
    QComboBox* zoomBox;
    QLineEdit* findText;
    QSpinBox* pageBox;
    QLabel* pageCountLabel;
    QSplitter* splitter;
    QTreeWidget* outline;
    reportpreview::ScrollView* scroll;
    reportpreview::PagesView* desk;
    QList<reportpreview::PageView*> pages;
    QLabel* pageStatus;
    QLabel* findStatus;
};

// Shows the report in the preview window, modally.
void showReportPreview(const ReportDocument& report, QWidget* parent = nullptr);
