// The archive as a system of record: each fault once found in it, as a named row run against an
// SQLite file and the real PostgreSQL server, with the sound behaviour it now has.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "archive/dump_packing.h"
#include "archive_fixture.h"
#include "dump_builder.h"
#include "presentation/resource_texts.h"
#include "sample_dump.h"

namespace valta9::test {
namespace {

// One reading of a crane of normative group A5 (125 000 full-load cycles), built byte by byte.
struct Reading {
    // Written as the lowest BCD byte of the crane number in both banks; other tests pick distinct
    // values so their readings fall under separate cranes.
    std::uint8_t crane = 0x42; // crane 000000<crane>
    std::uint8_t recorder = 0x01;
    // Characteristic numbers for winch 1 and winch 2, stored as floats at offsets 26 and 32 of
    // each bank. Against group A5's 125 000 cycles, a char1 of 1000 is 0.8 %.
    float char1 = 0;
    float char2 = 0;
    std::array<std::uint8_t, 3> date{0x15, 0x06, 0x26}; // newest frame, BCD day, month, year
    // The frames after it dated by a recorder clock set far ahead.
    std::optional<std::array<std::uint8_t, 3>> aheadDate{};
    // One overload record: the two moments fill its first two bytes and the BCD date fills bytes
    // 10 to 12, followed by three fixed bytes.
    struct Overload {
        std::uint8_t moment1;
        std::uint8_t moment2;
        std::array<std::uint8_t, 3> date;
    };
    std::vector<Overload> overloads{};
    // Stored only in the tail behind the image, so changing it changes the file's bytes and hash
    // but not the image hash.
    std::string operatorName = "Иванов";
};

// Every test that needs a controlled reading goes through this. It writes the same header into
// both banks, dates the newest frame, adds the overload records, seals the dump and appends the
// operator tail.
std::vector<std::uint8_t> build(const Reading& r) {
    DumpBuilder d;
    // Both banks get identical fields, so a test that wants both banks broken must alter both at
    // the same offset, as banksBroken does.
    for (std::size_t bank : {std::size_t{0}, kBank1}) {
        d.bytes(bank, {r.crane, 0x00, 0x00, 0x00}) // crane number, BCD, lowest byte first
            .bytes(bank + 8, {5})                  // normative group A5
            .bytes(bank + 14, {r.recorder, 0x00, 0x00, 0x00})
            .bytes(bank + 18, {0x01, 0x01, 0x20, 40}) // installed 01.01.20, life to 2040
            .f32(bank + 26, r.char1)
            .f32(bank + 32, r.char2);
    }
    // Slot 2000 always carries the reading's own date, and it stays the newest frame when
    // aheadDate is empty.
    d.bytes(frameAt(2000), {r.date[0], r.date[1], r.date[2]});
    std::size_t newest = 2000;
    // With aheadDate, slots 2001 to 2009 carry the far date. The newest frame moves to 2009, and
    // the true date sits nine frames behind it.
    if (r.aheadDate) {
        for (std::size_t slot = 2001; slot < 2010; ++slot) {
            d.bytes(frameAt(slot), {(*r.aheadDate)[0], (*r.aheadDate)[1], (*r.aheadDate)[2]});
        }
        newest = 2009;
    }
    // Record k is written at overloadAt(k), so the list order is the order in the dump.
    for (std::size_t k = 0; k < r.overloads.size(); ++k) {
        const auto& o = r.overloads[k];
        d.bytes(overloadAt(k), {o.moment1, o.moment2})
            .bytes(overloadAt(k) + 10, {o.date[0], o.date[1], o.date[2], 0x00, 0x30, 0x10});
    }
    // The byte 175 is written after sealAll and only on the newest frame, which is why newest is
    // tracked above.
    d.sealAll().bytes(frameAt(newest) + 31, {175});
    // The last record gets the same byte. The guard keeps size() - 1 from wrapping around when
    // there are no overloads.
    if (!r.overloads.empty()) {
        d.bytes(overloadAt(r.overloads.size() - 1) + 17, {175});
    }
    // The operator tail behind the image: the name in Windows-1251, the other slots empty.
    const auto name = storedOperatorText(r.operatorName).bytes;
    // The file is first grown to kTail + 200 bytes so that name bytes written at kTail onward stay
    // inside it.
    d.resize(kTail + 200);
    for (std::size_t i = 0; i < name.size(); ++i) {
        d.bytes(kTail + i, {name[i]});
    }
    return d.build();
}

using SystemOfRecord = ArchiveFixture;

// The same recorder memory read twice through ДОРЕН-4 differs only in the operator texts.
TEST_P(SystemOfRecord, SameImageWithOtherOperatorTextsIsOneReading) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // Both builds share every byte before the tail; only the operator name differs.
    const auto first = build({.char1 = 1000});
    auto again = build({.char1 = 1000, .operatorName = "Петров"});
    // Guards the premise: if the name did not change the file, the Already result below would
    // prove nothing about image matching.
    ASSERT_NE(first, again);
    const auto a = take(archive->add(first, "first.drn"));
    const auto b = take(archive->add(again, "again.drn"));
    EXPECT_EQ(a.status, AddStatus::Added);
    // A second file whose image matches an earlier one is folded into the existing reading and
    // gets no new row.
    EXPECT_EQ(b.status, AddStatus::Already) << "уже в архиве";
    EXPECT_EQ(b.id, a.id);
    // The stored reading keeps the first file's bytes, hash and name, none of the second's.
    const StoredReading stored = take(archive->reading(a.id));
    EXPECT_EQ(stored.sha256, archive::sha256Hex(first)) << "the file's hash, as get gives it";
    EXPECT_EQ(stored.imageSha256, archive::sha256Hex(std::span(first).first(kImage)))
        << "the image's hash is a field of its own";
    EXPECT_EQ(take(archive->dumpBytes(a.id)), first) << "the first file, byte for byte";
    EXPECT_EQ(stored.provenance.fileName, "first.drn");
    EXPECT_EQ(stored.provenance.addedBy, "engineer");
    EXPECT_EQ(stored.provenance.host, "laptop-7");
    EXPECT_EQ(stored.provenance.programVersion, "9.9");
    EXPECT_EQ(stored.provenance.addedAt, "2026-12-01T10:00:00+03:00");
}

TEST_P(SystemOfRecord, OnlyDumpsAreStored) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // A fixed seed makes the 300 KiB of noise identical on every run.
    std::mt19937 random(2026);
    std::vector<std::uint8_t> noise(300 * 1024);
    for (auto& byte : noise) {
        byte = static_cast<std::uint8_t>(random());
    }
    // Another archive's file: an SQLite database with readings in it.
    const auto other = folder() / "other" / "archive.sqlite";
    {
        archive::ArchiveLocation at;
        at.file = other;
        at.makeFolder = true;
        auto opened = archive::Archive::open(at, archive::Access::Write, stamp());
        ASSERT_TRUE(opened.ok()) << opened.problem().message();
        ASSERT_TRUE((*opened)->add(build({.char1 = 5}), "x.drn").ok());
    }
    // Sized like a dump but never sealed.
    auto unsealed = DumpBuilder().resize(kTail + 200).build();
    // Frames sound and dated, both banks broken: still the recorder's memory.
    auto banksBroken = build({.char1 = 7});
    // XOR 0x5A changes the first byte of char1's float at offset 26 in each bank. The frames are
    // untouched, so the file must still be accepted.
    banksBroken[26] ^= 0x5A;
    banksBroken[kBank1 + 26] ^= 0x5A;
    const std::vector<std::filesystem::path> files{writeFile("noise.drn", noise), other,
                                                   writeFile("unsealed.drn", unsealed),
                                                   writeFile("banks-broken.drn", banksBroken)};
    const auto summary = take(archive->addFiles(files));
    // Three refusals and one addition: the broken-banks file is the one that gets added.
    ASSERT_EQ(summary.refused.size(), 3u);
    EXPECT_EQ(summary.added, 1);
    for (const AddOutcome& refused : summary.refused) {
        ASSERT_TRUE(refused.refusal);
        EXPECT_EQ(refused.refusal->kind, ProblemKind::WrongKind) << refused.refusal->message();
    }
    // Refusals keep the order of the input list, so index 0 is the noise and index 1 is the SQLite
    // file.
    EXPECT_NE(summary.refused[0].refusal->message().find("не дамп РП"), std::string::npos);
    EXPECT_NE(summary.refused[1].refusal->message().find("SQLite"), std::string::npos);
}

