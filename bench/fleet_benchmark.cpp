// The fleet questions at the scale of a national service organisation: a synthetic PostgreSQL
// archive of 200 000 readings of 40 000 cranes and some ten million overload records, made
// directly in SQL, then each fleet query, the crane list and a crane's history timed (5 runs,
// medians) with the plan the server chose for each (auto_explain), held against their goals:
// a query at most 0.3 s, the crane list at most 1 s, a history at most 50 ms, and no sequential
// scan of readings or overload records for a selective query.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <libpq-fe.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "archive/archive.h"
#include "pg_server.h"
#include "readings/columns.h"

namespace {

using namespace valta9;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// 40 000 cranes of 5 readings make 200 000 readings, and 245 records per crane make 9.8 million
// overload records.
constexpr int kCranes = 40000;
constexpr int kReadingsPerCrane = 5;
constexpr int kOverloadsPerCrane = 245;
constexpr int kRuns = 5;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Accepts both a command result and a row result. A failing statement is printed cut to 200
// characters, because the generated SQL runs much longer.
bool exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) {
        std::fprintf(stderr, "%s\n%s\n", sql.substr(0, 200).c_str(), PQresultErrorMessage(r));
    }
    PQclear(r);
    return ok;
}

// The SQL value of a reading's column for reading n, the k-th of its crane.
std::string readingValue(std::string_view column, ColumnType type, const std::string& crane,
                         const std::string& k) {
    // Returns SQL expression text, not a value: n is the generate_series variable of the INSERT,
    // and crane and k are themselves SQL expressions. Two md5 hex strings joined give 64 hex
    // characters, the length of a SHA-256 digest in hex. buildArchive gives the dump rows the same
    // expression, so each reading has a matching dump.
    if (column == "sha256") {
        return "md5('file' || n) || md5('file2' || n)";
    }
    if (column == "image_sha256") {
        return "md5('image' || n) || md5('image2' || n)";
    }
    if (column == "crane_number") {
        // Zero-padded to 8 digits, so crane 12345 becomes 00012345, the form the history questions
        // ask for.
        return "lpad(" + crane + "::text, 8, '0')";
    }
    if (column == "recorder_number") {
        // Offsets the recorder numbers by 2 000 000, so crane 7 gets recorder 02000007.
        return "lpad((2000000 + " + crane + ")::text, 8, '0')";
    }
    if (column == "as_of") {
        // Read about every three months from 2025 on (a long-lived crane from 1526 on).
        return "to_char(date '2025-01-10' + " + k + " * 91 + (" + crane + " % 60), 'YYYY-MM-DD')";
    }
    if (column == "char_number_1" || column == "char_number_2") {
        // From nothing to 112 % of group A5's 125 000 cycles, a few cranes over each limit.
        return "(" + crane + " % 1400) * 100.0 + " + k + " * 1000.0";
    }
    if (column == "normative_group") {
        return "5";
    }
    if (column == "service_life_year") {
        // Spreads service life over 25 to 44 years.
        return "25 + (" + crane + " % 20)";
    }
    if (column == "derivation") {
        return std::to_string(kDerivation);
    }
    if (column == "duplicate_of") {
        return "NULL";
    }
    // Any other column gets a filler chosen by its type, so the INSERT names every non-Id column.
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::BigInteger:
        return "(n % 97)";
    case ColumnType::Real:
    case ColumnType::Float:
        return "0.0";
    case ColumnType::Day:
        return "NULL";
    default:
        return "'synthetic'";
    }
}

