#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/stamp.h"
#include "model/loaded_image.h"
#include "readings/archive_records.h"

namespace valta9::archive {

// A dump made ready to be stored: hashed, packed and decoded. Preparing needs no database, so
// that many dumps are prepared at once on other threads while one connection stores them.
struct PreparedReading {
    std::optional<Problem> refusal; // why the file cannot be archived; then only the name is set
    // The row as it will be stored, its id not yet known.
    StoredReading record;
    std::size_t size = 0; // the whole file
    std::vector<std::uint8_t> packed;
    // The sound records that are not empty, in ring order: a record whose checksum failed holds
    // nothing to go by, and stays readable in the dump itself.
    std::vector<OverloadRecord> overloads;

    [[nodiscard]] const std::string& fileName() const { return record.provenance.fileName; }
};

// The largest file taken as a dump; a dump is 270537 bytes, and the archive keeps every byte.
inline constexpr std::size_t kLargestDumpFile = 4 * 1024 * 1024;

// Prepares the file's bytes stored with `provenance`: the reading's date is judged on the day of
// provenance.addedAt, so that a frame dated after it never dates the reading.
[[nodiscard]] PreparedReading prepareReading(std::span<const std::uint8_t> file,
                                             Provenance provenance);
[[nodiscard]] PreparedReading prepareReadingFile(const std::filesystem::path& path,
                                                 const Stamp& stamp);

// The values a stored reading's dump gives by today's rules: what `archive check` holds the
// stored row against; with `overloads`, its sound overload records too.
[[nodiscard]] StoredReading derivedReading(std::span<const std::uint8_t> file,
                                           const StoredReading& stored,
                                           std::vector<OverloadRecord>* overloads = nullptr);

} // namespace valta9::archive
