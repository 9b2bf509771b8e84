#pragma once

#include <cstdint>

namespace valta9 {

// The form of a Russian noun that agrees with a count: 1, 21, 101 take `one`; 2–4, 22–24 take
// `few`; 0, 5–20, 25–30, 111–114 take `many`.
[[nodiscard]] inline const char* byCount(std::uint64_t count, const char* one, const char* few,
                                         const char* many) {
    const std::uint64_t tens = count % 100;
    const std::uint64_t units = count % 10;
    if (tens >= 11 && tens <= 14) {
        return many;
    }
    if (units == 1) {
        return one;
    }
    return units >= 2 && units <= 4 ? few : many;
}

} // namespace valta9
