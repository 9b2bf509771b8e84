#include "serial/qt_serial_port.h"

#include <thread>

namespace valta9 {

namespace {

using transfer::LineItem;

// A total time-out of zero waits without limit, as the communications functions do.
int waitLimit(int milliseconds) {
    return milliseconds > 0 ? milliseconds : -1;
}

using transfer::Parity;
using transfer::StopBits;

QSerialPort::Parity toQt(Parity parity) {
    switch (parity) {
    case Parity::None:
        return QSerialPort::NoParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    }
    return QSerialPort::NoParity;
}

Parity fromQt(QSerialPort::Parity parity) {
    switch (parity) {
    case QSerialPort::EvenParity:
        return Parity::Even;
    case QSerialPort::OddParity:
        return Parity::Odd;
    case QSerialPort::SpaceParity:
        return Parity::Space;
    case QSerialPort::MarkParity:
        return Parity::Mark;
    default:
        return Parity::None;
    }
}

QSerialPort::StopBits toQt(StopBits bits) {
    switch (bits) {
    case StopBits::One:
        return QSerialPort::OneStop;
    case StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

StopBits fromQt(QSerialPort::StopBits bits) {
    switch (bits) {
    case QSerialPort::OneAndHalfStop:
        return StopBits::OneAndHalf;
    case QSerialPort::TwoStop:
        return StopBits::Two;
    default:
        return StopBits::One;
    }
}

// Why a port did not open, in the user's words rather than the system's English.
Problem openProblem(const std::string& name, QSerialPort::SerialPortError error,
                    const QString& systemText) {
    const auto problem = [&name](ProblemKind kind, std::string reason) {
        return makeProblem(kind, "порт " + name, std::move(reason));
    };
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return problem(ProblemKind::NotFound, "нет такого порта");
    case QSerialPort::PermissionError:
        return problem(ProblemKind::NoAccess,
                       "нет доступа (порт занят другой программой или нет прав на него)");
    case QSerialPort::OpenError:
        return problem(ProblemKind::Busy, "порт уже открыт");
    case QSerialPort::UnsupportedOperationError:
        return problem(ProblemKind::WrongKind, "это не последовательный порт");
    default:
        return problem(ProblemKind::Failed, systemText.toStdString());
    }
}

} // namespace

QtSerialPort::QtSerialPort() = default;

Result<void> QtSerialPort::open(const std::string& name) {
    if (m_port.isOpen()) {
        m_port.close();
    }
    m_port.setPortName(QString::fromStdString(name));
    Result<void> opened;
    if (!m_port.open(QIODevice::ReadWrite)) {
        opened = openProblem(name, m_port.error(), m_port.errorString());
    }
    m_port.clearError();
    return opened;
}

void QtSerialPort::close() {
    m_port.close();
    m_port.clearError();
}

transfer::LineSettings QtSerialPort::lineSettings() const {
    return {m_port.baudRate(), static_cast<int>(m_port.dataBits()), fromQt(m_port.parity()),
            fromQt(m_port.stopBits())};
}

std::vector<LineItem> QtSerialPort::setLineSettings(const transfer::LineSettings& settings) {
    // Each setting on its own: a pseudo-terminal refuses parity and takes the rest.
    std::vector<LineItem> refused;
    if (!m_port.setBaudRate(settings.baudRate)) {
        refused.push_back(LineItem::BaudRate);
    }
    if (!m_port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits))) {
        refused.push_back(LineItem::DataBits);
    }
    if (!m_port.setParity(toQt(settings.parity))) {
        refused.push_back(LineItem::Parity);
    }
    if (!m_port.setStopBits(toQt(settings.stopBits))) {
        refused.push_back(LineItem::StopBits);
    }
    m_port.clearError();
    return refused;
}

bool QtSerialPort::setTimeouts(const transfer::Timeouts& timeouts) {
    // QSerialPort waits per call rather than per port: the values bound readByte and write.
    m_timeouts = timeouts;
    return true;
}

bool QtSerialPort::write(std::span<const std::uint8_t> bytes) {
    const auto n = static_cast<qint64>(bytes.size());
    if (m_port.write(reinterpret_cast<const char*>(bytes.data()), n) != n) {
        m_port.clearError();
        return false;
    }
    const int limit = waitLimit(m_timeouts.writeTotalMultiplierMs * static_cast<int>(n) +
                                m_timeouts.writeTotalConstantMs);
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(limit)) {
            m_port.clearError();
            return false;
        }
    }
    return true;
}

std::optional<std::uint8_t> QtSerialPort::readByte() {
    // waitForReadyRead waits for data new to QSerialPort and ignores what it has buffered
    // already, so it is called only when the buffer is empty.
    if (m_port.bytesAvailable() == 0) {
        const int limit =
            waitLimit(m_timeouts.readTotalMultiplierMs + m_timeouts.readTotalConstantMs);
        if (!m_port.waitForReadyRead(limit)) {
            // A time-out is how the stream ends; a hang-up repeats its read error until the
            // port closes. Either way nothing came.
            m_port.clearError();
            return std::nullopt;
        }
    }
    char byte = 0;
    if (m_port.read(&byte, 1) != 1) {
        m_port.clearError();
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(byte);
}

void QtSerialPort::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

} // namespace valta9
