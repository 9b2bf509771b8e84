#pragma once

#include <string>
#include <vector>

#include "model/loaded_image.h"

namespace valta9 {

// The "Проверка" view of an opened dump: every failed block the open reported, in order, and
// what the tables and sentences leave out for a bad checksum (broken frames and overload
// records, hidden lifted-mass totals), so that nobody has to remember a chain of message boxes.
[[nodiscard]] std::vector<std::string> integrityLines(const LoadedImage& image,
                                                      const OpenReport& report);
// The same, a line each.
[[nodiscard]] std::string integrityText(const LoadedImage& image, const OpenReport& report);

} // namespace valta9
