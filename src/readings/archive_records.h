#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/calendar.h"
#include "analysis/resource_assessment.h"
#include "image/operator_info.h"
#include "image/service_banks.h"
#include "result/problem.h"

namespace valta9 {

// Who stored a reading, when, from where and with what: set once, when the reading first
// enters any archive, and carried unchanged from one archive to another.
struct Provenance {
    std::string addedAt;        // ISO 8601 with the offset of the computer's clock
    std::string addedBy;        // the system's login name
    std::string host;           // the computer's name
    std::string fileName;       // the dump file's name as given
    std::string programVersion; // the version of this program that stored it
};

// A reading as an archive holds it: one recorder image, the file it came in, and what was
// decoded from it.
struct StoredReading {
    std::int64_t id = 0;
    std::string sha256;      // of the whole file, which the archive gives back byte for byte
    std::string imageSha256; // of the recorder image alone: one image is one reading
    Provenance provenance;
    ServiceValues service;
    OperatorInfo operatorInfo;
    // The newest frame's date that is a real day not after the day the reading was added.
    std::optional<Date> asOf;
    int computedGroup = 0; // the group the duty gives, 0 when it could not be classified
    int maxOverload = 0;   // the largest sound overload of either winch in its log, percent
    // The version of the rules the stored values were derived by; see kDerivation.
    int derivation = 0;
    // An earlier reading of the same image, kept from before an image was one reading; 0 when
    // this is the image's reading. Such a copy counts in no crane's history.
    std::int64_t duplicateOf = 0;
    // Not stored: worked out with the crane's readings in the archive at the time of asking.
    ResourceAssessment assessment;
};

// The version of the rules that turn a dump into the stored values (as-of date, group,
// largest overload). A changed rule raises it, and the stored rows are derived again.
inline constexpr int kDerivation = 2;

enum class AddStatus { Added, Already, Refused };

// What became of one dump given to an archive.
struct AddOutcome {
    AddStatus status = AddStatus::Refused;
    std::int64_t id = 0; // the reading's id, when it is in the archive
    std::string fileName;
    std::optional<Problem> refusal; // why it was refused
};

struct AddSummary {
    int added = 0;
    int already = 0;
    std::vector<AddOutcome> refused;
    // Files not tried because the archive became unreachable; told once, not once a file.
    int notTried = 0;
    std::optional<Problem> stopped;
};

// One crane of an archive (crane and recorder number) as its latest reading shows it, the
// counters continued over resets.
struct CraneSummary {
    std::string craneNumber;
    std::string recorderNumber;
    int readings = 0;
    std::int64_t latestId = 0;
    std::optional<Date> lastAsOf;
    // The larger share of the two winches and the worse state, so that a crane whose second
    // winch is used up is not listed as in order.
    std::optional<double> usedPercent;
    ResourceState state = ResourceState::Unknown;
    std::optional<double> usedPercent1; // winch 1 alone, which the projection is made for
    bool countersReset = false;         // a reset of the recorder's counters is counted in
    std::optional<double> ratePerYear;
    std::optional<Date> projectedNearLimit; // winch 1 at 80 %
    std::optional<Date> projectedEnd;       // winch 1 at 100 %
    int maxOverload = 0;                    // the largest overload record of the crane, percent
    int serviceLifeEndYear = 0;             // 2000 and the recorder's year byte
};

// The cranes a fleet query asks for; every condition given must hold. An overload condition
// asks for an overload record of at least `overloadMin` percent on either winch; with a date
// range, dated from `from` to `to`, both included (a record without a real date never matches
// a range).
struct FleetQuery {
    std::optional<int> overloadMin{};
    std::optional<Date> from{};
    std::optional<Date> to{};
    std::optional<double> usedMin{};    // percent, the larger share of the two winches
    std::optional<int> lifeEndBefore{}; // the service-life end year is before this year
    std::optional<Date> notReadSince{}; // the latest reading is dated before this day, or undated
    std::optional<Date> exhaustedBefore{}; // winch 1 is projected to reach 100 % before this day

    [[nodiscard]] bool asksForOverloads() const { return overloadMin || from || to; }
};

} // namespace valta9
