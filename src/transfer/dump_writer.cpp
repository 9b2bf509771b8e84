/*
 * Streams the image and then the tail through one AtomicFile. The first failing step's problem is
 * returned as it is, and commit is reached only once both writes succeed.
 */
#include "transfer/dump_writer.h"

#include "files/atomic_file.h"

namespace valta9::transfer {

Result<void> writeDump(const std::filesystem::path& target, std::span<const std::uint8_t> image,
                       std::span<const std::uint8_t> tail) {
    files::AtomicFile file;
    if (auto opened = file.open(target); !opened.ok()) {
        return opened;
    }
    if (auto written = file.write(image); !written.ok()) {
        return written;
    }
    if (auto written = file.write(tail); !written.ok()) {
        return written;
    }
    return file.commit();
}

} // namespace valta9::transfer
