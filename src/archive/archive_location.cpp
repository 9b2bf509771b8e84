#include "archive/archive_location.h"

#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cctype>

#include "files/path_text.h"
#include "text/utf8.h"

namespace valta9::archive {

namespace {

// Keywords libpq may take from the URL. "password" is not among them: a password would end up
// in the settings and in messages.
constexpr std::array<std::string_view, 13> kPostgresKeywords{"host",
                                                             "port",
                                                             "dbname",
                                                             "user",
                                                             "sslmode",
                                                             "sslrootcert",
                                                             "sslcert",
                                                             "sslkey",
                                                             "service",
                                                             "connect_timeout",
                                                             "passfile",
                                                             "application_name",
                                                             "target_session_attrs"};

// Seconds appended as connect_timeout when the URL gives none.
constexpr std::string_view kDefaultConnectTimeout = "10";
constexpr std::string_view kPasswordRefusal =
    "пароль в адресе не допускается; укажите его в файле ~/.pgpass, в файле служб PostgreSQL "
    "или в переменной PGPASSWORD";

Problem badLocation(std::string text) {
    return makeProblem(ProblemKind::BadInput, "Адрес архива не подходит", std::move(text));
}

// Returns -1 for any character that is not a hexadecimal digit, which percentDecoded treats as a
// bad escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Every '%' needs two hex digits after it: "%41" gives 4*16+1 = 65. A trailing "%" or "%4", or a
// non-hex digit, makes the whole text invalid. "%00" decodes to a NUL byte, which parsePostgresUrl
// refuses later.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        // Together with the loop's ++i, this steps past both hex digits.
        i += 2;
    }
    return out;
}

// A value goes into libpq's "keyword=value" text through Qt, which turns ";" into a blank;
// blanks, quotes, backslashes and control characters have no place in any keyword's value.
bool plainValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        // Everything up to and including the blank is caught, so all control characters and NUL
        // are too; 0x7F is DEL.
        return static_cast<unsigned char>(c) <= ' ' || c == '\'' || c == '"' || c == '\\' ||
               c == ';' || c == 0x7F;
    });
}

// A whole number of seconds from 1 to `most`: a limit of 0 would mean none at all.
std::optional<int> seconds(std::string_view value, int most) {
    // At most six digits keeps std::stoi far from overflow. Zero and values over the limit are
    // refused: "0" fails, and "90000" fails against 86400.
    if (value.empty() || value.size() > 6 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int n = std::stoi(std::string(value));
    return n >= 1 && n <= most ? std::optional<int>(n) : std::nullopt;
}

Result<void> refuseUser(const std::string& user) {
    // "user:password" in any spelling is a password in the address.
    if (user.find(':') != std::string::npos) {
        return badLocation(std::string(kPasswordRefusal));
    }
    return {};
}

Result<void> setKeyword(ArchiveLocation& at, const std::string& key, const std::string& value) {
    // Checked first, so a password is refused with the same words wherever it appears.
    if (key == "password") {
        return badLocation(std::string(kPasswordRefusal));
    }
    // These two are not libpq keywords. They go into their own fields and never into options, so
    // they are not checked for repeats.
    if (key == "lock_timeout" || key == "statement_timeout") {
        const auto limit = seconds(value, 86400);
        if (!limit) {
            return badLocation("значение " + key +
                               " должно быть целым числом секунд от 1 до 86400");
        }
        (key == "lock_timeout" ? at.lockTimeoutSeconds : at.statementTimeoutSeconds) = *limit;
        return {};
    }
    // Only the listed keywords reach libpq. validUtf8 keeps an odd key from breaking the message.
    if (std::find(kPostgresKeywords.begin(), kPostgresKeywords.end(), key) ==
        kPostgresKeywords.end()) {
        return badLocation("неизвестный параметр «" + validUtf8(key) + "»");
    }
    if (value.empty()) {
        // libpq would take the next keyword for this one's value.
        return badLocation("пустое значение параметра " + key);
    }
    // connect_timeout is range-checked here and then stored through the options branch below, so
    // it is also checked for plain text and repeats.
    if (key == "connect_timeout" && !seconds(value, 3600)) {
        return badLocation("значение connect_timeout должно быть целым числом секунд от 1 до 3600");
    }
    // host, dbname, user and port go into fields, not options. A query keyword replaces what the
    // URL's authority or path gave.
    if (key == "host") {
        at.host = value;
    } else if (key == "dbname") {
        at.database = value;
    } else if (key == "user") {
        if (auto done = refuseUser(value); !done) {
            return done.problem();
        }
        at.user = value;
    } else if (key == "port") {
        // Five digits at most, then 1 to 65535: "65536" and "0" are refused.
        const bool digits =
            !value.empty() && value.size() <= 5 &&
            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoi(value) == 0 || std::stoi(value) > 65535) {
            return badLocation("неверный номер порта «" + validUtf8(value) + "»");
        }
        at.port = std::stoi(value);
    } else if (!plainValue(value)) {
        return badLocation("значение параметра " + key + " содержит пробелы, кавычки или «\\»");
    } else {
        // Only option keywords are checked for repeats; a second sslmode is refused.
        const bool repeated = std::any_of(at.options.begin(), at.options.end(),
                                          [&](const auto& option) { return option.first == key; });
        if (repeated) {
            return badLocation("параметр " + key + " задан дважды");
        }
        at.options.emplace_back(key, value);
    }
    return {};
}

