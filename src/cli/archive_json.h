#pragma once

#include <optional>
#include <span>
#include <string>

#include "analysis/resource_assessment.h"
#include "cli/json_output.h"
#include "readings/archive_records.h"
#include "readings/columns.h"
#include "readings/reading_comparison.h"

namespace valta9 {

// The assessment as "valta9-cli assess --json" prints it.
[[nodiscard]] Json assessmentJson(const ResourceAssessment& assessment,
                                  const std::string& craneNumber,
                                  const std::string& recorderNumber);

// The columns of a record as JSON, each at the place its column names: "operator.name",
// "counters.working_cycles[3]".
template <typename Record>
[[nodiscard]] Json columnsJson(const Record& record, std::span<const Column<Record>> columns);

[[nodiscard]] Json cranesJson(std::span<const CraneSummary> cranes);
[[nodiscard]] Json storedReadingJson(const StoredReading& reading);
[[nodiscard]] Json addSummaryJson(const AddSummary& summary);

// Where a compared reading came from: its id in the archive, or its file.
struct ReadingSource {
    std::optional<std::int64_t> id;
    std::string file;
};

[[nodiscard]] Json comparisonJson(const ReadingComparison& comparison, const ReadingSource& earlier,
                                  const ReadingSource& later);

[[nodiscard]] Json dateJson(const std::optional<Date>& date);

} // namespace valta9