bool buildArchive(PGconn* c) {
    std::string names;
    std::string values;
    std::string oldCraneValues;
    for (const auto& column : readingColumns()) {
        // Id columns are left to the database to assign.
        if (column.type == ColumnType::Id) {
            continue;
        }
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        // Reading n, counted from 1, belongs to crane (n - 1) / 5 with k = (n - 1) % 5, so n = 12
        // is crane 2, k = 1.
        values += (values.empty() ? "" : ", ") +
                  readingValue(column.name, column.type, "((n - 1) / 5)", "((n - 1) % 5)");
        // Crane 50000, read 2000 times, the readings numbered after all the others.
        oldCraneValues += (oldCraneValues.empty() ? "" : ", ") +
                          readingValue(column.name, column.type, "50000", "(n - 2000000 - 2000)");
    }
    // Regular readings are numbered n = 1 to 200 000. Crane 50000's readings run from n = 2 000
    // 001 to 2 002 000, so its k = n - 2 002 000 goes from -1999 to 0 and its dates lie far before
    // all the others.
    const std::string readings = std::to_string(kCranes * kReadingsPerCrane);
    // Runs in order and stops at the first failing statement: dumps, then readings for both sets.
    // Next come 40 000 × 245 overload records dated within 3650 days from 2016-01-01, with moment1
    // from 100 to 119 plus 40 when a hash falls on 0 mod 100, and reading_id c * 5 + 1. Then comes
    // one summary per reading whose (id - 1) % 5 is 4 up to id 200 000, with used_percent =
    // char_number_1 / 1250. ANALYZE comes last, so the planner has statistics for the timed
    // queries.
    return exec(c, "INSERT INTO dumps (sha256, size, compression, data) SELECT md5('file' || n) "
                   "|| md5('file2' || n), 0, 'zstd', ''::bytea FROM generate_series(1, " +
                       readings + ") n") &&
           exec(c, "INSERT INTO readings (" + names + ") SELECT " + values +
                       " FROM generate_series(1, " + readings + ") n") &&
           exec(c, "INSERT INTO dumps (sha256, size, compression, data) SELECT md5('file' || n) "
                   "|| md5('file2' || n), 0, 'zstd', ''::bytea FROM generate_series(2000001, "
                   "2002000) n") &&
           exec(c, "INSERT INTO readings (" + names + ") SELECT " + oldCraneValues +
                       " FROM generate_series(2000001, 2002000) n") &&
           // Each crane's records spread over ten years; most just above 100 %, one in a
           // hundred far above.
           exec(c, "INSERT INTO overloads (crane_number, recorder_number, date, time, moment1, "
                   "moment2, load1_t, load2_t, occurred_on, moment, reading_id) SELECT "
                   "lpad(c::text, 8, '0'), lpad((2000000 + c)::text, 8, '0'), to_char(d, "
                   "'DD.MM.YY'), to_char(time '00:00' + e * interval '1 minute', 'HH24:MI:SS'), "
                   "m1, m2, 10.0, 5.0, to_char(d, 'YYYY-MM-DD'), greatest(m1, m2), c * 5 + 1 "
                   "FROM generate_series(0, " +
                       std::to_string(kCranes - 1) + ") c, generate_series(1, " +
                       std::to_string(kOverloadsPerCrane) +
                       ") e, LATERAL (SELECT date '2016-01-01' + abs(hashint4(c * 1000 + e)) % "
                       "3650 AS d, 100 + abs(hashint4(c * 7 + e * 13)) % 20 + CASE WHEN "
                       "abs(hashint4(c + e * 31)) % 100 = 0 THEN 40 ELSE 0 END AS m1, "
                       "abs(hashint4(c * 3 + e)) % 110 AS m2) x") &&
           exec(c, "INSERT INTO crane_summaries (crane_number, recorder_number, readings, "
                   "latest_id, last_as_of, used_percent, state, used_percent_1, counters_reset, "
                   "rate_per_year, projected_near_limit, projected_end, max_overload, "
                   "service_life_end_year) SELECT r.crane_number, r.recorder_number, 5, r.id, "
                   "r.as_of, r.char_number_1 / 1250.0, CASE WHEN r.char_number_1 >= 125000 THEN "
                   "'exhausted' WHEN r.char_number_1 >= 100000 THEN 'warning' ELSE 'ok' END, "
                   "r.char_number_1 / 1250.0, 0, 4000.0, NULL, to_char(date '2030-01-01' + "
                   "(r.id % 7000)::int, 'YYYY-MM-DD'), (SELECT MAX(moment) FROM overloads o WHERE "
                   "o.crane_number = r.crane_number AND o.recorder_number = r.recorder_number), "
                   "2000 + r.service_life_year FROM readings r WHERE (r.id - 1) % 5 = 4 AND r.id "
                   "<= 200000") &&
           exec(c, "ANALYZE");
}

