#pragma once

#include <string>
#include <vector>

namespace valta9 {

// The ports a transfer tries when none is named: \\.\COM0 to \\.\COM14 under Windows;
// elsewhere the serial ports the system lists, USB adapters included, as it names them
// (/dev/ttyUSB0), in name order.
[[nodiscard]] std::vector<std::string> systemPortNames();

} // namespace valta9
