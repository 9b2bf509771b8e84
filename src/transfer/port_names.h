#pragma once

#include <string>
#include <vector>

namespace valta9::transfer {

// The ports the device is looked for on under Windows: \\.\COM0 to \\.\COM14 in that order,
// then the ports the system lists beyond them (COM15 and above, a USB adapter's), in number
// order. `listed` may name a port as "COM17" or "\\.\COM17".
[[nodiscard]] std::vector<std::string> windowsPortNames(std::vector<std::string> listed = {});

// Name order with numbers taken by value, so that ttyS2 comes before ttyS10.
void sortPortNames(std::vector<std::string>& names);

} // namespace valta9::transfer
