/*
 * Pads text with blanks to a character width; text codePointCount rejects is measured in bytes
 * instead.
 */
#include "cli/text_columns.h"

#include "text/utf8.h"

namespace valta9 {

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    const std::size_t length = codePointCount(text).value_or(text.size());
    if (length < width) {
        out.append(width - length, ' ');
    }
    return out;
}

} // namespace valta9
