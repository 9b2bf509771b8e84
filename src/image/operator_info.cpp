/*
 * Reads and writes the operator tail: four 50-byte Windows-1251 slots after the image, holding
 * name, certificate, organisation and date. Decoding cuts each slot at its first zero byte.
 * Encoding goes through storedOperatorText, which also reports whether a text was cut and how many
 * characters became "?".
 */
#include "image/operator_info.h"

#include <algorithm>

#include "image/cp1251.h"
#include "image/layout.h"

namespace valta9 {

OperatorInfo DecodeOperatorTail(const ByteReader& file) {
    OperatorInfo info;
    std::array<std::string*, 4> out{&info.name, &info.certificate, &info.organisation, &info.date};
    for (std::size_t slot = 0; slot < out.size(); ++slot) {
        const auto bytes =
            file.bytes(layout::kTailOffset + slot * layout::kTailSlotSize, layout::kTailSlotSize);
        // A slot with no zero byte yields all 50 bytes as text.
        const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
        *out[slot] = cp1251ToUtf8(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
    }
    return info;
}

StoredOperatorText storedOperatorText(std::string_view text) {
    StoredOperatorText stored;
    stored.bytes = utf8ToCp1251(text);
    stored.replaced = cp1251Unencodable(text);
    // Measured after encoding, one byte per character: 51 Cyrillic letters give 51 bytes, so the
    // text is cut to 50.
    stored.cut = stored.bytes.size() > layout::kTailSlotSize;
    stored.bytes.resize(std::min(stored.bytes.size(), layout::kTailSlotSize));
    // The text is the kept bytes decoded again, so it shows "?" and the cut exactly as the dump
    // will hold them.
    stored.text = cp1251ToUtf8(stored.bytes);
    return stored;
}

std::vector<std::uint8_t> EncodeOperatorTail(const OperatorInfo& info) {
    std::vector<std::uint8_t> tail;
    const auto texts = info.texts();
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
        const std::vector<std::uint8_t> text = storedOperatorText(*texts[slot]).bytes;
        // Padding with zeros up to the slot's start ends the previous slot. For names of 4, 0 and
        // 0 bytes and a date of 8, the tail is 158 bytes, since the last slot is not padded.
        tail.resize(slot * layout::kTailSlotSize);
        tail.insert(tail.end(), text.begin(), text.end());
    }
    return tail;
}

} // namespace valta9
