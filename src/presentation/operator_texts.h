#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace valta9 {

// What the operator is told before a text goes into the dump in another form than typed: cut
// at its slot's 50 bytes, or with characters Windows-1251 lacks stored as "?". Nothing when
// the text is stored as it stands. The note quotes what will be stored.
[[nodiscard]] std::optional<std::string> operatorTextNote(std::string_view text);

} // namespace valta9
