/*
 * Builds the user-facing texts of a reception from a port name, a read count or the list of ports
 * tried. Each call returns a new UTF-8 string for the status bar or a message box.
 */
#include "transfer/texts.h"

namespace valta9::transfer::texts {

std::string searching(std::string_view port) {
    return "Поиск устройства ДОРЕН-4: " + std::string(port);
}

std::string deviceFound(std::string_view port) {
    return "Обнаружено устройство ДОРЕН-4, подключенное к " + std::string(port);
}

std::string received(std::size_t readCount) {
    return "Считано " + std::to_string(readCount) + " байт. Расчет контрольной суммы!";
}

std::string readInterrupted(std::size_t readCount) {
    return "\n Считывание прервано на " + std::to_string(readCount) +
           " байте!\nПовторите считывание!";
}

// An empty list yields the heading alone; each attempt adds its own line of port, colon and
// outcome.
std::string deviceNotFound(std::span<const PortAttempt> attempts) {
    std::string text(kDeviceNotFound);
    for (const PortAttempt& attempt : attempts) {
        text += "\n" + attempt.port + ": " + attempt.outcome;
    }
    return text;
}

} // namespace valta9::transfer::texts
