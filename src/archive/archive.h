#pragma once

#include <QVariant>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_location.h"
#include "archive/connection.h"
#include "archive/stamp.h"
#include "readings/archive_records.h"
#include "readings/crane_history.h"
#include "result/result.h"

namespace valta9::archive {

struct PreparedReading;
class SqlRun;

// What `check` found: every stored dump against its SHA-256, every stored row against what its
// dump gives by today's rules.
struct CheckReport {
    int readings = 0;
    // "чтение 12: char_number_1 в архиве 1234.5, по дампу 1200" and the like, in id order.
    std::vector<std::string> differences;
};

// One reading on its way from one archive to another: its file, and who first stored it.
struct TransferredReading {
    std::int64_t sourceId = 0;
    std::vector<std::uint8_t> file;
    Provenance provenance;
};

// A reading of an archive by its id and image, for finding what another archive lacks.
struct ReadingRef {
    std::int64_t id = 0;
    std::string imageSha256;
};

// The crane archive on one connection. A Qt SQL connection belongs to the thread that opened
// it, so an Archive is opened, used and destroyed on one thread; a worker thread opens its own.
// Every operation returns its result or the problem, never throws for the database's sake, and
// leaves nothing half written: what one call stores is stored in transactions that either
// commit whole or not at all.
class Archive {
public:
    // Connects. For writing, a new archive is created and an older one brought up to date; for
    // reading nothing is ever written, and an archive that is not there yet reads as empty. A
    // server that does not answer is given up after the location's connect_timeout.
    [[nodiscard]] static Result<std::unique_ptr<Archive>>
    open(const ArchiveLocation& location, Access access, Stamp stamp = systemStamp());

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    // Stores one dump file's bytes as a reading. The same recorder image is stored once: given
    // again, under any name and with any operator texts, it is told as already there with the
    // first reading's id.
    [[nodiscard]] Result<AddOutcome> add(std::span<const std::uint8_t> file, std::string fileName);

    // Called after each file, in the order given, with the count done and the total.
    using Progress = std::function<void(std::size_t done, std::size_t total, const AddOutcome&)>;
    // Stores many files, reading and decoding them on every core while this connection stores
    // them. A file that cannot be read or is no dump is refused and the rest go on; once the
    // archive is out of reach the rest are not tried, and the summary says why once.
    [[nodiscard]] Result<AddSummary> addFiles(std::span<const std::filesystem::path> files,
                                              const Progress& progress = {});

    // Every crane by crane and recorder number, as its latest reading shows it.
    [[nodiscard]] Result<std::vector<CraneSummary>> cranes();
    [[nodiscard]] Result<std::vector<CraneSummary>> query(const FleetQuery& query);

    // The readings of a crane number, oldest first (undated ones before the dated), each
    // assessed with its crane's readings of the same recorder.
    [[nodiscard]] Result<std::vector<StoredReading>> history(std::string_view craneNumber);
    [[nodiscard]] Result<StoredReading> reading(std::int64_t id);
    // The dump file of a reading, byte for byte; checked against its SHA-256.
    [[nodiscard]] Result<std::vector<std::uint8_t>> dumpBytes(std::int64_t id);
    // The readings of one crane and recorder, for the assessment of a dump being opened.
    [[nodiscard]] Result<std::vector<CranePoint>> cranePoints(std::string_view craneNumber,
                                                              std::string_view recorderNumber);
    // Every stored dump and row held against each other; see CheckReport.
    [[nodiscard]] Result<CheckReport> check();

    // For sending readings between archives. The readings (of one crane number, when given)
    // after `afterId`, at most `limit`, by id; those this archive has of the images given; the
    // files and provenance of readings by id; readings from another archive stored with the
    // provenance they came with, each batch in one transaction as addFiles stores them.
    [[nodiscard]] Result<std::vector<ReadingRef>>
    readingRefs(std::optional<std::string> craneNumber, std::int64_t afterId, std::size_t limit);
    [[nodiscard]] Result<std::set<std::string>> presentImages(std::span<const std::string> images);
    [[nodiscard]] Result<std::vector<TransferredReading>>
    transferable(std::span<const std::int64_t> ids);
    [[nodiscard]] Result<AddSummary> addTransferred(std::vector<TransferredReading> readings);
    // The images of this archive's readings already sent to `target` (its address as shown),
    // kept in this archive so that a push asks the target only about the others.
    [[nodiscard]] Result<void> markSent(const std::string& target,
                                        std::span<const std::string> images);
    [[nodiscard]] Result<std::vector<ReadingRef>>
    unsentRefs(const std::string& target, std::int64_t afterId, std::size_t limit);
    [[nodiscard]] Result<int> unsentCount(const std::string& target);

    [[nodiscard]] const ArchiveLocation& location() const;
    [[nodiscard]] Access access() const;
    // Stops, from any thread, what this archive is doing; see Canceller.
    [[nodiscard]] std::shared_ptr<Canceller> canceller() const;

private:
    class Helper;

    Archive(ArchiveLocation location, std::unique_ptr<Connection> connection, Stamp stamp);

    [[nodiscard]] Result<void> storeBatch(std::vector<PreparedReading*>& batch,
                                          std::vector<AddOutcome*>& outcomes);
    [[nodiscard]] Result<std::vector<CraneSummary>> craneRows(const FleetQuery* filter);
    [[nodiscard]] Result<std::vector<StoredReading>> readingsWhere(std::string_view condition,
                                                                   const QVariantList& bound);
    [[nodiscard]] Problem notFound(std::int64_t id) const;
    // The stored dump of reading `id` does not unpack to the bytes its SHA-256 names.
    [[nodiscard]] Problem damagedDump(std::int64_t id) const;

    ArchiveLocation m_location;
    Access m_access = Access::Read;
    std::shared_ptr<Canceller> m_canceller;
    // Null for an archive opened for reading that was never created: it reads as empty.
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<SqlRun> m_run;
    Stamp m_stamp;
};

} // namespace valta9::archive
