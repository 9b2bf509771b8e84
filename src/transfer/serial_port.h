#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "result/result.h"

namespace valta9::transfer {

enum class Parity { None, Even, Odd, Space, Mark };
enum class StopBits { One, OneAndHalf, Two };

struct LineSettings {
    std::int32_t baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;

    bool operator==(const LineSettings&) const = default;
};

// The parts of the line settings one by one, so that a port can say which of them it refused.
enum class LineItem { BaudRate, DataBits, Parity, StopBits };

// Time-outs in milliseconds, in the manner of the communications functions: a read of n bytes
// waits at most readTotalMultiplier * n + readTotalConstant.
struct Timeouts {
    int readIntervalMs = 0;
    int readTotalMultiplierMs = 0;
    int readTotalConstantMs = 0;
    int writeTotalMultiplierMs = 0;
    int writeTotalConstantMs = 0;

    bool operator==(const Timeouts&) const = default;
};

// The only thing that touches a serial line: the protocol runs against this, so that a fake
// stands in for the operating system in tests. One port is open at a time.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens an existing port for reading and writing, not shared with anyone else; a refusal
    // says why in words for the user, or nothing when the port does not say.
    virtual Result<void> open(const std::string& name) = 0;
    virtual void close() = 0;

    [[nodiscard]] virtual LineSettings lineSettings() const = 0;
    // Applies what the port takes and returns the items it refused; the rest stays applied.
    virtual std::vector<LineItem> setLineSettings(const LineSettings& settings) = 0;
    [[nodiscard]] virtual Timeouts timeouts() const = 0;
    virtual bool setTimeouts(const Timeouts& timeouts) = 0;

    // True when every byte went out within the write time-out.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // One byte, or nothing when none arrived within the read time-out or the line broke.
    virtual std::optional<std::uint8_t> readByte() = 0;

    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

} // namespace valta9::transfer
