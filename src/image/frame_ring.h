#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/bytes.h"
#include "image/layout.h"

namespace valta9 {

// A frame holds numbers only; its date and time stay the recorder's BCD bytes until a view, a
// report or an export asks for their text, so that opening a dump builds no strings per frame.
struct FrameRecord {
    int number = 0;                        // position in the ring, oldest first
    std::array<std::uint8_t, 3> dateBcd{}; // day, month, year, as stored
    std::array<std::uint8_t, 3> timeBcd{}; // hours, minutes, seconds, as stored
    float loadMass1 = 0;                   // tonnes
    float tareMass1 = 0;
    float loadMass2 = 0;
    float wind = 0;          // metres per second
    std::uint8_t inputs = 0; // discrete inputs, one bit each
    std::uint8_t relays = 0; // output relays, one bit each
    int load1 = 0;           // percent of rated
    int load2 = 0;
    int fault = 0;
    int mark = 0;
    bool checksumOk = false;

    [[nodiscard]] std::string date() const; // dd.mm.yy, each pair a BCD byte's two hex digits
    [[nodiscard]] std::string time() const; // hh:mm:ss, the same way
};

// Always kFrames records; held on the heap so that a loaded image moves cheaply.
using FrameRing = std::vector<FrameRecord>;

// Eight "0"/"1" characters, bit 7 first, so the last character is bit 0.
[[nodiscard]] std::string BitText(std::uint8_t bits);

[[nodiscard]] inline bool bitSet(std::uint8_t bits, int bit) {
    return ((bits >> bit) & 1U) != 0;
}

// The slot of the newest frame: the highest one with the last-record mark, slot 0 without any.
[[nodiscard]] std::size_t newestFrameSlot(const ByteReader& image);

// All 2048 slots in ring order, oldest first: position j holds slot (newest + 1 + j) mod 2048,
// numbered j, whatever its content. Each record is decoded straight into its place, so the
// result equals decoding in storage order and rotating, without moving any record.
[[nodiscard]] FrameRing DecodeFrameRing(const ByteReader& image);

} // namespace valta9
