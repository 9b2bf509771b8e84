/*
 * Decides whether an image was written by the recorder by looking for structure that noise seldom
 * forms. Small helpers read BCD bytes, check BCD dates and times, and test a block's checksum.
 * hasRecorderEvidence tries four kinds of evidence in turn and returns at the first one found.
 */
#include "image/recorder_evidence.h"

#include "image/checksum.h"
#include "image/layout.h"
#include "image/service_checks.h"

namespace valta9 {

namespace {

// The value of a BCD byte, or -1 when a nibble is not a decimal digit.
int bcd(std::uint8_t b) {
    // For 0x59 the nibbles are 5 and 9, giving 59; for 0x5A the low nibble is 10, giving -1.
    const int high = b >> 4;
    const int low = b & 0x0F;
    return high > 9 || low > 9 ? -1 : high * 10 + low;
}

// A BCD day, month and year, stored in that order; the year need only be valid BCD, 0 to 99.
bool realDay(const ByteReader& image, std::size_t at) {
    const int day = bcd(image.u8(at));
    const int month = bcd(image.u8(at + 1));
    const int year = bcd(image.u8(at + 2));
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0;
}

// Hours, minutes and seconds, stored seconds first.
bool realTime(const ByteReader& image, std::size_t at) {
    const int seconds = bcd(image.u8(at));
    const int minutes = bcd(image.u8(at + 1));
    const int hours = bcd(image.u8(at + 2));
    return seconds >= 0 && seconds < 60 && minutes >= 0 && minutes < 60 && hours >= 0 && hours < 24;
}

// The block's bytes and the one byte after them go to VerifyBlock together; the holds check comes
// first, so bytes is only asked for a range the image holds.
bool sound(const ByteReader& image, std::size_t offset, std::size_t length) {
    return image.holds(offset, length + 1) && VerifyBlock(image.bytes(offset, length + 1));
}

} // namespace

bool hasRecorderEvidence(const ByteReader& image) {
    // Blocks 0 to 4 of Bank-0 have their copies at 5 to 9, the running times and the motor
    // hours at 10, 11 and 12, 13.
    constexpr std::size_t kPairs[][2] = {{0, 5}, {1, 6},   {2, 7},  {3, 8},
                                         {4, 9}, {10, 12}, {11, 13}};
    for (const auto& [first, second] : kPairs) {
        const ServiceBlock& a = kServiceBlocks[first];
        const ServiceBlock& b = kServiceBlocks[second];
        if (sound(image, a.offset, a.length) && sound(image, b.offset, b.length)) {
            return true;
        }
    }
    for (const std::size_t bankAt : {layout::kBank0, layout::kBank1}) {
        // The identification of each bank is service block 0 for Bank-0 and block 5 for Bank-1.
        const ServiceBlock& identification = kServiceBlocks[bankAt == layout::kBank0 ? 0 : 5];
        if (!sound(image, identification.offset, identification.length)) {
            continue;
        }
        bool digits = true;
        for (std::size_t i = 0; i < 4; ++i) {
            digits = digits && bcd(image.u8(bankAt + layout::bank::kCraneNumber + i)) >= 0;
        }
        if (digits) {
            return true;
        }
    }
    for (std::size_t k = 0; k < layout::kOverloadRecords; ++k) {
        const std::size_t at = layout::kOverloadLog + layout::kOverloadRecordSize * k;
        // A record with both moment bytes zero is taken as empty and skipped, whatever its
        // checksum.
        const bool moment = image.u8(at) != 0 || image.u8(at + 1) != 0;
        if (moment && sound(image, at, 16) && realDay(image, at + 10) && realTime(image, at + 13)) {
            return true;
        }
    }
    for (std::size_t slot = 0; slot < layout::kFrames; ++slot) {
        // Each frame is checked over its first kFrameSize - 1 bytes, with its date at the start
        // and its time three bytes on.
        const std::size_t at = layout::kFrameRing + layout::kFrameSize * slot;
        if (sound(image, at, layout::kFrameSize - 2) && realDay(image, at) &&
            realTime(image, at + 3)) {
            return true;
        }
    }
    return false;
}

} // namespace valta9
