/*
 * Builds two fixed column tables, one for stored readings and one for crane summaries. Each column
 * pairs a name, type, nullability, JSON key and schema version with a get and a set function. Most
 * columns are made by the column template, which reaches a field through a chain of member
 * pointers and picks the conversion from the field's type. Hand-written lambdas cover the version
 * text, the state, the reset flag, duplicate_of and the per-band counters. Each table is built on
 * the first call to readingColumns or craneColumns and kept in a function static, so every
 * string_view a Column holds stays valid.
 */
#include "readings/columns.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace valta9 {

namespace {

// A field reached from the record through a chain of members: r.*A.*B.
template <auto... Path, typename Record> decltype(auto) field(Record& r) {
    // A left fold over .*: with Path = &R::provenance, &P::fileName this expands to
    // (r.*&R::provenance).*&P::fileName. The result is an lvalue, so decltype(auto) yields a
    // reference and setField writes into the record itself.
    return (r.*....*Path);
}

// The value of a field as a cell, by the field's own type: a text, a day, a real number (a
// missing one or one that is not a number kept as nothing) or a whole number.
template <typename Record, auto... Path> Cell getField(const Record& r, int) {
    // The unnamed int is the band index of Column::get. Plain fields ignore it, but the parameter
    // must be there so the instantiation converts to the function pointer in Column.
    const auto& f = field<Path...>(r);
    using T = std::remove_cvref_t<decltype(f)>;
    if constexpr (std::is_same_v<T, std::string>) {
        return f;
    } else if constexpr (std::is_same_v<T, std::optional<Date>>) {
        return dateCell(f);
    } else if constexpr (std::is_floating_point_v<T>) {
        // A float or double field is widened to double. NaN or infinity becomes the empty cell, so
        // a damaged characteristic number is stored as null.
        return std::isfinite(f) ? Cell(static_cast<double>(f)) : Cell();
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        return f && std::isfinite(*f) ? Cell(*f) : Cell();
    } else {
        // Every remaining type is cast to int64, the only whole-number kind of Cell; for example,
        // an int32 holding 5 gives the int64 5.
        return static_cast<std::int64_t>(f);
    }
}

// Mirrors getField, so a value getField stored as nothing comes back as NaN in a float field and
// as nullopt in an optional<double>. An infinity that was stored as nothing also comes back as
// NaN.
template <typename Record, auto... Path> void setField(Record& r, const Cell& c, int) {
    auto& f = field<Path...>(r);
    using T = std::remove_cvref_t<decltype(f)>;
    if constexpr (std::is_same_v<T, std::string>) {
        // A cell that is not text gives an empty string.
        f = textOf(c);
    } else if constexpr (std::is_same_v<T, std::optional<Date>>) {
        // A cell that is not text, or text that parseIsoDate rejects, leaves the field without a
        // date.
        f = dateOf(c);
    } else if constexpr (std::is_floating_point_v<T>) {
        f = std::holds_alternative<std::monostate>(c) ? std::numeric_limits<T>::quiet_NaN()
                                                      : static_cast<T>(realOf(c));
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        f = std::holds_alternative<std::monostate>(c) ? std::nullopt
                                                      : std::optional<double>(realOf(c));
    } else {
        // wholeOf reads a real cell truncated and an empty or text cell as 0; the value is then
        // cast to the field's own integer type.
        f = static_cast<T>(wholeOf(c));
    }
}

// The column of a field of the record; a day, a real number or an optional one may be missing.
template <typename Record, auto... Path>
Column<Record> column(std::string_view name, ColumnType type, std::string_view json,
                      int since = 1) {
    using T = std::remove_cvref_t<decltype(field<Path...>(std::declval<Record&>()))>;
    // Only float fields and the two optionals can be null; text and integer columns are declared
    // not null.
    const bool nullable = std::is_floating_point_v<T> || std::is_same_v<T, std::optional<Date>> ||
                          std::is_same_v<T, std::optional<double>>;
    // The two instantiations decay to function pointers; the index is 0 because a plain field has
    // no band.
    return {name, type, nullable, json, getField<Record, Path...>, setField<Record, Path...>,
            0,    since};
}

// The fifteen columns of one winch's load bands, "<key>_0" to "<key>_14", shown in JSON as
// "counters.<key>[0]" and on; the names live as long as the table that points at them.
template <auto Bands>
void addBandColumns(std::vector<Column<StoredReading>>& c, std::string_view key) {
    // Initialised once per Bands instantiation, on its first call, and kept so the names outlive
    // the Column string_views. Each instantiation must be called with one key only, since the
    // names come from the key of the first call.
    static const auto texts = [key] {
        std::array<std::pair<std::string, std::string>, layout::kLoadBands> out;
        for (std::size_t band = 0; band < layout::kLoadBands; ++band) {
            // For example, key "working_cycles" and band 3 give "working_cycles_3" and
            // "counters.working_cycles[3]".
            out[band] = {std::string(key) + "_" + std::to_string(band),
                         "counters." + std::string(key) + "[" + std::to_string(band) + "]"};
        }
        return out;
    }();
    for (std::size_t band = 0; band < layout::kLoadBands; ++band) {
        // The lambdas capture nothing, since Bands is a template argument, so they convert to
        // Column's function pointers; the band travels as the index they receive.
        c.push_back({texts[band].first, ColumnType::Integer, false, texts[band].second,
                     [](const StoredReading& r, int i) -> Cell {
                         return std::int64_t{(r.service.*Bands)[static_cast<std::size_t>(i)]};
                     },
                     [](StoredReading& r, const Cell& cell, int i) {
                         (r.service.*Bands)[static_cast<std::size_t>(i)] =
                             static_cast<std::int32_t>(wholeOf(cell));
                     },
                     static_cast<int>(band)});
    }
}

using R = StoredReading;
using S = ServiceValues;
using O = OperatorInfo;
using P = Provenance;

// The order of the columns here is the table's column order. Columns with since 2 are the ones
// added to archives of the first schema version.
std::vector<Column<R>> makeReadingColumns() {
    std::vector<Column<R>> c{
        column<R, &R::id>("id", ColumnType::Id, "id"),
        column<R, &R::sha256>("sha256", ColumnType::Hash, "sha256"),
        column<R, &R::imageSha256>("image_sha256", ColumnType::Hash, "image_sha256", 2),
        column<R, &R::provenance, &P::fileName>("file_name", ColumnType::Text, "file,file_name"),
        column<R, &R::provenance, &P::addedAt>("added_at", ColumnType::Timestamp, "added_at"),
        column<R, &R::provenance, &P::addedBy>("added_by", ColumnType::Text, "added_by", 2),
        column<R, &R::provenance, &P::host>("host", ColumnType::Text, "host", 2),
        column<R, &R::provenance, &P::programVersion>("added_with", ColumnType::Text,
                                                      "program_version", 2),
        column<R, &R::service, &S::craneNumber>("crane_number", ColumnType::Key, "crane_number"),
        column<R, &R::service, &S::recorderNumber>("recorder_number", ColumnType::Key,
                                                   "recorder_number"),
        column<R, &R::service, &S::commissioningDate>("commissioning_date", ColumnType::Text,
                                                      "identification.commissioning_date"),
        column<R, &R::service, &S::installationDate>("installation_date", ColumnType::Text,
                                                     "identification.installation_date"),
        column<R, &R::service, &S::normativeGroup>("normative_group", ColumnType::Integer,
                                                   "identification.normative_group"),
        column<R, &R::service, &S::plannedMode>("planned_mode", ColumnType::Integer,
                                                "identification.planned_mode"),
        column<R, &R::service, &S::resourceHours>("resource_hours", ColumnType::Integer,
                                                  "identification.resource_hours"),
        column<R, &R::service, &S::serviceLifeYear>("service_life_year", ColumnType::Integer, ""),
    };
    // The recorder's program version, "1.2.3", as one text.
    c.push_back({"program_version", ColumnType::Text, false, "identification.program_version",
                 [](const R& r, int) -> Cell {
                     // Formats the first three parts with points, e.g. {1, 2, 3} gives "1.2.3".
                     const auto& v = r.service.programVersion;
                     return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
                            std::to_string(v[2]);
                 },
                 [](R& r, const Cell& cell, int) {
                     // Each of the three parts takes the leading digits, then one character is
                     // skipped as the point. "1.12" gives 1, 12, 0; "v1.2" gives 0, 1, 2 because
                     // 'v' ends the first part and is skipped; the empty or a non-text cell gives
                     // 0, 0, 0.
                     const std::string text = textOf(cell);
                     std::size_t at = 0;
                     for (int& part : r.service.programVersion) {
                         part = 0;
                         while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                             part = part * 10 + (text[at++] - '0');
                         }
                         ++at; // the point
                     }
                 }});
    // The listed columns are appended in list order, after the version column.
    for (auto&& operatorColumn : {
             column<R, &R::operatorInfo, &O::name>("operator_name", ColumnType::Text,
                                                   "operator.name"),
             column<R, &R::operatorInfo, &O::certificate>("operator_certificate", ColumnType::Text,
                                                          "operator.certificate"),
             column<R, &R::operatorInfo, &O::organisation>(
                 "operator_organisation", ColumnType::Text, "operator.organisation"),
             column<R, &R::operatorInfo, &O::date>("operator_date", ColumnType::Text,
                                                   "operator.date"),
             column<R, &R::service, &S::charNumber1>("char_number_1", ColumnType::Float,
                                                     "counters.char_number_1"),
             column<R, &R::service, &S::charNumber2>("char_number_2", ColumnType::Float,
                                                     "counters.char_number_2"),
         }) {
        c.push_back(operatorColumn);
    }
    // Fifteen columns for each array, placed between the characteristic numbers and the winch
    // counters.
    addBandColumns<&ServiceValues::workingCycles>(c, "working_cycles");
    addBandColumns<&ServiceValues::relativeCycles>(c, "relative_cycles");
    for (auto&& rest : {
             column<R, &R::service, &S::winch1Seconds>("winch1_seconds", ColumnType::Integer,
                                                       "counters.winch1_seconds"),
             column<R, &R::service, &S::winch1SwitchOns>("winch1_switch_ons", ColumnType::Integer,
                                                         "counters.winch1_switch_ons"),
             column<R, &R::service, &S::winch2Seconds>("winch2_seconds", ColumnType::Integer,
                                                       "counters.winch2_seconds"),
             column<R, &R::service, &S::winch2SwitchOns>("winch2_switch_ons", ColumnType::Integer,
                                                         "counters.winch2_switch_ons"),
             column<R, &R::service, &S::trolleySeconds>("trolley_seconds", ColumnType::Integer,
                                                        "counters.trolley_seconds"),
             column<R, &R::service, &S::craneSeconds>("crane_seconds", ColumnType::Integer,
                                                      "counters.crane_seconds"),
             column<R, &R::service, &S::motorMinutes>("motor_minutes", ColumnType::Integer,
                                                      "counters.motor_minutes"),
             column<R, &R::asOf>("as_of", ColumnType::Day, "as_of"),
             column<R, &R::computedGroup>("computed_group", ColumnType::Integer, ""),
             column<R, &R::maxOverload>("max_overload", ColumnType::Integer, "max_overload"),
             column<R, &R::derivation>("derivation", ColumnType::Integer, "derivation", 2),
         }) {
        c.push_back(rest);
    }
    // An id of 0 reads as null, and null written back becomes 0 again because wholeOf reads the
    // empty cell as 0.
    c.push_back(
        {"duplicate_of", ColumnType::BigInteger, true, "",
         [](const R& r, int) -> Cell { return r.duplicateOf != 0 ? Cell(r.duplicateOf) : Cell(); },
         [](R& r, const Cell& cell, int) { r.duplicateOf = wholeOf(cell); }, 0, 2});
    return c;
}

