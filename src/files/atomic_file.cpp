#include "files/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

#include "files/file_kind.h"
#include "files/file_problem.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstring>
#include <vector>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace valta9::files {

namespace fs = std::filesystem;

namespace {

// Links are followed at most this many times, as the system itself does.
constexpr int kMaxLinks = 40;
constexpr const char* kTempPrefix = ".valta9-";
constexpr const char* kTempSuffix = ".tmp";

// Ties the hidden name to the target's name while keeping it short, so that a 255-byte name
// still has room for its temporary file; FNV-1a over the name's code units.
std::string nameHash(const fs::path& name) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const auto unit : name.native()) {
        hash ^= static_cast<std::uint64_t>(unit);
        hash *= 0x100000001B3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string leftoverPrefix(const fs::path& targetName) {
    return kTempPrefix + nameHash(targetName) + "-";
}

fs::path folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The file a target names once links are followed; the target itself when nothing is there.
Result<void> resolve(const fs::path& requested, bool followLinks, fs::path& out) {
    fs::path at = requested;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(at, ec);
        if (ec && status.type() != fs::file_type::not_found) {
            return problemFromError(requested, ec.value(), kWrite);
        }
        if (status.type() != fs::file_type::symlink) {
            out = at;
            return {};
        }
        if (!followLinks) {
            return refuseUnlessRegular(requested, fs::file_type::symlink, kWrite);
        }
        const fs::path link = fs::read_symlink(at, ec);
        if (ec) {
            return problemFromError(requested, ec.value(), kWrite);
        }
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return fileProblem(ProblemKind::WrongKind, requested, "слишком много символических ссылок",
                       kWrite);
}

// Whether a regular file begins as an SQLite database does: a crane archive, or another
// program's database, which no dump, report or export may take the place of.
bool isDatabase(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";
    std::ifstream in(file, std::ios::binary);
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    return in.gcount() == static_cast<std::streamsize>(sizeof head) &&
           std::equal(std::begin(kMagic), std::end(kMagic), head);
}

// The journals SQLite keeps beside a database ("archive.sqlite-wal"): replacing one would lose
// what was written to the database last.
bool isDatabaseJournal(const fs::path& file) {
    const std::string name = file.filename().string();
    for (const std::string_view suffix : {"-wal", "-shm", "-journal"}) {
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            fs::path database = file;
            database.replace_filename(name.substr(0, name.size() - suffix.size()));
            std::error_code ec;
            if (fs::is_regular_file(database, ec) && isDatabase(database)) {
                return true;
            }
        }
    }
    return false;
}

// What an existing target must be to be replaced: a regular file that may be written and is
// none of the inputs, nor a database or its journal. A target that does not exist yet passes,
// unless it would be a database's journal.
Result<void> checkReplaceable(const fs::path& requested, const fs::path& target,
                              const WriteRules& rules) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    const Problem database =
        fileProblem(ProblemKind::SameAsInput, requested,
                    "это файл базы данных (архив чтений?), его нельзя заменить", kWrite);
    if (status.type() == fs::file_type::not_found) {
        if (isDatabaseJournal(target)) {
            return database;
        }
        return {};
    }
    if (ec) {
        return problemFromError(requested, ec.value(), kWrite);
    }
    if (auto regular = refuseUnlessRegular(requested, status.type(), kWrite); !regular.ok()) {
        return regular;
    }
    for (const fs::path& input : rules.inputs) {
        std::error_code ignored;
        if (fs::equivalent(target, input, ignored)) {
            return fileProblem(ProblemKind::SameAsInput, requested,
                               "это исходный файл, его нельзя заменить", kWrite);
        }
    }
    if (isDatabase(target) || isDatabaseJournal(target)) {
        return database;
    }
    constexpr auto kWritable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & kWritable) == fs::perms::none) {
        return fileProblem(ProblemKind::ReadOnly, requested, "файл только для чтения", kWrite);
    }
#ifndef _WIN32
    if (::access(target.c_str(), W_OK) != 0 && errno != EROFS) {
        return fileProblem(ProblemKind::NoAccess, requested, "нет доступа на запись", kWrite);
    }
#endif
    return {};
}

#ifdef _WIN32

