/*
 * Round-trips generated sample dumps through OpenDumpBytes and checks the loaded image against the
 * facts the generator reports for the same seed. Each test builds a fresh dump from its seed,
 * opens it into a LoadedImage, and keeps the OpenReport. The tests then compare checksums, the
 * frame and overload rings, the merged service banks, the operator tail and the settings. A final
 * test checks that the generator gives the same bytes for the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "model/loaded_image.h"
#include "sample_dump.h"

namespace valta9 {
namespace {

using sample::SampleDump;

// Returns two uppercase hex digits, high nibble first, so the byte 0x15 prints as "15" and 0xA3 as
// "A3".
std::string hex2(std::uint8_t b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    return {kHex[b >> 4], kHex[b & 15]};
}

// Prints the first three bytes in order, so {0x15, 0x06, 0x06, …} gives "15.06.06".
std::string dateOf(const std::array<std::uint8_t, 6>& t) {
    return hex2(t[0]) + "." + hex2(t[1]) + "." + hex2(t[2]);
}
// Prints bytes 5, 4 and 3 in that order, so {…, 0x30, 0x45, 0x12} gives "12:45:30".
std::string timeOf(const std::array<std::uint8_t, 6>& t) {
    return hex2(t[5]) + ":" + hex2(t[4]) + ":" + hex2(t[3]);
}

class SampleRoundTrip : public ::testing::TestWithParam<std::uint32_t> {
protected:
    // An ASSERT failure here ends the test before its body runs, so no test reads a half-opened
    // image.
    void SetUp() override {
        m_dump = sample::generateSampleDump(GetParam());
        auto opened = OpenDumpBytes(m_dump.bytes, m_dump.bytes.size(), "sample.drn", m_image);
        ASSERT_TRUE(opened.ok());
        m_report = std::move(*opened);
    }
    SampleDump m_dump;
    LoadedImage m_image;
    OpenReport m_report;
};

// The stored total is read at 0x40800 in host byte order. It must equal the 32-bit wrapping byte
// sum both up to 0x407FF and up to 0x40800, which holds only when the byte at 0x407FF is zero.
// Exactly three frames and one overload are expected to fail their checksums for every seed.
TEST_P(SampleRoundTrip, ChecksumsAndTotalAreRightWhereTheGeneratorMeantThemToBe) {
    EXPECT_TRUE(m_report.messages.empty());
    const auto& bytes = m_dump.bytes;
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + 0x40800, 4);
    EXPECT_EQ(stored, std::accumulate(bytes.begin(), bytes.begin() + 0x407FF, std::uint32_t{0}));
    EXPECT_EQ(stored, std::accumulate(bytes.begin(), bytes.begin() + 0x40800, std::uint32_t{0}));
    EXPECT_EQ(std::count_if(m_image.frames.begin(), m_image.frames.end(),
                            [](const FrameRecord& f) { return !f.checksumOk; }),
              3);
    EXPECT_EQ(std::count_if(m_image.overloads.begin(), m_image.overloads.end(),
                            [](const OverloadRecord& r) { return !r.checksumOk; }),
              1);
    EXPECT_TRUE(m_image.totals[0].valid && m_image.totals[1].valid);
    EXPECT_TRUE(m_image.settings.checksumOk);
}

// Image frame j is ring slot (newest + 1 + j) mod 2048, so the oldest frame comes first and the
// newest comes last. For example, with newest slot 10, j = 0 is slot 11, j = 2037 is slot 0 and j
// = 2047 is slot 10.
TEST_P(SampleRoundTrip, FramesComeBackInRingOrder) {
    const auto& facts = m_dump.facts;
    // With the newest frame in slot 2047, ring order would equal slot order, and the loop could
    // not tell a rotated read from a straight one.
    EXPECT_NE(facts.newestFrameSlot, 2047); // the ring wraps
    for (std::size_t j = 0; j < 2048; ++j) {
        const auto& want =
            facts.frames[(static_cast<std::size_t>(facts.newestFrameSlot) + 1 + j) % 2048];
        const FrameRecord& got = m_image.frames[j];
        ASSERT_EQ(got.date(), dateOf(want.dateTime)) << j;
        ASSERT_EQ(got.time(), timeOf(want.dateTime)) << j;
        // Masses are stored in kilograms and load as the kilogram value divided by 1000. Wind is
        // stored in tenths and loads divided by 10.
        ASSERT_FLOAT_EQ(got.loadMass1, want.loadMass1Kg / 1000.0f) << j;
        ASSERT_FLOAT_EQ(got.tareMass1, want.tareMass1Kg / 1000.0f) << j;
        ASSERT_FLOAT_EQ(got.loadMass2, want.loadMass2Kg / 1000.0f) << j;
        ASSERT_FLOAT_EQ(got.wind, want.windTenths / 10.0f) << j;
        ASSERT_EQ(got.inputs, want.inputs) << j;
        ASSERT_EQ(got.relays, want.relays) << j;
        ASSERT_EQ(got.load1, want.load1) << j;
        ASSERT_EQ(got.load2, want.load2) << j;
        ASSERT_EQ(got.fault, want.fault) << j;
        ASSERT_EQ(got.mark, want.mark) << j;
        ASSERT_EQ(got.checksumOk, want.checksumOk) << j;
    }
    // The last frame, which is the newest, is expected to carry mark 175.
    EXPECT_EQ(m_image.frames.back().mark, 175);
    EXPECT_EQ(m_image.btpVersion, facts.btpVersion);
}

// The overload ring works like the frame ring but has 100 slots, so image overload j is slot
// (newest + 1 + j) mod 100.
TEST_P(SampleRoundTrip, OverloadsComeBackInRingOrder) {
    const auto& facts = m_dump.facts;
    for (std::size_t j = 0; j < 100; ++j) {
        const auto& want =
            facts.overloads[(static_cast<std::size_t>(facts.newestOverloadSlot) + 1 + j) % 100];
        const OverloadRecord& got = m_image.overloads[j];
        ASSERT_EQ(got.moment1, want.moment1) << j;
        ASSERT_EQ(got.moment2, want.moment2) << j;
        ASSERT_FLOAT_EQ(got.load1, want.load1Kg / 1000.0f) << j;
        ASSERT_FLOAT_EQ(got.load2, want.load2Kg / 1000.0f) << j;
        ASSERT_EQ(got.date, dateOf(want.dateTime)) << j;
        ASSERT_EQ(got.time, timeOf(want.dateTime)) << j;
        ASSERT_EQ(got.checksumOk, want.checksumOk) << j;
    }
    EXPECT_EQ(m_image.overloads.back().mark, 175);
}

// Each service counter must equal the larger of the two bank copies, checked for all 15 entries of
// both cycle arrays and for each single counter.
TEST_P(SampleRoundTrip, BanksMergeToTheLargerCopy) {
    const auto& banks = m_dump.facts.banks;
    const ServiceValues& s = m_image.service;
    for (std::size_t b = 0; b < 15; ++b) {
        EXPECT_EQ(static_cast<std::uint32_t>(s.workingCycles[b]),
                  std::max(banks[0].workingCycles[b], banks[1].workingCycles[b]));
        EXPECT_EQ(static_cast<std::uint32_t>(s.relativeCycles[b]),
                  std::max(banks[0].relativeCycles[b], banks[1].relativeCycles[b]));
    }
    EXPECT_EQ(s.charNumber1, std::max(banks[0].charNumber1, banks[1].charNumber1));
    EXPECT_EQ(s.charNumber2, std::max(banks[0].charNumber2, banks[1].charNumber2));
    EXPECT_EQ(s.winch1Seconds, std::max(banks[0].winch1Seconds, banks[1].winch1Seconds));
    EXPECT_EQ(s.winch2SwitchOns, std::max(banks[0].winch2SwitchOns, banks[1].winch2SwitchOns));
    EXPECT_EQ(static_cast<std::uint32_t>(s.motorMinutes),
              std::max(banks[0].motorMinutes, banks[1].motorMinutes));
    EXPECT_EQ(s.craneNumber.size(), 8u);
    // std::stoul skips leading zeros, so the 8-character, zero-padded crane number still compares
    // equal to the generated number.
    EXPECT_EQ(std::stoul(s.craneNumber), m_dump.facts.craneNumber);
    EXPECT_EQ(std::stoul(s.recorderNumber), m_dump.facts.recorderNumber);
    // The commissioning date is expected to be the same text for every seed.
    EXPECT_EQ(s.commissioningDate, "15.06.2006");
}

TEST_P(SampleRoundTrip, OperatorTailAndSettings) {
    const auto& facts = m_dump.facts;
    EXPECT_EQ(m_image.operatorInfo.name, facts.operatorTexts[0]);
    EXPECT_EQ(m_image.operatorInfo.certificate, facts.operatorTexts[1]);
    EXPECT_EQ(m_image.operatorInfo.organisation, facts.operatorTexts[2]);
    EXPECT_EQ(m_image.operatorInfo.date, facts.operatorTexts[3]);
    // The file ends with the last byte of the date text, one byte per character.
    EXPECT_EQ(m_dump.bytes.size(), 270337u + 150u + 14u);
    EXPECT_EQ(m_image.settings.qmax1, facts.settingsWords[4]);
    EXPECT_EQ(m_image.settings.qMinKonteiner, facts.settingsWords[30]);
    EXPECT_EQ(m_image.settings.cs, facts.settingsWords[88]);
    // qNull joins two 16-bit settings words, low word 26 and high word 27. For example, 0x0001 and
    // 0x0002 give 0x00020001.
    EXPECT_EQ(static_cast<std::uint32_t>(m_image.settings.duc2.qNull),
              facts.settingsWords[26] |
                  (static_cast<std::uint32_t>(facts.settingsWords[27]) << 16));
    EXPECT_TRUE(m_image.settings.relayV7Used());
    EXPECT_FALSE(m_image.settings.relayV6Used());
}

INSTANTIATE_TEST_SUITE_P(Seeds, SampleRoundTrip, ::testing::Values(1u, 4301u, 987654321u));

// The generator must be deterministic per seed, and seeds 7 and 8 must give different bytes.
TEST(SampleDump, SameSeedSameBytesOtherSeedOtherBytes) {
    const auto a = sample::generateSampleDump(7).bytes;
    EXPECT_EQ(a, sample::generateSampleDump(7).bytes);
    EXPECT_NE(a, sample::generateSampleDump(8).bytes);
}

} // namespace
} // namespace valta9
