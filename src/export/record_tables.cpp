/*
 * Turns the dump's frames and overloads, and the archive's cranes, readings and visit plan, into
 * ExportTable values for CSV or spreadsheet output. Each function sets a sheet title and a header,
 * then appends one row per record, with cells in the header's order. Measured values become
 * numeric cells with a fixed count of decimals. Dates and states go through the presentation
 * texts, and crane, recorder and reading numbers become identifier cells, so a spreadsheet keeps
 * them as typed. A frame or overload with a failed checksum is cut down by brokenRow to its number
 * and checksum state.
 */
#include "export/record_tables.h"

#include "presentation/overload_texts.h"
#include "presentation/provenance_texts.h"
#include "presentation/resource_texts.h"
#include "presentation/visit_plan_texts.h"

namespace valta9 {

namespace {

using Row = std::vector<ExportCell>;

// A record whose checksum failed: its number, then blanks up to the checksum column.
Row brokenRow(int number, std::size_t columns, std::size_t checksumColumn) {
    // Default cells hold monostate and export as empty fields; checksumColumn must be below
    // `columns`.
    Row row(columns);
    row[0] = ExportCell::whole(number);
    row[checksumColumn] = ExportCell::text(checksumStateText(false));
    return row;
}

} // namespace

// Fourteen columns, each row's cells in the header's order; a frame whose checksum failed still
// gets its row, as brokenRow builds it.
ExportTable framesTable(const FrameRing& frames) {
    ExportTable t;
    t.title = "Кадры";
    t.header = {"Номер кадра",
                "Дата записи",
                "Время записи",
                "Ветер, м/с",
                "Масса груза на лебедке №1, т",
                "Масса тары на лебедке №1, т",
                "Масса груза на лебедке №2, т",
                "Загрузка лебедки №1, %",
                "Загрузка лебедки №2, %",
                "Дискретные входы",
                "Выходные реле",
                "Исправность",
                "Контрольная сумма",
                "Метка записи"};
    for (const FrameRecord& f : frames) {
        if (!f.checksumOk) {
            // 12 is the zero-based index of "Контрольная сумма" among the 14 headers; it must move
            // with that header.
            t.rows.push_back(brokenRow(f.number, t.header.size(), 12));
            continue;
        }
        // Wind takes 2 decimals and masses take 3; loads, fault and mark are whole numbers, and
        // inputs and relays are written as bit texts.
        t.rows.push_back({ExportCell::whole(f.number), ExportCell::text(f.date()),
                          ExportCell::text(f.time()), ExportCell::number(f.wind, 2),
                          ExportCell::number(f.loadMass1, 3), ExportCell::number(f.tareMass1, 3),
                          ExportCell::number(f.loadMass2, 3), ExportCell::whole(f.load1),
                          ExportCell::whole(f.load2), ExportCell::text(BitText(f.inputs)),
                          ExportCell::text(BitText(f.relays)), ExportCell::whole(f.fault),
                          ExportCell::text(checksumStateText(true)), ExportCell::whole(f.mark)});
    }
    return t;
}

// Nine columns with the checksum at index 7; unlike frames, empty slots get no row at all.
ExportTable overloadsTable(const OverloadLog& log) {
    ExportTable t;
    t.title = "Перегрузки";
    t.header = {"Номер записи",
                "Дата перегрузки",
                "Время перегрузки",
                "Момент лебедки №1, %",
                "Момент лебедки №2, %",
                "Груз на крюке лебедки №1, т",
                "Груз на крюке лебедки №2, т",
                "Контрольная сумма",
                "Метка записи"};
    for (const OverloadRecord& r : log) {
        if (r.empty()) {
            continue;
        }
        if (!r.checksumOk) {
            // 7 is the zero-based index of "Контрольная сумма" among the 9 headers.
            t.rows.push_back(brokenRow(r.number, t.header.size(), 7));
            continue;
        }
        t.rows.push_back({ExportCell::whole(r.number), ExportCell::text(r.date),
                          ExportCell::text(r.time), ExportCell::whole(r.moment1),
                          ExportCell::whole(r.moment2), ExportCell::number(r.load1, 3),
                          ExportCell::number(r.load2, 3), ExportCell::text(checksumStateText(true)),
                          ExportCell::whole(r.mark)});
    }
    return t;
}

// One row per crane in the order given; a missing date or share leaves an empty cell, not a zero.
ExportTable cranesTable(std::span<const CraneSummary> cranes) {
    ExportTable t;
    t.title = "Краны";
    t.header = {"Кран мостовой №",
                "ВАЛТА-9М №",
                "Чтений",
                "Данные на дату",
                "Выработано ресурса, %",
                "Состояние",
                "Наибольшая перегрузка, %",
                "Год окончания срока службы"};
    for (const CraneSummary& c : cranes) {
        t.rows.push_back({ExportCell::id(c.craneNumber), ExportCell::id(c.recorderNumber),
                          ExportCell::whole(c.readings),
                          c.lastAsOf ? ExportCell::text(russianDate(*c.lastAsOf)) : ExportCell{},
                          c.usedPercent ? ExportCell::number(shownShare(*c.usedPercent, c.state), 2)
                                        : ExportCell{},
                          ExportCell::text(resourceStateText(c.state)),
                          ExportCell::whole(c.maxOverload),
                          ExportCell::whole(c.serviceLifeEndYear)});
    }
    return t;
}

ExportTable readingsTable(std::span<const StoredReading> readings) {
    ExportTable t;
    t.title = "Чтения";
    t.header = {"Чтение №",
                "Данные на дату",
                "Выработано лебедкой №1, %",
                "Выработано лебедкой №2, %",
                "Состояние",
                "Расход ресурса лебедки №1 в год",
                "Прогноз исчерпания ресурса лебедки №1",
                "Файл",
                "Добавлено в архив",
                "Добавил",
                "Компьютер",
                "Версия программы"};
    // The share of one winch as shownShare gives it for that winch's state, or an empty cell when
    // none is known.
    const auto share = [](const WinchResource& w) {
        return w.usedPercent ? ExportCell::number(shownShare(*w.usedPercent, w.state), 2)
                             : ExportCell{};
    };
    for (const StoredReading& r : readings) {
        const ResourceAssessment& a = r.assessment;
        // The worse of the two winches, as the crane list shows it.
        const ResourceState worse = worseState(a.winches[0].state, a.winches[1].state);
        t.rows.push_back(
            {ExportCell::id(std::to_string(r.id)),
             r.asOf ? ExportCell::text(russianDate(*r.asOf)) : ExportCell{}, share(a.winches[0]),
             share(a.winches[1]), ExportCell::text(resourceStateText(worse)),
             a.ratePerYear ? ExportCell::number(*a.ratePerYear, 2) : ExportCell{},
             a.projectedEnd ? ExportCell::text(russianDate(*a.projectedEnd)) : ExportCell{},
             ExportCell::text(r.provenance.fileName),
             ExportCell::text(addedAtText(r.provenance.addedAt)),
             ExportCell::text(r.provenance.addedBy), ExportCell::text(r.provenance.host),
             ExportCell::text(r.provenance.programVersion)});
    }
    return t;
}

// The header and texts come from the printed list's functions; only the share is rebuilt from the
// crane as a number.
ExportTable visitPlanTable(std::span<const PlannedVisit> plan, Date today) {
    ExportTable t;
    t.title = "План обследований";
    t.header = visitPlanHeader();
    // The texts as the printed list has them; the share stays a number the reader can sum.
    const std::vector<VisitPlanRow> rows = visitPlanRows(plan, today, ".");
    // This relies on visitPlanRows returning one row per planned visit, in the plan's order, since
    // rows[i] is read for plan[i].
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const CraneSummary& c = plan[i].crane;
        const VisitPlanRow& row = rows[i];
        std::string reasons;
        for (const std::string& reason : row.reasons) {
            // Reasons are joined with "; ", so {"a", "b"} becomes "a; b", and a single reason gets
            // no separator.
            reasons += (reasons.empty() ? "" : "; ") + reason;
        }
        t.rows.push_back({ExportCell::text(row.dueBy), ExportCell::id(row.craneNumber),
                          ExportCell::id(row.recorderNumber), ExportCell::text(row.lastReading),
                          c.usedPercent ? ExportCell::number(shownShare(*c.usedPercent, c.state), 2)
                                        : ExportCell{},
                          ExportCell::text(std::move(reasons))});
    }
    return t;
}

} // namespace valta9
