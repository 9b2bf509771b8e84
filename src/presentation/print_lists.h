#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/frame_ring.h"
#include "image/overload_log.h"

namespace valta9 {

// The frames the operative-information sheet lists: positions in the ring, oldest first,
// `first` to `last` inclusive.
struct FrameRange {
    int first = 0;
    int last = 0;

    friend bool operator==(const FrameRange&, const FrameRange&) = default;
};

inline constexpr const char* kWrongRangeMessage = "Неправильный диапазон!";

// Why the frame-range dialog refuses a range, or nothing when it takes it: the first frame must
// come before the last, and both must be in the ring of `frames` frames.
[[nodiscard]] std::optional<std::string> frameRangeRefusal(FrameRange range, int frames);

// The twelve column captions of the sheet, as one line with a tab between captions.
[[nodiscard]] std::string operativeCaptionLine();

// One line of the sheet for a frame: the twelve fields, tab-separated, with "#0.00" values.
[[nodiscard]] std::string operativeLine(const FrameRecord& frame, std::string_view point);

// The lines for the frames of `range`; positions outside the ring are never read.
[[nodiscard]] std::vector<std::string> operativeLines(std::span<const FrameRecord> frames,
                                                      FrameRange range, std::string_view point);

[[nodiscard]] std::string operativeTitle(std::string_view craneNumber,
                                         std::string_view recorderNumber);

// One row of the overload table: the running number and the record's six values.
struct OverloadRow {
    std::string number;
    std::string date;
    std::string time;
    std::string moment1;
    std::string moment2;
    std::string load1;
    std::string load2;
};

inline constexpr const char* kNoOverloadsText = "Перегрузок не было!";

// A row for every record in which either winch was overloaded, in log order, numbered from 0;
// empty records take no number. No rows at all means there were no overloads.
[[nodiscard]] std::vector<OverloadRow> overloadRows(const OverloadLog& log, std::string_view point);

[[nodiscard]] std::string overloadTableTitle(std::string_view craneNumber,
                                             std::string_view recorderNumber);

} // namespace valta9
