#pragma once

#include <string>
#include <vector>

namespace valta9::transfer {

// The ports the device is looked for on under Windows: \\.\COM0 to \\.\COM14, in that order.
[[nodiscard]] std::vector<std::string> windowsPortNames();

// Name order with numbers taken by value, so that ttyS2 comes before ttyS10.
void sortPortNames(std::vector<std::string>& names);

} // namespace valta9::transfer
