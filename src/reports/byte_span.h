#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

namespace valta9 {

// The bytes of a document or picture made in memory, as the file writer takes them.
[[nodiscard]] inline std::span<const std::uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

} // namespace valta9
