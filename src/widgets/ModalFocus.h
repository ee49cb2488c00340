#pragma once

// When a modal window of the program closes (a dialog, a message, a file dialog), the window
// that opened it becomes the active window again, with the keyboard focus where it was: the
// keys and the menu's access keys go on working without a click. One filter on the
// application does it for every modal window; the windows that open others install it as
// they are made (installing it again does nothing).
void keepFocusAcrossModalWindows();
