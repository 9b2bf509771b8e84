#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/calendar.h"
#include "model/loaded_image.h"
#include "presentation/resource_texts.h"

namespace valta9 {

// What the printed assessment of the remaining resource shows: the crane and its recorder, the
// assessment's texts and the shares for its bars, and where the numbers come from.
struct ResourceSheet {
    std::string craneLine;    // "Кран мостовой № 00066979"
    std::string recorderLine; // "Ограничитель ВАЛТА-9М № 02094837"
    // Captioned lines about the reading: who read it and when, the dump file, the dates that
    // bound the crane's service.
    std::vector<std::pair<std::string, std::string>> identification;
    ResourceTexts texts;
    std::array<std::optional<double>, 2> usedPercent{};
    std::array<ResourceState, 2> states{ResourceState::Unknown, ResourceState::Unknown};
    std::string method;   // how the share, the rate and the projection are worked out
    std::string assessed; // "Оценка выполнена 12.12.2026"
};

[[nodiscard]] ResourceSheet resourceSheet(const LoadedImage& image,
                                          const ResourceAssessment& assessment,
                                          std::string_view point, Date today);

} // namespace valta9
