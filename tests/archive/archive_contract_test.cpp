// One suite for every engine the archive runs on: the same cases against an SQLite file and a
// real PostgreSQL server.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <tuple>

#include "archive/record_dump.h"
#include "archive_fixture.h"
#include "dump_builder.h"
#include "image/as_of_date.h"
#include "model/loaded_image.h"
#include "sample_dump.h"

namespace valta9::test {
namespace {

// Decodes the dump under the name "x.drn". A failed decode is recorded as a non-fatal failure, and
// the partly filled image is still returned.
LoadedImage decoded(const std::vector<std::uint8_t>& bytes) {
    LoadedImage image;
    EXPECT_TRUE(OpenDumpBytes(bytes, bytes.size(), "x.drn", image).ok());
    return image;
}

// The sound overload records of the dumps, each once by date, time and moments.
std::set<std::tuple<std::string, std::string, int, int>>
overloadEvents(const std::vector<std::vector<std::uint8_t>>& dumps) {
    // The set keeps each (date, time, moment1, moment2) tuple once. Two dumps carrying the same
    // overload therefore add a single entry.
    std::set<std::tuple<std::string, std::string, int, int>> events;
    for (const auto& bytes : dumps) {
        for (const OverloadRecord& o : decoded(bytes).overloads) {
            // Empty records and records with a bad checksum are left out, as they would be for the
            // archive.
            if (!o.empty() && o.checksumOk) {
                events.emplace(o.date, o.time, o.moment1, o.moment2);
            }
        }
    }
    return events;
}

// A crane of group A1 (8000) whose winch 1 has used 9000 cycles, with one overload of 130 %
// on 10.06.26 and a service life ending in 2020.
std::vector<std::uint8_t> usedUpCrane() {
    DumpBuilder d;
    d.bytes(0, {0x99, 0x99, 0x99, 0x00})
        .bytes(8, {1})
        .bytes(14, {0x01, 0x00, 0x00, 0x00})
        .bytes(18, {0x01, 0x01, 0x20, 20})
        .f32(26, 9000.0f)
        .bytes(frameAt(2047), {0x15, 0x06, 0x26})
        .bytes(overloadAt(0), {130, 0})
        .bytes(overloadAt(0) + 10, {0x10, 0x06, 0x26, 0x00, 0x00, 0x12})
        .sealAll()
        .bytes(frameAt(2047) + 31, {175})
        .bytes(overloadAt(0) + 17, {175});
    return d.build();
}

using ArchiveContract = ArchiveFixture;

// A dump and the same dump with one byte appended must both map to one reading id with status
// Already. After four adds (a, a again, the longer a, b), the dumps table holds exactly 2 rows.
TEST_P(ArchiveContract, GivesEveryDumpBackByteForByteAndStoresItOnce) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    const auto a = sample::generateCraneReading(7, 0).bytes;
    auto tail = a;
    tail.push_back(0x42); // one byte more behind the tail: the same recorder image
    const auto b = sample::generateCraneReading(7, 1).bytes;

    const auto first = take(archive->add(a, "a.drn"));
    EXPECT_EQ(first.status, AddStatus::Added);
    const auto again = take(archive->add(a, "copy of a.drn"));
    EXPECT_EQ(again.status, AddStatus::Already);
    EXPECT_EQ(again.id, first.id);
    const auto longer = take(archive->add(tail, "longer a.drn"));
    EXPECT_EQ(longer.status, AddStatus::Already) << "one image is one reading";
    EXPECT_EQ(longer.id, first.id);
    const auto other = take(archive->add(b, "b.drn"));
    EXPECT_EQ(other.status, AddStatus::Added);
    EXPECT_NE(other.id, first.id);

    EXPECT_EQ(take(archive->dumpBytes(first.id)), a);
    EXPECT_EQ(take(archive->dumpBytes(other.id)), b);
    EXPECT_EQ(rawQuery("SELECT COUNT(*) FROM dumps").toInt(), 2);

    // The sum is larger than either stored id; ids 1 and 2, for example, give 103, which no
    // reading has.
    const auto missing = archive->dumpBytes(first.id + other.id + 100);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.problem().kind, ProblemKind::NotFound);
}

