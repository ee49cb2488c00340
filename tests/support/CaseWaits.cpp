/*
 * Keeps one process-wide list of wait timers; cancelling deletes each still alive (one already
 * gone reads null) and empties it.
 */
#include "CaseWaits.h"

QList<QPointer<QTimer>>& pendingWaits() {
    static QList<QPointer<QTimer>> pending;
    return pending;
}

void cancelPendingWaits() {
    for (const QPointer<QTimer>& timer : pendingWaits())
        delete timer.data();
    pendingWaits().clear();
}
