#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>

#include "transfer/image_check.h"
#include "transfer/receive.h"

namespace valta9::transfer {

// Everything of a transfer that needs no answer from the user: the search, the reception and
// the check of the total through the temporary file.
struct DeviceReading {
    ReceiveResult reception;
    TotalCheck total; // set when the image was received

    [[nodiscard]] bool received() const { return reception.received(); }
    // The image as the dump file holds it: the first 270337 bytes of the receive buffer.
    [[nodiscard]] std::span<const std::uint8_t> image() const;
};

// `ready` is given the reading as soon as its verdict is known: a whole image with its total
// checked, while the port is still being put back and closed, or the reading's failure.
[[nodiscard]] DeviceReading readDevice(SerialPort& port, std::span<const std::string> portNames,
                                       TransferObserver& observer,
                                       const std::filesystem::path& tempFile,
                                       std::stop_token stop = {},
                                       const std::function<void(const DeviceReading&)>& ready = {});

} // namespace valta9::transfer
