#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/resource_assessment.h"
#include "model/loaded_image.h"

namespace valta9::archive {

// A dump made ready to be stored: hashed, packed and decoded. Preparing needs no database, so
// that many dumps are prepared at once on other threads while one connection stores them.
struct PreparedReading {
    std::string fileName;               // as shown, in valid UTF-8
    std::optional<std::string> refusal; // why the file cannot be archived; nothing else is set
    std::string sha256;
    std::size_t size = 0; // the whole file
    std::vector<std::uint8_t> packed;
    ServiceValues service;
    OperatorInfo operatorInfo;
    std::optional<Date> asOf;
    // Without the archive: the shares, states and groups, which depend on the dump alone.
    ResourceAssessment assessment;
    // The sound records that are not empty, in ring order: a record whose checksum failed holds
    // nothing to go by, and stays readable in the dump itself.
    std::vector<OverloadRecord> overloads;
    int maxOverload = 0;                          // the largest moment of either winch, percent
    std::optional<double> usedPercent;            // the larger share of the two winches
    ResourceState state = ResourceState::Unknown; // the worse state of the two winches
};

// The largest file taken as a dump; a dump is 270537 bytes, and the archive keeps every byte.
inline constexpr std::size_t kLargestDumpFile = 4 * 1024 * 1024;

[[nodiscard]] PreparedReading prepareReading(std::span<const std::uint8_t> file,
                                             std::string fileName);
[[nodiscard]] PreparedReading prepareReadingFile(const std::filesystem::path& path);

} // namespace valta9::archive
