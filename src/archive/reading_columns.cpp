/*
 * Maps readings and overload records to and from the archive's columns. readingColumnValues and
 * overloadValues turn in-memory values into QVariants, keyed by column name for readings. Text is
 * made valid UTF-8, non-finite numbers and absent dates become typed NULLs, and dates become ISO
 * text. storedReadingColumns names the columns a SELECT must fetch, and storedReading reads them
 * back by name through Row, so the two must list the same names. Band columns are named by prefix
 * and index on both sides.
 */
#include "archive/reading_columns.h"

#include <QSqlRecord>
#include <cmath>
#include <limits>

#include "archive/schema.h"
#include "text/utf8.h"

namespace valta9::archive {

namespace {

// Text goes through validUtf8 before Qt decodes it as UTF-8.
QVariant text(const std::string& value) {
    const std::string valid = validUtf8(value);
    return QString::fromUtf8(valid.data(), static_cast<qsizetype>(valid.size()));
}

// NaN or infinity is stored as a NULL of double type; Row::f32 reads such a NULL back as NaN.
QVariant number(double value) {
    if (!std::isfinite(value)) {
        return QVariant(QMetaType::fromType<double>());
    }
    return value;
}

QVariant number(const std::optional<double>& value) {
    return value ? number(*value) : QVariant(QMetaType::fromType<double>());
}

// A state is stored as its key text, not as its enum value.
QVariant stateKey(ResourceState state) {
    return text(std::string(resourceStateKey(state)));
}

// Reads columns by name, so that the order of a SELECT does not matter.
class Row {
public:
    // The record is fetched once; a name missing from the SELECT gives index -1, and QSqlQuery
    // answers that with an invalid value, read as 0, empty text or NaN.
    explicit Row(const QSqlQuery& query) : m_query(query), m_record(query.record()) {}

