#include "shell/Main.h"

#include <QTest>
