#pragma once

#include <QSerialPort>

#include "transfer/serial_port.h"

namespace valta9 {

// A system serial port through QSerialPort, used from one thread: the one that created it.
// QSerialPort applies its own line settings on opening and puts back what it found when it
// closes; the settings saved and restored here are the ones it holds while open.
class QtSerialPort : public transfer::SerialPort {
public:
    QtSerialPort();

    Result<void> open(const std::string& name) override;
    void close() override;
    [[nodiscard]] transfer::LineSettings lineSettings() const override;
    std::vector<transfer::LineItem>
    setLineSettings(const transfer::LineSettings& settings) override;
    [[nodiscard]] transfer::Timeouts timeouts() const override { return m_timeouts; }
    bool setTimeouts(const transfer::Timeouts& timeouts) override;
    bool write(std::span<const std::uint8_t> bytes) override;
    std::optional<std::uint8_t> readByte() override;
    void sleep(std::chrono::milliseconds duration) override;

private:
    QSerialPort m_port;
    transfer::Timeouts m_timeouts;
};

} // namespace valta9
