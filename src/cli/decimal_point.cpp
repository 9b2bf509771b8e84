/*
 * Finds the decimal separator from locale environment variables without Qt. The locale name is the
 * first non-empty value of LC_ALL, LC_NUMERIC and LANG. C-style names give ".", and other names
 * are looked up by their language part in a table generated at build time. It also checks a
 * separator given on the command line.
 */
#include "cli/decimal_point.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "text/utf8.h"

namespace valta9 {

namespace {

// kDecimalPoints: {language, separator} sorted by language, written at build time.
#include "decimal_point_table.inc"

} // namespace

LocaleEnvironment LocaleEnvironment::fromProcess() {
    const auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    // Brace order matches the fields lcAll, lcNumeric, lang. An unset variable becomes empty,
    // which numericName skips.
    return {get("LC_ALL"), get("LC_NUMERIC"), get("LANG")};
}

const std::string& LocaleEnvironment::numericName() const {
    return !lcAll.empty() ? lcAll : (!lcNumeric.empty() ? lcNumeric : lang);
}

bool isCLocaleName(const std::string& name) {
    // rfind at position 0 is a prefix test: "C.UTF-8" matches, but a name like "ca_ES" does not.
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

std::string localeLanguage(const std::string& name) {
    // "ru_RU.UTF-8" and "sr_RS@latin" name their language and country before the dot or the at.
    return name.substr(0, name.find_first_of(".@"));
}

std::optional<std::string> knownDecimalPoint(const LocaleEnvironment& env) {
    const std::string& name = env.numericName();
    if (name.empty()) {
        return std::nullopt;
    }
    if (isCLocaleName(name)) {
        return ".";
    }
    const std::string language = localeLanguage(name);
    const auto* end = std::end(kDecimalPoints);
    // The binary search relies on kDecimalPoints being sorted by language, which the table maker
    // ensures by writing its rows from a std::map. The name must match a row exactly, either a
    // language or a language_COUNTRY.
    const auto* found = std::lower_bound(
        std::begin(kDecimalPoints), end, language,
        [](const auto& entry, const std::string& key) { return entry.first < key; });
    if (found == end || found->first != language) {
        return std::nullopt;
    }
    return std::string(found->second);
}

Result<void> checkDecimalPoint(std::string_view text) {
    // Counts code points rather than bytes, so a multi-byte separator such as a non-breaking space
    // counts as one. An empty text counts zero and is refused.
    if (codePointCount(text) == std::size_t{1}) {
        return {};
    }
    return makeProblem(ProblemKind::BadInput, "--decimal-point",
                       "десятичный разделитель должен быть одним знаком, а задано «" +
                           escapeControls(text) + "»");
}

} // namespace valta9
