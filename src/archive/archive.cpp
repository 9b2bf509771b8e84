#include "archive/archive.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "archive/dump_packing.h"
#include "archive/prepared_reading.h"
#include "archive/reading_columns.h"
#include "archive/schema.h"
#include "archive/sql_run.h"
#include "files/file_kind.h"
#include "text/utf8.h"

namespace valta9::archive {

namespace {

// How long SQLite waits for another program's write to end before it gives up.
constexpr int kBusyTimeoutMilliseconds = 10000;
// Dumps stored in one transaction by addFiles, and prepared ahead while it runs.
constexpr std::size_t kBatch = 64;
constexpr std::size_t kOverloadsPerStatement = 100;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, n);
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// Prepared on every core; an exception (memory) refuses the one file rather than ending the
// program from a worker thread.
std::vector<PreparedReading> prepareFiles(std::span<const std::filesystem::path> files) {
    std::vector<PreparedReading> prepared(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                prepared[i] = prepareReadingFile(files[i]);
            } catch (const std::exception& e) {
                prepared[i].fileName = files[i].string();
                prepared[i].refusal = validUtf8(e.what());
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

// An overload's key as the archive's query for known events words it.
std::string eventText(const OverloadRecord& o) {
    return o.date + " " + o.time + " " + std::to_string(o.moment1) + " " +
           std::to_string(o.moment2);
}

void assessStored(StoredReading& r, std::span<const ArchivedReading> archived) {
    ResourceInputs in;
    in.charNumber1 = r.service.charNumber1;
    in.charNumber2 = r.service.charNumber2;
    in.normativeGroup = r.service.normativeGroup;
    in.computedGroup = r.assessment.computedGroup;
    in.asOf = r.asOf;
    in.installation = parseRecorderDate(r.service.installationDate);
    in.archived = archived;
    r.assessment = AssessResource(in);
}

} // namespace

Archive::Archive(ArchiveLocation location)
    : m_location(std::move(location)), m_shown(m_location.shown()),
      m_connectionName(
          QStringLiteral("valta9-archive-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {}

Archive::~Archive() {
    m_insertDump.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

ArchiveResult<std::unique_ptr<Archive>> Archive::open(const ArchiveLocation& location) {
    std::unique_ptr<Archive> archive(new Archive(location));
    if (auto problem = archive->connect()) {
        return *problem;
    }
    return archive;
}

std::optional<ArchiveProblem> Archive::connect() {
    const bool sqlite = m_location.engine == ArchiveEngine::Sqlite;
    const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (QCoreApplication::instance() == nullptr) {
        // Qt loads its SQL drivers as plugins through the application object.
        return ArchiveProblem{ArchiveFault::Failed,
                              "Архив недоступен: программа не создала объект приложения Qt."};
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        return ArchiveProblem{ArchiveFault::NoDriver,
                              sqlite ? "Не установлен драйвер SQLite для Qt (пакет "
                                       "libqt6sql6-sqlite); архив недоступен."
                                     : "Не установлен драйвер PostgreSQL для Qt (пакет "
                                       "libqt6sql6-psql); архив недоступен."};
    }
    m_db = QSqlDatabase::addDatabase(driver, m_connectionName);
    if (sqlite) {
        std::error_code error;
        const auto status = std::filesystem::status(m_location.file, error);
        if (std::filesystem::exists(status)) {
            // A named pipe or a device in place of the file would hang or harm the open.
            if (auto problem = files::refuseUnlessRegular(m_location.file, status.type())) {
                return ArchiveProblem{ArchiveFault::BadLocation,
                                      "Архив недоступен: " + problem->message("открыть")};
            }
        } else if (m_location.makeFolder) {
            std::filesystem::create_directories(m_location.file.parent_path(), error);
        }
        m_db.setDatabaseName(QString::fromStdU16String(m_location.file.u16string()));
        m_db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMilliseconds));
    } else {
        m_db.setHostName(qs(m_location.host));
        m_db.setPort(m_location.port);
        m_db.setDatabaseName(qs(m_location.database));
        m_db.setUserName(qs(m_location.user));
        QStringList options;
        for (const auto& [key, value] : m_location.options) {
            options << qs(key + "=" + value);
        }
        m_db.setConnectOptions(options.join(QLatin1Char(';')));
    }
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        const QString reason = error.databaseText().trimmed().isEmpty()
                                   ? error.driverText().trimmed()
                                   : error.databaseText().trimmed();
        return ArchiveProblem{ArchiveFault::Unreachable, "Архив " + m_shown + " недоступен: " +
                                                             validUtf8(reason.toStdString())};
    }
    SqlRun run(m_db, m_shown);
    for (std::string_view statement : dialectOf(m_location.engine).sessionSetup) {
        if (auto problem = run.exec(statement)) {
            problem->fault = ArchiveFault::Unreachable;
            return problem;
        }
    }
    return migrateSchema(m_db, dialectOf(m_location.engine), m_shown);
}

ArchiveResult<AddOutcome> Archive::add(std::span<const std::uint8_t> file, std::string fileName) {
    PreparedReading prepared = prepareReading(file, validUtf8(fileName));
    AddOutcome outcome;
    outcome.fileName = prepared.fileName;
    if (prepared.refusal) {
        outcome.message = *prepared.refusal;
        return outcome;
    }
    std::vector<PreparedReading*> batch{&prepared};
    std::vector<AddOutcome*> outcomes{&outcome};
    if (auto problem = storeBatch(batch, outcomes)) {
        return *problem;
    }
    return outcome;
}

// A second connection to the same archive on a thread of its own, which stores the batches
// handed to it: a PostgreSQL server then works on one batch while the next one is sent.
class Archive::Helper {
public:
    explicit Helper(ArchiveLocation location)
        : m_thread([this, location = std::move(location)] { run(location); }) {}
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

    [[nodiscard]] std::future<std::optional<ArchiveProblem>>
    store(std::vector<PreparedReading*>& batch, std::vector<AddOutcome*>& outcomes) {
        const std::lock_guard lock(m_mutex);
        m_job = Job{&batch, &outcomes, {}};
        auto done = m_job->done.get_future();
        m_wake.notify_all();
        return done;
    }

private:
    struct Job {
        std::vector<PreparedReading*>* batch;
        std::vector<AddOutcome*>* outcomes;
        std::promise<std::optional<ArchiveProblem>> done;
    };

    void run(const ArchiveLocation& location) {
        auto opened = Archive::open(location);
        auto* archive = std::get_if<std::unique_ptr<Archive>>(&opened);
        m_opened.set_value(archive != nullptr);
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_job; });
            if (!m_job) {
                return; // the archive closes on this thread, which opened it
            }
            Job job = std::move(*m_job);
            m_job.reset();
            lock.unlock();
            job.done.set_value(archive ? (*archive)->storeBatch(*job.batch, *job.outcomes)
                                       : ArchiveProblem{ArchiveFault::Unreachable, ""});
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_job;
    bool m_stop = false;
    std::promise<bool> m_opened;
    std::thread m_thread; // last, so that it starts once the rest is there
};

ArchiveResult<AddSummary> Archive::addFiles(std::span<const std::filesystem::path> files,
                                            const Progress& progress) {
    // SQLite lets one writer in at a time, so a second connection would only wait.
    std::unique_ptr<Helper> helper;
    if (m_location.engine == ArchiveEngine::Postgres && files.size() > kBatch) {
        helper = std::make_unique<Helper>(m_location);
        if (!helper->opened()) {
            helper.reset();
        }
    }
    const std::size_t step = helper ? 2 * kBatch : kBatch;
    const auto chunk = [&](std::size_t begin) {
        return std::async(std::launch::async, prepareFiles,
                          files.subspan(begin, std::min(step, files.size() - begin)));
    };
    std::future<std::vector<PreparedReading>> next;
    if (!files.empty()) {
        next = chunk(0);
    }
    AddSummary summary;
    for (std::size_t begin = 0; begin < files.size(); begin += step) {
        std::vector<PreparedReading> prepared = next.get();
        if (begin + step < files.size()) {
            next = chunk(begin + step);
        }
        std::vector<AddOutcome> outcomes(prepared.size());
        // The first kBatch files go to the helper when there is one, the rest stay here.
        std::array<std::vector<PreparedReading*>, 2> batches;
        std::array<std::vector<AddOutcome*>, 2> batchOutcomes;
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            outcomes[i].fileName = prepared[i].fileName;
            if (prepared[i].refusal) {
                outcomes[i].message = *prepared[i].refusal;
                continue;
            }
            const std::size_t half = helper && i < kBatch ? 0 : 1;
            batches[half].push_back(&prepared[i]);
            batchOutcomes[half].push_back(&outcomes[i]);
        }
        std::array<std::optional<ArchiveProblem>, 2> failed;
        std::future<std::optional<ArchiveProblem>> helped;
        if (!batches[0].empty()) {
            helped = helper->store(batches[0], batchOutcomes[0]);
        }
        failed[1] = storeBatch(batches[1], batchOutcomes[1]);
        if (helped.valid()) {
            failed[0] = helped.get();
        }
        for (std::size_t half = 0; half < 2; ++half) {
            if (!failed[half]) {
                continue;
            }
            // One row the database refuses must not cost the others their place.
            for (std::size_t i = 0; i < batches[half].size(); ++i) {
                std::vector<PreparedReading*> one{batches[half][i]};
                std::vector<AddOutcome*> oneOutcome{batchOutcomes[half][i]};
                if (auto problem = storeBatch(one, oneOutcome)) {
                    *oneOutcome[0] = {AddStatus::Refused, 0, one[0]->fileName, problem->message};
                }
            }
        }
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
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
    return summary;
}

std::optional<ArchiveProblem> Archive::storeBatch(std::vector<PreparedReading*>& batch,
                                                  std::vector<AddOutcome*>& outcomes) {
    if (batch.empty()) {
        return std::nullopt;
    }
    SqlRun run(m_db, m_shown);
    if (auto problem = run.exec(dialectOf(m_location.engine).beginWrite)) {
        return problem;
    }
    Transaction transaction(run);

    // The dumps go in by the order of their SHA-256, so that two programs storing the same
    // dumps lock them in the same order and never wait for each other in a circle. A dump
    // another program is storing makes this one wait until that one commits, and then counts
    // as already there. Readings follow in the order given, so that their ids do too: nothing
    // else can write a reading of a dump whose row this transaction holds.
    std::vector<std::size_t> order(batch.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return batch[a]->sha256 < batch[b]->sha256;
    });
    std::vector<bool> stored(batch.size());
    for (std::size_t i : order) {
        auto inserted = storeDump(*batch[i]);
        if (auto* problem = std::get_if<ArchiveProblem>(&inserted)) {
            return *problem;
        }
        stored[i] = std::get<bool>(inserted);
    }
    const std::string addedAt = utcNow();
    std::vector<AddOutcome> staged(batch.size());
    std::vector<std::pair<const PreparedReading*, std::int64_t>> added;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        staged[i].fileName = outcomes[i]->fileName;
        auto id = stored[i] ? storeReading(*batch[i], addedAt) : existingReading(*batch[i]);
        if (auto* problem = std::get_if<ArchiveProblem>(&id)) {
            return *problem;
        }
        staged[i].status = stored[i] ? AddStatus::Added : AddStatus::Already;
        staged[i].id = std::get<std::int64_t>(id);
        if (stored[i]) {
            added.emplace_back(batch[i], staged[i].id);
        }
    }
    if (auto problem = storeOverloads(added)) {
        return problem;
    }
    if (auto problem = transaction.commit()) {
        return problem;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        *outcomes[i] = staged[i];
    }
    return std::nullopt;
}

