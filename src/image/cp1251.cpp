/*
 * Converts between Windows-1251 bytes and UTF-8 text. Bytes below 0x80 map to themselves, 0xC0 to
 * 0xFF map by offset to U+0410 to U+044F, and 0x80 to 0xBF go through kHigh. toCp1251 reverses the
 * same three cases, searching the table linearly. utf8ToCp1251 and cp1251Unencodable treat a
 * malformed sequence and an unencodable character the same way. So the count always equals the
 * replacements the conversion makes.
 */
#include "image/cp1251.h"

#include <array>
#include <optional>

#include "text/utf8.h"

namespace valta9 {

namespace {

// Code points of bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order. Byte 0x98 has
// no character in the code page and maps to the C1 control U+0098, as web browsers map it.
constexpr std::array<char16_t, 64> kHigh{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Every byte has a code point, so decoding never fails: 0xC1 gives U+0411, and 0x98 gives U+0098
// from the table.
char32_t codePoint(std::uint8_t b) {
    if (b < 0x80) {
        return b;
    }
    if (b >= 0xC0) {
        return 0x0410 + (b - 0xC0);
    }
    return kHigh[b - 0x80];
}

// The reverse mapping, for example U+044F to 0xFF; a code point outside all three cases gives
// nothing.
std::optional<std::uint8_t> toCp1251(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<std::uint8_t>(cp);
    }
    if (cp >= 0x0410 && cp <= 0x044F) {
        return static_cast<std::uint8_t>(0xC0 + (cp - 0x0410));
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

std::string cp1251ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Two bytes per input byte fits Cyrillic letters; table characters such as U+20AC take three,
    // and the string simply grows.
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        appendUtf8(out, codePoint(b));
    }
    return out;
}

std::vector<std::uint8_t> utf8ToCp1251(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // nextCodePoint moves pos past each sequence, and a malformed one yields nothing, so it
        // too becomes one "?".
        const std::optional<char32_t> cp = nextCodePoint(text, pos);
        const std::optional<std::uint8_t> byte = cp ? toCp1251(*cp) : std::nullopt;
        out.push_back(byte.value_or(std::uint8_t{'?'}));
    }
    return out;
}

std::size_t cp1251Unencodable(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::optional<char32_t> cp = nextCodePoint(text, pos);
        // Counts with the same test utf8ToCp1251 applies, one per code point or malformed
        // sequence.
        count += cp && toCp1251(*cp) ? 0 : 1;
    }
    return count;
}

} // namespace valta9
