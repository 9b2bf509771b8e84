#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/archive_command.h"

namespace valta9 {

// A reading's id as typed: decimal digits only. A file named by digits is given as "./12".
[[nodiscard]] std::optional<std::int64_t> readingId(std::string_view text);

// "archive compare A B": each an id in the archive or a dump file. The two are compared in the
// order of their dates whatever order they are given in; readings of two different cranes are
// refused. Returns the exit code.
int runCompare(const ArchiveOptions& options, std::ostream& out, std::ostream& err,
               std::string_view point);

} // namespace valta9
