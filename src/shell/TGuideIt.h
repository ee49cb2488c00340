#pragma once

#include "shell/TWelc.h"
#include "widgets/WindowContent.h"

#include <array>

class QLabel;
class QPushButton;
class TLink;

// The guide shown before an estimation starts: the six steps of the wizard, each title a
// link that starts it. Whether the user went on is left in Shared.GuideAccepted.
class TGuideIt : public StartDialog {
    Q_OBJECT
public:
    explicit TGuideIt(QWidget* parent = nullptr, WindowContent content = WindowContent::Built);
    // Builds the content at its first show.
    void setVisible(bool visible) override;

    static constexpr int StepCount = 6;

    QLabel* Label1;
    std::array<QLabel*, StepCount> StepNumbers{};
    std::array<TLink*, StepCount> StepTitles{}; // objectNames Step1Title .. Step6Title
    QLabel* SampleText;
    QLabel* SampleStep; // the yellow step rectangle
    QWidget* BottomBar;
    QPushButton* GoBackButton;
    QPushButton* ContinueButton;

protected:
    void FormShow() override;

private:
    void buildContent();
    bool built = false;
    void ContinueClick();
};
