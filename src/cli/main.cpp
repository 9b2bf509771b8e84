#include <iostream>

#include "cli/front_cli.h"
#include "cli/run_cli.h"
#include "cli/tool_module.h"

namespace {

// Every command but the three the program runs itself: in the commands module, loaded only
// for them, with Qt and the libraries of the archive, the serial port and XLSX.
int runWhole(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const valta9::LocaleEnvironment& locale) {
    std::string why;
    const auto whole = reinterpret_cast<valta9::RunCliEntry>(
        valta9::moduleEntry("valta9-commands", valta9::kRunCliEntry, why));
    if (whole == nullptr) {
        err << "valta9-cli: " << why << '\n';
        return valta9::kExitFailure;
    }
    return whole(args, out, err, locale);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return valta9::runFrontCli(args, std::cout, std::cerr, valta9::LocaleEnvironment::fromProcess(),
                               runWhole);
}
