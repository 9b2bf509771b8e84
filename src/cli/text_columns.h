#pragma once

#include <string>
#include <string_view>

namespace valta9 {

// The text followed by blanks up to `width` characters (not bytes, as Russian letters take two).
[[nodiscard]] std::string padded(std::string_view text, std::size_t width);

} // namespace valta9
