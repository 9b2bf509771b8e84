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
#include "text/utf8.h"

namespace valta9::archive {

namespace {

// Dumps stored in one transaction by addFiles, and prepared ahead while it runs.
constexpr std::size_t kBatch = 64;

using Added = std::vector<std::pair<const PreparedReading*, std::int64_t>>;
// The overload events of the readings just stored (with their ids) that the archive lacks.
std::optional<Problem> storeOverloads(SqlRun& run, const Added& readings);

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
    switch (problem.kind) {
    case ProblemKind::Unreachable:
    case ProblemKind::ConnectionLost:
    case ProblemKind::Cancelled:
    case ProblemKind::ReadOnly:
    case ProblemKind::NoAccess:
    case ProblemKind::NoSpace:
    case ProblemKind::NoDriver:
    case ProblemKind::Busy:
    case ProblemKind::TimedOut:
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

// An overload's key as the archive's query for known events words it.
std::string eventText(const OverloadRecord& o) {
    return o.date + " " + o.time + " " + std::to_string(o.moment1) + " " +
           std::to_string(o.moment2);
}

QVariant textValue(const std::string& value) {
    const std::string valid = validUtf8(value);
    return QString::fromUtf8(valid.data(), static_cast<qsizetype>(valid.size()));
}

QVariant realValue(float value) {
    return std::isfinite(value) ? QVariant(static_cast<double>(value))
                                : QVariant(QMetaType::fromType<double>());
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
    if (auto problem = storeBatch(batch, outcomes)) {
        return asWriteProblem(std::move(*problem));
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

    [[nodiscard]] std::future<std::optional<Problem>> store(std::vector<PreparedReading*>& batch,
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
        std::promise<std::optional<Problem>> done;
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
                                      : std::optional<Problem>(opened.problem()));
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
            const std::size_t half = helper && i < kBatch ? 0 : 1;
            batches[half].push_back(&prepared[i]);
            batchOutcomes[half].push_back(&outcomes[i]);
        }
        std::array<std::optional<Problem>, 2> failed;
        std::future<std::optional<Problem>> helped;
        if (!batches[0].empty()) {
            helped = helper->store(batches[0], batchOutcomes[0]);
        }
        failed[1] = storeBatch(batches[1], batchOutcomes[1]);
        if (helped.valid()) {
            failed[0] = helped.get();
        }
        std::vector<bool> untried(outcomes.size(), false);
        for (std::size_t half = 0; half < 2; ++half) {
            if (!failed[half]) {
                continue;
            }
            if (stopsTheImport(*failed[half])) {
                summary.stopped = asWriteProblem(*failed[half]);
                for (AddOutcome* o : batchOutcomes[half]) {
                    untried[static_cast<std::size_t>(o - outcomes.data())] = true;
                }
                continue;
            }
            // One row the database refuses must not cost the others their place.
            for (std::size_t i = 0; i < batches[half].size(); ++i) {
                std::vector<PreparedReading*> one{batches[half][i]};
                std::vector<AddOutcome*> oneOutcome{batchOutcomes[half][i]};
                if (auto problem = storeBatch(one, oneOutcome)) {
                    if (stopsTheImport(*problem)) {
                        summary.stopped = asWriteProblem(*problem);
                        untried[static_cast<std::size_t>(oneOutcome[0] - outcomes.data())] = true;
                        continue;
                    }
                    *oneOutcome[0] = {AddStatus::Refused, 0, one[0]->fileName(), *problem};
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

std::optional<Problem> Archive::storeBatch(std::vector<PreparedReading*>& batch,
                                           std::vector<AddOutcome*>& outcomes) {
    if (batch.empty()) {
        return std::nullopt;
    }
    SqlRun& run = *m_run;
    const Dialect& d = dialectOf(m_location.engine);
    if (auto problem = run.exec(d.beginWrite)) {
        return problem;
    }
    Transaction transaction(run);

    // The summary row of each crane is taken first, in the order of the cranes: whatever else
    // the batch writes belongs to these cranes, so two programs storing readings of one crane
    // take turns and never wait for each other in a circle, and each one's summary sees the
    // other's readings.
    std::set<CraneKey> cranes;
    for (const PreparedReading* r : batch) {
        cranes.emplace(r->record.service.craneNumber, r->record.service.recorderNumber);
    }
    QSqlQuery claim = run.query();
    if (auto problem = run.prepare(
            claim, "INSERT INTO crane_summaries (crane_number, recorder_number, readings, "
                   "latest_id, state, counters_reset, max_overload, service_life_end_year) VALUES "
                   "(?, ?, 0, 0, 'unknown', 0, 0, 0) ON CONFLICT (crane_number, recorder_number) "
                   "DO NOTHING")) {
        return problem;
    }
    QSqlQuery lock = run.query();
    if (!d.lockRow.empty()) {
        if (auto problem = run.prepare(lock, "SELECT 1 FROM crane_summaries WHERE crane_number = "
                                             "? AND recorder_number = ?" +
                                                 std::string(d.lockRow))) {
            return problem;
        }
    }
    for (const CraneKey& crane : cranes) {
        claim.addBindValue(qs(crane.first));
        claim.addBindValue(qs(crane.second));
        if (auto problem = run.exec(claim)) {
            return problem;
        }
        if (!d.lockRow.empty()) {
            lock.addBindValue(qs(crane.first));
            lock.addBindValue(qs(crane.second));
            if (auto problem = run.exec(lock)) {
                return problem;
            }
            lock.finish();
        }
    }

    if (!m_insertReading) {
        auto insert = std::make_unique<QSqlQuery>(m_connection->db());
        if (auto problem = run.prepare(
                *insert, "INSERT INTO readings (" + columnList(readingColumns(), {}, false) +
                             ") VALUES (" +
                             [] {
                                 std::string marks;
                                 for (const auto& c : readingColumns()) {
                                     if (c.type != ColumnType::Id) {
                                         marks += marks.empty() ? "?" : ", ?";
                                     }
                                 }
                                 return marks;
                             }() +
                             ") ON CONFLICT (image_sha256) WHERE duplicate_of IS NULL DO "
                             "NOTHING RETURNING id")) {
            return problem;
        }
        m_insertReading = std::move(insert);
    }
    if (!m_insertDump) {
        auto insert = std::make_unique<QSqlQuery>(m_connection->db());
        if (auto problem = run.prepare(*insert, "INSERT INTO dumps (sha256, size, compression, "
                                                "data) VALUES (?, ?, ?, ?) ON CONFLICT (sha256) "
                                                "DO NOTHING")) {
            return problem;
        }
        m_insertDump = std::move(insert);
    }
    QSqlQuery existing = run.query();
    if (auto problem = run.prepare(existing, "SELECT id FROM readings WHERE image_sha256 = ? AND "
                                             "duplicate_of IS NULL")) {
        return problem;
    }

    // Readings go in the order given, so that their ids do too.
    std::vector<AddOutcome> staged(batch.size());
    Added added;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const PreparedReading& r = *batch[i];
        staged[i].fileName = outcomes[i]->fileName;
        QSqlQuery& insert = *m_insertReading;
        for (const auto& c : readingColumns()) {
            if (c.type != ColumnType::Id) {
                insert.addBindValue(variantOf(c.get(r.record, c.index), c.type));
            }
        }
        if (auto problem = run.exec(insert)) {
            return problem;
        }
        if (insert.next()) {
            staged[i].status = AddStatus::Added;
            staged[i].id = insert.value(0).toLongLong();
            insert.finish();
            QSqlQuery& dump = *m_insertDump;
            dump.addBindValue(qs(r.record.sha256));
            dump.addBindValue(QVariant::fromValue<qlonglong>(static_cast<qlonglong>(r.size)));
            dump.addBindValue(QLatin1String(kPacking));
            dump.addBindValue(QByteArray(reinterpret_cast<const char*>(r.packed.data()),
                                         static_cast<qsizetype>(r.packed.size())));
            if (auto problem = run.exec(dump)) {
                return problem;
            }
            dump.finish();
            added.emplace_back(&r, staged[i].id);
            continue;
        }
        insert.finish();
        // The image is there already, under this or another file name.
        existing.addBindValue(qs(r.record.imageSha256));
        if (auto problem = run.exec(existing)) {
            return problem;
        }
        if (!existing.next()) {
            return run.failure(existing);
        }
        staged[i].status = AddStatus::Already;
        staged[i].id = existing.value(0).toLongLong();
        existing.finish();
    }

    if (!added.empty()) {
        if (auto problem = storeOverloads(run, added)) {
            return problem;
        }
        if (auto status = refreshSummaries(run, cranes); !status) {
            return status.problem();
        }
    }
    if (auto problem = transaction.commit()) {
        return problem;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        *outcomes[i] = staged[i];
    }
    return std::nullopt;
}

namespace {

std::optional<Problem> storeOverloads(SqlRun& run, const Added& readings) {
    using Key = std::tuple<std::string, std::string, std::string, std::string, int, int>;
    // Most records of a reading are in the crane's earlier readings too, as the ring keeps the
    // last hundred: only those the archive lacks are sent.
    std::set<CraneKey> cranes;
    for (const auto& [reading, id] : readings) {
        cranes.emplace(reading->record.service.craneNumber, reading->record.service.recorderNumber);
    }
    std::set<std::string> known;
    QSqlQuery existing = run.query();
    // One text a record, as eventText() writes it: the keys of a crane's events are many.
    if (auto problem = run.prepare(existing, "SELECT date || ' ' || time || ' ' || CAST(moment1 "
                                             "AS VARCHAR(4)) || ' ' || CAST(moment2 AS "
                                             "VARCHAR(4)) FROM overloads WHERE crane_number = ? "
                                             "AND recorder_number = ?")) {
        return problem;
    }
    for (const auto& [crane, recorder] : cranes) {
        existing.addBindValue(qs(crane));
        existing.addBindValue(qs(recorder));
        if (auto problem = run.exec(existing)) {
            return problem;
        }
        while (existing.next()) {
            known.insert(crane + "|" + recorder + "|" + existing.value(0).toString().toStdString());
        }
        existing.finish();
    }
    // In the order of their keys, so that two programs lock them in the same order.
    std::map<Key, std::pair<const OverloadRecord*, std::int64_t>> fresh;
    for (const auto& [reading, id] : readings) {
        const ServiceValues& s = reading->record.service;
        for (const OverloadRecord& o : reading->overloads) {
            if (known.count(s.craneNumber + "|" + s.recorderNumber + "|" + eventText(o)) == 0) {
                fresh.emplace(
                    Key{s.craneNumber, s.recorderNumber, o.date, o.time, o.moment1, o.moment2},
                    std::pair{&o, id});
            }
        }
    }
    QSqlQuery insert = run.query();
    if (auto problem = run.prepare(insert, "INSERT INTO overloads (crane_number, "
                                           "recorder_number, date, time, moment1, moment2, "
                                           "load1_t, load2_t, occurred_on, reading_id) VALUES (?, "
                                           "?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")) {
        return problem;
    }
    for (const auto& [key, event] : fresh) {
        const auto& [o, id] = event;
        insert.addBindValue(textValue(std::get<0>(key)));
        insert.addBindValue(textValue(std::get<1>(key)));
        insert.addBindValue(textValue(o->date));
        insert.addBindValue(textValue(o->time));
        insert.addBindValue(o->moment1);
        insert.addBindValue(o->moment2);
        insert.addBindValue(realValue(o->load1));
        insert.addBindValue(realValue(o->load2));
        insert.addBindValue(variantOf(dateCell(parseRecorderDate(o->date)), ColumnType::Day));
        insert.addBindValue(QVariant::fromValue<qlonglong>(id));
        if (auto problem = run.exec(insert)) {
            return problem;
        }
    }
    return std::nullopt;
}

} // namespace

} // namespace valta9::archive
