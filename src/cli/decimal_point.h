#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "result/result.h"

namespace valta9 {

struct LocaleEnvironment {
    std::string lcAll;
    std::string lcNumeric;
    std::string lang;

    [[nodiscard]] static LocaleEnvironment fromProcess();
    // The name of the numeric locale: LC_ALL, then LC_NUMERIC, then LANG; empty with none set.
    [[nodiscard]] const std::string& numericName() const;
};

// The decimal separator of the user's numeric locale, as Qt's locale data give it, whether or
// not the locale is installed on the machine; with none of the three variables set, the
// system's own format.
[[nodiscard]] std::string decimalPointFor(const LocaleEnvironment& env);

// What decimalPointFor gives, where that is known without Qt: for the C locale, and for the
// locales Qt knew when the tool was built, from a table Qt's data gave then. Nothing for any
// other name or none, so that Qt is asked.
[[nodiscard]] std::optional<std::string> knownDecimalPoint(const LocaleEnvironment& env);

// "C", "POSIX" and "C.UTF-8": a separator of ".".
[[nodiscard]] bool isCLocaleName(const std::string& name);
// The language and country of a locale name, without its encoding or variant: "ru_RU".
[[nodiscard]] std::string localeLanguage(const std::string& name);

// Whether a separator given on the command line can be taken: it must be exactly one character.
// The refusal names the option and says why.
[[nodiscard]] Result<void> checkDecimalPoint(std::string_view text);

} // namespace valta9
