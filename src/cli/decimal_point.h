#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace valta9 {

struct LocaleEnvironment {
    std::string lcAll;
    std::string lcNumeric;
    std::string lang;

    [[nodiscard]] static LocaleEnvironment fromProcess();
};

// The decimal separator of the user's numeric locale (LC_ALL, then LC_NUMERIC, then LANG), as
// Qt's locale data give it, whether or not the locale is installed on the machine; with none of
// the three set, the system's own format.
[[nodiscard]] std::string decimalPointFor(const LocaleEnvironment& env);

// Why a separator given on the command line cannot be taken: it must be exactly one character.
[[nodiscard]] std::optional<std::string> decimalPointRefusal(std::string_view text);

} // namespace valta9
