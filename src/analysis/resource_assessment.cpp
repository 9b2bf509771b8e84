#include "analysis/resource_assessment.h"

#include <algorithm>
#include <cmath>

#include "analysis/duty.h"

namespace valta9 {

namespace {

namespace chr = std::chrono;

// The latest day a projection is told for; beyond it the rate is too small to mean anything.
constexpr Date kLastProjectedDay = chr::sys_days{chr::year{9999} / chr::December / 31};

bool isCount(float charNumber) {
    return std::isfinite(charNumber) && charNumber >= 0;
}

// The state from the characteristic number directly, so that 80 % of the norm is 80 % exactly:
// a float times 100 and an integer times 80 are both exact in double precision.
ResourceState stateOf(double charNumber, std::int32_t normative) {
    if (charNumber * 100.0 >= static_cast<double>(normative) * kExhaustedPercent) {
        return ResourceState::Exhausted;
    }
    if (charNumber * 100.0 >= static_cast<double>(normative) * kNearLimitPercent) {
        return ResourceState::NearLimit;
    }
    return ResourceState::Normal;
}

WinchResource winchResource(int winch, float charNumber, std::int32_t normative) {
    WinchResource w;
    w.winch = winch;
    w.charNumber = charNumber;
    if (normative <= 0 || !isCount(charNumber)) {
        return w;
    }
    const double used = charNumber;
    w.usedPercent = used / normative * 100.0;
    w.remaining = std::max(0.0, normative - used);
    w.state = stateOf(used, normative);
    return w;
}

// Growth of characteristic number No. 1 over a span of days. The projection divides by the
// growth directly rather than by a rate per year, so that a whole number of days stays whole.
struct Growth {
    double cycles = 0;
    double days = 0;
    RateBasis basis = RateBasis::None;

    [[nodiscard]] double perYear() const { return cycles / days * kDaysPerYear; }
};

std::optional<Growth> growthOver(double cycles, chr::days span, RateBasis basis) {
    if (span.count() <= 0 || !(cycles > 0)) {
        return std::nullopt;
    }
    return Growth{cycles, static_cast<double>(span.count()), basis};
}

std::optional<Growth> growthOf(const ResourceInputs& in) {
    if (!in.asOf || !isCount(in.charNumber1)) {
        return std::nullopt;
    }
    const ArchivedReading* earliest = nullptr;
    for (const ArchivedReading& r : in.archived) {
        const bool oldEnough = *in.asOf - r.asOf >= chr::days(kMinArchiveSpanDays);
        if (oldEnough && isCount(r.charNumber1) && (!earliest || r.asOf < earliest->asOf)) {
            earliest = &r;
        }
    }
    // An earlier reading settles the rate even when it shows no growth: falling back to the
    // installation date would then pass off a reset counter as a steady rate.
    if (earliest) {
        return growthOver(static_cast<double>(in.charNumber1) - earliest->charNumber1,
                          *in.asOf - earliest->asOf, RateBasis::Archive);
    }
    if (!in.installation) {
        return std::nullopt;
    }
    return growthOver(in.charNumber1, *in.asOf - *in.installation, RateBasis::Installation);
}

} // namespace

ResourceState worseState(ResourceState a, ResourceState b) {
    const auto severity = [](ResourceState state) {
        switch (state) {
        case ResourceState::Normal:
            return 1;
        case ResourceState::NearLimit:
            return 2;
        case ResourceState::Exhausted:
            return 3;
        case ResourceState::Unknown:
            break;
        }
        return 0;
    };
    return severity(b) > severity(a) ? b : a;
}

std::string_view resourceStateKey(ResourceState state) {
    switch (state) {
    case ResourceState::Normal:
        return "ok";
    case ResourceState::NearLimit:
        return "warning";
    case ResourceState::Exhausted:
        return "exhausted";
    case ResourceState::Unknown:
        break;
    }
    return "unknown";
}

std::optional<std::string_view> rateBasisKey(RateBasis basis) {
    switch (basis) {
    case RateBasis::Archive:
        return "archive";
    case RateBasis::Installation:
        return "installation";
    case RateBasis::None:
        break;
    }
    return std::nullopt;
}

ResourceState resourceStateFromKey(std::string_view key) {
    for (ResourceState state :
         {ResourceState::Normal, ResourceState::NearLimit, ResourceState::Exhausted}) {
        if (resourceStateKey(state) == key) {
            return state;
        }
    }
    return ResourceState::Unknown;
}

ResourceAssessment AssessResource(const ResourceInputs& in) {
    ResourceAssessment a;
    a.asOf = in.asOf;
    a.normativeGroup = in.normativeGroup;
    a.normativeCharNumber = normativeCharNumber(in.normativeGroup);
    a.winches = {winchResource(1, in.charNumber1, a.normativeCharNumber),
                 winchResource(2, in.charNumber2, a.normativeCharNumber)};
    a.computedGroup = in.computedGroup;
    a.countersReset = in.countersReset;
    a.aboveNormativeGroup =
        a.normativeCharNumber > 0 && in.computedGroup > 0 && in.computedGroup > in.normativeGroup;

    const std::optional<Growth> growth = growthOf(in);
    if (!growth) {
        return a;
    }
    a.ratePerYear = growth->perYear();
    a.rateBasis = growth->basis;

    const WinchResource& winch1 = a.winches[0];
    const auto dayOf = [&](double cyclesLeft) -> std::optional<Date> {
        const double days = std::floor(cyclesLeft * growth->days / growth->cycles);
        const double limit = static_cast<double>((kLastProjectedDay - *in.asOf).count());
        if (days > limit) {
            return std::nullopt;
        }
        return *in.asOf + chr::days(static_cast<int>(days));
    };
    if (winch1.state == ResourceState::Normal || winch1.state == ResourceState::NearLimit) {
        a.projectedEnd = dayOf(*winch1.remaining);
    }
    if (winch1.state == ResourceState::Normal) {
        a.projectedNearLimit =
            dayOf(a.normativeCharNumber * (kNearLimitPercent / 100.0) - in.charNumber1);
    }
    return a;
}

} // namespace valta9
