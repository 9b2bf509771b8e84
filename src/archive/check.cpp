// The archive held against its own dumps: every stored file against its SHA-256, every row
// derived again from its dump by today's rules, every crane's summary and overload records
// worked out again.
#include <QSqlQuery>
#include <charconv>
#include <map>
#include <set>
#include <tuple>

#include "archive/archive.h"
#include "archive/dump_packing.h"
#include "archive/prepared_reading.h"
#include "archive/rows.h"
#include "archive/schema.h"
#include "readings/crane_history.h"

namespace valta9::archive {

namespace {

// Shows a cell in a difference message; text is put between guillemets so that an empty string or
// trailing spaces stay visible, and any other alternative of Cell is shown as a word for empty.
std::string cellText(const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return "«" + *text + "»";
    }
    if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
        return std::to_string(*whole);
    }
    if (const auto* real = std::get_if<double>(&cell)) {
        char buffer[32];
        // to_chars gives the shortest form that reads back as the same double, so two values that
        // print alike are also equal; 32 bytes holds any such form, and a failure prints "?".
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return ec == std::errc() ? std::string(buffer, end) : "?";
    }
    return "пусто";
}

// What the archive keeps of itself, not of the dump: who stored it and when.
bool storedNotDerived(std::string_view column) {
    // These columns are left out of the comparison, since the dump cannot produce them again.
    return column == "id" || column == "file_name" || column == "added_at" ||
           column == "added_by" || column == "host" || column == "added_with" ||
           column == "duplicate_of";
}

using Event = std::tuple<std::string, std::string, int, int>; // date, time, moments

} // namespace

