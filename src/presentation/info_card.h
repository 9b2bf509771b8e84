#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "image/layout.h"
#include "presentation/view_texts.h"

namespace valta9 {

using layout::kLoadBands;

// Width of a load-spectrum bar frame on the card, in the report's layout units of 1/96 inch.
inline constexpr int kBarFrameUnits = 255;

// How much of its frame a bar fills: `percent` (0 to 100) of kBarFrameUnits, truncated, so that
// only the band with the most cycles fills its frame.
[[nodiscard]] constexpr int barWidthUnits(int percent) {
    return percent * kBarFrameUnits / 100;
}

// A sentence under the load table, printed only while its view is shown in the window; a hidden
// one leaves its line blank.
struct CardSentence {
    std::string text;
    bool shown = false;
};

// Everything the information card prints that the main window shows at the moment of the
// command, copied as the views show it.
struct InfoCard {
    std::string recorderLine; // QRL_valta: the title line with the recorder number
    std::string craneLine;    // QRL_kran: the title line with the crane number

    std::string name;           // Edit_Name
    std::string certificate;    // Edit_NUd
    std::string organisation;   // Edit_Org
    std::string readingDate;    // Edit_DataSch
    std::string craneNumber;    // Edit_NKr
    std::string commissioning;  // Edit_GodKr
    std::string installation;   // Edit_DataUst
    std::string recorderNumber; // Edit_NRP
    std::string programVersion; // Edit_VProg

    std::array<std::string, kLoadBands> winch1Cycles; // Edit_N_10 ... Edit_N_b140
    std::array<std::string, kLoadBands> winch2Cycles; // Edit_ON_10 ... Edit_ON_b140
    std::array<int, kLoadBands> barPercent{};         // CGauge_10 ... CGauge_b140

    // Label_MaxM1, Label_MaxM2, L_Sum0, L_Sum1, top to bottom.
    std::array<CardSentence, 4> sentences;

    std::string normativeGroup;      // L_GRKr, not the computed group
    std::string charNumber1;         // Edit_HarCh1
    std::string charNumber2;         // Edit_HarCh2
    std::string normativeCharNumber; // Label_NHarch
    std::string utilizationClass;    // Label_KIspU
    std::string loadSpectrumClass;   // Label_RezhQ
    std::string loadSpectrumFactor;  // Label_KNag
    std::string motorHours;          // L_TimeAll
};

// The views the card copies, by component name: their texts, whether they are shown, and the
// bars' lengths.
struct CardSources {
    std::vector<std::string> texts;
    std::vector<std::string> visibility;
    std::vector<std::string> bars;
};
[[nodiscard]] const CardSources& infoCardSources();

// Fills the card from the views' state. Where a view is listed more than once the last entry
// counts, as when the entries are applied to the window in order; a view that is missing reads
// as empty, hidden or at zero.
[[nodiscard]] InfoCard infoCardFromViews(const ViewTexts& views);

} // namespace valta9
