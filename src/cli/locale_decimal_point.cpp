#include <QLocale>
#include <QString>

#include "cli/decimal_point.h"

namespace valta9 {

std::string decimalPointFor(const LocaleEnvironment& env) {
    const std::string& name = env.numericName();
    if (name.empty()) {
        // As on Windows, where the user's format comes from the system, not the environment.
        return QLocale::system().decimalPoint().toStdString();
    }
    if (isCLocaleName(name)) {
        return ".";
    }
    return QLocale(QString::fromStdString(localeLanguage(name))).decimalPoint().toStdString();
}

} // namespace valta9
