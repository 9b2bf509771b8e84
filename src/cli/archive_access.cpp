#include "cli/archive_access.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>

namespace valta9 {

namespace {

constexpr const char* kEnvironment = "VALTA9_ARCHIVE";

const char* environmentValue() {
    const char* value = std::getenv(kEnvironment);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

bool ArchiveChoice::givenOnCommandLine() const {
    return std::any_of(options.begin(), options.end(),
                       [](const CLI::Option* option) { return option->count() > 0; });
}

bool ArchiveChoice::explicitlyGiven() const {
    return givenOnCommandLine() || environmentValue() != nullptr;
}

void addArchiveOption(CLI::App& command, ArchiveChoice& choice) {
    choice.options.push_back(
        command
            .add_option("--archive", choice.given,
                        "Архив: файл SQLite или адрес postgresql://… (по умолчанию переменная "
                        "VALTA9_ARCHIVE, иначе файл в папке данных пользователя)")
            ->type_name("АДРЕС"));
}

std::optional<archive::ArchiveLocation> chosenLocation(const ArchiveChoice& choice,
                                                       std::ostream& err) {
    auto location = archive::chooseArchiveLocation(
        choice.givenOnCommandLine() ? std::optional<std::string>(choice.given) : std::nullopt,
        environmentValue());
    return valueOr(std::move(location), err);
}

std::unique_ptr<archive::Archive> openChosenArchive(const ArchiveChoice& choice,
                                                    std::ostream& err) {
    const auto location = chosenLocation(choice, err);
    if (!location) {
        return nullptr;
    }
    auto opened = valueOr(archive::Archive::open(*location), err);
    return opened ? std::move(*opened) : nullptr;
}

} // namespace valta9
