/*
 * Finds the device and receives its image over a serial port. receiveImage tries each name through
 * probe, which opens the port, saves its line settings and timeouts, applies the device's and
 * sends the handshake. Only an 0xA0 answer keeps the port open. The request byte then starts a
 * byte-by-byte read into a zeroed buffer until a read times out or the buffer fills. Once a probe
 * has succeeded, every way out goes through restoreAndClose with the saved settings, and a
 * received image reaches onReceived before that.
 */
#include "transfer/receive.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "transfer/texts.h"

namespace valta9::transfer {

namespace {

using namespace std::chrono_literals;

// The handshake is sent while probing, the answer is the one reply taken as the device, and the
// request starts the image.
constexpr std::uint8_t kHandshake = 0x08;
constexpr std::uint8_t kAnswer = 0xA0;
constexpr std::uint8_t kRequest = 0x02;

// The device needs a moment after the line changes before it listens.
constexpr auto kSettleTime = 300ms;
constexpr auto kClosePause = 250ms;
// Once the whole image is in, a silence this long ends the stream: the device sends nothing
// after the image but at line pace, a byte every 0.1 ms, so the full 400 ms would only wait.
constexpr int kEndSilenceMs = 50;
// 0x42001 is the 270337 bytes of the image, after which the read wait shortens.
constexpr std::size_t kImageBytes = 0x42001;

// A one-byte read waits at most 400 ms: the stream's end is the first such silence.
Timeouts deviceTimeouts(const Timeouts& found) {
    // Fields other than the four totals keep the values found on the port.
    Timeouts t = found;
    t.readTotalMultiplierMs = 200;
    t.readTotalConstantMs = 200;
    t.writeTotalMultiplierMs = 200;
    t.writeTotalConstantMs = 200;
    return t;
}

// The wait for the end of the stream once the image is complete.
Timeouts endTimeouts(const Timeouts& device) {
    Timeouts t = device;
    // With no multiplier the wait is the constant alone, 50 ms per read.
    t.readTotalMultiplierMs = 0;
    t.readTotalConstantMs = kEndSilenceMs;
    return t;
}

struct SavedSettings {
    LineSettings line;
    Timeouts timeouts;
};

const char* itemName(LineItem item) {
    switch (item) {
    case LineItem::BaudRate:
        return "скорость 115200";
    case LineItem::DataBits:
        return "8 бит данных";
    case LineItem::Parity:
        return "контроль четности (even)";
    case LineItem::StopBits:
        return "2 стоп-бита";
    }
    // Reached only for a value outside the four named items.
    return "";
}

std::string refusedText(const std::string& port, const std::vector<LineItem>& refused,
                        bool timeoutsRefused) {
    std::string items;
    const auto add = [&items](const char* item) {
        // Every item but the first gets a comma before it, so a refused baud rate plus refused
        // timeouts read "скорость 115200, тайм-ауты".
        items += items.empty() ? "" : ", ";
        items += item;
    };
    for (LineItem item : refused) {
        add(itemName(item));
    }
    if (timeoutsRefused) {
        add("тайм-ауты");
    }
    return "Порт " + port + " не принял: " + items + ". Проверка связи продолжается";
}

std::string answerText(bool sent, std::optional<std::uint8_t> answer) {
    if (!sent) {
        return "запрос связи не передан";
    }
    if (!answer) {
        return "не ответил на запрос связи";
    }
    char text[64];
    // A reply of 0x55, for example, reads "ответил 0x55 вместо 0xA0".
    std::snprintf(text, sizeof text, "ответил 0x%02X вместо 0xA0", static_cast<unsigned>(*answer));
    return text;
}

bool sendByte(SerialPort& port, std::uint8_t byte) {
    return port.write(std::span<const std::uint8_t>(&byte, 1));
}

// Opens the port and asks for the handshake. A line setting the port refuses is reported and
// the handshake goes on, so that the answer decides. When nothing answers 0xA0 the port is
// restored and closed.
std::optional<SavedSettings> probe(SerialPort& port, const std::string& name,
                                   TransferObserver& observer, std::vector<PortAttempt>& attempts) {
    if (const Result<void> opened = port.open(name); !opened.ok()) {
        const std::string& why = opened.problem().reason;
        // The port's reason is added only when it gave one.
        attempts.push_back({name, "не открывается" + (why.empty() ? "" : ": " + why)});
        return std::nullopt;
    }
    observer.statusText(texts::searching(name));
    // Saved before anything changes, so restoring returns the port as it was on opening.
    const SavedSettings saved{port.lineSettings(), port.timeouts()};
    const std::vector<LineItem> refused = port.setLineSettings(kDeviceLine);
    const bool timeoutsTaken = port.setTimeouts(deviceTimeouts(saved.timeouts));
    if (!refused.empty() || !timeoutsTaken) {
        observer.statusText(refusedText(name, refused, !timeoutsTaken));
    }
    port.sleep(kSettleTime);

    const bool sent = sendByte(port, kHandshake);
    // The read waits as long as the device timeouts just set allow; nothing is read when the
    // handshake was not sent.
    const std::optional<std::uint8_t> answer = sent ? port.readByte() : std::nullopt;
    if (answer == kAnswer) {
        return saved;
    }
    attempts.push_back({name, answerText(sent, answer)});
    // The failed port is put back and closed here, so the next name starts on a closed port.
    port.setLineSettings(saved.line);
    port.setTimeouts(saved.timeouts);
    port.close();
    return std::nullopt;
}

Problem ended(ProblemKind kind, std::string_view text) {
    return makeProblem(kind, {}, std::string(text));
}

// The port goes back as it was found, line settings included, on every way out.
void restoreAndClose(SerialPort& port, const SavedSettings& saved) {
    // Line settings go back first and timeouts after the pause, then the port closes.
    port.setLineSettings(saved.line);
    port.sleep(kClosePause);
    port.setTimeouts(saved.timeouts);
    port.close();
}

} // namespace

ReceiveResult receiveImage(SerialPort& port, std::span<const std::string> portNames,
                           TransferObserver& observer, std::stop_token stop,
                           const std::function<void(const ReceiveResult&)>& onReceived) {
    ReceiveResult result;
    std::optional<SavedSettings> saved;
    for (const std::string& name : portNames) {
        // Stop is checked before each probe; a probe already under way runs to its end.
        if (stop.stop_requested()) {
            break;
        }
        saved = probe(port, name, observer, result.attempts);
        if (saved) {
            result.port = name;
            break;
        }
    }
    // A stop that comes after a successful probe still puts that port back.
    if (stop.stop_requested()) {
        if (saved) {
            restoreAndClose(port, *saved);
        }
        result.outcome = ended(kStopped, texts::kCancelled);
        observer.statusText(std::string(texts::kCancelled));
        return result;
    }
    // Every name failed, and result.attempts holds one entry per name with its reason. An empty
    // name list also lands here, with no attempts.
    if (!saved) {
        result.outcome = ended(kNoDevice, texts::kDeviceNotFound);
        observer.statusText(std::string(texts::kDeviceNotFound));
        return result;
    }

    observer.statusColour(StatusColour::Red);
    observer.statusText(texts::deviceFound(result.port));
    observer.progressPosition(0);
    observer.progressVisible(true);

    // Zeroed, so positions that were never filled read 0.
    result.buffer.assign(kReceiveBufferSize, 0);
    // counter is result.readCount itself, so the count lands in the result directly.
    std::size_t& counter = result.readCount;
    bool cancelled = false;
    // When the request cannot be sent, counter stays 0 and no byte is read.
    if (sendByte(port, kRequest)) {
        ProgressFollower progress(observer, 0);
        for (;;) {
            if (stop.stop_requested()) {
                cancelled = true;
                break;
            }
            const std::optional<std::uint8_t> byte = port.readByte();
            if (byte) {
                result.buffer[counter] = *byte;
            }
            progress.at(counter);
            // counter moves on even after a timed-out read, so it ends one past the last byte
            // received: 270337 bytes and then a silence give 270338.
            ++counter;
            // Ends at the first timed-out read or when the buffer is full.
            if (!byte || counter >= kReceiveBufferSize) {
                break;
            }
            if (counter == kImageBytes) {
                // The device timeouts are rebuilt from the saved ones rather than read back from
                // the port.
                port.setTimeouts(endTimeouts(deviceTimeouts(saved->timeouts)));
            }
        }
    }

    // Bytes already received stay in the buffer, but the outcome is a stop.
    if (cancelled) {
        restoreAndClose(port, *saved);
        observer.statusColour(StatusColour::ButtonFace);
        observer.statusText(std::string(texts::kCancelled));
        observer.progressVisible(false);
        result.outcome = ended(kStopped, texts::kCancelled);
        return result;
    }
    if (counter <= kBrokenOffCount) {
        observer.statusText(std::string(texts::kReadError));
        observer.statusColour(StatusColour::ButtonFace);
        restoreAndClose(port, *saved);
        observer.progressVisible(false);
        result.outcome = ended(kBrokenOff, texts::kReadError);
        return result;
    }
    // Any longer stream is accepted here, full image or not; the total check decides.
    observer.statusColour(StatusColour::Yellow);
    observer.progressPosition(0);
    observer.statusText(texts::received(counter));
    // An empty outcome marks success.
    result.outcome = {};
    if (onReceived) {
        // Called while the port still holds the device settings, so the verdict comes before the
        // slower restore and close.
        onReceived(result);
    }
    restoreAndClose(port, *saved);
    return result;
}

} // namespace valta9::transfer
