#pragma once

#include <QFont>

// The program's one typeface: Arial, which Linux serves with the metric-compatible Liberation
// Sans. The report prints in it and the windows show it.
QFont programFont(int pixelSize, bool bold = false);
