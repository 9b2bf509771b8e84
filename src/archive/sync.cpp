// Readings sent between archives: a laptop's archive pushed to the organisation's, the
// organisation's pulled to a laptop before a trip.
#include "archive/sync.h"

#include <QSqlQuery>

#include "archive/dump_packing.h"
#include "archive/prepared_reading.h"
#include "archive/rows.h"
#include "archive/schema.h"
#include "archive/staging.h"
#include "image/layout.h"

namespace valta9::archive {

namespace {

// One staged column holding the image hash that each staged row carries.
const std::vector<StagedColumn> kImageColumns{{"image_sha256", ColumnType::Hash, false}};

// The images given, in a staging table of the transaction under way.
Result<void> stageImages(SqlRun& run, const char* table, std::span<const std::string> images) {
    // The caller must already have begun the transaction: both callers run BEGIN or a write begin
    // first, and the staging table belongs to that transaction.
    Staging staged(table, kImageColumns);
    if (auto done = staged.open(run); !done) {
        return done.problem();
    }
    for (const std::string& image : images) {
        // One row per image, in the order given; repeated hashes are staged as repeated rows.
        staged.add({image});
    }
    return staged.send(run);
}

// Reads column 0 as the id and column 1 as the image hash, so every query passed here must select
// exactly those two columns first, in that order.
Result<std::vector<ReadingRef>> refsOf(QSqlQuery& query) {
    std::vector<ReadingRef> refs;
    while (query.next()) {
        refs.push_back({query.value(0).toLongLong(), query.value(1).toString().toStdString()});
    }
    return refs;
}

} // namespace

// Keyset paging: returns at most `limit` non-duplicate readings with id above `afterId`, in id
// order. The caller passes the last id of one page as `afterId` for the next. With limit 3, ids 1,
// 2 and 5 come back, and the next call with afterId 5 starts after them. Without a connection the
// result is empty, which ends a pull loop at once.
Result<std::vector<ReadingRef>> Archive::readingRefs(std::optional<std::string> craneNumber,
                                                     std::int64_t afterId, std::size_t limit) {
    if (!m_connection) {
        return std::vector<ReadingRef>{};
    }
    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    // The limit is written into the text because it is a plain number. The crane filter adds a
    // second placeholder only when a crane number is given.
    if (auto done = run.prepare(query, std::string("SELECT id, image_sha256 FROM readings WHERE "
                                                   "duplicate_of IS NULL AND id > ?") +
                                           (craneNumber ? " AND crane_number = ?" : "") +
                                           " ORDER BY id LIMIT " + std::to_string(limit));
        !done) {
        return done.problem();
    }
    // Bind order must follow the placeholders: afterId first, then the crane number.
    query.addBindValue(QVariant::fromValue<qlonglong>(afterId));
    if (craneNumber) {
        query.addBindValue(qs(*craneNumber));
    }
    if (auto done = run.exec(query); !done) {
        return done.problem();
    }
    return refsOf(query);
}

// Returns the subset of `images` that some reading here already has. Repeats collapse in the set,
// and an empty request skips the database.
Result<std::set<std::string>> Archive::presentImages(std::span<const std::string> images) {
    std::set<std::string> present;
    if (!m_connection || images.empty()) {
        return present;
    }
    SqlRun& run = *m_run;
    // In a transaction of its own: the staging table lives in it on a read-only connection too.
    if (auto done = run.exec("BEGIN"); !done) {
        return done.problem();
    }
    Transaction transaction(run);
    if (auto done = stageImages(run, "asked_images", images); !done) {
        return done.problem();
    }
    QSqlQuery query = run.query();
    // IN over the staged table answers a whole page in one round trip instead of one query per
    // hash.
    if (auto done = run.exec(query, "SELECT r.image_sha256 FROM readings r WHERE "
                                    "r.image_sha256 IN (SELECT image_sha256 FROM "
                                    "asked_images)");
        !done) {
        return done.problem();
    }
    while (query.next()) {
        present.insert(query.value(0).toString().toStdString());
    }
    // The result set is finished before the commit so no open statement is left on the
    // transaction.
    query.finish();
    if (auto done = transaction.commit(); !done) {
        return done.problem();
    }
    return present;
}

// Output follows the order of `ids`, and the first id without a reading or with an unreadable dump
// ends the call with that problem. Without a connection, any non-empty request fails on its first
// id.
Result<std::vector<TransferredReading>> Archive::transferable(std::span<const std::int64_t> ids) {
    std::vector<TransferredReading> out;
    if (!m_connection) {
        if (ids.empty()) {
            return out;
        }
        return notFound(ids.front());
    }
    // Each reading with its dump in one question: a pull or a push may cross a slow network.
    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    // The dump's size, compression and data come right after the reading columns. With 12 reading
    // columns, d.size is at index 12.
    const int dumpAt = static_cast<int>(readingColumns().size());
    // Prepared once and executed once per id, each time with a fresh bind.
    if (auto done = run.prepare(query, "SELECT " + columnList(readingColumns(), "r") +
                                           ", d.size, d.compression, d.data FROM readings r "
                                           "JOIN dumps d ON d.sha256 = r.sha256 WHERE r.id = ?");
        !done) {
        return done.problem();
    }
    for (const std::int64_t id : ids) {
        query.addBindValue(QVariant::fromValue<qlonglong>(id));
        if (auto done = run.exec(query); !done) {
            return done.problem();
        }
        if (!query.next()) {
            return notFound(id);
        }
        const StoredReading r = recordOf(query, readingColumns());
        // When storedDump gives nothing back for the row, the reading is reported as a damaged
        // dump rather than sent.
        auto bytes = storedDump(query, dumpAt, r.sha256);
        // Finished before the next id is bound and executed on the same query.
        query.finish();
        if (!bytes) {
            return damagedDump(id);
        }
        out.push_back({id, std::move(*bytes), r.provenance});
    }
    return out;
}

// Stores readings from another archive, keeping each one's original provenance. Refused readings
// are reported by file name and never reach storeBatch.
Result<AddSummary> Archive::addTransferred(std::vector<TransferredReading> readings) {
    if (!m_connection) {
        return makeProblem(ProblemKind::ReadOnly, "Архив " + m_location.shown(),
                           "архив открыт только для чтения");
    }
    std::vector<PreparedReading> prepared;
    prepared.reserve(readings.size());
    for (TransferredReading& r : readings) {
        // Kept as it came: who stored it first, when, from where, with which program.
        prepared.push_back(prepareReading(r.file, r.provenance));
    }
    AddSummary summary;
    // `batch` and `batchOutcomes` point into `prepared` and `outcomes`. Both are fully sized
    // before any pointer is taken, so the pointers stay valid.
    std::vector<AddOutcome> outcomes(prepared.size());
    std::vector<PreparedReading*> batch;
    std::vector<AddOutcome*> batchOutcomes;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        outcomes[i].fileName = prepared[i].fileName();
        if (prepared[i].refusal) {
            outcomes[i].refusal = prepared[i].refusal;
            summary.refused.push_back(outcomes[i]);
            continue;
        }
        batch.push_back(&prepared[i]);
        batchOutcomes.push_back(&outcomes[i]);
    }
    // storeBatch fills in the status of each outcome it is given.
    if (auto done = storeBatch(batch, batchOutcomes); !done) {
        return done.problem();
    }
    // Any status other than Added counts as already present.
    for (const AddOutcome* o : batchOutcomes) {
        (o->status == AddStatus::Added ? summary.added : summary.already)++;
    }
    return summary;
}

