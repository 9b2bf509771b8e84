/*
 * Opens the crane archive on an SQLite file or a PostgreSQL database, and keeps the connection
 * together with its SqlRun, canceller and stamp. For SQLite, open first looks at the file on disk.
 * A missing or zero-length file opened for reading gives an Archive with no connection, which
 * reads as empty; for writing, the default folder may be created, and a file or folder that cannot
 * be written is refused. It then connects and inspects the schema, and by the schema's state it
 * refuses, reads as empty, or creates or upgrades the tables; a written SQLite file is then
 * switched to WAL.
 */
#include "archive/archive.h"

#include <system_error>

#include "archive/schema.h"
#include "archive/sql_run.h"
#include "files/file_kind.h"
#include "files/path_text.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace valta9::archive {

namespace {

// Whether this program may write the SQLite file and make its journals beside it.
bool writable(const std::filesystem::path& file) {
#ifdef _WIN32
    (void)file;
    return true;
#else
    // SQLite makes its journal files in this folder. A bare name such as "archive.sqlite" has no
    // parent, so the current folder is checked.
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    // An existing file must itself be writable, even when its folder is. A missing file needs only
    // the folder. With the error_code overload, a failed lookup reports false instead of throwing.
    if (std::filesystem::exists(file, error) && ::access(file.c_str(), W_OK) != 0) {
        return false;
    }
    return ::access(folder.c_str(), W_OK) == 0;
#endif
}

} // namespace

// Members are initialized in declaration order, so m_access and m_canceller read `connection`
// before it is moved into m_connection, and m_run is built on the moved-in connection. Without a
// connection, access is Read and a fresh Canceller is made, so canceller() is never null.
Archive::Archive(ArchiveLocation location, std::unique_ptr<Connection> connection, Stamp stamp)
    : m_location(std::move(location)), m_access(connection ? connection->access() : Access::Read),
      m_canceller(connection ? connection->canceller() : std::make_shared<Canceller>()),
      m_connection(std::move(connection)),
      m_run(m_connection ? std::make_unique<SqlRun>(*m_connection) : nullptr),
      m_stamp(std::move(stamp)) {}

// SqlRun is built on the connection, so it is released first; reverse declaration order would do
// the same, and here it is written out.
Archive::~Archive() {
    m_run.reset();
    m_connection.reset();
}

const ArchiveLocation& Archive::location() const {
    return m_location;
}

Access Archive::access() const {
    return m_access;
}

std::shared_ptr<Canceller> Archive::canceller() const {
    return m_canceller;
}

Problem Archive::notFound(std::int64_t id) const {
    return makeProblem(ProblemKind::NotFound, "Архив " + m_location.shown(),
                       "нет чтения с номером " + std::to_string(id));
}

Problem Archive::damagedDump(std::int64_t id) const {
    return makeProblem(ProblemKind::Damaged, "Архив " + m_location.shown(),
                       "дамп чтения " + std::to_string(id) +
                           " поврежден: его байты не совпадают с SHA-256");
}

