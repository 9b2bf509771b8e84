#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace valta9 {

// The code point of the UTF-8 sequence at text[pos], advancing pos past it; nothing for a
// malformed, overlong or surrogate sequence, pos then past the bytes that belonged to it, so
// that each broken sequence counts once.
[[nodiscard]] std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos);

void appendUtf8(std::string& out, char32_t codePoint);

// The text with every malformed byte replaced by U+FFFD, so that any name the system hands
// over (a file name in Windows-1251 on a UTF-8 system, say) can be shown and written as JSON.
[[nodiscard]] std::string validUtf8(std::string_view text);

// Control characters (C0, DEL and C1) written as \xHH, so that a text read from a dump cannot
// move the cursor or recolour a terminal; malformed bytes become U+FFFD. Backslashes stay as
// they are, for the sake of Windows paths.
[[nodiscard]] std::string escapeControls(std::string_view text);

// The number of code points when the text is valid UTF-8, else nothing.
[[nodiscard]] std::optional<std::size_t> codePointCount(std::string_view text);

// The text with its first letter in capitals, Russian letters included ("у чтений" gives
// "У чтений").
[[nodiscard]] std::string capitalised(std::string text);

} // namespace valta9
