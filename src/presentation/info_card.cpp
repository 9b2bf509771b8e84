#include "presentation/info_card.h"

#include <algorithm>

namespace valta9 {

namespace {

constexpr std::array<const char*, 4> kSentenceViews{"Label_MaxM1", "Label_MaxM2", "L_Sum0",
                                                    "L_Sum1"};

template <typename Value>
const Value* lastOf(const std::vector<std::pair<std::string, Value>>& entries,
                    std::string_view component) {
    const auto it = std::find_if(entries.rbegin(), entries.rend(),
                                 [&](const auto& entry) { return entry.first == component; });
    return it == entries.rend() ? nullptr : &it->second;
}

std::string textOf(const ViewTexts& views, std::string_view component) {
    const std::string* text = lastOf(views.texts, component);
    return text != nullptr ? *text : std::string();
}

} // namespace

const CardSources& infoCardSources() {
    static const CardSources sources = [] {
        CardSources s;
        s.texts = {"Edit_Name",   "Edit_NUd",     "Edit_Org",     "Edit_DataSch", "Edit_NKr",
                   "Edit_GodKr",  "Edit_DataUst", "Edit_NRP",     "Edit_VProg",   "L_GRKr",
                   "Edit_HarCh1", "Edit_HarCh2",  "Label_NHarch", "Label_KIspU",  "Label_RezhQ",
                   "Label_KNag",  "L_TimeAll"};
        for (std::size_t band = 0; band < kLoadBands; ++band) {
            s.texts.push_back("Edit_N_" + bandSuffix(band));
            s.texts.push_back("Edit_ON_" + bandSuffix(band));
            s.bars.push_back("CGauge_" + bandSuffix(band));
        }
        for (const char* view : kSentenceViews) {
            s.texts.emplace_back(view);
            s.visibility.emplace_back(view);
        }
        return s;
    }();
    return sources;
}

InfoCard infoCardFromViews(const ViewTexts& v) {
    InfoCard card;
    card.name = textOf(v, "Edit_Name");
    card.certificate = textOf(v, "Edit_NUd");
    card.organisation = textOf(v, "Edit_Org");
    card.readingDate = textOf(v, "Edit_DataSch");
    card.craneNumber = textOf(v, "Edit_NKr");
    card.commissioning = textOf(v, "Edit_GodKr");
    card.installation = textOf(v, "Edit_DataUst");
    card.recorderNumber = textOf(v, "Edit_NRP");
    card.programVersion = textOf(v, "Edit_VProg");
    card.recorderLine = "по данным регистратора параметров ВАЛТА-9 №" + card.recorderNumber;
    card.craneLine = "на мостовой кран №" + card.craneNumber;

    for (std::size_t band = 0; band < kLoadBands; ++band) {
        card.winch1Cycles[band] = textOf(v, "Edit_N_" + bandSuffix(band));
        card.winch2Cycles[band] = textOf(v, "Edit_ON_" + bandSuffix(band));
        const int* percent = lastOf(v.progress, "CGauge_" + bandSuffix(band));
        card.barPercent[band] = percent != nullptr ? std::clamp(*percent, 0, 100) : 0;
    }
    for (std::size_t i = 0; i < kSentenceViews.size(); ++i) {
        const bool* shown = lastOf(v.visible, kSentenceViews[i]);
        card.sentences[i] = {textOf(v, kSentenceViews[i]), shown != nullptr && *shown};
    }

    card.normativeGroup = textOf(v, "L_GRKr");
    card.charNumber1 = textOf(v, "Edit_HarCh1");
    card.charNumber2 = textOf(v, "Edit_HarCh2");
    card.normativeCharNumber = textOf(v, "Label_NHarch");
    card.utilizationClass = textOf(v, "Label_KIspU");
    card.loadSpectrumClass = textOf(v, "Label_RezhQ");
    card.loadSpectrumFactor = textOf(v, "Label_KNag");
    card.motorHours = textOf(v, "L_TimeAll");
    return card;
}

} // namespace valta9
