#pragma once

#include <QPainter>
#include <QWidget>
#include <QtGui/QImage>