    [[nodiscard]] QVariant value(const char* name) const {
        return m_query.value(m_record.indexOf(QLatin1String(name)));
    }
    [[nodiscard]] std::string text(const char* name) const {
        return value(name).toString().toStdString();
    }
    [[nodiscard]] std::int32_t i32(const char* name) const { return value(name).toInt(); }
    [[nodiscard]] float f32(const char* name) const {
        const QVariant v = value(name);
        return v.isNull() ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(v.toDouble());
    }

private:
    // Held by reference, so a Row must not outlive the query it was made from.
    const QSqlQuery& m_query;
    QSqlRecord m_record;
};

// Prefix then band index: "working_cycles_" and 3 give "working_cycles_3".
std::string bandColumn(const char* prefix, std::size_t band) {
    return prefix + std::to_string(band);
}

} // namespace

// ISO text for a date, a NULL of string type for none.
QVariant dateValue(const std::optional<Date>& date) {
    return date ? text(isoDate(*date)) : QVariant(QMetaType::fromType<QString>());
}

// NULL gives no date; any other value is parsed as ISO text.
std::optional<Date> dateOf(const QVariant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return parseIsoDate(value.toString().toStdString());
}

ColumnValues readingColumnValues(const PreparedReading& r, const std::string& addedAt) {
    const ServiceValues& s = r.service;
    const ResourceAssessment& a = r.assessment;
    // Fixed columns come first, then every working-cycles band, then every relative-cycles band,
    // then the rest; the program version is stored as its three numbers joined by dots, so {2, 1,
    // 7} becomes "2.1.7".
    ColumnValues v{
        {"sha256", text(r.sha256)},
        {"file_name", text(r.fileName)},
        {"added_at", text(addedAt)},
        {"crane_number", text(s.craneNumber)},
        {"recorder_number", text(s.recorderNumber)},
        {"commissioning_date", text(s.commissioningDate)},
        {"installation_date", text(s.installationDate)},
        {"normative_group", s.normativeGroup},
        {"planned_mode", s.plannedMode},
        {"resource_hours", s.resourceHours},
        {"service_life_year", s.serviceLifeYear},
        {"program_version",
         text(std::to_string(s.programVersion[0]) + "." + std::to_string(s.programVersion[1]) +
              "." + std::to_string(s.programVersion[2]))},
        {"operator_name", text(r.operatorInfo.name)},
        {"operator_certificate", text(r.operatorInfo.certificate)},
        {"operator_organisation", text(r.operatorInfo.organisation)},
        {"operator_date", text(r.operatorInfo.date)},
        {"char_number_1", number(s.charNumber1)},
        {"char_number_2", number(s.charNumber2)},
    };
    // One column per element of the array, named by bandColumn.
    for (std::size_t band = 0; band < s.workingCycles.size(); ++band) {
        v.emplace_back(bandColumn("working_cycles_", band), s.workingCycles[band]);
    }
    for (std::size_t band = 0; band < s.relativeCycles.size(); ++band) {
        v.emplace_back(bandColumn("relative_cycles_", band), s.relativeCycles[band]);
    }
    // above_normative_group is stored as 1 or 0; each winch's used percent and remaining go
    // through number, so non-finite values become NULL.
    const ColumnValues rest{
        {"winch1_seconds", s.winch1Seconds},
        {"winch1_switch_ons", s.winch1SwitchOns},
        {"winch2_seconds", s.winch2Seconds},
        {"winch2_switch_ons", s.winch2SwitchOns},
        {"trolley_seconds", s.trolleySeconds},
        {"crane_seconds", s.craneSeconds},
        {"motor_minutes", s.motorMinutes},
        {"as_of", dateValue(r.asOf)},
        {"normative_char_number", a.normativeCharNumber},
        {"computed_group", a.computedGroup},
        {"above_normative_group", a.aboveNormativeGroup ? 1 : 0},
        {"used_percent_1", number(a.winches[0].usedPercent)},
        {"used_percent_2", number(a.winches[1].usedPercent)},
        {"remaining_1", number(a.winches[0].remaining)},
        {"remaining_2", number(a.winches[1].remaining)},
        {"state_1", stateKey(a.winches[0].state)},
        {"state_2", stateKey(a.winches[1].state)},
        {"used_percent", number(r.usedPercent)},
        {"state", stateKey(r.state)},
        {"max_overload", r.maxOverload},
    };
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// The order must match overloadValues, which returns its values position by position.
const std::vector<std::string>& overloadColumns() {
    static const std::vector<std::string> kColumns{
        "crane_number", "recorder_number", "date",    "time",        "moment1",
        "moment2",      "load1_t",         "load2_t", "occurred_on", "reading_id"};
    return kColumns;
}

std::vector<QVariant> overloadValues(const ServiceValues& service, const OverloadRecord& o,
                                     std::int64_t readingId) {
    // The raw date and time are kept as text; occurred_on holds the recorder date parsed to ISO
    // text, or NULL when parseRecorderDate gives nothing.
    return {text(service.craneNumber),
            text(service.recorderNumber),
            text(o.date),
            text(o.time),
            o.moment1,
            o.moment2,
            number(o.load1),
            number(o.load2),
            dateValue(parseRecorderDate(o.date)),
            QVariant::fromValue<qlonglong>(readingId)};
}

// Every name storedReading reads must be listed here, or that field reads as 0, empty or NaN.
std::string storedReadingColumns() {
    return "id, sha256, file_name, added_at, crane_number, recorder_number, commissioning_date, "
           "installation_date, normative_group, planned_mode, resource_hours, service_life_year, "
           "program_version, operator_name, operator_certificate, operator_organisation, "
           "operator_date, char_number_1, char_number_2, " +
           bandColumns() +
           ", winch1_seconds, winch1_switch_ons, winch2_seconds, winch2_switch_ons, "
           "trolley_seconds, crane_seconds, motor_minutes, as_of, computed_group, max_overload";
}

StoredReading storedReading(const QSqlQuery& query) {
    const Row row(query);
    StoredReading r;
    r.id = row.value("id").toLongLong();
    r.sha256 = row.text("sha256");
    r.fileName = row.text("file_name");
    r.addedAt = row.text("added_at");
    ServiceValues& s = r.service;
    s.craneNumber = row.text("crane_number");
    s.recorderNumber = row.text("recorder_number");
    s.commissioningDate = row.text("commissioning_date");
    s.installationDate = row.text("installation_date");
    s.normativeGroup = row.i32("normative_group");
    s.plannedMode = row.i32("planned_mode");
    s.resourceHours = row.i32("resource_hours");
    s.serviceLifeYear = row.i32("service_life_year");
    // Up to three dot-separated parts are read: "1.4" sets the first two and leaves the third at
    // its default, and any parts past the third are ignored.
    const QStringList version = row.value("program_version").toString().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < version.size() && i < 3; ++i) {
        s.programVersion[static_cast<std::size_t>(i)] = version[i].toInt();
    }
    r.operatorInfo = {row.text("operator_name"), row.text("operator_certificate"),
                      row.text("operator_organisation"), row.text("operator_date")};
    s.charNumber1 = row.f32("char_number_1");
    s.charNumber2 = row.f32("char_number_2");
    for (std::size_t band = 0; band < s.workingCycles.size(); ++band) {
        s.workingCycles[band] = row.i32(bandColumn("working_cycles_", band).c_str());
        s.relativeCycles[band] = row.i32(bandColumn("relative_cycles_", band).c_str());
    }
    s.winch1Seconds = row.i32("winch1_seconds");
    s.winch1SwitchOns = row.i32("winch1_switch_ons");
    s.winch2Seconds = row.i32("winch2_seconds");
    s.winch2SwitchOns = row.i32("winch2_switch_ons");
    s.trolleySeconds = row.i32("trolley_seconds");
    s.craneSeconds = row.i32("crane_seconds");
    s.motorMinutes = row.i32("motor_minutes");
    // A NULL as_of comes back as no date.
    r.asOf = dateOf(row.value("as_of"));
    // Kept in the assessment until the caller completes it with the crane's other readings.
    r.assessment.computedGroup = row.i32("computed_group");
    r.maxOverload = row.i32("max_overload");
    return r;
}

} // namespace valta9::archive
