#include "cli/export_command.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <memory>

#include "cli/qt_application.h"
#include "cli/run_cli.h"
#include "export/record_tables.h"
#include "export/table_files.h"
#include "model/loaded_image.h"

namespace valta9 {

namespace {

std::optional<ExportTable> cranes(const ExportOptions& o, std::ostream& err) {
    const auto application = startQtApplication<QCoreApplication>();
    const auto archive = openChosenArchive(o.archive, archive::Access::Read, err);
    if (!archive) {
        return std::nullopt;
    }
    const auto list = valueOr(archive->cranes(), err);
    return list ? std::optional<ExportTable>(cranesTable(*list)) : std::nullopt;
}

} // namespace

CLI::App* addExportCommand(CLI::App& app, ExportOptions& o) {
    auto* command = app.add_subcommand(
        "export", "Выгрузка кадров, перегрузок или списка кранов архива в CSV или XLSX");
    command
        ->add_option("KIND", o.kind,
                     "frames - кадры, overloads - перегрузки (из дампа FILE), cranes - краны "
                     "архива")
        ->required()
        ->check(CLI::IsMember({"frames", "overloads", "cranes"}).description(""))
        ->type_name("");
    command->add_option("FILE", o.file, "Файл дампа РП (*.drn), для frames и overloads")
        ->type_name("");
    command
        ->add_option("-o,--output", o.output,
                     "Файл .csv (UTF-8, «;», для Excel) или .xlsx, в который выгрузить")
        ->required()
        ->type_name("ФАЙЛ");
    addArchiveOption(*command, o.archive);
    command
        ->add_option("--decimal-point", o.decimalPoint,
                     "Десятичный разделитель в CSV (по умолчанию из локали пользователя)")
        ->type_name("ЗНАК");
    return command;
}

int runExport(const ExportOptions& o, std::ostream& err, const LocaleEnvironment& locale) {
    const bool fromArchive = o.kind == "cranes";
    if (fromArchive != o.file.empty()) {
        err << "valta9-cli: "
            << (fromArchive ? "список кранов берется из архива, файл дампа не нужен"
                            : "не указан файл дампа FILE")
            << '\n';
        return kExitFailure;
    }
    const auto point = chosenDecimalPoint(o.decimalPoint, locale, err);
    if (!point) {
        return kExitFailure;
    }
    files::WriteRules rules;
    std::optional<ExportTable> table;
    if (fromArchive) {
        table = cranes(o, err);
    } else {
        auto image = std::make_unique<LoadedImage>();
        if (openForCommand(o.file, *image, err)) {
            table =
                o.kind == "frames" ? framesTable(image->frames) : overloadsTable(image->overloads);
            rules.inputs.emplace_back(std::u8string(o.file.begin(), o.file.end()));
        }
    }
    if (!table) {
        return kExitFailure;
    }
    const std::filesystem::path target(std::u8string(o.output.begin(), o.output.end()));
    if (const auto problem = writeTable(*table, target, *point, rules)) {
        err << "valta9-cli: " << problem->message("записать") << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace valta9
