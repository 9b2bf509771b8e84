#pragma once

#include <string>
#include <string_view>

namespace valta9 {

// The Russian name of a counter of a reading comparison, by its key: "motor_minutes" is
// "Счетчик моточасов, мин", "working_cycles[3]" is "Циклы лебедки №1, 30% < M < 40%". An unknown
// key is given back as it is.
[[nodiscard]] std::string counterCaption(std::string_view key);

} // namespace valta9
