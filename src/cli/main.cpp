#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/run_cli.h"

int main(int argc, char** argv) {
    // Qt's own warnings ("QSqlQuery::exec: database not open") are not for the user's terminal:
    // every failure reaches it once, in Russian, from the command itself.
    if (std::getenv("VALTA9_DEBUG") == nullptr) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    return valta9::runCli(args, std::cout, std::cerr, valta9::LocaleEnvironment::fromProcess());
}
