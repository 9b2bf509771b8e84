/*
 * Reads the leading bytes of a regular file and refuses any other kind, with one implementation
 * per platform chosen at compile time. On POSIX it stats the path and refuses other kinds before
 * opening. It then opens without blocking, checks the kind again on the open descriptor, and reads
 * in a loop until the limit, end of file or an error. On Windows it uses std::filesystem status
 * and size and a single fread through openFile. Every failure becomes a file problem with action
 * kRead.
 */
#include "files/read_file.h"

#include <algorithm>
#include <cerrno>

#include "files/file_io.h"
#include "files/file_kind.h"
#include "files/file_problem.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace valta9::files {

#ifndef _WIN32

namespace {

// Any mode not listed maps to unknown, which refuseUnlessRegular treats like every other
// non-regular kind.
std::filesystem::file_type typeOf(mode_t mode) {
    using std::filesystem::file_type;
    if (S_ISREG(mode)) {
        return file_type::regular;
    }
    if (S_ISDIR(mode)) {
        return file_type::directory;
    }
    if (S_ISFIFO(mode)) {
        return file_type::fifo;
    }
    if (S_ISCHR(mode)) {
        return file_type::character;
    }
    if (S_ISBLK(mode)) {
        return file_type::block;
    }
    if (S_ISSOCK(mode)) {
        return file_type::socket;
    }
    return file_type::unknown;
}

// Owns one descriptor and closes it on every return path; a failed open's -1 is stored but never
// closed, and copying is deleted so no descriptor is closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<FileContents> readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    struct stat before {};
    // stat follows symbolic links, so a link to a regular file is accepted and read through.
    if (::stat(path.c_str(), &before) != 0) {
        return problemFromError(path, errno, kRead);
    }
    if (auto regular = refuseUnlessRegular(path, typeOf(before.st_mode), kRead); !regular.ok()) {
        return regular.problem();
    }
    // Without blocking, and checked again once open, in case a pipe took the file's place.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return problemFromError(path, errno, kRead);
    }
    struct stat opened {};
    // fstat describes the file actually opened, not whatever the path names now, which closes the
    // gap between the stat above and the open.
    if (::fstat(fd.get(), &opened) != 0) {
        return problemFromError(path, errno, kRead);
    }
    if (auto regular = refuseUnlessRegular(path, typeOf(opened.st_mode), kRead); !regular.ok()) {
        return regular.problem();
    }
    FileContents contents;
    contents.size = static_cast<std::uintmax_t>(opened.st_size);
    // The buffer is the smaller of the size and the limit: a 300000-byte file with limit 270537
    // reads 270537 bytes, while size still reports 300000.
    contents.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(contents.size, limit)));
    std::size_t got = 0;
    // read may return fewer bytes than asked, so it loops; a signal interrupting it (EINTR) is
    // retried rather than reported.
    while (got < contents.bytes.size()) {
        const ssize_t n =
            ::read(fd.get(), contents.bytes.data() + got, contents.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return problemFromError(path, errno, kRead);
        }
        if (n == 0) {
            break; // the file shrank while it was read
        }
        got += static_cast<std::size_t>(n);
    }
    // Trims the buffer to what was really read when the file ended early.
    contents.bytes.resize(got);
    return contents;
}

#else

Result<FileContents> readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    std::error_code ec;
    // status follows links like stat; an error from it, e.g. a missing file, is reported by its
    // number.
    const auto status = std::filesystem::status(path, ec);
    if (ec) {
        return problemFromError(path, ec.value(), kRead);
    }
    if (auto regular = refuseUnlessRegular(path, status.type(), kRead); !regular.ok()) {
        return regular.problem();
    }
    FileContents contents;
    contents.size = std::filesystem::file_size(path, ec);
    if (ec) {
        return problemFromError(path, ec.value(), kRead);
    }
    // errno is cleared so that a failed open which sets no error number is told apart and reported
    // as EACCES below.
    errno = 0;
    std::FILE* file = openFile(path, "rb");
    if (file == nullptr) {
        return problemFromError(path, errno != 0 ? errno : EACCES, kRead);
    }
    contents.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(contents.size, limit)));
    const std::size_t got = std::fread(contents.bytes.data(), 1, contents.bytes.size(), file);
    // The error flag is taken before fclose. A short count without an error only means the file
    // ended sooner, and a real error is reported as EIO since fread gives no number.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return problemFromError(path, EIO, kRead);
    }
    contents.bytes.resize(got);
    return contents;
}

#endif

} // namespace valta9::files