Result<ArchiveLocation> parsePostgresUrl(std::string_view rest) {
    ArchiveLocation at;
    at.engine = ArchiveEngine::Postgres;

    std::string_view query;
    bool hasQuery = false;
    // Cutting the query off first keeps a '/' or '@' inside a value from being taken as path or
    // user.
    if (const auto q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
        hasQuery = true;
    }
    std::string_view path;
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) {
        path = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    // rfind means any earlier '@' stays part of the user name.
    if (const auto atSign = rest.rfind('@'); atSign != std::string_view::npos) {
        const std::string_view userInfo = rest.substr(0, atSign);
        rest = rest.substr(atSign + 1);
        const auto user = percentDecoded(userInfo);
        if (!user) {
            return badLocation("неверная запись имени пользователя");
        }
        if (auto done = refuseUser(*user); !done) {
            return done.problem();
        }
        // "@host" with nothing before it is refused. With no '@' at all, user stays empty.
        if (user->empty()) {
            return badLocation("пустое имя пользователя перед «@»");
        }
        at.user = *user;
    }
    std::string_view hostPart = rest;
    std::string_view portPart;
    // A bracketed address keeps its colons: "[::1]:5432" gives host "::1" and port "5432".
    if (!hostPart.empty() && hostPart.front() == '[') { // [::1]:5432
        const auto close = hostPart.find(']');
        if (close == std::string_view::npos) {
            return badLocation("не закрыта скобка адреса IPv6");
        }
        portPart = hostPart.substr(close + 1);
        hostPart = hostPart.substr(1, close - 1);
        if (!portPart.empty() && portPart.front() != ':') {
            return badLocation("лишние знаки после адреса IPv6");
        }
        portPart = portPart.empty() ? portPart : portPart.substr(1);
    } else if (const auto colon = hostPart.find(':'); colon != std::string_view::npos) {
        portPart = hostPart.substr(colon + 1);
        hostPart = hostPart.substr(0, colon);
        if (portPart.empty()) {
            return badLocation("пустой номер порта после «:»");
        }
    }
    // Host and database may be empty. Percent-decoding lets a socket folder be written as
    // "%2Fvar%2Frun%2Fpostgresql".
    const auto host = percentDecoded(hostPart);
    const auto database = percentDecoded(path);
    if (!host || !database) {
        return badLocation("неверная запись адреса сервера или имени базы");
    }
    at.host = *host;
    at.database = *database;
    if (!portPart.empty()) {
        // The URL's port goes through setKeyword, so it meets the same digit and range checks as
        // port=.
        if (auto done = setKeyword(at, "port", std::string(portPart)); !done) {
            return done.problem();
        }
    }
    if (hasQuery && query.empty()) {
        return badLocation("нет параметров после «?»");
    }
    // Each pair splits at its first '=', so a value may itself contain '='.
    while (hasQuery) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (pair.empty()) {
            return badLocation("пустой параметр в адресе («&&» или «&» в конце)");
        }
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            return badLocation("у параметра «" + validUtf8(std::string(pair)) + "» нет значения");
        }
        const auto key = percentDecoded(pair.substr(0, eq));
        const auto value = percentDecoded(pair.substr(eq + 1));
        if (!key || !value) {
            return badLocation("неверная запись параметров после «?»");
        }
        if (auto done = setKeyword(at, *key, *value); !done) {
            return done.problem();
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query = query.substr(amp + 1);
    }
    // Fields can hold a NUL only through "%00". Option values are already refused for it by
    // plainValue.
    for (const std::string* text : {&at.host, &at.database, &at.user}) {
        if (text->find('\0') != std::string::npos) {
            return badLocation("нулевой байт в адресе");
        }
    }
    // The default is appended only when the query gave no connect_timeout, so every parsed URL
    // carries one.
    const bool timeoutGiven =
        std::any_of(at.options.begin(), at.options.end(),
                    [](const auto& option) { return option.first == "connect_timeout"; });
    if (!timeoutGiven) {
        // A server that does not answer must not hold the window or the tool for long.
        at.options.emplace_back("connect_timeout", std::string(kDefaultConnectTimeout));
    }
    return at;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// ASCII case is ignored, so "FILE:" and "File:" are refused as well.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string ArchiveLocation::shown() const {
    if (engine == ArchiveEngine::Sqlite) {
        return pathText(file);
    }
    std::string text = "postgresql://";
    if (!user.empty()) {
        text += user + "@";
    }
    text += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port > 0) {
        text += ":" + std::to_string(port);
    }
    text += "/" + database;
    return validUtf8(text);
}

