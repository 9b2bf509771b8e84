/*
 * Renders archive records, assessments, add summaries and reading comparisons as JSON for the
 * --json output of the archive commands. Missing or non-finite values become null rather than
 * being left out, so each object keeps the same keys; single-precision recorder values go through
 * floatJson. columnsJson places each column's cell at the path its column names, building nested
 * objects and arrays on the way. cranesJson and storedReadingJson build on it.
 */
#include "cli/archive_json.h"

#include <cmath>

namespace valta9 {

namespace {

Json numberOrNull(const std::optional<double>& value) {
    // JSON has no NaN or infinity, so those print as null, just as a missing value does.
    return value && std::isfinite(*value) ? Json(*value) : Json(nullptr);
}

// Copies a fixed-size array element by element into a JSON array of the same length.
template <typename T, std::size_t N> Json array(const std::array<T, N>& values) {
    Json out = Json::array();
    for (const auto& v : values) {
        out.push_back(v);
    }
    return out;
}

Json sourceJson(const ReadingSource& source, const std::optional<Date>& asOf) {
    // An absent id and an empty file name both print as null.
    return {{"id", source.id ? Json(*source.id) : Json(nullptr)},
            {"file", source.file.empty() ? Json(nullptr) : Json(source.file)},
            {"as_of", dateJson(asOf)}};
}

} // namespace

Json dateJson(const std::optional<Date>& date) {
    return date ? Json(isoDate(*date)) : Json(nullptr);
}

Json assessmentJson(const ResourceAssessment& a, const std::string& craneNumber,
                    const std::string& recorderNumber) {
    Json winches = Json::array();
    for (const WinchResource& w : a.winches) {
        winches.push_back({{"winch", w.winch},
                           {"char_number", floatJson(w.charNumber)},
                           {"used_percent", numberOrNull(w.usedPercent)},
                           {"remaining", numberOrNull(w.remaining)},
                           {"state", resourceStateKey(w.state)}});
    }
    // rateBasisKey may give nothing, which is printed as null.
    const auto basis = rateBasisKey(a.rateBasis);
    return {{"crane_number", craneNumber},
            {"recorder_number", recorderNumber},
            {"as_of", dateJson(a.asOf)},
            {"normative_group", a.normativeGroup},
            {"normative_char_number", a.normativeCharNumber},
            {"winches", winches},
            {"computed_group", a.computedGroup},
            {"above_normative_group", a.aboveNormativeGroup},
            {"rate_per_year", numberOrNull(a.ratePerYear)},
            {"rate_basis", basis ? Json(*basis) : Json(nullptr)},
            {"projected_near_limit", dateJson(a.projectedNearLimit)},
            {"projected_end", dateJson(a.projectedEnd)},
            {"counters_reset", a.countersReset}};
}

template <typename Record>
Json columnsJson(const Record& record, std::span<const Column<Record>> columns) {
    Json out = Json::object();
    for (const Column<Record>& c : columns) {
        const Cell cell = c.get(record, c.index);
        Json value = nullptr;
        // A cell holding none of these three kinds leaves the value null.
        if (const auto* text = std::get_if<std::string>(&cell)) {
            value = *text;
        } else if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
            value = *whole;
        } else if (const auto* real = std::get_if<double>(&cell)) {
            // The recorder's single-precision numbers print as the recorder holds them.
            value =
                c.type == ColumnType::Float ? floatJson(static_cast<float>(*real)) : Json(*real);
        }
        // One column may name several paths separated by commas; the same value is written at each
        // of them.
        std::string_view keys = c.json;
        while (!keys.empty()) {
            const auto comma = keys.find(',');
            std::string_view path = keys.substr(0, comma);
            keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
            Json* at = &out;
            while (true) {
                const auto dot = path.find('.');
                const std::string_view step = path.substr(0, dot);
                const auto bracket = step.find('[');
                // A step like "working_cycles[3]" takes the key before '[' as an array, replacing
                // whatever else was there, and pads it with nulls up to index 3. stoul reads "3]"
                // as 3 and stops at the bracket.
                if (bracket != std::string_view::npos) {
                    Json& list = (*at)[std::string(step.substr(0, bracket))];
                    if (!list.is_array()) {
                        list = Json::array();
                    }
                    const auto index =
                        static_cast<std::size_t>(std::stoul(std::string(step.substr(bracket + 1))));
                    while (list.size() <= index) {
                        list.push_back(nullptr);
                    }
                    at = &list[index];
                } else {
                    // Each dotted step descends one key, so "operator.name" puts the value under
                    // out["operator"]["name"].
                    at = &(*at)[std::string(step)];
                }
                if (dot == std::string_view::npos) {
                    break;
                }
                path = path.substr(dot + 1);
            }
            *at = value;
        }
    }
    return out;
}

// The template is defined only in this file, so these two instantiations are the ones other files
// can link to.
template Json columnsJson<StoredReading>(const StoredReading&,
                                         std::span<const Column<StoredReading>>);
template Json columnsJson<CraneSummary>(const CraneSummary&, std::span<const Column<CraneSummary>>);

Json cranesJson(std::span<const CraneSummary> cranes) {
    Json out = Json::array();
    for (const CraneSummary& c : cranes) {
        out.push_back(columnsJson(c, craneColumns()));
    }
    return out;
}

Json storedReadingJson(const StoredReading& r) {
    Json out = columnsJson(r, readingColumns());
    // The assessment is added after the columns, under its own key, with the crane and recorder
    // numbers taken from the reading's service values.
    out["assessment"] =
        assessmentJson(r.assessment, r.service.craneNumber, r.service.recorderNumber);
    return out;
}

Json addSummaryJson(const AddSummary& summary) {
    Json refused = Json::array();
    for (const AddOutcome& o : summary.refused) {
        refused.push_back(
            {{"file", o.fileName}, {"message", o.refusal ? o.refusal->message() : std::string()}});
    }
    Json out{{"added", summary.added}, {"already", summary.already}, {"refused", refused}};
    // stopped and not_tried appear only when the add was cut short.
    if (summary.stopped) {
        out["stopped"] = summary.stopped->message();
        out["not_tried"] = summary.notTried;
    }
    return out;
}

Json comparisonJson(const ReadingComparison& c, const ReadingSource& earlier,
                    const ReadingSource& later) {
    Json out;
    out["earlier"] = sourceJson(earlier, c.asOfA);
    out["later"] = sourceJson(later, c.asOfB);
    // days is null when the comparison has no day count.
    out["days"] = c.days ? Json(*c.days) : Json(nullptr);
    out["working_cycles_added"] = array(c.workingCyclesAdded);
    out["relative_cycles_added"] = array(c.relativeCyclesAdded);
    for (const CounterGrowth& g : c.counters) {
        // Each counter gets its own key, its key followed by "_added". Whole counters print as
        // integers.
        const std::string key = std::string(g.key) + "_added";
        // Characteristic numbers are single-precision: their growth is told to that precision.
        out[key] = g.whole ? Json(static_cast<std::int64_t>(g.added()))
                           : floatJson(static_cast<float>(g.added()));
    }
    Json overloads = Json::array();
    for (const OverloadRecord& r : c.newOverloads) {
        overloads.push_back(overloadJson(r));
    }
    out["new_overloads"] = overloads;
    out["decreased"] = c.decreased;
    return out;
}

} // namespace valta9