using C = CraneSummary;

std::vector<Column<C>> makeCraneColumns() {
    std::vector<Column<C>> c{
        column<C, &C::craneNumber>("crane_number", ColumnType::Key, "crane_number"),
        column<C, &C::recorderNumber>("recorder_number", ColumnType::Key, "recorder_number"),
        column<C, &C::readings>("readings", ColumnType::Integer, "readings"),
        column<C, &C::latestId>("latest_id", ColumnType::BigInteger, "latest_id"),
        column<C, &C::lastAsOf>("last_as_of", ColumnType::Day, "last_as_of"),
        column<C, &C::usedPercent>("used_percent", ColumnType::Real, "used_percent"),
    };
    // The state is kept as the text key from resourceStateKey and read back through
    // resourceStateFromKey.
    c.push_back(
        {"state", ColumnType::Text, false, "state",
         [](const C& s, int) -> Cell { return std::string(resourceStateKey(s.state)); },
         [](C& s, const Cell& cell, int) { s.state = resourceStateFromKey(textOf(cell)); }});
    c.push_back(column<C, &C::usedPercent1>("used_percent_1", ColumnType::Real, "used_percent_1"));
    // Written as 0 or 1; on reading, any nonzero whole number is true.
    c.push_back({"counters_reset", ColumnType::Integer, false, "counters_reset",
                 [](const C& s, int) -> Cell { return std::int64_t{s.countersReset ? 1 : 0}; },
                 [](C& s, const Cell& cell, int) { s.countersReset = wholeOf(cell) != 0; }});
    for (auto&& rest : {
             column<C, &C::ratePerYear>("rate_per_year", ColumnType::Real, "rate_per_year"),
             column<C, &C::projectedNearLimit>("projected_near_limit", ColumnType::Day,
                                               "projected_near_limit"),
             column<C, &C::projectedEnd>("projected_end", ColumnType::Day, "projected_end"),
             column<C, &C::maxOverload>("max_overload", ColumnType::Integer, "max_overload"),
             column<C, &C::serviceLifeEndYear>("service_life_end_year", ColumnType::Integer,
                                               "service_life_end_year"),
         }) {
        c.push_back(rest);
    }
    return c;
}

} // namespace

