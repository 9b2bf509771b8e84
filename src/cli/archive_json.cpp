#include "cli/archive_json.h"

#include <cmath>

namespace valta9 {

namespace {

Json numberOrNull(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? Json(*value) : Json(nullptr);
}

template <typename T, std::size_t N> Json array(const std::array<T, N>& values) {
    Json out = Json::array();
    for (const auto& v : values) {
        out.push_back(v);
    }
    return out;
}

Json sourceJson(const ReadingSource& source, const std::optional<Date>& asOf) {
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
            {"projected_end", dateJson(a.projectedEnd)}};
}

Json cranesJson(std::span<const CraneSummary> cranes) {
    Json out = Json::array();
    for (const CraneSummary& c : cranes) {
        out.push_back({{"crane_number", c.craneNumber},
                       {"recorder_number", c.recorderNumber},
                       {"readings", c.readings},
                       {"last_as_of", dateJson(c.lastAsOf)},
                       {"used_percent", numberOrNull(c.usedPercent)},
                       {"state", resourceStateKey(c.state)},
                       {"max_overload", c.maxOverload},
                       {"service_life_end_year", c.serviceLifeEndYear}});
    }
    return out;
}

Json storedReadingJson(const archive::StoredReading& r) {
    return {{"id", r.id},
            {"sha256", r.sha256},
            {"file", r.fileName},
            {"added_at", r.addedAt},
            {"crane_number", r.service.craneNumber},
            {"recorder_number", r.service.recorderNumber},
            {"as_of", dateJson(r.asOf)},
            {"operator", operatorJson(r.operatorInfo)},
            {"counters", countersJson(r.service)},
            {"max_overload", r.maxOverload},
            {"assessment",
             assessmentJson(r.assessment, r.service.craneNumber, r.service.recorderNumber)}};
}

Json addSummaryJson(const archive::AddSummary& summary) {
    Json refused = Json::array();
    for (const archive::AddOutcome& o : summary.refused) {
        refused.push_back({{"file", o.fileName}, {"message", o.message}});
    }
    return {{"added", summary.added}, {"already", summary.already}, {"refused", refused}};
}

Json comparisonJson(const ReadingComparison& c, const ReadingSource& earlier,
                    const ReadingSource& later) {
    Json out;
    out["earlier"] = sourceJson(earlier, c.asOfA);
    out["later"] = sourceJson(later, c.asOfB);
    out["days"] = c.days ? Json(*c.days) : Json(nullptr);
    out["working_cycles_added"] = array(c.workingCyclesAdded);
    out["relative_cycles_added"] = array(c.relativeCyclesAdded);
    for (const CounterGrowth& g : c.counters) {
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
