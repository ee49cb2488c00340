#pragma once

#include "core/AnalysisInputs.h"
#include "core/Settings.h"
#include "widgets/WindowContent.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TCLG;
class TLink;

// "Program Setup": the efficiency curves, the custom control methods, the report options,
// the company and prepared-by texts, the company logo, the start-up preferences, and the
// lifetime defaults of new projects with the report's lifetime page. The window shows and
// edits the setup view's fields (SetupView); OK stores them (Save_Opt).
class TMULTIP : public QDialog {
    Q_OBJECT
public:
    enum Page { PreferencesPage, EfficiencyPage, CustomEfficiencyPage, ReportLayoutPage };

    explicit TMULTIP(QWidget* parent = nullptr, WindowContent content = WindowContent::Built);
    ~TMULTIP() override;

    // The company logo dialog the logo button opens (created once by the program entry).
    TCLG* CLG = nullptr;

    // Shows the window modally on the given page, or on the page selected last.
    int showOnPage(int page);
    int showOnLastPage();

    QTabWidget* PageControl;
    QWidget* cxTabSheet1; // Preferences
    QWidget* cxTabSheet2; // Efficiency Setup
    QWidget* cxTabSheet3; // Custom Efficiency
    QWidget* cxTabSheet4; // Report Layout
    QPushButton* GoBack_button;
    QPushButton* NextButton;
    QPushButton* SelectBtn;
    QPushButton* cancel_button;

    std::array<QCheckBox*, OptionCount> L{}; // L1 .. L8
    QCheckBox* OutlookActive;
    TLink* NOTE3;
    // The sixty curve fields, [curve][point], named VFDE100 .. C2E10.
    std::array<std::array<QLineEdit*, 10>, SetupCurveCount> Curves{};
    QPushButton* BitBtn20; // Reset
    QCheckBox* DAMPERSELECT;
    QCheckBox* INLETVANESELECT;
    QCheckBox* VALVESELECT;
    QCheckBox* CUST1SELECT;
    QCheckBox* CUST2SELECT;
    QLineEdit* CustomTitle1;
    QLineEdit* CustomTitle2;
    QPlainTextEdit* CompanyInfo;
    QPlainTextEdit* PRBY;
    QLineEdit* LOGOFILEN;
    QPushButton* VIEWLOGO;
    QLineEdit* Closing_Line1;
    QLineEdit* Closing_Line2;
    // On the preferences page, in a group of their own below the options: the lifetime defaults
    // of new projects, named STATICHEAD .. CO2FACTOR, by AnalysisInputId, and the report's
    // lifetime page.
    QGroupBox* LifetimeBox;
    std::array<QLineEdit*, AnalysisInputCount> Analysis{};
    QCheckBox* L9; // "Include a lifetime and emissions page"

    void FormShow();
    void SelectBClick();
    void cancel_buttonClick();
    void BitBtn2Click(); // Go Back
    void BitBtn3Click(); // Next Page
    void BitBtn20Click();
    void VIEVLogo();
    void NOTE3Click();

public:
    // Builds the content at its first show.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent();
    bool built = false;
    void fieldsFromView();
    void viewFromFields();
    void curveFieldsFromView();
    QWidget* buildPreferences();
    QWidget* buildEfficiency();
    QWidget* buildCustomEfficiency();
    QWidget* buildReportLayout();
    QGroupBox* buildLifetime(QWidget* page);
    QLineEdit* curveField(int curve, int point, QWidget* parent);
    // The exit rule of a curve field (MULTEXIT) on its text.
    static void leaveCurveField(QLineEdit* field);
    // The exit rule of a lifetime field (analysisFieldExit) on its text.
    void leaveAnalysisField(int input);
};