// A recorder whose clock said 2099 must not stand for the crane for ever.
TEST_P(SystemOfRecord, FramesDatedAfterTheDayAddedNeverDateAReading) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // Read first, with its clock set ahead: 76.8 % as of a day in 2099.
    const auto ahead = take(archive->add(build({.crane = 0x43,
                                                .char1 = 96000,
                                                .date = {0x10, 0x02, 0x26},
                                                .aheadDate = {{0x01, 0x01, 0x99}}}),
                                         "ahead.drn"));
    // Read later with a true clock: used up.
    take(archive->add(build({.crane = 0x43, .char1 = 130000, .date = {0x15, 0x06, 0x26}}),
                      "true.drn"));
    // asOf skips frames dated after the day the reading was added and takes the newest frame that
    // is left.
    EXPECT_EQ(take(archive->reading(ahead.id)).asOf, parseIsoDate("2026-02-10"))
        << "its newest frame not after the 1st of December 2026";
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 1u);
    // The crane's latest date comes from the true-clock reading, not from the far-ahead frames of
    // the first one.
    EXPECT_EQ(cranes[0].lastAsOf, parseIsoDate("2026-06-15"));
    EXPECT_EQ(cranes[0].state, ResourceState::Exhausted);

    // Assessed on its own today, the reading is told to carry dates in the future.
    const auto file = writeFile("ahead.drn", build({.crane = 0x43,
                                                    .char1 = 96000,
                                                    .date = {0x10, 0x02, 0x26},
                                                    .aheadDate = {{0x01, 0x01, 0x99}}}));
    // assess reads the same file outside the archive. It must warn of the future date and show the
    // true date, but never the far one.
    const CliRun assessed = cli({"assess", file.string(), "--archive", locationText()});
    EXPECT_EQ(assessed.code, 0) << assessed.err;
    EXPECT_NE(assessed.out.find("дата в будущем"), std::string::npos) << assessed.out;
    EXPECT_NE(assessed.out.find("10.02.2026"), std::string::npos) << assessed.out;
    EXPECT_EQ(assessed.out.find("2099"), std::string::npos) << assessed.out;
}

