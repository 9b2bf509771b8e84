#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace valta9::test {

// Reads `xlsx` back with a real spreadsheet reader (openpyxl) and holds it cell by cell against
// `csv`, the same table written as CSV with the decimal separator `point`. Empty when they
// agree; otherwise what differs, or why the workbook could not be read.
[[nodiscard]] std::string xlsxDiffersFromCsv(const std::filesystem::path& xlsx,
                                             const std::filesystem::path& csv,
                                             std::string_view point);

} // namespace valta9::test
