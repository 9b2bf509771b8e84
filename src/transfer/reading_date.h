#pragma once

#include <chrono>
#include <string>

namespace valta9::transfer {

// The date of reading as the dump stores it: local time as "dd.mm.yy hh-mm", 15.04.03 11-56.
[[nodiscard]] std::string readingDate(std::chrono::system_clock::time_point when);

} // namespace valta9::transfer
