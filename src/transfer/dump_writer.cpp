#include "transfer/dump_writer.h"

#include "files/atomic_file.h"

namespace valta9::transfer {

std::optional<files::FileProblem> writeDump(const std::filesystem::path& target,
                                            std::span<const std::uint8_t> image,
                                            std::span<const std::uint8_t> tail) {
    files::AtomicFile file;
    if (auto problem = file.open(target)) {
        return problem;
    }
    if (auto problem = file.write(image)) {
        return problem;
    }
    if (auto problem = file.write(tail)) {
        return problem;
    }
    return file.commit();
}

} // namespace valta9::transfer
