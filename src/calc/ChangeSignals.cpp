/*
 * Holds the program's one ChangeSignals hub, created on the first call and shared by every caller.
 */
#include "calc/ChangeSignals.h"

ChangeSignals& changeSignals() {
    static ChangeSignals hub;
    return hub;
}
