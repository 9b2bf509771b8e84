#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "result/problem.h"
#include "transfer/transfer_observer.h"

namespace valta9::transfer {

// The device's total covers the bytes before 0x407FF; the byte at 0x407FF is left out.
inline constexpr std::size_t kTotalCoveredBytes = 0x407FF;

struct TotalCheck {
    bool matches = false;
    std::uint32_t computed = 0;
    std::uint32_t stored = 0;
    // Nothing when the total was taken from the temporary file; otherwise why that file could
    // not be written or read back, the total then taken from the image in memory.
    std::optional<Problem> tempFileProblem;
};

// Writes the image to `tempFile`, reads it back and holds the total of its first
// kTotalCoveredBytes bytes against the stored one. A match turns the status bar green; a
// mismatch is left to the caller to announce. The file stays in place afterwards.
[[nodiscard]] TotalCheck checkImageTotal(std::span<const std::uint8_t> image,
                                         const std::filesystem::path& tempFile,
                                         TransferObserver& observer);

} // namespace valta9::transfer
