#pragma once

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace valta9::test {

// A name in the system's temporary folder that no other test process takes at the same time:
// CTest runs each case in a process of its own, several at once. A "/" in the tag (as in a
// parameterised case's name) would make a folder inside a folder that nobody removes.
[[nodiscard]] inline std::filesystem::path uniqueTempPath(std::string_view tag) {
    std::string name(tag);
    std::replace(name.begin(), name.end(), '/', '-');
    std::random_device random;
    return std::filesystem::temp_directory_path() /
           (name + "-" + std::to_string(random()) + "-" + std::to_string(random()));
}

} // namespace valta9::test
