/*
 * Reads stored readings and dump files back from the archive, and works out the crane summary rows
 * again. refreshSummaries selects the cranes' non-duplicate readings and the largest overload
 * moment of each crane, then groups the readings by crane. It assesses and summarizes each crane,
 * gathers the rows in a staging table, and upserts them all into crane_summaries with one
 * statement. Every statement goes through the caller's SqlRun, so the work joins whatever
 * transaction is open on that connection.
 */
#include "archive/rows.h"

#include <map>

#include "archive/dump_packing.h"
#include "archive/prepared_reading.h"
#include "archive/schema.h"
#include "archive/staging.h"
#include "readings/crane_history.h"

namespace valta9::archive {

std::optional<std::vector<std::uint8_t>> storedDump(const QSqlQuery& row, int at,
                                                    std::string_view sha256) {
    // The size is read and checked before unpacking, so that a row claiming more than
    // kLargestDumpFile is turned away without any unpacking.
    const auto size = static_cast<std::size_t>(row.value(at).toLongLong());
    if (row.value(at + 1).toString() != QLatin1String(kPacking) || size > kLargestDumpFile) {
        return std::nullopt;
    }
    const QByteArray data = row.value(at + 2).toByteArray();
    auto bytes = unpackDump(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                      static_cast<std::size_t>(data.size())),
                            size);
    // A failed unpack, or bytes whose hash differs from the stored one, both give nothing rather
    // than bytes that might be wrong.
    if (!bytes || sha256Hex(*bytes) != sha256) {
        return std::nullopt;
    }
    return bytes;
}

Result<std::vector<StoredReading>> selectReadings(SqlRun& run, std::string_view condition,
                                                  const QVariantList& bound) {
    QSqlQuery query = run.query();
    // The condition is spliced in as text, and its placeholders are filled by the bound values in
    // the order they are listed.
    if (auto done = run.prepare(query, "SELECT " + columnList(readingColumns()) +
                                           " FROM readings WHERE " + std::string(condition));
        !done) {
        return done.problem();
    }
    for (const QVariant& value : bound) {
        query.addBindValue(value);
    }
    if (auto done = run.exec(query); !done) {
        return done.problem();
    }
    std::vector<StoredReading> readings;
    while (query.next()) {
        // The columns come back in the order columnList wrote them, id included, so recordOf reads
        // them from index 0.
        readings.push_back(recordOf(query, readingColumns()));
    }
    // next() returns false both at the end and on an error, and only lastError tells the two
    // apart.
    if (query.lastError().isValid()) {
        return run.failure(query);
    }
    return readings;
}

namespace {

// Gives the largest overload moment of each crane. A crane with no overload rows has no entry, and
// the caller treats that as 0.
Result<std::map<CraneKey, int>> largestOverloads(SqlRun& run, std::string_view cranes) {
    QSqlQuery query = run.query();
    if (auto done =
            run.exec(query, "SELECT crane_number, recorder_number, MAX(moment) FROM "
                            "overloads WHERE (crane_number, recorder_number) IN (" +
                                std::string(cranes) + ") GROUP BY crane_number, recorder_number");
        !done) {
        return done.problem();
    }
    std::map<CraneKey, int> largest;
    while (query.next()) {
        largest[{query.value(0).toString().toStdString(),
                 query.value(1).toString().toStdString()}] = query.value(2).toInt();
    }
    return largest;
}

} // namespace

Result<void> refreshSummaries(SqlRun& run, std::string_view cranes) {
    // Rows marked as duplicates of another reading are left out, so each image counts once in the
    // summary.
    auto readings =
        selectReadings(run, "duplicate_of IS NULL AND (crane_number, recorder_number) IN (" +
                                std::string(cranes) + ")");
    if (!readings) {
        return readings.problem();
    }
    auto largest = largestOverloads(run, cranes);
    if (!largest) {
        return largest.problem();
    }
    std::map<CraneKey, std::vector<StoredReading>> byCrane;
    for (StoredReading& r : *readings) {
        CraneKey key{r.service.craneNumber, r.service.recorderNumber};
        // The readings are moved into byCrane, so *readings must not be read after this loop.
        byCrane[key].push_back(std::move(r));
    }
    std::vector<StagedColumn> columns;
    std::string names;
    std::string updates;
    // The staged columns and both SQL lists come from craneColumns. The two key columns stay out
    // of the SET list because they form the conflict target.
    for (const auto& c : craneColumns()) {
        columns.push_back({std::string(c.name), c.type, false});
        names += (names.empty() ? "" : ", ") + std::string(c.name);
        if (c.name != "crane_number" && c.name != "recorder_number") {
            updates += (updates.empty() ? "" : ", ") + std::string(c.name) + " = excluded." +
                       std::string(c.name);
        }
    }
    // All the batch's cranes in one statement, whatever their number.
    Staging staged("staged_summaries", std::move(columns));
    if (auto done = staged.open(run); !done) {
        return done.problem();
    }
    for (auto& [key, craneReadings] : byCrane) {
        // selectReadings returns readings as stored, so they are assessed here, against the
        // crane's other readings, before the summary is made.
        assessHistory(craneReadings);
        const auto found = largest->find(key);
        const CraneSummary summary =
            summarizeCrane(craneReadings, found == largest->end() ? 0 : found->second);
        std::vector<Staged> row;
        for (const auto& c : craneColumns()) {
            const Cell cell = c.get(summary, c.index);
            // Each alternative of the Cell becomes the same alternative of Staged, so the row
            // keeps the column order of craneColumns.
            std::visit([&row](const auto& v) { row.emplace_back(v); }, cell);
        }
        staged.add(std::move(row));
    }
    if (auto done = staged.send(run); !done) {
        return done.problem();
    }
    // SQLite needs a WHERE on INSERT ... SELECT before ON CONFLICT to tell the upsert clause apart
    // from a join's ON, and 1 = 1 supplies one. On conflict every column except the key takes the
    // staged value.
    if (auto done = run.exec("INSERT INTO crane_summaries (" + names + ") SELECT " + names +
                             " FROM staged_summaries WHERE 1 = 1 ON CONFLICT (crane_number, "
                             "recorder_number) DO UPDATE SET " +
                             updates);
        !done) {
        return done.problem();
    }
    return {};
}

Result<void> refreshAllSummaries(SqlRun& run) {
    // The subquery lists one key per reading, repeats included, which IN tolerates, so every crane
    // with a reading is refreshed.
    return refreshSummaries(run, "SELECT crane_number, recorder_number FROM readings");
}

} // namespace valta9::archive