// With kRuns = 5 this is the third smallest of the five times.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Question {
    const char* name;
    double goal;    // seconds
    // For such a question, a sequential scan of readings or overloads in its plan fails the
    // question whatever its time.
    bool selective; // may read only what can match
    std::function<std::size_t(archive::Archive&)> ask;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The plan of every statement a session of the archive runs goes to the server's log.
    const PgServer server(
        fs::temp_directory_path() / ("valta9-pg-fleet-" + std::to_string(::getpid())),
        QStringLiteral("-c shared_preload_libraries=auto_explain -c max_wal_size=4GB -c "
                       "work_mem=16MB"));
    if (!server.started) {
        std::fprintf(stderr, "the PostgreSQL server did not start\n");
        return 1;
    }
    // The location parsed from the server's URL is taken as valid and dereferenced below.
    const auto location = archive::parseArchiveLocation(server.url());
    {
        // Opening for writing creates the archive's tables, and the archive is closed at the end
        // of the block before raw SQL fills them.
        auto made = archive::Archive::open(*location, archive::Access::Write);
        if (!made) {
            std::fprintf(stderr, "%s\n", made.problem().message().c_str());
            return 1;
        }
    }
    PGconn* c = PQconnectdb(server.conninfo().c_str());
    // Line buffering makes the progress lines appear during the long build even when output goes
    // to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("building %d readings of %d cranes with %d overload records...\n",
                kCranes * kReadingsPerCrane, kCranes, kCranes * kOverloadsPerCrane);
    auto start = Clock::now();
    if (PQstatus(c) != CONNECTION_OK || !buildArchive(c)) {
        PQfinish(c);
        return 1;
    }
    std::printf("built in %.0f s\n", secondsSince(start));
    // From here on every statement of a new session leaves its plan in the server's log.
    exec(c, "ALTER DATABASE valta9 SET auto_explain.log_min_duration = 0");
    // log_analyze adds actual row counts and times to each logged plan. Both settings reach only
    // new sessions, which is why c closes here and the archive is opened afterwards.
    exec(c, "ALTER DATABASE valta9 SET auto_explain.log_analyze = on");
    PQfinish(c);

    // Opened after the settings, so every statement of this session leaves its plan in the log.
    auto opened = archive::Archive::open(*location, archive::Access::Read);
    if (!opened) {
        std::fprintf(stderr, "%s\n", opened.problem().message().c_str());
        return 1;
    }
    archive::Archive& archive = **opened;
    // The crane list may read every crane and so is not selective. The 2020 date query asks for
    // one week of ten years. Crane 50000's history has 2000 readings and a looser goal than a
    // five-reading crane's.
    const Question questions[] = {
        {"crane list", 1.0, false, [](archive::Archive& a) { return a.cranes()->size(); }},
        {"query --overload-min 150", 0.3, true,
         [](archive::Archive& a) { return a.query({.overloadMin = 150})->size(); }},
        {"query --from 2020-03-01 --to 2020-03-07", 0.3, true,
         [](archive::Archive& a) {
             return a.query({.from = parseIsoDate("2020-03-01"), .to = parseIsoDate("2020-03-07")})
                 ->size();
         }},
        {"query --overload-min 140 --from 2024-01-01 --to 2024-12-31", 0.3, true,
         [](archive::Archive& a) {
             return a
                 .query({.overloadMin = 140,
                         .from = parseIsoDate("2024-01-01"),
                         .to = parseIsoDate("2024-12-31")})
                 ->size();
         }},
        {"query --used-min 99", 0.3, true,
         [](archive::Archive& a) { return a.query({.usedMin = 99.0})->size(); }},
        {"query, all conditions", 0.3, true,
         [](archive::Archive& a) {
             return a
                 .query({.overloadMin = 130,
                         .from = parseIsoDate("2024-01-01"),
                         .to = parseIsoDate("2024-12-31"),
                         .usedMin = 90.0,
                         .lifeEndBefore = 2032})
                 ->size();
         }},
        {"query --not-read-since 2026-01-20", 0.3, true,
         [](archive::Archive& a) {
             return a.query({.notReadSince = parseIsoDate("2026-01-20")})->size();
         }},
        {"query --exhausted-before 2030-01-10", 0.3, true,
         [](archive::Archive& a) {
             return a.query({.exhaustedBefore = parseIsoDate("2030-01-10")})->size();
         }},
        {"history of crane 00012345", 0.05, true,
         [](archive::Archive& a) { return a.history("00012345")->size(); }},
        {"history of crane 00050000, 2000 readings", 0.2, true,
         [](archive::Archive& a) { return a.history("00050000")->size(); }},
    };
    bool ok = true;
    // Starts after whatever the log holds already, such as the build's statements, so only this
    // question's plans are searched.
    std::size_t logFrom = server.log().size();
    for (const Question& q : questions) {
        std::vector<double> times;
        std::size_t answer = 0;
        for (int run = 0; run < kRuns; ++run) {
            start = Clock::now();
            // The answer of the last run is the one printed.
            answer = q.ask(archive);
            times.push_back(secondsSince(start));
        }
        const double m = median(times);
        const std::string log = server.log();
        // min keeps substr in range should the log come back shorter than the saved offset.
        std::string plans = log.substr(std::min(logFrom, log.size()));
        logFrom = log.size();
        // The plan of the last run only: the log holds one a run.
        const auto last = plans.rfind("duration:");
        // Without "duration:" in the new text, all of it is searched.
        const std::string plan = last == std::string::npos ? plans : plans.substr(last);
        // Only scans of readings and overloads count: a sequential scan of crane_summaries or
        // dumps passes.
        const bool seqScan = QString::fromStdString(plan).contains(
            QRegularExpression(QStringLiteral("Seq Scan on (readings|overloads)")));
        // A selective question with a median of 0.12 s against a goal of 0.3 s is still OVER if
        // its plan scans overloads sequentially.
        const bool within = m <= q.goal && !(q.selective && seqScan);
        ok = ok && within;
        std::printf("\n%s: %zu in %.1f ms (median of %d; goal %.0f ms)%s: %s\n%s", q.name, answer,
                    m * 1000, kRuns, q.goal * 1000,
                    q.selective && seqScan ? ", a sequential scan" : "", within ? "within" : "OVER",
                    plan.c_str());
    }
    return ok ? 0 : 1;
}
