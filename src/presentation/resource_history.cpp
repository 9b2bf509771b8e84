/*
 * Turns a crane's stored assessments into chart data: one point per dated reading, sorted by date,
 * plus the projection of the newest dated reading. Undated readings add neither a point nor the
 * projection.
 */
#include "presentation/resource_history.h"

#include <algorithm>

#include "presentation/resource_texts.h"

namespace valta9 {

ResourceHistory resourceHistory(std::string_view craneNumber,
                                std::span<const ResourceAssessment> readings) {
    ResourceHistory h;
    const ResourceAssessment* latest = nullptr;
    for (const ResourceAssessment& a : readings) {
        if (!a.asOf) {
            continue;
        }
        h.points.push_back({*a.asOf, a.winches[0].usedPercent, a.winches[1].usedPercent});
        // With ">=", the later of two readings with the same date in `readings` becomes the
        // latest.
        if (latest == nullptr || *a.asOf >= *latest->asOf) {
            latest = &a;
        }
    }
    // A stable sort keeps readings of the same date in their input order.
    std::stable_sort(h.points.begin(), h.points.end(),
                     [](const auto& x, const auto& y) { return x.asOf < y.asOf; });
    h.title = "Кран мостовой № " + std::string(craneNumber) + ": выработка ресурса";
    if (latest != nullptr) {
        h.projectedEnd = latest->projectedEnd;
        // No number in the text, so the decimal separator does not matter.
        h.projection =
            "Прогноз исчерпания ресурса лебедки №1: " + resourceTexts(*latest, ",").projectedEnd;
    }
    return h;
}

} // namespace valta9