TEST_P(SystemOfRecord, CounterResetContinuesTheCranesCount) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // 100 000 / 125 000 = 80 % and 110 000 gives 88 %. The third count, 500, is lower than the one
    // before it, which marks a reset.
    const std::vector<std::pair<float, std::array<std::uint8_t, 3>>> readings{
        {100000, {0x15, 0x01, 0x26}}, // 80 %
        {110000, {0x15, 0x04, 0x26}}, // 88 %
        {500, {0x15, 0x07, 0x26}},    // the recorder's counters were reset since
    };
    for (const auto& [count, date] : readings) {
        ASSERT_EQ(take(archive->add(build({.crane = 0x46, .char1 = count, .date = date}), "r.drn"))
                      .status,
                  AddStatus::Added);
    }
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 1u);
    ASSERT_TRUE(cranes[0].usedPercent);
    // After the reset the count continues as 110 000 + 500 = 110 500, which is 88.4 % and is
    // reported as NearLimit.
    EXPECT_NEAR(*cranes[0].usedPercent, (110000.0 + 500.0) / 125000 * 100, 1e-9)
        << "the amount before the drop plus the growth after it";
    EXPECT_EQ(cranes[0].state, ResourceState::NearLimit);
    EXPECT_TRUE(cranes[0].countersReset);
    const auto history = take(archive->history("00000046"));
    ASSERT_EQ(history.size(), 3u);
    // Only the reading taken after the drop is flagged; the earlier readings keep their own
    // counts.
    EXPECT_FALSE(history[1].assessment.countersReset);
    EXPECT_TRUE(history[2].assessment.countersReset);
    // The third reading's winch 1 number is the continued total of 110 500, not the raw 500.
    EXPECT_FLOAT_EQ(history[2].assessment.winches[0].charNumber, 110500.0f);

    const CliRun text = cli({"archive", "cranes", "--archive", locationText()});
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("с учетом сброса счетчиков"), std::string::npos) << text.out;
}

TEST_P(SystemOfRecord, SharesAreCutAndNeverRoundedAcrossALimit) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // 99999.99f is about 99999.992 as a float, which is 79.999994 %. Cutting to two places gives
    // 79.99; rounding would give 80.00, which the text must never show.
    take(archive->add(build({.crane = 0x44, .char1 = 99999.99f}), "a.drn"));
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 1u);
    EXPECT_EQ(cranes[0].state, ResourceState::Normal);
    EXPECT_EQ(shareText(cranes[0].usedPercent, cranes[0].state, ","), "79,99");
    const CliRun text = cli({"archive", "cranes", "--archive", locationText()});
    EXPECT_NE(text.out.find("79.99 %"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("80.00"), std::string::npos) << text.out;
}

// The crane list's largest overload and the fleet query count the same records.
TEST_P(SystemOfRecord, OneSetOfOverloadRecordsForEveryFleetAnswer) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // The first record has a winch 1 moment of 160, but its date bytes form no calendar day. The
    // second record has a moment only on winch 2 and a real date.
    take(archive->add(
        build({.crane = 0x45,
               .char1 = 10,
               .overloads = {{160, 0, {0x45, 0x13, 0x25}}, {0, 121, {0x10, 0x03, 0x26}}}}),
        "a.drn"));
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 1u);
    // The crane list takes the largest moment over all records, whether or not its date is real.
    EXPECT_EQ(cranes[0].maxOverload, 160);
    // Counts the cranes a fleet query returns. Only one crane is stored here, so each count is 0
    // or 1.
    const auto count = [&](FleetQuery q) { return take(archive->query(q)).size(); };
    EXPECT_EQ(count({.overloadMin = 150}), 1u) << "a record without a real date counts";
    EXPECT_EQ(count({.overloadMin = 150, .from = parseIsoDate("2000-01-01")}), 0u)
        << "and never falls in a date range";
    EXPECT_EQ(count({.overloadMin = 121,
                     .from = parseIsoDate("2026-03-10"),
                     .to = parseIsoDate("2026-03-10")}),
              1u)
        << "winch 2's moment counts too";
    // 122 is above winch 2's moment of 121, and the record with 160 has no real date, so nothing
    // qualifies.
    EXPECT_EQ(count({.overloadMin = 122, .from = parseIsoDate("2026-03-10")}), 0u);
}

