#pragma once

#include "shell/TWelc.h"

#include <functional>

class QLabel;
class QPushButton;

// "Select Application": the user picks the kind of project to start, a fan or a pump.
class TAPPSEL2 : public StartDialog {
    Q_OBJECT
public:
    explicit TAPPSEL2(QWidget* parent = nullptr);

    // What the application buttons hand to startProject.
    enum Kind { FanKind = 1, PumpKind = 2 };

    // Starts a project of the chosen kind (set by the main window). This window stays on the
    // screen, behind what it opens, until the call has returned; then it closes.
    std::function<void(int kind)> startProject;

    QLabel* Label1;
    QPushButton* FanButton;
    QPushButton* PumpButton;
    QPushButton* CancelButton;

private:
    void start(Kind kind);
};
