// Storing readings: one file, or many prepared on every core while one or two connections store
// them in transactions of a batch each.
#include <QSqlDriver>
#include <QSqlField>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "archive/archive.h"
#include "archive/dump_packing.h"
#include "archive/prepared_reading.h"
#include "archive/rows.h"
#include "archive/schema.h"
#include "archive/sql_run.h"
#include "archive/staging.h"
#include "text/utf8.h"

namespace valta9::archive {

namespace {

// Dumps stored in one transaction by addFiles, and prepared ahead while it runs.
constexpr std::size_t kBatch = 64;

// Prepared on every core; an exception (memory) refuses the one file rather than ending the
// program from a worker thread.
std::vector<PreparedReading> prepareFiles(std::span<const std::filesystem::path> files,
                                          const Stamp& stamp) {
    std::vector<PreparedReading> prepared(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                prepared[i] = prepareReadingFile(files[i], stamp);
            } catch (const std::exception& e) {
                prepared[i].record.provenance.fileName = validUtf8(files[i].string());
                prepared[i].refusal = makeProblem(ProblemKind::Failed, "", validUtf8(e.what()));
            }
        }
    };
    const unsigned helpers = std::max(1U, std::thread::hardware_concurrency()) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers && i + 1 < files.size(); ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& t : threads) {
        t.join();
    }
    return prepared;
}

// A failure of the archive as a whole rather than of one file: the rest cannot go in either.
bool stopsTheImport(const Problem& problem) {
    if (outOfReach(problem.kind)) {
        return true;
    }
    switch (problem.kind) {
    case ProblemKind::Cancelled:
    case ProblemKind::ReadOnly:
    case ProblemKind::NoAccess:
    case ProblemKind::NoSpace:
    case ProblemKind::NoDriver:
    case ProblemKind::Busy:
        return true;
    default:
        return false;
    }
}

// A refusal to write, said as the user meets it: the archive is read-only for this login.
Problem asWriteProblem(Problem problem) {
    if (problem.kind == ProblemKind::NoAccess) {
        problem.kind = ProblemKind::ReadOnly;
        problem.reason = "архив доступен этой учетной записи только для чтения";
    }
    return problem;
}

} // namespace

Result<AddOutcome> Archive::add(std::span<const std::uint8_t> file, std::string fileName) {
    PreparedReading prepared = prepareReading(file, m_stamp.provenance(validUtf8(fileName)));
    AddOutcome outcome;
    outcome.fileName = prepared.fileName();
    if (prepared.refusal) {
        outcome.refusal = prepared.refusal;
        return outcome;
    }
    if (!m_connection) {
        return makeProblem(ProblemKind::ReadOnly, "Архив " + m_location.shown(),
                           "архив открыт только для чтения");
    }
    std::vector<PreparedReading*> batch{&prepared};
    std::vector<AddOutcome*> outcomes{&outcome};
    if (auto done = storeBatch(batch, outcomes); !done) {
        return asWriteProblem(std::move(done.problem()));
    }
    return outcome;
}

// A second connection to the same archive on a thread of its own, which stores the batches
// handed to it: a PostgreSQL server then works on one batch while the next one is sent.
class Archive::Helper {
public:
    Helper(ArchiveLocation location, Stamp stamp)
        : m_thread([this, location = std::move(location), stamp = std::move(stamp)] {
              run(location, stamp);
          }) {}
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    ~Helper() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Whether its connection opened; without it the import goes on with one connection.
    [[nodiscard]] bool opened() { return m_opened.get_future().get(); }

    [[nodiscard]] std::future<Result<void>> store(std::vector<PreparedReading*>& batch,
                                                  std::vector<AddOutcome*>& outcomes) {
        const std::lock_guard lock(m_mutex);
        m_job = Job{&batch, &outcomes, {}};
        auto done = m_job->done.get_future();
        m_wake.notify_all();
        return done;
    }

    void cancel() {
        const std::lock_guard lock(m_mutex);
        if (m_canceller) {
            m_canceller->cancel();
        }
    }

private:
    struct Job {
        std::vector<PreparedReading*>* batch;
        std::vector<AddOutcome*>* outcomes;
        std::promise<Result<void>> done;
    };

    void run(const ArchiveLocation& location, const Stamp& stamp) {
        auto opened = Archive::open(location, Access::Write, stamp);
        if (opened) {
            const std::lock_guard lock(m_mutex);
            m_canceller = (*opened)->canceller();
        }
        m_opened.set_value(opened.ok());
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_job; });
            if (!m_job) {
                return; // the archive closes on this thread, which opened it
            }
            Job job = std::move(*m_job);
            m_job.reset();
            lock.unlock();
            job.done.set_value(opened ? (*opened)->storeBatch(*job.batch, *job.outcomes)
                                      : Result<void>(opened.problem()));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_job;
    bool m_stop = false;
    std::shared_ptr<Canceller> m_canceller;
    std::promise<bool> m_opened;
    std::thread m_thread; // last, so that it starts once the rest is there
};