// Open for this writer alone, hidden: another save of the same name cannot open it to take it
// for a leftover while it is written; the writer may rename it while it holds it open.
int createExclusive(const fs::path& path) {
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ::GetLastError() == ERROR_FILE_EXISTS      ? EEXIST
                : ::GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT
                                                           : EACCES;
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
    }
    return fd;
}

bool lockExclusive(int) {
    return true; // the file is open for no one else already
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const int n = ::_write(fd, bytes.data(), chunk);
        if (n <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

long long readAt(int fd, std::size_t offset, std::span<std::uint8_t> into) {
    const long long back = ::_lseeki64(fd, 0, SEEK_CUR);
    if (back < 0 || ::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) {
        return -1;
    }
    std::size_t got = 0;
    while (got < into.size()) {
        const unsigned chunk =
            static_cast<unsigned>(std::min<std::size_t>(into.size() - got, 1 << 20));
        const int n = ::_read(fd, into.data() + got, chunk);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return ::_lseeki64(fd, back, SEEK_SET) < 0 ? -1 : static_cast<long long>(got);
}

bool syncFile(int fd) {
    return ::_commit(fd) == 0;
}

void closeFile(int fd) {
    ::_close(fd);
}

void takeMode(int, const fs::path&) {}

// Renames the open file through its own handle, so that no other save can come between, and
// shows it again. A file being replaced by another writer, or looked at by a virus scanner,
// refuses for a moment: a few more tries before it counts as refused.
bool replaceOpen(int fd, const fs::path& to, int& error) {
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) != 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    const std::wstring target = fs::absolute(to).native();
    std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, target.data(), target.size() * sizeof(wchar_t));
    DWORD why = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                         static_cast<DWORD>(buffer.size())) != 0) {
            return true;
        }
        why = ::GetLastError();
        if (why != ERROR_ACCESS_DENIED && why != ERROR_SHARING_VIOLATION) {
            break;
        }
        ::Sleep(25);
    }
    basic.FileAttributes = FILE_ATTRIBUTE_HIDDEN;
    ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    error = why == ERROR_ACCESS_DENIED || why == ERROR_SHARING_VIOLATION ? EACCES : EIO;
    return false;
}

void syncFolder(const fs::path&) {}

void removeIfAbandoned(const fs::path& path) {
    // A writer holds its file open for itself alone; a file that opens is nobody's any more.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
    }
}

#else

int createExclusive(const fs::path& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// A writer holds its file locked, so that another save of the same name can tell a file being
// written from one a killed save left behind.
bool lockExclusive(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

long long readAt(int fd, std::size_t offset, std::span<std::uint8_t> into) {
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n =
            ::pread(fd, into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

bool syncFile(int fd) {
    return ::fsync(fd) == 0;
}

void closeFile(int fd) {
    ::close(fd);
}

// A replaced file keeps its permissions and, where allowed, its owner.
void takeMode(int fd, const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only the owner's permissions are kept then.
        }
        ::fchmod(fd, st.st_mode & 07777);
    }
}

bool replace(const fs::path& from, const fs::path& to, int& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    error = errno;
    return false;
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        if (::fsync(fd) != 0) {
            // Some file systems cannot flush a folder; the file itself is on disk already.
        }
        ::close(fd);
    }
}

// A save creates its file and locks it in two steps; a file changed in the last minute may be
// one between the two, so only an older unlocked file counts as a killed save's.
constexpr time_t kFreshSeconds = 60;

void removeIfAbandoned(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        std::time(nullptr) - st.st_mtime >= kFreshSeconds && lockExclusive(fd)) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

#endif

void removeLeftovers(const fs::path& target) {
    std::error_code ec;
    fs::directory_iterator entries(folderOf(target), ec);
    if (ec) {
        return;
    }
    const fs::path name = target.filename();
    for (const fs::directory_entry& entry : entries) {
        if (isLeftoverOf(entry.path().filename(), name)) {
            removeIfAbandoned(entry.path());
        }
    }
}

int savedErrno(int fallback) {
    return errno != 0 ? errno : fallback;
}

Problem notOpen(const fs::path& requested) {
    return fileProblem(ProblemKind::Failed, requested, "файл не открыт для записи", kWrite);
}

} // namespace