TEST_P(ArchiveContract, KeepsEveryDecodedValueAndRatesByTheEarliestReading) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    std::vector<std::vector<std::uint8_t>> dumps;
    std::vector<std::filesystem::path> files;
    // After this loop, dumps[0] is k = 2 (the newest), dumps[1] is k = 0 (the oldest) and dumps[2]
    // is k = 1.
    for (int k : {2, 0, 1}) { // stored out of order: history orders by date, not by arrival
        dumps.push_back(sample::generateCraneReading(7, k).bytes);
        files.push_back(writeFile("crane7-" + std::to_string(k) + ".drn", dumps.back()));
    }
    std::vector<std::size_t> seen;
    // The callback must run once per file, with done counting 1, 2, 3 against a total of 3.
    const auto summary = take(archive->addFiles(
        files, [&](std::size_t done, std::size_t total, const AddOutcome& outcome) {
            EXPECT_EQ(total, 3u);
            EXPECT_EQ(outcome.status, AddStatus::Added);
            seen.push_back(done);
        }));
    EXPECT_EQ(summary.added, 3);
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3}));

    const auto history = take(archive->history("00010007"));
    ASSERT_EQ(history.size(), 3u);
    const LoadedImage oldest = decoded(dumps[1]);
    const LoadedImage newest = decoded(dumps[0]);
    const auto& r0 = history[0];
    EXPECT_EQ(r0.service.recorderNumber, "02000007");
    EXPECT_EQ(r0.service.charNumber1, oldest.service.charNumber1) << "stored exactly";
    EXPECT_EQ(r0.service.workingCycles, oldest.service.workingCycles);
    EXPECT_EQ(r0.service.motorMinutes, oldest.service.motorMinutes);
    EXPECT_EQ(r0.service.installationDate, "22.03.19");
    EXPECT_EQ(r0.operatorInfo.organisation, oldest.operatorInfo.organisation);
    EXPECT_EQ(r0.asOf, asOfDate(oldest.frames));
    // Only the last 12 characters, the length of crane7-0.drn, are compared, so any folder in
    // front of the stored name does not matter.
    EXPECT_EQ(r0.provenance.fileName.substr(r0.provenance.fileName.size() - 12), "crane7-0.drn");
    // The earliest reading is rated from the installation date; every later one is rated from the
    // archive's earlier readings.
    EXPECT_EQ(r0.assessment.rateBasis, RateBasis::Installation);
    EXPECT_EQ(history[1].assessment.rateBasis, RateBasis::Archive);

    const auto& r2 = history[2];
    EXPECT_EQ(r2.asOf, asOfDate(newest.frames));
    ASSERT_TRUE(r2.assessment.ratePerYear && r0.asOf && r2.asOf);
    // Rate = (newest charNumber1 − oldest charNumber1) / days × 365.25. For example, 730 more
    // cycles over 365 days gives 730.5 per year.
    const double days = static_cast<double>((*r2.asOf - *r0.asOf).count());
    EXPECT_NEAR(*r2.assessment.ratePerYear,
                (double(newest.service.charNumber1) - oldest.service.charNumber1) / days * 365.25,
                1e-6);
    EXPECT_EQ(rawQuery("SELECT COUNT(*) FROM overloads WHERE crane_number = '00010007'").toInt(),
              static_cast<int>(overloadEvents(dumps).size()))
        << "each overload once, however many readings carry it";

    // A reading fetched by id must carry the same hash and projected end as its entry in the
    // history.
    const auto byId = take(archive->reading(r2.id));
    EXPECT_EQ(byId.sha256, r2.sha256);
    EXPECT_EQ(byId.assessment.projectedEnd, r2.assessment.projectedEnd);
}