Result<std::unique_ptr<Archive>> Archive::open(const ArchiveLocation& location, Access access,
                                               Stamp stamp) {
    // The subject of most problems below, naming the archive as the user gave it.
    const std::string subject = "Архив " + location.shown();
    if (location.engine == ArchiveEngine::Sqlite) {
        std::error_code error;
        // On failure, status yields a type that exists() treats as absent, so an unreadable path
        // counts as missing.
        const auto status = std::filesystem::status(location.file, error);
        const bool exists = std::filesystem::exists(status);
        if (exists) {
            // A named pipe or a device in place of the file would hang or harm the open.
            if (auto regular = files::refuseUnlessRegular(location.file, status.type(), "открыть");
                !regular) {
                return makeProblem(ProblemKind::WrongKind, "", regular.problem().message());
            }
        }
        // file_size with an error_code returns the all-ones value on failure, so a size that
        // cannot be read counts as not blank.
        const bool blank = !exists || std::filesystem::file_size(location.file, error) == 0;
        if (blank && access == Access::Read) {
            // Nothing stored yet: read as empty, and nothing is made for the reading's sake.
            return std::unique_ptr<Archive>(new Archive(location, nullptr, std::move(stamp)));
        }
        // Only a missing file at a location marked makeFolder (the default one) gets its folder
        // made. A failure here is not reported by itself.
        if (!exists && location.makeFolder) {
            std::filesystem::create_directories(location.file.parent_path(), error);
        }
        // Checked before connecting, so a read-only place is named with its folder rather than
        // left to surface as a later SQL error.
        if (access == Access::Write && !writable(location.file)) {
            return makeProblem(ProblemKind::ReadOnly, subject,
                               "архив доступен только для чтения: нет права записи в файл или в "
                               "его папку " +
                                   pathText(location.file.has_parent_path()
                                                ? location.file.parent_path()
                                                : std::filesystem::path(".")));
        }
    }
    // A PostgreSQL location skips every check above and comes straight here.
    auto connection = Connection::open(location, access);
    if (!connection) {
        return connection.problem();
    }
    // A temporary runner for the schema work; the Archive that is returned builds its own.
    SqlRun run(**connection);
    auto info = inspectSchema(run);
    if (!info) {
        return info.problem();
    }
    switch (info->state) {
    case SchemaState::Foreign:
        return makeProblem(ProblemKind::WrongKind, subject,
                           location.engine == ArchiveEngine::Sqlite
                               ? "файл принадлежит другой программе, это не архив чтений "
                                 "ВАЛТА-9; он оставлен как есть"
                               : "в базе есть таблицы другой программы; архив чтений ВАЛТА-9 в "
                                 "ней не создается");
    // Refused for reading and writing alike: the program cannot know the newer tables.
    case SchemaState::Newer:
        return makeProblem(ProblemKind::NewerSchema, subject,
                           "создан более новой версией программы (схема " +
                               std::to_string(info->version) + ", программа знает до " +
                               std::to_string(kSchemaVersion) + "); обновите программу");
    case SchemaState::Older:
        // An older schema is not read as it stands; the message points to a writing command, which
        // upgrades it.
        if (access == Access::Read) {
            return makeProblem(ProblemKind::OlderSchema, subject,
                               "создан прежней версией программы (схема " +
                                   std::to_string(info->version) +
                                   "); его обновит первая команда, которая пишет в архив, "
                                   "например valta9-cli archive migrate");
        }
        // For writing, an older schema takes the same path as an empty one: the Read test below is
        // false, so prepareSchema brings it up to date.
        [[fallthrough]];
    case SchemaState::Empty:
        // An empty database opened for reading is not written to. The opened connection is dropped
        // when this returns, and the Archive reads as empty.
        if (access == Access::Read) {
            return std::unique_ptr<Archive>(new Archive(location, nullptr, std::move(stamp)));
        }
        if (auto status = prepareSchema(run); !status) {
            Problem problem = status.problem();
            // Only a lack of rights gets its reason replaced, with words that name who can create
            // or update the tables.
            if (problem.kind == ProblemKind::NoAccess) {
                problem.reason = "у этой учетной записи нет права создать или обновить таблицы "
                                 "архива; это делает владелец базы (valta9-cli archive migrate)";
            }
            return problem;
        }
        break;
    case SchemaState::Current:
        break;
    }
    // WAL is set only for SQLite opened for writing. A reader leaves the journal mode as the file
    // has it.
    if (location.engine == ArchiveEngine::Sqlite && access == Access::Write) {
        // Readers go on while another program writes; kept in the file once set.
        if (auto done = run.exec("PRAGMA journal_mode=WAL"); !done) {
            return done.problem();
        }
    }
    return std::unique_ptr<Archive>(
        new Archive(location, std::move(*connection), std::move(stamp)));
}

} // namespace valta9::archive
