#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "transfer/receive.h"

// What the transfer tells the user, in the status bar and in message boxes.
namespace valta9::transfer::texts {

inline constexpr std::string_view kDeviceNotFound = "Устройство не обнаружено!";
inline constexpr std::string_view kReadError = "Ошибка считывания!";
inline constexpr std::string_view kTotalMismatch = "Несоответствие контрольной суммы!";
inline constexpr std::string_view kReadSucceeded = "Считывание успешно завершено!";
inline constexpr std::string_view kCancelled = "Считывание отменено пользователем!";
inline constexpr std::string_view kNotSaved = "Считанные данные не сохранены!";

[[nodiscard]] std::string searching(std::string_view port);
[[nodiscard]] std::string deviceFound(std::string_view port);
[[nodiscard]] std::string received(std::size_t readCount);
// The information dialog of a broken-off reception: it starts with an empty line.
[[nodiscard]] std::string readInterrupted(std::size_t readCount);
// "Устройство не обнаружено!" and, a line each, the ports tried and why the device was not there.
[[nodiscard]] std::string deviceNotFound(std::span<const PortAttempt> attempts);

} // namespace valta9::transfer::texts
