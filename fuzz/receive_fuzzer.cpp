// The receive path end to end against a fake line: the device's answer and stream come from the
// input, then the total check through a temporary file, the dump written through the atomic
// writer with operator texts taken from the input, and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stop_token>
#include <string>
#include <unistd.h>

#include "fake_port.h"
#include "image/layout.h"
#include "image/operator_info.h"
#include "presentation/operator_texts.h"
#include "text/utf8.h"
#include "transfer/dump_writer.h"
#include "transfer/read_device.h"

namespace {

using namespace valta9;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A folder of this process's own, in memory where the system has one, so that the writer's
// flushes cost nothing.
const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        auto made = base / ("valta9-receive-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whatever text is given, what the slot keeps is at most 50 bytes that read back as the text
// the note quotes, and the note is valid UTF-8.
void checkOperatorText(std::string_view text) {
    const StoredOperatorText stored = storedOperatorText(text);
    require(stored.bytes.size() <= layout::kTailSlotSize);
    require(codePointCount(stored.text).has_value());
    require(storedOperatorText(stored.text).bytes == stored.bytes);
    if (const auto note = operatorTextNote(text)) {
        require(codePointCount(*note).has_value());
        require(stored.cut || stored.replaced > 0);
    } else {
        require(!stored.cut && stored.replaced == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::size_t length =
        (data[2] | (data[3] << 8) | (static_cast<std::size_t>(data[4]) << 16)) %
        (transfer::kReceiveBufferSize + 200);
    const std::span<const std::uint8_t> rest(data + 5, size - 5);

    test::FakePort port;
    test::FakeDevice& device = port.devices["COM1"];
    device.requestFails = (flags & 1) != 0;
    device.answer = (flags & 2) != 0 ? std::nullopt : std::optional<std::uint8_t>(data[1]);
    device.refusesParity = (flags & 4) != 0;
    device.refusesTimeouts = (flags & 8) != 0;
    device.stream.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        device.stream[i] = rest.empty() ? static_cast<std::uint8_t>(i) : rest[i % rest.size()];
    }
    port.devices["COM0"].opens = false;
    std::stop_source stop;
    if ((flags & 16) != 0) {
        const std::size_t at = rest.empty() ? 1 : rest[0] * 1000u;
        port.onRead = [&stop, at](std::size_t reads) {
            if (reads >= at) {
                stop.request_stop();
            }
        };
    }
    // Each input from a clean folder: a file an earlier input left behind, an image that starts
    // as an SQLite database does, is rightly refused as a target by the writer.
    for (const char* left : {"temp.bin", "out.drn"}) {
        std::error_code ignored;
        std::filesystem::remove(scratch() / left, ignored);
    }
    const std::vector<std::string> names{"COM0", "COM1"};
    test::RecordingObserver observer;
    bool told = false;
    const transfer::DeviceReading reading =
        transfer::readDevice(port, names, observer, scratch() / "temp.bin", stop.get_token(),
                             [&told](const transfer::DeviceReading&) { told = true; });

    require(told);
    // Every port opened was closed again.
    std::size_t opened = 0;
    std::size_t closed = 0;
    for (const std::string& line : port.log) {
        opened += line.rfind("open COM1", 0) == 0 ? 1 : 0;
        closed += line.rfind("close COM1", 0) == 0 ? 1 : 0;
    }
    require(opened == closed);

    // Operator texts from the input's tail, as any bytes a user could type or paste.
    const std::string text(reinterpret_cast<const char*>(rest.data()),
                           std::min<std::size_t>(rest.size(), 120));
    checkOperatorText(text);
    checkOperatorText(validUtf8(text));

    if (!reading.received()) {
        require(reading.reception.readCount <= transfer::kBrokenOffCount ||
                reading.reception.failure() == transfer::kStopped);
        return 0;
    }
    require(reading.image().size() == layout::kImageSize);
    require(!reading.total.tempFileProblem.has_value());
    const std::string image(reading.image().begin(), reading.image().end());
    require(fileBytes(scratch() / "temp.bin") == image);

    const auto tail = EncodeOperatorTail(OperatorInfo{text, validUtf8(text), "", "01.02.03 04-05"});
    const std::filesystem::path dump = scratch() / "out.drn";
    require(transfer::writeDump(dump, reading.image(), tail).ok());
    require(fileBytes(dump) == image + std::string(tail.begin(), tail.end()));
    return 0;
}