Result<AddSummary> Archive::addFiles(std::span<const std::filesystem::path> files,
                                     const Progress& progress) {
    if (!m_connection) {
        return makeProblem(ProblemKind::ReadOnly, "Архив " + m_location.shown(),
                           "архив открыт только для чтения");
    }
    // SQLite lets one writer in at a time, so a second connection would only wait.
    std::unique_ptr<Helper> helper;
    if (m_location.engine == ArchiveEngine::Postgres && files.size() > kBatch) {
        helper = std::make_unique<Helper>(m_location, m_stamp);
        if (!helper->opened()) {
            helper.reset();
        }
    }
    const std::size_t step = helper ? 2 * kBatch : kBatch;
    const auto chunk = [&](std::size_t begin) {
        return std::async(std::launch::async, prepareFiles,
                          files.subspan(begin, std::min(step, files.size() - begin)),
                          std::cref(m_stamp));
    };
    std::future<std::vector<PreparedReading>> next;
    if (!files.empty()) {
        next = chunk(0);
    }
    AddSummary summary;
    for (std::size_t begin = 0; begin < files.size(); begin += step) {
        std::vector<PreparedReading> prepared = next.get();
        if (m_canceller->cancelled() && !summary.stopped) {
            summary.stopped = makeProblem(ProblemKind::Cancelled, "Архив " + m_location.shown(),
                                          "добавление прервано");
        }
        if (summary.stopped) {
            // Told once for all the files left, not once a file.
            summary.notTried += static_cast<int>(files.size() - begin);
            break;
        }
        if (begin + step < files.size()) {
            next = chunk(begin + step);
        }
        std::vector<AddOutcome> outcomes(prepared.size());
        // The first kBatch files go to the helper when there is one, the rest stay here.
        std::array<std::vector<PreparedReading*>, 2> batches;
        std::array<std::vector<AddOutcome*>, 2> batchOutcomes;
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            outcomes[i].fileName = prepared[i].fileName();
            if (prepared[i].refusal) {
                outcomes[i].refusal = prepared[i].refusal;
                continue;
            }
            // By crane, so that the two connections seldom store readings of one crane at once
            // and wait for each other's lock on it.
            const std::size_t half =
                helper ? std::hash<std::string>{}(prepared[i].record.service.craneNumber +
                                                  prepared[i].record.service.recorderNumber) %
                             2
                       : 1;
            batches[half].push_back(&prepared[i]);
            batchOutcomes[half].push_back(&outcomes[i]);
        }
        std::array<Result<void>, 2> stored;
        std::future<Result<void>> helped;
        if (!batches[0].empty()) {
            helped = helper->store(batches[0], batchOutcomes[0]);
        }
        stored[1] = storeBatch(batches[1], batchOutcomes[1]);
        if (helped.valid()) {
            stored[0] = helped.get();
        }
        std::vector<bool> untried(outcomes.size(), false);
        for (std::size_t half = 0; half < 2; ++half) {
            if (stored[half]) {
                continue;
            }
            if (stopsTheImport(stored[half].problem())) {
                summary.stopped = asWriteProblem(stored[half].problem());
                for (AddOutcome* o : batchOutcomes[half]) {
                    untried[static_cast<std::size_t>(o - outcomes.data())] = true;
                }
                continue;
            }
            // One row the database refuses must not cost the others their place.
            for (std::size_t i = 0; i < batches[half].size(); ++i) {
                std::vector<PreparedReading*> one{batches[half][i]};
                std::vector<AddOutcome*> oneOutcome{batchOutcomes[half][i]};
                if (auto done = storeBatch(one, oneOutcome); !done) {
                    if (stopsTheImport(done.problem())) {
                        summary.stopped = asWriteProblem(done.problem());
                        untried[static_cast<std::size_t>(oneOutcome[0] - outcomes.data())] = true;
                        continue;
                    }
                    *oneOutcome[0] = {AddStatus::Refused, 0, one[0]->fileName(), done.problem()};
                }
            }
        }
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            if (untried[i]) {
                ++summary.notTried;
                continue;
            }
            switch (outcomes[i].status) {
            case AddStatus::Added:
                ++summary.added;
                break;
            case AddStatus::Already:
                ++summary.already;
                break;
            case AddStatus::Refused:
                summary.refused.push_back(outcomes[i]);
                break;
            }
            if (progress) {
                progress(begin + i + 1, files.size(), outcomes[i]);
            }
        }
    }
    if (next.valid()) {
        (void)next.get();
    }
    return summary;
}

