// The state reset of a test that links only the core library.
#include "TestEnvironment.h"

#include "calc/CoreState.h"

void resetTestState() {
    resetCoreState();
}
