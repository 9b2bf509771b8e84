#pragma once

#include <QCoreApplication>
#include <clocale>
#include <memory>

namespace valta9 {

// The application object of a command that needs Qt (drawing reports, talking to a port); the
// other commands run without one. Nothing is made when one exists already, as in the tests.
template <typename Application> [[nodiscard]] std::unique_ptr<Application> startQtApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    // Qt keeps argc and argv for the application's lifetime.
    static int argc = 1;
    static char name[] = "valta9-cli";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<Application>(argc, argv);
    // Qt has just set the C library's locale from the environment; files want numbers with a
    // point, and the separator of the texts comes from Qt's locale data, not from LC_NUMERIC.
    std::setlocale(LC_NUMERIC, "C");
    return application;
}

} // namespace valta9