Result<ArchiveLocation> parseArchiveLocation(std::string_view text) {
    // The schemes are matched case-sensitively, unlike "file:" below.
    for (std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (startsWith(text, scheme)) {
            return parsePostgresUrl(text.substr(scheme.size()));
        }
    }
    if (text.empty()) {
        return badLocation("не задан ни файл SQLite, ни адрес PostgreSQL");
    }
    // SQLite would keep such an archive in memory only, or open another file than the one named.
    if (text == ":memory:" || startsWithNoCase(text, "file:")) {
        return badLocation("«" + validUtf8(std::string(text)) +
                           "» — особое имя SQLite, а не файл; укажите путь к файлу архива");
    }
    if (text.find("://") != std::string_view::npos) {
        return badLocation("поддерживаются только адреса postgresql:// и файлы SQLite");
    }
    ArchiveLocation at;
    // The text's bytes are taken as UTF-8, so a non-ASCII path names the same file on every
    // platform.
    at.file = std::filesystem::path(std::u8string(text.begin(), text.end()));
    return at;
}

ArchiveLocation defaultArchiveLocation() {
    // The window's data folder (AppDataLocation of the application "valta9"), named here
    // directly so that the command line, whatever its own name, shares the same archive.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ArchiveLocation at;
    // Converting through UTF-16 keeps non-ASCII folder names intact.
    at.file = std::filesystem::path(folder.toStdU16String()) / "valta9" / "archive.sqlite";
    at.makeFolder = true;
    return at;
}

Result<ArchiveLocation> chooseArchiveLocation(const std::optional<std::string>& given,
                                              const char* environment) {
    if (given) {
        return parseArchiveLocation(*given);
    }
    // An empty variable is treated as unset and falls through to the default.
    if (environment != nullptr && *environment != '\0') {
        return parseArchiveLocation(environment);
    }
    return defaultArchiveLocation();
}

} // namespace valta9::archive
