#pragma once

#include <string>

namespace valta9::transfer {

// Why a file operation failed, in words for the user, from the system's error number.
[[nodiscard]] std::string fileErrorReason(int error);

} // namespace valta9::transfer
