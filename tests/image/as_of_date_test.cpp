#include <gtest/gtest.h>

#include "dump_builder.h"
#include "image/as_of_date.h"

namespace valta9 {
namespace {

using test::DumpBuilder;
using test::frameAt;

// A sealed frame in `slot` dated with the BCD bytes day, month, year.
void datedFrame(DumpBuilder& dump, std::size_t slot, std::uint8_t day, std::uint8_t month,
                std::uint8_t year) {
    dump.bytes(frameAt(slot), {day, month, year}).seal(frameAt(slot), 30);
}

// Both ways to the date, from the decoded ring and straight from the bytes, must agree.
TEST(AsOfDate, NewestSoundFrameInRingOrder) {
    const struct {
        const char* name;
        void (*build)(DumpBuilder&);
        const char* expected; // ISO date, or null for none
    } cases[] = {
        {"newest_frame_is_the_one_behind_the_mark",
         [](DumpBuilder& d) {
             datedFrame(d, 10, 0x05, 0x03, 0x26);
             datedFrame(d, 11, 0x01, 0x01, 0x25); // the oldest, although stored after
             d.bytes(frameAt(10) + 31, {175});
         },
         "2026-03-05"},
        {"newest_frame_with_a_bad_checksum_is_passed_over",
         [](DumpBuilder& d) {
             datedFrame(d, 2046, 0x04, 0x03, 0x26);
             datedFrame(d, 2047, 0x05, 0x03, 0x26);
             d.bytes(frameAt(2047) + 29, {0x77}); // changed behind its checksum
             d.bytes(frameAt(2047) + 31, {175});
         },
         "2026-03-04"},
        {"newest_frame_with_no_real_day_is_passed_over",
         [](DumpBuilder& d) {
             datedFrame(d, 2046, 0x04, 0x03, 0x26);
             datedFrame(d, 2047, 0x31, 0x04, 0x26);
             d.bytes(frameAt(2047) + 31, {175});
         },
         "2026-03-04"},
        {"erased_ring_has_no_date", [](DumpBuilder& d) { d.fill(frameAt(0), 2048 * 32, 0xFF); },
         nullptr},
        {"sealed_frames_of_zero_bytes_have_no_date", [](DumpBuilder& d) { d.sealAll(); }, nullptr},
    };
    for (const auto& c : cases) {
        DumpBuilder dump;
        c.build(dump);
        const auto decoded = asOfDate(dump.open().frames);
        const auto raw = asOfDate(ByteReader(dump.build()));
        for (const auto& date : {decoded, raw}) {
            ASSERT_EQ(date.has_value(), c.expected != nullptr) << c.name;
            if (c.expected) {
                EXPECT_EQ(isoDate(*date), c.expected) << c.name;
            }
        }
    }
}

} // namespace
} // namespace valta9
