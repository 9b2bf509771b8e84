#include "transfer/read_device.h"

#include "image/layout.h"

namespace valta9::transfer {

std::span<const std::uint8_t> DeviceReading::image() const {
    return std::span(reception.buffer).first(std::min(reception.buffer.size(), layout::kImageSize));
}

DeviceReading readDevice(SerialPort& port, std::span<const std::string> portNames,
                         TransferObserver& observer, const std::filesystem::path& tempFile,
                         std::stop_token stop) {
    DeviceReading reading;
    reading.reception = receiveImage(port, portNames, observer, std::move(stop));
    if (reading.received()) {
        reading.total = checkImageTotal(reading.image(), tempFile, observer);
    }
    return reading;
}

} // namespace valta9::transfer