// Crane 7 arrives twice, with k = 2 stored before k = 0, next to crane 8 and the used-up crane.
// Three cranes come back, and the checks index them in ascending crane-number order.
TEST_P(ArchiveContract, ListsCranesByTheirLatestReadingAndAnswersFleetQueries) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    for (const auto& [name, bytes] :
         {std::pair{"c7-2.drn", sample::generateCraneReading(7, 2).bytes},
          {"c7-0.drn", sample::generateCraneReading(7, 0).bytes},
          {"c8-0.drn", sample::generateCraneReading(8, 0).bytes},
          {"used-up.drn", usedUpCrane()}}) {
        EXPECT_EQ(take(archive->add(bytes, name)).status, AddStatus::Added);
    }
    const auto cranes = take(archive->cranes());
    ASSERT_EQ(cranes.size(), 3u);
    EXPECT_EQ(cranes[0].craneNumber, "00010007");
    EXPECT_EQ(cranes[0].readings, 2);
    EXPECT_EQ(cranes[0].lastAsOf,
              asOfDate(decoded(sample::generateCraneReading(7, 2).bytes).frames))
        << "the newest reading by date, not the last stored";
    EXPECT_EQ(cranes[0].state, ResourceState::Normal);
    EXPECT_EQ(cranes[2].craneNumber, "00999999");
    EXPECT_EQ(cranes[2].recorderNumber, "00000001");
    EXPECT_EQ(cranes[2].state, ResourceState::Exhausted);
    ASSERT_TRUE(cranes[2].usedPercent);
    // 9000 used cycles out of 8000 give 9000 / 8000 × 100 = 112.5 percent.
    EXPECT_DOUBLE_EQ(*cranes[2].usedPercent, 112.5);
    EXPECT_EQ(cranes[2].maxOverload, 130);
    EXPECT_EQ(cranes[2].serviceLifeEndYear, 2020);

    const auto numbers = [&](const FleetQuery& q) {
        std::vector<std::string> out;
        for (const CraneSummary& c : take(archive->query(q))) {
            out.push_back(c.craneNumber);
        }
        return out;
    };
    // Each filter below is checked on its own, after q = {} resets the previous ones.
    const std::vector<std::string> all{"00010007", "00010008", "00999999"};
    const std::vector<std::string> usedUp{"00999999"};
    const std::vector<std::string> none;
    FleetQuery q;
    EXPECT_EQ(numbers(q), all);
    q.usedMin = 100.0;
    EXPECT_EQ(numbers(q), usedUp);
    q = {};
    // The limit is strict: a life ending in 2020 passes a limit of 2021 but not one of 2020.
    q.lifeEndBefore = 2021;
    EXPECT_EQ(numbers(q), usedUp);
    q.lifeEndBefore = 2020;
    EXPECT_EQ(numbers(q), none);
    q = {};
    q.overloadMin = 129; // the generated cranes' overloads stay below 129 %
    EXPECT_EQ(numbers(q), usedUp);
    q = {};
    q.from = parseIsoDate("2026-06-10");
    q.to = parseIsoDate("2026-06-10");
    EXPECT_EQ(numbers(q), usedUp) << "both ends of the range belong to it";
    q.from = parseIsoDate("2026-06-11");
    q.to = std::nullopt;
    EXPECT_EQ(numbers(q), none);
    q = {};
    // The used-up crane's overload is dated 2026, so the end date of 2025-12-31 drops it, while
    // both generated cranes still qualify.
    q.overloadMin = 100;
    q.to = parseIsoDate("2025-12-31");
    EXPECT_EQ(numbers(q), (std::vector<std::string>{"00010007", "00010008"}));
}

TEST_P(ArchiveContract, RefusesWhatIsNoDumpAndStoresTheRest) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    // Four inputs in order: a 3-byte file, a path that does not exist, the folder itself and a
    // good dump. The refusals keep that order, and each message names its cause.
    const std::vector<std::filesystem::path> files{
        writeFile("short.drn", {1, 2, 3}), folder() / "missing.drn", folder(),
        writeFile("good.drn", sample::generateCraneReading(3, 0).bytes)};
    const auto summary = take(archive->addFiles(files));
    EXPECT_EQ(summary.added, 1);
    ASSERT_EQ(summary.refused.size(), 3u);
    EXPECT_NE(summary.refused[0].refusal->message().find("размер 3 байт"), std::string::npos);
    EXPECT_NE(summary.refused[1].refusal->message().find("нет такого файла"), std::string::npos);
    EXPECT_NE(summary.refused[2].refusal->message().find("папка"), std::string::npos);
}