// The static is built once on the first call, which the language makes thread-safe. The span
// points into it for the rest of the program.
std::span<const Column<StoredReading>> readingColumns() {
    static const std::vector<Column<StoredReading>> kColumns = makeReadingColumns();
    return kColumns;
}

std::span<const Column<CraneSummary>> craneColumns() {
    static const std::vector<Column<CraneSummary>> kColumns = makeCraneColumns();
    return kColumns;
}

// A real is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN, infinity, text and the
// empty cell give 0.
std::int64_t wholeOf(const Cell& cell) {
    if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
        return *whole;
    }
    if (const auto* real = std::get_if<double>(&cell)) {
        return std::isfinite(*real) ? static_cast<std::int64_t>(*real) : 0;
    }
    return 0;
}

// A whole number is widened; text and the empty cell give 0.
double realOf(const Cell& cell) {
    if (const auto* real = std::get_if<double>(&cell)) {
        return *real;
    }
    if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
        return static_cast<double>(*whole);
    }
    return 0;
}

// Numbers are not formatted: only a text cell gives a non-empty result.
std::string textOf(const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    return {};
}

// Dates are stored as text, so only a text cell can hold one.
std::optional<Date> dateOf(const Cell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return text ? parseIsoDate(*text) : std::nullopt;
}

// Stores the date in its ISO text form, the form that dateOf parses back; no date gives the empty
// cell.
Cell dateCell(const std::optional<Date>& date) {
    return date ? Cell(isoDate(*date)) : Cell();
}

} // namespace valta9
