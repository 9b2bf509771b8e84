/*
 * Tests the opening of a recorder dump and the report it fills: the checksum messages for each
 * service block and the settings, the warning about several last-record marks, refusal of short
 * files and of paths that cannot be read, the reading of the operator texts at the tail, and the
 * scan that finds the BTP version. The dumps are made in memory by DumpBuilder, and some are
 * written to a scratch folder. Each test checks the outcome against a LoadedImage, and on a
 * refusal it checks that the image it was given is left as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <vector>

#include "dump_builder.h"
#include "model/loaded_image.h"
#include "temp_name.h"

namespace valta9 {
namespace {

using test::DumpBuilder;

// Expected messages in the order the open reports them: five blocks of Bank-0, the same five of
// Bank-1, then two more blocks of each bank. The order of this list matches the byte offsets in
// EachBrokenServiceBlockGivesItsOwnMessage, index for index.
const std::vector<std::string> kServiceMessages = {
    "Ошибка контольной суммы идентификации в Банке-0!",
    "Ошибка контольной суммы характеристического числа №1 в Банке-0!",
    "Ошибка контольной суммы характеристического числа №2 в Банке-0!",
    "Ошибка контольной суммы рабочих циклов в Банке-0!",
    "Ошибка контольной суммы относительных циклов в Банке-0!",
    "Ошибка контольной суммы идентификации в Банке-1!",
    "Ошибка контольной суммы характеристического числа №1 в Банке-1!",
    "Ошибка контольной суммы характеристического числа №2 в Банке-1!",
    "Ошибка контольной суммы рабочих циклов в Банке-1!",
    "Ошибка контольной суммы относительных циклов в Банке-1!",
    "Ошибка контольной суммы время работы механизмов в Банке-0!",
    "Ошибка контольной суммы счетчика моточасов в Банке-0!",
    "Ошибка контольной суммы время работы механизмов в Банке-1!",
    "Ошибка контольной суммы счетчика моточасов в Банке-1!",
};

// With every byte at 0xFF, no checksum holds, so all fourteen service messages appear, followed by
// the settings message last. The dump still counts as loaded.
TEST(OpenDump, ErasedMemoryReportsEveryServiceBlockThenTheSettings) {
    OpenReport report;
    ASSERT_TRUE(DumpBuilder(0xFF).open(&report).loaded);
    auto expected = kServiceMessages;
    expected.push_back("Ошибка контольной суммы структуры \"Parametr\"");
    EXPECT_EQ(report.messages, expected);
}

TEST(OpenDump, SealedDumpOpensWithoutMessages) {
    OpenReport report;
    const LoadedImage image = DumpBuilder().sealAll().open(&report);
    EXPECT_TRUE(report.messages.empty());
    EXPECT_TRUE(image.loaded);
    EXPECT_EQ(image.path, "test.drn");
}

// One byte flipped inside each checked service block gives that block's message alone.
TEST(OpenDump, EachBrokenServiceBlockGivesItsOwnMessage) {
    // Each offset falls inside the block whose message has the same index in kServiceMessages.
    // Bank-1 blocks lie 184 bytes after the matching Bank-0 blocks, so 3 and 184 + 3 break the
    // identification block of each bank.
    const std::size_t brokenByte[] = {3,       27,       33,        50,       100,
                                      184 + 3, 184 + 27, 184 + 33,  184 + 50, 184 + 100,
                                      140,     165,      184 + 140, 184 + 165};
    for (std::size_t i = 0; i < std::size(brokenByte); ++i) {
        DumpBuilder dump;
        // Sealing first and then breaking one byte leaves exactly one checksum wrong.
        dump.sealAll().bytes(brokenByte[i], {0x5A});
        OpenReport report;
        dump.open(&report);
        // Exactly one message is expected, so a broken byte that spilled into a second block would
        // fail here.
        EXPECT_EQ(report.messages, std::vector<std::string>{kServiceMessages[i]}) << i;
    }
}

TEST(OpenDump, SeveralLastRecordMarksInTheOverloadLogAreReportedLast) {
    OpenReport report;
    // Byte 17 of an overload record holds its mark, and 175 is the value these tests use for the
    // last-record mark.
    DumpBuilder(0xFF)
        .bytes(test::overloadAt(10) + 17, {175})
        .bytes(test::overloadAt(20) + 17, {175})
        .open(&report);
    // 16 = 14 service messages + 1 settings message + 1 warning about the two marks.
    ASSERT_EQ(report.messages.size(), 16u);
    EXPECT_EQ(report.messages.back(), "Найдено несколько меток последней записи!");
}

struct SizeCase {
    std::size_t size;
    bool opened;
};

TEST(OpenDump, FileShorterThanTheImageIsRefusedAndChangesNothing) {
    // The crane number comes back as "00123456", from the BCD bytes 0x56, 0x34, 0x12, 0x00 read
    // from the last to the first. That value tells whether a refused open wrote over the image.
    const LoadedImage previous = DumpBuilder().sealAll().bytes(0, {0x56, 0x34, 0x12}).open();
    // 270337 is the smallest size accepted, so 270336, only one byte short, is refused like an
    // empty file.
    const SizeCase cases[] = {{0, false}, {1, false}, {270336, false}, {270337, true}};
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so a case that wrote into the image cannot hide in
        // the next one.
        LoadedImage image = previous;
        std::vector<std::uint8_t> bytes(c.size, 0xFF);
        // OpenDumpBytes writes into `image` only on success.
        const Result<OpenReport> report = OpenDumpBytes(bytes, bytes.size(), "short.drn", image);
        EXPECT_EQ(report.ok(), c.opened) << c.size;
        if (!c.opened) {
            EXPECT_EQ(report.problem().kind, kNotADump);
            EXPECT_EQ(openFailureMessage(report.problem()),
                      "Файл повреждён или не является дампом РП:\nshort.drn: "
                      "размер " +
                          std::to_string(c.size) + " байт, ожидается не менее 270337.");
            // The path and the crane number of the earlier image show that nothing of the refused
            // file got in.
            EXPECT_EQ(image.path, "test.drn");
            EXPECT_EQ(image.service.craneNumber, "00123456");
        }
    }
}

// Gives each test its own scratch folder, named after the test, and removes it afterwards. write()
// puts raw bytes into a file there and returns its path.
class DumpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Including the test name keeps tests that run side by side from sharing a folder.
        m_dir =
            test::uniqueTempPath(std::string("valta9-open-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = m_dir / name;
        // A binary stream stops newline bytes from being changed on Windows.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path m_dir;
};

TEST_F(DumpFileTest, UnreadablePathsKeepThePreviousDumpAndSayWhy) {
    // Crane number "00000001" comes from byte 0 = 0x01, read as in the short-file test.
    LoadedImage image = DumpBuilder().sealAll().bytes(0, {0x01}).open();
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    // The folder itself is a case too: it exists but is not a file.
    std::vector<Case> cases{{m_dir / "missing.drn", "нет такого файла или папки"},
                            {m_dir, "это папка"}};
#ifndef _WIN32
    // Opening a pipe would wait for a writer, and /dev/zero never ends: both are refused
    // unopened.
    const std::filesystem::path fifo = m_dir / "pipe.drn";
    // mkfifo with mode 0600 makes a named pipe owned by the test, and it is removed with the
    // folder.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({fifo, "не является обычным файлом: это именованный канал"});
    cases.push_back({"/dev/zero", "не является обычным файлом: это символьное устройство"});
#endif
    for (const auto& c : cases) {
        const Result<OpenReport> report = OpenDump(c.path, image);
        ASSERT_FALSE(report.ok());
        // A path that cannot be read is a different kind of problem from a file that is not a
        // dump, and it has a different message.
        EXPECT_NE(report.problem().kind, kNotADump);
        EXPECT_EQ(openFailureMessage(report.problem()),
                  "\n Файл не удальсь открыть!\n" + c.path.string() + ": " + c.reason);
        EXPECT_EQ(image.path, "test.drn");
        EXPECT_EQ(image.service.craneNumber, "00000001");
    }
}

TEST_F(DumpFileTest, ReadsTheTailUpToTheEndOfTheFileOnly) {
    // The fourth text ends after 5 bytes; the rest of its slot is missing and reads as zero.
    DumpBuilder dump;
    // The tail starts at kTail. The fourth text sits at kTail + 150, after three 50-byte slots,
    // and only 5 of its bytes are present.
    dump.sealAll().resize(test::kTail + 150);
    dump.append({0x31, 0x35, 0x2E, 0x30, 0x34});
    LoadedImage image;
    const auto report = OpenDump(write("tail.drn", dump.build()), image);
    ASSERT_TRUE(report.ok());
    // The file holds kTail + 150 + 5 bytes, and since fileSize is 270337 + 155, kTail equals the
    // minimum size 270337.
    EXPECT_EQ(image.fileSize, 270337u + 155u);
    EXPECT_EQ(image.operatorInfo.date, "15.04");
    // The name slot holds zeros from the resize, so it reads as empty.
    EXPECT_EQ(image.operatorInfo.name, "");

    // A longer file: bytes past the tail are not read, a full slot has no terminator.
    DumpBuilder full;
    // 200 bytes of tail, four 50-byte slots, then 4096 bytes that the open must not take as text.
    full.sealAll().resize(test::kTail + 200 + 4096);
    std::vector<std::uint8_t> bytes = full.build();
    // Filling all 50 bytes of the name slot leaves no terminator, so the whole slot becomes the
    // name.
    std::fill_n(bytes.begin() + test::kTail, 50, std::uint8_t{0xC0}); // "А" × 50
    const auto longReport = OpenDump(write("long.drn", bytes), image);
    ASSERT_TRUE(longReport.ok());
    // fileSize counts the whole file, including the bytes past the tail.
    EXPECT_EQ(image.fileSize, bytes.size());
    std::string fifty;
    for (int i = 0; i < 50; ++i) {
        fifty += "А";
    }
    // Each 0xC0 byte becomes the two UTF-8 bytes of "А", so this string is 100 bytes long.
    EXPECT_EQ(image.operatorInfo.name, fifty);
}

TEST(OpenDump, SecondOpenReplacesEveryOperatorTextAlsoWithEmptyOnes) {
    DumpBuilder first;
    // The two CP1251 bytes at the start of the tail give the name "Ив".
    first.sealAll().resize(test::kTail).append({0xC8, 0xE2});
    LoadedImage image = first.open();
    EXPECT_EQ(image.operatorInfo.name, "Ив");
    // The second dump is exactly kImage bytes, with no tail at all, yet its texts still replace
    // the old ones.
    const Result<OpenReport> report =
        OpenDumpBytes(DumpBuilder().sealAll().build(), test::kImage, "second.drn", image);
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(image.operatorInfo.name, "");
    EXPECT_EQ(image.path, "second.drn");
}

// One row of the BTP version test: the mark bytes for frames 0, 1, … and the version expected.
struct VersionCase {
    const char* name;
    std::vector<std::uint8_t> marks; // mark bytes of the first frames
    std::optional<int> version;
};

// Rows print as their names in test listings.
void PrintTo(const VersionCase& row, std::ostream* os) {
    *os << row.name;
}

// Runs FirstChunkMarkedZeroOneOrTwoGivesTheVersion once for each VersionCase.
class BtpVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(BtpVersionTest, FirstChunkMarkedZeroOneOrTwoGivesTheVersion) {
    // Filling with 0xA0 gives every mark byte a value that is not a version, so only the marks
    // written below can stop the scan.
    DumpBuilder dump(0xA0);
    for (std::size_t i = 0; i < GetParam().marks.size(); ++i) {
        dump.bytes(test::frameAt(i) + 31, {GetParam().marks[i]});
    }
    // The version is the first mark, in frame order, that is 0, 1 or 2. In {0xA0, 0x91, 0xAF, 5,
    // 200, 1}, the first five are passed over and the sixth gives 1.
    EXPECT_EQ(dump.open().btpVersion, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, BtpVersionTest,
    ::testing::Values(VersionCase{"first_frame_two", {2}, 2},
                      VersionCase{"marks_passed_over", {0xA0, 0x91, 0xAF, 5, 200, 1}, 1},
                      VersionCase{"zero_is_a_version", {0x91, 0}, 0},
                      VersionCase{"none_up_to_the_end_of_the_file", {}, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(BtpVersion, ScanRunsPastTheRingIntoTheRestOfTheImage) {
    DumpBuilder dump(0xA0);
    // 0x8000 + 32 × 3000 = 128768, past the end of the 2048-frame ring at 0x8000 + 65536 = 98304,
    // so the scan has to go on through the image.
    dump.bytes(test::frameAt(3000) + 31, {2}); // 0x8000 + 32 × 3000 lies beyond the ring
    EXPECT_EQ(dump.open().btpVersion, 2);
}

} // namespace
} // namespace valta9
