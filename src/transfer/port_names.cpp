/*
 * Orders serial port names. nameLess compares names run by run, digit runs by numeric value
 * through takeNumber and other bytes as unsigned values. sortPortNames sorts with it, and
 * windowsPortNames puts the fixed COM0..COM14 device names first, then appends the sorted listed
 * names not already among them.
 */
#include "transfer/port_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace valta9::transfer {

namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Takes the run of digits at the front of `text` and returns it without leading zeros.
std::string_view takeNumber(std::string_view& text) {
    std::size_t end = 0;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    std::string_view number = text.substr(0, end);
    text.remove_prefix(end);
    // At least one digit stays: "007" gives "7" and "000" gives "0".
    while (number.size() > 1 && number.front() == '0') {
        number.remove_prefix(1);
    }
    return number;
}

// Digit runs compare as numbers, everything else byte by byte.
bool nameLess(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        if (isDigit(a.front()) && isDigit(b.front())) {
            const std::string_view na = takeNumber(a);
            const std::string_view nb = takeNumber(b);
            // Without leading zeros, a longer run is a larger number: after "ttyS", "2" is shorter
            // than "10", so ttyS2 comes first. Runs of equal length compare as text, which matches
            // numeric order for digits.
            if (na.size() != nb.size()) {
                return na.size() < nb.size();
            }
            if (na != nb) {
                return na < nb;
            }
            // Equal values go on with what follows, so COM01 and COM1 count as equal names.
            continue;
        }
        if (a.front() != b.front()) {
            // Compared unsigned so bytes above 0x7F sort after ASCII.
            return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
        }
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // A name that is a prefix of the other comes first: "COM" before "COM1".
    return a.size() < b.size();
}

} // namespace

std::vector<std::string> windowsPortNames(std::vector<std::string> listed) {
    const std::string device = "\\\\.\\";
    std::vector<std::string> names;
    // The fifteen fixed names come first whatever the system lists.
    for (int n = 0; n <= 14; ++n) {
        names.push_back(device + "COM" + std::to_string(n));
    }
    for (std::string& name : listed) {
        // rfind at position 0 tests for the prefix, so "COM17" becomes "\\.\COM17".
        if (name.rfind(device, 0) != 0) {
            name = device + name;
        }
    }
    sortPortNames(listed);
    for (const std::string& name : listed) {
        // A listed name already among the fixed ones, or repeated in the list, is added only once.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

void sortPortNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), nameLess);
}

} // namespace valta9::transfer