TEST_P(ArchiveContract, RefusesDamagedDumpDataAndANewerSchema) {
    {
        auto archive = openArchive();
        ASSERT_TRUE(archive);
        const auto a = take(archive->add(sample::generateCraneReading(1, 0).bytes, "a.drn"));
        const auto b = take(archive->add(sample::generateCraneReading(1, 1).bytes, "b.drn"));
        // B's stored bytes put under A's name, as a broken disk or a careless hand might.
        rawQuery("UPDATE dumps SET data = (SELECT data FROM dumps d JOIN readings r ON "
                 "r.sha256 = d.sha256 WHERE r.id = ?) WHERE sha256 = (SELECT sha256 FROM "
                 "readings WHERE id = ?)",
                 {QVariant::fromValue<qlonglong>(b.id), QVariant::fromValue<qlonglong>(a.id)});
        const auto damaged = archive->dumpBytes(a.id);
        ASSERT_FALSE(damaged.ok());
        EXPECT_EQ(damaged.problem().kind, ProblemKind::Damaged);
    }
    {
        // A reopened archive still answers, and both readings belong to crane 1, so the list has
        // one crane.
        auto reopened = openArchive();
        ASSERT_TRUE(reopened) << "an archive of this program's schema opens again";
        EXPECT_EQ(take(reopened->cranes()).size(), 1u);
    }
    // A schema version row of 99 must make even a read-only open fail with NewerSchema.
    rawQuery("INSERT INTO schema_version (version) VALUES (99)");
    auto location = archive::parseArchiveLocation(locationText());
    const auto newer = archive::Archive::open(*location, archive::Access::Read);
    ASSERT_FALSE(newer.ok());
    EXPECT_EQ(newer.problem().kind, ProblemKind::NewerSchema);
}