ArchiveResult<bool> Archive::storeDump(const PreparedReading& r) {
    SqlRun run(m_db, m_shown);
    if (!m_insertDump) {
        m_insertDump = std::make_unique<QSqlQuery>(m_db);
        if (auto problem =
                run.prepare(*m_insertDump, "INSERT INTO dumps (sha256, size, compression, data) "
                                           "VALUES (?, ?, ?, ?) ON CONFLICT (sha256) DO "
                                           "NOTHING RETURNING sha256")) {
            m_insertDump.reset();
            return *problem;
        }
    }
    QSqlQuery& dump = *m_insertDump;
    dump.addBindValue(qs(r.sha256));
    dump.addBindValue(QVariant::fromValue<qlonglong>(static_cast<qlonglong>(r.size)));
    dump.addBindValue(QLatin1String(kPacking));
    dump.addBindValue(QByteArray(reinterpret_cast<const char*>(r.packed.data()),
                                 static_cast<qsizetype>(r.packed.size())));
    if (auto problem = run.exec(dump)) {
        return *problem;
    }
    const bool stored = dump.next();
    dump.finish();
    return stored;
}

ArchiveResult<std::int64_t> Archive::existingReading(const PreparedReading& r) {
    SqlRun run(m_db, m_shown);
    QSqlQuery existing(m_db);
    if (auto problem = run.prepare(existing, "SELECT id FROM readings WHERE sha256 = ?")) {
        return *problem;
    }
    existing.addBindValue(qs(r.sha256));
    if (auto problem = run.exec(existing)) {
        return *problem;
    }
    if (!existing.next()) {
        return ArchiveProblem{ArchiveFault::Damaged, "В архиве " + m_shown + " есть дамп " +
                                                         r.sha256 + " без его чтения."};
    }
    return static_cast<std::int64_t>(existing.value(0).toLongLong());
}

