#pragma once

#include <filesystem>
#include <string>

namespace valta9 {

// A path as UTF-8 text, whatever the platform's narrow encoding, so that any file name survives
// into the model and the messages.
[[nodiscard]] inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace valta9
