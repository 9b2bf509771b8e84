/*
 * Tests the capture steps that follow a reception: the image total check, which sums the image
 * through a temporary file or from memory when that file cannot be used, the dump writer that
 * appends the operator slots, and the reading-date text. A fixture gives each test its own empty
 * temporary folder, named after the test and removed afterwards. The tests build an image from a
 * byte pattern with its total stored, then alter single bytes to steer each case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "dump_builder.h"
#include "fake_port.h"
#include "image/operator_info.h"
#include "temp_name.h"
#include "transfer/dump_writer.h"
#include "transfer/image_check.h"
#include "transfer/reading_date.h"

namespace valta9::test {
namespace {

namespace fs = std::filesystem;

// 0x40800 is 264192, one past the summed range, so the byte at 0x407FF sits between the covered
// bytes and the four bytes of the stored total.
constexpr std::size_t kTotalAt = 0x40800;

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An image whose bytes do not repeat, with the total of its first 264191 bytes stored.
std::vector<std::uint8_t> imageWithTotal() {
    std::vector<std::uint8_t> image(kImage);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Each index gives 13 times itself plus its 256-block number, cut to a byte: index 256
        // gives 3329, stored as 1.
        image[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
    }
    std::uint32_t total = 0;
    // The loop stops before 0x407FF, so that byte is left out of the total.
    for (std::size_t i = 0; i < 0x407FF; ++i) {
        total += image[i];
    }
    for (int b = 0; b < 4; ++b) {
        // Stored low byte first; the sum wraps modulo 2 to the 32.
        image[kTotalAt + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(total >> (8 * b));
    }
    return image;
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            test::uniqueTempPath(std::string("valta9-capture-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier aborted run of the same test is cleared first.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    [[nodiscard]] std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            out.push_back(entry.path().filename());
        }
        // Sorted so the comparison does not depend on the directory's listing order.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path m_dir;
};

struct TotalCase {
    const char* name;
    std::size_t changedByte; // SIZE_MAX: none
    bool tempWritable;
    bool matches;
};

// Gives gtest the case name instead of a byte dump in failure messages.
void PrintTo(const TotalCase& c, std::ostream* os) {
    *os << c.name;
}

class TotalCheck : public CaptureTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(TotalCheck, AddsTheFirst264191BytesThroughTheTemporaryFile) {
    const TotalCase& c = GetParam();
    auto image = imageWithTotal();
    if (c.changedByte != SIZE_MAX) {
        // Incrementing always changes the byte, 255 wrapping to 0, so the sum moves by one or by
        // minus 255.
        ++image[c.changedByte];
    }
    // The folder missing is never created, so the temporary file cannot be opened there.
    const fs::path temp = c.tempWritable ? m_dir / "temp.bin" : m_dir / "missing" / "temp.bin";
    RecordingObserver observer;

    const transfer::TotalCheck check = transfer::checkImageTotal(image, temp, observer);

    EXPECT_EQ(check.matches, c.matches);
    if (c.matches) {
        EXPECT_EQ(observer.events,
                  (std::vector<std::string>{"colour green", "text Считывание успешно завершено!"}));
    } else {
        EXPECT_TRUE(observer.events.empty()); // the caller announces the mismatch
        EXPECT_NE(check.computed, check.stored);
    }
    if (c.tempWritable) {
        EXPECT_FALSE(check.tempFileProblem);
        EXPECT_EQ(readFile(temp), image);
    } else {
        ASSERT_TRUE(check.tempFileProblem);
        EXPECT_EQ(check.tempFileProblem->message(),
                  "Не удалось использовать временный файл " + temp.string() +
                      " (нет такого файла или папки). Контрольная сумма рассчитана по "
                      "принятым данным.");
    }
    // The bar follows the write and then the sum, each from 0 to 100 (97 for the sum).
    ASSERT_FALSE(observer.positions.empty());
    EXPECT_EQ(observer.positions.back(), 97);
}

// Bytes 0 and 0x407FE bound the summed range and must change the verdict while 0x407FF must not;
// kTotalAt + 3 alters the stored total's highest byte instead of the data.
INSTANTIATE_TEST_SUITE_P(
    Images, TotalCheck,
    ::testing::Values(TotalCase{"Intact", SIZE_MAX, true, true},
                      TotalCase{"ByteBeforeTheTotalIsLeftOut", 0x407FF, true, true},
                      TotalCase{"LastCoveredByteCounts", 0x407FE, true, false},
                      TotalCase{"FirstByteCounts", 0, true, false},
                      TotalCase{"StoredTotalDiffers", kTotalAt + 3, true, false},
                      TotalCase{"UnwritableTempFileChecksFromMemory", SIZE_MAX, false, true},
                      TotalCase{"MismatchFoundFromMemoryToo", 17, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Two readings in one folder share temp.bin; each verdict must come from its own image, never
// from the other reading's bytes written over it meanwhile.
TEST_F(CaptureTest, TwoReadingsAtOnceEachJudgeTheirOwnImage) {
    const auto good = imageWithTotal();
    auto bad = good;
    ++bad[100];
    const fs::path temp = m_dir / "temp.bin";
    // Twenty rounds give the two threads many chances to overlap on temp.bin.
    for (int round = 0; round < 20; ++round) {
        transfer::TotalCheck goodCheck;
        transfer::TotalCheck badCheck;
        std::thread other([&] {
            transfer::TransferObserver quiet;
            badCheck = transfer::checkImageTotal(bad, temp, quiet);
        });
        transfer::TransferObserver quiet;
        goodCheck = transfer::checkImageTotal(good, temp, quiet);
        other.join();
        ASSERT_TRUE(goodCheck.matches) << round;
        ASSERT_FALSE(badCheck.matches) << round;
        // The text after << is only built when the expectation fails, that is when a problem is
        // present, so the dereference always has a value.
        EXPECT_FALSE(goodCheck.tempFileProblem) << goodCheck.tempFileProblem->message();
        EXPECT_FALSE(badCheck.tempFileProblem) << badCheck.tempFileProblem->message();
    }
    // One of the two copies stands under the name, and nothing else is left.
    EXPECT_EQ(files(), std::vector<fs::path>{"temp.bin"});
}

TEST_F(CaptureTest, DumpIsTheImageThenTheFourSlots) {
    const auto image = imageWithTotal();
    // Who read it, certificate, organisation, date: slots 0 to 3.
    const OperatorInfo info{"Иванов", "Н/123", std::string(60, 'x'), "15.04.03 11-56"};
    const fs::path target = m_dir / "dump.drn";

    ASSERT_TRUE(transfer::writeDump(target, image, EncodeOperatorTail(info)).ok());

    const auto bytes = readFile(target);
    // 270501 is the 270337-byte image plus three 50-byte slots and the 14 bytes of the date text,
    // which gets no padding.
    ASSERT_EQ(bytes.size(), 270501u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin()));
    // A slot reads 50 bytes from kTail but is cut at the file's end, so the last slot comes back
    // as the date alone.
    const auto slot = [&bytes](std::size_t k) {
        return std::vector<std::uint8_t>(
            bytes.begin() + static_cast<std::ptrdiff_t>(kTail + 50 * k),
            bytes.begin() +
                static_cast<std::ptrdiff_t>(std::min(bytes.size(), kTail + 50 * k + 50)));
    };
    // The six letters of the name take one byte each; zeros pad the slot to 50.
    std::vector<std::uint8_t> name{0xC8, 0xE2, 0xE0, 0xED, 0xEE, 0xE2};
    name.resize(50);
    EXPECT_EQ(slot(0), name);
    // Five characters occupy 270387 to 270391; the rest of the slot is zero.
    std::vector<std::uint8_t> certificate{0xCD, '/', '1', '2', '3'};
    certificate.resize(50);
    EXPECT_EQ(slot(1), certificate);
    // A text longer than its slot is cut at 50 bytes rather than running into the next one.
    EXPECT_EQ(slot(2), std::vector<std::uint8_t>(50, 'x'));
    const std::string date = "15.04.03 11-56";
    EXPECT_EQ(slot(3), std::vector<std::uint8_t>(date.begin(), date.end()));
    EXPECT_EQ(files(), std::vector<fs::path>{"dump.drn"});
}

TEST(ReadingDate, IsDayMonthYearHourMinute) {
    // tm_year counts from 1900 and tm_mon from 0; tm_isdst -1 lets mktime decide daylight saving,
    // so the hour given stays the local hour.
    std::tm local{};
    local.tm_year = 2003 - 1900;
    local.tm_mon = 3;
    local.tm_mday = 15;
    local.tm_hour = 11;
    local.tm_min = 56;
    // The 59 seconds must be dropped, not rounded into the next minute.
    local.tm_sec = 59;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    EXPECT_EQ(transfer::readingDate(when), "15.04.03 11-56");
}

} // namespace
} // namespace valta9::test