TEST_P(ArchiveContract, RecordsFromWorkerThreadsEachOnItsOwnConnection) {
    const auto location = *archive::parseArchiveLocation(locationText());
    {
        // Opening once and closing again creates the schema before the threads start.
        auto archive = openArchive(); // the schema is there before the threads race for it
        ASSERT_TRUE(archive);
    }
    std::vector<std::vector<std::uint8_t>> dumps;
    for (int k = 0; k < 4; ++k) {
        dumps.push_back(sample::generateCraneReading(5, k).bytes);
    }
    // Every slot starts as a Failed result, so a thread that never stored anything still shows up
    // as a failure. Each thread writes only its own slot.
    std::vector<Result<AddOutcome>> results(dumps.size(),
                                            makeProblem(ProblemKind::Failed, "", "not run"));
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        workers.emplace_back([&, i] {
            results[i] = archive::recordDump(location, dumps[i], "r" + std::to_string(i) + ".drn");
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(take(result).status, AddStatus::Added);
    }
    auto archive = openArchive();
    EXPECT_EQ(take(archive->history("00010005")).size(), dumps.size());
}

// More files than one transaction takes: on PostgreSQL two connections store alternate
// batches. A file given twice, once in each, is stored once, and progress comes in file order.
TEST_P(ArchiveContract, ImportOfManyFilesStoresEachOnceAndReportsInOrder) {
    auto archive = openArchive();
    ASSERT_TRUE(archive);
    std::vector<std::filesystem::path> files;
    std::vector<std::vector<std::uint8_t>> dumps;
    // 26 cranes × 5 readings gives 130 files.
    for (int crane = 0; crane < 26; ++crane) {
        for (int k = 0; k < 5; ++k) {
            dumps.push_back(
                sample::generateCraneReading(static_cast<std::uint32_t>(100 + crane), k).bytes);
            files.push_back(writeFile("m" + std::to_string(files.size()) + ".drn", dumps.back()));
        }
    }
    // A copy of file 3 is inserted at index 100, making 131 entries. The original stays at index
    // 3, so 130 are added and 1 is already stored.
    files.insert(files.begin() + 100, files[3]);
    std::vector<AddOutcome> seen;
    const auto summary = take(
        archive->addFiles(files, [&](std::size_t done, std::size_t, const AddOutcome& outcome) {
            EXPECT_EQ(done, seen.size() + 1);
            seen.push_back(outcome);
        }));
    EXPECT_EQ(summary.added, 130);
    EXPECT_EQ(summary.already, 1);
    ASSERT_EQ(seen.size(), files.size());
    // Either copy may be stored first when the two go over two connections at once.
    EXPECT_NE(seen[100].status, seen[3].status);
    EXPECT_EQ(seen[100].id, seen[3].id);
    EXPECT_EQ(rawQuery("SELECT COUNT(DISTINCT id) FROM readings").toInt(), 130);
    // The last five dumps belong to crane 125, the last one generated.
    EXPECT_EQ(rawQuery("SELECT COUNT(*) FROM overloads WHERE crane_number = '00010125'").toInt(),
              static_cast<int>(overloadEvents({dumps.end() - 5, dumps.end()}).size()));
}

// Two engineers add readings of one crane to the same archive at once, each with a batch that
// overlaps the other's: nothing is lost and every dump is stored once.
TEST_P(ArchiveContract, TwoProgramsAddingReadingsOfOneCraneAtOnceLoseNothing) {
    {
        auto archive = openArchive(); // an archive the service organisation set up
        ASSERT_TRUE(archive);
    }
    // The first program adds readings 0 to 8 and the second adds 3 to 11, so the six readings 3 to
    // 8 overlap: added is 12 and already is 6.
    constexpr int kReadings = 12;
    std::vector<std::filesystem::path> files;
    std::vector<std::vector<std::uint8_t>> dumps;
    for (int k = 0; k < kReadings; ++k) {
        dumps.push_back(sample::generateCraneReading(9, k).bytes);
        files.push_back(writeFile("crane9-" + std::to_string(k) + ".drn", dumps.back()));
    }
    // In reverse, the index is last + first − k. With first 3 and last 11, k = 3 gives 11 and k =
    // 11 gives 3.
    const auto start = [&](int first, int last, bool reversed) {
        QStringList args{QStringLiteral("archive"), QStringLiteral("add")};
        for (int k = first; k <= last; ++k) {
            args << QString::fromStdString(
                files[static_cast<std::size_t>(reversed ? last + first - k : k)].string());
        }
        args << QStringLiteral("--archive") << QString::fromStdString(locationText())
             << QStringLiteral("--json");
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(VALTA9_CLI_PATH), args);
        return process;
    };
    // The second takes the shared readings in the opposite order.
    auto first = start(0, 8, false);
    auto second = start(3, kReadings - 1, true);
    int added = 0;
    int already = 0;
    // Both processes are already running before the first wait, so they overlap even though the
    // waits come one after the other.
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000)) << "bounded: a hang fails the test";
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // With --json, stdout is one JSON object, and its added, already and refused fields are
        // summed over both runs.
        const auto j = nlohmann::json::parse(p->readAllStandardOutput().toStdString());
        added += j["added"].get<int>();
        already += j["already"].get<int>();
        EXPECT_TRUE(j["refused"].empty()) << j.dump();
    }
    EXPECT_EQ(added, kReadings);
    EXPECT_EQ(already, 6);
    EXPECT_EQ(rawQuery("SELECT COUNT(*) FROM dumps").toInt(), kReadings);
    EXPECT_EQ(rawQuery("SELECT COUNT(*) FROM readings").toInt(), kReadings);
    EXPECT_EQ(rawQuery("SELECT COUNT(DISTINCT sha256) FROM readings").toInt(), kReadings);
    EXPECT_EQ(rawQuery("SELECT COUNT(*) FROM overloads").toInt(),
              static_cast<int>(overloadEvents(dumps).size()));
}

// The same cases run once on an SQLite file and once on a PostgreSQL server.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveContract,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

} // namespace
} // namespace valta9::test
