#include "archive/record_dump.h"

namespace valta9::archive {

ArchiveProblem notRecorded(ArchiveProblem problem) {
    problem.message += " Чтение не записано в архив.";
    return problem;
}

ArchiveResult<AddOutcome> recordDump(const ArchiveLocation& location,
                                     const std::vector<std::uint8_t>& file,
                                     const std::string& fileName) {
    auto opened = Archive::open(location);
    if (auto* problem = std::get_if<ArchiveProblem>(&opened)) {
        return notRecorded(std::move(*problem));
    }
    auto added = std::get<std::unique_ptr<Archive>>(opened)->add(file, fileName);
    if (auto* problem = std::get_if<ArchiveProblem>(&added)) {
        return notRecorded(std::move(*problem));
    }
    return added;
}

} // namespace valta9::archive