// Records that these images went to `target`, in one write transaction, so unsentRefs and
// unsentCount skip them afterwards.
Result<void> Archive::markSent(const std::string& target, std::span<const std::string> images) {
    if (!m_connection || images.empty()) {
        return {};
    }
    SqlRun& run = *m_run;
    if (auto done = run.exec(dialectOf(m_location.engine).beginWrite); !done) {
        return done.problem();
    }
    Transaction transaction(run);
    if (auto done = stageImages(run, "sent_images", images); !done) {
        return done.problem();
    }
    QSqlQuery insert = run.query();
    // DISTINCT drops repeated hashes within one call, and ON CONFLICT DO NOTHING leaves earlier
    // marks for the same target in place. The WHERE keeps SQLite's parser from taking ON as a join
    // constraint.
    if (auto done = run.prepare(insert, "INSERT INTO sent_readings (target, image_sha256) "
                                        "SELECT DISTINCT ?, image_sha256 FROM sent_images "
                                        "WHERE 1 = 1 ON CONFLICT DO NOTHING");
        !done) {
        return done.problem();
    }
    insert.addBindValue(qs(target));
    if (auto done = run.exec(insert); !done) {
        return done.problem();
    }
    return transaction.commit();
}

// Pages like readingRefs, but only over readings whose image has no sent mark for `target`. Bind
// order is afterId, then target.
Result<std::vector<ReadingRef>> Archive::unsentRefs(const std::string& target, std::int64_t afterId,
                                                    std::size_t limit) {
    if (!m_connection) {
        return std::vector<ReadingRef>{};
    }
    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    if (auto done =
            run.prepare(query, "SELECT r.id, r.image_sha256 FROM readings r WHERE "
                               "r.duplicate_of IS NULL AND r.id > ? AND NOT EXISTS (SELECT 1 "
                               "FROM sent_readings s WHERE s.target = ? AND s.image_sha256 = "
                               "r.image_sha256) ORDER BY r.id LIMIT " +
                                   std::to_string(limit));
        !done) {
        return done.problem();
    }
    query.addBindValue(QVariant::fromValue<qlonglong>(afterId));
    query.addBindValue(qs(target));
    if (auto done = run.exec(query); !done) {
        return done.problem();
    }
    return refsOf(query);
}

