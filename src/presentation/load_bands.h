#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "image/layout.h"

namespace valta9 {

// The fifteen load bands as the window names them; the last caption ends in a blank.
inline constexpr std::array<const char*, layout::kLoadBands> kLoadBandCaptions{
    "M < 10%",         "10% < M < 20%",   "20% < M < 30%",   "30% < M < 40%",   "40% < M < 50%",
    "50% < M < 60%",   "60% < M < 70%",   "70% < M < 80%",   "80% < M < 90%",   "90% < M < 100%",
    "100% < M < 110%", "110% < M < 120%", "120% < M < 130%", "130% < M < 140%", "140% < M "};

// The colour of a band's bar as 0xRRGGBB: green up to 90 %, yellow below the rated load, red
// above it.
[[nodiscard]] constexpr std::uint32_t loadBandColour(std::size_t band) {
    if (band < 9) {
        return 0x008000;
    }
    return band == 9 ? 0xFFFF00 : 0xFF0000;
}

} // namespace valta9
