/*
 * Declares the plain-text renderers for archive command output, each taking the decimal separator
 * `point` for the numbers it prints. The cranes and history renderers take spans, so a vector or
 * array can be passed without copying.
 */
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/resource_assessment.h"
#include "readings/archive_records.h"
#include "readings/reading_comparison.h"

namespace valta9 {

// What the archive's commands print without --json, in Russian; numbers with `point`.
[[nodiscard]] std::string assessmentText(const ResourceAssessment& assessment,
                                         std::string_view craneNumber,
                                         std::string_view recorderNumber, std::string_view point);
[[nodiscard]] std::string cranesText(std::span<const CraneSummary> cranes, std::string_view point);
[[nodiscard]] std::string historyText(std::span<const StoredReading> readings,
                                      std::string_view point);
[[nodiscard]] std::string comparisonText(const ReadingComparison& comparison,
                                         std::string_view point);

} // namespace valta9