// A crane whose only overload is on winch 2 is stored, listed, found and compared as one on
// winch 1 would be.
TEST_P(SystemOfRecord, AnOverloadOnlyOnWinch2CountsEverywhere) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // The earlier reading has no overloads and an older date, so compare must report the winch 2
    // record as new.
    const AddOutcome earlier =
        take(archive->add(build({.crane = 0x46, .date = {0x15, 0x06, 0x25}}), "a.drn"));
    const AddOutcome later = take(
        archive->add(build({.crane = 0x46, .overloads = {{0, 133, {0x10, 0x03, 0x26}}}}), "b.drn"));

    const auto history = take(archive->history("00000046"));
    ASSERT_EQ(history.size(), 2u);
    // history[1] is the later reading, and its largest overload comes from winch 2 alone.
    EXPECT_EQ(history[1].maxOverload, 133);
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 1u);
    EXPECT_EQ(cranes[0].maxOverload, 133);
    const auto count = [&](FleetQuery q) { return take(archive->query(q)).size(); };
    EXPECT_EQ(count({.overloadMin = 133}), 1u);
    EXPECT_EQ(count({.overloadMin = 134}), 0u);
    // With a from date, a record counts only if it has a real date; this one does.
    EXPECT_EQ(count({.overloadMin = 133, .from = parseIsoDate("2026-03-10")}), 1u);

    const CliRun r = cli({"archive", "compare", std::to_string(earlier.id),
                          std::to_string(later.id), "--json", "--archive", locationText()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The record is kept with its winch 1 moment as 0, not dropped because winch 1 shows no
    // overload.
    const auto overloads = nlohmann::json::parse(r.out).at("new_overloads");
    ASSERT_EQ(overloads.size(), 1u) << r.out;
    EXPECT_EQ(overloads[0].at("moment1"), 0);
    EXPECT_EQ(overloads[0].at("moment2"), 133);
    EXPECT_EQ(overloads[0].at("date"), "10.03.26");
}

// Each winch is measured by its own characteristic number, and the crane is listed by the
// worse of the two.
TEST_P(SystemOfRecord, EachWinchIsAssessedByItsOwnNumber) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // 25 000 / 125 000 = 20 % on winch 1. 112 500 / 125 000 = 90 % on winch 2, leaving 12 500.
    take(archive->add(build({.crane = 0x47, .char1 = 25000, .char2 = 112500}), "a.drn"));

    const auto history = take(archive->history("00000047"));
    ASSERT_EQ(history.size(), 1u);
    const auto& winches = history[0].assessment.winches;
    EXPECT_EQ(winches[0].usedPercent, 20.0);
    EXPECT_EQ(winches[0].state, ResourceState::Normal);
    EXPECT_EQ(winches[1].usedPercent, 90.0);
    EXPECT_EQ(winches[1].remaining, 12500.0);
    EXPECT_EQ(winches[1].state, ResourceState::NearLimit);

    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 1u);
    // The crane takes the worse winch's share, 90 %, while usedPercent1 still holds winch 1's 20
    // %.
    EXPECT_EQ(cranes[0].usedPercent, 90.0);
    EXPECT_EQ(cranes[0].usedPercent1, 20.0);
    EXPECT_EQ(cranes[0].state, ResourceState::NearLimit);
    // The fleet filter uses the crane's share, so usedMin 90 finds the crane through winch 2.
    EXPECT_EQ(take(archive->query({.usedMin = 90})).size(), 1u);
}

