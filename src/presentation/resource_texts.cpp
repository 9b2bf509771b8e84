/*
 * Words a resource assessment for the window and the printed report. resourceTexts turns each
 * value into text, using words such as "не определено" where a value is missing, and resourceLines
 * sets those texts out as captioned lines in display order. Every share shown goes through
 * shownShare, so the printed percent never reaches the limit of a state worse than the one beside
 * it.
 */
#include "presentation/resource_texts.h"

#include "presentation/number_format.h"

#include <cmath>

namespace valta9 {

namespace {

constexpr const char* kUndetermined = "не определено";

// A missing value reads "не определено" rather than a number.
std::string optionalNumber(const std::optional<double>& value, std::string_view point) {
    return value ? format0_00(*value, point) : kUndetermined;
}

// The reset note is added to each winch's number whenever the assessment counts a reset of the
// counters.
std::string charNumberText(const WinchResource& w, bool reset, std::string_view point) {
    return format0_00(w.charNumber, point) + (reset ? " (с учетом сброса счетчиков)" : "");
}

// Zero or a negative group reads "A?"; the normative group below is printed with no such case.
std::string groupText(int group) {
    return group > 0 ? "A" + std::to_string(group) : "A?";
}

// A missing rate reads "не определен"; any basis other than Archive is worded as counted from the
// installation date.
std::string rateText(const ResourceAssessment& a, std::string_view point) {
    if (!a.ratePerYear) {
        return "не определен";
    }
    const std::string basis = a.rateBasis == RateBasis::Archive
                                  ? " (по архиву чтений)"
                                  : " (с даты установки ограничителя на кран)";
    return format0_00(*a.ratePerYear, point) + " в год" + basis;
}

// A projected date comes first; without one, an exhausted winch 1 reads "ресурс исчерпан", and
// anything else reads "не определена".
std::string projectedText(const ResourceAssessment& a) {
    if (a.projectedEnd) {
        return russianDate(*a.projectedEnd);
    }
    if (a.winches[0].state == ResourceState::Exhausted) {
        return "ресурс исчерпан";
    }
    return "не определена";
}

} // namespace

// Non-finite values pass through unchanged. The 1e-7 nudge keeps a product such as
// 1229.99999999998, left by floating error, from flooring to 1229 instead of 1230. The clamp:
// against a limit of 80, a share of 80.004 in state Normal gives 8000 hundredths, is cut to 7999
// and shows 79.99. Exhausted and Unknown have limit 0, so they are never clamped.
double shownShare(double percent, ResourceState state) {
    if (!std::isfinite(percent)) {
        return percent;
    }
    // Hundredths cut toward zero; a value a rounding step short of a whole hundredth counts as it.
    double hundredths = std::floor(percent * 100.0 + 1e-7);
    const double limit = state == ResourceState::Normal      ? kNearLimitPercent
                         : state == ResourceState::NearLimit ? kExhaustedPercent
                                                             : 0.0;
    if (limit > 0.0 && hundredths >= limit * 100.0) {
        hundredths = limit * 100.0 - 1.0;
    }
    return hundredths / 100.0;
}

std::string shareText(const std::optional<double>& percent, ResourceState state,
                      std::string_view point) {
    // A missing share here reads "—", unlike the "не определено" of resourceTexts.
    return percent ? format0_00(shownShare(*percent, state), point) : "—";
}

std::string resourceStateText(ResourceState state) {
    switch (state) {
    case ResourceState::Normal:
        return "в норме";
    case ResourceState::NearLimit:
        return "приближается к пределу";
    case ResourceState::Exhausted:
        return "ресурс исчерпан";
    // Unknown breaks to the shared fallback, and so does any value outside the four cases.
    case ResourceState::Unknown:
        break;
    }
    return kUndetermined;
}

ResourceTexts resourceTexts(const ResourceAssessment& a, std::string_view point) {
    ResourceTexts t;
    t.asOf = a.asOf ? russianDate(*a.asOf) : "не определена";
    t.normativeGroup = "A" + std::to_string(a.normativeGroup);
    // A normative number of zero or less reads "не определено".
    t.normativeCharNumber =
        a.normativeCharNumber > 0 ? std::to_string(a.normativeCharNumber) : kUndetermined;
    for (std::size_t i = 0; i < a.winches.size(); ++i) {
        const WinchResource& w = a.winches[i];
        // The braces fill caption, charNumber, usedPercent, remaining and state in the declaration
        // order of WinchResourceTexts.
        t.winches[i] = {
            "Лебедка №" + std::to_string(w.winch), charNumberText(w, a.countersReset, point),
            w.usedPercent ? format0_00(shownShare(*w.usedPercent, w.state), point) : kUndetermined,
            optionalNumber(w.remaining, point), resourceStateText(w.state)};
    }
    t.computedGroup = groupText(a.computedGroup);
    // Set only under the flag, so resourceLines adds its warning line only then.
    if (a.aboveNormativeGroup) {
        t.aboveNormative = "Текущая группа режима работы крана " + groupText(a.computedGroup) +
                           " выше нормативной " + t.normativeGroup;
    }
    t.rate = rateText(a, point);
    t.projectedEnd = projectedText(a);
    return t;
}

// With two winches this gives fourteen lines, or fifteen with the warning, always ending with the
// rate and the projection.
std::vector<std::pair<std::string, std::string>> resourceLines(const ResourceTexts& t) {
    std::vector<std::pair<std::string, std::string>> lines{
        {"Данные на дату (последний кадр):", t.asOf},
        {"Нормативная группа режима нагружения крана:", t.normativeGroup},
        {"Характеристическое число (нормативное):", t.normativeCharNumber},
    };
    for (const WinchResourceTexts& w : t.winches) {
        lines.emplace_back(w.caption + ", характеристическое число:", w.charNumber);
        lines.emplace_back(w.caption + ", выработано ресурса, %:", w.usedPercent);
        lines.emplace_back(w.caption + ", остаток, циклов полной нагрузки:", w.remaining);
        lines.emplace_back(w.caption + ", состояние:", w.state);
    }
    lines.emplace_back("Текущая группа режима работы крана:", t.computedGroup);
    if (t.aboveNormative) {
        lines.emplace_back("Внимание:", *t.aboveNormative);
    }
    lines.emplace_back("Расход ресурса лебедки №1, циклов полной нагрузки:", t.rate);
    lines.emplace_back("Прогноз исчерпания ресурса лебедки №1:", t.projectedEnd);
    return lines;
}

} // namespace valta9
