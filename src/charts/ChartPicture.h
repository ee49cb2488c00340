#pragma once

#include "charts/ChartModel.h"

#include <QImage>
#include <QSize>
#include <QString>

class QPicture;

// Report pictures: the chart as a serialized QPicture, which keeps the texts and the fill
// patterns when the report draws it again at any size.

// The fixed name of report picture n (1 cost, 2 hours, 3 time) in the temporary folder.
QString reportPictureName(int n);

// Records the chart at its size (model.size) and writes it, replacing the file atomically.
bool saveChartPicture(const ChartModel& model, const QString& fileName);
// Reads a picture written by saveChartPicture; false (and an empty picture) when the file
// is missing or not a picture.
bool loadChartPicture(const QString& fileName, QPicture& picture);

// Saves the cost, hours and time graphs of the current results, drawn by the chart builder as
// the current graph type with its view and patterns, as report pictures 1..3, and then shows
// the cost graph on the graphs page. False, at the first file that could not be written, with
// the remaining pictures unwritten and the graphs as they were.
bool WriteReportPictures();

// The chart painted on a white image of the given size.
QImage renderChartImage(const ChartModel& model, const QSize& size);
// Writes the chart as PNG, SVG or PDF, chosen by the file's suffix. Returns an empty text on
// success, else what went wrong.
QString exportChart(const ChartModel& model, const QString& fileName, const QSize& size);
