// The commands module: the whole tool with Qt, for every command the program does not run
// itself.
#include <QtGlobal>
#include <type_traits>

#include "cli/run_cli.h"
#include "cli/tool_module.h"
#include "version.h"

extern "C" Q_DECL_EXPORT const char* valta9_module_version() {
    return valta9::kVersion;
}

extern "C" Q_DECL_EXPORT int valta9_run_cli(const std::vector<std::string>& args, std::ostream& out,
                                            std::ostream& err,
                                            const valta9::LocaleEnvironment& locale) {
    return valta9::runCli(args, out, err, locale);
}

static_assert(std::is_same_v<decltype(&valta9_module_version), valta9::ModuleVersionEntry>);
static_assert(std::is_same_v<decltype(&valta9_run_cli), valta9::RunCliEntry>);
