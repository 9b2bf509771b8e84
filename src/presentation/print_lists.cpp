/*
 * Builds the text of two printed lists: the operative-information sheet, one tab-separated line
 * per frame of a chosen range, and the overload table, one row per record in which a winch was
 * overloaded. frameRangeRefusal judges a range before the sheet is made, and operativeLines also
 * clamps the range to the ring on its own. Numbers go through format0_00 with the caller's decimal
 * separator.
 */
#include "presentation/print_lists.h"

#include <algorithm>

#include "presentation/number_format.h"

namespace valta9 {

// The order matters: a reversed or one-frame range gets the general message before the bounds are
// looked at. With 100 frames, {5, 100} passes the first check and is refused with "от 0 до 99",
// while {7, 7} is refused as a wrong range.
std::optional<std::string> frameRangeRefusal(FrameRange range, int frames) {
    if (range.first >= range.last) {
        return kWrongRangeMessage;
    }
    if (range.first < 0 || range.last >= frames) {
        return "Номера кадров должны быть от 0 до " + std::to_string(frames - 1) + "!";
    }
    return std::nullopt;
}

std::string operativeCaptionLine() {
    return "№\tV\tQ1\tQ1т\tQ2\tM1\tM2\tДискр. вх.\tВых. реле\tErr\tМет.\tДата, время";
}

std::string operativeLine(const FrameRecord& f, std::string_view point) {
    // The number stands first with no tab before it, and each of the eleven fields after it brings
    // its own leading tab, so the line has the twelve columns of operativeCaptionLine.
    std::string line = std::to_string(f.number);
    for (const std::string& field :
         {format0_00(f.wind, point), format0_00(f.loadMass1, point), format0_00(f.tareMass1, point),
          format0_00(f.loadMass2, point), format0_00(f.load1, point), format0_00(f.load2, point),
          BitText(f.inputs), BitText(f.relays), std::to_string(f.fault), std::to_string(f.mark),
          f.date() + " " + f.time()}) {
        line += '\t';
        line += field;
    }
    return line;
}

std::vector<std::string> operativeLines(std::span<const FrameRecord> frames, FrameRange range,
                                        std::string_view point) {
    std::vector<std::string> lines;
    // Worked in long long so that an empty span gives last = -1 rather than a wrapped size, and
    // the loop then never runs. Range {-3, 200} over 100 frames reads positions 0 to 99.
    const long long first = std::max(range.first, 0);
    const long long last =
        std::min<long long>(range.last, static_cast<long long>(frames.size()) - 1);
    for (long long n = first; n <= last; ++n) {
        lines.push_back(operativeLine(frames[static_cast<std::size_t>(n)], point));
    }
    return lines;
}

std::string operativeTitle(std::string_view craneNumber, std::string_view recorderNumber) {
    return "Оперативная информация о работе мостового крана №" + std::string(craneNumber) +
           ", записанная в РП ВАЛТА-9 №" + std::string(recorderNumber);
}

std::vector<OverloadRow> overloadRows(const OverloadLog& log, std::string_view point) {
    std::vector<OverloadRow> rows;
    for (const OverloadRecord& r : log) {
        if (r.empty()) {
            continue;
        }
        // The number is the count of rows already made, so the numbers run 0, 1, 2 without gaps
        // even when empty records lie between.
        rows.push_back({std::to_string(rows.size()), r.date, r.time, std::to_string(r.moment1),
                        std::to_string(r.moment2), format0_00(r.load1, point),
                        format0_00(r.load2, point)});
    }
    return rows;
}

std::string overloadTableTitle(std::string_view craneNumber, std::string_view recorderNumber) {
    return "Таблица перегрузок мостового крана №" + std::string(craneNumber) +
           " по данным РП ВАЛТА-9 №" + std::string(recorderNumber);
}

} // namespace valta9
