#pragma once

#include "calc/CalcResults.h"
#include "charts/ChartModel.h"
#include "core/Numbers.h"
#include "setup/SetupOptions.h"

#include <QImage>
#include <QPicture>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <QList>

// Report pictures: the chart as a serialized QPicture, which keeps the texts and the fill
// patterns when the report draws it again at any size.

// The fixed name of report picture n (1 cost, 2 hours, 3 time) in the temporary folder.
QString reportPictureName(int n);
// The same name in the given folder.
QString reportPictureFile(const QString& folder, int n);

// The chart recorded at its size (model.size) as a picture that keeps its texts and patterns,
// its numbers written with `marks`.
QPicture recordChartPicture(const ChartModel& model, const NumberMarks& marks);
// Records the chart at its size (model.size) and writes it, replacing the file atomically.
bool saveChartPicture(const ChartModel& model, const NumberMarks& marks, const QString& fileName);
// Reads a picture written by saveChartPicture; false (and an empty picture) when the file
// is missing or not a picture.
bool loadChartPicture(const QString& fileName, QPicture& picture);

// The frame of each graph on page 2 of the report.
constexpr double ReportGraphWidthMm = 190;
constexpr double ReportGraphHeightMm = 69;

// The size the report's graphs are drawn at: the shape of their frame, one unit to a point of
// the paper (539 x 196). The chart lays out its texts for a picture of that size so that
// they print at about 8 points; a picture of the graphs page's size would shrink them to 4.
QSize reportPictureSize();
// The same for a frame of any size: one unit to a point of the paper.
QSize reportPictureSize(const QSizeF& frameMm);

// The three report pictures (cost, hours, time) of the given results, drawn by the chart builder
// as `graphType` with its view and patterns at reportPictureSize(), written to `folder` under
// their fixed names. The program's report actions and the command line's report both make
// their pictures here. Returns 0, or the number of the first picture that could not be written
// (the remaining ones are then not written).
int writeReportPictureFiles(const QString& folder, int graphType, const ChartView3D& view,
                            bool pattern, const CalcResults& results, const SetupOptions& setup,
                            int app, const NumberMarks& marks);

// The three report pictures (cost, hours, time) as writeReportPictureFiles draws them, kept in
// memory: nothing of the program's state is read, so any thread may draw them (each picture
// is then painted by the thread that drew it).
QList<QPicture> reportChartPictures(int graphType, const ChartView3D& view, bool pattern,
                                    const QSize& size, const CalcResults& results,
                                    const SetupOptions& setup, int app, const NumberMarks& marks);

// Which action the picture stage serves: the mail action words one of its messages apart.
enum class ReportPictureUse { Report, Mail };

// The picture stage of every report action: the current results drawn as the current graph
// type with the graphs page's view and patterns (never at the page's size), written as report
// pictures 1..3 to the
// temporary folder, then the cost graph shown on the graphs page. When a picture cannot be
// written: "An error occurred building the graph estimation report !" (error, OK), the
// remaining pictures unwritten, the graphs as they were, and false.
bool WriteReportPictures(ReportPictureUse use = ReportPictureUse::Report);

// The chart painted on a white image of the given size.
QImage renderChartImage(const ChartModel& model, const QSize& size);
// Writes the chart as PNG, SVG or PDF, chosen by the file's suffix. Returns an empty text on
// success, else what went wrong.
QString exportChart(const ChartModel& model, const QString& fileName, const QSize& size);
