/*
 * Collects the location of every port QSerialPortInfo lists, then under Windows hands them to
 * windowsPortNames to follow the fixed COM list, and elsewhere sorts them by name with numbers
 * taken by value.
 */
#include "serial/system_ports.h"

#include <QSerialPortInfo>

#include "transfer/port_names.h"

namespace valta9 {

std::vector<std::string> systemPortNames() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names.push_back(info.systemLocation().toStdString());
    }
#ifdef Q_OS_WIN
    return transfer::windowsPortNames(std::move(names));
#else
    transfer::sortPortNames(names);
    return names;
#endif
}

} // namespace valta9
