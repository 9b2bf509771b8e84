// What the archive answers: the crane list, fleet queries, a crane's history, one reading and
// its dump.
#include <QSqlQuery>

#include "archive/archive.h"
#include "archive/dump_packing.h"
#include "archive/prepared_reading.h"
#include "archive/rows.h"
#include "archive/schema.h"
#include "readings/crane_history.h"

namespace valta9::archive {

// Both lists come from craneRows; with no filter, every crane that has at least one reading is
// listed.
Result<std::vector<CraneSummary>> Archive::cranes() {
    return craneRows(nullptr);
}

Result<std::vector<CraneSummary>> Archive::query(const FleetQuery& filter) {
    return craneRows(&filter);
}

Result<std::vector<CraneSummary>> Archive::craneRows(const FleetQuery* filter) {
    // With no archive open, the answer is an empty list rather than a problem.
    if (!m_connection) {
        return std::vector<CraneSummary>{};
    }
    // Each crane's summary row is kept up to date by every import: one row a crane is read.
    std::string sql = "SELECT " + columnList(craneColumns(), "s") +
                      " FROM crane_summaries s WHERE s.readings > 0";
    // Values are bound by position, so each condition appends its value in the order of its
    // placeholder: a filter with from and overloadMin binds from first, then overloadMin.
    QVariantList bound;
    if (filter && filter->asksForOverloads() && !filter->from && !filter->to) {
        // The largest record of each crane is in its summary: the same records the crane list
        // tells, a record without a real date among them.
        sql += " AND s.max_overload >= ?";
        bound << *filter->overloadMin;
    } else if (filter && filter->asksForOverloads()) {
        // A record without a real date never falls in a range; the records are read through
        // their index by day.
        sql += " AND (s.crane_number, s.recorder_number) IN (SELECT o.crane_number, "
               "o.recorder_number FROM overloads o WHERE o.occurred_on <> ''";
        if (filter->from) {
            sql += " AND o.occurred_on >= ?";
            bound << variantOf(dateCell(filter->from), ColumnType::Day);
        }
        if (filter->to) {
            sql += " AND o.occurred_on <= ?";
            bound << variantOf(dateCell(filter->to), ColumnType::Day);
        }
        if (filter->overloadMin) {
            sql += " AND o.moment >= ?";
            bound << *filter->overloadMin;
        }
        sql += ")";
    }
    if (filter && filter->usedMin) {
        sql += " AND s.used_percent >= ?";
        bound << *filter->usedMin;
    }
    if (filter && filter->lifeEndBefore) {
        sql += " AND s.service_life_end_year < ?";
        bound << *filter->lifeEndBefore;
    }
    if (filter && filter->notReadSince) {
        // A crane whose last reading has no date counts as not read since the given day.
        sql += " AND (s.last_as_of IS NULL OR s.last_as_of < ?)";
        bound << variantOf(dateCell(filter->notReadSince), ColumnType::Day);
    }
    if (filter && filter->exhaustedBefore) {
        // A crane matches when its projection ends before the date, or when winch 1 has already
        // used 100 percent or more.
        sql += " AND (s.projected_end < ? OR s.used_percent_1 >= 100)";
        bound << variantOf(dateCell(filter->exhaustedBefore), ColumnType::Day);
    }
    sql += " ORDER BY s.crane_number, s.recorder_number";

    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    if (auto done = run.prepare(query, sql); !done) {
        return done.problem();
    }
    for (const QVariant& value : bound) {
        query.addBindValue(value);
    }
    if (auto done = run.exec(query); !done) {
        return done.problem();
    }
    std::vector<CraneSummary> cranes;
    while (query.next()) {
        cranes.push_back(recordOf(query, craneColumns()));
    }
    return cranes;
}

Result<std::vector<StoredReading>> Archive::history(std::string_view craneNumber) {
    if (!m_connection) {
        return std::vector<StoredReading>{};
    }
    // One query for all of the crane's readings, assessed among themselves in memory.
    auto readings = selectReadings(*m_run,
                                   "crane_number = ? AND duplicate_of IS NULL ORDER BY CASE WHEN "
                                   "as_of IS NULL THEN 0 ELSE 1 END, as_of, id",
                                   {qs(craneNumber)});
    if (readings) {
        assessHistory(*readings);
    }
    return readings;
}

Result<StoredReading> Archive::reading(std::int64_t id) {
    if (!m_connection) {
        return notFound(id);
    }
    // Lookup by id alone, so a duplicate reading is found too; its assessment is still made among
    // the crane's non-duplicate points.
    auto found = selectReadings(*m_run, "id = ?", {QVariant::fromValue<qlonglong>(id)});
    if (!found) {
        return found.problem();
    }
    if (found->empty()) {
        return notFound(id);
    }
    StoredReading r = std::move(found->front());
    // Points are matched on both crane and recorder number, so another recorder's readings under
    // the same crane number take no part.
    auto points = cranePoints(r.service.craneNumber, r.service.recorderNumber);
    if (!points) {
        return points.problem();
    }
    r.assessment = assessAmong(inputsOf(r), pointOf(r), *points);
    return r;
}

Result<std::vector<std::uint8_t>> Archive::dumpBytes(std::int64_t id) {
    if (!m_connection) {
        return notFound(id);
    }
    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    // Column 0 is the dump's hash; storedDump reads size, compression and data from column 1 on.
    if (auto done = run.prepare(query, "SELECT d.sha256, d.size, d.compression, d.data FROM "
                                       "readings r JOIN dumps d ON d.sha256 = r.sha256 "
                                       "WHERE r.id = ?");
        !done) {
        return done.problem();
    }
    query.addBindValue(QVariant::fromValue<qlonglong>(id));
    if (auto done = run.exec(query); !done) {
        return done.problem();
    }
    // No row means either no such reading or no dump row for its hash; both are told as not found.
    if (!query.next()) {
        return notFound(id);
    }
    auto bytes = storedDump(query, 1, query.value(0).toString().toStdString());
    // A dump row that storedDump cannot turn back into bytes is told as damaged, not as missing.
    if (!bytes) {
        return damagedDump(id);
    }
    return std::move(*bytes);
}

Result<std::vector<CranePoint>> Archive::cranePoints(std::string_view craneNumber,
                                                     std::string_view recorderNumber) {
    if (!m_connection) {
        return std::vector<CranePoint>{};
    }
    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    if (auto done = run.prepare(query, "SELECT id, as_of, char_number_1, char_number_2 FROM "
                                       "readings WHERE crane_number = ? AND recorder_number "
                                       "= ? AND duplicate_of IS NULL");
        !done) {
        return done.problem();
    }
    query.addBindValue(qs(craneNumber));
    query.addBindValue(qs(recorderNumber));
    if (auto done = run.exec(query); !done) {
        return done.problem();
    }
    std::vector<CranePoint> points;
    while (query.next()) {
        // A NULL characteristic number becomes NaN, not 0.
        const auto nan = std::numeric_limits<float>::quiet_NaN();
        points.push_back({query.value(0).toLongLong(),
                          dateOf(cellOf(query.value(1), ColumnType::Day)),
                          query.value(2).isNull() ? nan : query.value(2).toFloat(),
                          query.value(3).isNull() ? nan : query.value(3).toFloat()});
    }
    return points;
}

} // namespace valta9::archive
