/*
 * Turns overload records and lifted-mass totals into table columns, sentences and the overload
 * page's view texts. overloadColumn gives a full column for a sound record, only the number and
 * checksum state for a broken one, and nothing for an empty one. maxOverloadSentence finds the
 * largest moment for one winch. overloadPageTexts puts those sentences and the totals into labels
 * along with their visibility.
 */
#include "presentation/overload_texts.h"

#include "image/scaled.h"
#include "presentation/number_format.h"

namespace valta9 {

std::string checksumStateText(bool ok) {
    return ok ? "Норма" : "Брак";
}

std::optional<OverloadColumn> overloadColumn(const OverloadRecord& r, std::string_view point) {
    if (r.empty()) {
        return std::nullopt;
    }
    // A broken record fills only the number and checksum cells; every other cell stays as the
    // column is default-constructed.
    if (!r.checksumOk) {
        OverloadColumn broken;
        broken[0] = std::to_string(r.number);
        broken[kOverloadChecksumRow] = checksumStateText(false);
        return broken;
    }
    return OverloadColumn{
        std::to_string(r.number),
        std::to_string(r.moment1),
        std::to_string(r.moment2),
        format0_00(r.load1, point),
        format0_00(r.load2, point),
        r.date,
        r.time,
        checksumStateText(r.checksumOk),
        std::to_string(r.mark),
    };
}

std::optional<std::string> maxOverloadSentence(const OverloadLog& log, int winch) {
    const OverloadRecord* best = nullptr;
    int bestMoment = 0;
    for (const OverloadRecord& r : log) {
        const int moment = winch == 1 ? r.moment1 : r.moment2;
        // Because of >=, the last record with the largest moment wins among equals.
        if (moment >= bestMoment) {
            bestMoment = moment;
            best = &r;
        }
    }
    // An empty log, or one where every moment for this winch is 0, gives no sentence.
    if (best == nullptr || bestMoment == 0) {
        return std::nullopt;
    }
    const char* opening = winch == 1 ? "Максимальная перегрузка первой лебедки произошла "
                                     : "Максимальная перегрузка второй лебедки произошла ";
    return opening + best->date + " в " + best->time + " и составила " +
           std::to_string(bestMoment) + "%.";
}

std::string liftedMassSentence(const LiftedMassTotal& total, std::string_view point) {
    return "Суммарная масса грузов поднятых " + total.date + " составила " +
           format0_00(static_cast<long double>(total.massKg) * kKilogramsToTonnes, point) + " т.";
}

ViewTexts overloadPageTexts(const OverloadLog& log, const LiftedMassTotals& totals,
                            std::string_view point) {
    ViewTexts v;
    // log.back() needs a log with at least one record.
    v.text("Label_Per_OtbZap", std::to_string(log.back().number));
    const char* labels[] = {"Label_MaxM1", "Label_MaxM2"};
    for (int winch = 1; winch <= 2; ++winch) {
        const auto sentence = maxOverloadSentence(log, winch);
        // A hidden label goes back to its design-time text.
        v.text(labels[winch - 1], sentence.value_or("0%"));
        v.visible.emplace_back(labels[winch - 1], sentence.has_value());
    }
    const char* sums[] = {"L_Sum0", "L_Sum1"};
    // sums names two labels, so totals is indexed into it only for its first two entries.
    for (std::size_t i = 0; i < totals.size(); ++i) {
        v.text(sums[i], liftedMassSentence(totals[i], point));
        v.visible.emplace_back(sums[i], totals[i].valid);
    }
    return v;
}

} // namespace valta9