namespace {

// The columns a stored reading's row is sent with: all but its id, which the database gives.
std::vector<StagedColumn> readingRowColumns() {
    std::vector<StagedColumn> columns;
    for (const auto& c : readingColumns()) {
        if (c.type != ColumnType::Id) {
            columns.push_back({std::string(c.name), c.type, false});
        }
    }
    return columns;
}

const std::vector<StagedColumn> kBatchColumns{{"position", ColumnType::Integer, false},
                                              {"crane_number", ColumnType::Key, false},
                                              {"recorder_number", ColumnType::Key, false},
                                              {"image_sha256", ColumnType::Hash, false}};

const std::vector<StagedColumn> kDumpColumns{{"sha256", ColumnType::Hash, false},
                                             {"size", ColumnType::BigInteger, false},
                                             {"compression", ColumnType::Key, false},
                                             {"data", ColumnType::Text, true}};

const std::vector<StagedColumn> kOverloadColumns{{"crane_number", ColumnType::Key, false},
                                                 {"recorder_number", ColumnType::Key, false},
                                                 {"date", ColumnType::Key, false},
                                                 {"time", ColumnType::Key, false},
                                                 {"moment1", ColumnType::Integer, false},
                                                 {"moment2", ColumnType::Integer, false},
                                                 {"load1_t", ColumnType::Real, false},
                                                 {"load2_t", ColumnType::Real, false},
                                                 {"occurred_on", ColumnType::Key, false},
                                                 {"moment", ColumnType::Integer, false},
                                                 {"reading_id", ColumnType::BigInteger, false}};

Staged stagedOf(const Cell& cell) {
    return std::visit([](const auto& v) -> Staged { return v; }, cell);
}

Staged realOrNull(float value) {
    return std::isfinite(value) ? Staged(static_cast<double>(value)) : Staged();
}

// The ISO day of an overload record, empty when its date is not a real day.
Staged occurredOn(const OverloadRecord& o) {
    const auto day = parseRecorderDate(o.date);
    return day ? isoDate(*day) : std::string();
}

using EventKey = std::tuple<std::string, std::string, std::string, std::string, int, int>;

} // namespace

