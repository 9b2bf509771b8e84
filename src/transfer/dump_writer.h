#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace valta9::transfer {

// Writes a dump file so that its name never holds a partial dump: the bytes go to a new file
// beside the target, which takes the target's name only once it is complete. The image is
// written first and the operator tail later, because the operator is asked in between.
class DumpWriter {
public:
    DumpWriter() = default;
    DumpWriter(const DumpWriter&) = delete;
    DumpWriter& operator=(const DumpWriter&) = delete;
    ~DumpWriter();

    // Each step returns an empty text on success, else what went wrong, for the user; after a
    // failure nothing of this dump is left on disk.
    [[nodiscard]] std::string begin(const std::filesystem::path& target,
                                    std::span<const std::uint8_t> image);
    [[nodiscard]] std::string finish(std::span<const std::uint8_t> tail);
    // Drops the unfinished file; the target stays as it was.
    void abandon();

    [[nodiscard]] bool started() const { return m_file != nullptr; }
    [[nodiscard]] const std::filesystem::path& target() const { return m_target; }

private:
    std::string fail(const char* what, int error);

    std::filesystem::path m_target;
    std::filesystem::path m_partial;
    std::FILE* m_file = nullptr;
};

// Both steps at once.
[[nodiscard]] std::string writeDump(const std::filesystem::path& target,
                                    std::span<const std::uint8_t> image,
                                    std::span<const std::uint8_t> tail);

} // namespace valta9::transfer
