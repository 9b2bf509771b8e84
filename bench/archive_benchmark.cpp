// Imports 10 000 generated dumps into a fresh archive and runs fleet queries over them, on an
// SQLite file and on a private PostgreSQL server, beside the time merely to read the files.
// Figures to read, held against their budgets: 20 s for the import, 1 s for a query.
#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <libpq-fe.h>

#include "archive/archive.h"
#include "files/read_file.h"
#include "pg_server.h"
#include "sample_dump.h"

namespace {

using namespace valta9;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Each crane takes this many consecutive dump indices, and generate derives crane = i / 5 and
// reading = i % 5 from them, so dump 12 is crane 2, reading 2.
constexpr int kReadingsPerCrane = 5;
constexpr int kDumps = 10000; // 2000 cranes read five times
constexpr double kImportBudgetSeconds = 20.0;
constexpr double kQueryBudgetSeconds = 1.0;

// Measures on the steady clock, so a wall-clock adjustment during a run cannot bend a figure.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every dump written once, on every core.
std::vector<fs::path> generate(const fs::path& folder, int count) {
    // Sized up front so that each thread writes only the slots of the indices it claimed, and the
    // vector itself needs no lock.
    std::vector<fs::path> files(static_cast<std::size_t>(count));
    // The shared counter that hands out dump indices: next++ is atomic, so each index goes to
    // exactly one thread.
    std::atomic<int> next{0};
    // Set by any failed write, and then generate returns an empty list, which main treats as
    // failure.
    std::atomic<bool> failed{false};
    const auto work = [&] {
        // Each pass claims the next unclaimed index, and a thread stops once its claim reaches the
        // end.
        for (int i = next++; i < static_cast<int>(files.size()); i = next++) {
            const auto crane = static_cast<std::uint32_t>(i / kReadingsPerCrane);
            const int reading = i % kReadingsPerCrane;
            const auto dump = sample::generateCraneReading(crane, reading);
            // Gives a name such as "c7-3.drn" for crane 7, reading 3, which is unique for each
            // index.
            files[static_cast<std::size_t>(i)] =
                folder / ("c" + std::to_string(crane) + "-" + std::to_string(reading) + ".drn");
            if (!sample::writeFile(files[static_cast<std::size_t>(i)], dump.bytes)) {
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread also runs work below: with 8 reported cores this
    // makes 7 extra threads, and a report of 0 becomes 1, which makes no extra thread.
    for (unsigned t = 1; t < std::max(1U, std::thread::hardware_concurrency()); ++t) {
        threads.emplace_back(work);
    }
    work();
    for (auto& t : threads) {
        t.join();
    }
    // A partial list is never returned, so main never imports a set with gaps.
    return failed ? std::vector<fs::path>{} : files;
}

// The yardstick for the import: every file is read once, with no decoding. A file that fails to
// read is skipped, and only its bytes are missing from the total.
double readAll(const std::vector<fs::path>& files) {
    const auto start = Clock::now();
    std::size_t bytes = 0;
    for (const auto& f : files) {
        auto read = files::readRegularFile(f, 1 << 20);
        if (read) {
            bytes += read->bytes.size();
        }
    }
    const double seconds = secondsSince(start);
    std::printf("read %zu files (%.0f MB): %.2f s\n", files.size(), bytes / 1e6, seconds);
    return seconds;
}

// The server's own binary COPY of the rows an import stored, into a fresh archive of the same
// schema and indexes on the same server: what the import is held against.
std::optional<double> binaryCopyOf(const PgServer& server, const archive::ArchiveLocation& fresh) {
    {
        // Opening the fresh location for writing, then closing it at the end of the block, gives
        // the target database the archive's tables before any COPY arrives.
        auto made = archive::Archive::open(fresh, archive::Access::Write);
        if (!made) {
            std::fprintf(stderr, "%s\n", made.problem().message().c_str());
            return std::nullopt;
        }
    }
    // One connection reads the rows the import stored, and the other writes into fresh.database.
    PGconn* source = PQconnectdb(server.conninfo().c_str());
    PGconn* target = PQconnectdb(server.conninfo(fresh.database).c_str());
    std::optional<double> seconds;
    // If either connection fails, seconds stays empty and main prints no ratio.
    if (PQstatus(source) == CONNECTION_OK && PQstatus(target) == CONNECTION_OK) {
        // data[i] is read from tables[i], and the loading loop relies on the same order.
        const char* tables[] = {"dumps", "readings", "overloads", "crane_summaries"};
        std::vector<std::string> data;
        for (const char* table : tables) {
            // The result of PQexec is dropped because in copy-out state the rows come through
            // PQgetCopyData instead.
            PQclear(PQexec(source, ("COPY (SELECT * FROM " + std::string(table) +
                                    ") TO STDOUT (FORMAT binary)")
                                       .c_str()));
            std::string rows;
            char* buffer = nullptr;
            // With async 0 the call blocks and returns a row's length. -1 ends the copy and -2 is
            // an error, and both stop the loop. Each buffer comes from libpq and goes back through
            // PQfreemem.
            for (int n; (n = PQgetCopyData(source, &buffer, 0)) > 0;) {
                rows.append(buffer, static_cast<std::size_t>(n));
                PQfreemem(buffer);
            }
            // Collects the command's final result, so the connection is free for the next COPY.
            PQclear(PQgetResult(source));
            data.push_back(std::move(rows));
        }
        // Only the loading is timed: fetching the rows from the source happened before this point.
        const auto start = Clock::now();
        PQclear(PQexec(target, "BEGIN"));
        bool ok = true;
        for (std::size_t i = 0; i < data.size(); ++i) {
            PGresult* r = PQexec(
                target, ("COPY " + std::string(tables[i]) + " FROM STDIN (FORMAT binary)").c_str());
            PQclear(r);
            // ok stands last, so each table is still sent and ended after an earlier failure,
            // which keeps the connection's copy state in step.
            ok = PQputCopyData(target, data[i].data(), static_cast<int>(data[i].size())) == 1 &&
                 PQputCopyEnd(target, nullptr) == 1 && ok;
            // Drains every result until null, and anything other than COMMAND_OK marks the run
            // failed.
            while (PGresult* done = PQgetResult(target)) {
                ok = PQresultStatus(done) == PGRES_COMMAND_OK && ok;
                PQclear(done);
            }
        }
        // The commit falls inside the timed span.
        PGresult* commit = PQexec(target, "COMMIT");
        ok = PQresultStatus(commit) == PGRES_COMMAND_OK && ok;
        PQclear(commit);
        if (ok) {
            seconds = secondsSince(start);
        } else {
            std::fprintf(stderr, "binary COPY failed: %s\n", PQerrorMessage(target));
        }
    }
    PQfinish(source);
    PQfinish(target);
    return seconds;
}

struct Figures {
    double import = 0;
    double slowestQuery = 0;
};

// Passes only when both figures are within budget. The import is also printed as a multiple of the
// read time: 12 s against 3 s prints 4.0 x.
bool within(const char* engine, const Figures& f, double read) {
    const bool ok = f.import <= kImportBudgetSeconds && f.slowestQuery <= kQueryBudgetSeconds;
    std::printf("%s: import %.2f s (%.1f x reading the files; budget %.0f s), slowest query "
                "%.3f s (budget %.0f s): %s\n",
                engine, f.import, f.import / read, kImportBudgetSeconds, f.slowestQuery,
                kQueryBudgetSeconds, ok ? "within budget" : "OVER BUDGET");
    return ok;
}

// Imports all the files in one timed addFiles call, then times each of four queries once and keeps
// the slowest.
std::optional<Figures> measure(const char* engine, const archive::ArchiveLocation& location,
                               const std::vector<fs::path>& files) {
    auto opened = archive::Archive::open(location, archive::Access::Write);
    if (!opened) {
        std::fprintf(stderr, "%s: %s\n", engine, opened.problem().message().c_str());
        return std::nullopt;
    }
    // The reference stays valid while opened lives, which covers the query lambdas below.
    auto& archive = **opened;
    Figures f;
    auto start = Clock::now();
    const auto added = archive.addFiles(files);
    f.import = secondsSince(start);
    // A shortfall, such as 9998 of 10000, fails the engine rather than report a partial import.
    if (!added || added->added != static_cast<int>(files.size())) {
        std::fprintf(stderr, "%s: the import did not store every dump\n", engine);
        return std::nullopt;
    }

    FleetQuery overloads;
    overloads.overloadMin = 120;
    overloads.from = parseIsoDate("2024-06-01");
    overloads.to = parseIsoDate("2025-06-30");
    FleetQuery used;
    used.usedMin = 20.0;
    // Copies the overload and date conditions and adds the used and life-end ones, making the
    // three-condition query.
    FleetQuery combined = overloads;
    combined.usedMin = 15.0;
    combined.lifeEndBefore = 2032;
    // The lambdas capture archive and the queries by reference and run only inside this function.
    const std::pair<const char*, std::function<std::size_t()>> queries[] = {
        {"crane list", [&] { return archive.cranes()->size(); }},
        {"overload >= 120 % from 2024-06-01 to 2025-06-30",
         [&] { return archive.query(overloads)->size(); }},
        {"used >= 20 %", [&] { return archive.query(used)->size(); }},
        {"all three conditions", [&] { return archive.query(combined)->size(); }},
    };
    for (const auto& [name, run] : queries) {
        start = Clock::now();
        const std::size_t cranes = run();
        const double seconds = secondsSince(start);
        f.slowestQuery = std::max(f.slowestQuery, seconds);
        std::printf("%s: query %s: %zu cranes in %.3f s\n", engine, name, cranes, seconds);
    }
    return f;
}

} // namespace

// "--dumps N" imports N dumps instead of 10 000, to look into a figure quickly; the budgets
// hold for 10 000.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int count = kDumps;
    const QStringList args = QCoreApplication::arguments();
    // An index above 0 skips the program's own name, and a value must follow. max turns "--dumps
    // 3", or a value toInt reads as 0, into 5, which is one crane.
    if (const auto at = args.indexOf(QStringLiteral("--dumps")); at > 0 && at + 1 < args.size()) {
        count = std::max(kReadingsPerCrane, args[at + 1].toInt());
    }
    // The process id in the name keeps concurrent runs apart.
    const fs::path folder =
        fs::temp_directory_path() / ("valta9-archive-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "dumps");
    std::printf("generating %d dumps of %d cranes...\n", count, count / kReadingsPerCrane);
    const auto generating = Clock::now();
    const auto files = generate(folder / "dumps", count);
    // The files are written out before the clock starts, so that the import does not wait for
    // the disk to take them.
    ::sync();
    std::printf("generated in %.1f s\n", secondsSince(generating));
    // An empty list means a dump could not be written.
    bool ok = !files.empty();
    if (ok) {
        const double read = readAll(files);
        archive::ArchiveLocation sqlite;
        sqlite.file = folder / "archive.sqlite";
        // With --postgres-only this is skipped, and ok stays as generation left it.
        if (!args.contains(QStringLiteral("--postgres-only"))) {
            const auto lite = measure("SQLite", sqlite, files);
            ok = lite && within("SQLite", *lite, read);
        }
        // Ends before any PostgreSQL server starts.
        if (args.contains(QStringLiteral("--sqlite-only"))) {
            fs::remove_all(folder);
            return ok ? 0 : 1;
        }

        const PgServer server(fs::temp_directory_path() /
                              ("valta9-pg-bench-" + std::to_string(::getpid())));
        if (!server.started) {
            std::fprintf(stderr, "the PostgreSQL server did not start\n");
            ok = false;
        } else {
            const auto location = archive::parseArchiveLocation(server.url());
            const auto pg = measure("PostgreSQL", *location, files);
            // ok stands last, so a SQLite failure still fails the run.
            ok = pg && within("PostgreSQL", *pg, read) && ok;
            // The same server and credentials, but the reference database.
            archive::ArchiveLocation fresh = *location;
            fresh.database = "copy_reference";
            const auto admin = server.conninfo();
            // The result of CREATE DATABASE is ignored. If it failed, the open in binaryCopyOf
            // fails and no ratio is printed.
            PGconn* c = PQconnectdb(admin.c_str());
            PQclear(PQexec(c, "CREATE DATABASE copy_reference"));
            PQfinish(c);
            // A ratio needs both figures: an import of 6 s against a COPY of 4 s gives 1.5, which
            // meets the goal of 2.
            if (const auto copy = binaryCopyOf(server, fresh); copy && pg) {
                const double ratio = pg->import / *copy;
                std::printf("PostgreSQL: the server's binary COPY of the same rows %.2f s; import "
                            "%.2f s = %.1f x the COPY (goal: at most 2): %s\n",
                            *copy, pg->import, ratio, ratio <= 2.0 ? "within" : "OVER");
                ok = ratio <= 2.0 && ok;
            }
        }
    }
    // The error_code overload keeps a failed cleanup from throwing.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return ok ? 0 : 1;
}
