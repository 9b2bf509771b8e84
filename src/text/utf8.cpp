/*
 * Decodes, checks and re-encodes UTF-8 text. nextCodePoint is the one decoder. validUtf8,
 * escapeControls and codePointCount each walk the text with it and copy a good sequence's own
 * bytes unchanged, while the first two put U+FFFD in place of each sequence it rejects. appendUtf8
 * encodes one code point. capitalised works on the raw first bytes alone, covering ASCII and the
 * two-byte Cyrillic letters.
 */
#include "text/utf8.h"

namespace valta9 {

namespace {

// The replacement character lies below 0x10000, so appendUtf8 writes it as three bytes.
constexpr char32_t kReplacement = 0xFFFD;

// Tab and newline fall below 0x20 as well, so escapeControls writes them as \x09 and \x0A.
bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

} // namespace

std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos) {
    // Needs pos < text.size(); the lead byte is consumed whatever follows it.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the length: 110xxxxx takes one continuation byte, 1110xxxx
    // two and 11110xxx three, and its low bits start the value. A stray continuation byte or
    // F8..FF gives nothing, with pos one past it.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        // A missing or non-continuation byte ends the sequence without being consumed, so the next
        // call reads it again as a lead.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    // These are the smallest values each length may carry, so anything below is overlong: C0 80
    // decodes to 0, which is under 0x80, and is rejected. Values past 0x10FFFF and the surrogate
    // range are refused too.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Two bytes hold eleven bits: 0xE9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string validUtf8(std::string_view text) {
    std::string out;
    // The output outgrows the input only where a single rejected byte becomes three.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (nextCodePoint(text, pos)) {
            // The input's own bytes are copied, so valid text comes back byte for byte.
            out.append(text.substr(start, pos - start));
        } else {
            // One replacement stands for each rejected sequence: E2 82 followed by 'A' gives
            // U+FFFD then 'A'.
            appendUtf8(out, kReplacement);
        }
    }
    return out;
}

std::string escapeControls(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::optional<char32_t> cp = nextCodePoint(text, pos);
        if (!cp) {
            appendUtf8(out, kReplacement);
        } else if (isControl(*cp)) {
            out += "\\x";
            // A control is at most 0x9F, so two hex digits suffice. The C1 character written in
            // the text as C2 85 comes out as \x85.
            out.push_back(kDigits[(*cp >> 4) & 0xF]);
            out.push_back(kDigits[*cp & 0xF]);
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::optional<std::size_t> codePointCount(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Stops at the first malformed sequence; an empty text gives 0.
        if (!nextCodePoint(text, pos)) {
            return std::nullopt;
        }
        ++count;
    }
    return count;
}

std::string capitalised(std::string text) {
    if (text.empty()) {
        return text;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 'a' && first <= 'z') {
        // ASCII lower case moves up by 32, and the length never changes.
        text[0] = static_cast<char>(first - 'a' + 'A');
        return text;
    }
    // A single non-ASCII byte has nothing to map.
    if (text.size() < 2) {
        return text;
    }
    // Cyrillic а..п (D0 B0..BF) to А..П (D0 90..9F), р..я (D1 80..8F) to Р..Я (D0 A0..AF),
    // ё (D1 91) to Ё (D0 81).
    const auto second = static_cast<unsigned char>(text[1]);
    if (first == 0xD0 && second >= 0xB0 && second <= 0xBF) {
        text[1] = static_cast<char>(second - 0x20);
    } else if (first == 0xD1 && second >= 0x80 && second <= 0x8F) {
        // "у" is D1 83 and becomes D0 A3, "У", so both bytes change.
        text[0] = static_cast<char>(0xD0);
        text[1] = static_cast<char>(second + 0x20);
    } else if (first == 0xD1 && second == 0x91) {
        text[0] = static_cast<char>(0xD0);
        text[1] = static_cast<char>(0x81);
    }
    return text;
}

} // namespace valta9
