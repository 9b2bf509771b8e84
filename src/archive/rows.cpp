#include "archive/rows.h"

#include <map>

#include "archive/schema.h"
#include "readings/crane_history.h"

namespace valta9::archive {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Result<std::vector<StoredReading>> selectReadings(SqlRun& run, std::string_view condition,
                                                  const QVariantList& bound) {
    QSqlQuery query = run.query();
    if (auto problem = run.prepare(query, "SELECT " + columnList(readingColumns()) +
                                              " FROM readings WHERE " + std::string(condition))) {
        return *problem;
    }
    for (const QVariant& value : bound) {
        query.addBindValue(value);
    }
    if (auto problem = run.exec(query)) {
        return *problem;
    }
    std::vector<StoredReading> readings;
    while (query.next()) {
        readings.push_back(recordOf(query, readingColumns()));
    }
    if (query.lastError().isValid()) {
        return run.failure(query);
    }
    return readings;
}

namespace {

Result<std::map<CraneKey, int>> largestOverloads(SqlRun& run, const std::set<CraneKey>* only) {
    QSqlQuery query = run.query();
    std::string sql = "SELECT crane_number, recorder_number, MAX(CASE WHEN moment1 > moment2 "
                      "THEN moment1 ELSE moment2 END) FROM overloads";
    if (only != nullptr) {
        sql += " WHERE crane_number = ? AND recorder_number = ?";
    }
    sql += " GROUP BY crane_number, recorder_number";
    std::map<CraneKey, int> largest;
    if (only == nullptr) {
        if (auto problem = run.exec(query, sql)) {
            return *problem;
        }
        while (query.next()) {
            largest[{query.value(0).toString().toStdString(),
                     query.value(1).toString().toStdString()}] = query.value(2).toInt();
        }
        return largest;
    }
    if (auto problem = run.prepare(query, sql)) {
        return *problem;
    }
    for (const CraneKey& crane : *only) {
        query.addBindValue(qs(crane.first));
        query.addBindValue(qs(crane.second));
        if (auto problem = run.exec(query)) {
            return *problem;
        }
        if (query.next()) {
            largest[crane] = query.value(2).toInt();
        }
        query.finish();
    }
    return largest;
}

Result<void> writeSummaries(SqlRun& run, std::vector<StoredReading> readings,
                            const std::map<CraneKey, int>& largest) {
    std::map<CraneKey, std::vector<StoredReading>> byCrane;
    for (StoredReading& r : readings) {
        if (r.duplicateOf == 0) {
            CraneKey key{r.service.craneNumber, r.service.recorderNumber};
            byCrane[key].push_back(std::move(r));
        }
    }
    std::string names;
    std::string marks;
    std::string updates;
    for (const auto& c : craneColumns()) {
        names += (names.empty() ? "" : ", ") + std::string(c.name);
        marks += marks.empty() ? "?" : ", ?";
        if (c.name != "crane_number" && c.name != "recorder_number") {
            updates += (updates.empty() ? "" : ", ") + std::string(c.name) + " = excluded." +
                       std::string(c.name);
        }
    }
    QSqlQuery upsert = run.query();
    if (auto problem =
            run.prepare(upsert, "INSERT INTO crane_summaries (" + names + ") VALUES (" + marks +
                                    ") ON CONFLICT (crane_number, recorder_number) DO "
                                    "UPDATE SET " +
                                    updates)) {
        return *problem;
    }
    for (auto& [key, craneReadings] : byCrane) {
        assessHistory(craneReadings);
        const auto found = largest.find(key);
        const CraneSummary summary =
            summarizeCrane(craneReadings, found == largest.end() ? 0 : found->second);
        for (const auto& c : craneColumns()) {
            upsert.addBindValue(variantOf(c.get(summary, c.index), c.type));
        }
        if (auto problem = run.exec(upsert)) {
            return *problem;
        }
    }
    return {};
}

} // namespace

Result<void> refreshSummaries(SqlRun& run, const std::set<CraneKey>& cranes) {
    std::vector<StoredReading> readings;
    for (const CraneKey& crane : cranes) {
        auto rows = selectReadings(run, "crane_number = ? AND recorder_number = ?",
                                   {qs(crane.first), qs(crane.second)});
        if (!rows) {
            return rows.problem();
        }
        for (StoredReading& r : *rows) {
            readings.push_back(std::move(r));
        }
    }
    auto largest = largestOverloads(run, &cranes);
    if (!largest) {
        return largest.problem();
    }
    return writeSummaries(run, std::move(readings), *largest);
}

Result<void> refreshAllSummaries(SqlRun& run) {
    auto readings = selectReadings(run, "1 = 1");
    if (!readings) {
        return readings.problem();
    }
    auto largest = largestOverloads(run, nullptr);
    if (!largest) {
        return largest.problem();
    }
    return writeSummaries(run, std::move(*readings), *largest);
}

} // namespace valta9::archive
