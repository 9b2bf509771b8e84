/*
 * Registers and runs the assess command. It checks the decimal separator, opens the dump, and
 * fetches the crane's earlier readings from the archive to get the rate. It then assesses the
 * reading as of today and prints JSON or text.
 */
#include "cli/assess_command.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <memory>
#include <sstream>

#include "cli/archive_json.h"
#include "cli/archive_texts.h"
#include "cli/qt_application.h"
#include "cli/run_cli.h"
#include "image/as_of_date.h"
#include "model/loaded_image.h"
#include "presentation/integrity.h"
#include "readings/reading_assessment.h"

namespace valta9 {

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

// The steps run in order: separator, then dump, then archive. Each failure returns at once with
// its own message, so a bad --decimal-point is reported before any file is read.
int runAssess(const AssessOptions& o, std::ostream& out, std::ostream& err,
              const LocaleEnvironment& locale) {
    const auto point = chosenDecimalPoint(o.decimalPoint, locale);
    if (!point) {
        return refusedArgument(err, point.problem());
    }
    auto image = std::make_unique<LoadedImage>();
    if (const auto opened = OpenDump(o.file, *image); !opened) {
        return openFailed(err, opened.problem());
    }
    // Started only after the dump opened, so a missing or bad file is reported without starting
    // Qt. It lives until the function returns, covering the archive access below.
    const auto application = startQtApplication<QCoreApplication>();
    const auto readings = craneReadings(o.archive, image->service);
    if (!readings) {
        return failed(err, readings.problem());
    }
    warnPassedOver(*readings, err);
    // A recorder clock set ahead must not date the reading after the day it is assessed on.
    const Date today = localToday();
    const ResourceAssessment assessment = assessReading(*image, today, readings->points);
    const ServiceValues& s = image->service;
    // Computed for both outputs. JSON gets a count of frames dated after today, and text gets this
    // warning line when there is one.
    const auto future = futureFramesLine(*image, today);
    if (o.json) {
        Json j = assessmentJson(assessment, s.craneNumber, s.recorderNumber);
        j["future_dated_frames"] = framesDatedAfter(image->frames, today).size();
        out << jsonText(j) << '\n';
    } else {
        out << assessmentText(assessment, s.craneNumber, s.recorderNumber, *point);
        if (future) {
            out << "Внимание: " << *future << '\n';
        }
    }
    return kExitOk;
}

} // namespace valta9