// Counts the same set that unsentRefs pages through. It is taken once before a push and used as
// its total.
Result<int> Archive::unsentCount(const std::string& target) {
    if (!m_connection) {
        return 0;
    }
    SqlRun& run = *m_run;
    QSqlQuery query = run.query();
    if (auto done = run.prepare(query, "SELECT COUNT(*) FROM readings r WHERE r.duplicate_of "
                                       "IS NULL AND NOT EXISTS (SELECT 1 FROM sent_readings s "
                                       "WHERE s.target = ? AND s.image_sha256 = "
                                       "r.image_sha256)");
        !done) {
        return done.problem();
    }
    query.addBindValue(qs(target));
    if (auto done = run.exec(query); !done) {
        return done.problem();
    }
    return query.next() ? query.value(0).toInt() : 0;
}

namespace {

// Sends the readings `refs` names from `from` to `to`: those `to` has are counted as already
// there, the rest sent in one transaction.
Result<void> sendPage(Archive& from, Archive& to, const std::vector<ReadingRef>& refs,
                      CopySummary& summary) {
    // The target is asked first, so readings it already holds are never read out of `from`.
    std::vector<std::string> images;
    for (const ReadingRef& r : refs) {
        images.push_back(r.imageSha256);
    }
    auto present = to.presentImages(images);
    if (!present) {
        return present.problem();
    }
    std::vector<std::int64_t> missing;
    for (const ReadingRef& r : refs) {
        if (present->count(r.imageSha256) != 0) {
            ++summary.already;
        } else {
            missing.push_back(r.id);
        }
    }
    if (missing.empty()) {
        return {};
    }
    auto files = from.transferable(missing);
    if (!files) {
        return files.problem();
    }
    // addTransferred can still find some of the missing readings already there; those go to
    // `already`, not `sent`.
    auto added = to.addTransferred(std::move(files).value());
    if (!added) {
        return added.problem();
    }
    summary.sent += added->added;
    summary.already += added->already;
    for (AddOutcome& refused : added->refused) {
        summary.refused.push_back(std::move(refused));
    }
    return {};
}

} // namespace

// The target's shown location is the key under which sent marks are kept. Failures of the first
// count or of a page listing return a problem. Failures while sending or marking keep the summary
// so far in `stopped`.
Result<CopySummary> pushReadings(Archive& local, Archive& target, const CopyProgress& progress) {
    const std::string name = target.location().shown();
    CopySummary summary;
    auto pending = local.unsentCount(name);
    if (!pending) {
        return pending.problem();
    }
    summary.total = *pending;
    std::int64_t after = 0;
    for (;;) {
        auto refs = local.unsentRefs(name, after, kCopyBatch);
        if (!refs) {
            return refs.problem();
        }
        if (refs->empty()) {
            break;
        }
        // Paging moves past this page before sending, so a page is never listed twice in one push.
        after = refs->back().id;
        if (auto sent = sendPage(local, target, *refs, summary); !sent) {
            summary.stopped = sent.problem();
            break;
        }
        // Every image of the page is marked, including those already present and those refused.
        std::vector<std::string> images;
        for (const ReadingRef& r : *refs) {
            images.push_back(r.imageSha256);
        }
        // Marked once the target has committed them; a crash between the two only makes the
        // next push find them there already.
        if (auto marked = local.markSent(name, images); !marked) {
            summary.stopped = marked.problem();
            break;
        }
        if (progress) {
            progress(summary);
        }
    }
    // Whatever was counted but not accounted for. With total 250, sent 200, already 30 and 5
    // refused, notSent is 15.
    summary.notSent =
        summary.total - summary.sent - summary.already - static_cast<int>(summary.refused.size());
    return summary;
}

// No count is taken beforehand, so the total grows page by page. The crane number, when given,
// narrows the pages listed from the source.
Result<CopySummary> pullReadings(Archive& source, Archive& local,
                                 const std::optional<std::string>& craneNumber,
                                 const CopyProgress& progress) {
    CopySummary summary;
    std::int64_t after = 0;
    for (;;) {
        auto refs = source.readingRefs(craneNumber, after, kCopyBatch);
        if (!refs) {
            // A failure on the very first page is returned as a problem. Later failures keep what
            // was pulled and set `stopped`.
            if (summary.total == 0) {
                return refs.problem();
            }
            summary.stopped = refs.problem();
            break;
        }
        if (refs->empty()) {
            break;
        }
        after = refs->back().id;
        summary.total += static_cast<int>(refs->size());
        if (auto sent = sendPage(source, local, *refs, summary); !sent) {
            summary.stopped = sent.problem();
            break;
        }
        if (progress) {
            progress(summary);
        }
    }
    summary.notSent =
        summary.total - summary.sent - summary.already - static_cast<int>(summary.refused.size());
    return summary;
}

} // namespace valta9::archive
