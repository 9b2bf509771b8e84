/*
 * Warns the operator before a text is stored in a form other than the one typed.
 * storedOperatorText reports whether the text was cut and how many characters were replaced, and
 * the note joins both reasons. It quotes the stored text with control characters escaped.
 */
#include "presentation/operator_texts.h"

#include "image/operator_info.h"
#include "presentation/russian_count.h"
#include "text/utf8.h"

namespace valta9 {

namespace {

// "1 знак", "2 знака", "5 знаков".
std::string characters(std::size_t n) {
    return std::to_string(n) + " " + byCount(n, "знак", "знака", "знаков");
}

} // namespace

std::optional<std::string> operatorTextNote(std::string_view text) {
    const StoredOperatorText stored = storedOperatorText(text);
    if (!stored.cut && stored.replaced == 0) {
        return std::nullopt;
    }
    std::string why;
    if (stored.cut) {
        why = "длиннее 50 знаков, конец отброшен";
    }
    if (stored.replaced > 0) {
        // The "; " separator is added only when a reason about cutting comes first.
        why += why.empty() ? "" : "; ";
        why += characters(stored.replaced) + " нет в кодировке Windows-1251, они заменены на «?»";
    }
    return "Будет сохранено «" + escapeControls(stored.text) + "»: " + why + ".";
}

} // namespace valta9
