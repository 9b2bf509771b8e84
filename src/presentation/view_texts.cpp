/*
 * ViewTexts keeps name–value entries for texts, visibility and progress in the order they are set.
 * Each lookup scans from the end, so a later entry for a component overrides an earlier one, as
 * applying them in order would. append moves another set's entries after this one's, so those
 * entries win.
 */
#include "presentation/view_texts.h"

#include <algorithm>
#include <iterator>

namespace valta9 {

void ViewTexts::append(ViewTexts other) {
    std::move(other.texts.begin(), other.texts.end(), std::back_inserter(texts));
    std::move(other.visible.begin(), other.visible.end(), std::back_inserter(visible));
    std::move(other.progress.begin(), other.progress.end(), std::back_inserter(progress));
}

namespace {

template <typename Value>
const Value* lastOf(const std::vector<std::pair<std::string, Value>>& entries,
                    std::string_view component) {
    // A linear search from the back; the pointer points into the vector and is valid only until
    // the vector next changes.
    const auto it = std::find_if(entries.rbegin(), entries.rend(),
                                 [&](const auto& entry) { return entry.first == component; });
    return it == entries.rend() ? nullptr : &it->second;
}

} // namespace

const std::string* ViewTexts::find(std::string_view component) const {
    return lastOf(texts, component);
}

const bool* ViewTexts::shown(std::string_view component) const {
    return lastOf(visible, component);
}

const int* ViewTexts::progressOf(std::string_view component) const {
    return lastOf(progress, component);
}

// Band 0 gives "10" and band 13 gives "140"; band 14 alone takes "b140".
std::string bandSuffix(std::size_t band) {
    return band == 14 ? "b140" : std::to_string(10 * (band + 1));
}

} // namespace valta9