ArchiveResult<std::int64_t> Archive::storeReading(const PreparedReading& r,
                                                  const std::string& addedAt) {
    SqlRun run(m_db, m_shown);
    std::vector<std::string> names;
    std::vector<QVariant> values;
    for (auto& [name, value] : readingColumnValues(r, addedAt)) {
        names.push_back(name);
        values.push_back(std::move(value));
    }
    QSqlQuery reading(m_db);
    if (auto problem = run.exec(reading, "INSERT INTO readings (" + joined(names) + ") VALUES " +
                                             literals(values) + " RETURNING id")) {
        return *problem;
    }
    if (!reading.next()) {
        return run.failure(reading);
    }
    const std::int64_t id = reading.value(0).toLongLong();
    reading.finish();
    return id;
}

std::string Archive::literals(const std::vector<QVariant>& values) const {
    std::string text = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        QSqlField field(QString(), values[i].metaType());
        field.setValue(values[i]);
        text += (i == 0 ? "" : ", ") + m_db.driver()->formatValue(field).toStdString();
    }
    return text + ")";
}

std::optional<ArchiveProblem> Archive::storeOverloads(
    const std::vector<std::pair<const PreparedReading*, std::int64_t>>& readings) {
    using Crane = std::pair<std::string, std::string>;
    using Key = std::tuple<std::string, std::string, std::string, std::string, int, int>;
    const auto keyOf = [](const PreparedReading& r, const OverloadRecord& o) {
        return Key{
            r.service.craneNumber, r.service.recorderNumber, o.date, o.time, o.moment1, o.moment2};
    };
    SqlRun run(m_db, m_shown);

    // Most records of a reading are in the crane's earlier readings too, as the ring keeps the
    // last hundred: only those the archive lacks are sent.
    std::set<Crane> cranes;
    for (const auto& [reading, id] : readings) {
        cranes.emplace(reading->service.craneNumber, reading->service.recorderNumber);
    }
    std::set<std::string> known;
    QSqlQuery existing(m_db);
    existing.setForwardOnly(true);
    if (!cranes.empty()) {
        // One text a record, as eventText() writes it: the keys of a crane's events are many.
        if (auto problem =
                run.prepare(existing, "SELECT date || ' ' || time || ' ' || CAST(moment1 AS "
                                      "VARCHAR(4)) || ' ' || CAST(moment2 AS VARCHAR(4)) FROM "
                                      "overloads WHERE crane_number = ? AND recorder_number = ?")) {
            return problem;
        }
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
    std::map<Key, std::pair<const OverloadRecord*, const PreparedReading*>> fresh;
    std::map<const PreparedReading*, std::int64_t> ids;
    for (const auto& [reading, id] : readings) {
        ids[reading] = id;
        for (const OverloadRecord& o : reading->overloads) {
            const Key key = keyOf(*reading, o);
            if (known.count(reading->service.craneNumber + "|" + reading->service.recorderNumber +
                            "|" + eventText(o)) == 0) {
                fresh.emplace(key, std::pair{&o, reading});
            }
        }
    }

    // Many rows a statement, their values written out by the driver itself: binding a few
    // thousand values a batch one by one costs Qt more than the database's work.
    std::string sql;
    std::size_t rows = 0;
    const auto flush = [&]() -> std::optional<ArchiveProblem> {
        if (rows == 0) {
            return std::nullopt;
        }
        auto problem = run.exec(sql + " ON CONFLICT DO NOTHING");
        sql.clear();
        rows = 0;
        return problem;
    };
    for (const auto& [key, event] : fresh) {
        const auto& [record, reading] = event;
        sql +=
            rows == 0 ? "INSERT INTO overloads (" + joined(overloadColumns()) + ") VALUES " : ", ";
        sql += literals(overloadValues(reading->service, *record, ids[reading]));
        if (++rows == kOverloadsPerStatement) {
            if (auto problem = flush()) {
                return problem;
            }
        }
    }
    return flush();
}

ArchiveResult<std::vector<CraneSummary>> Archive::cranes() {
    return craneRows(nullptr);
}

ArchiveResult<std::vector<CraneSummary>> Archive::query(const FleetQuery& filter) {
    return craneRows(&filter);
}

ArchiveResult<std::vector<CraneSummary>> Archive::craneRows(const FleetQuery* filter) {
    // The latest reading of each crane stands for it: the newest as-of date, the latest
    // stored among equal ones.
    std::string sql =
        "SELECT latest.crane_number, latest.recorder_number, readings, as_of, used_percent, "
        "state, largest_overload, service_life_year FROM (SELECT crane_number, recorder_number, "
        "as_of, used_percent, state, service_life_year, COUNT(*) OVER crane AS readings, "
        "MAX(max_overload) OVER crane AS largest_overload, ROW_NUMBER() OVER (PARTITION BY "
        "crane_number, recorder_number ORDER BY CASE WHEN as_of IS NULL THEN 0 ELSE 1 END DESC, "
        "as_of DESC, id DESC) AS newest FROM readings WINDOW crane AS (PARTITION BY "
        "crane_number, recorder_number)) latest";
    QVariantList bound;
    if (filter && filter->asksForOverloads()) {
        // The cranes with such an overload, found once from the overloads alone and joined,
        // rather than asked for crane by crane.
        sql += " JOIN (SELECT DISTINCT crane_number, recorder_number FROM overloads WHERE "
               "occurred_on IS NOT NULL";
        if (filter->overloadMin) {
            sql += " AND (moment1 >= ? OR moment2 >= ?)";
            bound << *filter->overloadMin << *filter->overloadMin;
        }
        if (filter->from) {
            sql += " AND occurred_on >= ?";
            bound << dateValue(filter->from);
        }
        if (filter->to) {
            sql += " AND occurred_on <= ?";
            bound << dateValue(filter->to);
        }
        sql += ") hit ON hit.crane_number = latest.crane_number AND hit.recorder_number = "
               "latest.recorder_number";
    }
    sql += " WHERE newest = 1";
    if (filter && filter->usedMin) {
        sql += " AND used_percent >= ?";
        bound << *filter->usedMin;
    }
    if (filter && filter->lifeEndBefore) {
        sql += " AND 2000 + service_life_year < ?";
        bound << *filter->lifeEndBefore;
    }
    sql += " ORDER BY latest.crane_number, latest.recorder_number";

    SqlRun run(m_db, m_shown);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (auto problem = run.prepare(query, sql)) {
        return *problem;
    }
    for (const QVariant& value : bound) {
        query.addBindValue(value);
    }
    if (auto problem = run.exec(query)) {
        return *problem;
    }
    std::vector<CraneSummary> cranes;
    while (query.next()) {
        CraneSummary c;
        c.craneNumber = query.value(0).toString().toStdString();
        c.recorderNumber = query.value(1).toString().toStdString();
        c.readings = query.value(2).toInt();
        c.lastAsOf = dateOf(query.value(3));
        if (!query.value(4).isNull()) {
            c.usedPercent = query.value(4).toDouble();
        }
        c.state = resourceStateFromKey(query.value(5).toString().toStdString());
        c.maxOverload = query.value(6).toInt();
        c.serviceLifeEndYear = 2000 + query.value(7).toInt();
        cranes.push_back(std::move(c));
    }
    return cranes;
}

ArchiveResult<std::vector<StoredReading>> Archive::assessedReadings(QSqlQuery& query) {
    std::vector<StoredReading> readings;
    while (query.next()) {
        readings.push_back(storedReading(query));
    }
    for (StoredReading& r : readings) {
        auto archived = archivedReadings(r.service.craneNumber, r.service.recorderNumber);
        if (auto* problem = std::get_if<ArchiveProblem>(&archived)) {
            return *problem;
        }
        assessStored(r, std::get<std::vector<ArchivedReading>>(archived));
    }
    return readings;
}

ArchiveResult<std::vector<StoredReading>> Archive::history(std::string_view craneNumber) {
    SqlRun run(m_db, m_shown);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (auto problem = run.prepare(query, "SELECT " + storedReadingColumns() +
                                              " FROM readings WHERE crane_number = ? ORDER BY "
                                              "CASE WHEN as_of IS NULL THEN 0 ELSE 1 END, "
                                              "as_of, id")) {
        return *problem;
    }
    query.addBindValue(qs(craneNumber));
    if (auto problem = run.exec(query)) {
        return *problem;
    }
    return assessedReadings(query);
}

ArchiveResult<StoredReading> Archive::reading(std::int64_t id) {
    SqlRun run(m_db, m_shown);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (auto problem = run.prepare(query, "SELECT " + storedReadingColumns() +
                                              " FROM readings WHERE id = ?")) {
        return *problem;
    }
    query.addBindValue(QVariant::fromValue<qlonglong>(id));
    if (auto problem = run.exec(query)) {
        return *problem;
    }
    auto readings = assessedReadings(query);
    if (auto* problem = std::get_if<ArchiveProblem>(&readings)) {
        return *problem;
    }
    auto& found = std::get<std::vector<StoredReading>>(readings);
    if (found.empty()) {
        return ArchiveProblem{ArchiveFault::NotFound, "В архиве " + m_shown +
                                                          " нет чтения с номером " +
                                                          std::to_string(id) + "."};
    }
    return std::move(found.front());
}

ArchiveResult<std::vector<std::uint8_t>> Archive::dumpBytes(std::int64_t id) {
    SqlRun run(m_db, m_shown);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (auto problem = run.prepare(query, "SELECT d.sha256, d.size, d.compression, d.data FROM "
                                          "readings r JOIN dumps d ON d.sha256 = r.sha256 "
                                          "WHERE r.id = ?")) {
        return *problem;
    }
    query.addBindValue(QVariant::fromValue<qlonglong>(id));
    if (auto problem = run.exec(query)) {
        return *problem;
    }
    if (!query.next()) {
        return ArchiveProblem{ArchiveFault::NotFound, "В архиве " + m_shown +
                                                          " нет чтения с номером " +
                                                          std::to_string(id) + "."};
    }
    const std::string sha256 = query.value(0).toString().toStdString();
    const auto size = static_cast<std::size_t>(query.value(1).toLongLong());
    const QByteArray data = query.value(3).toByteArray();
    const ArchiveProblem damaged{ArchiveFault::Damaged,
                                 "Дамп чтения " + std::to_string(id) + " в архиве " + m_shown +
                                     " поврежден: его байты не совпадают с SHA-256."};
    if (query.value(2).toString() != QLatin1String(kPacking) || size > kLargestDumpFile) {
        return damaged;
    }
    auto bytes = unpackDump(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                      static_cast<std::size_t>(data.size())),
                            size);
    if (!bytes || sha256Hex(*bytes) != sha256) {
        return damaged;
    }
    return std::move(*bytes);
}

ArchiveResult<std::vector<ArchivedReading>>
Archive::archivedReadings(std::string_view craneNumber, std::string_view recorderNumber) {
    SqlRun run(m_db, m_shown);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (auto problem = run.prepare(query, "SELECT as_of, char_number_1 FROM readings WHERE "
                                          "crane_number = ? AND recorder_number = ? AND as_of "
                                          "IS NOT NULL AND char_number_1 IS NOT NULL")) {
        return *problem;
    }
    query.addBindValue(qs(craneNumber));
    query.addBindValue(qs(recorderNumber));
    if (auto problem = run.exec(query)) {
        return *problem;
    }
    std::vector<ArchivedReading> readings;
    while (query.next()) {
        if (const auto asOf = dateOf(query.value(0))) {
            readings.push_back({*asOf, static_cast<float>(query.value(1).toDouble())});
        }
    }
    return readings;
}

} // namespace valta9::archive
