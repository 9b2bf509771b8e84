#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_table.h"
#include "files/atomic_file.h"
#include "result/result.h"

namespace valta9 {

// The table as Excel opens a CSV file: UTF-8 with a byte-order mark, ";" between fields, lines
// ending in CR LF, numbers with the given decimal separator. A field holding ";", a quote or a
// line break is quoted; a text Excel would take for a formula gets a leading "'", and a text of
// digits with a leading zero (a crane number) is written as ="…" so that Excel keeps its zeros.
[[nodiscard]] std::string csvText(const ExportTable& table, std::string_view point);

// The table as an XLSX workbook of one sheet, numbers kept as numbers. libxlsxwriter writes
// only to a named file: it writes into a folder of this process's own, which is removed again.
// A problem's action is "записать", as the workbook is written for the file asked for.
[[nodiscard]] Result<std::vector<std::uint8_t>> xlsxBytes(const ExportTable& table);

// Writes the table to `target` through the atomic writer, as CSV or XLSX by the name's
// extension (.csv or .xlsx, in any case); another extension is refused.
Result<void> writeTable(const ExportTable& table, const std::filesystem::path& target,
                        std::string_view point, const files::WriteRules& rules = {});

} // namespace valta9
