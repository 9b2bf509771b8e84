#pragma once

#include "archive/sql_run.h"

namespace valta9::archive {

// Brings an archive of schema 1 up to date in the transaction under way: every reading derived
// again from its dump (the date of a reading is now never after the day it was added; one image
// is one reading), its provenance kept, the columns nothing read dropped, and a summary row made
// for every crane. A reading whose dump no longer matches its SHA-256 keeps its old values.
[[nodiscard]] Result<void> migrateFromVersion1(SqlRun& run);

} // namespace valta9::archive
