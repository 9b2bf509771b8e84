#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace valta9::archive {

// Readings sent at a time, each batch in one transaction of the archive that takes them.
inline constexpr std::size_t kCopyBatch = 64;

// How a push or a pull went: readings sent, found there already, refused; when the other
// archive went out of reach, why, and how many were left unsent.
struct CopySummary {
    int total = 0;
    int sent = 0;
    int already = 0;
    std::vector<AddOutcome> refused;
    std::optional<Problem> stopped;
    int notSent = 0;
};

using CopyProgress = std::function<void(const CopySummary& soFar)>;

// Sends every reading of the local archive that `target` lacks, with its provenance, and notes
// in the local archive what the target has, so that a push again sends nothing and asks about
// nothing already sent. Interrupted anywhere, both archives stay whole and the next push goes on.
[[nodiscard]] Result<CopySummary> pushReadings(Archive& local, Archive& target,
                                               const CopyProgress& progress = {});

// Takes into the local archive every reading of `source` (of one crane number, when given) that
// it lacks, with its provenance.
[[nodiscard]] Result<CopySummary> pullReadings(Archive& source, Archive& local,
                                               const std::optional<std::string>& craneNumber,
                                               const CopyProgress& progress = {});

} // namespace valta9::archive
