/*
 * Builds the tool's JSON from a loaded dump. modelJson assembles the whole decoded image one
 * section at a time, with a small helper for each record kind. viewsJson instead gives the texts,
 * visibility and progress values that the main window shows after an open. Every float goes
 * through floatJson. Keys keep the order in which they are inserted, because Json is ordered_json.
 * jsonText turns any of these values into the printed text.
 */
#include "cli/json_output.h"

#include <charconv>
#include <cmath>

#include "presentation/frame_texts.h"
#include "presentation/main_view.h"
#include "presentation/settings_listing.h"

namespace valta9 {

Json floatJson(float value) {
    // JSON has no number for NaN or infinity.
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float.
    // Parsing that text as a double gives a double that prints as that same text: 1.234f becomes
    // "1.234", which becomes 1.234, not the widened 1.2339999675750732. Thirty-two characters hold
    // any such text.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = 0;
    std::from_chars(buf, res.ptr, shortest);
    return shortest;
}

namespace {

// Copies a fixed-size array into a JSON array, element by element, in index order.
template <typename T, std::size_t N> Json array(const std::array<T, N>& values) {
    Json out = Json::array();
    for (const auto& v : values) {
        out.push_back(v);
    }
    return out;
}

} // namespace

Json operatorJson(const OperatorInfo& info) {
    return {{"name", info.name},
            {"certificate", info.certificate},
            {"organisation", info.organisation},
            {"date", info.date}};
}

namespace {

// The stored service-life year is counted from 2000, so 35 prints as 2035. The three version parts
// are joined with points, so {1, 2, 3} prints as "1.2.3".
Json identificationJson(const ServiceValues& s) {
    return {{"crane_number", s.craneNumber},
            {"commissioning_date", s.commissioningDate},
            {"normative_group", s.normativeGroup},
            {"planned_mode", s.plannedMode},
            {"resource_hours", s.resourceHours},
            {"recorder_number", s.recorderNumber},
            {"installation_date", s.installationDate},
            {"service_life_end_year", 2000 + s.serviceLifeYear},
            {"program_version", std::to_string(s.programVersion[0]) + "." +
                                    std::to_string(s.programVersion[1]) + "." +
                                    std::to_string(s.programVersion[2])}};
}

} // namespace

// Only the two characteristic numbers are floats and go through floatJson; every counter is
// printed as it is stored.
Json countersJson(const ServiceValues& s) {
    return {{"char_number_1", floatJson(s.charNumber1)},
            {"char_number_2", floatJson(s.charNumber2)},
            {"working_cycles", array(s.workingCycles)},
            {"relative_cycles", array(s.relativeCycles)},
            {"winch1_seconds", s.winch1Seconds},
            {"winch1_switch_ons", s.winch1SwitchOns},
            {"winch2_seconds", s.winch2Seconds},
            {"winch2_switch_ons", s.winch2SwitchOns},
            {"trolley_seconds", s.trolleySeconds},
            {"crane_seconds", s.craneSeconds},
            {"motor_minutes", s.motorMinutes}};
}

namespace {

Json dutyJson(const DutyClassification& d) {
    return {{"total_cycles", d.totalCycles},
            {"largest_count", d.largestCount},
            {"bar_percent", array(d.barPercent)},
            {"normative_char_number", d.normativeCharNumber},
            {"utilization_class", d.utilizationClass},
            {"load_spectrum_factor", floatJson(d.loadSpectrumFactor)},
            {"load_spectrum_class", d.loadSpectrumClass},
            {"group", d.group}};
}

// Only an empty record's date and time become null, whatever its texts hold. Its other fields are
// printed as they are.
Json textOrNull(const OverloadRecord& r, const std::string& text) {
    return r.empty() ? Json(nullptr) : Json(text);
}

} // namespace

Json overloadJson(const OverloadRecord& r) {
    return {{"number", r.number},
            {"moment1", r.moment1},
            {"moment2", r.moment2},
            {"load1_t", floatJson(r.load1)},
            {"load2_t", floatJson(r.load2)},
            {"date", textOrNull(r, r.date)},
            {"time", textOrNull(r, r.time)},
            {"mark", r.mark},
            {"checksum_ok", r.checksumOk}};
}

namespace {

Json overloadsJson(const OverloadLog& log) {
    Json out = Json::array();
    for (const OverloadRecord& r : log) {
        out.push_back(overloadJson(r));
    }
    return out;
}

Json liftedMassJson(const LiftedMassTotals& totals) {
    Json out = Json::array();
    for (const LiftedMassTotal& t : totals) {
        out.push_back({{"mass_kg", floatJson(t.massKg)}, {"date", t.date}, {"valid", t.valid}});
    }
    return out;
}

// Each frame becomes one object, in the ring's own order. Masses and wind go through floatJson,
// and inputs and relays are printed as BitText.
Json framesJson(const FrameRing& frames) {
    Json out = Json::array();
    for (const FrameRecord& f : frames) {
        out.push_back({{"number", f.number},
                       {"date", f.date()},
                       {"time", f.time()},
                       {"load_mass1_t", floatJson(f.loadMass1)},
                       {"tare1_t", floatJson(f.tareMass1)},
                       {"load_mass2_t", floatJson(f.loadMass2)},
                       {"wind_ms", floatJson(f.wind)},
                       {"inputs", BitText(f.inputs)},
                       {"relays", BitText(f.relays)},
                       {"load1", f.load1},
                       {"load2", f.load2},
                       {"fault", f.fault},
                       {"mark", f.mark},
                       {"checksum_ok", f.checksumOk}});
    }
    return out;
}

// The listing's numbers use the chosen decimal point.
Json settingsJson(const SettingsRecord& s, std::string_view point) {
    return {{"checksum_ok", s.checksumOk},
            {"relay_v7_used", s.relayV7Used()},
            {"relay_v6_used", s.relayV6Used()},
            {"listing", settingsListing(s, point)}};
}

} // namespace

// out starts as null and becomes an object with the first key. The sections then follow in the
// order they are assigned here. A missing btp_version prints as null.
Json modelJson(const LoadedImage& image, const OpenReport& report, std::string_view point) {
    Json out;
    out["file"] = image.path;
    out["size"] = image.fileSize;
    out["btp_version"] = image.btpVersion ? Json(*image.btpVersion) : Json(nullptr);
    out["messages"] = report.messages;
    out["operator"] = operatorJson(image.operatorInfo);
    out["identification"] = identificationJson(image.service);
    out["counters"] = countersJson(image.service);
    out["duty"] = dutyJson(image.duty);
    out["overloads"] = overloadsJson(image.overloads);
    out["lifted_mass"] = liftedMassJson(image.totals);
    out["frames"] = framesJson(image.frames);
    out["settings"] = settingsJson(image.settings, point);
    return out;
}

// The window's three maps become JSON objects keyed by component name.
Json viewsJson(const LoadedImage& image, const OpenReport& report, std::string_view point) {
    const MainView view = buildMainView(image, point);
    Json texts = Json::object();
    for (const auto& [component, text] : view.views.texts) {
        texts[component] = text;
    }
    // The open leaves the frame count to the selection, so it keeps its design-time text.
    texts["Label_O_OtbZap"] = "0000";
    Json visible = Json::object();
    for (const auto& [component, shown] : view.views.visible) {
        visible[component] = shown;
    }
    Json progress = Json::object();
    for (const auto& [component, value] : view.views.progress) {
        progress[component] = value;
    }
    Json out;
    out["messages"] = report.messages;
    out["status"] = view.status;
    out["texts"] = texts;
    out["visible"] = visible;
    out["progress"] = progress;
    out["settings"] = view.settings;
    return out;
}

std::string jsonText(const Json& json) {
    // Indents by two spaces. ensure_ascii is false, so non-ASCII text stays as UTF-8 and is not
    // escaped.
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

Json selectionJson(std::span<const int> numbers) {
    // count is the span's size; the numbers keep the order they are given in.
    return {{"count", numbers.size()},
            {"numbers", Json(std::vector<int>(numbers.begin(), numbers.end()))}};
}

} // namespace valta9
