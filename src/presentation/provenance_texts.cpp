/*
 * Rewrites an ISO 8601 moment day first; a text the pattern does not match as a whole is returned
 * unchanged.
 */
#include "presentation/provenance_texts.h"

#include <regex>

namespace valta9 {

std::string addedAtText(std::string_view iso) {
    // Fractional seconds are matched but not captured, so they drop out of the shown text.
    static const std::regex moment(
        R"((\d{4})-(\d\d)-(\d\d)T(\d\d:\d\d:\d\d)(?:\.\d+)?(Z|[+-]\d\d:?\d\d)?)");
    const std::string text(iso);
    std::smatch m;
    if (!std::regex_match(text, m, moment)) {
        return text;
    }
    std::string shown = m[3].str() + "." + m[2].str() + "." + m[1].str() + " " + m[4].str();
    if (m[5].matched) {
        // Only "Z" is rewritten; any other offset is kept as written, so "+0300" stays "+0300".
        shown += " " + (m[5].str() == "Z" ? std::string("+00:00") : m[5].str());
    }
    return shown;
}

} // namespace valta9
