/*
 * Builds the information card from the main window's view state. kCopiedTexts pairs each view name
 * with an InfoCard member pointer, so one table drives both infoCardSources, which lists the views
 * to read, and infoCardFromViews, which copies them. The per-band views and the four sentence
 * views are named by the same expressions in both functions. A view that is missing reads as
 * empty, hidden or zero.
 */
#include "presentation/info_card.h"

#include <algorithm>
#include <utility>

namespace valta9 {

namespace {

// The card's single texts and the views they are copied from.
constexpr std::pair<const char*, std::string InfoCard::*> kCopiedTexts[] = {
    {"Edit_Name", &InfoCard::name},
    {"Edit_NUd", &InfoCard::certificate},
    {"Edit_Org", &InfoCard::organisation},
    {"Edit_DataSch", &InfoCard::readingDate},
    {"Edit_NKr", &InfoCard::craneNumber},
    {"Edit_GodKr", &InfoCard::commissioning},
    {"Edit_DataUst", &InfoCard::installation},
    {"Edit_NRP", &InfoCard::recorderNumber},
    {"Edit_VProg", &InfoCard::programVersion},
    {"L_GRKr", &InfoCard::normativeGroup},
    {"Edit_HarCh1", &InfoCard::charNumber1},
    {"Edit_HarCh2", &InfoCard::charNumber2},
    {"Label_NHarch", &InfoCard::normativeCharNumber},
    {"Label_KIspU", &InfoCard::utilizationClass},
    {"Label_RezhQ", &InfoCard::loadSpectrumClass},
    {"Label_KNag", &InfoCard::loadSpectrumFactor},
    {"L_TimeAll", &InfoCard::motorHours},
};

// These are in the order of card.sentences, top to bottom.
constexpr std::array<const char*, 4> kSentenceViews{"Label_MaxM1", "Label_MaxM2", "L_Sum0",
                                                    "L_Sum1"};

std::string textOf(const ViewTexts& views, std::string_view component) {
    const std::string* text = views.find(component);
    // A view that is missing gives an empty string rather than a failure.
    return text != nullptr ? *text : std::string();
}

} // namespace

const CardSources& infoCardSources() {
    // The static is built once, on the first call, and every later call returns the same object.
    static const CardSources sources = [] {
        CardSources s;
        for (const auto& [view, field] : kCopiedTexts) {
            s.texts.emplace_back(view);
        }
        for (std::size_t band = 0; band < kLoadBands; ++band) {
            s.texts.push_back("Edit_N_" + bandSuffix(band));
            s.texts.push_back("Edit_ON_" + bandSuffix(band));
            s.bars.push_back("CGauge_" + bandSuffix(band));
        }
        for (const char* view : kSentenceViews) {
            s.texts.emplace_back(view);
            // Sentence views are listed for both their text and their visibility, because the card
            // prints a sentence only while its view is shown.
            s.visibility.emplace_back(view);
        }
        return s;
    }();
    return sources;
}

InfoCard infoCardFromViews(const ViewTexts& v) {
    InfoCard card;
    for (const auto& [view, field] : kCopiedTexts) {
        card.*field = textOf(v, view);
    }
    card.recorderLine = "по данным регистратора параметров ВАЛТА-9 №" + card.recorderNumber;
    card.craneLine = "на мостовой кран №" + card.craneNumber;

    for (std::size_t band = 0; band < kLoadBands; ++band) {
        card.winch1Cycles[band] = textOf(v, "Edit_N_" + bandSuffix(band));
        card.winch2Cycles[band] = textOf(v, "Edit_ON_" + bandSuffix(band));
        const int* percent = v.progressOf("CGauge_" + bandSuffix(band));
        // Keeps each bar within 0 to 100: 130 becomes 100 and -5 becomes 0.
        card.barPercent[band] = percent != nullptr ? std::clamp(*percent, 0, 100) : 0;
    }
    for (std::size_t i = 0; i < kSentenceViews.size(); ++i) {
        const bool* shown = v.shown(kSentenceViews[i]);
        // A sentence counts as shown only when its view exists and is visible.
        card.sentences[i] = {textOf(v, kSentenceViews[i]), shown != nullptr && *shown};
    }
    return card;
}

} // namespace valta9
