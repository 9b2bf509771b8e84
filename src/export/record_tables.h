#pragma once

#include <span>

#include "export/export_table.h"
#include "image/frame_ring.h"
#include "image/overload_log.h"
#include "readings/archive_records.h"
#include "readings/visit_plan.h"

namespace valta9 {

// Every frame in ring order, as the frame table shows it: a frame with a bad checksum keeps its
// number and "Брак" and nothing else, as its values cannot be trusted.
[[nodiscard]] ExportTable framesTable(const FrameRing& frames);

// The overload records that are not empty, in ring order, likewise.
[[nodiscard]] ExportTable overloadsTable(const OverloadLog& log);

// The archive's cranes as their latest readings show them.
[[nodiscard]] ExportTable cranesTable(std::span<const CraneSummary> cranes);

// A crane's readings in the archive, in the order given, each with its assessment and who
// added it, when, on which computer, from which file and with which version of the program.
[[nodiscard]] ExportTable readingsTable(std::span<const StoredReading> readings);

// The plan of visits made on `today`, in its order: one row a crane, its reasons in one cell.
[[nodiscard]] ExportTable visitPlanTable(std::span<const PlannedVisit> plan, Date today);

} // namespace valta9
