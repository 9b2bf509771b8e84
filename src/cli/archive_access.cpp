#include "cli/archive_access.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>

namespace valta9 {

bool ArchiveChoice::givenOnCommandLine() const {
    return std::any_of(options.begin(), options.end(),
                       [](const CLI::Option* option) { return option->count() > 0; });
}

bool ArchiveChoice::explicitlyGiven() const {
    return givenOnCommandLine() || environment.has_value();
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
    return valueOr(
        archive::chooseArchiveLocation(
            choice.givenOnCommandLine() ? std::optional<std::string>(choice.given) : std::nullopt,
            choice.environment ? choice.environment->c_str() : nullptr),
        err);
}

std::unique_ptr<archive::Archive> openChosenArchive(const ArchiveChoice& choice,
                                                    archive::Access access, std::ostream& err) {
    const auto location = chosenLocation(choice, err);
    if (!location) {
        return nullptr;
    }
    auto opened = valueOr(archive::Archive::open(*location, access), err);
    return opened ? std::move(*opened) : nullptr;
}

std::optional<std::vector<CranePoint>>
craneReadings(const ArchiveChoice& choice, const ServiceValues& service, std::ostream& err) {
    const auto location = chosenLocation(choice, err);
    if (!location) {
        return std::nullopt;
    }
    std::ostringstream why;
    auto archive = valueOr(archive::Archive::open(*location, archive::Access::Read), why);
    if (!archive) {
        if (choice.explicitlyGiven()) {
            err << why.str();
            return std::nullopt;
        }
        // The default archive only helps with the rate; without it the assessment stands.
        err << why.str() << "valta9-cli: расход ресурса оценен без архива\n";
        return std::vector<CranePoint>{};
    }
    return valueOr((*archive)->cranePoints(service.craneNumber, service.recorderNumber), err);
}

} // namespace valta9
