/*
 * Places a crane's readings in time and carries their characteristic numbers across counter resets
 * before the resource assessment sees them. For one reading, assessAmong takes the older readings
 * of its crane and recorder, orders them with datedInOrder, appends the reading and runs
 * continuedCounts. It puts the continued numbers, the reset flag and the older points into
 * ResourceInputs for AssessResource. assessHistory groups stored readings by crane and recorder
 * and assesses each among its group. latestReading and summarizeCrane then reduce the assessed
 * readings to one summary row.
 */
#include "readings/crane_history.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace valta9 {

namespace {

bool earlier(const CranePoint& a, const CranePoint& b) {
    // Dereferences both dates, so only dated points may be passed. Equal dates are ordered by id.
    return *a.asOf != *b.asOf ? *a.asOf < *b.asOf : a.id < b.id;
}

bool isCount(float value) {
    // NaN, infinity and negative values are not counts.
    return std::isfinite(value) && value >= 0;
}

// A counter that is not a real count (a damaged bank) continues nothing and breaks no chain.
double continued(double before, float previous, float current, bool& reset) {
    // When either neighbour is not a count, the continued value stays where it was.
    if (!isCount(previous) || !isCount(current)) {
        return before;
    }
    // A drop sets the reset flag. For example, with 500 continued so far, a previous raw value of
    // 120 and a current one of 30, the result is 530.
    if (current < previous) {
        reset = true;
        return before + current;
    }
    // The rise is added in double, e.g. 500 continued, 120 then 150 raw gives 530.
    return before + (static_cast<double>(current) - previous);
}

} // namespace

std::vector<CranePoint> datedInOrder(std::span<const CranePoint> points) {
    std::vector<CranePoint> dated;
    for (const CranePoint& p : points) {
        if (p.asOf) {
            dated.push_back(p);
        }
    }
    // earlier orders by date and then id, so the stable sort only keeps the input order for points
    // that share both, such as unstored points with id 0.
    std::stable_sort(dated.begin(), dated.end(), earlier);
    return dated;
}

std::vector<ContinuedCounts> continuedCounts(std::span<const CranePoint> ordered) {
    std::vector<ContinuedCounts> out;
    out.reserve(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const CranePoint& p = ordered[i];
        if (i == 0) {
            // The first point starts from its own raw numbers, whatever they are.
            out.push_back({p.charNumber1, p.charNumber2, false});
            continue;
        }
        const CranePoint& before = ordered[i - 1];
        ContinuedCounts c;
        // Once set, the reset flag stays true for every later point.
        c.reset = out.back().reset;
        // Compares the raw numbers of neighbouring points and adds the result to the continued
        // value of the one before.
        c.charNumber1 =
            continued(out.back().charNumber1, before.charNumber1, p.charNumber1, c.reset);
        c.charNumber2 =
            continued(out.back().charNumber2, before.charNumber2, p.charNumber2, c.reset);
        out.push_back(c);
    }
    return out;
}

ResourceAssessment assessAmong(ResourceInputs base, const CranePoint& reading,
                               std::span<const CranePoint> crane) {
    if (!reading.asOf) {
        return AssessResource(base); // an undated reading has no place among the others
    }
    std::vector<CranePoint> chain;
    for (const CranePoint& p : crane) {
        // A stored reading is left out of its own chain by id and keeps others only if they are
        // earlier by date, then id. An unstored reading, with id 0, keeps only points dated
        // strictly before it, so same-day readings are dropped.
        const bool itself = reading.id != 0 && p.id == reading.id;
        if (!itself && p.asOf &&
            (reading.id != 0 ? earlier(p, reading) : *p.asOf < *reading.asOf)) {
            chain.push_back(p);
        }
    }
    chain = datedInOrder(chain);
    // Appended last, so counts.back() is the reading's own continued value.
    chain.push_back(reading);
    const std::vector<ContinuedCounts> counts = continuedCounts(chain);
    const ContinuedCounts& own = counts.back();
    // A number that is not a count keeps the raw value from base instead of the continued one.
    if (isCount(reading.charNumber1)) {
        base.charNumber1 = static_cast<float>(own.charNumber1);
    }
    if (isCount(reading.charNumber2)) {
        base.charNumber2 = static_cast<float>(own.charNumber2);
    }
    base.countersReset = own.reset;
    std::vector<ArchivedReading> archived;
    // Every point but the reading itself, with its date and the continued first number only.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        archived.push_back({*chain[i].asOf, static_cast<float>(counts[i].charNumber1)});
    }
    base.archived = archived;
    return AssessResource(base);
}

