#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "analysis/calendar.h"

namespace valta9 {

// How much of its design duty a winch has used: below 80 % it is in order, from 80 % it nears
// the limit, from 100 % it is used up; without a normative group A1 to A8 (or with a
// characteristic number that is not a real count) nothing can be said.
enum class ResourceState { Normal, NearLimit, Exhausted, Unknown };

// Where the rate of use comes from: two readings of the crane in the archive, or the whole
// characteristic number since the recorder was installed.
enum class RateBasis { None, Archive, Installation };

inline constexpr double kNearLimitPercent = 80.0;
inline constexpr double kExhaustedPercent = 100.0;
inline constexpr int kMinArchiveSpanDays = 30;
inline constexpr double kDaysPerYear = 365.25;

struct WinchResource {
    int winch = 1;
    float charNumber = 0;              // full-load cycles used
    std::optional<double> usedPercent; // of the normative characteristic number
    std::optional<double> remaining;   // full-load cycles left, 0 once used up
    ResourceState state = ResourceState::Unknown;
};

// An earlier reading of the same crane (crane and recorder number) as the archive holds it.
struct ArchivedReading {
    Date asOf;
    float charNumber1 = 0;
};

struct ResourceInputs {
    float charNumber1 = 0;
    float charNumber2 = 0;
    int normativeGroup = 0; // the recorder's group number, A1 to A8 when 1 to 8
    int computedGroup = 0;  // the group the duty gives, 0 when it could not be classified
    std::optional<Date> asOf;
    std::optional<Date> installation;
    // Every archived reading of the crane, in any order; those too recent are passed over.
    std::span<const ArchivedReading> archived;
    // The characteristic numbers are continued over a reset of the recorder's counters.
    bool countersReset = false;
};

struct ResourceAssessment {
    std::optional<Date> asOf;
    int normativeGroup = 0;
    std::int32_t normativeCharNumber = 0; // 0 outside A1 to A8
    std::array<WinchResource, 2> winches{};
    int computedGroup = 0;
    bool aboveNormativeGroup = false;
    std::optional<double> ratePerYear; // growth of characteristic number No. 1 in 365.25 days
    RateBasis rateBasis = RateBasis::None;
    std::optional<Date> projectedNearLimit; // the day winch 1 reaches 80 % at that rate
    std::optional<Date> projectedEnd;       // the day winch 1 reaches 100 % at that rate
    bool countersReset = false;             // as in ResourceInputs
};

// The remaining resource of the crane by ISO 12482 (safety factor 1, the recorder counts by
// itself): both winches against the normative characteristic number of the crane's group, and
// when winch 1 will have used it up.
[[nodiscard]] ResourceAssessment AssessResource(const ResourceInputs& inputs);

// The worse of two states: used up, then near the limit, then in order, then unknown.
[[nodiscard]] ResourceState worseState(ResourceState a, ResourceState b);

// The names the command line and the archive give the state ("ok", "warning", "exhausted",
// "unknown") and the basis of the rate ("archive", "installation", or nothing).
[[nodiscard]] std::string_view resourceStateKey(ResourceState state);
[[nodiscard]] std::optional<std::string_view> rateBasisKey(RateBasis basis);
// The state a stored name stands for; a name no state has reads as Unknown.
[[nodiscard]] ResourceState resourceStateFromKey(std::string_view key);

} // namespace valta9
