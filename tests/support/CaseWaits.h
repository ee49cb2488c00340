#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>

// The waits of a test case still pending (whenShown in WhenShown.h makes them).
QList<QPointer<QTimer>>& pendingWaits();

// Drops every wait still pending: a test case ends with them (the test base calls this), so
// that no wait meant for one case acts in the next one on data that is gone.
void cancelPendingWaits();
