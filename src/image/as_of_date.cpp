#include "image/as_of_date.h"

namespace valta9 {

std::optional<Date> asOfDate(const FrameRing& frames) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (!it->checksumOk) {
            continue;
        }
        if (const auto date = parseRecorderDate(it->date)) {
            return date;
        }
    }
    return std::nullopt;
}

} // namespace valta9
