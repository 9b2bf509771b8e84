#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "result/result.h"

namespace valta9::files {

struct WriteRules {
    // Files the output must never replace, such as the dump a report is made from; the same
    // file reached through a link or a second hard link counts too.
    std::vector<std::filesystem::path> inputs;
    // A symbolic link at the target is written through to the file it names; when false it is
    // refused, for a scratch file whose name anyone could have pointed at a file of theirs.
    bool followLinks = true;
    // Flushed to the disk before it takes the target's name, so that a power cut leaves either
    // the old file or the whole new one; a scratch file may skip the wait.
    bool durable = true;
};

// Writes a file so that its name never holds a partial file. The bytes go to a hidden file
// beside the target, are flushed, and the finished file takes the target's name in one rename;
// a failure at any step leaves a file already at the target as it was. A target that is not a
// regular file (a folder, a device, a named pipe), is read-only, or is one of the inputs is
// refused before anything is written. Steps may lie apart in time: a dump's image is written
// before the operator is asked for the tail. A problem names the target as asked, with the
// action "записать".
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    Result<void> open(const std::filesystem::path& target, WriteRules rules = {});
    Result<void> write(std::span<const std::uint8_t> bytes);
    // The bytes written so far, read back from the disk, from `offset` on into `into`; fewer
    // than asked when the file is shorter. The count read, or the problem.
    Result<std::size_t> readBack(std::size_t offset, std::span<std::uint8_t> into);
    // Flushes the file and gives it the target's name. The target is checked again first, as
    // something else may have taken its place since open().
    Result<void> commit();
    // Drops the unfinished file; the target stays as it was.
    void abandon();

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    // The file that is to be replaced: the target asked for, with links followed.
    [[nodiscard]] const std::filesystem::path& target() const { return m_target; }

private:
    Result<void> fail(Problem problem);

    std::filesystem::path m_requested;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    WriteRules m_rules;
    int m_fd = -1;
};

// All steps at once.
Result<void> writeFileAtomically(const std::filesystem::path& target,
                                 std::span<const std::uint8_t> bytes, WriteRules rules = {});

// Whether `name` is a hidden unfinished file this writer left beside a target named
// `targetName`; the next save of that name removes such files unless a writer still holds them.
[[nodiscard]] bool isLeftoverOf(const std::filesystem::path& name,
                                const std::filesystem::path& targetName);

} // namespace valta9::files