std::vector<StoredReading> readingsOfRecorder(std::vector<StoredReading> readings,
                                              std::string_view recorderNumber) {
    // Takes the vector by value and returns the filtered copy.
    std::erase_if(readings, [&](const StoredReading& r) {
        return r.service.recorderNumber != recorderNumber;
    });
    return readings;
}

CranePoint pointOf(const StoredReading& r) {
    return {r.id, r.asOf, r.service.charNumber1, r.service.charNumber2};
}

ResourceInputs inputsOf(const StoredReading& r) {
    return inputsOf(r.service, r.computedGroup, r.asOf);
}

ResourceInputs inputsOf(const ServiceValues& service, int computedGroup, std::optional<Date> asOf) {
    ResourceInputs in;
    in.charNumber1 = service.charNumber1;
    in.charNumber2 = service.charNumber2;
    in.normativeGroup = service.normativeGroup;
    in.computedGroup = computedGroup;
    in.asOf = asOf;
    in.installation = parseRecorderDate(service.installationDate);
    return in;
}

void assessHistory(std::vector<StoredReading>& readings) {
    // The key is both numbers, so readings of different recorders on one crane form separate
    // histories. All points are gathered before any is assessed, so each reading sees its whole
    // group, and assessAmong then keeps only the older points.
    std::map<std::pair<std::string, std::string>, std::vector<CranePoint>> cranes;
    for (const StoredReading& r : readings) {
        cranes[{r.service.craneNumber, r.service.recorderNumber}].push_back(pointOf(r));
    }
    for (StoredReading& r : readings) {
        // The key was inserted by the first pass, so operator[] only looks it up here.
        r.assessment = assessAmong(inputsOf(r), pointOf(r),
                                   cranes[{r.service.craneNumber, r.service.recorderNumber}]);
    }
}

const StoredReading* latestReading(std::span<const StoredReading> readings) {
    const StoredReading* latest = nullptr;
    for (const StoredReading& r : readings) {
        if (latest == nullptr) {
            latest = &r;
            continue;
        }
        // If both are dated, the later date wins, then the larger id. A dated reading beats an
        // undated one. Two undated readings go by id. A full tie keeps the first one seen.
        const bool newer =
            r.asOf && latest->asOf
                ? (*r.asOf != *latest->asOf ? *r.asOf > *latest->asOf : r.id > latest->id)
                : (r.asOf ? true : (latest->asOf ? false : r.id > latest->id));
        if (newer) {
            latest = &r;
        }
    }
    return latest;
}

CraneSummary summarizeCrane(std::span<const StoredReading> readings, int maxOverload) {
    CraneSummary c;
    const StoredReading* latest = latestReading(readings);
    // No readings give a default summary with a count of 0.
    if (latest == nullptr) {
        return c;
    }
    c.craneNumber = latest->service.craneNumber;
    c.recorderNumber = latest->service.recorderNumber;
    c.readings = static_cast<int>(readings.size());
    c.latestId = latest->id;
    c.lastAsOf = latest->asOf;
    const ResourceAssessment& a = latest->assessment;
    // Keeps the largest share among the winches that have one, and folds their states through
    // worseState.
    for (const WinchResource& w : a.winches) {
        if (w.usedPercent && (!c.usedPercent || *w.usedPercent > *c.usedPercent)) {
            c.usedPercent = w.usedPercent;
        }
        c.state = worseState(c.state, w.state);
    }
    // The share of the first winch on its own.
    c.usedPercent1 = a.winches[0].usedPercent;
    c.countersReset = a.countersReset;
    c.ratePerYear = a.ratePerYear;
    c.projectedNearLimit = a.projectedNearLimit;
    c.projectedEnd = a.projectedEnd;
    c.maxOverload = maxOverload;
    // For example, a year byte of 35 gives 2035.
    c.serviceLifeEndYear = 2000 + latest->service.serviceLifeYear;
    return c;
}

} // namespace valta9
