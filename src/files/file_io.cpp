#include "files/file_io.h"

#include <string>

namespace valta9::files {

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    // The narrow functions would take the path in the ANSI code page.
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

} // namespace valta9::files
