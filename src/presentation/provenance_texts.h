#pragma once

#include <string>
#include <string_view>

namespace valta9 {

// The moment a reading was first stored, ISO 8601 with its offset as the archive keeps it, as
// the window and the exported tables show it: "2026-12-13T07:22:11+03:00" is "13.12.2026
// 07:22:11 +03:00", the day first so that it reads and sorts as the other dates do. A text of
// another form is shown as it is.
[[nodiscard]] std::string addedAtText(std::string_view iso);

} // namespace valta9
