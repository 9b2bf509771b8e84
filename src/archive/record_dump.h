#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace valta9::archive {

// Records one dump file's bytes from whatever thread calls it, on a connection of that thread's
// own that is closed again before it returns, so that a slow or absent server holds only that
// thread; the dump file itself is already on disk and is not touched. When the archive cannot
// take the reading, the problem says so and that the reading was not recorded.
[[nodiscard]] Result<AddOutcome> recordDump(const ArchiveLocation& location,
                                            const std::vector<std::uint8_t>& file,
                                            const std::string& fileName,
                                            const Stamp& stamp = systemStamp());

// The problem, saying that the reading was not recorded.
[[nodiscard]] Problem notRecorded(Problem problem);

} // namespace valta9::archive
