/*
 * Formats a time point as local time for the dump, through each platform's reentrant localtime.
 */
#include "transfer/reading_date.h"

#include <ctime>

namespace valta9::transfer {

std::string readingDate(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char text[32];
    // The format yields 14 characters, as in 15.04.03 11-56, well within the 32-byte buffer.
    const std::size_t n = std::strftime(text, sizeof text, "%d.%m.%y %H-%M", &local);
    return std::string(text, n);
}

} // namespace valta9::transfer
