/*
 * Rebuilds a schema 1 archive inside the caller's transaction. The old readings are held in memory
 * and each is derived again from its dump, with later readings of the same image marked as
 * duplicates. The readings are then written to a new table that replaces the old one, the
 * overloads table is rebuilt, and indexes and summary tables are added. Every statement runs
 * through the one SqlRun, and the first failure is returned at once.
 */
#include "archive/migration.h"

#include <QSqlQuery>
#include <map>

#include "archive/dump_packing.h"
#include "archive/prepared_reading.h"
#include "archive/rows.h"
#include "archive/schema.h"

namespace valta9::archive {

Result<void> migrateFromVersion1(SqlRun& run) {
    const Dialect& d = dialectOf(run.connection().engine());
    // The columns schema 1 had and this one keeps.
    std::vector<Column<StoredReading>> kept;
    for (const auto& c : readingColumns()) {
        if (c.since == 1) {
            kept.push_back(c);
        }
    }
    // All old rows are held in memory, since the old readings table is dropped later in this same
    // function.
    QSqlQuery old = run.query();
    if (auto done = run.exec(old, "SELECT " + columnList<StoredReading>(kept) +
                                      " FROM readings ORDER BY id");
        !done) {
        return done.problem();
    }
    std::vector<StoredReading> readings;
    while (old.next()) {
        readings.push_back(recordOf<StoredReading>(old, kept));
    }
    old.finish();

    QSqlQuery dump = run.query();
    if (auto done = run.prepare(dump, "SELECT size, compression, data FROM dumps WHERE sha256 = ?");
        !done) {
        return done.problem();
    }
    // Maps an image hash to the id of its first reading; readings arrive in id order, so ids 3 and
    // 7 sharing an image give 3 duplicateOf 0 and 7 duplicateOf 3.
    std::map<std::string, std::int64_t> firstOfImage;
    for (StoredReading& r : readings) {
        dump.addBindValue(qs(r.sha256));
        if (auto done = run.exec(dump); !done) {
            return done.problem();
        }
        // No bytes when the dump row is absent or storedDump gives nothing; finishing the
        // statement lets it run again with the next hash.
        const auto bytes = dump.next() ? storedDump(dump, 0, r.sha256) : std::nullopt;
        dump.finish();
        if (bytes) {
            r = derivedReading(*bytes, r);
        } else {
            // Its old values stand, marked as derived by the old rules; archive check tells it.
            r.imageSha256 = r.sha256;
            r.derivation = 1;
        }
        const auto [first, isFirst] = firstOfImage.emplace(r.imageSha256, r.id);
        r.duplicateOf = isFirst ? 0 : first->second;
    }

    for (const std::string& statement : {readingsTable(d, "readings_v2")}) {
        if (auto done = run.exec(statement); !done) {
            return done.problem();
        }
    }
    std::string marks;
    // One placeholder per reading column, in the order columnList uses: three columns would give
    // "?, ?, ?".
    for (std::size_t i = 0; i < readingColumns().size(); ++i) {
        marks += i == 0 ? "?" : ", ?";
    }
    QSqlQuery insert = run.query();
    if (auto done = run.prepare(insert, "INSERT INTO readings_v2 (" + columnList(readingColumns()) +
                                            ") VALUES (" + marks + ")");
        !done) {
        return done.problem();
    }
    for (const StoredReading& r : readings) {
        for (const auto& c : readingColumns()) {
            insert.addBindValue(variantOf(c.get(r, c.index), c.type));
        }
        if (auto done = run.exec(insert); !done) {
            return done.problem();
        }
    }
    std::vector<std::string> steps;
    // The dialect's checkNow, where it has one, runs before any table is dropped.
    if (!d.checkNow.empty()) {
        steps.emplace_back(d.checkNow);
    }
    // Order matters: each old table is dropped only after its rows are copied, and then its _v2
    // table takes its name; in the overloads copy a NULL occurred_on becomes '' and moment is the
    // larger of the two, so 120 and 95 give 120.
    steps.insert(steps.end(),
                 {
                     "DROP TABLE readings",
                     "ALTER TABLE readings_v2 RENAME TO readings",
                     "CREATE INDEX readings_crane ON readings (crane_number, recorder_number)",
                     "CREATE UNIQUE INDEX readings_image ON readings (image_sha256) WHERE "
                     "duplicate_of IS NULL",
                     craneSummariesTable(d),
                     sentReadingsTable(),
                     // The overload records keyed by crane and day, each with its larger moment.
                     overloadsTable(d, "overloads_v2"),
                     "INSERT INTO overloads_v2 (crane_number, recorder_number, date, time, "
                     "moment1, moment2, load1_t, load2_t, occurred_on, moment, reading_id) SELECT "
                     "crane_number, recorder_number, date, time, moment1, moment2, load1_t, "
                     "load2_t, COALESCE(occurred_on, ''), CASE WHEN moment1 > moment2 THEN "
                     "moment1 ELSE moment2 END, reading_id FROM overloads",
                     "DROP TABLE overloads",
                     "ALTER TABLE overloads_v2 RENAME TO overloads",
                 });
    for (const std::string& index : fleetIndexes(d)) {
        steps.push_back(index);
    }
    if (!d.resetReadingIds.empty()) {
        steps.emplace_back(d.resetReadingIds);
    }
    if (!d.postgres) {
        steps.push_back("PRAGMA application_id = " + std::to_string(kApplicationId));
    }
    for (const std::string& statement : steps) {
        if (auto done = run.exec(statement); !done) {
            return done.problem();
        }
    }
    // Summaries come last, from the migrated readings and overloads.
    return refreshAllSummaries(run);
}

} // namespace valta9::archive
