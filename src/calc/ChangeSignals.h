#pragma once

#include <QObject>

// The one way a change of the estimation's data reaches the windows. The routines that write
// the wizard's field texts, the results, the duty total, the estimation charts and the open
// project's state emit these signals as they write; windows connect to them and show what
// changed. No window is ever refreshed by hand.
class ChangeSignals : public QObject {
    Q_OBJECT
public:
    // fieldsChanged's argument when every field may have changed at once.
    static constexpr int AllFields = 0;

signals:
    // The text of field A1nn (n = 1 .. 20) is not what it was, or AllFields.
    void fieldsChanged(int field);
    // The energy model wrote Results, or the results page was filled or reset.
    void resultsChanged();
    // The running total under the duty fields was taken: the total and whether it is 100.
    void dutyTotalChanged(int total, bool complete);
    // A recalculation has run: `checked` when the duty check passed. The charts refill here,
    // after the results page: the chosen graph when checked, the duty chart always.
    void recalculated(bool checked);
    // A chart's data, look or view changed.
    void chartsChanged();
    // The open project's state changed: whether one is active or modified, its file, its
    // application or the file the caption names (calc/ProjectSession.h).
    void projectChanged();
    // The list of recent project files changed.
    void recentFilesChanged();
};

// The program's change signals.
ChangeSignals& changeSignals();
