/*
 * Turns the --archive option and VALTA9_ARCHIVE into an archive location and opens it, with the
 * command-line value ahead of the environment and both ahead of the default file. ArchiveChoice
 * collects the option of each command it was added to, so one choice serves every subcommand.
 * craneReadings lets a default archive that cannot be opened fall through as a warning, while an
 * archive the user named stops the command.
 */
#include "cli/archive_access.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace valta9 {

bool ArchiveChoice::givenOnCommandLine() const {
    // A value in `given` counts only when one of the registered options was actually seen on the
    // command line.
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

Result<archive::ArchiveLocation> chosenLocation(const ArchiveChoice& choice) {
    // Passes nothing instead of `given` when the option was not typed, and a null pointer for an
    // absent variable, so chooseArchiveLocation can fall back in order.
    return archive::chooseArchiveLocation(
        choice.givenOnCommandLine() ? std::optional<std::string>(choice.given) : std::nullopt,
        choice.environment ? choice.environment->c_str() : nullptr);
}

Result<std::unique_ptr<archive::Archive>> openChosenArchive(const ArchiveChoice& choice,
                                                            archive::Access access) {
    const auto location = chosenLocation(choice);
    if (!location) {
        return location.problem();
    }
    return archive::Archive::open(*location, access);
}

Result<CraneReadings> craneReadings(const ArchiveChoice& choice, const ServiceValues& service) {
    // A location that cannot be worked out is returned as a problem even for the default archive;
    // only a failure to open is passed over.
    const auto location = chosenLocation(choice);
    if (!location) {
        return location.problem();
    }
    auto archive = archive::Archive::open(*location, archive::Access::Read);
    if (!archive) {
        if (choice.explicitlyGiven()) {
            return archive.problem();
        }
        // The default archive only helps with the rate; without it the assessment stands.
        return CraneReadings{{}, archive.problem()};
    }
    auto points = (*archive)->cranePoints(service.craneNumber, service.recorderNumber);
    if (!points) {
        return points.problem();
    }
    return CraneReadings{std::move(*points), std::nullopt};
}

void warnPassedOver(const CraneReadings& readings, std::ostream& err) {
    if (readings.passedOver) {
        err << "valta9-cli: " << readings.passedOver->message() << '\n'
            << "valta9-cli: расход ресурса оценен без архива\n";
    }
}

} // namespace valta9
