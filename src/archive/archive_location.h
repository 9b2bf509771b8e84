#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "result/result.h"

namespace valta9::archive {

enum class ArchiveEngine { Sqlite, Postgres };

// Where the archive lives: an SQLite file, or a PostgreSQL database given by a URL. A password
// is never part of it, so that a location can be kept in the settings and shown in any message:
// PostgreSQL's password comes from libpq's ~/.pgpass, its service file or PGPASSWORD.
struct ArchiveLocation {
    ArchiveEngine engine = ArchiveEngine::Sqlite;
    std::filesystem::path file; // SQLite
    std::string host;           // PostgreSQL: a name, an address or a socket folder
    int port = -1;              // -1: libpq's default
    std::string database;
    std::string user;
    // libpq connection keywords from the URL's query, such as sslmode or service, each with a
    // value that is not empty; connect_timeout is always among them.
    std::vector<std::pair<std::string, std::string>> options;
    // How long a statement waits for a lock another program holds, and how long it may run,
    // in seconds: no command waits without end (URL keywords lock_timeout, statement_timeout).
    int lockTimeoutSeconds = 5;
    int statementTimeoutSeconds = 60;
    // The folder is made when missing: only for the default file, not for a path typed by hand.
    bool makeFolder = false;

    // The location as the user gave it, for messages.
    [[nodiscard]] std::string shown() const;
};

// "postgresql://[user@][host][:port][/database][?keyword=value&...]" (also "postgres://"), or
// else the path of an SQLite file. A URL holding a password is refused, as is a keyword libpq
// does not take from the program, an empty value, and SQLite's special names (":memory:",
// "file:" URIs), which would keep nothing or something else than the file named.
[[nodiscard]] Result<ArchiveLocation> parseArchiveLocation(std::string_view text);

// The SQLite file in the user's data folder that the window and the command line share.
[[nodiscard]] ArchiveLocation defaultArchiveLocation();

// The archive a command uses: the one given (--archive), else the environment's
// (VALTA9_ARCHIVE, passed in), else the default.
[[nodiscard]] Result<ArchiveLocation> chooseArchiveLocation(const std::optional<std::string>& given,
                                                            const char* environment);

} // namespace valta9::archive