bool isLeftoverOf(const fs::path& name, const fs::path& targetName) {
    // Compared in the system's own code units, so that no name has to be converted.
    const fs::path::string_type& text = name.native();
    const fs::path::string_type prefix = fs::path(leftoverPrefix(targetName)).native();
    const fs::path::string_type suffix = fs::path(kTempSuffix).native();
    constexpr std::size_t kRandomDigits = 8;
    return text.size() == prefix.size() + kRandomDigits + suffix.size() &&
           text.compare(0, prefix.size(), prefix) == 0 &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

AtomicFile::~AtomicFile() {
    abandon();
}

Result<void> AtomicFile::open(const fs::path& target, WriteRules rules) {
    abandon();
    m_requested = target;
    m_rules = std::move(rules);
    if (target.empty() || !target.has_filename() || target.filename() == "." ||
        target.filename() == "..") {
        return fileProblem(ProblemKind::BadInput, target, "не указано имя файла", kWrite);
    }
    if (auto resolved = resolve(target, m_rules.followLinks, m_target); !resolved.ok()) {
        return resolved;
    }
    if (auto replaceable = checkReplaceable(m_requested, m_target, m_rules); !replaceable.ok()) {
        return replaceable;
    }
    removeLeftovers(m_target);

    std::random_device random;
    const fs::path folder = folderOf(m_target);
    const std::string prefix = leftoverPrefix(m_target.filename());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        m_temp = folder / (prefix + suffix + kTempSuffix);
        errno = 0;
        m_fd = createExclusive(m_temp);
        if (m_fd >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        const int error = savedErrno(EIO);
        m_temp.clear();
        return problemFromError(m_requested, error, kWrite);
    }
    (void)lockExclusive(m_fd);
    takeMode(m_fd, m_target);
    return {};
}

Result<void> AtomicFile::write(std::span<const std::uint8_t> bytes) {
    if (m_fd < 0) {
        return notOpen(m_requested);
    }
    errno = 0;
    if (!writeAll(m_fd, bytes)) {
        return fail(problemFromError(m_requested, savedErrno(EIO), kWrite));
    }
    return {};
}

Result<std::size_t> AtomicFile::readBack(std::size_t offset, std::span<std::uint8_t> into) {
    if (m_fd < 0) {
        return notOpen(m_requested);
    }
    errno = 0;
    const long long got = readAt(m_fd, offset, into);
    if (got < 0) {
        return problemFromError(m_requested, savedErrno(EIO), kRead);
    }
    return static_cast<std::size_t>(got);
}

Result<void> AtomicFile::commit() {
    if (m_fd < 0) {
        return notOpen(m_requested);
    }
    fs::path target;
    if (auto resolved = resolve(m_requested, m_rules.followLinks, target); !resolved.ok()) {
        return fail(resolved.problem());
    }
    if (auto replaceable = checkReplaceable(m_requested, target, m_rules); !replaceable.ok()) {
        return fail(replaceable.problem());
    }
    errno = 0;
    if (m_rules.durable && !syncFile(m_fd)) {
        return fail(problemFromError(m_requested, savedErrno(EIO), kWrite));
    }
    int error = 0;
    // Renamed while still held, so that no other save takes it for a leftover meanwhile.
#ifdef _WIN32
    if (!replaceOpen(m_fd, target, error)) {
#else
    if (!replace(m_temp, target, error)) {
#endif
        return fail(problemFromError(m_requested, error, kWrite));
    }
    closeFile(m_fd);
    m_fd = -1;
    m_temp.clear();
    m_target = target;
    if (m_rules.durable) {
        syncFolder(folderOf(target));
    }
    return {};
}

void AtomicFile::abandon() {
    if (m_fd >= 0) {
        closeFile(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        std::error_code ignored;
        fs::remove(m_temp, ignored);
        m_temp.clear();
    }
}

Result<void> AtomicFile::fail(Problem problem) {
    abandon();
    return problem;
}

Result<void> writeFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes,
                                 WriteRules rules) {
    AtomicFile file;
    if (auto opened = file.open(target, std::move(rules)); !opened.ok()) {
        return opened;
    }
    if (auto written = file.write(bytes); !written.ok()) {
        return written;
    }
    return file.commit();
}

} // namespace valta9::files
