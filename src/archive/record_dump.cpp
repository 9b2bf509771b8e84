/*
 * Opens the archive for writing with the given stamp and adds the one file. A failure to open or
 * to add comes back through notRecorded, and a success returns the add's outcome unchanged.
 */
#include "archive/record_dump.h"

namespace valta9::archive {

Problem notRecorded(Problem problem) {
    problem.consequence = "Чтение не записано в архив.";
    return problem;
}

Result<AddOutcome> recordDump(const ArchiveLocation& location,
                              const std::vector<std::uint8_t>& file, const std::string& fileName,
                              const Stamp& stamp) {
    auto opened = Archive::open(location, Access::Write, stamp);
    if (!opened) {
        return notRecorded(opened.problem());
    }
    auto added = (*opened)->add(file, fileName);
    if (!added) {
        return notRecorded(added.problem());
    }
    return added;
}

} // namespace valta9::archive
