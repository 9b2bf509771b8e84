/*
 * Fills a Stamp from the machine: the login the process runs as, the host name, kVersion, and
 * isoNow as its clock. provenance uses the Stamp's clock when one is set, so tests can fix the
 * moment. isoNow writes local time followed by its UTC offset, and dayOfMoment keeps only the
 * date.
 */
#include "archive/stamp.h"

#include <QString>
#include <QSysInfo>
#include <ctime>

#ifdef _WIN32
#include <QtGlobal>
#else
#include <pwd.h>
#include <unistd.h>
#endif

#include "text/utf8.h"
#include "version.h"

namespace valta9::archive {

namespace {

std::string loginName() {
#ifdef _WIN32
    return validUtf8(qEnvironmentVariable("USERNAME").toStdString());
#else
    // The account the program runs as, which $USER need not tell truthfully.
    if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr) {
        return validUtf8(pw->pw_name);
    }
    // With no passwd entry for the account, its numeric user id is used as the name.
    return std::to_string(geteuid());
#endif
}

} // namespace

Provenance Stamp::provenance(std::string fileName) const {
    // An empty clock falls back to the system's.
    return {now ? now() : isoNow(), addedBy, host, std::move(fileName), programVersion};
}

Stamp systemStamp() {
    return {loginName(), validUtf8(QSysInfo::machineHostName().toStdString()), kVersion, isoNow};
}

std::string isoNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // Both broken-down times go through mktime as local time. The tm_isdst copied onto utc makes
    // both conversions treat daylight saving alike, so their difference is the offset: 10800
    // seconds at +03:00.
    localtime_s(&local, &now);
    std::tm utc{};
    gmtime_s(&utc, &now);
    utc.tm_isdst = local.tm_isdst;
    const long offset = static_cast<long>(std::difftime(std::mktime(&local), std::mktime(&utc)));
#else
    localtime_r(&now, &local);
    // On POSIX, localtime_r gives the offset in seconds directly.
    const long offset = local.tm_gmtoff;
#endif
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // The offset's size in whole minutes; for example -19800 seconds is 330 minutes, written as
    // -05:30.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[40];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return std::string(text, n) + zone;
}

std::optional<Date> dayOfMoment(std::string_view iso) {
    // The first 10 characters, as in 2026-12-13, are the date where the moment was taken. Shorter
    // text gives nothing.
    return iso.size() >= 10 ? parseIsoDate(iso.substr(0, 10)) : std::nullopt;
}

} // namespace valta9::archive
