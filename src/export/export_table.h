#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace valta9 {

// One cell of an exported table: nothing, a text, or a number shown with a fixed count of
// decimals (a spreadsheet keeps it as a number). An identifier (a crane, recorder or reading
// number) is a text a spreadsheet must keep as typed: "00001E05" is not 1E+05.
struct ExportCell {
    std::variant<std::monostate, std::string, double> value;
    int decimals = 0;
    bool identifier = false;

    [[nodiscard]] static ExportCell text(std::string value) { return {std::move(value), 0}; }
    [[nodiscard]] static ExportCell id(std::string value) { return {std::move(value), 0, true}; }
    [[nodiscard]] static ExportCell number(double value, int decimals) { return {value, decimals}; }
    [[nodiscard]] static ExportCell whole(std::int64_t value) {
        return {static_cast<double>(value), 0};
    }
};

// A table as it goes to a CSV file or a spreadsheet: a header row, then the rows.
struct ExportTable {
    std::string title; // the sheet's name, at most 31 characters
    std::vector<std::string> header;
    std::vector<std::vector<ExportCell>> rows;
};

} // namespace valta9
