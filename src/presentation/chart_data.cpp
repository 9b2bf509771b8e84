/*
 * Builds the titles and data series of the two frame charts. Both titles contain one shared
 * recorder phrase, which is how chartTitleBreak finds where a title may wrap. paramLines and
 * relayMarks each walk the frame ring once, in its order.
 */
#include "presentation/chart_data.h"

namespace valta9 {

namespace {

// The words that name the recorder in a chart's title, where the title may break.
constexpr std::string_view kBySource = " по данным РП ВАЛТА-9 №";

} // namespace

std::string paramChartTitle(std::string_view crane, std::string_view recorder) {
    return "График параметров работы мостового крана №" + std::string(crane) +
           std::string(kBySource) + std::string(recorder) + " (по кадрам)";
}

std::string releChartTitle(std::string_view crane, std::string_view recorder) {
    return "График работы дискр. входов и выходных реле мостового крана №" + std::string(crane) +
           std::string(kBySource) + std::string(recorder) + " (по кадрам)";
}

std::size_t chartTitleBreak(std::string_view title) {
    // rfind gives the last occurrence of the phrase, or npos when the phrase is absent.
    return title.rfind(kBySource);
}

ParamLines paramLines(const FrameRing& frames) {
    ParamLines lines;
    for (auto& line : lines) {
        line.reserve(frames.size());
    }
    for (const FrameRecord& f : frames) {
        // The 100 % limit and the zero axis get one constant point per frame, so they span the
        // same frames as the measured lines.
        lines[kLimit100].push_back(100);
        lines[kLoad1].push_back(f.load1);
        lines[kLoad2].push_back(f.load2);
        lines[kLoadMass1].push_back(f.loadMass1);
        lines[kTareMass1].push_back(f.tareMass1);
        lines[kLoadMass2].push_back(f.loadMass2);
        lines[kWind].push_back(f.wind);
        lines[kAxis].push_back(0);
    }
    return lines;
}

RelayMarks relayMarks(const FrameRing& frames) {
    RelayMarks marks;
    for (const FrameRecord& f : frames) {
        for (int bit = 0; bit < 5; ++bit) {
            if (bitSet(f.inputs, bit)) {
                // Input bit n goes to level index n and relay bit n to index 5 + n; each level
                // stores frame numbers, not positions in the ring.
                marks[static_cast<std::size_t>(bit)].push_back(f.number);
            }
        }
        for (int bit = 0; bit < 3; ++bit) {
            if (bitSet(f.relays, bit)) {
                marks[static_cast<std::size_t>(5 + bit)].push_back(f.number);
            }
        }
    }
    return marks;
}

} // namespace valta9