Result<void> Archive::storeBatch(std::vector<PreparedReading*>& batch,
                                 std::vector<AddOutcome*>& outcomes) {
    if (batch.empty()) {
        return {};
    }
    SqlRun& run = *m_run;
    const Dialect& d = dialectOf(m_location.engine);
    if (auto done = run.exec(d.beginWrite); !done) {
        return done.problem();
    }
    Transaction transaction(run);

    // What the batch is of, in a staging table of this connection: its cranes and images.
    Staging staged("staged_batch", kBatchColumns);
    if (auto done = staged.open(run); !done) {
        return done.problem();
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const StoredReading& r = batch[i]->record;
        staged.add({static_cast<std::int64_t>(i), r.service.craneNumber, r.service.recorderNumber,
                    r.imageSha256});
    }
    if (auto done = staged.send(run); !done) {
        return done.problem();
    }

    // The summary row of each crane is taken first, in the order of the cranes. Whatever else
    // the batch writes belongs to these cranes, so from here on nothing else writes what this
    // batch writes: two programs storing readings of one crane take turns, never wait for each
    // other in a circle, and each one's summary sees the other's readings.
    const std::string cranes = "SELECT DISTINCT crane_number, recorder_number FROM staged_batch";
    if (auto done = run.exec(
            "INSERT INTO crane_summaries (crane_number, recorder_number, readings, latest_id, "
            "state, counters_reset, max_overload, service_life_end_year) SELECT crane_number, "
            "recorder_number, 0, 0, 'unknown', 0, 0, 0 FROM (" +
            cranes +
            ") c WHERE 1 = 1 ORDER BY crane_number, recorder_number ON CONFLICT "
            "(crane_number, recorder_number) DO NOTHING");
        !done) {
        return done.problem();
    }
    if (!d.lockRow.empty()) {
        if (auto done = run.exec("SELECT s.crane_number FROM crane_summaries s WHERE "
                                 "(s.crane_number, s.recorder_number) IN (" +
                                 cranes + ") ORDER BY s.crane_number, s.recorder_number" +
                                 std::string(d.lockRow));
            !done) {
            return done.problem();
        }
    }

    // The images the archive has already: one image is one reading.
    const auto idsOfImages = [&]() -> Result<std::map<std::string, std::int64_t>> {
        QSqlQuery ids = run.query();
        if (auto done = run.exec(ids, "SELECT r.image_sha256, r.id FROM readings r WHERE "
                                      "r.duplicate_of IS NULL AND r.image_sha256 IN (SELECT "
                                      "image_sha256 FROM staged_batch)");
            !done) {
            return done.problem();
        }
        std::map<std::string, std::int64_t> found;
        while (ids.next()) {
            found[ids.value(0).toString().toStdString()] = ids.value(1).toLongLong();
        }
        return found;
    };
    auto known = idsOfImages();
    if (!known) {
        return known.problem();
    }
    std::vector<AddOutcome> stagedOutcomes(batch.size());
    std::set<std::string> fresh;
    Staging readings("readings", readingRowColumns());
    Staging dumps("dumps", kDumpColumns);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const PreparedReading& r = *batch[i];
        stagedOutcomes[i].fileName = outcomes[i]->fileName;
        const std::string& image = r.record.imageSha256;
        // A file given twice in one batch is added once, the second time already there.
        if (known->count(image) != 0 || !fresh.insert(image).second) {
            stagedOutcomes[i].status = AddStatus::Already;
            continue;
        }
        stagedOutcomes[i].status = AddStatus::Added;
        // Readings go in the order given, so that their ids follow it.
        std::vector<Staged> row;
        for (const auto& c : readingColumns()) {
            if (c.type != ColumnType::Id) {
                row.push_back(stagedOf(c.get(r.record, c.index)));
            }
        }
        readings.add(std::move(row));
        dumps.add({r.record.sha256, static_cast<std::int64_t>(r.size), std::string(kPacking),
                   std::span<const std::uint8_t>(r.packed)});
    }
    if (auto done = readings.send(run); !done) {
        return done.problem();
    }
    if (!fresh.empty()) {
        known = idsOfImages();
        if (!known) {
            return known.problem();
        }
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const auto found = known->find(batch[i]->record.imageSha256);
        if (found == known->end()) {
            return makeProblem(ProblemKind::Failed, m_connection->subject(),
                               "чтение не найдено сразу после записи");
        }
        stagedOutcomes[i].id = found->second;
    }

    if (!fresh.empty()) {
        // The file of each new reading; a file is one image's, so none of them is there yet.
        if (auto done = dumps.send(run); !done) {
            return done.problem();
        }
        // The overload records the cranes have not had yet, each once with the reading that
        // first brought it.
        QSqlQuery events = run.query();
        if (auto done = run.exec(events, "SELECT crane_number, recorder_number, date, time, "
                                         "moment1, moment2 FROM overloads WHERE "
                                         "(crane_number, recorder_number) IN (" +
                                             cranes + ")");
            !done) {
            return done.problem();
        }
        std::set<EventKey> had;
        while (events.next()) {
            had.emplace(
                events.value(0).toString().toStdString(), events.value(1).toString().toStdString(),
                events.value(2).toString().toStdString(), events.value(3).toString().toStdString(),
                events.value(4).toInt(), events.value(5).toInt());
        }
        events.finish();
        std::map<EventKey, std::pair<const OverloadRecord*, std::int64_t>> firstSeen;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (stagedOutcomes[i].status != AddStatus::Added) {
                continue;
            }
            const ServiceValues& s = batch[i]->record.service;
            for (const OverloadRecord& o : batch[i]->overloads) {
                EventKey key{s.craneNumber, s.recorderNumber, o.date, o.time, o.moment1, o.moment2};
                if (had.count(key) == 0) {
                    firstSeen.emplace(std::move(key), std::pair{&o, stagedOutcomes[i].id});
                }
            }
        }
        Staging overloads("overloads", kOverloadColumns);
        for (const auto& [key, event] : firstSeen) {
            const auto& [o, id] = event;
            overloads.add({std::get<0>(key), std::get<1>(key), o->date, o->time,
                           std::int64_t{o->moment1}, std::int64_t{o->moment2}, realOrNull(o->load1),
                           realOrNull(o->load2), occurredOn(*o),
                           std::int64_t{std::max(o->moment1, o->moment2)}, id});
        }
        if (auto done = overloads.send(run); !done) {
            return done.problem();
        }
        if (auto status = refreshSummaries(run, cranes); !status) {
            return status.problem();
        }
    }
    if (auto done = transaction.commit(); !done) {
        return done.problem();
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        *outcomes[i] = stagedOutcomes[i];
    }
    return {};
}

} // namespace valta9::archive
