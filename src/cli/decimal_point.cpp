#include "cli/decimal_point.h"

#include <QLocale>
#include <QString>
#include <cstdlib>

#include "text/utf8.h"

namespace valta9 {

LocaleEnvironment LocaleEnvironment::fromProcess() {
    const auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {get("LC_ALL"), get("LC_NUMERIC"), get("LANG")};
}

std::string decimalPointFor(const LocaleEnvironment& env) {
    const std::string& name =
        !env.lcAll.empty() ? env.lcAll : (!env.lcNumeric.empty() ? env.lcNumeric : env.lang);
    if (name.empty()) {
        // As on Windows, where the user's format comes from the system, not the environment.
        return QLocale::system().decimalPoint().toStdString();
    }
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) {
        return ".";
    }
    // "ru_RU.UTF-8" and "sr_RS@latin" name their language and country before the dot or the at.
    const std::string language = name.substr(0, name.find_first_of(".@"));
    return QLocale(QString::fromStdString(language)).decimalPoint().toStdString();
}

std::optional<std::string> decimalPointRefusal(std::string_view text) {
    if (codePointCount(text) == std::size_t{1}) {
        return std::nullopt;
    }
    return "--decimal-point: десятичный разделитель должен быть одним знаком, а задано «" +
           escapeControls(text) + "»";
}

} // namespace valta9
