#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace valta9::archive {

// Records one dump file's bytes from whatever thread calls it, on a connection of that thread's
// own that is closed again before it returns. The window calls it on a worker thread, so that a
// slow or absent server never holds the window; the dump file itself is already on disk and is
// not touched. When the archive cannot take the reading, the problem's message says so and that
// the reading was not recorded, for the caller to show before it goes on.
[[nodiscard]] ArchiveResult<AddOutcome> recordDump(const ArchiveLocation& location,
                                                   const std::vector<std::uint8_t>& file,
                                                   const std::string& fileName);

} // namespace valta9::archive