// The plan's two questions take their day as the first one that does not count: a crane read
// on the day asked is not due, one whose resource ends on the day asked does not end before it.
TEST_P(SystemOfRecord, PlanQuestionsStopShortOfTheirDay) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // 62 500 is half of 125 000, and this crane gets a projected end checked below.
    take(archive->add(build({.crane = 0x48, .char1 = 62500}), "read.drn"));
    // Day 31 of month 4 is no calendar day, so this crane has no dated reading.
    take(archive->add(build({.crane = 0x49, .date = {0x31, 0x04, 0x26}}), "undated.drn"));
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 2u);
    // The index below relies on the list putting crane 48 before crane 49.
    ASSERT_EQ(cranes[0].lastAsOf, parseIsoDate("2026-06-15"));
    ASSERT_TRUE(cranes[0].projectedEnd);
    const Date end = *cranes[0].projectedEnd;
    const auto numbers = [&](FleetQuery q) {
        std::vector<std::string> out;
        for (const CraneSummary& c : take(archive->query(q))) {
            out.push_back(c.craneNumber);
        }
        return out;
    };
    using Numbers = std::vector<std::string>;
    // Asking on the reading's own day leaves crane 48 out: the day asked is the first one that
    // does not count.
    EXPECT_EQ(numbers({.notReadSince = parseIsoDate("2026-06-15")}), Numbers{"00000049"})
        << "a crane without a dated reading is always due";
    EXPECT_EQ(numbers({.notReadSince = parseIsoDate("2026-06-16")}),
              (Numbers{"00000048", "00000049"}));
    // A crane whose projected end falls exactly on the day asked is excluded; asking one day later
    // includes it.
    EXPECT_EQ(numbers({.exhaustedBefore = end}), Numbers{});
    EXPECT_EQ(numbers({.exhaustedBefore = end + std::chrono::days{1}}), Numbers{"00000048"});

    // The command line applies both filters together, so only a crane that meets both is listed.
    const CliRun r =
        cli({"archive", "query", "--not-read-since", "2026-06-16", "--exhausted-before",
             isoDate(end + std::chrono::days{1}), "--json", "--archive", locationText()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto listed = nlohmann::json::parse(r.out);
    ASSERT_EQ(listed.size(), 1u) << r.out;
    EXPECT_EQ(listed[0].at("crane_number"), "00000048");
}

TEST_P(SystemOfRecord, CheckFindsRowsThatNoLongerMatchTheirDumps) {
    {
        // Scoped so the archive is closed before the raw updates below change its tables.
        auto archive = openArchive();
        ASSERT_TRUE(archive);
        for (int k = 0; k < 3; ++k) {
            take(archive->add(sample::generateCraneReading(7, k).bytes, "c.drn"));
        }
        // A freshly filled archive must check with no differences.
        const auto clean = take(archive->check());
        EXPECT_EQ(clean.readings, 3);
        EXPECT_TRUE(clean.differences.empty()) << clean.differences.front();
    }
    // The three rows are addressed from the smallest id, as first, first + 1 and first + 2.
    const qlonglong first = rawQuery("SELECT MIN(id) FROM readings").toLongLong();
    // Changes a stored field directly, leaving the dump itself as it was.
    rawQuery("UPDATE readings SET char_number_2 = 1 WHERE id = ?", {first});
    rawQuery("UPDATE readings SET computed_group = 8 WHERE id = ?", {first + 1});
    // The third reading's stored dump data is replaced with the first reading's, so it no longer
    // matches its own sha256.
    rawQuery("UPDATE dumps SET data = (SELECT data FROM dumps d JOIN readings r ON r.sha256 = "
             "d.sha256 WHERE r.id = ?) WHERE sha256 = (SELECT sha256 FROM readings WHERE id = ?)",
             {first, first + 2});
    const CliRun r = cli({"archive", "check", "--archive", locationText()});
    // Exit code 1 means differences were found. Each is named by reading id and then either the
    // column or a damaged dump.
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.out.find("чтение " + std::to_string(first) + ": char_number_2"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("чтение " + std::to_string(first + 1) + ": computed_group"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("чтение " + std::to_string(first + 2) + ": дамп поврежден"),
              std::string::npos)
        << r.out;
}

// A history is read in one query, whatever the number of readings.
TEST_P(SystemOfRecord, HistoryOfManyReadingsIsRateByItsOwnReadings) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    std::vector<std::filesystem::path> files;
    // 120 readings of one crane, one a month for ten years, each count 1000 higher than the last.
    for (int k = 0; k < 120; ++k) {
        const int month = k % 12 + 1;
        // Encodes a two-digit value as BCD: 19 becomes (1 << 4) | 9 = 0x19.
        const auto bcd = [](int v) { return static_cast<std::uint8_t>((v / 10) << 4 | v % 10); };
        files.push_back(writeFile("r" + std::to_string(k) + ".drn",
                                  build({.crane = 0x47,
                                         .char1 = static_cast<float>(1000 * (k + 1)),
                                         .date = {0x01, bcd(month), bcd(10 + k / 12)}})));
    }
    EXPECT_EQ(take(archive->addFiles(files)).added, 120);
    const auto history = take(archive->history("00000047"));
    ASSERT_EQ(history.size(), 120u);
    EXPECT_EQ(history.front().asOf, parseIsoDate("2010-01-01"));
    EXPECT_EQ(history.back().asOf, parseIsoDate("2019-12-01"));
    ASSERT_TRUE(history.back().assessment.ratePerYear);
    // The yearly rate is based on the crane's readings in the archive.
    EXPECT_EQ(history.back().assessment.rateBasis, RateBasis::Archive);
}

TEST_P(SystemOfRecord, ReadersNeverWaitForAWriter) {
    {
        auto archive = openArchive();
        ASSERT_TRUE(archive);
        take(archive->add(build({.char1 = 1}), "a.drn"));
    }
    // Another program in the middle of a write transaction.
    const auto writer = ownerSession(QStringLiteral("writer"));
    // SQLite needs BEGIN IMMEDIATE to take the write lock at once. On PostgreSQL, the UPDATE that
    // follows takes the row locks.
    ASSERT_TRUE(writer->exec(GetParam() == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                          : QStringLiteral("BEGIN")));
    // The update changes no value but still locks every crane summary row until the transaction
    // ends.
    ASSERT_TRUE(writer->exec(QStringLiteral("UPDATE crane_summaries SET readings = readings")));
    const auto start = std::chrono::steady_clock::now();
    const CliRun r = cli({"archive", "cranes", "--archive", locationText()});
    EXPECT_EQ(r.code, 0) << r.err;
    // Three seconds bounds the listing, so a read that waited on the writer's locks would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // A writer waits for the other writer no longer than the lock timeout, then says so.
    const CliRun add = cli(
        {"archive", "add", writeFile("b.drn", build({.char1 = 2})).string(), "--archive",
         GetParam() == Engine::Sqlite ? locationText() : locationText("valta9", "lock_timeout=1")},
        30000);
    // Exit code 2, together with the message that the wait took too long, marks a write refused
    // for the lock.
    EXPECT_EQ(add.code, 2);
    EXPECT_NE(add.err.find("дольше допустимого"), std::string::npos) << add.err;
    // The rollback releases the writer's locks before the test ends.
    ASSERT_TRUE(writer->exec(QStringLiteral("ROLLBACK")));
}

// The archive goes out of reach in the middle of an import (the server ends the connection, the
// user cancels): what was stored stays whole, the rest is told once as not tried.
TEST_P(SystemOfRecord, AnImportCutShortStopsOnceAndLeavesNothingHalfWritten) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    std::vector<std::filesystem::path> files;
    // 200 files spread over 40 cranes: k % 40 picks the crane and k / 40 its reading, so each
    // crane gets five.
    for (int k = 0; k < 200; ++k) {
        files.push_back(writeFile(
            "m" + std::to_string(k) + ".drn",
            sample::generateCraneReading(static_cast<std::uint32_t>(k % 40), k / 40).bytes));
    }
    // The callback fires after each file, and cut makes the interruption happen only on the first
    // call.
    bool cut = false;
    const auto summary =
        take(archive->addFiles(files, [&](std::size_t, std::size_t, const AddOutcome&) {
            if (cut) {
                return;
            }
            cut = true;
            if (GetParam() == Engine::Postgres) {
                // Ends every other connection to this database, the archive's included, and keeps
                // the connection this query runs on.
                rawQuery(QStringLiteral(
                    "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                    "datname = current_database() AND pid <> pg_backend_pid()"));
            } else {
                // On SQLite the import is stopped through the archive's canceller instead.
                archive->canceller()->cancel();
            }
        }));
    ASSERT_TRUE(summary.stopped);
    EXPECT_EQ(summary.stopped->kind,
              GetParam() == Engine::Postgres ? ProblemKind::ConnectionLost : ProblemKind::Cancelled)
        << summary.stopped->message();
    // The stop ends the whole run once; it must not be reported again as a refusal for each later
    // file.
    EXPECT_TRUE(summary.refused.empty()) << "not one refusal a file";
    EXPECT_GT(summary.notTried, 0);
    // Every file is counted exactly once: as added, as already present, or as not tried.
    EXPECT_EQ(summary.added + summary.already + summary.notTried, 200);
    // Readings, dumps and crane summaries all agree with the added count, so no file left a
    // partial write.
    EXPECT_EQ(rawQuery(QStringLiteral("SELECT COUNT(*) FROM readings")).toInt(), summary.added);
    EXPECT_EQ(rawQuery(QStringLiteral("SELECT COUNT(*) FROM dumps")).toInt(), summary.added);
    EXPECT_EQ(rawQuery(QStringLiteral("SELECT SUM(readings) FROM crane_summaries")).toInt(),
              summary.added);
}

// The same from the command line: one message in Russian, nothing of Qt's on the terminal.
using ServerGone = ArchiveFixture;

TEST_P(ServerGone, MidImportIsToldOnceInRussian) {
    std::vector<std::string> args{"archive", "add"};
    // 400 files over 50 cranes, with k / 50 choosing each crane's reading.
    for (int k = 0; k < 400; ++k) {
        // File 300 is the only reading of crane 999, which another session holds below: the
        // import stops there until the server goes away.
        const auto crane = static_cast<std::uint32_t>(k == 300 ? 999 : k % 50);
        args.push_back(writeFile("g" + std::to_string(k) + ".drn",
                                 sample::generateCraneReading(crane, k / 50).bytes)
                           .string());
    }
    // lock_timeout=120 keeps the import waiting on the held row instead of failing before the
    // connections are cut.
    args.insert(args.end(), {"--archive", locationText("valta9", "lock_timeout=120")});
    {
        // The archive must exist before holdCraneRow can lock one of its rows.
        auto archive = openArchive(); // the archive made before the session below holds a row
        ASSERT_TRUE(archive);
    }
    // Holds crane 999's row in another session, so the import blocks when it reaches file 300.
    const auto holder = holdCraneRow(QStringLiteral("holder"), QStringLiteral("00010999"),
                                     QStringLiteral("02000999"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child runs under a UTF-8 locale, so its Russian messages can be matched as UTF-8 bytes.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    QStringList list;
    for (const auto& a : args) {
        list << QString::fromStdString(a);
    }
    process.start(QStringLiteral(VALTA9_CLI_PATH), list);
    QByteArray err;
    // Waits until the import is blocked before cutting, so the connection is lost in the middle of
    // the import rather than before it starts.
    ASSERT_TRUE(waitForALockWait(process, err)) << err.toStdString();
    cutConnections();
    ASSERT_TRUE(process.waitForFinished(60000));
    // Stderr gathered while waiting is kept and the rest appended, so the checks below see all of
    // it.
    err += process.readAllStandardError();
    const std::string text = err.toStdString();
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(text.find("QSqlQuery"), std::string::npos) << text;
    EXPECT_EQ(text.find("отклонен"), std::string::npos) << "not once a file: " << text;
    std::size_t told = 0;
    // Counts each occurrence of the summary line; it must appear exactly once.
    for (auto at = text.find("Не обработано файлов"); at != std::string::npos;
         at = text.find("Не обработано файлов", at + 1)) {
        ++told;
    }
    EXPECT_EQ(told, 1u) << text;
    EXPECT_NE(text.find("соединение с сервером прервано"), std::string::npos) << text;
}

// An archive of the program's earlier version: every reading kept, derived again from its dump.
TEST_P(SystemOfRecord, AnEarlierArchiveIsBroughtUpToDate) {
    const bool pg = GetParam() == Engine::Postgres;
    // The id column differs by engine: an identity column on PostgreSQL, INTEGER PRIMARY KEY on
    // SQLite.
    const QString id = pg ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                          : QStringLiteral("INTEGER PRIMARY KEY");
    // Schema 1 as the earlier program made it, restated here.
    QString bands;
    // Fifteen band columns for each of two prefixes, 30 in all, are spliced into readings as %2.
    for (const char* prefix : {"working_cycles_", "relative_cycles_"}) {
        for (int band = 0; band < 15; ++band) {
            bands += QStringLiteral("%1%2 INTEGER NOT NULL DEFAULT 0, ").arg(prefix).arg(band);
        }
    }
    rawQuery(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
    rawQuery(QStringLiteral("INSERT INTO schema_version VALUES (1)"));
    rawQuery(QStringLiteral("CREATE TABLE dumps (sha256 VARCHAR(64) PRIMARY KEY, size BIGINT NOT "
                            "NULL, compression VARCHAR(16) NOT NULL, data %1 NOT NULL)")
                 .arg(pg ? "BYTEA" : "BLOB"));
    rawQuery(QStringLiteral(
                 "CREATE TABLE readings (id %1, sha256 VARCHAR(64) NOT NULL UNIQUE REFERENCES "
                 "dumps (sha256), file_name TEXT NOT NULL, added_at VARCHAR(32) NOT NULL, "
                 "crane_number VARCHAR(16) NOT NULL, recorder_number VARCHAR(16) NOT NULL, "
                 "commissioning_date TEXT NOT NULL DEFAULT '', installation_date TEXT NOT NULL "
                 "DEFAULT '', normative_group INTEGER NOT NULL DEFAULT 0, planned_mode INTEGER "
                 "NOT NULL DEFAULT 0, resource_hours INTEGER NOT NULL DEFAULT 0, "
                 "service_life_year INTEGER NOT NULL DEFAULT 0, program_version TEXT NOT NULL "
                 "DEFAULT '', operator_name TEXT NOT NULL DEFAULT '', operator_certificate TEXT "
                 "NOT NULL DEFAULT '', operator_organisation TEXT NOT NULL DEFAULT '', "
                 "operator_date TEXT NOT NULL DEFAULT '', char_number_1 DOUBLE PRECISION, "
                 "char_number_2 DOUBLE PRECISION, %2 winch1_seconds INTEGER NOT NULL DEFAULT 0, "
                 "winch1_switch_ons INTEGER NOT NULL DEFAULT 0, winch2_seconds INTEGER NOT NULL "
                 "DEFAULT 0, winch2_switch_ons INTEGER NOT NULL DEFAULT 0, trolley_seconds "
                 "INTEGER NOT NULL DEFAULT 0, crane_seconds INTEGER NOT NULL DEFAULT 0, "
                 "motor_minutes INTEGER NOT NULL DEFAULT 0, as_of VARCHAR(10), "
                 "normative_char_number INTEGER NOT NULL DEFAULT 0, computed_group INTEGER NOT "
                 "NULL DEFAULT 0, above_normative_group INTEGER NOT NULL DEFAULT 0, "
                 "used_percent_1 DOUBLE PRECISION, used_percent_2 DOUBLE PRECISION, remaining_1 "
                 "DOUBLE PRECISION, remaining_2 DOUBLE PRECISION, state_1 VARCHAR(16) NOT NULL "
                 "DEFAULT 'unknown', state_2 VARCHAR(16) NOT NULL DEFAULT 'unknown', "
                 "used_percent DOUBLE PRECISION, state VARCHAR(16) NOT NULL DEFAULT 'unknown', "
                 "max_overload INTEGER NOT NULL DEFAULT 0)")
                 .arg(id, bands));
    rawQuery(QStringLiteral("CREATE TABLE overloads (crane_number VARCHAR(16) NOT NULL, "
                            "recorder_number VARCHAR(16) NOT NULL, date VARCHAR(8) NOT NULL, time "
                            "VARCHAR(8) NOT NULL, moment1 INTEGER NOT NULL, moment2 INTEGER NOT "
                            "NULL, load1_t DOUBLE PRECISION, load2_t DOUBLE PRECISION, "
                            "occurred_on VARCHAR(10), reading_id BIGINT NOT NULL, PRIMARY KEY "
                            "(crane_number, recorder_number, date, time, moment1, moment2))"));
    // Three files: two readings, and the first one's image again with another operator's name;
    // the earlier program dated one of them in 2099 and kept wrong counters for another.
    const std::vector<std::vector<std::uint8_t>> files{
        build({.crane = 0x48,
               .char1 = 1000,
               .date = {0x15, 0x01, 0x26},
               .aheadDate = {{0x01, 0x01, 0x99}}}),
        build({.crane = 0x48, .char1 = 3000, .date = {0x15, 0x05, 0x26}}),
        build({.crane = 0x48,
               .char1 = 1000,
               .date = {0x15, 0x01, 0x26},
               .aheadDate = {{0x01, 0x01, 0x99}},
               .operatorName = "Петров"}),
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Each dump is packed and stored under the hash of the whole file, as the earlier schema
        // kept it.
        const auto packed = *archive::packDump(files[i]);
        const QString sha = QString::fromStdString(archive::sha256Hex(files[i]));
        rawQuery(QStringLiteral("INSERT INTO dumps VALUES (?, ?, 'zstd', ?)"),
                 {sha, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(files[i].size())),
                  QByteArray(reinterpret_cast<const char*>(packed.data()),
                             static_cast<qsizetype>(packed.size()))});
        // Each row carries only file, time and crane data, plus wrong derived values:
        // char_number_1 77 and a far-ahead as_of. The values checked below must come from the
        // dump.
        rawQuery(
            QStringLiteral("INSERT INTO readings (sha256, file_name, added_at, crane_number, "
                           "recorder_number, char_number_1, as_of) VALUES (?, ?, "
                           "'2026-06-01T08:00:00Z', '00000048', '00000001', 77, '2099-01-01')"),
            {sha, QStringLiteral("old-%1.drn").arg(i)});
    }
    // Read access must refuse the older schema rather than migrate it.
    const auto reader = archive::Archive::open(*archive::parseArchiveLocation(locationText()),
                                               archive::Access::Read);
    ASSERT_FALSE(reader.ok()) << "a command that only reads never migrates";
    EXPECT_EQ(reader.problem().kind, ProblemKind::OlderSchema);
    // The fixture's open succeeds where the read-only open refused, and the readings below are
    // read from the migrated archive.
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    const auto history = take(archive->history("00000048"));
    // files[0] and files[2] share an image, so the history shows two readings.
    ASSERT_EQ(history.size(), 2u) << "the same image twice is one reading";
    EXPECT_EQ(history[0].asOf, parseIsoDate("2026-01-15")) << "not the frames of 2099";
    EXPECT_FLOAT_EQ(history[0].service.charNumber1, 1000.0f) << "derived again from the dump";
    EXPECT_EQ(history[0].provenance.fileName, "old-0.drn") << "its provenance kept";
    EXPECT_EQ(history[0].provenance.addedAt, "2026-06-01T08:00:00Z");
    EXPECT_EQ(history[1].provenance.fileName, "old-1.drn");
    // All three rows are kept; the duplicate is folded only in the history and the crane list.
    EXPECT_EQ(rawQuery(QStringLiteral("SELECT COUNT(*) FROM readings")).toInt(), 3)
        << "no reading is lost";
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 1u);
    EXPECT_EQ(cranes[0].readings, 2);
    EXPECT_EQ(cranes[0].lastAsOf, parseIsoDate("2026-05-15"));
    EXPECT_TRUE(take(archive->check()).differences.empty());
    // The duplicate image is recognised against the migrated rows.
    EXPECT_EQ(take(archive->add(files[2], "again.drn")).status, AddStatus::Already);
    const auto added = take(archive->add(build({.crane = 0x48, .char1 = 4000}), "new.drn"));
    EXPECT_EQ(added.status, AddStatus::Added);
    // New ids continue after the copied rows, which took ids up to 3.
    EXPECT_GT(added.id, 3) << "ids go on after the copied ones";
}

// Each SystemOfRecord test runs once per engine, and engineName names the instances.
INSTANTIATE_TEST_SUITE_P(Engines, SystemOfRecord,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);
// ServerGone needs a server connection to cut, so it runs on PostgreSQL only.
INSTANTIATE_TEST_SUITE_P(Engines, ServerGone, ::testing::Values(Engine::Postgres), engineName);

} // namespace
} // namespace valta9::test
