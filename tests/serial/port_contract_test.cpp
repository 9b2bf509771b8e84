// What the protocol relies on of a port, held against the fake and the real QSerialPort port
// alike, so that the fake cannot drift from what a real port does.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "fake_port.h"
#include "serial/qt_serial_port.h"

namespace valta9::test {
namespace {

using transfer::LineItem;
using transfer::SerialPort;

// A port and the device end of its line.
class Line {
public:
    // One implementation wraps the fake port and one wraps a real QSerialPort on a
    // pseudo-terminal, so every test below runs against both.
    virtual ~Line() = default;
    virtual SerialPort& port() = 0;
    [[nodiscard]] virtual std::string name() const = 0;
    virtual void deviceSends(const std::vector<std::uint8_t>& bytes) = 0;
    // What the device got, waiting a bounded time for `n` bytes.
    virtual std::vector<std::uint8_t> deviceReceived(std::size_t n) = 0;
};

class FakeLine : public Line {
public:
    // Indexing the map creates the fake0 entry that open expects to find, and its answer is left
    // empty.
    FakeLine() { m_port.devices["fake0"].answer = std::nullopt; }
    SerialPort& port() override { return m_port; }
    [[nodiscard]] std::string name() const override { return "fake0"; }
    void deviceSends(const std::vector<std::uint8_t>& bytes) override { m_port.deviceSends(bytes); }
    // Ignores n and returns at once everything the fake device recorded, without waiting.
    std::vector<std::uint8_t> deviceReceived(std::size_t) override {
        return m_port.devices["fake0"].received;
    }

private:
    FakePort m_port;
};

// A pseudo-terminal whose other end this test plays itself.
class PtyLine : public Line {
public:
    // If any step fails, the constructor returns with an empty name, and the fixture's SetUp
    // assertion stops the test.
    PtyLine() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
            return;
        }
        m_name = ::ptsname(m_master);
        // Held open so that the line stays up between openings; raw, as a serial line is.
        m_slave = ::open(m_name.c_str(), O_RDWR | O_NOCTTY);
        termios raw{};
        ::tcgetattr(m_slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slave, TCSANOW, &raw);
    }
    // The port is closed before the pseudo-terminal descriptors, so it never holds a terminal
    // whose ends are gone.
    ~PtyLine() override {
        m_port.reset();
        ::close(m_slave);
        ::close(m_master);
    }
    SerialPort& port() override { return *m_port; }
    [[nodiscard]] std::string name() const override { return m_name; }
    // Bytes written to the master arrive as input on the terminal the port has opened.
    void deviceSends(const std::vector<std::uint8_t>& bytes) override {
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Waits up to 2 s for each chunk and reads up to 256 bytes at a time. It stops at n bytes, on
    // a quiet 2 s, or on end of file or an error.
    std::vector<std::uint8_t> deviceReceived(std::size_t n) override {
        std::vector<std::uint8_t> got;
        pollfd p{m_master, POLLIN, 0};
        while (got.size() < n && ::poll(&p, 1, 2000) > 0) {
            std::uint8_t buffer[256];
            const ssize_t r = ::read(m_master, buffer, sizeof buffer);
            if (r <= 0) {
                break;
            }
            got.insert(got.end(), buffer, buffer + r);
        }
        return got;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_name;
    std::unique_ptr<QtSerialPort> m_port = std::make_unique<QtSerialPort>();
};

struct LineFactory {
    const char* name;
    std::unique_ptr<Line> (*make)();
};

void PrintTo(const LineFactory& f, std::ostream* os) {
    *os << f.name;
}

// Every test builds a new line, so no open port or sent byte carries over between tests.
class PortContract : public ::testing::TestWithParam<LineFactory> {
protected:
    void SetUp() override {
        m_line = GetParam().make();
        ASSERT_FALSE(m_line->name().empty());
    }
    SerialPort& port() { return m_line->port(); }

    std::unique_ptr<Line> m_line;
};

constexpr transfer::Timeouts kDeviceTimeouts{0, 200, 200, 200, 200};

TEST_P(PortContract, OpensOnlyAPortThatExists) {
    EXPECT_FALSE(port().open("/dev/valta9-no-such-port"));
    ASSERT_TRUE(port().open(m_line->name()));
    port().close();
    ASSERT_TRUE(port().open(m_line->name())); // closing let it go
    port().close();
}

// Only the items setLineSettings does not return as refused are checked. Restoring the saved
// settings, however, must be taken in full and must read back equal.
TEST_P(PortContract, TakesOrNamesEachLineSettingAndRestoresTheSaved) {
    ASSERT_TRUE(port().open(m_line->name()));
    const transfer::LineSettings saved = port().lineSettings();
    const transfer::LineSettings wanted{115200, 8, transfer::Parity::Even, transfer::StopBits::Two};
    const std::vector<LineItem> refused = port().setLineSettings(wanted);
    const transfer::LineSettings now = port().lineSettings();
    const auto taken = [&refused](LineItem item) {
        return std::find(refused.begin(), refused.end(), item) == refused.end();
    };
    if (taken(LineItem::BaudRate)) {
        EXPECT_EQ(now.baudRate, 115200);
    }
    if (taken(LineItem::Parity)) {
        EXPECT_EQ(now.parity, transfer::Parity::Even);
    }
    if (taken(LineItem::StopBits)) {
        EXPECT_EQ(now.stopBits, transfer::StopBits::Two);
    }
    EXPECT_TRUE(port().setTimeouts(kDeviceTimeouts));
    EXPECT_EQ(port().timeouts(), kDeviceTimeouts);
    EXPECT_TRUE(port().setLineSettings(saved).empty());
    EXPECT_EQ(port().lineSettings(), saved);
    port().close();
}

// Reads until readByte comes back empty. The bound check stops a port that repeats bytes from
// looping forever.
TEST_P(PortContract, EveryByteArrivesOnceInOrderThenSilenceEndsTheRead) {
    ASSERT_TRUE(port().open(m_line->name()));
    ASSERT_TRUE(port().setTimeouts(kDeviceTimeouts));
    // Sent at once, so that the port holds most of them buffered when they are read.
    std::vector<std::uint8_t> sent(3000);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // The i / 256 term shifts each 256-byte block, so byte 256 is 1 rather than 0, and a
        // repeated or skipped block shows up in the comparison.
        sent[i] = static_cast<std::uint8_t>(i * 31 + i / 256);
    }
    m_line->deviceSends(sent);
    std::vector<std::uint8_t> got;
    while (const auto byte = port().readByte()) {
        got.push_back(*byte);
        ASSERT_LE(got.size(), sent.size());
    }
    EXPECT_EQ(got, sent);

    // With nothing left to read, readByte must give up within one second.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port().readByte().has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    port().close();
}

// Two one-byte writes must reach the device as both bytes, in order.
TEST_P(PortContract, WrittenBytesReachTheDevice) {
    ASSERT_TRUE(port().open(m_line->name()));
    ASSERT_TRUE(port().setTimeouts(kDeviceTimeouts));
    const std::vector<std::uint8_t> bytes{0x08, 0x02};
    EXPECT_TRUE(port().write(std::span<const std::uint8_t>(&bytes[0], 1)));
    EXPECT_TRUE(port().write(std::span<const std::uint8_t>(&bytes[1], 1)));
    EXPECT_EQ(m_line->deviceReceived(2), bytes);
    port().close();
}

std::unique_ptr<Line> fakeLine() {
    return std::make_unique<FakeLine>();
}
std::unique_ptr<Line> ptyLine() {
    return std::make_unique<PtyLine>();
}

INSTANTIATE_TEST_SUITE_P(Ports, PortContract,
                         ::testing::Values(LineFactory{"FakePort", &fakeLine},
                                           LineFactory{"QtSerialPortOnAPty", &ptyLine}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace valta9::test
