#pragma once

#include <filesystem>
#include <string>

#include "text/utf8.h"

namespace valta9 {

// A path as UTF-8 text to show or print, whatever the platform's narrow encoding: a name whose
// bytes are not UTF-8 (Windows-1251 copied from another machine) has them replaced by U+FFFD.
// The path itself, not this text, is what opens the file.
[[nodiscard]] inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return validUtf8(std::string(text.begin(), text.end()));
}

} // namespace valta9
