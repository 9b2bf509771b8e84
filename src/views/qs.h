#pragma once

#include <QString>
#include <string_view>

namespace valta9 {

// A UTF-8 text of the core as a QString; every text the core makes is UTF-8.
[[nodiscard]] inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace valta9
