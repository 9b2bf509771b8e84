#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/calendar.h"
#include "model/loaded_image.h"

namespace valta9 {

// The "Проверка" view of an opened dump: every failed block the open reported, in order, and
// what the tables and sentences leave out for a bad checksum (broken frames and overload
// records, hidden lifted-mass totals), so that nobody has to remember a chain of message boxes;
// and the frames dated after `today`, which the reading's date passes over.
[[nodiscard]] std::vector<std::string> integrityLines(const LoadedImage& image,
                                                      const OpenReport& report, Date today);
// The same, a line each.
[[nodiscard]] std::string integrityText(const LoadedImage& image, const OpenReport& report,
                                        Date today);

// "У 3 кадров дата в будущем (позже 13.12.2026, ...): ...", or nothing when no sound frame is
// dated after `today`.
[[nodiscard]] std::optional<std::string> futureFramesLine(const LoadedImage& image, Date today);

} // namespace valta9
