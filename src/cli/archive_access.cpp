#include "cli/archive_access.h"

#include <filesystem>
#include <sstream>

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

std::optional<std::vector<ArchivedReading>>
craneReadings(const ArchiveChoice& choice, const ServiceValues& service, std::ostream& err) {
    const auto location = chosenLocation(choice, err);
    if (!location) {
        return std::nullopt;
    }
    if (!choice.explicitlyGiven() && !std::filesystem::exists(location->file)) {
        return std::vector<ArchivedReading>{}; // no archive yet: nothing to learn from it
    }
    std::ostringstream why;
    auto archive = valueOr(archive::Archive::open(*location), why);
    if (!archive) {
        if (choice.explicitlyGiven()) {
            err << why.str();
            return std::nullopt;
        }
        // The default archive only helps with the rate; without it the assessment stands.
        err << why.str() << "valta9-cli: расход ресурса оценен без архива\n";
        return std::vector<ArchivedReading>{};
    }
    return valueOr((*archive)->archivedReadings(service.craneNumber, service.recorderNumber), err);
}

} // namespace valta9
