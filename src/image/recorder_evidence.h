#pragma once

#include "image/bytes.h"

namespace valta9 {

// Whether the bytes carry marks only the recorder leaves: a service block sound in both banks,
// a sound identification whose crane number is all decimal digits, or a frame or an overload
// record that is sound and dated with a real day and time. Random bytes pass one block's
// checksum once in 256, so a lone sound block proves nothing: 300 kB of noise hold several.
[[nodiscard]] bool hasRecorderEvidence(const ByteReader& image);

} // namespace valta9
