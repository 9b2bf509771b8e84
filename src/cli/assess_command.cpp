#include "cli/assess_command.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <memory>
#include <sstream>

#include "cli/archive_json.h"
#include "cli/archive_texts.h"
#include "cli/qt_application.h"
#include "cli/run_cli.h"
#include "model/loaded_image.h"
#include "readings/reading_assessment.h"

namespace valta9 {

namespace {

// The crane's readings in the archive; nothing with the reason on `err` when an archive the
// user named cannot be read.
std::optional<std::vector<ArchivedReading>>
archivedReadings(const AssessOptions& o, const ServiceValues& service, std::ostream& err) {
    const auto location = chosenLocation(o.archive, err);
    if (!location) {
        return std::nullopt;
    }
    if (!o.archive.explicitlyGiven() && !std::filesystem::exists(location->file)) {
        return std::vector<ArchivedReading>{}; // no archive yet: nothing to learn from it
    }
    std::ostringstream why;
    auto archive = valueOr(archive::Archive::open(*location), why);
    if (!archive) {
        if (o.archive.explicitlyGiven()) {
            err << why.str();
            return std::nullopt;
        }
        // The default archive only helps with the rate; without it the assessment stands.
        err << why.str() << "valta9-cli: расход ресурса оценен без архива\n";
        return std::vector<ArchivedReading>{};
    }
    auto readings =
        valueOr((*archive)->archivedReadings(service.craneNumber, service.recorderNumber), err);
    return readings;
}

} // namespace

CLI::App* addAssessCommand(CLI::App& app, AssessOptions& o) {
    auto* command = app.add_subcommand(
        "assess", "Оценка остаточного ресурса крана: выработка, расход ресурса и прогноз");
    command->add_option("FILE", o.file, "Файл дампа РП (*.drn)")->required()->type_name("");
    addArchiveOption(*command, o.archive);
    command->add_flag("--json", o.json, "Оценка в формате JSON");
    command
        ->add_option("--decimal-point", o.decimalPoint,
                     "Десятичный разделитель в текстах (по умолчанию из локали пользователя)")
        ->type_name("ЗНАК");
    return command;
}

int runAssess(const AssessOptions& o, std::ostream& out, std::ostream& err,
              const LocaleEnvironment& locale) {
    const auto point = chosenDecimalPoint(o.decimalPoint, locale, err);
    if (!point) {
        return kExitFailure;
    }
    auto image = std::make_unique<LoadedImage>();
    if (!openForCommand(o.file, *image, err)) {
        return kExitFailure;
    }
    const auto application = startQtApplication<QCoreApplication>();
    const auto archived = archivedReadings(o, image->service, err);
    if (!archived) {
        return kExitFailure;
    }
    const ResourceAssessment assessment = assessReading(*image, *archived);
    const ServiceValues& s = image->service;
    if (o.json) {
        out << jsonText(assessmentJson(assessment, s.craneNumber, s.recorderNumber)) << '\n';
    } else {
        out << assessmentText(assessment, s.craneNumber, s.recorderNumber, *point);
    }
    return kExitOk;
}

} // namespace valta9
