// The state reset of a test that links the render or the gui library.
#include "TestEnvironment.h"

#include "state/ProgramState.h"

void resetTestState() {
    resetProgramState();
}
