#pragma once

#include "charts/Chart.h"

#include <QImage>
#include <QObject>
#include <QtWidgets/QLabel>

#include <vector>
