#pragma once

#include <string>

namespace valta9 {

// The tool's parts that need libraries most commands do without live in modules of their own,
// loaded only by the commands that use them: "valta9-commands" holds every command with Qt,
// "valta9-reports" the reports with Qt's widgets. Each names the version it was built as.
inline constexpr const char* kModuleVersionEntry = "valta9_module_version";
using ModuleVersionEntry = const char* (*)();

// The address of `entry` in the module `name` ("valta9-reports" for valta9-reports.so), looked
// for beside the program, then where an installation keeps the tool's modules; loaded for the
// rest of the run. Null, with the reason in `why`, when no module of the tool's own version is
// found or it lacks the entry.
[[nodiscard]] void* moduleEntry(const std::string& name, const char* entry, std::string& why);

} // namespace valta9
