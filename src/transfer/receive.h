#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "result/result.h"
#include "transfer/serial_port.h"
#include "transfer/transfer_observer.h"

namespace valta9::transfer {

// Room for the image and a little more; a device that sends past it is cut off.
inline constexpr std::size_t kReceiveBufferSize = 270400;
// A read counter at or below this means the stream broke off before the image's last byte.
inline constexpr std::size_t kBrokenOffCount = 0x42000;

inline constexpr LineSettings kDeviceLine{115200, 8, Parity::Even, StopBits::Two};

// A port the device was looked for on and not found, and why.
struct PortAttempt {
    std::string port;
    std::string outcome; // "не открывается: нет доступа", "не ответил на запрос связи"
};

// Why a reception brought no image, by the problem's kind; its reason is the status bar's text.
inline constexpr ProblemKind kNoDevice = ProblemKind::NotFound;        // see `attempts`
inline constexpr ProblemKind kBrokenOff = ProblemKind::ConnectionLost; // see `readCount`
inline constexpr ProblemKind kStopped = ProblemKind::Cancelled;

struct ReceiveResult {
    // Nothing when the image came whole; otherwise no device answered, the stream broke off or
    // the reading was stopped (kNoDevice, kBrokenOff, kStopped).
    Result<void> outcome = makeProblem(kNoDevice, {}, {});
    std::string port;                  // the port the device answered on
    std::vector<PortAttempt> attempts; // the ports tried before it, or all when none answered
    // One per read request, the final one that returned nothing included: the bytes received
    // plus one after a stream that ended in silence; 0 when the request could not be sent.
    std::size_t readCount = 0;
    // kReceiveBufferSize bytes in arrival order, zero where nothing arrived; empty until the
    // device is found.
    std::vector<std::uint8_t> buffer;

    [[nodiscard]] bool received() const { return outcome.ok(); }
    // The kind of the reception's problem; only when it brought no image.
    [[nodiscard]] ProblemKind failure() const { return outcome.problem().kind; }
};

// Finds the device on the first port of `portNames` that answers the handshake and receives
// the memory image from it. Every port opened is restored and closed before this returns.
// A stop request ends the search or the reception at the next byte. After a whole reception
// `onReceived` runs before the port is put back and closed, so that what follows need not wait
// for the pause the device is given before the port closes.
[[nodiscard]] ReceiveResult
receiveImage(SerialPort& port, std::span<const std::string> portNames, TransferObserver& observer,
             std::stop_token stop = {},
             const std::function<void(const ReceiveResult&)>& onReceived = {});

} // namespace valta9::transfer
