#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace valta9::test {

// The contents of the entry `name` of a ZIP archive held in memory (an XLSX workbook), or
// nothing when it has none or it cannot be read.
[[nodiscard]] std::optional<std::string> zipEntry(std::span<const std::uint8_t> zip,
                                                  std::string_view name);

} // namespace valta9::test
