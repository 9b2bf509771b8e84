/*
 * Runs one reading. receiveImage searches and receives, and its callback stores the reception,
 * checks the total through the temporary file and passes the reading to ready, all before the port
 * is restored.
 */
#include "transfer/read_device.h"

#include "image/layout.h"

namespace valta9::transfer {

std::span<const std::uint8_t> DeviceReading::image() const {
    // A shorter buffer is taken whole.
    return std::span(reception.buffer).first(std::min(reception.buffer.size(), layout::kImageSize));
}

DeviceReading readDevice(SerialPort& port, std::span<const std::string> portNames,
                         TransferObserver& observer, const std::filesystem::path& tempFile,
                         std::stop_token stop,
                         const std::function<void(const DeviceReading&)>& ready) {
    DeviceReading reading;
    bool told = false;
    reading.reception = receiveImage(
        port, portNames, observer, std::move(stop), [&](const ReceiveResult& received) {
            // The result is copied here so that image() sees it. The value receiveImage returns
            // later is the same result, assigned again.
            reading.reception = received;
            reading.total = checkImageTotal(reading.image(), tempFile, observer);
            if (ready) {
                ready(reading);
            }
            told = true;
        });
    // told stays false when onReceived never ran, on a stop, no device or a broken-off stream, and
    // ready then gets the reading with its total left at the defaults.
    if (!told && ready) {
        ready(reading);
    }
    return reading;
}

} // namespace valta9::transfer
