#pragma once

#include <QString>
#include <filesystem>

#include "files/atomic_file.h"

class QChart;
class QPrinter;

namespace valta9 {

// How a chart goes on paper: margins in percent of the page on every side, and the factor by
// which the area the chart is laid out on exceeds the printed area, so that its text and lines
// come out finer than on screen.
inline constexpr double kChartPrintMarginPercent = 2;
inline constexpr double kChartPrintLayoutScale = 1.7;

// Prints `chart` as it is shown (title, series, axis ranges and any zoom) on one landscape page
// of `printer`, as a job named `jobName`, with its legend below it. The legend is shown only for
// the print, and the printer's orientation is restored whether or not printing succeeded.
// False when the printer could not print.
bool printChart(QChart& chart, QPrinter& printer, const QString& jobName);

// The same page as a PDF file, written through the atomic writer under `rules`.
Result<void> writeChartPdf(QChart& chart, const std::filesystem::path& path, const QString& jobName,
                           const files::WriteRules& rules = {});

} // namespace valta9
