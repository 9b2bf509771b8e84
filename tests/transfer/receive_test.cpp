/*
 * Drives the reception over the in-memory FakePort and checks its whole conversation: the order of
 * opening, line settings, time-outs, pauses, writes and closing, the texts and progress shown, how
 * the read counter decides between success and failure, which ports the scan tries, how refused
 * settings and cancellation are reported, and how port names are listed and sorted. Each test sets
 * up devices by port name, runs receiveImage once, then checks the log, the observer's record and
 * the result, with expectClosedAsFound as the shared check that opened ports were put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>

#include "fake_port.h"
#include "transfer/port_names.h"
#include "transfer/receive.h"

namespace valta9::test {
namespace {

using transfer::ReceiveResult;

// Restated from the protocol rather than taken from it.
constexpr std::size_t kImage = 270337;
// The receive buffer holds 63 bytes more than the image; a longer stream is cut at this size.
constexpr std::size_t kBuffer = 270400;

// A stream that does not repeat within the image, so that a lost or doubled byte shows.
std::vector<std::uint8_t> pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Byte i and byte i + 256 always differ by 1 or 2, because i / 251 grows by one or two
        // across 256 indices while i * 7 alone would repeat.
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

// Every port the transfer opened was closed exactly once, with the settings it was found with.
void expectClosedAsFound(const FakePort& port) {
    std::size_t opened = 0;
    for (const auto& [name, device] : port.devices) {
        // A name is opened once per attempt; names never tried, or whose device does not open,
        // have no closing to check.
        const auto tries = std::count(port.log.begin(), port.log.end(), "open " + name);
        if (tries == 0 || !device.opens) {
            continue;
        }
        opened += static_cast<std::size_t>(tries);
        // map::count is 0 or 1, so this only requires that the port has closing records at all.
        ASSERT_EQ(port.closings.count(name), 1u) << name;
        for (const FakePort::Closing& c : port.closings.at(name)) {
            EXPECT_EQ(c.line, FakePort::kFoundLine) << name;
            EXPECT_EQ(c.timeouts, FakePort::kFoundTimeouts) << name;
        }
        // Each open attempt of this port must be matched by exactly one close.
        EXPECT_EQ(port.closings.at(name).size(), static_cast<std::size_t>(tries)) << name;
    }
    std::size_t closed = 0;
    for (const auto& [name, list] : port.closings) {
        closed += list.size();
    }
    // The fake records a close even with no port open, so any stray close makes the closed total
    // exceed the opened one.
    EXPECT_EQ(closed, opened);
}

TEST(Reception, HappyPathTalksToThePortInOrder) {
    FakePort port;
    port.devices["COM3"].stream = pattern(kImage);
    RecordingObserver observer;
    const std::vector<std::string> names{"COM3"};

    // What follows the reception may start before the pause the port gets before it closes.
    std::size_t loggedWhenReceived = 0;
    // The fifth argument is called once the image is in; the empty braces pass no stop token.
    const ReceiveResult r =
        transfer::receiveImage(port, names, observer, {}, [&](const ReceiveResult& received) {
            EXPECT_EQ(outcomeOf(received), Outcome::Received);
            loggedWhenReceived = port.log.size();
        });

    ASSERT_EQ(outcomeOf(r), Outcome::Received);
    EXPECT_EQ(loggedWhenReceived, 7u); // up to the short silence, before the port is put back
    EXPECT_EQ(r.port, "COM3");
    EXPECT_EQ(port.log, (std::vector<std::string>{
                            "open COM3", "line 115200 8 even 2", "timeouts 7/200/200/200/200",
                            "sleep 300", "write 08", "write 02",
                            // The whole image is in: a short silence ends the stream.
                            "timeouts 7/0/50/200/200", "line 9600 7 odd 1", "sleep 250",
                            "timeouts 7/1/2/3/4", "close COM3"}));
    // 270338 is the read counter, which for a whole image is one more than the 270337 bytes
    // because of the final read that found nothing.
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"text Поиск устройства ДОРЕН-4: COM3", "colour red",
                                        "text Обнаружено устройство ДОРЕН-4, подключенное к COM3",
                                        "progress shown", "colour yellow",
                                        "text Считано 270338 байт. Расчет контрольной суммы!"}));
    // Position = counter / 2700 reported once per change, then back to 0 for the check.
    ASSERT_EQ(observer.positions.size(), 102u);
    EXPECT_EQ(observer.positions.front(), 0);
    EXPECT_EQ(observer.positions[100], 100);
    EXPECT_EQ(observer.positions.back(), 0);
    expectClosedAsFound(port);
}

struct CounterCase {
    const char* name;
    std::size_t sent;
    bool requestFails;
    Outcome outcome;
    std::size_t readCount;
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(ReadCounter, CountsEveryReadRequestAndJudgesByIt) {
    const CounterCase& c = GetParam();
    FakePort port;
    FakeDevice& device = port.devices["COM1"];
    device.stream = pattern(c.sent);
    device.requestFails = c.requestFails;
    RecordingObserver observer;
    const std::vector<std::string> names{"COM1"};

    const ReceiveResult r = transfer::receiveImage(port, names, observer);

    EXPECT_EQ(outcomeOf(r), c.outcome);
    EXPECT_EQ(r.readCount, c.readCount);
    // One read for the handshake; each read of the reception advanced the counter.
    EXPECT_EQ(port.reads, 1 + c.readCount);
    ASSERT_EQ(r.buffer.size(), kBuffer);
    // A failed request leaves the buffer untouched; otherwise the stream is kept up to the
    // buffer's size and the rest stays zero.
    const std::size_t kept = c.requestFails ? 0 : std::min(c.sent, kBuffer);
    const auto stream = pattern(kept);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), r.buffer.begin()));
    EXPECT_TRUE(std::all_of(r.buffer.begin() + static_cast<std::ptrdiff_t>(kept), r.buffer.end(),
                            [](std::uint8_t b) { return b == 0; }));
    if (c.outcome == Outcome::Failed) {
        // end()[-3] is the third event from the end: a failure closes with the error text, the
        // neutral colour and the hidden bar.
        EXPECT_EQ(observer.events.end()[-3], "text Ошибка считывания!");
        EXPECT_EQ(observer.events.end()[-2], "colour button face");
        EXPECT_EQ(observer.events.back(), "progress hidden");
        // The line settings go back before the pause, the time-outs after it.
        EXPECT_EQ(std::vector<std::string>(port.log.end() - 4, port.log.end()),
                  (std::vector<std::string>{"line 9600 7 odd 1", "sleep 250", "timeouts 7/1/2/3/4",
                                            "close COM1"}));
    }
    expectClosedAsFound(port);
}

// The counter passes from kImage reads up: one byte short still reaches it through the final empty
// read, two short do not. A full buffer stops at kBuffer with no empty read after it, and bytes
// beyond it stay unread; with the request unsent only the handshake read happens.
INSTANTIATE_TEST_SUITE_P(
    Streams, ReadCounter,
    ::testing::Values(
        CounterCase{"WholeImage", kImage, false, Outcome::Received, kImage + 1},
        CounterCase{"OneByteShortStillPasses", kImage - 1, false, Outcome::Received, kImage},
        CounterCase{"TwoBytesShortFails", kImage - 2, false, Outcome::Failed, kImage - 1},
        CounterCase{"NoAnswerToTheRequest", 0, false, Outcome::Failed, 1},
        CounterCase{"RequestNotSent", kImage, true, Outcome::Failed, 0},
        CounterCase{"BufferFullEndsWithoutAnotherRead", kBuffer, false, Outcome::Received, kBuffer},
        CounterCase{"MoreThanTheBufferIsCutOff", kBuffer + 100, false, Outcome::Received, kBuffer}),
    [](const auto& row) { return std::string(row.param.name); });

struct ScanCase {
    const char* name;
    // Port -> what is there: "device", "garbage", "silent", "absent", "parity" (a device on a
    // port that refuses even parity), "closed" (a port that does not open).
    std::map<std::string, std::string> line;
    const char* found; // empty: no device
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class PortScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PortScan, TriesThePortsInOrderUpToTheFirstAnswer) {
    const ScanCase& c = GetParam();
    FakePort port;
    for (const auto& [name, what] : c.line) {
        FakeDevice& d = port.devices[name];
        // Every device is given a whole image, so the port that is found also receives
        // successfully.
        d.stream = pattern(kImage);
        d.opens = what != "closed";
        // 0x5A stands for any answer other than 0xA0, so that port counts as answering wrongly.
        d.answer = what == "garbage"  ? std::optional<std::uint8_t>(0x5A)
                   : what == "silent" ? std::nullopt
                                      : std::optional<std::uint8_t>(0xA0);
        d.refusesParity = what == "parity";
    }
    RecordingObserver observer;
    // The scan order under test is whatever this list gives; the expected opens are built from it
    // rather than written out.
    const std::vector<std::string> names = transfer::windowsPortNames();

    const ReceiveResult r = transfer::receiveImage(port, names, observer);

    std::vector<std::string> expectedOpens;
    // Every name up to and including the found one must be opened; when no device is expected, no
    // name stops the loop and all are expected.
    for (const std::string& name : names) {
        expectedOpens.push_back("open " + name);
        if (name == c.found) {
            break;
        }
    }
    std::vector<std::string> opens;
    std::copy_if(port.log.begin(), port.log.end(), std::back_inserter(opens),
                 [](const std::string& s) { return s.starts_with("open "); });
    EXPECT_EQ(opens, expectedOpens);
    if (*c.found == '\0') {
        EXPECT_EQ(outcomeOf(r), Outcome::NoDevice);
        EXPECT_EQ(observer.events.back(), "text Устройство не обнаружено!");
        EXPECT_TRUE(r.buffer.empty());
    } else {
        EXPECT_EQ(outcomeOf(r), Outcome::Received);
        EXPECT_EQ(r.port, c.found);
    }
    // A port that answered wrongly was asked only the handshake.
    for (const auto& [name, device] : port.devices) {
        // Ports that received nothing, closed or absent ones included, are left out of this check.
        if (name != c.found && device.opens && device.received.size() > 0) {
            EXPECT_EQ(device.received, std::vector<std::uint8_t>{0x08}) << name;
        }
    }
    expectClosedAsFound(port);
}

// A wrong answer, silence and a port that will not open each move the scan on to the next name;
// the parity case shows that a refused setting alone does not rule a port out.
INSTANTIATE_TEST_SUITE_P(
    Lines, PortScan,
    ::testing::Values(
        ScanCase{"DeviceOnCom0IsFoundFirst",
                 {{R"(\\.\COM0)", "device"}, {R"(\\.\COM1)", "device"}},
                 R"(\\.\COM0)"},
        ScanCase{"DeviceOnCom14IsFoundByTheLastProbe",
                 {{R"(\\.\COM1)", "garbage"},
                  {R"(\\.\COM2)", "silent"},
                  {R"(\\.\COM3)", "closed"},
                  {R"(\\.\COM14)", "device"}},
                 R"(\\.\COM14)"},
        ScanCase{"NothingAnswers", {{R"(\\.\COM4)", "garbage"}, {R"(\\.\COM9)", "silent"}}, ""},
        ScanCase{
            "RefusedParityLeavesTheAnswerToDecide", {{R"(\\.\COM5)", "parity"}}, R"(\\.\COM5)"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Reception, RefusedSettingsAreNamedInTheStageText) {
    FakePort port;
    FakeDevice& device = port.devices["/dev/pts/7"];
    device.refusesParity = true;
    device.refusesTimeouts = true;
    RecordingObserver observer;
    const std::vector<std::string> names{"/dev/pts/7"};

    const ReceiveResult r = transfer::receiveImage(port, names, observer);

    EXPECT_EQ(outcomeOf(r), Outcome::Failed); // the device answered, then sent nothing
    // The second event names each refused item with the value asked for; the scan still goes on,
    // as the write 02 checked below shows.
    EXPECT_EQ(observer.events[1], "text Порт /dev/pts/7 не принял: контроль четности (even), "
                                  "тайм-ауты. Проверка связи продолжается");
    EXPECT_NE(std::find(port.log.begin(), port.log.end(), "write 02"), port.log.end());
}

TEST(Reception, CancelStopsAtTheNextByteAndPutsThePortBack) {
    // At 0 the stop comes before anything starts; at 1 it comes during the first read, on COM2,
    // since the fake has no device COM1 and it cannot open; at 1000 it comes in the middle of the
    // stream.
    for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{1000}}) {
        SCOPED_TRACE(at);
        FakePort port;
        port.devices["COM2"].stream = pattern(kImage);
        std::stop_source stop;
        if (at == 0) {
            stop.request_stop();
        }
        port.onRead = [&](std::size_t reads) {
            if (reads == at) {
                stop.request_stop();
            }
        };
        RecordingObserver observer;
        const std::vector<std::string> names{"COM1", "COM2"};

        const ReceiveResult r = transfer::receiveImage(port, names, observer, stop.get_token());

        EXPECT_EQ(outcomeOf(r), Outcome::Cancelled);
        // The cancel text is last, or last but one when hiding the bar follows it.
        EXPECT_EQ(observer.events.back() == "progress hidden" ? observer.events.end()[-2]
                                                              : observer.events.back(),
                  "text Считывание отменено пользователем!");
        if (at == 0) {
            // A stop already requested means no port is even opened.
            EXPECT_TRUE(port.log.empty());
        } else {
            EXPECT_EQ(port.log.back(), "close COM2");
            // At most one read may follow the one that asked to stop.
            EXPECT_LE(port.reads, at + 1);
        }
        expectClosedAsFound(port);
    }
}

TEST(PortNames, WindowsTriesCom0ToCom14ThenWhatTheSystemListsBeyond) {
    const auto names = transfer::windowsPortNames({"COM21", "\\\\.\\COM3", "COM15", "COM9"});
    // Seventeen names: COM0 to COM14 fixed, then COM15 and COM21 from the system list in numeric
    // order; COM3 and COM9 are already among the fixed ones, in either spelling, and are not added
    // again.
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names.front(), "\\\\.\\COM0");
    EXPECT_EQ(names[3], "\\\\.\\COM3");
    EXPECT_EQ(names[14], "\\\\.\\COM14");
    EXPECT_EQ(names[15], "\\\\.\\COM15");
    EXPECT_EQ(names[16], "\\\\.\\COM21");
}

TEST(PortNames, NumbersSortByValue) {
    std::vector<std::string> names{"/dev/ttyUSB0", "/dev/ttyS10",   "/dev/ttyS2",  "/dev/ttyACM1",
                                   "/dev/ttyS1",   "/dev/ttyUSB10", "/dev/ttyUSB9"};
    // Names sort by the text before the number, then by the number's value, so ttyS2 comes before
    // ttyS10.
    transfer::sortPortNames(names);
    EXPECT_EQ(names,
              (std::vector<std::string>{"/dev/ttyACM1", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10",
                                        "/dev/ttyUSB0", "/dev/ttyUSB9", "/dev/ttyUSB10"}));
}

} // namespace
} // namespace valta9::test
