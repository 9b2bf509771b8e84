#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "archive/archive_location.h"
#include "archive/archive_problem.h"
#include "archive/archive_records.h"
#include "readings/crane_summary.h"

namespace valta9::archive {

struct PreparedReading;

template <typename T> using ArchiveResult = std::variant<T, ArchiveProblem>;

// The crane archive on one connection. A Qt SQL connection belongs to the thread that opened
// it, so an Archive is opened, used and destroyed on one thread; a worker thread opens its own
// (see recordDump). Every operation returns its result or the problem, never throws for the
// database's sake, and leaves nothing half written: what one call stores is stored in
// transactions that either commit whole or not at all.
class Archive {
public:
    // Connects, and creates or migrates the schema. A PostgreSQL server that does not answer
    // is given up after the location's connect_timeout (10 s unless set).
    [[nodiscard]] static ArchiveResult<std::unique_ptr<Archive>>
    open(const ArchiveLocation& location);

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    // Stores one dump file's bytes as a reading. The same bytes are stored once: a second time
    // they are reported as already there, with the first reading's id.
    [[nodiscard]] ArchiveResult<AddOutcome> add(std::span<const std::uint8_t> file,
                                                std::string fileName);

    // Called after each file, in the order given, with the count done and the total.
    using Progress = std::function<void(std::size_t done, std::size_t total, const AddOutcome&)>;
    // Stores many files, reading and decoding them on every core while this connection stores
    // them. A file that cannot be read or is no dump is refused and the rest go on.
    [[nodiscard]] ArchiveResult<AddSummary> addFiles(std::span<const std::filesystem::path> files,
                                                     const Progress& progress = {});

    // Every crane by crane and recorder number, as its latest reading shows it.
    [[nodiscard]] ArchiveResult<std::vector<CraneSummary>> cranes();
    [[nodiscard]] ArchiveResult<std::vector<CraneSummary>> query(const FleetQuery& query);

    // The readings of a crane number, oldest first (undated ones before the dated), each
    // assessed with the rate its crane's other readings give.
    [[nodiscard]] ArchiveResult<std::vector<StoredReading>> history(std::string_view craneNumber);
    [[nodiscard]] ArchiveResult<StoredReading> reading(std::int64_t id);
    // The dump file of a reading, byte for byte; checked against its SHA-256.
    [[nodiscard]] ArchiveResult<std::vector<std::uint8_t>> dumpBytes(std::int64_t id);
    // The dated readings of one crane, for the rate of a dump being assessed.
    [[nodiscard]] ArchiveResult<std::vector<ArchivedReading>>
    archivedReadings(std::string_view craneNumber, std::string_view recorderNumber);

    [[nodiscard]] const ArchiveLocation& location() const { return m_location; }

private:
    class Helper;

    explicit Archive(ArchiveLocation location);

    [[nodiscard]] std::optional<ArchiveProblem> connect();
    [[nodiscard]] std::optional<ArchiveProblem> storeBatch(std::vector<PreparedReading*>& batch,
                                                           std::vector<AddOutcome*>& outcomes);
    // Whether the dump's row is new; false when it is there already.
    [[nodiscard]] ArchiveResult<bool> storeDump(const PreparedReading& reading);
    [[nodiscard]] ArchiveResult<std::int64_t> storeReading(const PreparedReading& reading,
                                                           const std::string& addedAt);
    [[nodiscard]] ArchiveResult<std::int64_t> existingReading(const PreparedReading& reading);
    // The overload events of the readings just stored (with their ids) that the archive lacks.
    [[nodiscard]] std::optional<ArchiveProblem>
    storeOverloads(const std::vector<std::pair<const PreparedReading*, std::int64_t>>& readings);
    [[nodiscard]] ArchiveResult<std::vector<CraneSummary>> craneRows(const FleetQuery* filter);
    // "(v1, v2, ...)" as the driver writes each value into a statement, quoted and escaped.
    [[nodiscard]] std::string literals(const std::vector<QVariant>& values) const;
    [[nodiscard]] ArchiveResult<std::vector<StoredReading>> assessedReadings(QSqlQuery& query);

    ArchiveLocation m_location;
    std::string m_shown;
    QString m_connectionName;
    QSqlDatabase m_db;
    // Prepared once per connection: the dump's bytes go in bound, not written out.
    std::unique_ptr<QSqlQuery> m_insertDump;
};

} // namespace valta9::archive
