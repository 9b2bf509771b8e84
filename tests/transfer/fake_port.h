#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "transfer/receive.h"
#include "transfer/serial_port.h"
#include "transfer/transfer_observer.h"

namespace valta9::test {

// A reception's outcome as one value, for tables of cases.
enum class Outcome { NoDevice, Failed, Cancelled, Received };

inline Outcome outcomeOf(const transfer::ReceiveResult& r) {
    if (r.received()) {
        return Outcome::Received;
    }
    switch (r.failure()) {
    case transfer::kNoDevice:
        return Outcome::NoDevice;
    case transfer::kStopped:
        return Outcome::Cancelled;
    default:
        return Outcome::Failed;
    }
}

// What stands behind one port name of the fake line.
struct FakeDevice {
    bool opens = true;
    // The answer to the handshake 0x08; nothing when the device keeps silent.
    std::optional<std::uint8_t> answer = 0xA0;
    // What the request 0x02 brings.
    std::vector<std::uint8_t> stream;
    bool refusesParity = false;
    bool refusesTimeouts = false;
    bool requestFails = false;          // the request byte cannot be sent
    std::vector<std::uint8_t> received; // every byte the host wrote
};

// A serial line in memory. Every operation except the one-byte reads goes into `log`, so that
// a test holds the order of opening, settings, pauses, writes and closing against the protocol;
// reads are only counted. Time does not pass: sleeps are logged.
class FakePort : public transfer::SerialPort {
public:
    static constexpr transfer::LineSettings kFoundLine{9600, 7, transfer::Parity::Odd,
                                                       transfer::StopBits::One};
    static constexpr transfer::Timeouts kFoundTimeouts{7, 1, 2, 3, 4};

    struct Closing {
        transfer::LineSettings line;
        transfer::Timeouts timeouts;
    };

    Result<void> open(const std::string& name) override {
        log.push_back("open " + name);
        const auto it = devices.find(name);
        if (!m_open.empty() || it == devices.end() || !it->second.opens) {
            return makeProblem(ProblemKind::NotFound, "порт " + name, {});
        }
        m_open = name;
        m_line = kFoundLine;
        m_timeouts = kFoundTimeouts;
        m_pending.clear();
        return {};
    }
    void close() override {
        log.push_back("close " + m_open);
        closings[m_open].push_back({m_line, m_timeouts});
        m_open.clear();
    }
    [[nodiscard]] transfer::LineSettings lineSettings() const override { return m_line; }
    std::vector<transfer::LineItem> setLineSettings(const transfer::LineSettings& s) override {
        log.push_back("line " + describe(s));
        std::vector<transfer::LineItem> refused;
        const auto parity = m_line.parity;
        m_line = s;
        if (device().refusesParity && s.parity != parity) {
            m_line.parity = parity;
            refused.push_back(transfer::LineItem::Parity);
        }
        return refused;
    }
    [[nodiscard]] transfer::Timeouts timeouts() const override { return m_timeouts; }
    bool setTimeouts(const transfer::Timeouts& t) override {
        log.push_back("timeouts " + describe(t));
        if (device().refusesTimeouts && t != kFoundTimeouts) {
            return false;
        }
        m_timeouts = t;
        return true;
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        log.push_back("write " + hex(bytes));
        FakeDevice& d = device();
        if (bytes.size() == 1 && bytes[0] == 0x02 && d.requestFails) {
            return false;
        }
        d.received.insert(d.received.end(), bytes.begin(), bytes.end());
        for (std::uint8_t b : bytes) {
            if (b == 0x08 && d.answer) {
                m_pending.push_back(*d.answer);
            } else if (b == 0x02) {
                m_pending.insert(m_pending.end(), d.stream.begin(), d.stream.end());
            }
        }
        return true;
    }
    std::optional<std::uint8_t> readByte() override {
        ++reads;
        if (onRead) {
            onRead(reads);
        }
        if (m_pending.empty()) {
            return std::nullopt;
        }
        const std::uint8_t b = m_pending.front();
        m_pending.pop_front();
        return b;
    }
    void sleep(std::chrono::milliseconds duration) override {
        log.push_back("sleep " + std::to_string(duration.count()));
    }

    // The device end of the open port: bytes it sends towards the host.
    void deviceSends(std::span<const std::uint8_t> bytes) {
        m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    }

    static std::string describe(const transfer::LineSettings& s) {
        static const char* parities[] = {"none", "even", "odd", "space", "mark"};
        static const char* stops[] = {"1", "1.5", "2"};
        return std::to_string(s.baudRate) + " " + std::to_string(s.dataBits) + " " +
               parities[static_cast<int>(s.parity)] + " " + stops[static_cast<int>(s.stopBits)];
    }
    static std::string describe(const transfer::Timeouts& t) {
        return std::to_string(t.readIntervalMs) + "/" + std::to_string(t.readTotalMultiplierMs) +
               "/" + std::to_string(t.readTotalConstantMs) + "/" +
               std::to_string(t.writeTotalMultiplierMs) + "/" +
               std::to_string(t.writeTotalConstantMs);
    }
    static std::string hex(std::span<const std::uint8_t> bytes) {
        std::string out;
        for (std::uint8_t b : bytes) {
            static const char digits[] = "0123456789ABCDEF";
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        return out;
    }

    std::map<std::string, FakeDevice> devices;
    std::vector<std::string> log;
    std::map<std::string, std::vector<Closing>> closings;
    std::size_t reads = 0;
    std::function<void(std::size_t)> onRead; // called at every read with the count so far

private:
    FakeDevice& device() { return devices.at(m_open); }

    std::string m_open;
    transfer::LineSettings m_line;
    transfer::Timeouts m_timeouts;
    std::deque<std::uint8_t> m_pending;
};

// Keeps what the transfer showed: texts and colours in order, progress as its positions.
class RecordingObserver : public transfer::TransferObserver {
public:
    void statusText(const std::string& text) override { events.push_back("text " + text); }
    void statusColour(transfer::StatusColour colour) override {
        static const char* names[] = {"button face", "red", "yellow", "green"};
        events.push_back(std::string("colour ") + names[static_cast<int>(colour)]);
    }
    void progressVisible(bool visible) override {
        events.push_back(visible ? "progress shown" : "progress hidden");
    }
    void progressPosition(int position) override { positions.push_back(position); }

    std::vector<std::string> events;
    std::vector<int> positions;
};

} // namespace valta9::test