// Works through three passes and collects every mismatch as one message line instead of stopping
// at the first. The passes cover each reading against its dump, then the overload events of each
// crane in both directions, then each summary row against one rebuilt from the readings. Only
// database errors end the check early.
Result<CheckReport> Archive::check() {
    CheckReport report;
    // With no open connection the report comes back empty, with zero readings and no differences,
    // rather than as an error.
    if (!m_connection) {
        return report;
    }
    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    // The dump columns follow the reading columns in the select list, so dumpAt is the index of
    // d.size. With 30 reading columns, for example, d.size is at 30 and d.data at 32.
    const int dumpAt = static_cast<int>(readingColumns().size());
    // The LEFT JOIN keeps readings whose dump row is missing, and the dump columns then come back
    // NULL; ordering by id lists the differences in reading order.
    if (auto done = run.exec(query, "SELECT " + columnList(readingColumns(), "r") +
                                        ", d.size, d.compression, d.data FROM readings r "
                                        "LEFT JOIN dumps d ON d.sha256 = r.sha256 ORDER BY "
                                        "r.id");
        !done) {
        return done.problem();
    }
    std::vector<StoredReading> stored;
    std::map<CraneKey, std::set<Event>> fromDumps;
    while (query.next()) {
        StoredReading r = recordOf(query, readingColumns());
        ++report.readings;
        const std::string who = "чтение " + std::to_string(r.id) + ": ";
        const CraneKey crane{r.service.craneNumber, r.service.recorderNumber};
        // A NULL size can only come from the LEFT JOIN finding no dump with this hash. The reading
        // is still kept, so it counts toward the summary check below.
        if (query.value(dumpAt).isNull()) {
            report.differences.push_back(who + "в архиве нет его дампа " + r.sha256);
            stored.push_back(std::move(r));
            continue;
        }
        const auto bytes = storedDump(query, dumpAt, r.sha256);
        // An empty result from storedDump is reported as a damaged dump, and the columns of this
        // reading are not compared.
        if (!bytes) {
            report.differences.push_back(who + "дамп поврежден: его байты не совпадают с SHA-256");
            stored.push_back(std::move(r));
            continue;
        }
        std::vector<OverloadRecord> overloads;
        // The reading is derived again from the dump bytes by today's rules, and the dump's
        // overload records are collected at the same time.
        const StoredReading derived = derivedReading(*bytes, r, &overloads);
        for (const auto& c : readingColumns()) {
            if (storedNotDerived(c.name)) {
                continue;
            }
            const Cell inArchive = c.get(r, c.index);
            const Cell byDump = c.get(derived, c.index);
            if (inArchive != byDump) {
                report.differences.push_back(who + std::string(c.name) + " в архиве " +
                                             cellText(inArchive) + ", по дампу " +
                                             cellText(byDump));
            }
        }
        // Only readings not marked as duplicates add events. Because the value is a set, the same
        // event found in several overlapping dumps counts only once.
        if (r.duplicateOf == 0) {
            for (const OverloadRecord& o : overloads) {
                fromDumps[crane].emplace(o.date, o.time, o.moment1, o.moment2);
            }
        }
        stored.push_back(std::move(r));
    }
    // Releases the result set before the next queries run on the same connection.
    query.finish();

    // The overload records: each crane's, as its dumps hold them.
    QSqlQuery events = run.query();
    if (auto done = run.exec(events, "SELECT crane_number, recorder_number, date, time, "
                                     "moment1, moment2 FROM overloads");
        !done) {
        return done.problem();
    }
    std::map<CraneKey, std::set<Event>> inArchive;
    while (events.next()) {
        // Builds the same date, time and two moments tuple as the dumps give, so that the two sets
        // can be compared element by element.
        inArchive[{events.value(0).toString().toStdString(),
                   events.value(1).toString().toStdString()}]
            .emplace(events.value(2).toString().toStdString(),
                     events.value(3).toString().toStdString(), events.value(4).toInt(),
                     events.value(5).toInt());
    }
    // The cranes of both sides are merged, so a crane known to only one side is still checked;
    // operator[] below then gives an empty set for the missing side, and every event of the other
    // side is reported.
    std::set<CraneKey> cranes;
    for (const auto& [crane, set] : inArchive) {
        cranes.insert(crane);
    }
    for (const auto& [crane, set] : fromDumps) {
        cranes.insert(crane);
    }
    for (const CraneKey& crane : cranes) {
        const auto& a = inArchive[crane];
        const auto& b = fromDumps[crane];
        for (const Event& e : a) {
            if (b.count(e) == 0) {
                report.differences.push_back("кран " + crane.first + ", ВАЛТА-9М " + crane.second +
                                             ": перегрузки " + std::get<0>(e) + " " +
                                             std::get<1>(e) + " нет ни в одном его дампе");
            }
        }
        for (const Event& e : b) {
            if (a.count(e) == 0) {
                report.differences.push_back("кран " + crane.first + ", ВАЛТА-9М " + crane.second +
                                             ": перегрузка " + std::get<0>(e) + " " +
                                             std::get<1>(e) + " из дампа не записана");
            }
        }
    }

    // The summary rows, worked out again from the rows as stored.
    std::map<CraneKey, std::vector<StoredReading>> byCrane;
    // The readings are moved out of stored here and stored is not used afterwards; duplicates are
    // left out, as for the overload events.
    for (StoredReading& r : stored) {
        if (r.duplicateOf == 0) {
            byCrane[{r.service.craneNumber, r.service.recorderNumber}].push_back(std::move(r));
        }
    }
    QSqlQuery summaries = run.query();
    // Summary rows with zero readings are not checked.
    if (auto done = run.exec(summaries, "SELECT " + columnList(craneColumns()) +
                                            " FROM crane_summaries WHERE readings > 0");
        !done) {
        return done.problem();
    }
    std::set<CraneKey> summarised;
    while (summaries.next()) {
        const CraneSummary kept = recordOf(summaries, craneColumns());
        const CraneKey crane{kept.craneNumber, kept.recorderNumber};
        summarised.insert(crane);
        // A crane that has a summary but no readings not marked as duplicates gets an empty list
        // here, and that empty list is then summarised and compared.
        auto& readings = byCrane[crane];
        // assessHistory works on the crane's readings in place before summarizeCrane reads them.
        assessHistory(readings);
        int largest = 0;
        // The largest moment comes from the overloads as stored, not from the dumps, so a summary
        // is compared against the archive's own events. The events (…,120,95) and (…,80,130), for
        // example, give 130.
        for (const Event& e : inArchive[crane]) {
            largest = std::max({largest, std::get<2>(e), std::get<3>(e)});
        }
        const CraneSummary worked = summarizeCrane(readings, largest);
        for (const auto& c : craneColumns()) {
            const Cell a = c.get(kept, c.index);
            const Cell b = c.get(worked, c.index);
            if (a != b) {
                report.differences.push_back("кран " + crane.first + ", ВАЛТА-9М " + crane.second +
                                             ": сводка " + std::string(c.name) + " в архиве " +
                                             cellText(a) + ", по чтениям " + cellText(b));
            }
        }
    }
    for (const auto& [crane, readings] : byCrane) {
        if (!readings.empty() && summarised.count(crane) == 0) {
            report.differences.push_back("кран " + crane.first + ", ВАЛТА-9М " + crane.second +
                                         ": нет сводки, хотя чтения есть");
        }
    }
    return report;
}

} // namespace valta9::archive
