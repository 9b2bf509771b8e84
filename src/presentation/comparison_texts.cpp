#include "presentation/comparison_texts.h"

#include <array>
#include <utility>

#include "presentation/load_bands.h"

namespace valta9 {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kCaptions{{
    {"char_number_1", "Характеристическое число №1"},
    {"char_number_2", "Характеристическое число №2"},
    {"winch1_seconds", "Время работы первой лебедки, с"},
    {"winch1_switch_ons", "Число включений первой лебедки"},
    {"winch2_seconds", "Время работы второй лебедки, с"},
    {"winch2_switch_ons", "Число включений второй лебедки"},
    {"trolley_seconds", "Время работы двигателя тележки, с"},
    {"crane_seconds", "Время работы двигателя крана, с"},
    {"motor_minutes", "Счетчик моточасов, мин"},
}};

// "working_cycles[3]": the band's caption, or nothing when the key is not of that form.
std::string bandCaption(std::string_view key, std::string_view prefix, std::string_view winch) {
    if (key.substr(0, prefix.size()) != prefix || key.back() != ']') {
        return {};
    }
    const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - 1);
    std::size_t band = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return {};
        }
        band = band * 10 + static_cast<std::size_t>(c - '0');
    }
    if (digits.empty() || band >= kLoadBandCaptions.size()) {
        return {};
    }
    return "Циклы лебедки №" + std::string(winch) + ", " + kLoadBandCaptions[band];
}

} // namespace

std::string counterCaption(std::string_view key) {
    for (const auto& [name, caption] : kCaptions) {
        if (name == key) {
            return std::string(caption);
        }
    }
    if (auto caption = bandCaption(key, "working_cycles[", "1"); !caption.empty()) {
        return caption;
    }
    if (auto caption = bandCaption(key, "relative_cycles[", "2"); !caption.empty()) {
        return caption;
    }
    return std::string(key);
}

} // namespace valta9
