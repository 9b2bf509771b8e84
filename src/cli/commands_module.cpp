// The commands module: the whole tool with Qt, for every command the program does not run
// itself.
#include <QtGlobal>
#include <cstdlib>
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
    // Qt's own warnings ("QSqlQuery::exec: database not open") are not for the user's terminal:
    // every failure reaches it once, in Russian, from the command itself.
    if (std::getenv("VALTA9_DEBUG") == nullptr) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
    return valta9::runCli(args, out, err, locale);
}

static_assert(std::is_same_v<decltype(&valta9_module_version), valta9::ModuleVersionEntry>);
static_assert(std::is_same_v<decltype(&valta9_run_cli), valta9::RunCliEntry>);
